/*
 * Applies a new file name, NamespaceUri and set of model variables to one model of the project.
 * The OK handler first runs the checks and questions that can stop the change, then writes the
 * model itself, then the other models that refer to its URI, and sets the variables last. Until
 * the model's own file is written, a refusal or failure leaves the dialog open with the old
 * settings in force. After that point there is no way back: a referring model that cannot be saved
 * is only reported.
 */
#include "dialogs/dialogrenamemodel.h"

#include "core/model/datatypehelpers.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/publishedmodel.h"
#include "core/model/rodidinode.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"
#include "formats/binary/binaryexporter.h"
#include "project/modelfilenames.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/templatevariable.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/dialogwidgeturl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QSpinBox>

namespace {

const QString Ua = QStringLiteral(".ua");

// Compares case-sensitively and removes the ending once: "plant.ua" becomes "plant", while a name
// with another ending is returned as it is.
QString withoutEnding(const QString& name, const QString& ending)
{
    return name.endsWith(ending) ? name.left(name.size() - ending.size()) : name;
}

// The descriptions a URI change rewrites, kept to be put back.
struct DictionaryDescriptions
{
    // Guarded pointers, since a namespace may lack either dictionary node and a node may be
    // deleted in the meantime; restore() then skips it.
    QPointer<RoDidiNode> binary;
    QPointer<RoDidiNode> xml;
    UaLocalizedText binaryText;
    UaLocalizedText xmlText;

    // Reads the texts at construction, so the object has to be created before the URI is changed.
    explicit DictionaryDescriptions(quint16 ns)
        : binary(binaryTypeDictionaryNode(ns)), xml(xmlTypeDictionaryNode(ns))
    {
        if (binary)
            binaryText = binary->description();
        if (xml)
            xmlText = xml->description();
    }
    void restore() const
    {
        if (binary)
            binary->setDescription(binaryText);
        if (xml)
            xml->setDescription(xmlText);
    }
};

// The published records that name a URI, as they were; renaming the URI
// renames it in each record, so that no file keeps the old one.
struct PublishedRecords
{
    // Holds only the records that rename() changed, each with its namespace index, so restore()
    // leaves the rest alone.
    QList<QPair<quint16, PublishedModel>> before;

    void rename(const QString& from, const QString& to)
    {
        for (int ns = 0; ns < namespaceCount(); ++ns) {
            if (!hasPublishedModel(quint16(ns)))
                continue;
            // A working copy: the stored record changes only through setPublishedModel() below,
            // and only if the URI was found.
            PublishedModel record = publishedModel(quint16(ns));
            bool named = false;
            if (record.model.modelUri == from) {
                record.model.modelUri = to;
                named = true;
            }
            // Other models list the renamed one among their requirements, which is why the loop
            // visits every namespace and not just the model's own.
            for (ModelTableEntry& required : record.requiredModels) {
                if (required.modelUri == from) {
                    required.modelUri = to;
                    named = true;
                }
            }
            if (!named)
                continue;
            // Fetched again because the working copy already carries the new URI; this has to
            // happen before the new record is stored.
            before.append({quint16(ns), publishedModel(quint16(ns))});
            setPublishedModel(quint16(ns), record);
        }
    }
    void restore() const
    {
        for (const auto& record : before)
            setPublishedModel(record.first, record.second);
    }
};

QString fileNameOf(const ProjectModelNodeModel* entry)
{
    return entry->fileName().section(QLatin1Char('/'), -1);
}

} // namespace

DialogRenameModel::DialogRenameModel(ProjectModel* project, ProjectModelNodeModel* entry, QWidget* parent,
                                     Qt::WindowFlags flags)
    : AbstractDialogModel(project, parent, flags), m_entry(entry)
{
    // Filled before the signals are connected. The slots listen to textEdited, which Qt emits for
    // typing but not for setText(), so a name that one slot derives does not count as edited by
    // the user.
    fillForm();
    setWindowTitle(tr("Model Settings"));
    m_startNamespace = ::namespaceIndex(entry->namespaceUri());
    connect(modelNameEdit, &QLineEdit::textEdited, this, &DialogRenameModel::sltModelNameChanged);
    connect(fileNameEdit, &QLineEdit::textEdited, this, &DialogRenameModel::sltFilenameChanged);
    m_fileNameEdited = false;
    m_modelNameEdited = false;
    showInformation(tr("Change the model settings.\nIf a new filename is chosen, a copy of the model is created\nand "
                       "the new file is used in the project.\nIf a new NamespaceUri or filename is chosen, the model "
                       "file is saved.\nThe project file is always saved when confirming with")
                    + QStringLiteral(" \"OK\""));
    hideNamespaceIndex();
    sltModified();
}

