#pragma once

#include "formats/nodeset/abstractxmlwriter.h"

#include "core/values/uanodeid.h"

#include "formats/nodeset/nodesetnames.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>

class DaEnumValue;
class NodeElementDetacher;
class XmlExportProgress;
class DaField;
class NamespaceMetadata;
class NodeAccessInfo;
class RoDidiNode;
class UaArgument;
class UaEUInformation;
class UaEnumValueType;
class UaExtensionObject;
class UaLocalizedText;
class UaQualifiedName;
class UaRange;
class UaReference;
class UaValue;

// Writes namespaces of the address space as NodeSet2 XML documents with the
// vendor extensions (users, groups, access information) and the model hash.
class XmlWriterNewSchema : public AbstractXmlWriter
{
public:
    // Takes the aliases from the reference types and data types loaded now.
    XmlWriterNewSchema();
    ~XmlWriterNewSchema() override;

    [[nodiscard]] bool write(const QString& fileName, const QString& namespaceUri) override;
    // Several namespaces into one file, in list order.
    [[nodiscard]] bool exportModels(const QString& fileName, const QStringList& namespaceUris);

    // The document that write / exportModels save; count gets the number of
    // nodes of the exported namespaces. The namespace list is kept until the
    // next export (namespaceList), so that tests can read the positions.
    QDomDocument createDocument(const QList<quint16>& exportedNamespaces, bool askForMetadata, int* count = nullptr,
                                XmlExportProgress* progress = nullptr);

    // Position = namespace index in the document, entry = process index.
    QList<quint16> namespaceList() const { return m_namespaces; }
    void setNamespaceList(const QList<quint16>& namespaces) { m_namespaces = namespaces; }
    void setCurrentNamespace(quint16 namespaceIndex) { m_currentNamespace = namespaceIndex; }
    QMap<UaNodeId, QString> aliases() const { return m_aliases; }
    QMap<UaNodeId, QString> usedAliases() const { return m_usedAliases; }

    // Texts with the document's namespace positions; a namespace met for the
    // first time takes the next position.
    QString nodeIdText(const UaNodeId& id);
    QString qualifiedNameText(const UaQualifiedName& name);
    int documentNamespaceIndex(quint16 namespaceIndex);
    // The alias name when there is one (it becomes used), else nodeIdText.
    QString aliasOrNodeIdText(const UaNodeId& id);

    // One node element (not yet appended).
    QDomElement createNodeElement(QDomDocument& document, RoDidiNode* node);
    void writeReferences(QDomElement& nodeElement, QDomDocument& document, RoDidiNode* node);
    void writeAccessInformation(QDomElement& element, QDomDocument& document, const NodeAccessInfo& info);

    // Values of variables and variable types.
    void writeValue(QDomElement& parent, QDomDocument& document, const UaValue& value);
    QDomElement createExtensionObjectElement(QDomDocument& document, const UaExtensionObject& object);
    QDomElement createExtensionObjectListElement(QDomDocument& document, const UaValue& value);
    void writeExtensionObjectBody(QDomElement& objectElement, QDomDocument& document, const UaExtensionObject& object);
    void writeArgument(QDomElement& parent, QDomDocument& document, const UaArgument& argument);

    // Definitions of data types.
    void writeDefinition(QDomElement& nodeElement, QDomDocument& document, RoDidiNode* node);
    void writeStructureField(QDomElement& definition, QDomDocument& document, const DaField* field);
    void writeEnumField(QDomElement& definition, QDomDocument& document, const DaEnumValue* entry);

private:
    bool exportNamespaces(const QString& fileName, const QList<quint16>& exported, bool askForMetadata);
    bool save(const QDomDocument& document, const QString& fileName);
    void writeNamespace(QDomDocument& document, QDomElement& root, quint16 namespaceIndex);
    void writeNode(QDomDocument& document, QDomElement& root, RoDidiNode* node);
    void typeWalk(QDomDocument& document, QDomElement& root, RoDidiNode* node);
    void instanceWalk(QDomDocument& document, QDomElement& root, RoDidiNode* node);
    void writeExtensionsSection(QDomDocument& document, QDomElement& extensions,
                                const QList<quint16>& exported);
    QDomElement createModelsElement(QDomDocument& document, const QList<quint16>& exported);
    QDomElement createValueChild(QDomDocument& document, const UaValue& value);
    QDomElement createScalarElement(QDomDocument& document, const UaValue& value, int index);
    void addAlias(RoDidiNode* node, QSet<QString>& names, std::set<UaNodeId>& seen);
    bool isSubtypeReference(const UaNodeId& referenceTypeId) const;
    bool isChildReference(const UaReference& reference);

    QList<quint16> m_namespaces;
    quint16 m_currentNamespace = 0;
    QMap<UaNodeId, QString> m_aliases;
    QMap<UaNodeId, QString> m_usedAliases;
    std::set<UaNodeId> m_subtypeReferenceTypes;
    // Reference type -> whether its references lead to children, for one export.
    QHash<UaNodeId, bool> m_childReferenceTypes;
    // Written nodes of the namespace being written; walks entered (so that a
    // loop among other namespaces' nodes ends).
    QSet<UaNodeId> m_visited;
    QSet<UaNodeId> m_typeWalked;
    QSet<UaNodeId> m_instanceWalked;
    XmlExportProgress* m_progress = nullptr;
    int m_written = 0;
    // Saving to a file: each node element leaves the document once complete
    // (its text kept), so that a large model is never held whole as a DOM.
    bool m_detachNodes = false;
    QList<DetachedElement> m_detached;
    std::unique_ptr<NodeElementDetacher> m_detacher;
    // The first node whose element no XML text can hold: the export fails.
    QString m_failure;
    // The two export settings, read once per export.
    bool m_accessLevelEx = true;
    bool m_userAccessLevel = false;
};

// The metadata form behind the "Publish Model" question of an export of one
// namespace without metadata (the question itself goes through askUser). The
// main window registers a hook that shows the form and, when it was accepted,
// fills the record and answers true. With no hook registered nothing changes.
using PublishModelHook = std::function<bool(quint16 namespaceIndex, NamespaceMetadata& metadata)>;
void setPublishModelHook(PublishModelHook hook);

// Progress of an export: one step per node element. The main window
// registers a factory that shows a progress dialog (at least 400 pixels wide)
// with the title given; headless runs register none.
class XmlExportProgress
{
public:
    virtual ~XmlExportProgress() = default;
    virtual void setMaximum(int maximum) = 0;
    virtual void setValue(int value) = 0;
};
using XmlExportProgressFactory = std::function<std::unique_ptr<XmlExportProgress>(const QString& title)>;
void setXmlExportProgressFactory(XmlExportProgressFactory factory);
// "Saving model %1" with the part of the file name after its last "/".
QString xmlExportProgressTitle(const QString& fileName);

// Structure bodies known by their fields.
void appendRange(QDomElement& parent, QDomDocument& document, const UaRange& range);
void appendEUInformation(QDomElement& parent, QDomDocument& document, const UaEUInformation& information);
void appendEnumValueType(QDomElement& parent, QDomDocument& document, const UaEnumValueType& entry);

// The node and all its subtypes that lie in the namespace, each type before
// its subtypes; the walk passes through other namespaces.
void collectSubtypesInNamespace(quint16 namespaceIndex, const QPointer<RoDidiNode>& node,
                                QList<QPointer<RoDidiNode>>& list);
QList<QPointer<RoDidiNode>> collectStructureTypes(quint16 namespaceIndex);
QList<QPointer<RoDidiNode>> collectEnumerationTypes(quint16 namespaceIndex);
