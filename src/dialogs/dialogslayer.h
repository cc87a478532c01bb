#pragma once

// Registers what this layer offers to the layers below it, after installing
// those layers. Every program, bench and test main calls the install function
// of its highest layer once, before anything else runs; repeated calls do
// nothing.
void installDialogsLayer();
