/*
 * Lets a user edit who may do what with a node, as a grid of eleven permissions by owner, group
 * and others, with a chooser each for the owner and the group. setNodeAccessInfo loads a value
 * into the widgets while the editing signals are cut, and nodeAccessInfo reads them back, or
 * returns the loaded value if that is read-only or unmodified. In between, each row couples its
 * own three boxes, and their clicks end in sltModified, which notes the change and refreshes the
 * "all" boxes. The mode decides what the choosers list, how the columns imply each other and which
 * parts are stored. In both named modes entry 0 of a chooser means nobody, so that the index is
 * the id itself.
 */
#include "widgets/fields/dialogwidgetnodeaccessinfo.h"

#include "core/model/usermanagerment.h"
#include "core/values/traceoutput.h"
#include "widgets/fields/comboboxdisableitems.h"
#include "widgets/fields/darklabel.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The mode travels as a plain int, so the switches below also handle other values: such a form
// loads and stores only the permissions of others, plus signing and encryption.
enum Mode { RolesMode = 0, UsersAndGroupsMode = 1 };

// The columns are single bits, so a row's state is one number from 0 to 7: owner and group checked
// without other is 1 | 2 = 3.
constexpr int ownerColumn = DialogWidgetNodeAccessInfoSinglePermission::OwnerColumn;
constexpr int groupColumn = DialogWidgetNodeAccessInfoSinglePermission::GroupColumn;
constexpr int otherColumn = DialogWidgetNodeAccessInfoSinglePermission::OtherColumn;
constexpr int allColumns = ownerColumn | groupColumn | otherColumn;

// The bits the grid shows; others a loaded value may carry are kept aside.
constexpr quint32 shownBits = Permissions::All;

// One line of the grid. The label is kept untranslated and goes through tr() when it is shown.
struct PermissionRow
{
    quint32 bit;
    const char* label;
    // Tested against the node class in rowLabelText: with mask 3 the label is plain for class 1 or
    // 2 and parenthesised for class 4.
    int classMask; // 0: the label never changes
};

// The order is shared by position with m_rows and with rowMembers and labelMembers in createForm,
// and the entries with a non-zero mask must come in the order of classLabels(). A new or moved
// entry has to be carried through all of them. The translation context must stay the class name,
// or tr() no longer finds the texts.
const PermissionRow permissionTable[] = {
    {Permissions::AttributeReadable, QT_TRANSLATE_NOOP("DialogWidgetNodeAccessInfo", "Read Attribute"), 0},
    {Permissions::Readable, QT_TRANSLATE_NOOP("DialogWidgetNodeAccessInfo", "Read"), 2},
    {Permissions::Writable, QT_TRANSLATE_NOOP("DialogWidgetNodeAccessInfo", "Write"), 2},
    {Permissions::Browseable, QT_TRANSLATE_NOOP("DialogWidgetNodeAccessInfo", "Browse"), 0},
    {Permissions::HistoryReadable, QT_TRANSLATE_NOOP("DialogWidgetNodeAccessInfo", "Read History"), 3},
    {Permissions::HistoryInsert, QT_TRANSLATE_NOOP("DialogWidgetNodeAccessInfo", "Insert History"), 3},
    {Permissions::HistoryModify, QT_TRANSLATE_NOOP("DialogWidgetNodeAccessInfo", "Modify History"), 3},
    {Permissions::HistoryDelete, QT_TRANSLATE_NOOP("DialogWidgetNodeAccessInfo", "Delete History"), 3},
    {Permissions::Events, QT_TRANSLATE_NOOP("DialogWidgetNodeAccessInfo", "Subscribe Events"), 1},
    {Permissions::Execute, QT_TRANSLATE_NOOP("DialogWidgetNodeAccessInfo", "Executable"), 4},
    {Permissions::AttributeWritable, QT_TRANSLATE_NOOP("DialogWidgetNodeAccessInfo", "Write Attribute"), 0},
};
constexpr int rowCount = int(sizeof(permissionTable) / sizeof(permissionTable[0]));

QString ownerColumnTitle(int mode)
{
    switch (mode) {
    case RolesMode:
        return QStringLiteral("Role1");
    case UsersAndGroupsMode:
        return QStringLiteral("User");
    default:
        return QStringLiteral("INVALID");
    }
}

QString groupColumnTitle(int mode)
{
    switch (mode) {
    case RolesMode:
        return QStringLiteral("Role2");
    case UsersAndGroupsMode:
        return QStringLiteral("Group");
    default:
        return QStringLiteral("INVALID");
    }
}

QString rowLabelText(const QString& text, int nodeClass, int classMask)
{
    // No common bit means the permission does not apply to the class, so node class 0 puts every
    // label with a mask in parentheses.
    if ((nodeClass & classMask) != 0)
        return text;
    // The three-argument arg() replaces all markers in one pass, so a percent sign in a translated
    // label is not taken for a marker.
    return QStringLiteral("%1%2%3").arg(QStringLiteral("("), text, QStringLiteral(")"));
}

