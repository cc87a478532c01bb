#pragma once

#include "core/values/ualocalizedtext.h"
#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uavalue.h"
#include "documents/propertynode.h"
#include "views/abstractmodelnode.h"

#include <QList>
#include <QPointer>

class AbstractNodeDocumentModel;
class ArgumentNode;
class ArgumentsNode;
class DialogWidgetType;
class NodeDocumentModel;
class RoDidiNode;
class UaArgument;

// One line of a document's child table: a child that accepting will create
// (a new row), an existing child that it will change (a row loaded from
// that node), or a declaration inherited from a supertype that a new type
// overrides (an override row). The row keeps its own copy of every
// attribute, shows them as attribute rows below itself (and, for a Method,
// the two argument groups), and carries the naming rules of children: one
// Name drives DisplayName, BrowseName and SymbolicName, siblings get unique
// names, and a fresh row takes its name from its type definition. Nothing a
// row does reaches the model.
class ModelNode : public AbstractModelNode
{
public:
    // A new row: namespace and parent namespace both take `namespaceIndex`.
    ModelNode(int parentNodeClass, quint16 namespaceIndex, bool override);
    // The defaults with parent class and namespaces 0 (override rows, clones).
    explicit ModelNode(bool override);
    // A row standing for the existing node.
    ModelNode(RoDidiNode* node, bool override);

    // --- virtual operations of the row tables --------------------------------
    QString name() const override { return symbolicName(); }
    int columnCount() const override { return 2; }
    QWidget* editor(int column, QWidget* parent) override;
    void setEditorData(QWidget* editor, const QModelIndex& index) override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    AbstractModelNode* clone(const QString& name) override;
    QString uniqueName() override;
    EditorSpace editorSpace() const override { return {}; }

    virtual void setNamespaceIndex(quint16 namespaceIndex);
    // The NodeId the child is created from: the overridden declaration for an
    // override row retyped outside the declaration's type, else the row's
    // TypeDefinition.
    virtual UaNodeId creationSource() const;
    virtual void copyTo(ModelNode* target, const QString& name, bool keepSource, bool identityOnly);
    virtual bool attributesEditable() const { return !m_override; }
    virtual bool selected() const { return attributesEditable(); }

    // --- accessors ------------------------------------------------------------
    int nodeClass() const { return m_nodeClass; }
    int parentNodeClass() const { return m_parentNodeClass; }
    quint16 namespaceIndex() const { return m_namespaceIndex; }
    quint16 parentNamespaceIndex() const { return m_parentNamespaceIndex; }
    QPointer<RoDidiNode> node() const { return m_node; }
    bool isOverride() const { return m_override; }
    bool isNameSet() const { return m_nameSet; }
    UaQualifiedName browseName() const { return m_browseName; }
    UaLocalizedText displayName() const { return m_displayName; }
    UaLocalizedText description() const { return m_description; }
    UaLocalizedText inverseName() const { return m_inverseName; }
    // The SymbolicName, or the BrowseName's name while none is set: the Name.
    QString symbolicName() const;
    QString symbolicNameField() const { return m_symbolicName; }
    UaNodeId typeDefinition() const { return m_typeDefinition; }
    UaNodeId initialTypeDefinition() const { return m_initialTypeDefinition; }
    UaNodeId lastObjectTypeDefinition() const { return m_lastObjectTypeDefinition; }
    UaNodeId lastVariableTypeDefinition() const { return m_lastVariableTypeDefinition; }
    UaNodeId dataType() const { return m_dataType; }
    UaNodeId initialDataType() const { return m_initialDataType; }
    UaNodeId modellingRule() const { return m_modellingRule; }
    UaNodeId referenceType() const { return m_referenceType; }
    UaValue value() const { return m_value; }
    int valueRank() const { return m_valueRank; }
    QList<quint32> arrayDimensions() const { return m_arrayDimensions; }
    quint32 writeMask() const { return m_writeMask; }
    quint32 eventNotifier() const { return m_eventNotifier; }
    quint8 accessLevel() const { return m_accessLevel; }
    quint32 accessLevelEx() const { return m_accessLevelEx; }
    double minimumSamplingInterval() const { return m_minimumSamplingInterval; }
    bool isAbstract() const { return m_isAbstract; }
    bool isHistorizing() const { return m_historizing; }
    bool executable() const { return m_executable; }
    bool symmetric() const { return m_symmetric; }
    bool containsNoLoops() const { return m_containsNoLoops; }
    QPointer<RoDidiNode> instanceNode() const { return m_instanceNode; }
    QPointer<ModelNode> sourceRow() const { return m_sourceRow; }
    bool hasSourceRow() const { return !m_sourceRow.isNull(); }
    // The declaration set for an override row, else the one that the node's
    // BrowseName finds among its model parent's supertypes; null otherwise.
    RoDidiNode* overriddenDeclaration() const;
    PropertyNode* attributeRow(PropertyNodeKind kind) const;
    // The two argument groups of a Method row (null for other rows).
    ArgumentsNode* argumentGroup(bool output) const;

