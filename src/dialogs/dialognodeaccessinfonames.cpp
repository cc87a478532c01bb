/*
 * Shows the registered names in one-column tables, where row n stands for number n + 1 of the
 * registry. Each edit passes through sltItemChanged(), which recolours repeated names and keeps a
 * blank row available for a new one. accept() refuses while a table it checks holds a repeated
 * name, and otherwise has apply() turn the difference between table and registry into renames,
 * removals and additions.
 */
#include "dialogs/dialognodeaccessinfonames.h"

#include "core/model/usermanagerment.h"
#include "core/values/settingsaccessors.h"

#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <vector>

namespace {

// Roles mode: only the groups table, which then holds roles.
bool rolesMode()
{
    return nodeAccessInfoMode() == 0;
}

QString cellText(const QTableWidget* table, int row)
{
    // Covers a row past the end as well as a cell that never received an item, such as the blank
    // row; both read as empty.
    const QTableWidgetItem* item = row < table->rowCount() ? table->item(row, 0) : nullptr;
    return item ? item->text() : QString();
}

} // namespace

DialogNodeAccessInfoNames::DialogNodeAccessInfoNames(QWidget* parent) : DialogBase(parent)
{
    // Has to run in this constructor: while the base class is being constructed, virtual calls do
    // not reach the overrides of this class.
    setupDialog();
}

DialogNodeAccessInfoNames::~DialogNodeAccessInfoNames()
{
    // Done here for the same reason as the setup: in the base destructor geometrySettings() would
    // no longer resolve to this class.
    saveWindowGeometry();
}

void DialogNodeAccessInfoNames::geometrySettings(QString& group, QString& key)
{
    group = rolesMode() ? QStringLiteral("DialogNodeAccessInfoRoles") : QStringLiteral("DialogNodeAccessInfoGroups");
    key = QStringLiteral("Geometry");
}

QTableWidget* DialogNodeAccessInfoNames::createTable(const QString& header, const QStringList& names)
{
    // The extra row is the blank one for a new name; it has no item until something is typed.
    auto* table = new QTableWidget(int(names.size()) + 1, 1, this);
    table->setHorizontalHeaderLabels({header});
    table->horizontalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int row = 0; row < names.size(); ++row)
        table->setItem(row, 0, new QTableWidgetItem(names.at(row)));
    // Connected only after the rows are filled, so loading the names does not run sltItemChanged()
    // for each of them.
    connect(table, &QTableWidget::itemChanged, this, &DialogNodeAccessInfoNames::sltItemChanged);
    return table;
}

void DialogNodeAccessInfoNames::createContents(QVBoxLayout* layout)
{
    const bool roles = rolesMode();
    setWindowTitle(nodeAccessInfoMode() == 1 ? tr("Users and Groups for NodeAccessInfo")
                                             : tr("Roles for NodeAccessInfo"));
    auto* usersLabel = new QLabel(tr("Users"), this);
    layout->addWidget(usersLabel);
    m_users = createTable(tr("User Name"), UserManagerment::users()->names());
    layout->addWidget(m_users);
    auto* groupsLabel = new QLabel(roles ? tr("Roles") : tr("Groups"), this);
    layout->addWidget(groupsLabel);
    m_groups = createTable(roles ? tr("Role Name") : tr("Group Name"), UserManagerment::groups()->names());
    layout->addWidget(m_groups);
    if (roles) {
        usersLabel->hide();
        m_users->hide();
        groupsLabel->hide();
    }
}

void DialogNodeAccessInfoNames::sltItemChanged(QTableWidgetItem* item)
{
    // The table is taken from the item, so one slot serves both tables.
    QTableWidget* table = item->tableWidget();
    markDuplicates(table);
    if (item->text().isEmpty())
        return;
    // A row is added only when none is blank. With "a", "b" and a blank row, typing "c" into the
    // blank one adds a fourth row; if "a" had been cleared before, its row would still be blank
    // and nothing would be added.
    for (int row = 0; row < table->rowCount(); ++row) {
        if (cellText(table, row).isEmpty())
            return;
    }
    table->insertRow(table->rowCount());
}

QTableWidgetItem* DialogNodeAccessInfoNames::markDuplicates(QTableWidget* table)
{
    // Counting first lets the second pass colour the first occurrence too: for "a", "b", "a" rows
    // 0 and 2 turn red and the item of row 0 is returned. Blank cells are not counted, so several
    // of them are no duplicates.
    QHash<QString, int> counts;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QString text = cellText(table, row);
        if (!text.isEmpty())
            ++counts[text];
    }
    QTableWidgetItem* first = nullptr;
    // Colouring a cell is a change of it too.
    const QSignalBlocker blocker(table);
    for (int row = 0; row < table->rowCount(); ++row) {
        QTableWidgetItem* item = table->item(row, 0);
        if (!item)
            continue;
        const bool duplicate = counts.value(item->text()) > 1;
        if (duplicate) {
            item->setForeground(Qt::red);
            if (!first)
                first = item;
        } else if (item->data(Qt::ForegroundRole).isValid()) {
            item->setData(Qt::ForegroundRole, QVariant());
        }
    }
    return first;
}

void DialogNodeAccessInfoNames::accept()
{
    const bool roles = rolesMode();
    // Both tables are checked before either is applied, so a repeated group name also holds back
    // the changes to the users.
    for (QTableWidget* table : {m_users, m_groups}) {
        if (roles && table == m_users)
            continue;
        if (QTableWidgetItem* duplicate = markDuplicates(table)) {
            table->setFocus(Qt::OtherFocusReason);
            table->setCurrentItem(duplicate);
            return;
        }
    }
    if (!roles)
        apply(m_users, UserManagerment::users());
    apply(m_groups, UserManagerment::groups());
    QDialog::accept();
}

void DialogNodeAccessInfoNames::apply(QTableWidget* table, UserManagerment* registry)
{
    // This copy of the names is the fixed reference for the whole method: row j belongs to number
    // j + 1 even after renames. If A, B, C, D has rows 1 and 2 cleared, numbers 2 and 3 are
    // collected and removed as 3, then 2.
    const QStringList names = registry->names();
    // Renames go by number, so that two names may trade places; removals
    // follow from the highest number down, so the lower numbers still hold.
    std::vector<quint16> removed;
    for (int j = 0; j < names.size(); ++j) {
        const QString text = cellText(table, j);
        if (text == names.at(j))
            continue;
        if (text.isEmpty())
            removed.push_back(quint16(j + 1));
        else
            registry->renameNumber(quint16(j + 1), text);
    }
    for (auto it = removed.rbegin(); it != removed.rend(); ++it)
        registry->removeNumber(*it);
    // Rows beyond the original names are new entries; blank ones are skipped.
    for (int row = int(names.size()); row < table->rowCount(); ++row) {
        const QString text = cellText(table, row);
        if (!text.isEmpty())
            registry->add(text);
    }
}
