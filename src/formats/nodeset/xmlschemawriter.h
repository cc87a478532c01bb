#pragma once

#include "core/values/uanodeid.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QMap>
#include <QString>

class DaEnumeration;
class DaField;
class DaStructure;
class RoDidiNode;

// Writes the XML schema (xs:schema) of one namespace's structured, union,
// option-set and enumerated DataTypes into a file and into the namespace's
// dictionary variable below XML Schema.
class XmlSchemaWriter
{
public:
    XmlSchemaWriter();
    ~XmlSchemaWriter();

    // Namespace 0 writes nothing and answers true. False when the file
    // cannot be written; the variable then keeps its value.
    [[nodiscard]] bool write(const QString& fileName, quint16 namespaceIndex);

    // The type of an element of the DataType: value ranks -1 and 1 only,
    // empty otherwise (and for XmlElement). A namespace other than 0 and the
    // target is entered in the schema imports.
    QString xsdTypeName(const UaNodeId& dataTypeId, int valueRank);

    void writeSimpleType(QDomDocument& document, QDomElement& schema, RoDidiNode* node, DaEnumeration* enumeration);
    void writeComplexType(QDomDocument& document, QDomElement& schema, RoDidiNode* node, DaStructure* structure);
    void writeUnionType(QDomDocument& document, QDomElement& schema, RoDidiNode* node, DaStructure* structure);
    void writeElements(QDomDocument& document, const QList<const DaField*>& fields, QDomElement& parent);
    void writeListOf(QDomDocument& document, QDomElement& schema, const QString& name);

private:
    QDomElement createTypeElement(QDomDocument& document, QDomElement& schema, const QString& tag, RoDidiNode* node);

    // Namespace index to the schema namespace it is imported by.
    QMap<quint16, QString> m_schemaImports;
    quint16 m_targetNamespace = 0;
};
