#pragma once

#include "core/values/uanodeid.h"

#include <QDialog>

#include <functional>

class RoDidiNode;

// The node pickers are dialogs of a higher layer; the fields open them
// through one factory that layer registers. Without a factory no picker
// opens and a field keeps what it showed.
enum class NodePickerKind {
    // Below one root.
    Node,
    // Below a root and an optional second root.
    DoubleRoot,
    // Two roots, abstract types in italics and confirmed before they are taken.
    DoubleItalic,
    // One root, abstract types in italics and confirmed.
    ItalicAbstract,
    // One root, abstract types cannot be taken.
    NonAbstract,
    // A parent for a node (or, without a node, for a new node under the
    // current parent) along the given reference type.
    Parent
};

struct NodePickerRequest
{
    NodePickerKind kind = NodePickerKind::Node;
    RoDidiNode* root = nullptr;
    RoDidiNode* secondRoot = nullptr;
    // 65535: no limit.
    quint16 maxNamespaceIndex = 0xffff;
    QWidget* parent = nullptr;
    // Parent picker only.
    RoDidiNode* node = nullptr;
    RoDidiNode* currentParent = nullptr;
    UaNodeId referenceTypeId;
};

// What a picker is to the fields: a modal dialog that announces the chosen
// node with signNode() before it closes accepted. The caller runs exec()
// and deletes it.
class NodePickerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NodePickerDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // The parent picker's choice after an accepted exec(), the current parent
    // until then; null for the other pickers.
    virtual RoDidiNode* parentNode() const;

signals:
    void signNode(UaNodeId nodeId);
};

using NodePickerFactory = std::function<NodePickerDialog*(const NodePickerRequest& request)>;

// An empty factory removes the registered one.
void setNodePickerFactory(NodePickerFactory factory);
// Null while no factory is registered or when it makes none for the request.
NodePickerDialog* createNodePicker(const NodePickerRequest& request);
