/*
 * Lets the user tick models of the project and writes them together into one NodeSet2 XML file.
 * The constructor builds one check box for each model that is not a base model, restores the last
 * file and ticks, and then connects the fields to sltCheckDialog(), which alone decides whether OK
 * is enabled. accept() relies on that state, settles whether an existing file may be replaced,
 * exports, and stores the choices only after success. The box texts are the namespace URIs
 * themselves, so they serve as display, as stored value and as the writer's input.
 */
#include "dialogs/dialogexportmultiplemodels.h"

#include "core/values/askuser.h"
#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"
#include "dialogs/replacefilequestion.h"
#include "formats/nodeset/ownnodesetfile.h"
#include "formats/nodeset/xmlwriternewschema.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "widgets/fields/dialogrows.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/filedialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QSettings>
#include <QVBoxLayout>

namespace {

const QString Group = QStringLiteral("MultipleNamespaces");
const QString LastFilename = QStringLiteral("LastFilename");
const QString SelectedNamespaces = QStringLiteral("SelectedNamespaces");

} // namespace

DialogExportMultipleModels::DialogExportMultipleModels(ProjectModel* project, QWidget* parent)
    : QDialog(parent), m_project(project)
{
    initLayout();
}

// Runs once, from the constructor: it installs the dialog's layout and appends to m_namespaces
// without clearing it.
void DialogExportMultipleModels::initLayout()
{
    setWindowTitle(tr("Export multiple models"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("The selected namespaces will be exported."), this));

    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(Group);
    const QStringList selected = settings->value(SelectedNamespaces).toStringList();
    const QString last = settings->value(LastFilename).toString();
    settings->endGroup();
    // Ticks are matched by URI, so a remembered namespace whose model is not in this project is
    // simply passed over. The next successful export replaces the remembered list with the boxes
    // ticked then.
    const QSet<QString> ticked(selected.begin(), selected.end());

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* boxes = new QWidget(scroll);
    auto* boxLayout = new QVBoxLayout(boxes);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    // A null project gives no boxes; nothing can be ticked then, and OK stays disabled.
    const QList<ProjectModelNodeModel*> models = m_project ? m_project->models() : QList<ProjectModelNodeModel*>();
    for (ProjectModelNodeModel* entry : models) {
        if (ProjectModel::isBaseModelFile(entry->fileName()))
            continue;
        auto* box = new QCheckBox(entry->namespaceUri(), boxes);
        box->setChecked(ticked.contains(entry->namespaceUri()));
        boxLayout->addWidget(box);
        m_namespaces.append(box);
    }
    // Takes up the spare height, so that a few boxes stay together at the top of the scroll area.
    boxLayout->addStretch();
    scroll->setWidget(boxes);
    layout->addWidget(scroll);

    auto* fileLabel = new QLabel(tr("File name"), this);
    fileLabel->setWhatsThis(tr("Filename of the NodeSet2 XML file"));
    layout->addWidget(fileLabel);
    auto* fileRow = new QHBoxLayout;
    m_fileName = new QLineEdit(this);
    fileRow->addWidget(m_fileName);
    auto* fileButton = new QPushButton(QStringLiteral("..."), this);
    fileButton->setMaximumWidth(40);
    fileRow->addWidget(fileButton);
    layout->addLayout(fileRow);

    auto* locationLabel = new QLabel(tr("Location"), this);
    locationLabel->setWhatsThis(tr("Location of the NodeSet2 XML file"));
    layout->addWidget(locationLabel);
    m_location = new DialogWidgetDirectory(QString(), this);
    layout->addWidget(m_location);

    QList<QPushButton*> buttons;
    layout->addLayout(dialogButtonRow(this, {tr("&Ok"), tr("&Cancel")}, buttons));
    // Kept as a member because sltCheckDialog() enables it and accept() reads its state; it must
    // be set before the first check.
    m_ok = buttons.at(0);
    connect(m_ok, &QPushButton::clicked, this, &DialogExportMultipleModels::accept);
    connect(buttons.at(1), &QPushButton::clicked, this, &QDialog::reject);

    // The fields are filled before the signals are connected, so no check runs on a half-filled
    // form. The explicit call at the end sets the first state of OK.
    if (!last.isEmpty())
        setFields(last);
    connect(m_fileName, &QLineEdit::textChanged, this, &DialogExportMultipleModels::sltCheckDialog);
    connect(m_location, &DialogWidgetDirectory::sigFileChanged, this, &DialogExportMultipleModels::sltCheckDialog);
    for (QCheckBox* box : std::as_const(m_namespaces))
        connect(box, &QCheckBox::stateChanged, this, &DialogExportMultipleModels::sltCheckDialog);
    connect(fileButton, &QPushButton::clicked, this, &DialogExportMultipleModels::sltFilenameDialogClicked);
    sltCheckDialog();
}

