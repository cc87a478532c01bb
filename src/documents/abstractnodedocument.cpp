/*
 * Holds the behaviour shared by the node documents: filling and locking the form, owning the child
 * table, reacting to clicks in it, and passing the result on through the ok and cancel signals.
 * Edits set flags here and in the two table models, which isModified combines and clearModified
 * resets. Changes of model locking reload the node and reset the buttons. The child table is
 * exchanged only through setChildModel, because the view, the click connection and the list of
 * override rows must change with it.
 */
#include "documents/abstractnodedocument.h"

#include "core/model/checkedreferences.h"
#include "core/model/childnodeids.h"
#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "documents/argumentnode.h"
#include "documents/modelnode.h"
#include "documents/nodedocumentmodel.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "views/abstractnodedocumentmodel.h"
#include "widgets/fields/dialogwidgetmask.h"
#include "widgets/fields/dialogwidgetmodellingrule.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/fields/lumotoolbox.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "widgets/values/dialogwidgetvalue2.h"
#include "widgets/values/dialogwidgetvaluerank.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

} // namespace

AbstractNodeDocument::AbstractNodeDocument(QWidget* parent) : NodeDocumentPane(parent)
{
    buildForm();
    setEnabled(true);
    // The reference type lists are computed once here, and isOrganizesOrChildReference answers
    // from the stored one. referenceFilter asks for its lists anew on each call.
    m_aggregatingReferenceTypes = RoDidiNode::subtypeIds(ns0(StandardNodeIds::Aggregates), true);
    m_organizingAndChildReferenceTypes = RoDidiNode::subtypeIds(ns0(StandardNodeIds::Organizes), true)
                                         + RoDidiNode::subtypeIds(ns0(StandardNodeIds::HasChild), true);
    restoreToolBoxState();
    connectNameCoupling();
    ModelLocking* locking = ModelLocking::instance();
    connect(locking, &ModelLocking::lockingChanged, this, &AbstractNodeDocument::sltModelLockingChanged);
    m_form.addSubtype->setEnabled(!locking->allModelsLocked());
    m_form.selectOptional->setEnabled(locking->canLock(namespaceIndex()));
    m_form.selectPlaceholder->setEnabled(!locking->allModelsLocked());
}

AbstractNodeDocument::~AbstractNodeDocument()
{
    // The form's widgets still exist in this body, as Qt deletes child widgets only in the base
    // destructor, so their state can still be read.
    saveToolBoxState();
    saveColumnWidths();
}

bool AbstractNodeDocument::isModified() const
{
    // A value with a problem counts as a change by itself, so this can stay true right after
    // clearModified.
    return m_modified || (m_childModel && m_childModel->isModified())
           || (m_referencesModel && m_referencesModel->isModified()) || !valueProblem().reason.isEmpty();
}

void AbstractNodeDocument::clearModified()
{
    if (m_childModel)
        m_childModel->setModified(false);
    if (m_referencesModel)
        m_referencesModel->setModified(false);
    m_modified = false;
}

bool AbstractNodeDocument::save()
{
    // accept returns nothing, so this check is what lets the caller learn that saving was refused.
    if (!validate())
        return false;
    accept();
    return true;
}

void AbstractNodeDocument::discard()
{
    reject();
}

void AbstractNodeDocument::setNode(RoDidiNode* node)
{
    m_node = guardOf(node);
    loadFromNode();
    // The new content is painted before the caller goes on; the events may
    // delete this document or show another node in it, so nothing of it is
    // touched afterwards.
    QCoreApplication::processEvents();
}

void AbstractNodeDocument::setParentNode(RoDidiNode* parent)
{
    // A null parent is allowed and empties the name field.
    m_form.parentName->setText(parent ? parent->displayName().text() : QString());
    m_form.parent->setParentNode(parent);
    m_parentNode = guardOf(parent);
}

quint16 AbstractNodeDocument::namespaceIndex() const
{
    return m_form.namespaceField->namespaceIndex();
}

