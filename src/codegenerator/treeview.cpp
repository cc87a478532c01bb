/*
 * Works out, from the class, type definition, place and lock state of the node under the pointer,
 * which entries of a shared menu are visible. A context-menu event goes to prepareContextMenu,
 * which hides every entry, turns the fitting ones on rule by rule and answers whether the menu
 * opens; the rules add up, since none of them hides an entry again. isWithinType separates free
 * instances from nodes that belong to a type. Apart from that, the view refits its first column
 * after expansion, collapse and a model change, and passes on the current index.
 */
#include "codegenerator/treeview.h"

#include "codegenerator/informationmodelaccess.h"
#include "codegenerator/mainwindow.h"
#include "codegenerator/menuentryid.h"
#include "core/model/instancedeclarations.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/standardfolders.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/daabstractencoding.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogcheckchildren.h"
#include "project/modellocking.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSet>

namespace {

bool isType(const RoDidiNode* node)
{
    const int nodeClass = node->nodeClass();
    return nodeClass == RoDidiNode::ObjectType || nodeClass == RoDidiNode::VariableType
           || nodeClass == RoDidiNode::ReferenceType || nodeClass == RoDidiNode::DataType;
}

// The number is an identifier in namespace 0. With includeSelf false the base itself is left out,
// which lets callers treat Enumeration or Union apart from the types derived from them.
QSet<UaNodeId> subtypeSet(quint32 number, bool includeSelf)
{
    const QList<UaNodeId> ids = RoDidiNode::subtypeIds(UaNodeId(number, 0), includeSelf);
    return QSet<UaNodeId>(ids.begin(), ids.end());
}

} // namespace

TreeView::TreeView(QWidget* parent) : QTreeView(parent)
{
    connect(this, &QTreeView::expanded, this, &TreeView::sltResizeColumnToContents);
    connect(this, &QTreeView::collapsed, this, &TreeView::sltResizeColumnToContents);
}

void TreeView::setModel(QAbstractItemModel* model)
{
    // The base class takes the model first, because the resize measures the contents of the model
    // that is set at that moment.
    QTreeView::setModel(model);
    sltResizeColumnToContents();
}

void TreeView::sltResizeColumnToContents()
{
    resizeColumnToContents(0);
}

void TreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Goes out before the base class reacts, so directly connected slots run while the view has
    // not yet handled the change itself.
    emit sigCurrentChanged(current);
    QTreeView::currentChanged(current, previous);
}

bool TreeView::isWithinType(RoDidiNode* node)
{
    // Subtypes count as well, so a component or property reference leads upwards just as a plain
    // HasChild does.
    const QSet<UaNodeId> childTypes =
        subtypeSet(StandardNodeIds::HasChild, true) + subtypeSet(StandardNodeIds::Organizes, true);
    // Organizes may form legal loops; a node met twice ends the walk.
    VisitedNodes passed;
    while (node) {
        if (isType(node))
            return true;
        if (passed.contains(node))
            return false;
        passed.insert(node);
        RoDidiNode* source = nullptr;
        bool found = false;
        const QList<QPointer<UaReference>> references = node->references();
        for (const QPointer<UaReference>& reference : references) {
            // A reference leads upwards only when this node is its target; those that start here
            // point to children or to unrelated nodes. Pointers already cleared are skipped.
            if (!reference || reference->targetId() != node->nodeId()
                || !childTypes.contains(reference->referenceTypeId()))
                continue;
            found = true;
            source = reference->source().data();
            // The first match decides the way up and further parents are not tried. For a variable
            // below an object below an object type, the loop runs three times and answers true on
            // the third.
            break;
        }
        if (!found)
            return false;
        // A matching reference whose source is gone gives null here, which ends the loop with the
        // answer false.
        node = source;
    }
    return false;
}

