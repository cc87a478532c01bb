#pragma once

#include "core/values/ualocalizedtext.h"
#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uavalue.h"
#include "views/abstractmodelnode.h"

#include <QList>

class ArgumentNode;
class ModelNode;
class NodeDocumentModel;

// The attributes a child row or an argument row shows below itself, by a
// fixed number: the owning rows find their attribute rows by it.
enum class PropertyNodeKind : int {
    NamespaceIndex = 1,
    DisplayName = 2,
    BrowseName = 3,
    Description = 4,
    WriteMask = 5,
    TypeDefinition = 6,
    ModellingRule = 7,
    EventNotifier = 8,
    IsAbstract = 9,
    DataType = 10,
    ValueRank = 11,
    ArrayDimensions = 12,
    AccessLevel = 13,
    AccessLevelEx = 14,
    MinimumSamplingInterval = 15,
    IsHistorizing = 16,
    Executable = 17,
    Symmetric = 18,
    InverseName = 19,
    ContainsNoLoops = 20,
    Name = 21,
    ReferenceType = 22,
    Value = 23
};

// One attribute below a child row or an argument row: its name in column 0,
// its value as text in column 1. An accepted edit changes the row, is handed
// on to the owning row and marks the child table modified.
class PropertyNode : public AbstractModelNode
{
public:
    PropertyNode(PropertyNodeKind kind, const UaLocalizedText& text);
    PropertyNode(PropertyNodeKind kind, const UaQualifiedName& name);
    PropertyNode(PropertyNodeKind kind, quint32 mask);
    PropertyNode(PropertyNodeKind kind, quint16 namespaceIndex);
    PropertyNode(PropertyNodeKind kind, quint8 accessLevel);
    PropertyNode(PropertyNodeKind kind, int valueRank);
    PropertyNode(PropertyNodeKind kind, double interval);
    PropertyNode(PropertyNodeKind kind, const UaNodeId& id);
    PropertyNode(PropertyNodeKind kind, bool flag);
    PropertyNode(PropertyNodeKind kind, const QString& text);
    PropertyNode(PropertyNodeKind kind, const UaValue& value);
    PropertyNode(PropertyNodeKind kind, const QList<quint32>& dimensions);

    // The row label of a kind ("DisplayName", "Value", ...).
    static QString kindName(PropertyNodeKind kind);

    PropertyNodeKind kind() const { return m_kind; }
    UaLocalizedText localizedText() const { return m_localizedText; }
    UaQualifiedName qualifiedName() const { return m_qualifiedName; }
    quint32 number() const { return m_number; }
    int valueRank() const { return m_valueRank; }
    double interval() const { return m_interval; }
    bool flag() const { return m_flag; }
    UaNodeId nodeId() const { return m_nodeId; }
    UaValue value() const { return m_value; }
    int valueType() const { return m_value.valueType(); }
    QList<quint32> arrayDimensions() const { return m_arrayDimensions; }

    // propagate: the owning row takes the value too.
    void setLocalizedText(const UaLocalizedText& text, bool propagate);
    void setQualifiedName(const UaQualifiedName& name, bool propagate);
    void setMask(quint32 mask);
    void setNamespace(quint16 namespaceIndex);
    void setValueRank(int valueRank);
    void setInterval(double interval);
    void setBool(bool flag);
    void setNodeId(const UaNodeId& id, bool propagate);
    void setValue(const UaValue& value, bool propagate);
    void setArrayDimensions(const QList<quint32>& dimensions, bool propagate);
    // The text of a row that shows a text as it stands (the Name kind).
    void setPlainText(const QString& text) { setText(text); }

    // The child row or argument row this row belongs to; null for neither.
    ModelNode* ownerRow() const;
    ArgumentNode* ownerArgument() const;

    int columnCount() const override { return 2; }
    QWidget* editor(int column, QWidget* parent) override;
    void setEditorData(QWidget* editor, const QModelIndex& index) override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    EditorSpace editorSpace() const override;

private:
    explicit PropertyNode(PropertyNodeKind kind);
    static NodeDocumentModel* childTable(QAbstractItemModel* model);
    Qt::ItemFlags baseMask() const;

    PropertyNodeKind m_kind;
    UaLocalizedText m_localizedText;
    UaQualifiedName m_qualifiedName;
    quint32 m_number = 0;
    int m_valueRank = 0;
    double m_interval = 0.0;
    bool m_flag = false;
    UaNodeId m_nodeId;
    UaValue m_value;
    QList<quint32> m_arrayDimensions;
};