quint16 AbstractNodeDocument::defaultNamespaceIndex()
{
    const quint16 current = ProjectModel::currentNamespaceIndex();
    ModelLocking* locking = ModelLocking::instance();
    if (locking->canLock(current))
        return current;
    // Tries the highest namespace first: with four of them the order is 3, 2, 1, 0. The counter is
    // an int because an unsigned one would wrap after 0 and never end the loop.
    for (int ns = int(namespaceCount()) - 1; ns >= 0; --ns) {
        if (locking->canLock(quint16(ns)))
            return quint16(ns);
    }
    // No namespace can be locked, so the result is then not one that can be edited.
    return current;
}

void AbstractNodeDocument::selectDefaultNamespace()
{
    const quint16 ns = defaultNamespaceIndex();
    // Both fields are set together so that the browse name starts in the namespace of the node.
    m_form.namespaceField->setNamespaceIndex(ns);
    m_form.browseName->setNamespaceIndex(ns);
}

void AbstractNodeDocument::setTypePageTitle(const QString& title)
{
    m_form.toolBox->setItemText(1, title);
}

void AbstractNodeDocument::setChildModel(AbstractNodeDocumentModel* model)
{
    // Must be noted before the pointer changes; saved column widths are applied only when no table
    // was there before.
    const bool first = m_childModel == nullptr;
    // Passing the current model again must not delete it; the view is merely set up once more.
    if (m_childModel != model) {
        // The override rows were rows of the model that goes.
        m_overrideRows.clear();
        delete m_childModel;
    }
    m_childModel = model;
    // The document takes ownership, so callers must not delete the model. The qualified call is
    // needed because the item model's own parent(index) hides QObject::parent.
    if (model && model->QObject::parent() != this)
        model->setParent(this);
    QTreeView* view = m_form.childrenView;
    view->setModel(model);
    // A disabled viewport marks a table that is not editable, which gets no connection.
    // Disconnecting first keeps a single one when models are exchanged; with two, one click on the
    // copy icon would add two rows.
    if (view->viewport()->isEnabled()) {
        disconnect(view, &QAbstractItemView::clicked, this, &AbstractNodeDocument::sltClicked);
        connect(view, &QAbstractItemView::clicked, this, &AbstractNodeDocument::sltClicked);
    }
    if (!model)
        return;
    // The first top-level item serves as the root of the view, so its children appear as the rows
    // and the item itself is not shown.
    const QModelIndex root = model->index(0, 0);
    view->setRootIndex(root);
    view->expand(root);
    if (first)
        restoreColumnWidths();
}

void AbstractNodeDocument::setEditable(bool editable)
{
    NodeDocumentForm& f = m_form;
    RoDidiNode* node = m_node.data();
    // A node that has a model parent keeps its namespace even when editable. Without a node, as
    // when adding one, the field is open.
    f.namespaceField->setEnabled(editable && (!node || !node->hasModelParent()));
    for (QWidget* field : std::initializer_list<QWidget*>{f.typeDefinition, f.dataType, f.modellingRule,
                                                          f.overrideButton, f.name, f.isAbstract, f.reference,
                                                          f.inverseName, f.symmetric})
        field->setEnabled(editable);
    // Being editable is not enough for the node id and the encoding ids below; each has a further
    // condition of its own.
    f.nodeId->setEnabled(editable && nodeIdEditable());
    for (QWidget* field : std::initializer_list<QWidget*>{f.displayName, f.browseName, f.description,
                                                          f.eventNotifier, f.value})
        field->setEnabled(editable);
    // Only these two classes carry a DataType, so the value field is given one only for them.
    if (editable && node
        && (node->nodeClass() == RoDidiNode::Variable || node->nodeClass() == RoDidiNode::VariableType))
        setValueDataType(node->dataType());
    for (QWidget* field : std::initializer_list<QWidget*>{f.valueRank, f.arrayDimensions, f.accessLevel,
                                                          f.accessLevelEx, f.minimumSamplingInterval,
                                                          f.historizing, f.addVariableType, f.selectOptional})
        field->setEnabled(editable);
    for (QWidget* field : std::initializer_list<QWidget*>{f.binaryEncoding, f.xmlEncoding, f.jsonEncoding})
        field->setEnabled(editable && encodingIdsEditable());
}

void AbstractNodeDocument::disableAll()
{
    setEditable(false);
    NodeDocumentForm& f = m_form;
    // Goes beyond setEditable(false) by also closing the parent fields, both tables and the two
    // buttons that end the document.
    for (QWidget* widget : std::initializer_list<QWidget*>{f.parentName, f.parent, f.selectOptional,
                                                           f.childrenView, f.referencesView, f.ok, f.cancel})
        widget->setEnabled(false);
}

