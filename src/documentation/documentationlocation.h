#pragma once

#include <QString>

// The folder of the base namespace's documentation, ending with "/": the
// setting DocumentationNs0/Location, by default two folders above the
// program's folder, in "opc_doc".
QString documentationNs0Location();
