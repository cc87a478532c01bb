/*
 * Keeps an editable combo box, a list of recent types and the user's settings in step. A fill
 * reads the stored list, rebuilds the combo and attaches a completer. Nodes from the picker, the
 * completer and typed text come in through sltReceivedId() and setNodeId(); a pick from the list
 * goes through sltComboIndexChanges(). m_rowIds runs parallel to the combo rows, and m_lastIndex
 * is the row to return to. Changes the code makes itself run with m_filling set, so the slots
 * ignore them. Settings are saved before the root changes and on destruction.
 */
#include "widgets/fields/dialogwidgettype.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "widgets/fields/typecompletermodel.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSettings>
#include <QTreeView>

const QString DialogWidgetType::browseNodeEntry = QStringLiteral("browseNodeEntry");

namespace {

// The highest index in the namespace table: a count of 3 gives 2. A count of 0 gives 0; without
// the lower bound, -1 would wrap to 65535 and lift the limit.
quint16 lastNamespaceIndex()
{
    return quint16(qMax(0, namespaceCount() - 1));
}

QList<UaNodeId> baseIds(std::initializer_list<quint32> ids)
{
    QList<UaNodeId> result;
    for (quint32 id : ids)
        result.append(UaNodeId(id, 0));
    return result;
}

} // namespace

// The fill runs before the index signal is connected and, as a virtual call in a constructor,
// reaches no override. A subclass with its own fill starts from the other constructor and fills in
// its own.
DialogWidgetType::DialogWidgetType(RoDidiNode* root, QWidget* parent)
    : QWidget(parent), m_root(guardOf(root)), m_maximumNamespaceIndex(lastNamespaceIndex())
{
    buildCombo();
    m_filling = true;
    fillTypes();
    m_filling = false;
    connect(m_combo, &QComboBox::currentIndexChanged, this, &DialogWidgetType::sltComboIndexChanges);
}

DialogWidgetType::DialogWidgetType(QWidget* parent)
    : QWidget(parent), m_maximumNamespaceIndex(lastNamespaceIndex())
{
    buildCombo();
    connect(m_combo, &QComboBox::currentIndexChanged, this, &DialogWidgetType::sltComboIndexChanges);
}

DialogWidgetType::~DialogWidgetType()
{
    // Taking the focus away while the widget is torn down ends the line's
    // editing; that must not reach the half-destroyed chooser.
    m_combo->disconnect(this);
    if (m_combo->lineEdit())
        m_combo->lineEdit()->disconnect(this);
    if (m_completer)
        m_completer->disconnect(this);
    // Runs here because the current entry is stored too, and the combo is deleted with the other
    // children once QWidget's destructor runs. An override in a subclass is out of reach by now.
    DialogWidgetType::saveRecentTypes();
}

void DialogWidgetType::buildCombo()
{
    m_combo = new QComboBox(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_combo);
    setFocusProxy(m_combo);
    connect(m_combo, &QComboBox::activated, this, &DialogWidgetType::sltComboActivated);
}

