#pragma once

#include "views/abstractnodedocumentmodel.h"

#include <QPointer>

class ModelNode;
class RoDidiNode;
class UaQualifiedName;

// The child table of a type document: the children it will create or change
// below the node being added or edited, with their attribute rows and, for
// methods, their argument groups. The parent node is the node whose
// existing children a row must not repeat; it is guarded, so a node deleted
// while the document is open is never read.
class NodeDocumentModel : public AbstractNodeDocumentModel
{
    Q_OBJECT
public:
    // No rows.
    explicit NodeDocumentModel(quint16 namespaceIndex, QObject* parent = nullptr);
    // One trailing empty row for parents that take children (Object,
    // Variable, ObjectType, VariableType).
    NodeDocumentModel(int parentNodeClass, quint16 rowNamespaceIndex, quint16 namespaceIndex,
                      QObject* parent = nullptr);

    quint16 namespaceIndex() const { return m_namespaceIndex; }
    RoDidiNode* parentNode() const { return m_parentNode.data(); }
    void setParentNode(RoDidiNode* node);

    // A row loaded from the existing child, under the root, without
    // notifications or marking: for documents filling a model no view shows.
    void appendNodeRow(RoDidiNode* child, bool override);

    // An existing model child of the parent node, or of a supertype of it,
    // with the BrowseName; null without a parent node. A HasSubtype loop
    // ends the walk.
    RoDidiNode* findExistingChild(const UaQualifiedName& browseName) const;
    // The instance rows of Object or Variable class whose TypeDefinition is
    // the node's TypeDefinition or one of its subtypes.
    int countInstanceRowsOfType(RoDidiNode* node) const;
    // The same over the rows below a root.
    static int countInstanceRowsOfType(const AbstractModelNode* root, RoDidiNode* node);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void rowActivated(const QModelIndex& index) override;
    void initialiseRowFromPrevious(const QModelIndex& index) override;
    QList<int> iconColumns() const override { return {5, 6, 7}; }

protected:
    virtual QString modellingRuleHelp() const;

private:
    QVariant childRowData(const ModelNode* row, const QModelIndex& index, int role) const;

    quint16 m_namespaceIndex;
    QPointer<RoDidiNode> m_parentNode;
};

// The child table of an instance document: its rows are instance rows, and
// the last row holding a mandatory placeholder hands the rule on when it is
// removed.
class NodeDocumentModelInstance : public NodeDocumentModel
{
    Q_OBJECT
public:
    NodeDocumentModelInstance(int parentNodeClass, quint16 rowNamespaceIndex, quint16 namespaceIndex,
                              QObject* parent = nullptr);

    void rowRemoved(AbstractModelNode* node) override;

protected:
    QString modellingRuleHelp() const override;
};