void AbstractNodeDocument::setNameFieldsEnabled(bool enabled)
{
    m_form.name->setEnabled(enabled);
    m_form.displayName->setEnabled(enabled);
    m_form.browseName->setEnabled(enabled);
}

void AbstractNodeDocument::setParentFieldsEnabled(bool enabled)
{
    m_form.parent->setEnabled(enabled);
    m_form.reference->setEnabled(enabled);
}

void AbstractNodeDocument::setChildrenEditable(bool editable)
{
    QTreeView* view = m_form.childrenView;
    // The viewport's state is the record of whether the table is editable, and setChildModel reads
    // it too. Returning when nothing changes avoids connecting or disconnecting again.
    if (view->viewport()->isEnabled() == editable)
        return;
    view->viewport()->setEnabled(editable);
    if (editable)
        connect(view, &QAbstractItemView::clicked, this, &AbstractNodeDocument::sltClicked, Qt::UniqueConnection);
    else
        disconnect(view, &QAbstractItemView::clicked, this, &AbstractNodeDocument::sltClicked);
}

bool AbstractNodeDocument::isOrganizesOrChildReference(const UaNodeId& referenceType) const
{
    return m_organizingAndChildReferenceTypes.contains(referenceType);
}

bool AbstractNodeDocument::dimensionsAtLeast(const QList<quint32>& first, const QList<quint32>& second)
{
    // Lists of different length never match. {3, 5} against {3, 4} is true, {2, 9} against {3, 4}
    // is false because 2 < 3, and two empty lists are true.
    if (first.size() != second.size())
        return false;
    for (qsizetype i = 0; i < first.size(); ++i) {
        if (first.at(i) < second.at(i))
            return false;
    }
    return true;
}

UaNodeId AbstractNodeDocument::childNodeId(const UaNodeId& parentId, quint16 namespaceIndex, int nodeClass,
                                           const QString& name)
{
    // The leading :: selects the free function; without it the method would call itself without
    // end. addReferenceChecked below relies on the same.
    return ::childNodeId(parentId, namespaceIndex, nodeClass, name);
}

void AbstractNodeDocument::setModellingRule(RoDidiNode* node, const UaNodeId& rule)
{
    if (node)
        node->setModellingRule(rule);
}

QPointer<UaReference> AbstractNodeDocument::addReferenceChecked(RoDidiNode* source, RoDidiNode* target,
                                                                const UaNodeId& referenceType)
{
    return ::addReferenceChecked(source, target, referenceType);
}

// --- accept and reject -------------------------------------------------------------

void AbstractNodeDocument::accept()
{
    // When validation fails no signal is sent, so the document stays open with its edits.
    if (validate())
        emit ok();
}

void AbstractNodeDocument::reject()
{
    // The flags are reset before the signal, so a receiver that asks isModified no longer sees the
    // abandoned field and table edits.
    clearModified();
    emit cancel();
}

void AbstractNodeDocument::sltAddSubtype() {}

void AbstractNodeDocument::sltModified()
{
    DialogWidgetNodeIdIdentifier* nodeId = m_form.nodeId;
    // OK is blocked only by an id that can be edited, has text and is not valid. An empty id is
    // allowed, and a disabled field is not judged.
    m_form.ok->setEnabled(!(nodeId->isEnabled() && !nodeId->isEmpty() && !nodeId->isValid()));
    m_modified = true;
}

void AbstractNodeDocument::sltReceivedAccessLevel(int) {}

void AbstractNodeDocument::newParentNode(RoDidiNode*, RoDidiNode*) {}

// Called by setNode and after a locking change; this version loads nothing.
void AbstractNodeDocument::loadFromNode() {}

void AbstractNodeDocument::sltModelLockingChanged(quint16 ns)
{
    // A change in another namespace does not reload the node, but the buttons below are set in
    // either case. They come after the reload, so they use the namespace the form shows by then.
    if (ns == namespaceIndex())
        loadFromNode();
    ModelLocking* locking = ModelLocking::instance();
    const bool locked = locking->allLockedFrom(namespaceIndex());
    m_form.addSubtype->setEnabled(!locked);
    m_form.addOptionSetType->setEnabled(!locked);
    m_form.selectOptional->setEnabled(locking->canLock(namespaceIndex()));
    m_form.selectPlaceholder->setEnabled(!locked);
}

