#include "core/values/daunion.h"

DaUnion::DaUnion() = default;

DaUnion::~DaUnion() = default;
