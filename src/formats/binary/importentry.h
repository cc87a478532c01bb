#pragma once

#include <QString>
#include <QStringList>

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

// The namespaces a model file defines and those it needs, read without
// importing the model: a binary file's list after its header, an XML file's
// NamespaceUris and Models through the reader the NodeSet layer registers,
// which reads no further than the first node (unset, the XML reader is made
// as for an import). False, after a line, when no reader takes the file.
bool readModelFileNamespaceUris(const QString& fileName, QStringList& modelUris, QStringList& otherUris);
using XmlNamespaceReader = std::function<bool(const QString& fileName, QStringList& modelUris, QStringList& otherUris)>;
void setXmlNamespaceReader(XmlNamespaceReader reader);