    // --- texts of the table ---------------------------------------------------
    static QString nodeClassText(int nodeClass);
    QString nodeClassText() const { return nodeClassText(m_nodeClass); }
    QString typeDefinitionText() const;
    QString modellingRuleText() const;
    QString dataTypeText() const;

    // --- setters --------------------------------------------------------------
    // Taken from the DisplayName row: writes no row.
    void setDisplayName(const UaLocalizedText& text);
    void setBrowseName(const UaQualifiedName& name);
    void setBrowseNameNamespace(quint16 namespaceIndex);
    void setDescription(const UaLocalizedText& text) { m_description = text; }
    void setInverseName(const UaLocalizedText& text) { m_inverseName = text; }
    void setReferenceType(const UaNodeId& referenceType);
    void setTypeDefinition(const UaNodeId& typeDefinition);
    void setModellingRule(const UaNodeId& rule) { m_modellingRule = rule; }
    void setNode(RoDidiNode* node);
    void setInstanceNode(RoDidiNode* node);
    void setTypeDefinitionOfNode(const UaNodeId& typeDefinition) { m_initialTypeDefinition = typeDefinition; }
    void setInitialDataType(const UaNodeId& dataType) { m_initialDataType = dataType; }
    void setNodeIdNamespaceIndex(quint16 namespaceIndex) { m_parentNamespaceIndex = namespaceIndex; }
    void setOverriddenDeclaration(RoDidiNode* declaration);
    void setDataType(const UaNodeId& dataType);
    void setWriteMask(quint32 mask);
    void setEventNotifier(quint32 notifier);
    void setAccessLevel(quint8 level);
    void setAccessLevelEx(quint32 level);
    void setMinimumSamplingInterval(double interval);
    void setAbstract(bool value) { m_isAbstract = value; }
    void setHistorizing(bool value) { m_historizing = value; }
    void setExecutable(bool value) { m_executable = value; }
    void setSymmetric(bool value) { m_symmetric = value; }
    void setContainsNoLoops(bool value) { m_containsNoLoops = value; }
    void setValue(const UaValue& value) { m_value = value; }
    void setValueRank(int valueRank);
    void setArrayDimensions(const QList<quint32>& dimensions);
    void setNodeClass(int nodeClass);
    // The naming rule: DisplayName and BrowseName follow the name where
    // they followed the Name before; a BrowseName that a sibling or (with a
    // model) an existing child of the document's node has gets a counter.
    void setName(const QString& name, NodeDocumentModel* model = nullptr);
    // Whether a name, DisplayName or BrowseName was given: then a new
    // TypeDefinition no longer names the row.
    void setNameSet(bool set) { m_nameSet = set; }