// On true keys is replaced as a whole; on false it stays untouched. A chooser with nothing stored
// starts on the first default, so their order matters: Int32 below BaseDataType, HasComponent
// below References.
bool DialogWidgetType::rootKeys(quint32 rootIdentifier, RootKeys& keys)
{
    const QString referenceText = tr("<Add Reference Type ...>");
    switch (rootIdentifier) {
    case StandardNodeIds::BaseDataType:
        keys = {QStringLiteral("BaseDataType"), QStringLiteral("BaseDataTypeList"), QStringLiteral("BaseDataTypeIndex"),
                baseIds({StandardNodeIds::Int32, StandardNodeIds::BaseDataType, StandardNodeIds::UInt32,
                         StandardNodeIds::Double, StandardNodeIds::Float, StandardNodeIds::String}),
                true, tr("<Add Data Type ...>")};
        return true;
    case StandardNodeIds::References:
        keys = {QStringLiteral("References"), QStringLiteral("ReferencesList"), QStringLiteral("ReferencesIndex"),
                baseIds({StandardNodeIds::HasComponent, StandardNodeIds::HasProperty, StandardNodeIds::HasSubtype}),
                true, referenceText};
        return true;
    case StandardNodeIds::HierarchicalReferences:
        keys = {QStringLiteral("HierarchicalReferences"), QStringLiteral("HierarchicalReferencesList"),
                QStringLiteral("HierarchicalReferencesIndex"),
                baseIds({StandardNodeIds::HasComponent, StandardNodeIds::HasProperty, StandardNodeIds::HasSubtype,
                         StandardNodeIds::Organizes, StandardNodeIds::HierarchicalReferences}),
                true, referenceText};
        return true;
    case StandardNodeIds::Aggregates:
        // Here and for HasComponent there are no defaults and no index key: with nothing stored
        // the combo holds just the Add entry, and the current entry is not remembered.
        keys = {QStringLiteral("Aggregates"), QStringLiteral("AggregatesList"), QString(), {}, false, referenceText};
        return true;
    case StandardNodeIds::HasComponent:
        keys = {QStringLiteral("HasComponent"), QStringLiteral("HasComponentList"), QString(), {}, false, referenceText};
        return true;
    case StandardNodeIds::BaseObjectType:
        keys = {QStringLiteral("BaseObjectType"), QStringLiteral("BaseObjectTypeList"),
                QStringLiteral("BaseObjectTypeIndex"),
                baseIds({StandardNodeIds::BaseObjectType, StandardNodeIds::FolderType, StandardNodeIds::BaseEventType,
                         StandardNodeIds::AggregateFunctionType}),
                true, tr("<Add Object Type ...>")};
        return true;
    case StandardNodeIds::BaseVariableType:
        keys = {QStringLiteral("BaseVariableType"), QStringLiteral("BaseVariableTypeList"),
                QStringLiteral("BaseVariableTypeIndex"),
                baseIds({StandardNodeIds::PropertyType, StandardNodeIds::BaseDataVariableType}), true,
                tr("<Add Variable Type ...>")};
        return true;
    default:
        return false;
    }
}

QString DialogWidgetType::addTextForOtherRoots()
{
    return tr("<Add another node ...>");
}

// Decides between the stored list and the defaults. An empty list passes, as all_of() is true for
// no elements, and is restored as empty; one element that is no string rejects the whole list.
bool DialogWidgetType::isStoredTypeList(const QVariant& value)
{
    if (!value.isValid())
        return false;
    if (value.typeId() == QMetaType::QStringList)
        return true;
    if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList list = value.toList();
        return std::all_of(list.cbegin(), list.cend(),
                           [](const QVariant& element) { return element.typeId() == QMetaType::QString; });
    }
    // A list of one entry is written as a plain text; a text that is no
    // NodeId (a number, say) is not taken for one.
    if (value.typeId() == QMetaType::QString)
        return !UaNodeId::fromString(value.toString()).isNull();
    return false;
}

QStringList DialogWidgetType::storedTexts(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return {value.toString()};
    return value.toStringList();
}

// Climbs from the node through its supertypes until the root turns up. For C below B below A,
// asking for A first queues B, the supertype of C, then finds A above B. The root counts as part
// of its own tree; a null root or node gives false.
bool DialogWidgetType::inTypeTreeOf(const RoDidiNode* root, const RoDidiNode* node)
{
    if (!root || !node)
        return false;
    if (node == root)
        return true;
    QSet<const RoDidiNode*> visited{node};
    QList<const RoDidiNode*> pending{node};
    while (!pending.isEmpty()) {
        const RoDidiNode* current = pending.takeLast();
        const QList<QPointer<UaReference>> supertypes = current->inverseSubtypeReferences();
        for (const QPointer<UaReference>& entry : supertypes) {
            const UaReference* reference = entry.data();
            const RoDidiNode* source = reference ? reference->source().data() : nullptr;
            if (!source)
                continue;
            if (source == root)
                return true;
            if (!visited.contains(source)) {
                visited.insert(source);
                pending.append(source);
            }
        }
    }
    return false;
}

