/*
 * Shows a form for one model's HTML export and keeps the answers in the user's settings. The
 * constructor builds the form at once and fills the fields from the stored values; the getters
 * read the widgets back and complete what was typed. accept() stores the results of those same
 * getters, so the remembered values equal what the getters return, and then closes the dialog.
 * Reading and writing share one settings group and keyOf(), so a key changed on one side must be
 * changed on the other.
 */
#include "dialogs/dialogexporthtml.h"

#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "widgets/fields/dialogrows.h"
#include "widgets/fields/dialogwidgetfilename.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString Group = QStringLiteral("HtmlDocumentation");
const QString Prefix = QStringLiteral("Prefix");
const QString Doxyfile = QStringLiteral("Doxyfile");

// The keys of a namespace stand in its own subgroup; those of no namespace in
// the group itself.
QString keyOf(const QString& namespaceUri, const QString& key)
{
    return namespaceUri.isEmpty() ? key : namespaceUri + QLatin1Char('/') + key;
}

// Label and field get the same help text, so What's This answers on either of them.
QLabel* addCaptioned(QVBoxLayout* layout, const QString& text, const QString& whatsThis, QWidget* field,
                     QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWhatsThis(whatsThis);
    field->setWhatsThis(whatsThis);
    layout->addWidget(label);
    layout->addWidget(field);
    return label;
}

} // namespace

DialogExportHtml::DialogExportHtml(const QString& namespaceUri, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_namespaceUri(namespaceUri)
{
    // The settings keys depend on m_namespaceUri, so it has to be set before the form is built.
    buildForm();
}

void DialogExportHtml::buildForm()
{
    setWindowTitle(tr("Export HTML documentation"));
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(Group);
    // -1 stands for no namespace; neither the default prefix of index 0 nor the table of other
    // prefixes applies then.
    const int ns = m_namespaceUri.isEmpty() ? -1 : namespaceIndex(m_namespaceUri);
    auto* layout = new QVBoxLayout(this);

    m_fileName = new QLineEdit(
        settings->value(keyOf(m_namespaceUri, QStringLiteral("Filename")), QStringLiteral("doc4_uainformationmodels.dox"))
            .toString(),
        this);
    addCaptioned(layout, tr("Filename"), tr("Filename of the documentation root file"), m_fileName, this);
    m_location = new DialogWidgetDirectory(settings->value(keyOf(m_namespaceUri, QStringLiteral("LastPath"))).toString(),
                                           this);
    addCaptioned(layout, tr("Location"), tr("Location of the HTML documentation"), m_location, this);
    // The default counts only while no prefix is stored; a stored empty prefix wins over it.
    const QString defaultPrefix = ns == 0 ? QStringLiteral("OpcUa") : QString();
    m_prefix = new QLineEdit(settings->value(keyOf(m_namespaceUri, Prefix), defaultPrefix).toString(), this);
    addCaptioned(layout, tr("Prefix"), tr("Prefix used for the subpages"), m_prefix, this);

    // One row for each namespace with a lower index: at index 3 the rows are 0, 1 and 2. The model
    // itself has its own prefix field. Without lower namespaces m_otherPrefixes stays null, which
    // prefixes() has to allow for.
    if (ns > 0) {
        m_otherPrefixes = new QTableWidget(ns, 2, this);
        m_otherPrefixes->setHorizontalHeaderLabels({tr("NamespaceUri"), tr("Prefix")});
        for (int row = 0; row < ns; ++row) {
            const QString uri = namespaceUri(quint16(row));
            auto* uriItem = new QTableWidgetItem(uri);
            // Without the editable flag the URI cannot be typed over; prefixes() uses it as the
            // key.
            uriItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            m_otherPrefixes->setItem(row, 0, uriItem);
            m_otherPrefixes->setItem(row, 1, new QTableWidgetItem(settings->value(keyOf(uri, Prefix)).toString()));
        }
        m_otherPrefixes->resizeColumnsToContents();
        addCaptioned(layout, tr("Other prefixes"), tr("Prefixes of referenced models used for linking"),
                     m_otherPrefixes, this);
    }

    // A model with no Doxyfile of its own falls back to the one stored in the group itself, which
    // accept() renews whenever a Doxyfile is given.
    QString doxyfile = settings->value(keyOf(m_namespaceUri, Doxyfile)).toString();
    if (doxyfile.isEmpty())
        doxyfile = settings->value(Doxyfile).toString();
    m_doxyfile = new DialogWidgetFilename(doxyfile, this);
    layout->addWidget(m_doxyfile);

    QList<QPushButton*> buttons;
    layout->addLayout(dialogButtonRow(this, {tr("&Ok"), tr("&Cancel")}, buttons));
    connect(buttons.at(0), &QPushButton::clicked, this, &DialogExportHtml::accept);
    connect(buttons.at(1), &QPushButton::clicked, this, &QDialog::reject);

    // The geometry has one key for the whole group, so the dialogs of all models share it.
    const QVariant geometry = settings->value(QStringLiteral("Geometry"));
    if (geometry.isValid())
        restoreGeometry(geometry.toByteArray());
    settings->endGroup();
}

// The test is case-sensitive: "model" becomes "model.dox", and "model.DOX" becomes
// "model.DOX.dox".
QString DialogExportHtml::fileName() const
{
    QString name = m_fileName->text();
    if (!name.endsWith(QLatin1String(".dox")))
        name += QStringLiteral(".dox");
    return name;
}

// A relative path is resolved against the process's current folder: with /work current,
// "out/../html" gives "/work/html".
QString DialogExportHtml::location() const
{
    // The plain field's text: an empty field is the current folder, not "/".
    const QString path = m_location->DialogWidgetFilename::text();
    return QDir::fromNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
}

QString DialogExportHtml::prefix() const
{
    return m_prefix->text();
}

// The map is keyed by URI, so if two rows held the same one, the later row would win.
QMap<QString, QString> DialogExportHtml::prefixes() const
{
    QMap<QString, QString> map;
    if (!m_otherPrefixes)
        return map;
    for (int row = 0; row < m_otherPrefixes->rowCount(); ++row) {
        const QTableWidgetItem* uri = m_otherPrefixes->item(row, 0);
        const QTableWidgetItem* prefix = m_otherPrefixes->item(row, 1);
        if (uri && prefix)
            map.insert(uri->text(), prefix->text());
    }
    return map;
}

QString DialogExportHtml::doxyfile() const
{
    return m_doxyfile->text();
}

void DialogExportHtml::accept()
{
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(Group);
    settings->setValue(keyOf(m_namespaceUri, QStringLiteral("Filename")), fileName());
    settings->setValue(keyOf(m_namespaceUri, QStringLiteral("LastPath")), location());
    settings->setValue(keyOf(m_namespaceUri, Prefix), prefix());
    settings->setValue(keyOf(m_namespaceUri, Doxyfile), doxyfile());
    // The last file used is offered to the next model without one.
    if (!doxyfile().isEmpty())
        settings->setValue(Doxyfile, doxyfile());
    const QMap<QString, QString> others = prefixes();
    // An emptied cell is skipped and leaves the stored prefix as it was. A filled one is written
    // under the other model's own key, the same one that model's dialog reads for its prefix
    // field.
    for (auto it = others.constBegin(); it != others.constEnd(); ++it) {
        if (!it.key().isEmpty() && !it.value().isEmpty())
            settings->setValue(keyOf(it.key(), Prefix), it.value());
    }
    // Saved only on this path; Cancel leaves the former geometry in place.
    settings->setValue(QStringLiteral("Geometry"), saveGeometry());
    settings->endGroup();
    QDialog::accept();
}