// Splits at the last "/": "/data/out/set.xml" gives the name "set.xml" and the folder "/data/out".
// A path without "/" gives only a name and an empty folder. Callers pass "/" separators; a
// backslash would stay part of the name.
void DialogExportMultipleModels::setFields(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    m_fileName->setText(parts.last());
    m_location->setText(parts.mid(0, parts.size() - 1).join(QLatin1Char('/')));
}

// Joins folder and name with exactly one added "/" where needed, and adds ".xml" unless the path
// ends with it in lower case: "/data" and "set" give "/data/set.xml". QDir::fromNativeSeparators()
// converts backslashes only on Windows, so the replacement after it does so on the other
// platforms.
QString DialogExportMultipleModels::exportPath() const
{
    QString path = m_location->text();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += m_fileName->text();
    if (!path.endsWith(QLatin1String(".xml")))
        path += QStringLiteral(".xml");
    // A path typed the Windows way names the same file.
    return QDir::fromNativeSeparators(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QStringList DialogExportMultipleModels::selectedNamespaces() const
{
    QStringList uris;
    for (QCheckBox* box : m_namespaces) {
        if (box->isChecked())
            uris.append(box->text());
    }
    return uris;
}

// OK needs an existing folder, a file name and at least one tick. The blank folder is ruled out
// first because QDir takes an empty path as the working folder, which would pass the existence
// test.
void DialogExportMultipleModels::sltCheckDialog()
{
    const QString location = m_location->lineEdit()->text();
    bool ticked = false;
    for (QCheckBox* box : std::as_const(m_namespaces))
        ticked = ticked || box->isChecked();
    m_ok->setEnabled(!location.trimmed().isEmpty() && QDir(cleanFieldPath(location)).exists()
                     && !m_fileName->text().isEmpty() && ticked);
}

void DialogExportMultipleModels::sltFilenameDialogClicked()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::SaveFile;
    request.parent = this;
    request.caption = tr("XML Filename");
    request.startPath = m_location->text();
    request.filter = tr("NodeSet2 *.xml");
    const QString chosen = askForPath(request);
    // An empty answer clears the name; the textChanged signal then runs sltCheckDialog(), which
    // disables OK.
    if (chosen.isEmpty()) {
        m_fileName->clear();
        return;
    }
    setFields(QDir::fromNativeSeparators(chosen));
}

void DialogExportMultipleModels::accept()
{
    // As a public slot this can be called without the button, so the button's state is checked
    // again here.
    if (!m_ok->isEnabled())
        return;
    const QString path = exportPath();
    const QStringList uris = selectedNamespaces();
    // The question comes before the writer runs, so a refusal leaves the existing file untouched
    // and the dialog open.
    if (QFileInfo::exists(path) && !mayReplace(path))
        return;
    XmlWriterNewSchema writer;
    if (!writer.exportModels(path, uris)) {
        // The dialog stays open and remembers nothing: the user may choose
        // another file.
        const QString text = tr("The models could not be exported to %1.").arg(path);
        tracePrintLine(text, 0);
        askUser(QuestionKind::Warning, tr("Export multiple models"), text);
        return;
    }
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(Group);
    // The completed path is stored, not the typed text, so the next dialog shows the name with its
    // ".xml".
    settings->setValue(LastFilename, path);
    settings->setValue(SelectedNamespaces, uris);
    settings->endGroup();
    QDialog::accept();
}

bool DialogExportMultipleModels::mayReplace(const QString& path)
{
    // Read only as far as its head. What another tool wrote (the XML a model
    // came from, a shipped model) is never replaced.
    if (!isOwnNodeSetFile(path)) {
        const QString text = tr("%1 is not replaced: it is a file this program did not export (such as a model's own "
                                "NodeSet XML or a shipped one), and an export never replaces one.")
                                 .arg(path);
        tracePrintLine(text, 0);
        askUser(QuestionKind::Warning, tr("Export multiple models"), text);
        m_fileName->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Asked only once the file is known to be the program's own. After either refusal the focus
    // goes to the file name, where another one can be typed.
    if (askToReplaceFile(tr("The file %1 already exists.").arg(path), tr("Do you want to replace it?")))
        return true;
    m_fileName->setFocus(Qt::OtherFocusReason);
    return false;
}