bool DialogWidgetType::isInTypeTree(const UaNodeId& id) const
{
    return inTypeTreeOf(rootNode(), findNode(id));
}

bool DialogWidgetType::canRestore(const UaNodeId& id) const
{
    return findNode(id) && isInTypeTree(id);
}

QString DialogWidgetType::entryText(const UaNodeId& id) const
{
    RoDidiNode* node = findNode(id);
    return node ? node->displayName().text() : QString();
}

void DialogWidgetType::setRoot(RoDidiNode* root)
{
    m_root = guardOf(root);
}

// Also stores the answer in m_nodeId, against which later changes are measured. On the Add entry,
// or with no current row, the answer is null and m_nodeId keeps its value.
UaNodeId DialogWidgetType::nodeId()
{
    const int row = m_combo->currentIndex();
    if (row < 0 || row == addEntryRow())
        return UaNodeId();
    m_nodeId = rowNodeId(row);
    return m_nodeId;
}

int DialogWidgetType::addEntryRow() const
{
    const int last = m_combo->count() - 1;
    return last >= 0 && m_combo->itemData(last).toString() == browseNodeEntry ? last : -1;
}

UaNodeId DialogWidgetType::rowNodeId(int row) const
{
    if (row < 0 || row >= m_combo->count() || row == addEntryRow())
        return UaNodeId();
    // The ids match the rows by position only while both lists are equally long. During a rebuild
    // an item is added before its id, so for a moment the id has to be read from the item's data
    // instead.
    if (m_rowIds.size() == m_combo->count())
        return m_rowIds.at(row);
    return UaNodeId::fromString(m_combo->itemData(row).toString());
}

int DialogWidgetType::rowOf(const UaNodeId& id) const
{
    const int first = m_hasGivenEntry ? 1 : 0;
    const int end = addEntryRow() < 0 ? m_combo->count() : addEntryRow();
    for (int row = first; row < end; ++row) {
        if (rowNodeId(row) == id)
            return row;
    }
    return -1;
}

// The earlier value of m_filling is put back, not false, because this also runs inside a fill that
// must stay shielded to its end. m_lastIndex follows, so this becomes the row to return to.
void DialogWidgetType::selectRow(int row)
{
    const bool filling = m_filling;
    m_filling = true;
    m_combo->setCurrentIndex(row);
    m_filling = filling;
    m_lastIndex = m_combo->currentIndex();
}

void DialogWidgetType::rebuildCombo(const UaNodeId* current)
{
    const bool filling = m_filling;
    m_filling = true;
    m_combo->clear();
    m_rowIds.clear();
    if (m_hasGivenEntry) {
        RoDidiNode* node = findNode(m_givenEntry);
        QString text = node ? node->displayName().text() : QString();
        if (text.isEmpty())
            text = m_givenEntry.toString();
        m_combo->addItem(text, m_givenEntry.toString());
        m_rowIds.append(m_givenEntry);
    }
    // The cap counts places in the recent list, not rows: of eight recent types the first six are
    // looked at, and if one of them is hidden, five rows appear and the seventh type does not move
    // up.
    const qsizetype shown = qMin<qsizetype>(m_recentTypes.size(), m_maximumRecentCount);
    for (qsizetype i = 0; i < shown; ++i) {
        const UaNodeId& id = m_recentTypes.at(i);
        if (id.namespaceIndex() > m_maximumNamespaceIndex || m_hiddenTypes.contains(id))
            continue;
        m_combo->addItem(entryText(id), id.toString());
        m_rowIds.append(id);
    }
    m_combo->addItem(m_addText, browseNodeEntry);
    m_rowIds.append(UaNodeId());
    int row = 0;
    if (current) {
        if (m_hasGivenEntry && *current == m_givenEntry)
            row = 0;
        else if (rowOf(*current) >= 0)
            row = rowOf(*current);
    }
    m_combo->setCurrentIndex(row);
    m_lastIndex = row;
    m_filling = filling;
}