    // The node-class change, announced to the model row by row.
    void changeNodeClass(NodeDocumentModel* model, const QModelIndex& index, int nodeClass);
    // Whether a type cell's chooser (DataType, TypeDefinition) may be
    // stored: a name typed into it is taken when it names a type the chooser
    // offers; any other typed text is refused with a message, and the type
    // shown stays.
    static bool takesTypedDataType(DialogWidgetType* chooser, const QString& shown);
    static bool takesTypedTypeDefinition(DialogWidgetType* chooser, const QString& shown);

    // --- method arguments -----------------------------------------------------
    // The named arguments of both groups.
    void arguments(QList<UaArgument>& input, QList<UaArgument>& output) const;
    // The node's "InputArguments" or "OutputArguments" property (ns 0).
    RoDidiNode* argumentsProperty(bool output) const;
    // Before the group's trailing empty row.
    void addArgumentRow(const UaArgument& argument, ArgumentsNode* group);
    void copyArgumentRows(ModelNode* target, int groupRow, const QString& groupName) const;

    // The lowest namespace the child may take: that of its parent and of
    // every type its attributes name.
    quint16 minimumNamespaceIndex() const;

    // Copies the node's attributes into the row without making the row stand
    // for the node: an override row is filled from its declaration so.
    void loadFromNode(RoDidiNode* node);

protected:
    // Rebuilds the attribute rows for the current node class; with a model
    // the new rows are announced under the row's index.
    void buildAttributeRows(AbstractNodeDocumentModel* model = nullptr, const QModelIndex& index = QModelIndex());
    void addArgumentGroups(AbstractNodeDocumentModel* model = nullptr, const QModelIndex& index = QModelIndex());
    // The ModelNode siblings under the same parent.
    QList<ModelNode*> siblingRows() const;
    bool siblingHasName(const QString& name) const;
    bool rowIsEnabled(const QModelIndex& index) const;
    void markModified(QAbstractItemModel* model) const;

private:
    void applyNodeClass(int nodeClass, AbstractNodeDocumentModel* model, const QModelIndex& index);
    void writeNameRows();
    int attributeRowCount() const;
    QWidget* typeDefinitionEditor(QWidget* parent) const;
    QWidget* modellingRuleEditor(QWidget* parent) const;
    QWidget* dataTypeEditor(QWidget* parent) const;
    Qt::ItemFlags modellingRuleFlags(Qt::ItemFlags enabled) const;

    UaNodeId m_modellingRule;
    QPointer<RoDidiNode> m_node;
    bool m_override;
    UaNodeId m_initialDataType;
    UaNodeId m_initialTypeDefinition;
    int m_nodeClass = 0;
    int m_parentNodeClass = 0;
    QPointer<RoDidiNode> m_instanceNode;
    QPointer<RoDidiNode> m_overriddenDeclaration;
    quint16 m_namespaceIndex = 0;
    quint16 m_parentNamespaceIndex = 0;
    UaLocalizedText m_displayName;
    UaQualifiedName m_browseName;
    UaLocalizedText m_description;
    QString m_symbolicName;
    quint32 m_writeMask = 0;
    quint32 m_eventNotifier = 0;
    bool m_isAbstract = false;
    UaValue m_value;
    int m_valueRank = -1;
    QList<quint32> m_arrayDimensions;
    quint8 m_accessLevel = 3;
    quint32 m_accessLevelEx = 0;
    double m_minimumSamplingInterval = 0.0;
    bool m_historizing = false;
    bool m_executable = true;
    bool m_symmetric = false;
    UaLocalizedText m_inverseName;
    bool m_containsNoLoops = true;
    UaNodeId m_typeDefinition;
    UaNodeId m_lastVariableTypeDefinition;
    UaNodeId m_lastObjectTypeDefinition;
    UaNodeId m_dataType;
    UaNodeId m_referenceType;
    bool m_nameSet = false;
    QPointer<ModelNode> m_sourceRow;
};
