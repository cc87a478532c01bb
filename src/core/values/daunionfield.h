#pragma once

#include "core/values/dafield.h"

// A member of a union; it adds nothing to a field. Members read from a file
// are plain fields.
class DaUnionField : public DaField
{
public:
    explicit DaUnionField(const QString& name);
    ~DaUnionField() override;
};