Qt::CheckState allBoxState(int count, int rows)
{
    // With the eleven rows, 0 gives unchecked, 11 gives checked and 1 to 10 give partly checked.
    if (count == 0)
        return Qt::Unchecked;
    return count == rows ? Qt::Checked : Qt::PartiallyChecked;
}

// The entry at `index`, with mask 0 and id 0 when the list is shorter.
AssignedPermissions entryAt(const QList<AssignedPermissions>& list, int index)
{
    return index < list.size() ? list.at(index) : AssignedPermissions();
}

quint32 hiddenBits(const Permissions& permissions)
{
    // Saving adds these bits again, so that an edit in the grid does not drop bits it has no row
    // for.
    return permissions.permissions() & ~shownBits;
}

// Replaces the whole list, which also loses the current choice and the greying of entries; callers
// that need them must restore them. With a noneEntry the names start at index 1, without one at
// index 0.
void refill(ComboBoxDisableItems* chooser, const QString& noneEntry, const QStringList& names)
{
    chooser->clear();
    if (!noneEntry.isEmpty())
        chooser->addItem(noneEntry, QVariant());
    chooser->addItems(names);
}

} // namespace

// --- one row ----------------------------------------------------------------

DialogWidgetNodeAccessInfoSinglePermission::DialogWidgetNodeAccessInfoSinglePermission(int mode, QGridLayout* grid)
    : QObject(nullptr), m_mode(mode), m_other(new QCheckBox(grid->parentWidget())),
      m_group(new QCheckBox(grid->parentWidget())), m_owner(new QCheckBox(grid->parentWidget()))
{
    // The boxes join the row added last, so the caller must put the row's label into the grid
    // first. The grid must also already sit in a widget's layout, since its parent widget becomes
    // the parent of the boxes.
    const int row = grid->rowCount() - 1;
    grid->addWidget(m_owner, row, 1);
    grid->addWidget(m_group, row, 2);
    grid->addWidget(m_other, row, 3);
    setConnected(true);
}

void DialogWidgetNodeAccessInfoSinglePermission::setConnected(bool on)
{
    // Dropping the old connections first makes repeated calls harmless: a second
    // setConnected(true) does not make a click count twice.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (!on)
        return;
    // The coupling slots are connected before checkBoxToggled because Qt runs slots in connection
    // order: when the editor hears of a click, all three boxes are already settled. Only clicked
    // is used, which setChecked does not emit, so the boxes that a slot changes do not set off
    // further slots.
    m_connections << connect(m_owner, &QCheckBox::clicked, this,
                             &DialogWidgetNodeAccessInfoSinglePermission::sltOwnerToggled)
                  << connect(m_group, &QCheckBox::clicked, this,
                             &DialogWidgetNodeAccessInfoSinglePermission::sltGroupToggled)
                  << connect(m_other, &QCheckBox::clicked, this,
                             &DialogWidgetNodeAccessInfoSinglePermission::sltOtherToggled);
    for (QCheckBox* box : {m_owner, m_group, m_other})
        m_connections << connect(box, &QCheckBox::clicked, this,
                                 &DialogWidgetNodeAccessInfoSinglePermission::checkBoxToggled);
}

int DialogWidgetNodeAccessInfoSinglePermission::checkedColumns() const
{
    return (m_owner->isChecked() ? ownerColumn : 0) | (m_group->isChecked() ? groupColumn : 0)
           | (m_other->isChecked() ? otherColumn : 0);
}

// Takes the bits as they are, without coupling the columns, and emits no clicked signal. Callers
// must pass a combination that already fits the mode.
void DialogWidgetNodeAccessInfoSinglePermission::setCheckedColumns(int columns)
{
    m_owner->setChecked((columns & ownerColumn) != 0);
    m_group->setChecked((columns & groupColumn) != 0);
    m_other->setChecked((columns & otherColumn) != 0);
}

void DialogWidgetNodeAccessInfoSinglePermission::setEnabled(bool on)
{
    for (QCheckBox* box : {m_owner, m_group, m_other})
        box->setEnabled(on);
}

void DialogWidgetNodeAccessInfoSinglePermission::setColumnEnabled(int column, bool on)
{
    if (column == ownerColumn)
        m_owner->setEnabled(on);
    else if (column == groupColumn)
        m_group->setEnabled(on);
    else if (column == otherColumn)
        m_other->setEnabled(on);
}

