/*
 * Brings an existing model file into the project: chooseFile checks a picked file and fills the
 * fields from it, and sltOkButtonClicked imports it. OK repeats the checks because the name may
 * have been typed since, and it settles the questions about replacing files before it changes
 * anything. From then on an ImportUndo can take back new namespaces, modified marks and newly
 * written files if the import or the conversion from xml fails. Project entries are created only
 * after both have succeeded. Whether chooseFile recognised a standard model decides if the entry
 * becomes a base model or one to generate.
 */
#include "dialogs/dialogaddexistingmodel.h"

#include "core/model/modifiednamespaces.h"
#include "core/values/askuser.h"
#include "core/values/featureswitches.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"
#include "dialogs/replacefilequestion.h"
#include "dialogs/waitcursor.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/dictionarynoderemoval.h"
#include "formats/binary/importentry.h"
#include "formats/binary/referencecompleteness.h"
#include "project/modelfilenames.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/projectupdate.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/dialogwidgeturl.h"
#include "widgets/fields/filedialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSpinBox>

#include <algorithm>
#include <memory>

namespace {

// Windows paths keep their drive letter in lower case, as the project files
// name them; no other path is touched.
QString withLowerDriveLetter(const QString& path)
{
    // "C:\a.ua" becomes "c:\a.ua", while "C:a.ua", which has no slash after the colon, stays as it
    // is. The size test comes first because three characters are looked at.
    if (path.size() >= 3 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':')
        && (path.at(2) == QLatin1Char('/') || path.at(2) == QLatin1Char('\\')))
        return path.at(0).toLower() + path.mid(1);
    return path;
}

QString absoluteFolder(const QString& path)
{
    // Gives the folder that holds the file: "/m/a.ua" leads to "/m".
    return QDir::cleanPath(QFileInfo(path).absolutePath());
}

// What an acceptance may have to take back: the namespace table and the
// modified marks as they stood before it touched anything, and the files it
// wrote that did not exist before.
class ImportUndo
{
public:
    // The constructor takes the snapshot, so the object has to be created before the first change
    // to the namespace table.
    ImportUndo()
    {
        // Namespaces are remembered by URI, since an insertion shifts the indices of those behind
        // it.
        for (int ns = 0; ns < namespaceCount(); ++ns)
            m_uris.insert(namespaceUri(quint16(ns)));
        ModifiedNamespaces* modified = ModifiedNamespaces::instance();
        for (int ns = 0; ns < modified->count(); ++ns)
            m_modified.append(modified->isModified(quint16(ns)));
        m_projectModified = ProjectModel::isModified();
    }

    void fileWritten(const QString& path, bool existed)
    {
        // Only files that are new are listed, so rollBack never deletes one that was there before.
        if (!existed)
            m_newFiles.append(path);
    }

    // The namespaces that were not in the table go with their nodes, the
    // highest first, so the others move back to their indices.
    void rollBack() const
    {
        // If X was inserted into A, B, C at index 1, the table reads A, X, B, C. Removing X brings
        // B and C back to 1 and 2.
        for (int ns = namespaceCount() - 1; ns >= 0; --ns) {
            if (!m_uris.contains(namespaceUri(quint16(ns))))
                ProjectUpdate::instance()->removeModel(quint16(ns));
        }
        // The marks were stored by index, so they can be compared only after the added namespaces
        // are gone. Marks that already agree are not touched.
        ModifiedNamespaces* modified = ModifiedNamespaces::instance();
        for (int ns = 0; ns < modified->count() && ns < m_modified.size(); ++ns) {
            if (modified->isModified(quint16(ns)) == m_modified.at(ns))
                continue;
            if (m_modified.at(ns))
                modified->setModified(quint16(ns));
            else
                modified->setSaved(quint16(ns));
        }
        for (const QString& file : m_newFiles)
            QFile::remove(file);
        // The moves of the locks marked the project; nothing of it changed.
        ProjectModel::setModified(m_projectModified);
    }

private:
    QSet<QString> m_uris;
    QList<bool> m_modified;
    QStringList m_newFiles;
    bool m_projectModified = false;
};

} // namespace

