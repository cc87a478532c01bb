/*
 * Holds the out-of-line virtual destructor of the otherwise purely abstract interface.
 */
#include "templates/engine/datamodelinterface.h"

DataModelInterface::~DataModelInterface() = default;