void DialogWidgetType::showRecentTypes()
{
    rebuildCombo(nullptr);
}

void DialogWidgetType::showGivenEntry(const UaNodeId& id)
{
    m_hasGivenEntry = true;
    m_givenEntry = id;
    rebuildCombo(&id);
}

void DialogWidgetType::resetForFill()
{
    m_recentTypes.clear();
    m_hiddenTypes.clear();
    m_hasGivenEntry = false;
    m_givenEntry = UaNodeId();
    const bool filling = m_filling;
    m_filling = true;
    m_combo->clear();
    m_rowIds.clear();
    m_filling = filling;
}

// The Add text has to be set before the entries are shown, since rebuildCombo() writes it into the
// last row. With a null root that row is the only one.
void DialogWidgetType::fillTypes()
{
    resetForFill();
    RoDidiNode* root = rootNode();
    if (!root) {
        m_addText = addTextForOtherRoots();
        showRecentTypes();
        return;
    }
    RootKeys keys;
    if (rootKeys(root->nodeId().numericIdentifier(), keys)) {
        m_addText = keys.addText;
        readStoredTypes(keys);
        createCompleter(root, nullptr);
    } else {
        fillForOtherRoot(root);
    }
}

void DialogWidgetType::fillForOtherRoot(RoDidiNode* root)
{
    resetForFill();
    m_addText = addTextForOtherRoots();
    setDefaultRecentTypes({root->nodeId()});
    createCompleter(root, nullptr);
}

void DialogWidgetType::readStoredTypes(const RootKeys& keys)
{
    std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(keys.group);
    const QVariant stored = settings->value(keys.listKey);
    const bool usable = isStoredTypeList(stored);
    if (usable)
        restoreRecentTypes(stored);
    else if (keys.hasDefaults)
        setDefaultRecentTypes(keys.defaults);
    else
        showRecentTypes();
    // The value under the index key is the item data of an entry, not a row number, so it still
    // finds its type when the order has changed. It counts only together with a usable list.
    const QVariant index = keys.indexKey.isEmpty() ? QVariant() : settings->value(keys.indexKey);
    if (usable && index.isValid())
        selectStoredType(index);
    else
        selectRow(0);
    settings->endGroup();
}

// Keeps the stored order and drops repeats and ids that canRestore() refuses; what is dropped is
// missing from the next save too. The list is not cut to six here, only in what rebuildCombo()
// shows.
void DialogWidgetType::restoreRecentTypes(const QVariant& stored)
{
    m_recentTypes.clear();
    for (const QString& text : storedTexts(stored)) {
        const UaNodeId id = UaNodeId::fromString(text);
        if (canRestore(id) && !m_recentTypes.contains(id))
            m_recentTypes.append(id);
    }
    showRecentTypes();
}

void DialogWidgetType::setDefaultRecentTypes(const QList<UaNodeId>& defaults)
{
    m_recentTypes += defaults;
    showRecentTypes();
}

void DialogWidgetType::selectStoredType(const QVariant& value)
{
    const QString text = value.toString();
    const UaNodeId id = UaNodeId::fromString(text);
    const int row = text == browseNodeEntry ? -1 : rowOf(id);
    if (row >= 0) {
        selectRow(row);
        m_nodeId = id;
        return;
    }
    // The type may be chosen but has no row, for instance because it stands seventh in the recent
    // list. On top of the list it is among those the rebuilt combo shows.
    if (findNode(id) && isInTypeTree(id) && id.namespaceIndex() <= m_maximumNamespaceIndex) {
        putOnTop(id);
        rebuildCombo(&id);
        m_nodeId = id;
        return;
    }
    m_nodeId = UaNodeId();
}