DialogAddExistingModel::DialogAddExistingModel(ProjectModel* project, bool standardModelMode,
                                               const QString& startFolder, QWidget* parent, Qt::WindowFlags flags)
    : AbstractDialogModel(project, parent, flags), m_startFolder(startFolder)
{
    // The namespace is read from the file and cannot be chosen here.
    namespaceUriField->setEnabled(false);
    modelNameEdit->hide();
    modelNameLabel->hide();
    setWindowTitle(tr("Add Existing Model"));
    // textEdited is emitted for typing but not for setText, so the name that chooseFile fills in
    // does not count as an edit.
    connect(modelNameEdit, &QLineEdit::textEdited, this, &DialogAddExistingModel::sltModelNameEdited);
    locationField->setText(startFolder);
    if (standardModelMode) {
        // A project without models starts with the base model of the
        // program's own models folder.
        const QString base = programFolder() + QStringLiteral("/models/Opc.Ua.NodeSet2.ua");
        // Without that file the dialog opens with no file chosen.
        if (QFileInfo(base).isFile())
            chooseFile(QDir::cleanPath(base));
    }
}

DialogAddExistingModel::~DialogAddExistingModel() = default;

void DialogAddExistingModel::sltModelNameEdited()
{
    m_modelNameEdited = true;
}

bool DialogAddExistingModel::isComplete() const
{
    return areModelVariablesComplete() && !fileNameEdit->text().isEmpty();
}

void DialogAddExistingModel::keyPressEvent(QKeyEvent* event)
{
    // Both Enter keys are handled here and not passed on, so an incomplete form does not reach the
    // dialog's own handling of them.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (isComplete())
            sltOkButtonClicked();
        return;
    }
    AbstractDialogModel::keyPressEvent(event);
}

void DialogAddExistingModel::warn(const QString& title, const QString& text)
{
    UserQuestion question;
    question.kind = QuestionKind::Warning;
    question.title = title;
    question.text = text;
    question.plainText = true;
    askUser(question);
}

void DialogAddExistingModel::setVariableEditorsEnabled(bool enabled)
{
    for (QWidget* editor : std::as_const(variableWidgets))
        editor->setEnabled(enabled);
}

bool DialogAddExistingModel::readNamespaces(const QString& path, QStringList& defined, QStringList& required)
{
    const std::unique_ptr<AbstractImporter> importer(createImporter(path));
    if (!importer)
        return false;
    // The reading itself reports nothing that is looked at here: the result is false only if there
    // is no importer for the path. Callers therefore also have to test whether the list of defined
    // namespaces is empty.
    importer->readNamespaceUris(path, defined, required);
    // Dropping empty URIs lets callers take the first entry as the model's namespace.
    defined.removeAll(QString());
    return true;
}

bool DialogAddExistingModel::isInProject(const QString& path, const QStringList& defined) const
{
    if (!project)
        return false;
    // A file counts as present through its path or through any one of its namespaces: one that
    // defines A and B is refused if the project has a model for B only.
    if (project->modelOfFile(path))
        return true;
    const QList<ProjectModelNodeModel*> entries = project->models();
    return std::any_of(entries.cbegin(), entries.cend(),
                       [&](const ProjectModelNodeModel* entry) { return defined.contains(entry->namespaceUri()); });
}

void DialogAddExistingModel::sltDialogButtonClicked()
{
    // A standard model chosen before has locked these editors; another file may need them.
    setVariableEditorsEnabled(true);
    const QString typed = locationField->lineEdit()->text();
    FileDialogRequest request;
    request.kind = FileDialogRequest::OpenFile;
    request.parent = this;
    request.caption = tr("Model File Name");
    // The typed folder is used only if it exists, otherwise the dialog starts in the folder it was
    // opened with.
    request.startPath = !typed.isEmpty() && QFileInfo::exists(cleanFieldPath(typed)) ? typed : m_startFolder;
    request.filter = tr("Information Model (*.ua);;Information Model (*.xml)");
    const QString path = askForPath(request);
    if (!path.isEmpty())
        chooseFile(path);
}

