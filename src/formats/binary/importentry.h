#pragma once

#include <QString>

#include <functional>

class AbstractImporter;

// The reader for a model file, picked by its name: ".xml" (any case) goes to
// the NodeSet readers, an existing ".ua" file (any case) to BinaryImporter;
// anything else is null with the line "Could not import file %1". The caller
// owns the reader and deletes it (also after a failed import).
AbstractImporter* createImporter(const QString& fileName);

// The NodeSet layer registers its reader factory here (it lies above this
// layer); it gets the file name as given and may answer null. Unset, ".xml"
// names give null.
using XmlImporterFactory = std::function<AbstractImporter*(const QString& fileName)>;
void setXmlImporterFactory(XmlImporterFactory factory);
