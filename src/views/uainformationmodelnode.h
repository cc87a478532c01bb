#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>

class DaField;
class DaStructure;
class RoDidiNode;
class UaDataType;
class UaReference;

// One row of a tree over the address space: a node (guarded, so that a deleted
// node leaves an empty row behind) or one field of a structure definition.
// Children are created on the first fetch and owned by the item.
class UaInformationModelNode
{
public:
    // A node entry.
    UaInformationModelNode(RoDidiNode* node, UaInformationModelNode* parentItem);
    // A field entry; the field is only read, not kept.
    UaInformationModelNode(DaField* field, UaInformationModelNode* parentItem);
    virtual ~UaInformationModelNode();

    UaInformationModelNode(const UaInformationModelNode&) = delete;
    UaInformationModelNode& operator=(const UaInformationModelNode&) = delete;

    virtual void fetchChildren();
    // Answers without creating items.
    virtual bool hasChildren() const;

    const QPointer<RoDidiNode>& node() const { return m_node; }
    UaInformationModelNode* parentItem() const { return m_parentItem; }
    bool isFetched() const { return m_fetched == 1; }
    const QList<UaInformationModelNode*>& children() const { return m_children; }
    UaDataType* fieldDataType() const;
    bool isFieldOptional() const { return m_fieldIsOptional; }
    bool isFieldEntry() const { return m_isFieldEntry; }

    // 0 without parent item, -1 when the parent does not hold this item.
    int row() const;
    int childRow(const UaInformationModelNode* child) const;
    void insertChild(int row, UaInformationModelNode* child);
    // Takes the child out without deleting it.
    bool removeChild(UaInformationModelNode* child);
    UaInformationModelNode* takeChildAt(int row);

    // The text of a field entry: "name [ArrayOfType (ChoiceOf)]"; empty for a
    // node entry.
    QString label() const;

    // The decoration a model worked out for this row, kept until the row is
    // re-read.
    bool hasCachedDecoration() const { return m_decorationKnown; }
    const QIcon& cachedDecoration() const { return m_decoration; }
    void cacheDecoration(const QIcon& icon) const
    {
        m_decoration = icon;
        m_decorationKnown = true;
    }
    void forgetDecoration() const
    {
        m_decoration = QIcon();
        m_decorationKnown = false;
    }

    // Whether the reference gives the node a row below it: the node is its
    // source, its target is loaded and its type is HasChild or Organizes or
    // below them. The target is handed back.
    static RoDidiNode* treeChildTarget(const UaReference* reference, const RoDidiNode* node);
    // Whether the reference's type is HasChild or Organizes or below them.
    static bool isTreeChildReference(const UaReference* reference);
    // The references among which the node's forward ones are: its whole list
    // while it is short (shared, no copy made), else the forward references
    // the node keeps apart (a hub's list is mostly inverse references).
    // Callers still test the source.
    static QList<QPointer<UaReference>> forwardCandidates(const RoDidiNode* node);
    // The structure definition whose fields a structured DataType shows below
    // its node children: its own, for a type below Structure (not Structure
    // itself and not an option set); null otherwise.
    static DaStructure* shownStructure(const RoDidiNode* node);
    // The definitions whose fields a field of this type expands into, the
    // outermost supertype below Structure first; empty unless the type
    // derives from Structure. A loop in the supertype chain ends it.
    static QList<DaStructure*> expandedStructures(const UaDataType* type);

protected:
    void markFetched() { m_fetched = 1; }
    // The child's row is known here; keeping it saves a search of the
    // siblings when its index is first asked for.
    void appendChild(UaInformationModelNode* child)
    {
        child->m_rowHint = int(m_children.size());
        m_children.append(child);
    }
    // The field entries of a fetched field entry: plain field entries of the
    // field data type's fields, supertype fields first.
    void appendExpandedFields();
    // Field entries only expand when they name a field of a known type.
    bool canExpandField() const;
    bool fieldHasChildren() const;
    bool nodeHasTreeChild() const;

private:
    UaInformationModelNode* m_parentItem = nullptr;
    QPointer<RoDidiNode> m_node;
    QString m_fieldName;
    bool m_fieldIsArray = false;
    bool m_fieldIsOptional = false;
    bool m_isFieldEntry = false;
    mutable bool m_decorationKnown = false;
    QPointer<RoDidiNode> m_fieldDataType;
    int m_fetched = 0;
    // Where this item stood in its parent's list when last asked.
    mutable int m_rowHint = -1;
    QList<UaInformationModelNode*> m_children;
    mutable QIcon m_decoration;
};
