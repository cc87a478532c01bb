#pragma once

// Registers what this layer offers to the layers below it (NodeId starts,
// editable namespaces, the template-set path, model variables, the removal
// of models' content records), after installing those layers. Every program,
// bench and test main calls the install function of its highest layer once;
// repeated calls do nothing.
void installProjectLayer();