// Stores the whole recent list, also types that are hidden or beyond the sixth place, so a lowered
// namespace limit does not lose them. The contains() test matters for an empty list: a missing key
// reads as no texts too and would look equal.
void DialogWidgetType::storeRecentTypes(const RootKeys& keys)
{
    QStringList texts;
    texts.reserve(m_recentTypes.size());
    for (const UaNodeId& id : std::as_const(m_recentTypes))
        texts.append(id.toString());
    std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(keys.group);
    // Writing what is stored already would rewrite the file, and every
    // chooser made after that would read it anew.
    if (!settings->contains(keys.listKey) || storedTexts(settings->value(keys.listKey)) != texts)
        settings->setValue(keys.listKey, texts);
    if (!keys.indexKey.isEmpty()) {
        const QString current = m_combo->currentData().toString();
        if (!settings->contains(keys.indexKey) || settings->value(keys.indexKey).toString() != current)
            settings->setValue(keys.indexKey, current);
    }
    settings->endGroup();
}

// A root outside the table stores nothing, nor does a chooser whose root has been deleted, as its
// guarded pointer is null by then.
void DialogWidgetType::saveRecentTypes()
{
    RoDidiNode* root = rootNode();
    RootKeys keys;
    if (root && rootKeys(root->nodeId().numericIdentifier(), keys))
        storeRecentTypes(keys);
}

// A known type only changes its place. A new one on a list of six makes seven, and index 6, the
// oldest, goes; a restored list of eight stays at eight. The id must not refer into m_recentTypes,
// as removeAll() would take the element away before prepend() reads it.
void DialogWidgetType::putOnTop(const UaNodeId& id)
{
    const bool known = m_recentTypes.removeAll(id) > 0;
    m_recentTypes.prepend(id);
    m_hiddenTypes.remove(id);
    if (!known && m_recentTypes.size() > m_maximumRecentCount)
        m_recentTypes.removeAt(m_maximumRecentCount);
}

void DialogWidgetType::insertRecentType(const UaNodeId& id)
{
    if (findNode(id) && isInTypeTree(id))
        placeRecentType(id);
}

void DialogWidgetType::placeRecentType(const UaNodeId& id)
{
    m_hasGivenEntry = false;
    putOnTop(id);
    rebuildCombo(&id);
}

void DialogWidgetType::createCompleter(RoDidiNode* root, RoDidiNode* secondRoot)
{
    auto* model = new TypeCompleterModel(this);
    model->setMaximumNamespaceIndex(m_maximumNamespaceIndex);
    model->setRootNodes(root, secondRoot);
    auto* completer = new QCompleter(model, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    auto* popup = new QTreeView;
    popup->setHeaderHidden(true);
    popup->setRootIsDecorated(false);
    completer->setPopup(popup);

    const bool filling = m_filling;
    m_filling = true;
    // True until a completer has been made, as the combo stays editable afterwards. The line edit
    // outlives later fills, so its signals are connected once; connecting them again would run the
    // slots twice.
    const bool firstCompleter = !m_combo->isEditable();
    if (firstCompleter) {
        // Editable through a line that already holds this completer: the
        // box then makes no completer of its own only to have it replaced
        // below, nor its popup before it is opened.
        auto* edit = new QLineEdit(m_combo);
        edit->setCompleter(completer);
        m_combo->setLineEdit(edit);
    }
    m_combo->setCompleter(completer);
    // An editable combo would otherwise add typed text as a new row on Enter, which has no id in
    // m_rowIds and takes the last place from the Add entry.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_filling = filling;
    if (firstCompleter) {
        connect(m_combo, &QComboBox::editTextChanged, this, &DialogWidgetType::sltEditTextChanged);
        // Leaving the line would otherwise make the combo pick an entry whose
        // text matches the typed one in any case; typed text resolves by
        // exact browse name only.
        QObject::disconnect(m_combo->lineEdit(), &QLineEdit::editingFinished, m_combo, nullptr);
        connect(m_combo->lineEdit(), &QLineEdit::editingFinished, this, &DialogWidgetType::sltEditingFinished);
    }
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
            &DialogWidgetType::sltCompleterActivated);

    // Each fill has its own completer; the one before goes with its list.
    delete m_completer.data();
    delete m_completerModel.data();
    m_completer = completer;
    m_completerModel = model;
}

