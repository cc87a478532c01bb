/*
 * Holds the rows of a table that pairs a reference type with a target node, and builds those rows
 * from a type and its supertypes. An edit passes through the row, which stores the choice as a
 * guarded pointer, marks the table modified and, once both cells are filled, has the table add a
 * fresh empty row. Rows for a type's own declarations store a browse path instead of a fixed
 * target, so their source must be set before the target resolves inside the instance. The trailing
 * empty row is what insertion and growth are measured against.
 */
#include "documents/referencesmodel.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "documents/dialogwidgettarget.h"
#include "project/modellocking.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include <QIcon>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// Depth first over the model children, in the order of the parent's
// model-parent records; the path ends with the node when it is found.
bool findInModelSubtree(RoDidiNode* below, RoDidiNode* wanted, QList<UaQualifiedName>& path, VisitedNodes& visited)
{
    for (const QPointer<RoDidiNode>& child : below->modelChildren()) {
        RoDidiNode* node = child.data();
        if (!node || visited.contains(node))
            continue;
        // Marked before descending, so a loop in the model children cannot recurse forever. A node
        // reachable by two routes keeps the first one found.
        visited.insert(node);
        path.append(node->browseName());
        if (node == wanted || findInModelSubtree(node, wanted, path, visited))
            return true;
        // Backtracks when this branch does not hold the node. With children A and B and the wanted
        // node C below B, the path goes [A], [], [B], [B, C].
        path.removeLast();
    }
    return false;
}

} // namespace

// --- ReferenceNode ---------------------------------------------------------------------

ReferenceNode::ReferenceNode(quint16 namespaceIndex) : m_namespaceIndex(namespaceIndex) {}

ReferenceNode::ReferenceNode(quint16 namespaceIndex, RoDidiNode* referenceType, RoDidiNode* target)
    : m_referenceType(guardOf(referenceType)), m_target(guardOf(target)), m_namespaceIndex(namespaceIndex)
{
}

void ReferenceNode::clear()
{
    // Source and namespace index stay, so the emptied row still opens its target chooser for the
    // same namespace.
    m_referenceType.clear();
    m_target.clear();
}

void ReferenceNode::setSourceNode(RoDidiNode* node)
{
    // A null node clears the source but leaves the namespace index at its last value.
    m_source = guardOf(node);
    if (node)
        m_namespaceIndex = node->nodeId().namespaceIndex();
}

QWidget* ReferenceNode::editor(int column, QWidget* parent)
{
    if (column == 0)
        return new DialogWidgetTypeDoubleItalic(findNode(ns0(StandardNodeIds::HierarchicalReferences)),
                                                findNode(ns0(StandardNodeIds::NonHierarchicalReferences)), parent);
    // The target chooser receives the reference type picked so far, which is null while column 0
    // is still empty.
    if (column == 1)
        return new DialogWidgetTarget(m_namespaceIndex, referenceType(), parent);
    return nullptr;
}

void ReferenceNode::setEditorData(QWidget* editor, const QModelIndex& index)
{
    if (index.column() == 0) {
        if (auto* chooser = qobject_cast<DialogWidgetType*>(editor); chooser && referenceType())
            chooser->setNodeId(referenceType()->nodeId());
    } else if (index.column() == 1) {
        if (auto* chooser = qobject_cast<DialogWidgetTarget*>(editor); chooser && target())
            chooser->setTarget(target());
    }
}

void ReferenceNode::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index)
{
    auto* table = qobject_cast<AbstractNodeDocumentModel*>(model);
    if (index.column() == 0) {
        auto* chooser = qobject_cast<DialogWidgetType*>(editor);
        // An id that resolves to no node gives null here. Null differs from a type already set, so
        // the cell is emptied and the row becomes incomplete again.
        RoDidiNode* chosen = chooser ? findNode(chooser->nodeId()) : nullptr;
        if (chosen != referenceType()) {
            m_referenceType = guardOf(chosen);
            if (table)
                table->setModified(true);
        }
    } else if (index.column() == 1) {
        auto* chooser = qobject_cast<DialogWidgetTarget*>(editor);
        RoDidiNode* chosen = chooser ? chooser->target() : nullptr;
        if (chosen != target()) {
            m_target = guardOf(chosen);
            // Picking a historical configuration object also settles the reference type: it
            // replaces whatever column 0 held. With a null target, or one whose type definition is
            // not found, column 0 stays as it is.
            const RoDidiNode* type = chosen ? findNode(chosen->typeDefinitionId()) : nullptr;
            if (type && type->isSubtypeOf(ns0(StandardNodeIds::HistoricalDataConfigurationType), true))
                m_referenceType = guardOf(findNode(ns0(StandardNodeIds::HasHistoricalConfiguration)));
        }
        if (table)
            table->setModified(true);
    } else {
        return;
    }
    // Runs after the members are stored because the table looks at the last row's completeness.
    // Setting only the type of an empty row adds nothing; setting its target afterwards does.
    if (table && isComplete())
        table->rowActivated(index);
}