// --- the child table's icons ----------------------------------------------------------

void AbstractNodeDocument::sltClicked(const QModelIndex& index)
{
    if (!index.isValid() || !index.model())
        return;
    // Disabled cells ignore copy and remove. Column 7 works regardless, because it only opens or
    // closes rows and changes no data.
    const bool enabled = index.model()->flags(index).testFlag(Qt::ItemIsEnabled);
    switch (index.column()) {
    case 5:
    case 6:
        if (!enabled)
            break;
        if (index.column() == 5)
            duplicateChildRow(index);
        else
            removeChildRow(index);
        if (m_childModel)
            m_childModel->setModified(true);
        break;
    case 7:
        toggleMethodRow(index);
        break;
    default:
        break;
    }
}

void AbstractNodeDocument::duplicateChildRow(const QModelIndex& index)
{
    if (!m_childModel)
        return;
    AbstractModelNode* row = m_childModel->itemFromIndex(index);
    if (!row)
        return;
    QTreeView* view = m_form.childrenView;
    const QModelIndex parent = index.parent();
    const QString name = row->uniqueName();
    // A row that yields no name is not copied; the cursor moves to its name cell instead.
    if (name.isEmpty()) {
        view->setCurrentIndex(index.sibling(index.row(), row->nameColumn()));
    } else {
        AbstractModelNode* parentItem = m_childModel->itemFromIndex(parent);
        // The copy goes before the last row, which is kept free for a new entry. With rows A, B
        // and the free one the count is 3, so the copy lands at 2, after B.
        const int at = parentItem ? parentItem->childCount() - 1 : -1;
        AbstractModelNode* copy = row->clone(name);
        m_childModel->insertNode(copy, parent, at);
        view->setCurrentIndex(m_childModel->indexOfItem(copy, row->nameColumn()));
    }
    view->collapse(parent);
    view->expand(parent);
}

void AbstractNodeDocument::toggleMethodRow(const QModelIndex& index)
{
    if (!m_childModel)
        return;
    const auto* row = dynamic_cast<const ModelNode*>(m_childModel->itemFromIndex(index));
    if (!row || row->nodeClass() != RoDidiNode::Method)
        return;
    QTreeView* view = m_form.childrenView;
    // A tree view keeps the expanded state on the index of column 0, not on the cell that was
    // clicked.
    const QModelIndex first = index.sibling(index.row(), 0);
    const bool expand = !view->isExpanded(first);
    view->setExpanded(first, expand);
    // The method's first two child rows follow the same state, so a single click shows or hides
    // what lies under them as well.
    for (int group = 0; group < 2; ++group)
        view->setExpanded(m_childModel->index(group, 0, first), expand);
}

void AbstractNodeDocument::removeChildRow(const QModelIndex& index)
{
    if (!m_childModel)
        return;
    const QModelIndex parent = index.parent();
    AbstractModelNode* item = m_childModel->itemFromIndex(index);
    // With optional children selected, the selection must forget the removed row, or its paths
    // would go on naming it. An index without a parent is then refused before anything changes.
    if (!m_optionalSelection.isEmpty()) {
        if (parent.row() < 0)
            return;
        if (auto* row = dynamic_cast<ModelNode*>(item); row && m_childModel->itemFromIndex(parent)) {
            const UaQualifiedName name = row->browseName();
            for (auto it = m_optionalSelection.begin(); it != m_optionalSelection.end();) {
                if (!it.key().isEmpty() && it.key().first() == name)
                    it = m_optionalSelection.erase(it);
                else
                    ++it;
            }
            m_overrideRows.removeAll(row);
        }
    }
    AbstractModelNode* parentItem = m_childModel->itemFromIndex(parent);
    if (!item || !parentItem)
        return;
    // The only row left is emptied instead of removed, so the table always offers a row to type
    // in. A ModelNode loses its node class and name, an ArgumentNode just its name.
    if (parentItem->childCount() < 2) {
        AbstractModelNode* only = parentItem->child(0);
        if (auto* row = dynamic_cast<ModelNode*>(only)) {
            if (auto* table = qobject_cast<NodeDocumentModel*>(m_childModel))
                row->changeNodeClass(table, m_childModel->indexOfItem(row), 0);
            else
                row->setNodeClass(0);
            row->setName(QString());
        } else if (auto* argument = dynamic_cast<ArgumentNode*>(only)) {
            argument->setName(QString());
        }
        return;
    }
    // The last row is the free one for new entries and stays. With rows A, B and the free one, A
    // and B can be removed.
    if (parentItem->child(parentItem->childCount() - 1) == item)
        return;
    // Done before the row leaves the model, so the list keeps no pointer to it. An item of another
    // type casts to null, which matches no real row.
    m_overrideRows.removeAll(dynamic_cast<ModelNode*>(item));
    m_childModel->removeNode(index.sibling(index.row(), 0));
}