// Whoever loses a right here takes it from those who imply it. With users and groups a row at 7
// falls to 0; with roles the second role stands on its own, so owner 1 and group 2 checked leaves
// 2.
void DialogWidgetNodeAccessInfoSinglePermission::sltOwnerToggled(bool checked)
{
    if (checked)
        return;
    if (m_mode == UsersAndGroupsMode)
        m_group->setChecked(false);
    m_other->setChecked(false);
}

// Taking the right from the group takes it from others too. Giving it to the group gives it to the
// owner only with users and groups, where a row at 0 becomes 3; with roles it becomes 2.
void DialogWidgetNodeAccessInfoSinglePermission::sltGroupToggled(bool checked)
{
    if (!checked)
        m_other->setChecked(false);
    else if (m_mode == UsersAndGroupsMode)
        m_owner->setChecked(true);
}

// Others imply both columns in every mode, so checking gives 7. Unchecking leaves owner and group
// as they are.
void DialogWidgetNodeAccessInfoSinglePermission::sltOtherToggled(bool checked)
{
    if (!checked)
        return;
    m_group->setChecked(true);
    m_owner->setChecked(true);
}

Line::Line(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Sunken);
}

// --- the editor -------------------------------------------------------------

DialogWidgetNodeAccessInfo::DialogWidgetNodeAccessInfo(int mode, QWidget* parent) : QWidget(parent), m_mode(mode)
{
    // The form must exist before a value is loaded. Loading the default value also makes the first
    // call to connectSignals, without which edits would go unnoticed.
    createForm();
    setNodeAccessInfo(NodeAccessInfo());
}

DialogWidgetNodeAccessInfo::~DialogWidgetNodeAccessInfo()
{
    // The rows have no QObject parent, so they are deleted here. Their check boxes belong to the
    // widget and go later with its other children.
    qDeleteAll(m_rows);
}

// setNodeClass walks this list in step with the table, so the order here must be that of the
// entries with a non-zero mask.
QList<QLabel*> DialogWidgetNodeAccessInfo::classLabels() const
{
    return {m_readLabel,          m_writeLabel,           m_readHistoryLabel, m_insertHistoryLabel,
            m_modifyHistoryLabel, m_deleteHistoryLabel, m_subscribeEventsLabel, m_executableLabel};
}

