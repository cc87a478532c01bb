#pragma once

#include "documents/abstractnodedocument.h"

class ModelNode;
class NodeDocumentModel;

// A node document for the tests of the document base: Add and Modify for an
// Object, an ObjectType or a Method. It fills its form and child table the
// way the concrete documents do and validates with the base's checks in
// their order (open editors closed, names, type name, NodeId). Accepting
// applies the edit as the concrete documents do: Add creates the node below
// its parent with the children of its rows; Modify writes the attributes,
// brings the existing children in line with their rows (deleting those no
// row claims), creates the new ones and applies the optional selection.
// It counts what was asked of it.
class ProbeDocument : public AbstractNodeDocument
{
    Q_OBJECT
public:
    enum Mode { Add, Modify };

    // For Add the node is the parent of the new node; for Modify the node
    // the document shows.
    ProbeDocument(Mode mode, int nodeClass, RoDidiNode* node, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    int documentNodeClass() const { return m_nodeClass; }
    NodeDocumentModel* children() const;

    int accepts() const { return m_accepts; }
    int rejects() const { return m_rejects; }
    int loads() const { return m_loads; }

    using AbstractNodeDocument::sltNodeClassChanged;
    using AbstractNodeDocument::sltTypeDefinitionChanged;
    using AbstractNodeDocument::sltValueChanged;
    using AbstractNodeDocument::sltValueRankChanged;
    using AbstractNodeDocument::sltModified;
    int referenceFilterOf(RoDidiNode* node, UaReference* reference) { return referenceFilter(node, reference); }
    // As the optional-children dialog leaves it.
    void setOptionalChanged(bool changed) { m_optionalChanged = changed; }

    // The chain of checks, in the order the documents run them.
    bool validate() override;
    void accept() override;

protected:
    void reject() override;
    void loadFromNode() override;

private:
    void installChildTable();
    RoDidiNode* applyAdd();
    void applyModify();
    // Children of a type, or of a node inside one, are declarations.
    static bool childrenInType(RoDidiNode* node);

    Mode m_mode;
    int m_nodeClass;
    int m_accepts = 0;
    int m_rejects = 0;
    int m_loads = 0;
    // The children the child table was loaded with, and their rows: a row
    // whose child was deleted meanwhile is not made again.
    QList<QPointer<RoDidiNode>> m_loadedChildren;
    QList<const ModelNode*> m_loadedRows;
};