int AbstractNodeDocument::referenceFilter(RoDidiNode* node, UaReference* reference)
{
    // Sorts a reference as seen from the node: 0 for a link to a child of this node, 1 for other
    // references, 2 for one that does not start here, has lost its target, or is of a type listed
    // in the switch below.
    if (!node || !reference || reference->source().data() != node)
        return 2;
    RoDidiNode* target = reference->target().data();
    if (!target)
        return 2;
    const UaNodeId type = reference->referenceTypeId();
    // Has to precede the child test: HasHistoricalConfiguration is itself a kind of HasChild, so a
    // configuration object would otherwise be sorted as a child.
    if (RoDidiNode::subtypeIds(ns0(StandardNodeIds::HasHistoricalConfiguration), true).contains(type)
        && target->nodeClass() == RoDidiNode::Object) {
        const RoDidiNode* targetType = findNode(target->typeDefinitionId());
        if (targetType && targetType->isSubtypeOf(ns0(StandardNodeIds::HistoricalDataConfigurationType), true))
            return 1;
    }
    const QList<UaNodeId> hasChild = RoDidiNode::subtypeIds(ns0(StandardNodeIds::HasChild), true);
    const QList<UaNodeId> organizes = RoDidiNode::subtypeIds(ns0(StandardNodeIds::Organizes), true);
    const QList<QPointer<UaReference>> targetReferences = target->references();
    const auto endsInChildLink = [&](const UaReference* r) { return r->target().data() == target; };
    // Records whether any HasChild link ends at the target, whichever node it comes from.
    // Organizes makes a child only when there is none. If a Device has a Variable by HasComponent
    // and a Folder organizes it, the Folder's reference gives 1.
    bool childReferenceEnds = false;
    for (const QPointer<UaReference>& r : targetReferences) {
        if (r && endsInChildLink(r) && hasChild.contains(r->referenceTypeId()))
            childReferenceEnds = true;
    }
    const auto isChildLink = [&](const UaNodeId& t) {
        return hasChild.contains(t) || (organizes.contains(t) && !childReferenceEnds);
    };
    const bool childLink = isChildLink(type);
    const QPointer<RoDidiNode> modelParent = target->modelParent();
    // For the node's own child a child link gives 0 at once; any other reference to it goes on to
    // the switch.
    if (modelParent.data() == node) {
        if (childLink)
            return 0;
    } else if (childLink && (target->nodeClass() == RoDidiNode::Object || target->nodeClass() == RoDidiNode::Variable
                             || target->nodeClass() == RoDidiNode::Method)) {
        // The target is a child link away but has another model parent, or none. If a different
        // node also links to it as a child, this is an additional reference and gives 1; if no
        // other does, the node counts as its parent and gives 0.
        for (const QPointer<UaReference>& r : targetReferences) {
            if (r && r->target().data() == target && r->source().data() != node && isChildLink(r->referenceTypeId()))
                return 1;
        }
        return 0;
    }
    // The numbers identify these types only within namespace 0. Subtypes are not matched and give
    // 1. HasSubtype is also a child link, so it gets here only when the node is not the target's
    // model parent.
    if (type.namespaceIndex() == 0) {
        switch (type.numericIdentifier()) {
        case StandardNodeIds::HasModellingRule:
        case StandardNodeIds::HasEncoding:
        case StandardNodeIds::HasDescription:
        case StandardNodeIds::HasTypeDefinition:
        case StandardNodeIds::HasSubtype:
            return 2;
        default:
            break;
        }
    }
    return 1;
}