void DialogWidgetNodeAccessInfo::createForm()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // The box stays out of setAllEnabled, so that a form switched off by it can be switched on
    // again.
    m_specifyBox = new QCheckBox(QStringLiteral("Specify NodeAccessInfo"), this);
    layout->addWidget(m_specifyBox);

    auto* choosersHeader = new DarkLabel(m_mode == RolesMode ? "Roles" : "Users / Groups", this);
    layout->addWidget(choosersHeader);
    m_fixedLabels.append(choosersHeader);

    auto* chooserRow = new QHBoxLayout;
    layout->addLayout(chooserRow);
    auto* chooserGrid = new QGridLayout;
    chooserRow->addLayout(chooserGrid);
    chooserRow->addStretch();
    auto* ownerLabel = new QLabel(ownerColumnTitle(m_mode), this);
    m_ownerChooser = new ComboBoxDisableItems(this);
    auto* groupLabel = new QLabel(groupColumnTitle(m_mode), this);
    m_groupChooser = new ComboBoxDisableItems(this);
    chooserGrid->addWidget(ownerLabel, 0, 0);
    chooserGrid->addWidget(m_ownerChooser, 0, 1);
    chooserGrid->addWidget(groupLabel, 1, 0);
    chooserGrid->addWidget(m_groupChooser, 1, 1);
    m_fixedLabels << ownerLabel << groupLabel;
    // The choosers are filled before the widths are measured, as the second column takes its
    // minimum width from the longest entry.
    fillOwnerChooser();
    fillGroupChooser();
    const int labelWidth = std::max(ownerLabel->fontMetrics().horizontalAdvance(ownerLabel->text()),
                                    groupLabel->fontMetrics().horizontalAdvance(groupLabel->text()));
    chooserGrid->setColumnMinimumWidth(0, labelWidth + 10);
    int entryWidth = 0;
    for (ComboBoxDisableItems* chooser : {m_ownerChooser, m_groupChooser}) {
        for (int i = 0; i < chooser->count(); ++i)
            entryWidth = std::max(entryWidth, chooser->fontMetrics().horizontalAdvance(chooser->itemText(i)));
    }
    chooserGrid->setColumnMinimumWidth(1, entryWidth + 10);

    auto* permissionsHeader = new DarkLabel("Permissions", this);
    layout->addWidget(permissionsHeader);
    m_fixedLabels.append(permissionsHeader);

    // Grid rows: 0 holds the headings, 1 and 3 the separators, 2 the "all" boxes and 4 to 14 the
    // permissions. The grid is added to the layout before any row object is made, because those
    // ask it for its parent widget.
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const QStringList headings{tr("Permission Type"), ownerColumnTitle(m_mode), groupColumnTitle(m_mode),
                               QStringLiteral("Other")};
    for (int column = 0; column < headings.size(); ++column) {
        auto* heading = new QLabel(headings.at(column), this);
        grid->addWidget(heading, 0, column);
        m_fixedLabels.append(heading);
    }
    grid->addWidget(new Line(this), 1, 0, 1, 4);
    auto* allLabel = new QLabel(tr("All Permissions"), this);
    grid->addWidget(allLabel, 2, 0);
    m_fixedLabels.append(allLabel);
    m_allOwner = new QCheckBox(this);
    m_allGroup = new QCheckBox(this);
    m_allOther = new QCheckBox(this);
    grid->addWidget(m_allOwner, 2, 1);
    grid->addWidget(m_allGroup, 2, 2);
    grid->addWidget(m_allOther, 2, 3);
    grid->addWidget(new Line(this), 3, 0, 1, 4);

    // Both arrays follow permissionTable entry by entry. A null in labelMembers marks a label that
    // does not depend on the node class; it goes to m_fixedLabels instead, so that setAllEnabled
    // still reaches it.
    DialogWidgetNodeAccessInfoSinglePermission** rowMembers[rowCount] = {
        &m_readAttribute, &m_read,          &m_write,           &m_browse,     &m_readHistory,   &m_insertHistory,
        &m_modifyHistory, &m_deleteHistory, &m_subscribeEvents, &m_executable, &m_writeAttribute};
    QLabel** labelMembers[rowCount] = {nullptr,
                                       &m_readLabel,
                                       &m_writeLabel,
                                       nullptr,
                                       &m_readHistoryLabel,
                                       &m_insertHistoryLabel,
                                       &m_modifyHistoryLabel,
                                       &m_deleteHistoryLabel,
                                       &m_subscribeEventsLabel,
                                       &m_executableLabel,
                                       nullptr};
    for (int i = 0; i < rowCount; ++i) {
        auto* label = new QLabel(tr(permissionTable[i].label), this);
        grid->addWidget(label, 4 + i, 0);
        if (labelMembers[i])
            *labelMembers[i] = label;
        else
            m_fixedLabels.append(label);
        // Comes after the label of the same row, which is what makes that row the grid's last one.
        auto* row = new DialogWidgetNodeAccessInfoSinglePermission(m_mode, grid);
        *rowMembers[i] = row;
        m_rows.append(row);
    }
    for (int column = 1; column <= 3; ++column)
        grid->setColumnMinimumWidth(column, 50);
    const QFontMetrics metrics(allLabel->font());
    int typeWidth = 0;
    for (const QString& text : {tr("Permission Type"), tr("Read Attribute"), tr("Browse"), tr("Write Attribute")})
        typeWidth = std::max(typeWidth, metrics.horizontalAdvance(text));
    grid->setColumnMinimumWidth(0, typeWidth + 40);

    auto* flagsHeader = new DarkLabel("Signing / Encryption", this);
    layout->addWidget(flagsHeader);
    m_fixedLabels.append(flagsHeader);
    m_signingBox = new QCheckBox(tr("Signing Required"), this);
    layout->addWidget(m_signingBox);
    m_encryptionBox = new QCheckBox(tr("Encryption Required"), this);
    layout->addWidget(m_encryptionBox);

    // The groups register feeds the group chooser in every mode, and the owner chooser too unless
    // users are listed, so it is watched always and the users register only in one mode.
    connect(UserManagerment::groups(), &UserManagerment::userRenamedOrAdded, this,
            &DialogWidgetNodeAccessInfo::sltGroupModifiedOrAdded);
    connect(UserManagerment::groups(), &UserManagerment::userDeleted, this,
            &DialogWidgetNodeAccessInfo::sltGroupDeleted);
    if (m_mode == UsersAndGroupsMode) {
        connect(UserManagerment::users(), &UserManagerment::userRenamedOrAdded, this,
                &DialogWidgetNodeAccessInfo::sltUserModifiedOrAdded);
        connect(UserManagerment::users(), &UserManagerment::userDeleted, this,
                &DialogWidgetNodeAccessInfo::sltUserDeleted);
    }
    // Not part of m_editingConnections, so it outlives disconnectSignals. Being connected first,
    // it also runs before sltModified on the same click.
    connect(m_specifyBox, &QCheckBox::clicked, this, &DialogWidgetNodeAccessInfo::sltNamespaceInfoSpecifiedChanged);
    m_readOnly = 0;
}

void DialogWidgetNodeAccessInfo::fillOwnerChooser()
{
    switch (m_mode) {
    case RolesMode:
        refill(m_ownerChooser, QStringLiteral("No Role"), UserManagerment::groups()->names());
        break;
    case UsersAndGroupsMode:
        refill(m_ownerChooser, QStringLiteral("No User"), UserManagerment::users()->names());
        break;
    // No entry for nobody here, so an index is not an id; neither loading nor storing uses the
    // owner choice in such a mode.
    default:
        refill(m_ownerChooser, QString(), UserManagerment::groups()->names());
        break;
    }
}