void DialogRenameModel::fillForm()
{
    // "models/plant.ua" is split into the file "plant.ua", the location "models" and the model
    // name "plant"; "plant.xml" also gives the name "plant".
    const QString path = m_entry->fileName();
    const QStringList parts = path.split(QLatin1Char('/'));
    const QString file = parts.last();
    fileNameEdit->setText(file);
    locationField->setText(parts.mid(0, parts.size() - 1).join(QLatin1Char('/')));
    modelNameEdit->setText(file.endsWith(Ua) ? withoutEnding(file, Ua) : withoutEnding(file, QStringLiteral(".xml")));

    // For these files the URI row is hidden and the method ends here, so the model variables are
    // not loaded into their widgets.
    if (path.endsWith(QLatin1String(".bsd")) || path.endsWith(QLatin1String(".h.xml"))) {
        namespaceUriField->setEnabled(false);
        namespaceUriField->hide();
        namespaceUriLabel->hide();
        return;
    }
    namespaceUriField->setText(m_entry->namespaceUri());
    const int ns = ::namespaceIndex(m_entry->namespaceUri());
    // variableWidgets and variableNames run in parallel: the same index names the variable and its
    // editor.
    for (int i = 0; i < variableWidgets.size(); ++i) {
        const QString value = ProjectModel::modelVariable(variableNames.at(i), ns);
        QWidget* widget = variableWidgets.at(i);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            edit->setText(value);
        } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            // Only the exact text "true" ticks the box; an empty or any other value clears it.
            box->setChecked(value == QLatin1String("true"));
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // A value that is not among the choices leaves the combo box at its present entry.
            const int at = combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (at >= 0)
                combo->setCurrentIndex(at);
        } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
            // Text that is not a number is read as 0, which the spin box then fits into its own
            // range.
            spin->setValue(value.toInt());
        }
    }
}

void DialogRenameModel::sltModelNameChanged()
{
    // Until the user types a file name, it follows the model name: "My Plant" gives "my_plant.ua".
    if (!m_fileNameEdited) {
        QString file = modelNameEdit->text();
        if (!file.endsWith(Ua))
            file += Ua;
        fileNameEdit->setText(file.toLower().replace(QLatin1Char(' '), QLatin1Char('_')));
    }
    m_modelNameEdited = true;
    sltModified();
}

void DialogRenameModel::sltFilenameChanged()
{
    // The reverse direction: the model name follows the file name until the user has typed a model
    // name. After both fields have been edited, neither changes the other.
    if (!m_modelNameEdited)
        modelNameEdit->setText(withoutEnding(fileNameEdit->text(), Ua));
    m_fileNameEdited = true;
    sltModified();
}

bool DialogRenameModel::isComplete() const
{
    return areModelVariablesComplete() && !modelFilePath().isEmpty() && !namespaceUriField->text().isEmpty()
           && namespaceUriField->isValid();
}

bool DialogRenameModel::confirmNewFile(const QString& path)
{
    // Up to two questions: the notice about copying, which the user can switch off for good, and
    // the one about replacing an existing file, which does not depend on that setting.
    const std::unique_ptr<QSettings> settings = openUserSettings();
    const QString key = QStringLiteral("ModelSettings/FilenameDAA");
    if (!settings->value(key, false).toBool()) {
        UserQuestion question;
        question.kind = QuestionKind::Information;
        question.title = tr("Filename Changed");
        question.text = tr("A new filename has been chosen. The model file will not be renamed\nbut copied to a file "
                           "with the new filename. The original model file will stay unchanged.");
        question.buttons = AskButton::Ok | AskButton::Cancel;
        question.defaultButton = AskButton::Ok;
        question.dontAskAgainKey = key;
        const UserAnswer answer = askUser(question);
        if (answer.button != AskButton::Ok)
            return false;
        // The wish is stored only after OK; cancelling with the box ticked brings the notice back
        // next time.
        if (answer.dontAskAgain)
            settings->setValue(key, true);
    }
    if (QFileInfo::exists(path)) {
        const int answer = askUser(QuestionKind::Question, tr("File already exists"),
                                   tr("Destination directory already contains file '%1'.\nDo you want to replace the "
                                      "selected file?")
                                       .arg(fileNameEdit->text()),
                                   AskButton::Yes | AskButton::No, AskButton::Yes);
        if (answer != AskButton::Yes)
            return false;
    }
    return true;
}