// Saving comes first because the settings keys follow from the root: after setRoot() the old list
// would be written under the new root's keys.
void DialogWidgetType::setRootNode(RoDidiNode* root)
{
    saveRecentTypes();
    m_recentTypes.clear();
    setRoot(root);
    const bool filling = m_filling;
    m_filling = true;
    fillTypes();
    m_filling = filling;
}

// The id is kept whether or not it can be listed. A loaded type of the tree within the namespace
// limit gets a place among the recent types; another id becomes the given entry in row 0.
void DialogWidgetType::setNodeId(const UaNodeId& id)
{
    const bool changed = id != m_nodeId;
    m_nodeId = id;
    const int current = m_combo->currentIndex();
    // The Add entry answers the null NodeId.
    const bool shown = current >= 0 && rowNodeId(current) == id;
    RoDidiNode* node = findNode(id);
    if (!shown) {
        if (node && isInTypeTree(id) && id.namespaceIndex() <= m_maximumNamespaceIndex) {
            const int row = rowOf(id);
            if (row < 0) {
                insertRecentType(id);
            } else if (m_hasGivenEntry) {
                // Without the given entry the rows move up by one, so a recent type in row 2 lands
                // in row 1. The rebuild therefore finds it by id, not by the old row.
                m_hasGivenEntry = false;
                rebuildCombo(&id);
            } else {
                selectRow(row);
            }
        } else {
            showGivenEntry(id);
        }
    }
    // The combo shows the type by now, so a slot that calls nodeId() gets the new id. An id
    // without a loaded node is kept but not announced.
    if (changed && node)
        emit sigNodeIdChanged(id);
    m_typedText.clear();
}

// Lowering hides types, but raising does not bring them back: after going from 3 to 1 and back to
// 3, a type in namespace 2 stays hidden until it is chosen again or the chooser is refilled.
void DialogWidgetType::setMaximumNamespaceIndex(quint16 limit)
{
    if (limit == m_maximumNamespaceIndex)
        return;
    const bool lower = limit < m_maximumNamespaceIndex;
    m_maximumNamespaceIndex = limit;
    if (lower) {
        // Held as a copy, because rebuildCombo() clears m_rowIds before it looks for the type.
        const UaNodeId current = rowNodeId(m_combo->currentIndex());
        const bool onType = m_combo->currentIndex() >= 0 && m_combo->currentIndex() != addEntryRow();
        for (const UaNodeId& id : std::as_const(m_recentTypes)) {
            if (id.namespaceIndex() > limit || !findNode(id))
                m_hiddenTypes.insert(id);
        }
        // The current type stays the answer, as a given entry if need be.
        if (onType && !(m_hasGivenEntry && current == m_givenEntry) && m_hiddenTypes.contains(current)) {
            showGivenEntry(current);
        } else {
            const UaNodeId* keep = onType ? &current : nullptr;
            rebuildCombo(keep);
        }
    }
    if (m_completerModel)
        m_completerModel->setMaximumNamespaceIndex(limit);
}

void DialogWidgetType::restoreLastEntry()
{
    if (m_lastIndex >= 0 && m_lastIndex < m_combo->count())
        selectRow(m_lastIndex);
    else if (m_combo->count() > 0)
        selectRow(0);
}

NodePickerRequest DialogWidgetType::pickerRequest()
{
    NodePickerRequest request;
    request.kind = NodePickerKind::Node;
    request.root = rootNode();
    request.maxNamespaceIndex = m_maximumNamespaceIndex;
    request.parent = this;
    return request;
}