void DialogWidgetNodeAccessInfo::fillGroupChooser()
{
    const QString none = QStringLiteral("No %1").arg(m_mode == RolesMode ? QStringLiteral("Role") : QStringLiteral("Group"));
    refill(m_groupChooser, none, UserManagerment::groups()->names());
}

// Ids count from 1, so the highest valid id equals the number of names: with 3 groups, 3 is
// accepted and 4 makes the value read-only.
QString DialogWidgetNodeAccessInfo::readOnlyReason(const NodeAccessInfo& info) const
{
    const QList<AssignedPermissions> users = info.userPermissions();
    const QList<AssignedPermissions> groups = info.groupPermissions();
    const int userCount = int(UserManagerment::users()->names().size());
    const int groupCount = int(UserManagerment::groups()->names().size());
    switch (m_mode) {
    case UsersAndGroupsMode:
        if (groups.size() > 1 || users.size() > 1)
            return QStringLiteral("NodeAccessInfo has multiple %1. Editing not possible.")
                .arg(groups.size() > 1 ? QStringLiteral("groups") : QStringLiteral("users"));
        // The choosers cannot show an id beyond their registers, and storing
        // must never write one.
        if (!users.isEmpty() && users.first().id() > userCount)
            return QStringLiteral("NodeAccessInfo names the unknown user %1. Editing not possible.")
                .arg(users.first().id());
        if (!groups.isEmpty() && groups.first().id() > groupCount)
            return QStringLiteral("NodeAccessInfo names the unknown group %1. Editing not possible.")
                .arg(groups.first().id());
        return QString();
    case RolesMode:
        if (groups.size() > 2 || !users.isEmpty())
            return QStringLiteral("Cannot edit NodeAccessInfo in specified mode. Editing not possible.");
        // Both roles are looked up among the groups, as the choosers list group names in this
        // mode.
        for (const AssignedPermissions& role : groups) {
            if (role.id() > groupCount)
                return QStringLiteral("NodeAccessInfo names the unknown role %1. Editing not possible.")
                    .arg(role.id());
        }
        return QString();
    default:
        // This mode shows neither owner nor group; editing would drop them.
        if (!groups.isEmpty() || !users.isEmpty())
            return QStringLiteral("Cannot edit NodeAccessInfo in specified mode. Editing not possible.");
        return QString();
    }
}

void DialogWidgetNodeAccessInfo::setNodeAccessInfo(const NodeAccessInfo& info)
{
    // The signals are cut before any widget changes, since a chooser emits currentIndexChanged for
    // changes made by code as well and would mark the fresh value as modified.
    m_readOnly = 0;
    disconnectSignals();
    m_modified = false;
    m_kept = info;

    const bool specified = !info.isNull();
    setAllEnabled(specified);
    // Must be set before the calls to sltUserChanged and sltGroupChanged below, as chooserChanged
    // enables a column only while this box is checked.
    m_specifyBox->setChecked(specified);

    const Permissions others = info.otherPermissions();
    const AssignedPermissions user = info.userPermission();
    const AssignedPermissions group = info.groupPermission();
    const QList<AssignedPermissions> roles = info.groupPermissions();
    // Shows effective rights, not the raw masks. With users and groups, a right held only by the
    // group gives 2 | 1 = 3 and one held by others gives 7. With roles, the second entry alone
    // gives 2, since neither role implies the other.
    for (int i = 0; i < rowCount; ++i) {
        const quint32 bit = permissionTable[i].bit;
        const bool other = others.hasPermission(bit);
        int columns = other ? otherColumn : 0;
        if (m_mode == UsersAndGroupsMode) {
            if (group.hasPermission(bit) || other)
                columns |= groupColumn;
            if (user.hasPermission(bit) || group.hasPermission(bit) || other)
                columns |= ownerColumn;
        } else if (m_mode == RolesMode) {
            if ((roles.size() >= 2 && roles.at(1).hasPermission(bit)) || other)
                columns |= groupColumn;
            if ((!roles.isEmpty() && roles.at(0).hasPermission(bit)) || other)
                columns |= ownerColumn;
        }
        m_rows.at(i)->setCheckedColumns(columns);
    }
    m_signingBox->setChecked(info.signingRequired());
    m_encryptionBox->setChecked(info.encryptionRequired());

    const QString reason = readOnlyReason(info);
    // An id without an entry shows no entry at all rather than a wrong one.
    auto chooserIndex = [](const ComboBoxDisableItems* chooser, quint16 id) {
        // Id 0 selects the entry for nobody. With 4 entries, id 3 is the last that can be shown
        // and id 4 gives -1.
        return id < chooser->count() ? int(id) : -1;
    };
    if (m_mode == UsersAndGroupsMode) {
        m_groupChooser->setCurrentIndex(chooserIndex(m_groupChooser, group.id()));
        m_ownerChooser->setCurrentIndex(chooserIndex(m_ownerChooser, user.id()));
    } else if (m_mode == RolesMode) {
        m_ownerChooser->setCurrentIndex(chooserIndex(m_ownerChooser, entryAt(roles, 0).id()));
        m_groupChooser->setCurrentIndex(chooserIndex(m_groupChooser, entryAt(roles, 1).id()));
    }
    // Called by hand because the choosers' signals are still cut; this sets the enabled state of
    // the columns and, with roles, greys the entry taken by the other chooser.
    sltUserChanged(m_ownerChooser->currentIndex());
    sltGroupChanged(m_groupChooser->currentIndex());

    // Has to follow the two calls above, which could enable columns again. The specify box is
    // disabled too, or a click on it would open the form.
    if (!reason.isEmpty()) {
        setAllEnabled(false);
        m_specifyBox->setEnabled(false);
        m_readOnly = 1;
        tracePrintLine(reason, 1);
    } else {
        m_readOnly = 0;
        m_specifyBox->setEnabled(true);
    }

    updateAllBoxes();
    connectSignals();
}

