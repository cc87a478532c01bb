/*
 * Defines the interface's virtual destructor out of line, in one translation unit.
 */
#include "dialogs/windowinterface.h"

WindowInterface::~WindowInterface() = default;