Qt::ItemFlags ReferenceNode::flags(const QModelIndex& index) const
{
    ModelLocking* locking = ModelLocking::instance();
    // The row is locked only if both ends lie in models that are not editable; one editable end is
    // enough. A row without a target skips the test, so the empty row can still be filled.
    if (target() && !locking->isModelEditable(m_namespaceIndex)
        && !locking->isModelEditable(target()->nodeId().namespaceIndex()))
        return {};
    if (index.column() <= 1)
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

// --- ReferenceNodeBrowsePath --------------------------------------------------------------

ReferenceNodeBrowsePath::ReferenceNodeBrowsePath(RoDidiNode* declaration, RoDidiNode* referenceType,
                                                 const QList<UaQualifiedName>& path)
    : ReferenceNode(declaration ? declaration->nodeId().namespaceIndex() : 0, referenceType, nullptr),
      m_declaration(guardOf(declaration)), m_path(path)
{
    // Assigned directly rather than through setSourceNode(), which would set m_sourceSet and make
    // target() walk the path from the declaration itself.
    m_source = m_declaration;
}

void ReferenceNodeBrowsePath::setSourceNode(RoDidiNode* node)
{
    // The base call stores the instance and takes over its namespace. Clearing m_reported lets a
    // new source report a failed path once more.
    ReferenceNode::setSourceNode(node);
    m_sourceSet = true;
    m_reported = false;
}

// The path is walked anew on each call and nothing is cached, so children created after
// setSourceNode() are found by the next call. For path [A, B] it looks for A among the source's
// forward targets, then for B among A's. An empty path yields the source.
RoDidiNode* ReferenceNodeBrowsePath::target() const
{
    if (!m_sourceSet)
        return m_declaration.data();
    RoDidiNode* current = m_source.data();
    for (const UaQualifiedName& name : m_path) {
        // Only a missing or deleted source gets here with null, since each later step has a found
        // node. The trace below can therefore use m_source without a check.
        if (!current)
            return nullptr;
        RoDidiNode* next = nullptr;
        for (const QPointer<UaReference>& reference : current->forwardReferences()) {
            if (!reference || reference->source().data() != current)
                continue;
            RoDidiNode* candidate = reference->target().data();
            if (candidate && candidate->browseName() == name) {
                next = candidate;
                break;
            }
        }
        if (!next) {
            // target() is queried by data() and isComplete(), so without this flag one broken path
            // would write the same line again and again.
            if (!m_reported) {
                m_reported = true;
                QStringList names;
                for (const UaQualifiedName& step : m_path)
                    names.append(step.name());
                tracePrintLine(QStringLiteral("No node at %1 below %2: the reference to it is not made")
                                   .arg(names.join(QLatin1Char('/')), m_source->browseName().name()),
                               0);
            }
            return nullptr;
        }
        current = next;
    }
    return current;
}

Qt::ItemFlags ReferenceNodeBrowsePath::flags(const QModelIndex& index) const
{
    // Neither enabled nor editable: type and target come from the type's declaration. The
    // remaining columns stay enabled.
    if (index.column() <= 1)
        return Qt::ItemIsSelectable;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

// --- ReferencesModel ------------------------------------------------------------------------

ReferencesModel::ReferencesModel(quint16 namespaceIndex, QObject* parent)
    : AbstractNodeDocumentModel(parent), m_namespaceIndex(namespaceIndex)
{
    root()->appendChild(new ReferenceNode(namespaceIndex));
}

ReferencesModel::ReferencesModel(RoDidiNode* type, QObject* parent)
    : AbstractNodeDocumentModel(parent), m_namespaceIndex(type ? type->nodeId().namespaceIndex() : 0)
{
    VisitedNodes visited;
    if (type)
        fillFrom(type, type, visited);
    // Comes after the filling, since appendReference() and rowActivated() both take the last child
    // to be the empty row.
    root()->appendChild(new ReferenceNode(m_namespaceIndex));
}

void ReferencesModel::fillFrom(RoDidiNode* type, RoDidiNode* instanceType, VisitedNodes& visited)
{
    // A supertype loop of an imported model ends here.
    if (visited.contains(type))
        return;
    visited.insert(type);
    // Structural references are left out: they build the type and its children and are not cross
    // references to offer. Organizes is listed on its own because it does not derive from
    // HasChild.
    QList<UaNodeId> excluded = RoDidiNode::subtypeIds(ns0(StandardNodeIds::HasChild), true);
    excluded << ns0(StandardNodeIds::Organizes) << ns0(StandardNodeIds::HasTypeDefinition)
             << StandardIds::hasModelParent() << ns0(StandardNodeIds::HasModellingRule);
    const UaNodeId hasSubtype = ns0(StandardNodeIds::HasSubtype);
    const UaNodeId hasCondition = ns0(StandardNodeIds::HasCondition);
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    for (const QPointer<UaReference>& reference : type->forwardReferences()) {
        if (!reference)
            continue;
        const UaNodeId referenceType = reference->referenceTypeId();
        RoDidiNode* target = reference->target().data();
        {
            if (reference->source().data() != type || !target || excluded.contains(referenceType))
                continue;
            // A target inside the type must not be referenced directly, or every instance would
            // point at the type's declaration. The path lets each one find its own child, and only
            // Mandatory declarations get a row.
            if (type->isModelAncestorOf(target)) {
                // The target itself, not the first node of its name.
                QList<UaQualifiedName> path;
                // Seeding with the type keeps a loop back to it from putting the type itself into
                // the path.
                VisitedNodes passed{type};
                if (findInModelSubtree(type, target, path, passed) && target->modellingRuleId() == mandatory)
                    root()->appendChild(new ReferenceNodeBrowsePath(target, findNode(referenceType), path));
            } else if (referenceType == hasCondition) {
                // For targets outside the type only HasCondition is taken over; other reference
                // types give no row. The namespace is the table's, even when the reference comes
                // from a supertype.
                root()->appendChild(new ReferenceNode(m_namespaceIndex, findNode(referenceType), target));
            }
        }
    }
    // The supertypes' rows follow the type's own.
    for (const QPointer<UaReference>& reference : type->inverseSubtypeReferences()) {
        // In a subtype reference the supertype is the source and this type the target. Recursing
        // here, after the loop above, puts the rows in the order type, supertype, its supertype.
        if (reference && reference->target().data() == type && reference->referenceTypeId() == hasSubtype) {
            if (RoDidiNode* supertype = reference->source().data())
                fillFrom(supertype, instanceType, visited);
        }
    }
}

void ReferencesModel::appendReference(const UaNodeId& referenceType, RoDidiNode* target)
{
    // With three children the new row goes to index 2 and the empty one moves to 3. qMax covers a
    // table without rows, where the index would be -1.
    root()->insertChild(qMax(0, root()->childCount() - 1),
                        new ReferenceNode(m_namespaceIndex, findNode(referenceType), target));
}

QList<ReferenceNode*> ReferencesModel::references() const
{
    QList<ReferenceNode*> rows;
    for (AbstractModelNode* child : root()->children()) {
        auto* row = dynamic_cast<ReferenceNode*>(child);
        // isComplete() uses the virtual target(), so a browse-path row is left out if its path
        // finds nothing below the source. The result can therefore change once the sources are
        // set.
        if (row && row->isComplete())
            rows.append(row);
    }
    return rows;
}

int ReferencesModel::columnCount(const QModelIndex&) const
{
    return 5;
}

QVariant ReferencesModel::data(const QModelIndex& index, int role) const
{
    const auto* row = dynamic_cast<const ReferenceNode*>(itemFromIndex(index));
    if (!row)
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (column == 0)
            return row->referenceType() ? row->referenceType()->displayName().text()
                                        : tr("< Select Reference Type >");
        // A browse-path row shows the declaration's name until its source is set, and the
        // instance's child after that.
        if (column == 1)
            return row->target() ? row->target()->displayName().text() : tr("< Select Target >");
        return {};
    case Qt::DecorationRole:
        if (column == 3)
            return QIcon(QStringLiteral(":/icons/delete.png"));
        return {};
    case Qt::ToolTipRole:
        if (column == 3)
            return tr("Remove this reference");
        return {};
    default:
        return {};
    }
}

QVariant ReferencesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == 0)
        return tr("Reference Type");
    if (section == 1)
        return tr("Target");
    return {};
}

// The index is ignored: growth depends on the last row alone, so completing an earlier row again
// adds nothing while an empty row still ends the table.
void ReferencesModel::rowActivated(const QModelIndex&)
{
    const int count = root()->childCount();
    const auto* last = dynamic_cast<const ReferenceNode*>(root()->child(count - 1));
    if (count == 0 || !last || !last->isComplete())
        return;
    // Announced before the append, as Qt views require. With three rows the new one is announced
    // as 3 to 3, the index it then takes.
    beginInsertChildRows(rootIndex(), count, count);
    root()->appendChild(new ReferenceNode(m_namespaceIndex));
    endInsertChildRows();
}

void ReferencesModel::initialiseRowFromPrevious(const QModelIndex&)
{
    // Nothing is copied from the previous row; the new one gets only the table's namespace index.
    root()->appendChild(new ReferenceNode(m_namespaceIndex));
}