void DialogWidgetType::sltOpenBrowseWindow()
{
    NodePickerDialog* picker = rootNode() ? createNodePicker(pickerRequest()) : nullptr;
    if (!picker) {
        restoreLastEntry();
        return;
    }
    // exec() runs an event loop in which the chooser or the picker may be deleted, so both are
    // guarded. After it, no member may be touched until self has been checked.
    QPointer<DialogWidgetType> self(this);
    QPointer<NodePickerDialog> guard(picker);
    connect(picker, &NodePickerDialog::signNode, this, &DialogWidgetType::sltReceivedId);
    // Set while a node is still awaited: sltReceivedId() clears it, so an accepted dialog that
    // leaves it set has delivered none. It also keeps the Add entry from opening a second picker.
    m_browseWindowOpen = true;
    const int result = picker->exec();
    delete guard.data();
    if (!self)
        return;
    // Cancelled, or closed without a node: the entry chosen before returns.
    if (result != QDialog::Accepted || m_browseWindowOpen) {
        m_browseWindowOpen = false;
        restoreLastEntry();
    }
}

void DialogWidgetType::sltReceivedId(UaNodeId id)
{
    setNodeId(id);
    m_browseWindowOpen = false;
}

void DialogWidgetType::sltComboIndexChanges(int index)
{
    if (m_filling || index == m_lastIndex)
        return;
    if (index == -1) {
        // The completer chose a type that no entry shows; it arrives through
        // sltCompleterActivated, and until then the entry before stands.
        if (!m_recentTypes.isEmpty())
            restoreLastEntry();
        return;
    }
    // m_lastIndex is not moved to the Add entry, so a cancelled picker can return to the row
    // before it.
    if (index == addEntryRow()) {
        if (!m_browseWindowOpen)
            sltOpenBrowseWindow();
        return;
    }
    m_lastIndex = index;
    const UaNodeId id = rowNodeId(index);
    // While m_nodeId is null a new choice is stored without a signal. nodeId() fills m_nodeId from
    // the current row, so calling it also sets what the next choice is compared with.
    const bool change = !m_nodeId.isNull() && m_nodeId != id;
    m_nodeId = id;
    const bool listed = m_recentTypes.isEmpty() || m_recentTypes.contains(id) || (m_hasGivenEntry && index == 0);
    if (change && listed)
        emit sigNodeIdChanged(id);
}

// When the index change has already opened a picker, the box is normally back on a type by the
// time this signal arrives; the comparison with currentIndex() then prevents a second one.
void DialogWidgetType::sltComboActivated(int index)
{
    // Choosing the Add entry while it is already current (it may be the only
    // entry) changes no index, but the user still asks for the picker.
    if (index == addEntryRow() && index == m_combo->currentIndex() && !m_browseWindowOpen && !m_filling)
        sltOpenBrowseWindow();
}

void DialogWidgetType::sltEditTextChanged(const QString& text)
{
    if (m_filling)
        return;
    // The text of the current entry is no typed name.
    const int current = m_combo->currentIndex();
    m_typedText = current >= 0 && text == m_combo->itemText(current) ? QString() : text;
    if (!m_typedText.isEmpty())
        emit sigTextTyped(m_typedText);
}

void DialogWidgetType::sltEditingFinished()
{
    resolveTypedText(m_typedText);
}

bool DialogWidgetType::resolveTypedName()
{
    if (!m_typedText.isEmpty()) {
        // A copy, as a successful resolve clears m_typedText, to which the argument would
        // otherwise refer. That cleared text is also how success is recognised below.
        const QString typed = m_typedText;
        resolveTypedText(typed);
    }
    return m_typedText.isEmpty();
}

void DialogWidgetType::sltCompleterActivated(const QString& text)
{
    resolveTypedText(text);
}

// A name without a node, or with one above the namespace limit, changes nothing: m_typedText
// stays, and resolveTypedName() answers false. A match takes the same way as a node from the
// picker.
void DialogWidgetType::resolveTypedText(const QString& text)
{
    if (text.isEmpty() || !m_completerModel)
        return;
    RoDidiNode* node = m_completerModel->nodeByName(text);
    if (node && node->nodeId().namespaceIndex() <= m_maximumNamespaceIndex)
        sltReceivedId(node->nodeId());
}
