#pragma once

// Registers what the template engine offers to the layers below it, after
// installing those layers. Repeated calls do nothing.
void installTemplatesLayer();
