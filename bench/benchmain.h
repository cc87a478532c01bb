#pragma once

// The one start of every benchmark: the install function of the highest
// layer the benchmarks link (which installs those below).

#include QUORVELLE_LAYER_INSTALL_HEADER

inline void installLayers()
{
    QUORVELLE_LAYER_INSTALL();
}
