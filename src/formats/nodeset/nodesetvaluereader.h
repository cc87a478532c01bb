#pragma once

#include <QDomElement>
#include <QList>
#include <QString>

class UaValue;

// Reads the "Value" element of a UAVariable or UAVariableType: its one child
// in the OPC UA Types namespace, scalar or "ListOf..." array, through
// XmlDecoder. ExtensionObject bodies stay XML here; they are decoded once the
// DataTypes of the file are loaded.
enum class NodeSetValueRead {
    Read,        // value set (an empty Value element gives the Null value)
    Unsupported, // a kind the program holds no value of (detail names it)
    Invalid      // the content does not read as its kind (detail says why)
};

NodeSetValueRead readNodeSetValue(const QDomElement& valueElement, const QList<quint16>& namespaceTable,
                                  UaValue& value, QString& detail);