void DialogRenameModel::sltOkButtonClicked()
{
    if (!isComplete())
        return;
    QString path = modelFilePath();
    const QString uri = namespaceUriField->text();
    const bool uriChanged = uri != m_entry->namespaceUri();
    // Two models cannot share a URI, as it is the key by which the namespace index is looked up.
    if (uriChanged && ::namespaceIndex(uri) >= 0) {
        UserQuestion warning;
        warning.kind = QuestionKind::Warning;
        warning.title = tr("Warning");
        warning.text = tr("NamespaceUri already exists");
        warning.informativeText = tr("Please change the NamespaceUri");
        askUser(warning);
        namespaceUriField->lineEdit()->setFocus(Qt::OtherFocusReason);
        return;
    }
    QList<ProjectModelNodeModel*> users;
    // Must run before writeModel(), because it searches the other models for the old URI.
    if (uriChanged && !collectUsers(users)) {
        namespaceUriField->lineEdit()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Models are written in the binary format only. A model whose entry still names an XML file
    // therefore counts as having a new path, even if the user typed nothing.
    if (!path.endsWith(Ua))
        path += Ua;
    // The stored path may be relative to the folder the program runs in.
    const bool pathChanged = path != QDir::cleanPath(QDir::current().absoluteFilePath(m_entry->fileName()));
    if (pathChanged && !confirmNewFile(path))
        return;
    // When only the URI changed, the path is the present one and the model's file is overwritten
    // in place.
    if ((uriChanged || pathChanged) && !writeModel(path, pathChanged, uri, uriChanged))
        return;
    // Comes after the model's own file is written, so that a failure there leaves the other files
    // untouched. Its own failures do not keep the dialog open.
    if (uriChanged)
        saveUsers(users);

    // Set last, so that a failed write also leaves the variables as they were.
    const QMap<QString, QString> values = modelVariableValues();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        m_entry->setModelVariable(it.key(), it.value());
    accept();
}

bool DialogRenameModel::writeModel(const QString& path, bool pathChanged, const QString& uri, bool uriChanged)
{
    // Only a loaded model other than the base namespace is written here.
    if (m_startNamespace <= 0)
        return reportWriteFailure(path);
    const QString oldPath = m_entry->fileName();
    // The tree's name without the modified star.
    const QString oldName = m_entry->ProjectModelNode::text();
    const QString oldUri = m_entry->namespaceUri();
    // Everything needed for the way back is captured here, before the first change below.
    const DictionaryDescriptions descriptions{quint16(m_startNamespace)};
    PublishedRecords published;
    if (pathChanged) {
        m_entry->setFileName(path);
        m_entry->setName(path.section(QLatin1Char('/'), -1));
    }
    // The exporter is called with the new URI, so the namespace has to carry it before the export
    // starts.
    if (uriChanged) {
        updateDictionaryNamespaceUri(quint16(m_startNamespace), uri);
        m_entry->setNamespaceUri(uri);
        published.rename(oldUri, uri);
    }
    BinaryExporter exporter;
    if (exporter.exportModel(path, uri)) {
        tracePrintLine(tr("%1 saved.").arg(path), 1);
        // Reached only after a successful export; on failure the modified mark is left alone.
        ModifiedNamespaces::instance()->setSaved(quint16(m_startNamespace));
        return true;
    }
    // The project must not name a file that was never written, nor the
    // namespace carry a URI that no file holds.
    if (uriChanged) {
        // This call rewrites the dictionary descriptions once more, so the saved texts can be put
        // back only after it.
        updateDictionaryNamespaceUri(quint16(m_startNamespace), oldUri);
        descriptions.restore();
        published.restore();
        m_entry->setNamespaceUri(oldUri);
    }
    if (pathChanged) {
        m_entry->setFileName(oldPath);
        m_entry->setName(oldName);
    }
    return reportWriteFailure(path);
}

// Logs and shows the failure, and returns false so that writeModel() can end with it directly. The
// text promises unchanged settings, so changes must be undone before the call.
bool DialogRenameModel::reportWriteFailure(const QString& path)
{
    const QString text = tr("The model could not be written to %1; its settings are unchanged.").arg(path);
    tracePrintLine(text, 0);
    askUser(QuestionKind::Warning, tr("Model Settings"), text);
    return false;
}

bool DialogRenameModel::collectUsers(QList<ProjectModelNodeModel*>& users)
{
    users.clear();
    // A model that is not loaded is refused when it is written.
    if (m_startNamespace <= 0 || !project)
        return true;
    const QString oldUri = m_entry->namespaceUri();
    ModelLocking* locking = ModelLocking::instance();
    // Returns the reason as the end of a sentence, or an empty string when the file may be
    // written.
    auto notWritable = [locking](quint16 ns, const ProjectModelNodeModel* entry) {
        if (ProjectModel::isBaseModelFile(entry->fileName()) || ProjectModel::baseModelNamespaces().contains(ns))
            return tr("is a base model of the project, whose file is never written");
        if (!locking->canLock(ns))
            return tr("is locked");
        return QString();
    };
    QStringList reasons;
    // The model itself is checked as well, since a new URI means writing its own file.
    const QString own = notWritable(quint16(m_startNamespace), m_entry);
    if (!own.isEmpty())
        reasons.append(tr("The model %1 %2.").arg(fileNameOf(m_entry), own));
    for (ProjectModelNodeModel* entry : project->models()) {
        const int ns = ::namespaceIndex(entry->namespaceUri());
        // Skips models that are not loaded (-1), the base namespace (0) and the model being
        // renamed.
        if (ns <= 0 || ns == m_startNamespace)
            continue;
        // What its file would name, not only its nodes: values and
        // definitions name namespaces too.
        BinaryExporter exporter;
        QStringList uris;
        // If the list of URIs cannot be determined, the model is taken to refer to the old one: an
        // unneeded save does less harm than a file left with a dead URI. A requirement in the
        // published record counts too.
        const bool refers = !exporter.namespaceUrisToWrite(entry->namespaceUri(), uris) || uris.contains(oldUri)
                            || publishedModel(quint16(ns)).requiredModel(oldUri);
        if (!refers)
            continue;
        // Asked only of models that refer to the URI, so an unrelated locked model does not block
        // the change. The loop goes on after a hit, and the warning names every obstacle at once.
        const QString why = notWritable(quint16(ns), entry);
        if (why.isEmpty())
            users.append(entry);
        else
            reasons.append(tr("The model %1 refers to %2 and %3: its file would keep the old NamespaceUri.")
                               .arg(fileNameOf(entry), oldUri, why));
    }
    if (reasons.isEmpty())
        return true;
    UserQuestion warning;
    warning.kind = QuestionKind::Warning;
    warning.title = tr("Warning");
    warning.text = tr("NamespaceUri cannot be changed");
    warning.informativeText = reasons.join(QLatin1Char('\n'));
    warning.plainText = true;
    askUser(warning);
    return false;
}

void DialogRenameModel::saveUsers(const QList<ProjectModelNodeModel*>& users)
{
    QStringList failed;
    for (ProjectModelNodeModel* entry : users) {
        const int ns = ::namespaceIndex(entry->namespaceUri());
        if (ns < 0)
            continue;
        // Marked before the export, so that a failure leaves the model visibly unsaved; success
        // clears the mark below.
        ModifiedNamespaces::instance()->setModified(quint16(ns));
        const QString file = binaryModelFileName(entry->fileName());
        BinaryExporter exporter;
        if (!exporter.exportModel(file, entry->namespaceUri())) {
            // One failure does not stop the rest: each remaining model is still tried, and the
            // failed files are reported together at the end.
            failed.append(file);
            continue;
        }
        tracePrintLine(tr("%1 saved.").arg(file), 1);
        ModifiedNamespaces::instance()->setSaved(quint16(ns));
        // Left on its XML file, the project would load the old URI again.
        if (file != entry->fileName()) {
            entry->setFileName(file);
            entry->setName(file.section(QLatin1Char('/'), -1));
        }
    }
    if (failed.isEmpty())
        return;
    const QString text = tr("These models use the new NamespaceUri but could not be saved; they stay marked as "
                            "modified:\n%1")
                             .arg(failed.join(QLatin1Char('\n')));
    tracePrintLine(text, 0);
    askUser(QuestionKind::Warning, tr("Model Settings"), text);
}
