#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The standard models the program ships and the companion NodeSets the tests
// read, named relative to tests/data/nodesets ("models/..." is the program's
// own models folder).
QString shippedModelFile(const QString& relative);

// Every one of them, in dependency order: relative names and full paths.
const QStringList& shippedModelNames();
QStringList shippedModelFiles();

// A test's data rows, one per shipped model, named by its file and holding
// its position ("index").
void addShippedModelRows();

// Imports a model file through the import entry; the namespace it defined
// goes to `uri`.
bool importModelFile(const QString& fileName, QString* uri = nullptr);

QByteArray fileContents(const QString& fileName);

// Writes each namespace as NodeSet2 XML into `directory`, named
// "<prefix>-<position>.xml", appending the file names to `files`; false at
// the first that fails.
bool writeNodeSets(const QString& directory, const QStringList& uris, const QString& prefix, QStringList& files);
// The namespaces' NodeSet2 XML, written into `directory` under names of
// their own each call and joined, to compare one export with a later one;
// "<export failed>" when one fails.
QByteArray exportedNodeSets(const QString& directory, const QStringList& uris);

// The shipped base model as its current editions mark some instances: the
// attribute DesignToolOnly="true" on the encoding objects "Default Binary"
// (i=3062), "Default XML" (i=3063) and one "Default JSON" (i=15085). The copy
// is written into `directory` as Opc.Ua.NodeSet2.xml; empty on failure.
QString writeDesignToolOnlyBaseModel(const QString& directory);
// The NodeIds that copy marks.
QStringList designToolOnlyNodeIds();