NodeAccessInfo DialogWidgetNodeAccessInfo::nodeAccessInfo() const
{
    // What the user did not change comes back bit for bit: the grid cannot
    // show bits above its eleven, nor masks that are not the effective ones.
    if (m_readOnly || !m_modified)
        return m_kept;
    if (!m_specifyBox->isChecked())
        return NodeAccessInfo();

    // From here the value is built from the grid, so the masks stored are the effective ones: a
    // right that was held only by the group is now also written for the owner, whose box showed it
    // checked.
    AssignedPermissions owner;
    AssignedPermissions group;
    Permissions other;
    for (int i = 0; i < rowCount; ++i) {
        const int columns = m_rows.at(i)->checkedColumns();
        const quint32 bit = permissionTable[i].bit;
        if (columns & ownerColumn)
            owner.addPermissions(bit);
        if (columns & groupColumn)
            group.addPermissions(bit);
        if (columns & otherColumn)
            other.addPermissions(bit);
    }
    // An index of -1, no current entry, becomes id 0, and an owner or group with id 0 is left out
    // below together with its bits.
    owner.setId(quint16(std::max(0, m_ownerChooser->currentIndex())));
    group.setId(quint16(std::max(0, m_groupChooser->currentIndex())));
    other.addPermissions(hiddenBits(m_kept.otherPermissions()));

    NodeAccessInfo info;
    if (m_mode == RolesMode) {
        const QList<AssignedPermissions> roles = m_kept.groupPermissions();
        owner.addPermissions(hiddenBits(entryAt(roles, 0)));
        group.addPermissions(hiddenBits(entryAt(roles, 1)));
        QList<AssignedPermissions> list;
        // The list has no gaps: with nobody as first role and role 3 as second, role 3 is its only
        // entry, and loading takes the first entry for the first role.
        if (owner.id() != 0)
            list.append(owner);
        if (group.id() != 0)
            list.append(group);
        info.setGroupPermissions(list);
    } else if (m_mode == UsersAndGroupsMode) {
        owner.addPermissions(hiddenBits(m_kept.userPermission()));
        group.addPermissions(hiddenBits(m_kept.groupPermission()));
        if (owner.id() != 0)
            info.setUserPermission(owner);
        if (group.id() != 0)
            info.setGroupPermission(group);
    }
    info.setOtherPermissions(other);
    info.setSigningRequired(m_signingBox->isChecked());
    info.setEncryptionRequired(m_encryptionBox->isChecked());
    return info;
}

void DialogWidgetNodeAccessInfo::setNodeClass(int nodeClass)
{
    const QList<QLabel*> labels = classLabels();
    // Advances only for entries with a mask, which keeps the eight labels in step with the eleven
    // table entries.
    int next = 0;
    for (const PermissionRow& row : permissionTable) {
        if (row.classMask == 0)
            continue;
        labels.at(next++)->setText(rowLabelText(tr(row.label), nodeClass, row.classMask));
    }
}

