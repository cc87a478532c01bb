/*
 * Searches the program folder and its subfolders for template set files and offers those that can
 * be read in a combo box, by name with the path as item data. The search order becomes the order
 * of the rows, so the first readable set found is the initial choice. A change of row reads the
 * file again for its tooltip and announces the path.
 */
#include "widgets/fields/dialogwidgettemplatesetbox.h"

#include "core/values/settingsaccessors.h"
#include "project/templatesetinfo.h"
#include "project/templatesetreader.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QSet>

#include <memory>

namespace {

// The walk's debug lines stay off unless the category is switched on: a large
// tree would fill the log at every construction.
Q_LOGGING_CATEGORY(templateSetSearch, "quorvelle.templatesets", QtInfoMsg)

void searchFolder(const QString& folder, QSet<QString>& visited, QStringList& found)
{
    // A link to a parent folder (or a loop of links) would lead here again.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // The canonical path is empty for a folder that does not exist or a dangling link, which ends
    // the walk here too.
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    // Must be noted before the subfolders are walked, or a link back to this folder would recurse
    // without end.
    visited.insert(canonical);

    qCDebug(templateSetSearch).noquote() << "Current dir:" << QStringLiteral("\"%1\"").arg(folder);
    // One listing serves both: the sets first, then the subfolders, each in
    // name order ignoring case.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QStringList subfolders;
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name.endsWith(QLatin1String(".vo2set"), Qt::CaseInsensitive)) {
            qCDebug(templateSetSearch).noquote() << "Adding:" << QStringLiteral("\"%1\"").arg(name);
            // Built from the folder as it was given, not from its canonical path, so results keep
            // the caller's spelling of the start folder.
            found.append(folder + QLatin1Char('/') + name);
        }
        if (entry.isDir())
            subfolders.append(name);
    }
    // Runs after the listing is done, so a folder's own sets precede deeper ones: "z.vo2set" comes
    // before "a/b.vo2set".
    for (const QString& name : std::as_const(subfolders))
        searchFolder(folder + QLatin1Char('/') + name, visited, found);
}

} // namespace

QStringList DialogWidgetTemplateSetBox::findTemplateSetFiles(const QString& folder)
{
    QSet<QString> visited;
    QStringList found;
    searchFolder(folder, visited, found);
    return found;
}

DialogWidgetTemplateSetBox::DialogWidgetTemplateSetBox(QWidget* parent)
    : QWidget(parent), m_comboBox(new QComboBox(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_comboBox);
    setFocusProxy(m_comboBox);

    for (const QString& path : findTemplateSetFiles(programFolder())) {
        TemplateSetReader reader;
        // The reader hands over a raw pointer that is owned here. A set that does not read or has
        // no name is skipped and gets no row.
        const std::unique_ptr<TemplateSetInfo> info(reader.read(path));
        if (!info || info->name().isEmpty()) {
            qCDebug(templateSetSearch).noquote() << "TemplateSetReader::read failed.";
            continue;
        }
        m_comboBox->addItem(info->name(), path);
    }
    if (m_comboBox->count() > 0)
        sltTemplateSetChanges(0);
    connect(m_comboBox, &QComboBox::currentIndexChanged, this, &DialogWidgetTemplateSetBox::sltTemplateSetChanges);
}

QString DialogWidgetTemplateSetBox::templateSetPath() const
{
    return m_comboBox->currentData(Qt::UserRole).toString();
}

void DialogWidgetTemplateSetBox::setTemplateSet(const QString& name)
{
    // An unknown name, or one that differs in case, leaves the selection as it is; of several sets
    // with the same name the first is chosen.
    const int index = m_comboBox->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_comboBox->setCurrentIndex(index);
}

void DialogWidgetTemplateSetBox::sltTemplateSetChanges(int index)
{
    const QString path = m_comboBox->itemData(index, Qt::UserRole).toString();
    TemplateSetReader reader;
    const std::unique_ptr<TemplateSetInfo> info(reader.read(path));
    // The tooltip needs a readable file, but the path is announced either way.
    if (info)
        m_comboBox->setToolTip(info->toolTip());
    emit sigTemplateSetChanged(path);
}
