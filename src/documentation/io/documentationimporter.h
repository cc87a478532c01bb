#pragma once

#include "documentation/nodedocumentation.h"

#include <QMap>
#include <QString>

// Reads a documentation file: UTF-8 text whose "/** ... */" blocks each
// document one node ("\node <prefix>:<path>") with an optional category,
// brief, paragraphs and method arguments ("\param"). The whole file is read
// first: a file that cannot be read, is not UTF-8, leaves a block open or
// names an unknown prefix changes nothing. A path that names no node is
// reported with its line and skipped.
class NodeDocumentation::Importer
{
public:
    // The prefixes stand for namespace indices. True when the file was read.
    [[nodiscard]] bool importFile(const QString& fileName, const QMap<QString, quint16>& prefixes);
};