// Each call must be paired with a disconnectSignals before it, as the lambda-free connects here
// append without checking for existing ones. Check boxes report through clicked, so changes made
// by code stay silent; the choosers report those as well.
void DialogWidgetNodeAccessInfo::connectSignals()
{
    auto& c = m_editingConnections;
    c << connect(m_encryptionBox, &QCheckBox::clicked, this, &DialogWidgetNodeAccessInfo::sltModified)
      << connect(m_signingBox, &QCheckBox::clicked, this, &DialogWidgetNodeAccessInfo::sltModified)
      << connect(m_specifyBox, &QCheckBox::clicked, this, &DialogWidgetNodeAccessInfo::sltModified)
      << connect(m_ownerChooser, &QComboBox::currentIndexChanged, this, &DialogWidgetNodeAccessInfo::sltModified)
      << connect(m_groupChooser, &QComboBox::currentIndexChanged, this, &DialogWidgetNodeAccessInfo::sltModified)
      << connect(m_ownerChooser, &QComboBox::currentIndexChanged, this, &DialogWidgetNodeAccessInfo::sltUserChanged)
      << connect(m_groupChooser, &QComboBox::currentIndexChanged, this, &DialogWidgetNodeAccessInfo::sltGroupChanged);
    for (DialogWidgetNodeAccessInfoSinglePermission* row : std::as_const(m_rows)) {
        row->setConnected(true);
        c << connect(row, &DialogWidgetNodeAccessInfoSinglePermission::checkBoxToggled, this,
                     &DialogWidgetNodeAccessInfo::sltModified);
    }
    c << connect(m_allOwner, &QCheckBox::clicked, this, &DialogWidgetNodeAccessInfo::sltAllUserChanged)
      << connect(m_allGroup, &QCheckBox::clicked, this, &DialogWidgetNodeAccessInfo::sltAllGroupChanged)
      << connect(m_allOther, &QCheckBox::clicked, this, &DialogWidgetNodeAccessInfo::sltAllOtherChanged);
}

void DialogWidgetNodeAccessInfo::disconnectSignals()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_editingConnections))
        disconnect(connection);
    m_editingConnections.clear();
    for (DialogWidgetNodeAccessInfoSinglePermission* row : std::as_const(m_rows))
        row->setConnected(false);
}

// Derives the three header boxes from the rows, so they hold no state of their own. A click on a
// partly checked box moves it on to checked, which fills the column. Setting the state here emits
// no clicked signal and so does not come back to the sltAll slots.
void DialogWidgetNodeAccessInfo::updateAllBoxes()
{
    const struct {
        QCheckBox* box;
        int column;
    } columns[] = {{m_allOwner, ownerColumn}, {m_allGroup, groupColumn}, {m_allOther, otherColumn}};
    for (const auto& entry : columns) {
        const int count = int(std::count_if(m_rows.cbegin(), m_rows.cend(), [&entry](const auto* row) {
            return (row->checkedColumns() & entry.column) != 0;
        }));
        const Qt::CheckState state = allBoxState(count, rowCount);
        // Partly checked is a state the user sees, not one the user can pick.
        entry.box->setTristate(state == Qt::PartiallyChecked);
        entry.box->setCheckState(state);
    }
}

void DialogWidgetNodeAccessInfo::sltNamespaceInfoSpecifiedChanged(bool checked)
{
    setAllEnabled(checked);
    // Enabling everything also opens the columns of choosers that stand at nobody; these calls
    // close them again. Switching off needs no such step.
    if (checked) {
        sltUserChanged(m_ownerChooser->currentIndex());
        sltGroupChanged(m_groupChooser->currentIndex());
    }
}

// Leaves m_specifyBox alone, and ignores what the choosers say; where the form is to be edited,
// sltUserChanged and sltGroupChanged must follow.
void DialogWidgetNodeAccessInfo::setAllEnabled(bool on)
{
    for (DialogWidgetNodeAccessInfoSinglePermission* row : std::as_const(m_rows))
        row->setEnabled(on);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_allOwner, m_allGroup, m_allOther, m_signingBox,
                                                           m_encryptionBox, m_ownerChooser, m_groupChooser})
        widget->setEnabled(on);
    for (QLabel* label : classLabels())
        label->setEnabled(on);
    for (QWidget* label : std::as_const(m_fixedLabels))
        label->setEnabled(on);
}

void DialogWidgetNodeAccessInfo::sltModified()
{
    // The signal goes out once per loaded value, while the header boxes are refreshed on each
    // change.
    if (!m_modified)
        emit modified();
    m_modified = true;
    updateAllBoxes();
}

void DialogWidgetNodeAccessInfo::reapplyChoices()
{
    // A refill gives every entry back; the greying of both choosers follows
    // their choices again.
    sltUserChanged(m_ownerChooser->currentIndex());
    sltGroupChanged(m_groupChooser->currentIndex());
}

void DialogWidgetNodeAccessInfo::sltUserChanged(int index)
{
    chooserChanged(index, m_groupChooser, ownerColumn, m_allOwner);
}

void DialogWidgetNodeAccessInfo::sltGroupChanged(int index)
{
    chooserChanged(index, m_ownerChooser, groupColumn, m_allGroup);
}

