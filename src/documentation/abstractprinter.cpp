/*
 * Defines the printer base's virtual destructor out of line, in one place.
 */
#include "documentation/abstractprinter.h"

NodeDocumentation::AbstractPrinter::~AbstractPrinter() = default;
