#pragma once

#include "core/model/visitednodes.h"
#include "core/values/uanodeid.h"

#include <QDomDocument>
#include <QDomElement>
#include <QMap>
#include <QString>

class DaEnumeration;
class DaField;
class DaStructure;
class RoDidiNode;

// Writes the OPC UA Binary type dictionary (opc:TypeDictionary) of one
// namespace's structured, union, option-set and enumerated DataTypes into a
// file and into the namespace's dictionary variable below OPC Binary.
class BinarySchemaWriter
{
public:
    BinarySchemaWriter();

    // Namespace 0 writes nothing and answers true. False when the file
    // cannot be written; the variable then keeps its value.
    [[nodiscard]] bool write(const QString& fileName, quint16 namespaceIndex);

    // The TypeName / BaseType / SourceType text of a DataType; a namespace
    // met for the first time gets the next prefix ns1, ns2, ...
    QString binaryTypeName(const UaNodeId& dataTypeId);

    void writeStructuredType(QDomDocument& document, QDomElement& root, RoDidiNode* node, DaStructure* structure);
    void writeUnion(QDomDocument& document, QDomElement& root, RoDidiNode* node, DaStructure* structure);
    void writeOptionSet(QDomDocument& document, QDomElement& root, RoDidiNode* node);
    void writeEnumeratedType(QDomDocument& document, QDomElement& root, RoDidiNode* node,
                             DaEnumeration* enumeration);
    // Answers the number of bits written along the supertype chain.
    int writeSwitchBits(QDomDocument& document, QDomElement& type, RoDidiNode* node);
    void writeInheritedFields(QDomDocument& document, QDomElement& type, RoDidiNode* node);
    void writeField(QDomDocument& document, QDomElement& type, const DaField* field,
                    const QString& sourceType = QString());

private:
    void buildBasePrefixes();
    QDomElement createTypeElement(QDomDocument& document, QDomElement& root, const QString& tag, RoDidiNode* node);
    QDomElement appendField(QDomDocument& document, QDomElement& type, const QString& name, const QString& typeName);
    int writeSwitchBits(QDomDocument& document, QDomElement& type, RoDidiNode* node,
                        VisitedNodes& passed);
    void writeInheritedFields(QDomDocument& document, QDomElement& type, RoDidiNode* node,
                              VisitedNodes& passed);

    QMap<UaNodeId, QString> m_basePrefixes;
    quint16 m_targetNamespace = 0;
    QMap<quint16, QString> m_namespacePrefixes;
};
