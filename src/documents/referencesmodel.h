#pragma once

#include "core/values/uaqualifiedname.h"
#include "views/abstractmodelnode.h"
#include "views/abstractnodedocumentmodel.h"

#include <QList>
#include <QPointer>

class RoDidiNode;
class VisitedNodes;

// One line of a document's References table: a reference type and a target
// that accepting gives the node. The nodes are guarded: a row whose node was
// deleted meanwhile is incomplete and never applied.
class ReferenceNode : public AbstractModelNode
{
public:
    // The empty trailing row.
    explicit ReferenceNode(quint16 namespaceIndex);
    ReferenceNode(quint16 namespaceIndex, RoDidiNode* referenceType, RoDidiNode* target);

    RoDidiNode* referenceType() const { return m_referenceType.data(); }
    virtual RoDidiNode* target() const { return m_target.data(); }
    RoDidiNode* sourceNode() const { return m_source.data(); }
    quint16 namespaceIndex() const { return m_namespaceIndex; }
    bool isComplete() const { return referenceType() && target(); }
    void clear();
    // The node the reference starts from; the namespace follows it.
    virtual void setSourceNode(RoDidiNode* node);

    int columnCount() const override { return 5; }
    QWidget* editor(int column, QWidget* parent) override;
    void setEditorData(QWidget* editor, const QModelIndex& index) override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    QPointer<RoDidiNode> m_referenceType;
    QPointer<RoDidiNode> m_target;
    QPointer<RoDidiNode> m_source;
    quint16 m_namespaceIndex;
};

// A reference from a type to one of its own Mandatory declarations, offered
// to a new instance: the target is the instance's own child found along the
// browse path once the source is the instance. Until then it shows the
// declaration. A path that leads nowhere gives no target (one error line),
// so the reference is never made to a wrong node.
class ReferenceNodeBrowsePath : public ReferenceNode
{
public:
    ReferenceNodeBrowsePath(RoDidiNode* declaration, RoDidiNode* referenceType, const QList<UaQualifiedName>& path);

    QList<UaQualifiedName> browsePath() const { return m_path; }
    RoDidiNode* target() const override;
    void setSourceNode(RoDidiNode* node) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QPointer<RoDidiNode> m_declaration;
    QList<UaQualifiedName> m_path;
    bool m_sourceSet = false;
    mutable bool m_reported = false;
};

// The References table of a node document: its rows and a trailing empty
// row. For a new instance it is filled from the type: HasCondition
// references to outside nodes as plain rows, references to the type's own
// Mandatory declarations as browse-path rows, the supertypes' too.
class ReferencesModel : public AbstractNodeDocumentModel
{
    Q_OBJECT
public:
    ReferencesModel(quint16 namespaceIndex, QObject* parent = nullptr);
    ReferencesModel(RoDidiNode* type, QObject* parent = nullptr);

    quint16 namespaceIndex() const { return m_namespaceIndex; }
    // A complete row before the trailing one, without notifying views.
    void appendReference(const UaNodeId& referenceType, RoDidiNode* target);
    // The complete rows, in order.
    QList<ReferenceNode*> references() const;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void rowActivated(const QModelIndex& index) override;
    void initialiseRowFromPrevious(const QModelIndex& index) override;
    QList<int> iconColumns() const override { return {2, 3, 4}; }

private:
    void fillFrom(RoDidiNode* type, RoDidiNode* instanceType, VisitedNodes& visited);

    quint16 m_namespaceIndex;
};