void DialogWidgetNodeAccessInfo::chooserChanged(int index, ComboBoxDisableItems* otherChooser, int column,
                                                QCheckBox* allBox)
{
    // The same role cannot be both.
    if (m_mode == RolesMode) {
        // Both choosers list the same names, so one index is the same role in both. Moving the
        // first role from 2 to 3 first frees entry 2 in the other list and then greys entry 3.
        // Entry 0 is never greyed, so both may stand at nobody.
        otherChooser->setAllItemsEnabled(true);
        if (index > 0)
            otherChooser->setItemEnabled(index, false);
    }
    // A refill of a register may land here while the form is not editable.
    const bool enabled = index > 0 && m_specifyBox->isChecked() && !m_readOnly;
    // Only whether the boxes can be clicked changes; their checks stay. The column for others has
    // no chooser and is left to setAllEnabled.
    for (DialogWidgetNodeAccessInfoSinglePermission* row : std::as_const(m_rows))
        row->setColumnEnabled(column, enabled);
    allBox->setEnabled(enabled);
}

// Clearing is done last and wins over setting. Setting 3 turns a row at 4 into 7; clearing 6 turns
// 7 into 1.
void DialogWidgetNodeAccessInfo::changeRows(int set, int clear)
{
    for (DialogWidgetNodeAccessInfoSinglePermission* row : std::as_const(m_rows))
        row->setCheckedColumns((row->checkedColumns() | set) & ~clear);
}

// Applies to all rows what a click on one owner box does in the two named modes, so the two must
// be changed together. Unchecking the first role keeps the second but takes the right from others;
// unchecking the user clears all three columns.
void DialogWidgetNodeAccessInfo::sltAllUserChanged(bool checked)
{
    if (checked)
        changeRows(ownerColumn, 0);
    else
        changeRows(0, m_mode == RolesMode ? ownerColumn | otherColumn : allColumns);
    // Needed because changeRows makes the row boxes emit nothing; it also brings the other two
    // header boxes up to date.
    sltModified();
}

void DialogWidgetNodeAccessInfo::sltAllGroupChanged(bool checked)
{
    // With users and groups the owner is filled along with the group; with roles only the group
    // column is.
    if (checked)
        changeRows(m_mode == RolesMode ? groupColumn : ownerColumn | groupColumn, 0);
    else
        changeRows(0, groupColumn | otherColumn);
    sltModified();
}

void DialogWidgetNodeAccessInfo::sltAllOtherChanged(bool checked)
{
    if (checked)
        changeRows(allColumns, 0);
    else
        changeRows(0, otherColumn);
    sltModified();
}

void DialogWidgetNodeAccessInfo::sltUserModifiedOrAdded()
{
    if (m_mode != UsersAndGroupsMode)
        return;
    // The choice is put back by index, as that is the id: a renamed user stays chosen under the
    // new name.
    const int index = m_ownerChooser->currentIndex();
    fillOwnerChooser();
    m_ownerChooser->setCurrentIndex(index);
}

namespace {

// Falls back to entry 0, the one for nobody, when the text is gone. The case must match, so names
// that differ only in case are not mixed up.
void selectText(ComboBoxDisableItems* chooser, const QString& text)
{
    const int index = chooser->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    chooser->setCurrentIndex(index < 0 ? 0 : index);
}

} // namespace

void DialogWidgetNodeAccessInfo::sltUserDeleted()
{
    if (m_mode != UsersAndGroupsMode)
        return;
    // Here the text is kept, not the index, because a deletion can move later names up: in a list
    // A, B, C, removing B takes C from index 3 to 2. It must be read before the refill clears it.
    const QString text = m_ownerChooser->currentText();
    fillOwnerChooser();
    selectText(m_ownerChooser, text);
}

void DialogWidgetNodeAccessInfo::sltGroupModifiedOrAdded()
{
    const int group = m_groupChooser->currentIndex();
    fillGroupChooser();
    m_groupChooser->setCurrentIndex(group);
    if (m_mode == RolesMode) {
        const int owner = m_ownerChooser->currentIndex();
        fillOwnerChooser();
        m_ownerChooser->setCurrentIndex(owner);
    }
    // Refilling the owner chooser after the group chooser drops the greying that the group choice
    // had set in it, so both are applied once more at the end.
    reapplyChoices();
}

void DialogWidgetNodeAccessInfo::sltGroupDeleted()
{
    const QString group = m_groupChooser->currentText();
    fillGroupChooser();
    selectText(m_groupChooser, group);
    // With roles both choosers list groups, so a deleted group may have been the choice in either
    // and both are refilled.
    if (m_mode == RolesMode) {
        const QString owner = m_ownerChooser->currentText();
        fillOwnerChooser();
        selectText(m_ownerChooser, owner);
    }
    reapplyChoices();
}
