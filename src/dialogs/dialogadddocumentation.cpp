/*
 * Collects the path of a documentation file and a table of prefixes with their namespace indexes,
 * which the caller reads back afterwards. The path is split into a folder field and a name field;
 * filePath joins them, and a change in either runs checkFilename, which switches OK. The table
 * grows as it is filled, and its delegate offers a namespace chooser for the index column. The
 * folder is read from the user settings when the dialog is built and written back only when it is
 * accepted.
 */
#include "dialogs/dialogadddocumentation.h"

#include "core/values/settingsaccessors.h"
#include "widgets/fields/dialogrows.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/dialogwidgetnamespacebrowsename.h"
#include "widgets/fields/filedialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString SettingsGroup = QStringLiteral("AddDocumentation");
const QString LastPathKey = QStringLiteral("LastPath");
constexpr int PrefixColumn = 0;
constexpr int IndexColumn = 1;

// The text of an index cell as a namespace index; false when it is none.
bool indexOf(const QString& text, quint16& index)
{
    bool ok = false;
    // Base 10 refuses text such as "0x10". The range check is needed because the cast would wrap:
    // 65535 passes, but 65536 would turn into 0. On failure the caller's index stays as it was.
    const uint value = text.toUInt(&ok, 10);
    if (!ok || value > 0xFFFF)
        return false;
    index = quint16(value);
    return true;
}

} // namespace

DialogAddDocumentation::DialogAddDocumentation(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Add Documentation"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);

    auto* fileLabel = new QLabel(tr("File name"), this);
    fileLabel->setWhatsThis(tr("Filename of the documentation"));
    layout->addWidget(fileLabel);
    auto* fileRow = new QHBoxLayout;
    m_fileName = new QLineEdit(this);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setMaximumWidth(40);
    fileRow->addWidget(m_fileName);
    fileRow->addWidget(browse);
    layout->addLayout(fileRow);

    auto* locationLabel = new QLabel(tr("Location"), this);
    locationLabel->setWhatsThis(tr("Location of the documentation file."));
    layout->addWidget(locationLabel);
    QString lastPath;
    {
        // On the first run the key is unset and the location starts out empty.
        const std::unique_ptr<QSettings> settings = openUserSettings();
        settings->beginGroup(SettingsGroup);
        lastPath = settings->value(LastPathKey, QString()).toString();
        settings->endGroup();
    }
    m_location = new DialogWidgetDirectory(lastPath, this);
    layout->addWidget(m_location);

    layout->addWidget(new QLabel(tr("Namespace Mappings"), this));
    m_mappings = new QTableWidget(1, 2, this);
    m_mappings->setHorizontalHeaderLabels({tr("Prefix"), tr("NamespaceIndex")});
    // A view does not take ownership of its delegate, so the table is made its parent to have it
    // deleted with the table.
    m_mappings->setItemDelegate(new DialogAddDocumentationDelegate(m_mappings));
    layout->addWidget(m_mappings);

    m_ok = addOkCancelRow(this, layout).ok;

    connect(browse, &QPushButton::clicked, this, &DialogAddDocumentation::sltDialogButtonClicked);
    connect(m_mappings, &QTableWidget::itemChanged, this, &DialogAddDocumentation::sltItemChanged);
    connect(m_fileName, &QLineEdit::textChanged, this, &DialogAddDocumentation::checkFilename);
    connect(m_location, &DialogWidgetDirectory::sigFileChanged, this, &DialogAddDocumentation::checkFilename);
    // No change signal has arrived yet, so the first state of OK and of the text colour is set by
    // hand. The call needs the name field, the location and the OK button to exist.
    checkFilename();
}

DialogAddDocumentation::~DialogAddDocumentation() = default;

QString DialogAddDocumentation::filePath() const
{
    // With "docs" as location, "a.dox" as name and "/work" as current folder, the path grows from
    // "docs/" to "docs/a.dox" and ends as "/work/docs/a.dox".
    QString path = m_location->text();
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QDir::separator()))
        path += QLatin1Char('/');
    path += m_fileName->text();
    if (QDir::isRelativePath(path))
        path = QDir::currentPath() + QLatin1Char('/') + path;
    return QDir::cleanPath(path);
}