bool DialogAddExistingModel::chooseFile(const QString& chosen)
{
    // No field changes until the checks below have passed, so a refused file leaves the previous
    // choice in place.
    const QString path = withLowerDriveLetter(chosen);
    QStringList defined;
    QStringList required;
    readNamespaces(path, defined, required);
    if (defined.isEmpty()) {
        warn(tr("Invalid Input"), tr("Selected file is not a valid input for the Quorvelle. Cannot import file."));
        return false;
    }
    if (defined.size() > 1 && !multipleNamespacesImportEnabled()) {
        warn(tr("Invalid Input"), tr("Selected file contains nodes for multiple namespaces. Cannot import file. You "
                                     "can enable this experimental feature in the settings dialog."));
        return false;
    }
    if (isInProject(path, defined)) {
        warn(tr("Model already imported"), tr("Cannot add already imported model"));
        return false;
    }

    chosenFilePath = path;
    const QString clean = QDir::cleanPath(path);
    // "c:/m/Pump.ua" is split into the folder "c:/m" and the name "Pump.ua".
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    const QString fileName = clean.mid(slash + 1);
    fileNameEdit->setText(fileName);
    locationField->setText(slash < 0 ? QString() : clean.left(slash));
    // A name the user typed is kept. Otherwise the ending is cut off, three characters for ".ua"
    // and four for ".xml", so "Pump.ua" and "Pump.xml" both give "Pump".
    if (!m_modelNameEdited)
        modelNameEdit->setText(fileName.left(fileName.size() - (fileName.endsWith(QLatin1String(".ua")) ? 3 : 4)));
    namespaceUriField->setText(defined.first());

    QMap<QString, QString> options;
    m_standardModel = project && project->templateSetModelOptions(path, options);
    if (m_standardModel)
        takeStandardModelOptions(options);

    // The model has to come after the namespaces it requires. If these have the indices 0 and 2 in
    // a table of four, the minimum is 3. A required namespace that is not in the table has a
    // negative index and does not raise it.
    int highest = 0;
    for (const QString& uri : std::as_const(required))
        highest = qMax(highest, ::namespaceIndex(uri) + 1);
    // Never above the table's end, where an empty table puts the first model.
    setMinimumNamespaceIndex(quint16(qMin(qMax(highest, 1), namespaceCount())));
    sltModified();
    return true;
}

void DialogAddExistingModel::takeStandardModelOptions(const QMap<QString, QString>& options)
{
    // Editor and name at the same position belong together; the loop ends with the shorter list. A
    // variable without an option keeps its editor's value.
    for (int i = 0; i < variableWidgets.size() && i < variableNames.size(); ++i) {
        const auto value = options.constFind(variableNames.at(i));
        if (value == options.constEnd())
            continue;
        QWidget* editor = variableWidgets.at(i);
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->setText(*value);
        } else if (auto* box = qobject_cast<QCheckBox*>(editor)) {
            // Only the exact text "true" ticks the box.
            box->setChecked(*value == QLatin1String("true"));
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const int item = combo->findText(*value, Qt::MatchExactly | Qt::MatchCaseSensitive);
            // A text the box does not offer leaves its selection alone.
            if (item >= 0)
                combo->setCurrentIndex(item);
        } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            spin->setValue(value->toInt());
        }
    }
    // The options of a standard model are given, so the user may not change them.
    // sltDialogButtonClicked unlocks the editors for the next choice.
    setVariableEditorsEnabled(false);
}

