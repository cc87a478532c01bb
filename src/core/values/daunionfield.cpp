#include "core/values/daunionfield.h"

DaUnionField::DaUnionField(const QString& name) : DaField(name) {}

DaUnionField::~DaUnionField() = default;