QMap<QString, quint16> DialogAddDocumentation::namespacePrefixes() const
{
    QMap<QString, quint16> prefixes;
    for (int row = 0; row < m_mappings->rowCount(); ++row) {
        // QTableWidget returns null for a cell that was never filled, so both items are tested
        // before their text. Rows that are incomplete, the spare last one included, are passed
        // over without a message.
        const QTableWidgetItem* prefix = m_mappings->item(row, PrefixColumn);
        const QTableWidgetItem* index = m_mappings->item(row, IndexColumn);
        quint16 ns = 0;
        if (prefix && index && !prefix->text().isEmpty() && indexOf(index->text(), ns))
            prefixes.insert(prefix->text(), ns);
    }
    return prefixes;
}

void DialogAddDocumentation::checkFilename()
{
    const bool exists = QFile::exists(filePath());
    m_ok->setEnabled(exists);
    // Starting from the application's palette each time makes the red disappear as soon as the
    // file exists.
    QPalette palette = QApplication::palette(m_fileName);
    if (!exists)
        palette.setColor(QPalette::All, QPalette::Text, Qt::red);
    m_fileName->setPalette(palette);
}

void DialogAddDocumentation::sltItemChanged(QTableWidgetItem* item)
{
    // Clearing a cell cannot complete the table, so it adds no row.
    if (!item || item->text().isEmpty())
        return;
    // One empty cell anywhere is enough to stop. After a prefix is entered in the first row
    // nothing happens; once its index is entered too, a second row appears.
    for (int row = 0; row < m_mappings->rowCount(); ++row) {
        for (int column = 0; column < m_mappings->columnCount(); ++column) {
            const QTableWidgetItem* cell = m_mappings->item(row, column);
            if (!cell || cell->text().isEmpty())
                return;
        }
    }
    // The new row has no items yet, so inserting it does not emit itemChanged and this slot is not
    // entered again.
    m_mappings->insertRow(m_mappings->rowCount());
}

void DialogAddDocumentation::sltDialogButtonClicked()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::OpenFile;
    request.parent = this;
    request.caption = tr("Documentation File");
    request.startPath = m_location->text();
    request.filter = tr("Documentation File *.dox");
    const QString path = askForPath(request);
    // An empty path means that nothing was chosen; both fields keep their text.
    if (path.isEmpty())
        return;
    // "/docs/a.dox" is split into "a.dox" and "/docs". For "/a.dox" the location becomes empty,
    // and filePath puts the slash back in front of the name.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    m_fileName->setText(path.mid(slash + 1));
    m_location->setText(slash < 0 ? QString() : path.left(slash));
}

void DialogAddDocumentation::accept()
{
    {
        const std::unique_ptr<QSettings> settings = openUserSettings();
        settings->beginGroup(SettingsGroup);
        // The location is stored as it stands in the field, not as the absolute path that filePath
        // makes of it.
        settings->setValue(LastPathKey, m_location->text());
        settings->endGroup();
    }
    QDialog::accept();
}

QWidget* DialogAddDocumentationDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                      const QModelIndex& index) const
{
    // The prefix column keeps the standard text editor.
    if (!index.isValid() || !index.model() || index.column() != IndexColumn)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* chooser = new DialogWidgetNamespaceBrowseName(parent);
    quint16 ns = 0;
    // An empty cell or one without a valid index starts the chooser at namespace 0.
    if (!indexOf(index.data(Qt::EditRole).toString(), ns))
        ns = 0;
    chooser->setNamespaceIndex(ns);
    return chooser;
}

void DialogAddDocumentationDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                  const QModelIndex& index) const
{
    if (auto* chooser = qobject_cast<DialogWidgetNamespaceBrowseName*>(editor); chooser && index.column() == IndexColumn)
        model->setData(index, QString::number(chooser->namespaceIndex()), Qt::EditRole);
    QStyledItemDelegate::setModelData(editor, model, index);
}