QStringList DialogAddExistingModel::conversionTargets(const QString& path, const QStringList& defined) const
{
    if (!path.endsWith(QLatin1String(".xml")))
        return {};
    // Each target has the same position as its namespace in the list of defined ones: the first is
    // the converted main file, the others come from additionalModelFileName. An empty list means
    // that no conversion is needed.
    const QString converted = binaryModelFileName(path);
    QStringList targets{converted};
    for (qsizetype k = 1; k < defined.size(); ++k)
        targets.append(project->additionalModelFileName(converted, defined.at(k)));
    return targets;
}

bool DialogAddExistingModel::mayWriteTargets(const QStringList& targets)
{
    for (const QString& target : targets) {
        // The file of another model in the project is refused outright, without a question,
        // because replacing it would destroy that model's data.
        if (project->modelOfFile(target)) {
            warn(tr("Model file already in project"),
                 tr("The model would be converted into %1, the file of another model of the project.").arg(target));
            return false;
        }
        if (!QFileInfo::exists(target))
            continue;
        // Each existing target is asked about separately, and a single No ends the whole import.
        if (!askToReplaceFile(tr("The file %1 already exists.").arg(target),
                              tr("Do you want to replace it with the converted model?")))
            return false;
    }
    return true;
}

void DialogAddExistingModel::sltOkButtonClicked()
{
    if (!isComplete() || !project)
        return;
    QString path = modelFilePath();
    const QString couldNotRead = tr("Could not read file %1").arg(path);
    std::unique_ptr<AbstractImporter> importer(createImporter(path));
    if (!importer) {
        warn(tr("Invalid File"), couldNotRead);
        return;
    }
    QStringList defined;
    QStringList required;
    importer->readNamespaceUris(path, defined, required);
    defined.removeAll(QString());
    if (defined.size() > 1 && !multipleNamespacesImportEnabled()) {
        warn(tr("Invalid Input"), tr("Selected file contains nodes for multiple namespaces. Cannot import file."));
        return;
    }
    if (defined.isEmpty()) {
        warn(tr("Invalid File"), couldNotRead);
        return;
    }
    // The field names the file last chosen; a name typed since names its own.
    namespaceUriField->setText(defined.first());
    // A file name typed by hand has not been looked at yet.
    if (isInProject(path, defined)) {
        warn(tr("Model already imported"), tr("Cannot add already imported model"));
        return;
    }
    // Each required namespace must already be in the table. The first missing one ends the import,
    // while nothing has been changed yet.
    for (const QString& uri : std::as_const(required)) {
        if (::namespaceIndex(uri) >= 0)
            continue;
        const QString first =
            tr("Cannot import file. Either namespace is missing or file is defining more than one namespace.");
        const QString second = tr("Please check if namespace %1 can be imported before importing this file.").arg(uri);
        tracePrintLine(first, 1);
        tracePrintLine(second, 1);
        importer.reset();
        warn(tr("Cannot import file"), QStringLiteral("%1\n%2").arg(first, second));
        return;
    }
    // This is only traced. Such a namespace is in the table without being a model of the project,
    // since isInProject would have stopped it above.
    for (const QString& uri : std::as_const(defined)) {
        if (::namespaceIndex(uri) >= 0)
            tracePrintLine(tr("Model with namespace %1 already exists").arg(uri), 1);
    }
    // Settled before the import, so that a refusal leaves nothing to take back.
    const QStringList targets = conversionTargets(path, defined);
    if (!mayWriteTargets(targets))
        return;

    // The snapshot is taken at the last point before the namespace table changes.
    ImportUndo undo;
    const WaitCursor wait;
    // The member function gives the index asked for in the dialog; the global one of the same name
    // looks a URI up in the table.
    const int requested = namespaceIndex();
    // At the table's end the import appends by itself. Anywhere else room is made first: with four
    // namespaces, index 2 requested and two new ones defined, these go to 2 and 3, and the old 2
    // and 3 move to 4 and 5.
    if (requested != namespaceCount()) {
        for (qsizetype k = 0; k < defined.size(); ++k) {
            if (::namespaceIndex(defined.at(k)) < 0)
                (void)ProjectUpdate::instance()->insertModel(quint16(requested + k), defined.at(k));
        }
    }
    const bool imported = importer->import(path);
    importer.reset();
    if (!imported) {
        undo.rollBack();
        warn(tr("Invalid File"), couldNotRead);
        return;
    }
    // Where the import put the model: the requested index, or the table's
    // end where it appended.
    const quint16 index = quint16(::namespaceIndex(defined.first()));
    removeIncompleteReferences(index);

    if (!targets.isEmpty()) {
        UserQuestion conversion;
        conversion.kind = QuestionKind::Information;
        conversion.title = tr("Format conversion");
        conversion.text = tr("The file %1 is saved in xml format.\nThe model will be converted to the optimized "
                             "Quorvelle internal format. The original xml file will not be modified.\nCall \"Export "
                             "XML\" to save the model in xml format.")
                              .arg(path);
        conversion.plainText = true;
        askUser(conversion);
        for (qsizetype k = 0; k < targets.size(); ++k) {
            // Has to be asked before the export, which creates the file; afterwards a new file
            // could not be told from a replaced one.
            const bool existed = QFileInfo::exists(targets.at(k));
            BinaryExporter exporter;
            if (!exporter.exportModel(targets.at(k), k == 0 ? namespaceUriField->text() : defined.at(k))) {
                // If the second of two files fails, this also deletes the first one, provided it
                // was new.
                undo.rollBack();
                tracePrintLine(tr("Could not write file %1").arg(targets.at(k)), 0);
                warn(tr("Write Error"), tr("Could not write file %1").arg(targets.at(k)));
                return;
            }
            undo.fileWritten(targets.at(k), existed);
        }
        // From here on the path names the converted file, so the project entry and the folder test
        // below use that one and not the xml file.
        path = targets.first();
    }

    // Only the last ending is cut off: "c:/m/Pump.v2.ua" gives "Pump.v2". A name without a dot is
    // taken whole.
    const QString lastPart = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = lastPart.lastIndexOf(QLatin1Char('.'));
    const QString name = dot < 0 ? lastPart : lastPart.left(dot);
    auto* entry = new ProjectModelNodeModel(name, path, namespaceUriField->text());
    if (m_standardModel) {
        project->addBaseModel(index, entry);
    } else {
        project->addModel(index, entry);
        entry->setGenerate(true);
        // The first namespace has its entry already. The next ones are numbered after it, "Pump1"
        // for the second, and their indices are looked up by URI. Without a conversion the target
        // list is empty and the file name is derived from the path instead.
        for (qsizetype k = 1; k < defined.size(); ++k) {
            auto* further = new ProjectModelNodeModel(QStringLiteral("%1%2").arg(name).arg(k),
                                                      targets.value(k, project->additionalModelFileName(path, defined.at(k))),
                                                      defined.at(k));
            project->addModel(::namespaceIndex(defined.at(k)), further);
            further->setGenerate(true);
        }
    }
    // The model variables are stored at the main entry only, not at those of further namespaces.
    const QMap<QString, QString> values = modelVariableValues();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        entry->setModelVariable(it.key(), it.value());
    if (defined.size() > 1)
        warn(tr("Defining multiple namespaces."), tr("File %1 is defining more than one namespace.").arg(path));
    // Both folders are made absolute and cleaned, so that the same folder written in two ways
    // still compares equal. A model from the program's own models folder is locked, and its lock
    // is fixed.
    if (absoluteFolder(path) == QDir::cleanPath(QFileInfo(programFolder() + QStringLiteral("/models")).absoluteFilePath())) {
        ModelLocking::instance()->lock(index);
        ModelLocking::instance()->setLockFixed(index);
    }
    removeDataTypeDictionaryNodes(index);
    QDialog::accept();
}