bool TreeView::prepareContextMenu(const QPoint& position)
{
    // These exits come before the hiding below, so they leave the entries as the last call set
    // them.
    if (!model() || !contextMenu || ModelLocking::instance()->allModelsLocked())
        return false;
    // Later code only turns entries on. Without this reset, entries of the previously clicked node
    // would stay visible.
    for (QAction* entry : contextMenu->actions())
        entry->setVisible(false);

    const QModelIndex index = indexAt(position);
    if (!index.isValid() || !(model()->flags(index) & Qt::ItemIsEnabled))
        return false;
    RoDidiNode* node = nodeOfIndex(index);
    if (!node)
        return false;

    bool shown = false;
    // An entry missing from the menu is passed over and does not count as shown.
    auto show = [this, &shown](MenuEntry id) {
        if (QAction* entry = MenuEntryId::find(contextMenu, id)) {
            entry->setVisible(true);
            shown = true;
        }
    };

    const UaNodeId& id = node->nodeId();
    const int nodeClass = node->nodeClass();
    // Tells whether the model of the node's namespace can be locked for a change; most changing
    // commands below depend on it.
    const bool editable = ModelLocking::instance()->canLock(id.namespaceIndex());
    // Without a window the tree counts as browsing. In the types view the Modify commands that
    // test this flag stay hidden, while adding and deleting remain possible.
    const bool browsing = !m_mainWindow || m_mainWindow->viewMode() != MainWindow::TypesView;
    const UaNodeId typeDefinition = node->typeDefinitionId();
    const bool historical =
        subtypeSet(StandardNodeIds::HistoricalDataConfigurationType, true).contains(typeDefinition);
    const bool isObject = nodeClass == RoDidiNode::Object;
    const bool isVariable = nodeClass == RoDidiNode::Variable;
    const bool instanceClass = isObject || isVariable;
    // Types would pass isWithinType themselves, so the flag is limited to objects and variables;
    // this also saves the walk for other classes.
    const bool withinType = instanceClass && isWithinType(node);

    if (nodeClass == RoDidiNode::ObjectType || nodeClass == RoDidiNode::VariableType) {
        if (!StandardIds::is(id, StandardNodeIds::PropertyType)
            && !StandardIds::is(id, StandardNodeIds::BaseVariableType))
            show(MenuEntry::AddNewType);
        if (browsing)
            show(MenuEntry::ModifyType);
    }

    if (browsing && instanceClass && withinType)
        show(MenuEntry::ModifyInstanceDeclaration);

    // Objects and variables take a new child instance unless they are standard folders, historical
    // configurations or instance declarations. Variables typed as PropertyType are left out too,
    // because a property is a leaf in OPC UA.
    if (!isStandardFolder(id)) {
        if (isObject && !historical && !isInstanceDeclaration(node))
            show(MenuEntry::AddInstance);
        else if (isVariable && !historical && !isInstanceDeclaration(node)
                 && !StandardIds::is(typeDefinition, StandardNodeIds::PropertyType))
            show(MenuEntry::AddInstance);
    }

    // An instance's children against its type's declarations, where it
    // mirrors some.
    if (instanceClass && !withinType && editable && !isStandardFolder(id) && DialogCheckChildren::startNode(node))
        show(MenuEntry::AddRemoveChildren);

    if (instanceClass && !withinType && !historical && editable) {
        if (browsing)
            show(MenuEntry::ModifyInstance);
        // An opaque identifier rules out recalculation, as does a standard folder; ModifyInstance
        // above is not bound by either.
        if (!isStandardFolder(id) && id.identifierType() != UaNodeId::Opaque)
            show(MenuEntry::RecalculateNodeIds);
    }

    if (nodeClass == RoDidiNode::ReferenceType && !StandardIds::is(id, StandardNodeIds::References)) {
        show(MenuEntry::AddNewReferenceType);
        if (browsing && editable)
            show(MenuEntry::ModifyReferenceType);
    }

    // The first matching branch wins, so the order matters. Union and OptionSet derive from
    // Structure: a type derived from Union is also in the Structure subtree and would get the
    // structure commands if that test came first. For Enumeration and Union the base offers only a
    // new subtype, and the types below it only the change.
    if (UaDataType* dataType = asDataType(node)) {
        const bool modify = browsing && editable;
        if (StandardIds::is(id, StandardNodeIds::Enumeration)) {
            show(MenuEntry::AddNewEnumeratedDataType);
        } else if (subtypeSet(StandardNodeIds::Enumeration, false).contains(id)) {
            if (modify)
                show(MenuEntry::ModifyEnumeratedDataType);
        } else if (StandardIds::is(id, StandardNodeIds::Structure)) {
            show(MenuEntry::AddNewStructuredDataType);
        } else if (StandardIds::is(id, StandardNodeIds::Union)) {
            show(MenuEntry::AddNewUnionDataType);
        } else if (subtypeSet(StandardNodeIds::Union, false).contains(id)) {
            if (modify)
                show(MenuEntry::ModifyUnionDataType);
        } else if (StandardIds::is(id, StandardNodeIds::OptionSet) || StandardIds::is(id, StandardNodeIds::Byte)
                   || StandardIds::is(id, StandardNodeIds::UInt16) || StandardIds::is(id, StandardNodeIds::UInt32)
                   || StandardIds::is(id, StandardNodeIds::UInt64)) {
            // Reached for the five possible bases of an option set: the OptionSet structure and
            // the four unsigned integers. The integers can also carry a plain subtype, so Byte
            // offers both AddNewOptionSetDataType and AddNewType, and OptionSet only the former.
            show(MenuEntry::AddNewOptionSetDataType);
            if (!StandardIds::is(id, StandardNodeIds::OptionSet))
                show(MenuEntry::AddNewType);
            if (modify)
                show(MenuEntry::ModifyType);
        } else if (dataType->isOptionSet()) {
            if (modify)
                show(MenuEntry::ModifyOptionSetDataType);
        } else if (subtypeSet(StandardNodeIds::Structure, false).contains(id)
                   && !StandardIds::is(id, StandardNodeIds::OptionSet)) {
            if (modify)
                show(MenuEntry::ModifyStructuredDataType);
            // The definition may be null. Deriving a further structure is offered only when one
            // exists and is of the Structure kind; the change above does not need it.
            const DaAbstractEncoding* definition = dataType->definition();
            if (definition && definition->definitionType() == DaAbstractEncoding::Structure)
                show(MenuEntry::AddNewStructuredDataType);
        } else {
            show(MenuEntry::AddNewType);
            if (modify)
                show(MenuEntry::ModifyType);
        }
    }

    if (editable && (instanceClass || nodeClass == RoDidiNode::View))
        show(MenuEntry::AddHistoricalConfiguration);
    if (browsing && editable && isObject && historical)
        show(MenuEntry::ModifyHistoricalConfiguration);

    // The folder is recognised by its namespace 0 name together with its parent's type. The parent
    // must have exactly HistoricalDataConfigurationType; unlike the historical flag, subtypes do
    // not count here.
    if (editable && StandardIds::is(typeDefinition, StandardNodeIds::FolderType)) {
        const QPointer<RoDidiNode> parent = node->modelParent();
        if (parent && node->browseName() == UaQualifiedName(QStringLiteral("AggregateFunctions"), 0)
            && StandardIds::is(parent->typeDefinitionId(), StandardNodeIds::HistoricalDataConfigurationType))
            show(MenuEntry::SelectAggregates);
    }

    if (editable) {
        if (instanceClass || nodeClass == RoDidiNode::Method) {
            // The parent is the row above in the tree, not the model parent, so what may be
            // deleted depends on where the node is shown. An instance or method without such a row
            // gets no DeleteNode.
            RoDidiNode* parent = nodeOfIndex(index.parent());
            if (parent) {
                const int parentClass = parent->nodeClass();
                if (parentClass == RoDidiNode::ObjectType || parentClass == RoDidiNode::VariableType
                    || parentClass == RoDidiNode::ReferenceType) {
                    show(MenuEntry::DeleteNode);
                } else if (UaDataType* parentType = asDataType(parent)) {
                    const QString name = node->browseName().name();
                    const bool ns0Name = node->browseName().namespaceIndex() == 0;
                    // These properties carry the values of an enumeration or option set and must
                    // stay with the type. All conditions have to hold: a property named
                    // EnumStrings in namespace 2 can still be deleted.
                    const bool fixedProperty =
                        isVariable && StandardIds::is(typeDefinition, StandardNodeIds::PropertyType) && ns0Name
                        && ((parentType->isEnumeration()
                             && (name == QLatin1String("EnumStrings") || name == QLatin1String("EnumValues")))
                            || (parentType->isOptionSet() && name == QLatin1String("OptionSetValues")));
                    if (!fixedProperty)
                        show(MenuEntry::DeleteNode);
                } else {
                    // Below an instance, a child whose declaration is mandatory must stay. A child
                    // without a declaration was added freely and can go.
                    const QPointer<RoDidiNode> declaration = node->instanceDeclaration();
                    if (!declaration
                        || !StandardIds::is(declaration->modellingRuleId(), StandardNodeIds::ModellingRule_Mandatory))
                        show(MenuEntry::DeleteNode);
                }
            }
        } else {
            // Types and views need no check of the parent row.
            show(MenuEntry::DeleteNode);
        }
    }

    bool additionalReferences = false;
    if (editable
        && (instanceClass || nodeClass == RoDidiNode::ObjectType || nodeClass == RoDidiNode::VariableType)) {
        const QPointer<RoDidiNode> parent = node->modelParent();
        // The node needs a parent or at least one child, and a parent that is a data type rules it
        // out. A root with children passes, because the second condition accepts a null parent.
        if ((parent || !node->modelChildren().isEmpty())
            && (!parent || parent->nodeClass() != RoDidiNode::DataType)) {
            show(MenuEntry::AdditionalReferences);
            additionalReferences = true;
        }
    }

    if (editable && nodeClass == RoDidiNode::Method)
        show(MenuEntry::AddArguments);

    // The node dialogs: adding below any node, changing the nodes of models
    // that may be edited.
    show(MenuEntry::AddNode);
    show(MenuEntry::AddReference);
    // Nodes of namespace 0 are left out whatever their lock state. The view mode plays no part
    // here, unlike for the other Modify commands.
    if (editable && id.namespaceIndex() != 0)
        show(MenuEntry::ModifyNode);

    // AddNode is requested for every node, so this exit is taken only when the menu lacks the
    // entries asked for.
    if (!additionalReferences && !shown)
        return false;
    // Dictionary and description variables get no menu although entries are already visible by
    // now, so callers must go by the answer and not by the entries.
    if (isVariable && (StandardIds::is(typeDefinition, StandardNodeIds::DataTypeDictionaryType)
                       || StandardIds::is(typeDefinition, StandardNodeIds::DataTypeDescriptionType)))
        return false;
    return true;
}

void TreeView::contextMenuEvent(QContextMenuEvent* event)
{
    // The scroll area hands the event over in viewport coordinates.
    if (prepareContextMenu(event->pos()))
        contextMenu->exec(event->globalPos());
}
