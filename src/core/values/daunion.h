#pragma once

#include "core/values/dastructure.h"

// A structure of which a value holds one member at a time.
class DaUnion : public DaStructure
{
public:
    DaUnion();
    ~DaUnion() override;

    int definitionType() const override { return Union; }
};
