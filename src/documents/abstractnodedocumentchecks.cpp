/*
 * Each check here reads the form fields and returns true when the document may go on; otherwise it
 * moves the focus, shows a warning or does both, and returns false. Open cell editors hold text
 * that the tables do not have yet, so commitPendingEdits belongs before anything that reads the
 * tables. connectNameCoupling compares the three name fields once and decides from them whether
 * BrowseName and DisplayName follow Name. Such a coupling ends when the dependent field reports an
 * edit of its own, and disconnectFieldSignals cuts all connections of the listed fields at once.
 */
#include "documents/abstractnodedocument.h"

#include "core/model/noderegistry.h"
#include "core/model/typenameindex.h"
#include "core/values/askuser.h"
#include "core/values/settingsaccessors.h"
#include "core/values/symbolicnamevalidator.h"
#include "documents/modelnode.h"
#include "views/abstractnodedelegate.h"
#include "views/abstractnodedocumentmodel.h"
#include "widgets/fields/dialogwidgetmask.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "widgets/values/dialogwidgetvalue2.h"
#include "widgets/values/dialogwidgetvaluerank.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTreeView>

// The checks a document's validate chains, and the coupling of DisplayName
// and BrowseName to the Name field while the user types.

namespace {

const SymbolicNameValidator& validator()
{
    return SymbolicNameValidator::instance();
}

// Stores what the open editor of the view's current cell holds and closes
// it, as the view does when the editor loses the focus.
void commitOpenEditor(QTreeView* view, QAbstractItemDelegate* delegate)
{
    // A current index without a valid parent is a top-level line; for it nothing is committed, and
    // only the focus and the selection are cleared.
    const QModelIndex current = view->currentIndex();
    if (current.isValid() && current.parent().isValid()) {
        // indexWidget returns null when the cell has no open editor, so a plain selected cell is
        // not written back.
        if (QWidget* editor = view->indexWidget(current); editor && delegate) {
            // Text that cannot be read stays open for checkValues to refuse;
            // stored, it would be dropped without a word.
            if (auto* value = qobject_cast<DialogWidgetValue2*>(editor); value && !value->inputProblem().isEmpty())
                return;
            // The view reacts to these two signals of its delegate: commitData makes it write the
            // editor's content into the model, closeEditor then takes the editor away. The content
            // must be stored first, and NoHint keeps the view from opening the editor of a
            // neighbouring cell.
            emit delegate->commitData(editor);
            emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    // The early return above skips this too, so a cell with unreadable text keeps its editor and
    // the selection stays on it.
    view->clearFocus();
    if (view->selectionModel())
        view->selectionModel()->clearSelection();
}

} // namespace

// The two tables are handled independently: unreadable text in the child table does not keep the
// reference table from being committed. The method reports no failure, so checkValues has to
// follow to find text that was left open.
void AbstractNodeDocument::commitPendingEdits()
{
    commitOpenEditor(m_form.childrenView, m_form.childrenDelegate);
    commitOpenEditor(m_form.referencesView, m_form.referencesDelegate);
    m_form.value->clearSelection();
}

// Looks at the Value field first and then at the open cell of the child table, and reports one
// problem at most. Reason and field are set together: a non-empty reason means that field points
// to a widget, an empty reason means that nothing was found.
AbstractNodeDocument::ValueProblem AbstractNodeDocument::valueProblem() const
{
    ValueProblem problem;
    const int nodeClass = m_form.nodeClass->nodeClass();
    // The Value field counts only for these two node classes. For an Object, for example, text
    // left in it is ignored and only the table cell is examined.
    if (nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::VariableType) {
        problem.reason = m_form.value->inputProblem();
        if (!problem.reason.isEmpty()) {
            problem.field = m_form.value;
            problem.name = m_form.valueLabel->text();
            return problem;
        }
    }
    QTreeView* view = m_form.childrenView;
    const QModelIndex current = view->currentIndex();
    // With an invalid index or no open editor indexWidget gives null, and qobject_cast passes the
    // null on. An editor of another class than DialogWidgetValue2 is skipped in the same way.
    if (auto* cell = qobject_cast<DialogWidgetValue2*>(view->indexWidget(current))) {
        problem.reason = cell->inputProblem();
        if (!problem.reason.isEmpty()) {
            problem.field = cell;
            // The cell lies below the line of its node, so the parent index leads to the
            // ModelNode. Without a child model, or with an item of another class, the message is
            // built with an empty node name.
            const auto* row = m_childModel ? dynamic_cast<const ModelNode*>(
                                                 m_childModel->itemFromIndex(current.parent()))
                                           : nullptr;
            problem.name = tr("%1 of %2").arg(current.siblingAtColumn(0).data().toString(),
                                              row ? row->browseName().name() : QString());
        }
    }
    return problem;
}

bool AbstractNodeDocument::checkValues()
{
    // Finds text in a cell only while its editor is still open, which is why commitOpenEditor
    // leaves such an editor in place.
    const ValueProblem problem = valueProblem();
    if (problem.reason.isEmpty())
        return true;
    // The focus is set before the message opens, and valueProblem guarantees the pointer because a
    // reason is never set without a field.
    problem.field->setFocus(Qt::OtherFocusReason);
    askUser(QuestionKind::Warning, tr("Invalid value"),
            tr("The field \"%1\" holds a text that cannot be read: %2.").arg(problem.name, problem.reason),
            AskButton::Ok);
    return false;
}

bool AbstractNodeDocument::checkTypedReference()
{
    DialogWidgetTypeDoubleItalic* field = m_form.reference;
    // isEnabledTo looks at the field and its ancestors below the document only, so the answer does
    // not change when the whole document is disabled. A field that is disabled within the form
    // cannot be corrected by the user and passes unchecked.
    if (!field->isEnabledTo(this) || field->resolveTypedName())
        return true;
    field->setFocus(Qt::OtherFocusReason);
    // The message shows the node the field holds at this moment beside the text that was typed. If
    // that id leads to no node, the word for empty stands in.
    const RoDidiNode* chosen = findNode(field->nodeId());
    askUser(QuestionKind::Warning, tr("Unknown ReferenceType"),
            tr("\"%1\" is not the name of a reference type that can be chosen here. The Reference stays %2.")
                .arg(field->typedName(), chosen ? chosen->displayName().text() : tr("empty")),
            AskButton::Ok);
    return false;
}

bool AbstractNodeDocument::checkNames()
{
    // DisplayName is tested with isNull and BrowseName for an empty name part, so a BrowseName
    // that has only a namespace index still counts as missing.
    const UaLocalizedText displayName = m_form.displayName->localizedText();
    const QString browseName = m_form.browseName->qualifiedName().name();
    if (!displayName.isNull()) {
        if (!browseName.isEmpty())
            return true;
        // No message is shown by this check; the moved focus is the only sign of what is missing.
        // With DisplayName filled and BrowseName empty it goes to BrowseName, in the reverse case
        // to DisplayName.
        m_form.browseName->setNameFocus();
        return false;
    }
    if (!browseName.isEmpty()) {
        m_form.displayName->focusText();
        return false;
    }
    // Both names are missing here. An empty Name gets the focus first, because typing there can
    // fill the other two through the coupling; if Name already has text, the user is sent to
    // DisplayName.
    if (m_form.name->text().isEmpty())
        m_form.name->setFocus(Qt::OtherFocusReason);
    else
        m_form.displayName->focusText();
    return false;
}

UaNodeId AbstractNodeDocument::nodeIdFromFields(int nodeClass, quint16 namespaceIndex) const
{
    // This first call only asks whether an identifier was entered at all, so its namespace 0 never
    // reaches the result. An empty field gets a generated id, anything else is combined with the
    // namespace passed in.
    if (m_form.nodeId->nodeId(0).isNull())
        return uniqueNodeId(nodeClass, namespaceIndex);
    return m_form.nodeId->nodeId(namespaceIndex);
}

bool AbstractNodeDocument::checkNodeIdUnused(const UaNodeId& id)
{
    // An id counts as used when the registry finds any node for it, including the node being
    // edited. That is why checkNodeId handles the unchanged id before it comes here.
    if (!findNode(id))
        return true;
    m_form.nodeId->setFocus(Qt::OtherFocusReason);
    askUser(QuestionKind::Warning, tr("NodeId exists"),
            tr("The NodeId you have chosen already exists in the current model. Choose another identifier."),
            AskButton::Ok);
    return false;
}

bool AbstractNodeDocument::checkNodeId()
{
    const quint16 ns = namespaceIndex();
    // When the document has a node and its id was not changed, the registry would find that very
    // node and refuse it, so this case is accepted first. A changed id, or a document without a
    // node, goes through the full check.
    if (RoDidiNode* node = m_node.data()) {
        if (m_form.nodeId->nodeId(ns) == node->nodeId())
            return true;
    }
    return checkNodeIdUnused(nodeIdFromFields(m_form.nodeClass->nodeClass(), ns));
}

bool AbstractNodeDocument::checkTypeNameUnique()
{
    // The mode decides how far the search reaches: 2 switches the check off, 1 compares with types
    // of every namespace, and any other value compares only with types whose NodeId is in the
    // document's own namespace.
    const int mode = typeNameCheckType();
    if (mode == 2)
        return true;
    const bool everyNamespace = mode == 1;
    const quint16 ns = namespaceIndex();
    const UaQualifiedName browseName = m_form.browseName->qualifiedName();
    const QString name = m_form.name->text();
    const RoDidiNode* own = m_node.data();
    const auto considered = [&](const RoDidiNode* node) {
        // The document's own node is left out, otherwise saving a type under its unchanged name
        // would clash with itself. For a document without a node own is null and excludes nothing.
        return node != own && (everyNamespace || node->nodeId().namespaceIndex() == ns);
    };
    // The index answers what a walk over every type would find.
    bool clash = false;
    // The index is asked by the plain name, so the full BrowseName is compared afterwards. A type
    // with the same text under another namespace index is no clash, even in mode 1.
    for (const RoDidiNode* node : TypeNameIndex::typesWithName(browseName.name())) {
        if (considered(node) && node->browseName() == browseName) {
            clash = true;
            break;
        }
    }
    // The symbolic name is a second, separate reason to refuse: here the text alone decides,
    // without a BrowseName comparison. An empty Name is skipped, so that types without a symbolic
    // name do not count as equal.
    if (!clash && !name.isEmpty()) {
        for (const RoDidiNode* node : TypeNameIndex::typesWithSymbolicName(name)) {
            if (considered(node)) {
                clash = true;
                break;
            }
        }
    }
    if (!clash)
        return true;
    askUser(QuestionKind::Warning, tr("TypeName already exists"),
            tr("The chosen name for the type is already used be another type"), AskButton::Ok);
    return false;
}

// --- name coupling ---------------------------------------------------------------

void AbstractNodeDocument::connectNameCoupling()
{
    NodeDocumentForm& f = m_form;
    // The three texts are read once, at the time of the call. The fields must therefore be filled
    // before this runs; filling them later does not change which couplings were chosen.
    const QString browse = f.browseName->qualifiedName().name();
    const QString display = f.displayName->text();
    const QString name = f.name->text();
    // Unique: the form made some of these connections already.
    connect(f.browseName, &DialogWidgetQualifiedName::sigNamespaceIndexChanged, this,
            &AbstractNodeDocument::sltModified, Qt::UniqueConnection);
    connect(f.name, &QLineEdit::textChanged, this, &AbstractNodeDocument::sltNameEdited, Qt::UniqueConnection);

    bool coupleBrowse = false;
    bool coupleDisplay = false;
    // Equal names are coupled or left alone together, and only here can forceNameCoupling decide.
    // With different names each is judged by itself: BrowseName "Pump" and Name "Pump" couple
    // BrowseName, while a DisplayName "Water pump" follows only if makeValid turns it into "Pump".
    if (browse == display) {
        coupleBrowse = coupleDisplay =
            display == name || validator().makeValid(display) == name || forceNameCoupling();
    } else {
        coupleBrowse = browse == name || validator().makeValid(browse) == browse;
        coupleDisplay = display == name || validator().makeValid(display) == name;
    }
    if (coupleBrowse) {
        // Each coupling needs two connections: one that copies Name into the field, and one that
        // ends the copying once the field is edited. This holds only as long as setting the field
        // from sltUpdateBrowseName does not itself raise textEdited.
        connect(f.browseName, &DialogWidgetQualifiedName::textEdited, this,
                &AbstractNodeDocument::sltBrowseNameEdited, Qt::UniqueConnection);
        connect(f.name, &QLineEdit::textChanged, this, &AbstractNodeDocument::sltUpdateBrowseName, Qt::UniqueConnection);
    }
    if (coupleDisplay) {
        connect(f.displayName, &DialogWidgetLocalizedText::textEdited, this,
                &AbstractNodeDocument::sltDisplayNameEdited, Qt::UniqueConnection);
        connect(f.name, &QLineEdit::textChanged, this, &AbstractNodeDocument::sltUpdateDisplayName, Qt::UniqueConnection);
    }

    connect(f.arrayDimensions, &DialogWidgetArrayDimensions::sigArrayDimensionsChanged, this,
            &AbstractNodeDocument::sltArrayDimenstionChanged, Qt::UniqueConnection);
    connect(f.valueRank, &QComboBox::currentIndexChanged, this, &AbstractNodeDocument::sltValueRankChanged,
            Qt::UniqueConnection);
    connect(f.accessLevel, &DialogWidgetMask::sigMaskChanged, this, &AbstractNodeDocument::sltReceivedAccessLevel, Qt::UniqueConnection);
    connect(f.dataType, &DialogWidgetType::sigNodeIdChanged, this, &AbstractNodeDocument::sltDataTypeChanged, Qt::UniqueConnection);
    // From here on the connections only mark the document as modified. They are separate from the
    // slots above, so a name that is no longer coupled still reports its changes.
    connect(f.name, &QLineEdit::textChanged, this, &AbstractNodeDocument::sltModified, Qt::UniqueConnection);
    connect(f.browseName, &DialogWidgetQualifiedName::textEdited, this, &AbstractNodeDocument::sltModified, Qt::UniqueConnection);
    connect(f.displayName, &DialogWidgetLocalizedText::textEdited, this, &AbstractNodeDocument::sltModified, Qt::UniqueConnection);
    connect(f.arrayDimensions, &DialogWidgetArrayDimensions::sigArrayDimensionsChanged, this,
            &AbstractNodeDocument::sltModified, Qt::UniqueConnection);
    connect(f.valueRank, &QComboBox::currentIndexChanged, this, &AbstractNodeDocument::sltModified, Qt::UniqueConnection);
    connect(f.accessLevel, &DialogWidgetMask::sigMaskChanged, this, &AbstractNodeDocument::sltModified, Qt::UniqueConnection);
    connect(f.accessLevelEx, &DialogWidgetMask::sigMaskChanged, this, &AbstractNodeDocument::sltModified, Qt::UniqueConnection);
    connect(f.dataType, &DialogWidgetType::sigNodeIdChanged, this, &AbstractNodeDocument::sltModified, Qt::UniqueConnection);
}

// The null arguments match every signal, receiver and slot, so connections that other code made on
// these widgets go as well. A later connectNameCoupling restores only the ones it lists.
void AbstractNodeDocument::disconnectFieldSignals()
{
    NodeDocumentForm& f = m_form;
    for (QObject* sender : std::initializer_list<QObject*>{f.name, f.browseName, f.displayName, f.arrayDimensions,
                                                           f.valueRank, f.accessLevel, f.accessLevelEx, f.dataType})
        disconnect(sender, nullptr, nullptr, nullptr);
}

void AbstractNodeDocument::sltUpdateDisplayName(const QString& text)
{
    // Only the text follows Name; the locale the user chose in the field is kept.
    m_form.displayName->setLocalizedText(UaLocalizedText(text, m_form.displayName->locale()));
}

void AbstractNodeDocument::sltUpdateBrowseName(const QString& text)
{
    // The namespace index is read back from the field, so typing a name does not reset the chosen
    // namespace.
    m_form.browseName->setQualifiedName(UaQualifiedName(text, m_form.browseName->namespaceIndex()));
}

void AbstractNodeDocument::sltDisplayNameEdited(const QString&)
{
    // The first edit of DisplayName ends its coupling, and the slot disconnects itself because its
    // work is done. BrowseName goes on following Name, since its two connections are separate.
    disconnect(m_form.name, &QLineEdit::textChanged, this, &AbstractNodeDocument::sltUpdateDisplayName);
    disconnect(m_form.displayName, &DialogWidgetLocalizedText::textEdited, this,
               &AbstractNodeDocument::sltDisplayNameEdited);
}

void AbstractNodeDocument::sltBrowseNameEdited(const QString&)
{
    disconnect(m_form.browseName, &DialogWidgetQualifiedName::textEdited, this,
               &AbstractNodeDocument::sltBrowseNameEdited);
    disconnect(m_form.name, &QLineEdit::textChanged, this, &AbstractNodeDocument::sltUpdateBrowseName);
}

void AbstractNodeDocument::sltNameEdited(const QString& text)
{
    // Starting from the application's palette instead of the field's own lets the red disappear as
    // soon as the text is valid again. The colour is only a hint; the text is neither changed nor
    // refused here.
    QPalette palette = QApplication::palette();
    if (validator().check(text) != SymbolicNameValidator::Valid)
        palette.setColor(QPalette::Text, Qt::red);
    m_form.name->setPalette(palette);
}
