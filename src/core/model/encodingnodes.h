#pragma once

#include "core/model/encodingids.h"
#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"

#include <QList>
#include <QPointer>
#include <QString>

class RoDidiNode;

// The encoding objects of structured DataTypes ("Default Binary", "Default
// XML", "Default JSON", linked by HasEncoding), their DataTypeDescription
// variables (HasDescription) and the namespace's two dictionary variables
// below the OPC Binary (i=93) and XML Schema (i=92) type systems.

// What updateEncodingNodes is to do with a namespace.
class EncodingNodeOptions
{
public:
    // withoutDictionary: 0 creates or completes dictionaries and descriptions,
    // anything else removes them. jsonMode: 0 adds missing "Default JSON"
    // encodings, 1 removes them, anything else leaves them.
    static constexpr qint32 WithDictionaries = 0;
    static constexpr qint32 WithoutDictionaries = 1;
    static constexpr qint32 AddJson = 0;
    static constexpr qint32 RemoveJson = 1;
    static constexpr qint32 KeepJson = 2;

    EncodingNodeOptions(qint32 withoutDictionary, qint32 jsonMode)
        : m_withoutDictionary(withoutDictionary), m_jsonMode(jsonMode)
    {
    }

    qint32 withoutDictionary() const { return m_withoutDictionary; }
    qint32 jsonMode() const { return m_jsonMode; }

private:
    qint32 m_withoutDictionary;
    qint32 m_jsonMode;
};

// Brings the encoding, description and dictionary nodes of every structured
// DataType of the namespace in line with the options. Answers the type system
// objects whose children changed (i=93 and i=92 when dictionaries were created
// or removed); the caller refreshes them. Every change marks its namespace
// modified.
QList<RoDidiNode*> updateEncodingNodes(quint16 namespaceIndex, const EncodingNodeOptions& options);

// The encoding objects of one new structured DataType (JSON and descriptions
// as the namespace's ModelContentInformation flags say), with the NodeIds of
// the record; a null NodeId allocates one (as does one that another node
// holds, with an error line). Marks the namespace modified.
void createEncodingNodes(RoDidiNode* dataType, const EncodingIds& ids);

// --- parts of the above, also used by the encoding checks --------------------

// The structured DataTypes of the namespace, depth first below Structure.
QList<QPointer<RoDidiNode>> namespaceStructureTypes(quint16 ns);
void findDictionaryNodes(quint16 ns, RoDidiNode*& binary, RoDidiNode*& xml);
RoDidiNode* findDictionaryNode(RoDidiNode* typeSystem, const QString& namespaceUri);
// Loaded targets of the forward HasEncoding references, in list order.
QList<QPointer<RoDidiNode>> encodingNodes(RoDidiNode* dataType);
// By BrowseName; an output the DataType has no encoding for stays as it was.
// The last of several equally named encodings wins.
void classifyEncodingNodes(RoDidiNode* dataType, RoDidiNode*& binary, RoDidiNode*& xml,
                           RoDidiNode*& json);
QPointer<RoDidiNode> descriptionNode(RoDidiNode* encoding);
QPointer<RoDidiNode> createEncodingObject(RoDidiNode* dataType, const UaQualifiedName& browseName);
QPointer<RoDidiNode> createDescriptionVariable(RoDidiNode* encoding, const QString& name,
                                               const QString& value);
void linkDescriptionToDictionary(QPointer<RoDidiNode> dictionary, QPointer<RoDidiNode> description);
void deleteDescriptionNodes(RoDidiNode* encoding);
QList<RoDidiNode*> createDictionaryNodes(const QList<QPointer<RoDidiNode>>& types, int jsonMode);
QList<RoDidiNode*> removeDictionaryNodes(const QList<QPointer<RoDidiNode>>& types);
void addJsonEncodings(const QList<QPointer<RoDidiNode>>& types);
void removeJsonEncodings(const QList<QPointer<RoDidiNode>>& types);
QString encodingSymbolicName(const UaQualifiedName& browseName);
// "//xs:element[@name='<typeName>']".
QString xmlDescriptionValue(const QString& typeName);
RoDidiNode* createEncodingObjectWithId(const UaNodeId& nodeId, const QString& browseNameText,
                                       RoDidiNode* dataType);
RoDidiNode* createDefaultBinaryEncoding(RoDidiNode* dataType, const UaNodeId& nodeId);
RoDidiNode* createDefaultXmlEncoding(RoDidiNode* dataType, const UaNodeId& nodeId);
RoDidiNode* createDefaultJsonEncoding(RoDidiNode* dataType, const UaNodeId& nodeId);
void createDescriptionInDictionary(RoDidiNode* dictionary, RoDidiNode* encoding, const QString& name,
                                   const QString& value);
void createBinaryDescription(RoDidiNode* dictionary, RoDidiNode* encoding, const QString& typeName);
void createXmlDescription(RoDidiNode* dictionary, RoDidiNode* encoding, const QString& typeName);
