#pragma once

#include "core/model/deletednodes.h"
#include "core/values/uaqualifiedname.h"

#include <QAbstractScrollArea>
#include <QList>

#include <functional>

class RoDidiNode;

// A pane in the window's central area that edits one node: it holds the edit
// until save() applies it and reports accepted edits through its signals.
// The node documents and the extensions pane of a node have this face.
class NodeDocumentPane : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit NodeDocumentPane(QWidget* parent = nullptr);

    // Null once the node is gone.
    virtual RoDidiNode* node() const = 0;
    virtual bool isModified() const = 0;
    // Validates and applies the edit; false when it is refused.
    [[nodiscard]] virtual bool save() = 0;
    // Drops the edit.
    virtual void discard() = 0;
    // Takes another node and reloads the form.
    virtual void setNode(RoDidiNode* node) = 0;
    // The BrowseNames of the declarations that the last accept removed or
    // replaced (a type's Modify document); the instances lose them too.
    virtual QList<UaQualifiedName> removedDeclarationNames() const { return {}; }
    // The nodes outside the edited node that went with the children the last
    // accept deleted: the instances of a removed declaration.
    virtual QList<DeletedNode> deletedInstanceNodes() const { return {}; }

public slots:
    // Makes the form read-only.
    virtual void disableAll() = 0;

signals:
    void ok();
    void cancel();
    void sigAddSubtype(RoDidiNode* type);
    void typeAdded(RoDidiNode* parent, RoDidiNode* added);
    void referenceTypeAdded(RoDidiNode* parent, RoDidiNode* added);
    void dataTypeAdded(RoDidiNode* parent, RoDidiNode* added);
    void instanceAdded(RoDidiNode* parent, RoDidiNode* added);
    void nodeAdded(RoDidiNode* parent, RoDidiNode* added);
    void typeModified(RoDidiNode* node);
    void instanceModified(RoDidiNode* node);
    void nodeToBeDeleted(RoDidiNode* node);
    void addOptionSet(RoDidiNode* node);
    void extensionsSaved();
};

// The panes the window opens, by the node they are made for.
enum class NodeDocumentKind {
    ModifyHistory,
    ModifyInstanceDeclaration,
    ModifyInstance,
    ModifyMethod,
    ModifyNode,
    ModifyReferenceType,
    ModifyEnumeratedDataType,
    ModifyBitfield,
    ModifyStructure,
    ModifySimpleDataType,
    AddNode,
    AddReferenceType,
    AddEnumeratedDataType,
    AddStructure,
    AddSimpleDataType,
    AddInstance,
    AddBitfield,
    AddHistory,
    Extensions
};

// Makes the pane of a kind for the node (the parent of an Add document's
// new node), for the window that shows it; null when that kind is not
// available.
using NodeDocumentFactory =
    std::function<NodeDocumentPane*(NodeDocumentKind kind, RoDidiNode* node, QWidget* window)>;

void setNodeDocumentFactory(NodeDocumentFactory factory);
NodeDocumentPane* createNodeDocument(NodeDocumentKind kind, RoDidiNode* node, QWidget* window);
