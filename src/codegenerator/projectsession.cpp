/*
 * Loads, saves and closes the one open project and guards its unsaved models with copies in a
 * recovery folder. Progress and results leave as signals, and questions go through askUser.
 * ModifiedNamespaces holds the marks that drive saving: they are taken as a list, which clears
 * them, and put back for models whose changes remain unsaved. autoSave exports changed models to
 * the recovery folder, a regular close drops those copies, and offerRecovery restores what a crash
 * left behind. Closing must announce itself before it deletes, because views hold pointers to the
 * nodes.
 */
#include "codegenerator/projectsession.h"

#include "core/model/categoryfactory.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/model/usermanagerment.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/referencecompleteness.h"
#include "formats/nodeset/binaryschemawriter.h"
#include "formats/nodeset/xmlschemawriter.h"
#include "project/modelfilenames.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/projectreader.h"
#include "templates/engine/completewritefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

const QString kBaseNamespaceUri = QStringLiteral("http://opcfoundation.org/UA/");

QString fileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Writes the bytes of `from` over `to` through a sibling temporary file that
// is renamed over it, so that `to` is either the old file or the whole new
// one.
bool replaceFileWith(const QString& from, const QString& to)
{
    QFile source(from);
    // A source that cannot be opened ends this before the target is touched.
    return source.open(QIODevice::ReadOnly) && replaceWithRest(source, to);
}

ModifiedNamespaces* modifiedNamespaces()
{
    return ModifiedNamespaces::instance();
}

// Base models and models of a fixed lock (the standard models shipped with
// the program or named by the template set) are never written, whatever
// marked them.
bool isNeverWritten(quint16 ns, const QString& file)
{
    return ProjectModel::isBaseModelFile(file) || ModelLocking::instance()->fixedModels().contains(ns);
}

} // namespace

ProjectSession::ProjectSession(QObject* parent)
    : QObject(parent)
{
}

// The current project is a global pointer. It is cleared only while it still names this session's
// project, so another one set meanwhile stays.
ProjectSession::~ProjectSession()
{
    if (ProjectModel::currentProject() == m_project)
        ProjectModel::setCurrentProject(nullptr);
}

// --- recovery ---------------------------------------------------------------

QString ProjectSession::offerRecovery(const QString& commandLineProject)
{
    // The result is the project to open next. It is empty when there is nothing to recover, when
    // the user answers No, or when the record gives the project without its folder.
    if (batchMode() || !m_recovery.prepare())
        return QString();
    const QStringList leftovers = m_recovery.removeLeftovers();
    if (!leftovers.isEmpty()) {
        tracePrintLine(QStringLiteral("Removed what an interrupted write left in the recovery folder %1: %2.")
                           .arg(m_recovery.path(), leftovers.join(QStringLiteral(", "))),
                       1);
    }
    if (m_recovery.modelCopies().isEmpty())
        return QString();

    // The question says what Yes writes: a copy may belong to another
    // project than the one about to be opened.
    bool trusted = true;
    // restoreCopies builds its plan with the same function, so the files listed in the question
    // are the ones a Yes goes on to replace.
    const QList<PlannedCopy> plan = planRestore(&trusted);
    const QString recorded = m_recovery.currentProject();
    QStringList details;
    if (recorded.isEmpty())
        details.append(QStringLiteral("The copies name no project."));
    else if (recordedProject().isEmpty())
        details.append(QStringLiteral("Project: %1 (recorded without its folder; it is not opened)").arg(recorded));
    else
        details.append(QStringLiteral("Project: %1").arg(recorded));
    QStringList targets;
    QStringList kept;
    for (const PlannedCopy& planned : plan) {
        if (planned.keptBecause.isEmpty())
            targets.append(planned.target);
        else
            kept.append(QStringLiteral("%1 (%2)").arg(planned.entry.copy, planned.keptBecause));
    }
    if (!trusted)
        details.append(QStringLiteral("The record of the copies is damaged: Yes replaces no file."));
    else if (targets.isEmpty())
        details.append(QStringLiteral("Yes replaces no file."));
    else
        details.append(QStringLiteral("Yes replaces these files with their unsaved changes:\n")
                       + targets.join(QLatin1Char('\n')));
    if (!kept.isEmpty()) {
        details.append(QStringLiteral("These copies stay in %1:\n").arg(m_recovery.path())
                       + kept.join(QLatin1Char('\n')));
    }
    details.append(QStringLiteral("No deletes the copies; the saved files stay as they are."));

    UserQuestion question;
    question.kind = QuestionKind::Question;
    question.title = QStringLiteral("Restore Unsaved Project");
    question.text = QStringLiteral("Do you want to recover the project that is temporary stored on your computer?");
    question.informativeText = details.join(QStringLiteral("\n\n"));
    question.buttons = AskButton::Yes | AskButton::No;
    question.defaultButton = AskButton::Yes;
    question.plainText = true;
    if (askUser(question).button == AskButton::Yes) {
        // The project is returned even if some copies had to stay; those remain recorded, and the
        // question comes again at the next start.
        QStringList restored;
        const QString project = restoreCopies(nullptr, &restored);
        // The window shows the project of the command line afterwards.
        if (!restored.isEmpty() && !commandLineProject.isEmpty()
            && RecoveryFolder::recordedPath(commandLineProject) != project) {
            tracePrintLine(QStringLiteral("Restored the unsaved changes of the project %1 into %2; %3 is opened as "
                                          "the command line asks.")
                               .arg(recorded.isEmpty() ? QStringLiteral("(none named)") : recorded,
                                    restored.join(QStringLiteral(", ")), commandLineProject),
                           1);
        }
        return project;
    }
    // The user gave the copies up.
    for (const QStringList& names : {m_recovery.modelCopies(), m_recovery.projectCopies()}) {
        for (const QString& name : names)
            QFile::remove(m_recovery.filePath(name));
    }
    m_recovery.clearRecord();
    return QString();
}

QString ProjectSession::recordedProject() const
{
    const QString project = m_recovery.currentProject();
    // A record of an older version may name it as it was typed, relative
    // to a working folder that is not known now.
    return QDir::isRelativePath(project) ? QString() : project;
}

QList<ProjectSession::PlannedCopy> ProjectSession::planRestore(bool* trusted) const
{
    QList<RecoveryEntry> entries;
    *trusted = m_recovery.readEntries(entries);
    QList<PlannedCopy> plan;
    // A damaged record yields an empty plan, so nothing is replaced on its word.
    if (!*trusted)
        return plan;
    // An entry whose copy is gone is left out of the plan, and so also drops out of the record
    // when restoreCopies rewrites it.
    for (const RecoveryEntry& entry : std::as_const(entries)) {
        if (!QFileInfo::exists(m_recovery.filePath(entry.copy)))
            continue;
        // Exactly one of the two empty strings gets filled: the reason to keep the copy, or the
        // file it replaces. Copies are in the binary format, so for an XML source the target is
        // the binary file name and the XML file itself stays untouched.
        PlannedCopy planned{entry, QString(), QString()};
        // A source must be the model file the record names, by a path that
        // does not depend on the folder the program starts in.
        if (fileNameOf(entry.source) != entry.model)
            planned.keptBecause = QStringLiteral("the record does not name that file");
        else if (QDir::isRelativePath(entry.source))
            planned.keptBecause = QStringLiteral("the record does not say which folder the model file is in");
        else if (!QFileInfo::exists(entry.source))
            planned.keptBecause = QStringLiteral("the model file no longer exists");
        else
            planned.target = entry.source.endsWith(QLatin1String(".xml")) ? binaryModelFileName(entry.source)
                                                                          : entry.source;
        plan.append(planned);
    }
    return plan;
}

QString ProjectSession::restoreCopies(bool* complete, QStringList* restored)
{
    // Reports whether the recovery folder was fully dealt with; having nothing to restore counts
    // as complete. It turns false when a copy is kept or the record is damaged.
    if (complete)
        *complete = true;
    if (batchMode() || !m_recovery.isUsable() || m_recovery.modelCopies().isEmpty())
        return QString();
    const QString recorded = m_recovery.currentProject();
    const QString project = recordedProject();
    bool trusted = true;
    const QList<PlannedCopy> plan = planRestore(&trusted);
    if (!trusted) {
        tracePrintLine(QStringLiteral("The record of the recovery copies in %1 is damaged; the copies are kept "
                                      "there.")
                           .arg(m_recovery.path()),
                       0);
    }
    if (!recorded.isEmpty() && project.isEmpty()) {
        tracePrintLine(QStringLiteral("The recovered project %1 is not opened: the record does not say which folder "
                                      "it is in.")
                           .arg(recorded),
                       0);
    }

    QList<RecoveryEntry> kept;
    // A kept copy is traced with its reason and collected, so that its entry can be written back
    // once the record has been cleared.
    auto keep = [&kept](const RecoveryEntry& entry, const QString& why) {
        tracePrintLine(QStringLiteral("The recovery copy %1 of %2 is kept: %3.").arg(entry.copy, entry.source, why),
                       0);
        kept.append(entry);
    };
    for (const PlannedCopy& planned : plan) {
        const RecoveryEntry& entry = planned.entry;
        if (!planned.keptBecause.isEmpty()) {
            keep(entry, planned.keptBecause);
            continue;
        }
        // The message does not end the restore: the copy is still written below, to the binary
        // file name, while the XML file keeps its old content.
        if (entry.source.endsWith(QLatin1String(".xml"))) {
            const QString text = QStringLiteral("Cannot restore XML file. Unsaved model gets loaded. If you want to "
                                                "restore the model, call \"Update From File...\".");
            tracePrintLine(text, 0);
            askUser(QuestionKind::Critical, QStringLiteral("Cannot restore model"), text);
        }
        const QString copy = m_recovery.filePath(entry.copy);
        if (!replaceFileWith(copy, planned.target)) {
            keep(entry, QStringLiteral("%1 could not be written").arg(planned.target));
            continue;
        }
        // The copy goes only after its target was replaced; a failed write leaves both the copy
        // and its entry.
        QFile::remove(copy);
        if (restored)
            restored->append(planned.target);
    }

    // The record is rebuilt from what is left. With three entries of which one could not be
    // written, it ends up naming the project and that one entry. The project copies go only when
    // nothing was kept and the record was readable.
    m_recovery.clearRecord();
    if (!kept.isEmpty() || !trusted) {
        m_recovery.setCurrentProject(recorded);
        if (!kept.isEmpty())
            m_recovery.setEntries(kept);
    } else {
        for (const QString& name : m_recovery.projectCopies())
            QFile::remove(m_recovery.filePath(name));
    }
    if (complete)
        *complete = kept.isEmpty() && trusted;
    return project;
}

// Called while m_project is still set, since the project's copy is found by its file name.
void ProjectSession::dropRecoveryCopies()
{
    if (!m_project || batchMode() || !m_recovery.isUsable())
        return;
    QFile::remove(m_recovery.filePath(fileNameOf(m_project->fileName())));
    QList<RecoveryEntry> entries;
    if (m_recovery.readEntries(entries)) {
        // Only models copied by this session lose their copies. Those kept from an earlier run may
        // hold changes that were never restored.
        for (const RecoveryEntry& entry : std::as_const(entries)) {
            if (m_copiedSources.contains(entry.source))
                QFile::remove(m_recovery.filePath(entry.copy));
        }
    }
    m_recovery.removeEntries(QStringList(m_copiedSources.begin(), m_copiedSources.end()));
    m_copiedSources.clear();
    // Copies kept from an earlier run stay recorded with their project.
    if (!m_recovery.readEntries(entries) || entries.isEmpty())
        m_recovery.clearRecord();
}

void ProjectSession::autoSave()
{
    if (!m_project || batchMode())
        return;
    // Taking the list clears the marks, so a namespace that gets no copy has to be marked again,
    // or its changes would wait for the next edit.
    const QList<quint16> changed = modifiedNamespaces()->takeChangedSinceAutoSave();
    if (changed.isEmpty() || !m_recovery.prepare()) {
        for (quint16 ns : changed)
            modifiedNamespaces()->setChangedSinceAutoSave(ns);
        return;
    }
    // The namespace index is also the place in the project's list of models; value() gives null
    // beyond its end.
    const QList<ProjectModelNodeModel*> models = m_project->models();
    for (quint16 ns : changed) {
        const ProjectModelNodeModel* entry = models.value(ns);
        if (!entry || ProjectModel::isBaseModelFile(entry->fileName()))
            continue;
        // Absolute now: the next start may be in another folder.
        const QString source = RecoveryFolder::recordedPath(entry->fileName());
        // The name is derived from the full path, not just the file name, and the entry is
        // recorded only after the export succeeded.
        const QString copy = m_recovery.copyNameFor(source);
        BinaryExporter exporter;
        // A copy guards against a crash of the program, not of the machine:
        // it is renamed into place whole, but not synced to disk.
        exporter.setSyncToDisk(false);
        if (!exporter.exportModel(m_recovery.filePath(copy), entry->namespaceUri())) {
            tracePrintLine(QStringLiteral("The recovery copy of %1 could not be written; it is tried again at the "
                                          "next change.")
                               .arg(source),
                           0);
            modifiedNamespaces()->setChangedSinceAutoSave(ns);
            continue;
        }
        m_recovery.enterModel(source);
        m_copiedSources.insert(source);
    }
}

// --- opening and closing ---------------------------------------------------------

bool ProjectSession::loadProject(const QString& path)
{
    // Expects that an earlier project was closed already: m_project is overwritten below without
    // being deleted.
    if (path.isEmpty())
        return false;
    emit statusMessage(QStringLiteral("Loading Project..."), 0);
    emit busyChanged(true);
    m_masterTemplate.clear();
    tracePrint(QStringLiteral("ProjectFile ") + path + QLatin1Char('\n'), 1);

    ProjectReader reader;
    // Lets the window offer project actions as soon as a model is in, before the whole file is
    // read.
    reader.setModelLoadedCallback([this]() { emit projectActionsEnabled(true); });
    m_project = reader.read(path, this, &m_masterTemplate);
    // The flag holds back the automatic writes, after loading and before a generation. A save the
    // user asks for still writes the file and ends the protection.
    m_keepProjectFile = m_project && reader.skippedLines() > 0;
    if (m_keepProjectFile) {
        // Written now, the file would lose the lines the load left out.
        tracePrintLine(QStringLiteral("The project file %1 is left as it is: %2 of its lines were skipped or could "
                                      "not be read.")
                           .arg(path)
                           .arg(reader.skippedLines()),
                       1);
    }
    // Headless, a model that could not be loaded fails the run instead of
    // being dropped from the project file.
    if (m_project && batchMode() && !reader.allModelsLoaded()) {
        // Setting the project to null leads into the same abort path as a file that could not be
        // read.
        tracePrintLine(QStringLiteral("Not every model of %1 could be loaded.").arg(path), 0);
        delete m_project;
        m_project = nullptr;
    }
    ProjectModel::setCurrentProject(m_project);
    if (!m_project) {
        // With no project there is nothing to ask, so this cannot be refused. It clears the nodes
        // and namespaces that the failed load had already registered.
        closeProject(true);
        emit busyChanged(false);
        emit statusMessage(QStringLiteral("Aborted."), 1000);
        tracePrint(QStringLiteral("Loading Project Aborted.\n"), 1);
        return false;
    }

    emit projectOpened(m_project, path);
    emit outputPathChanged(m_project->outputPath());
    const int baseNamespace = namespaceIndex(kBaseNamespaceUri);
    const bool hasRoot = baseNamespace >= 0 && findNode(UaNodeId(StandardNodeIds::RootFolder, quint16(baseNamespace)));
    if (hasRoot) {
        QList<quint16> namespaces;
        for (int ns = 0; ns < namespaceCount(); ++ns)
            namespaces.append(quint16(ns));
        // Done before projectLoaded, so that the views are built on references that are already
        // cleaned up. Without a root folder this is skipped, and the project file is not written
        // either.
        removeIncompleteReferences(namespaces);
        emit projectActionsEnabled(true);
    }
    emit projectLoaded(m_project);
    // Headless, the file is written by the run once it starts: a run that
    // cannot start leaves it as it was.
    if (hasRoot && !batchMode() && !m_keepProjectFile)
        saveProject();
    emit projectSaveActionsEnabled(true);
    emit busyChanged(false);
    emit statusMessage(QStringLiteral("Finished."), 1000);

    // This comes after the automatic save, so the copy holds the file as just written. An existing
    // copy is not overwritten, as it may come from an interrupted run.
    if (!batchMode() && m_recovery.prepare()) {
        const QString copy = m_recovery.filePath(fileNameOf(path));
        if (!QFileInfo::exists(copy))
            QFile::copy(path, copy);
        m_recovery.setCurrentProject(RecoveryFolder::recordedPath(path));
    }
    tracePrint(QStringLiteral("Project Loaded.\n"), 1);
    return true;
}

// Takes ownership and deletes the project before it. The test for the same pointer matters:
// otherwise the project would be deleted and then used. No signal is sent, and nodes and
// namespaces stay as they are.
void ProjectSession::adoptProject(ProjectModel* project)
{
    if (!project || project == m_project)
        return;
    delete m_project;
    m_project = project;
    m_project->setParent(this);
    ProjectModel::setCurrentProject(m_project);
}

// With ask false it cannot fail. With ask true, the single way to get false is a Cancel, which
// includes a model that could not be saved; nothing has been torn down by then.
bool ProjectSession::closeProject(bool ask)
{
    if (ask && maybeSaveModels() == AskButton::Cancel)
        return false;
    dropRecoveryCopies();

    emit busyChanged(true);
    // The views must release project and nodes in this signal, since both are deleted below.
    emit projectClosing();
    if (ProjectModel::currentProject() == m_project)
        ProjectModel::setCurrentProject(nullptr);
    delete m_project;
    m_project = nullptr;
    m_masterTemplate.clear();
    m_keepProjectFile = false;

    // Nodes, namespaces and the shared instances belong to the loaded project, not to the session.
    // Namespace indices are given out anew for the next project, so marks or locks left here would
    // apply to the wrong models.
    clearInformationModel();
    clearNamespaces();
    ProjectModel::clearModelVariables();
    ProjectModel::clearBaseModels();
    ModelLocking::deleteInstance();
    ModifiedNamespaces::deleteInstance();
    ModelContentInformation::deleteInstance();
    CategoryFactory::deleteInstance();
    UserManagerment::deleteInstances();
    emit busyChanged(false);
    // Sent when everything is gone, so receivers must not reach for the old project.
    emit projectClosed();
    return true;
}

// Asks as closeProject does, but leaves the project loaded. The recovery copies go once the user
// has saved or discarded, so that the next start does not offer them.
bool ProjectSession::confirmQuit()
{
    if (!m_project)
        return true;
    if (maybeSaveModels() == AskButton::Cancel)
        return false;
    dropRecoveryCopies();
    return true;
}

// Returns Save or Cancel, never Discard: for the caller, Save means to go on. With models 2, 3 and
// 4 modified, saving 2 and cancelling at 3 leaves 2 written, 3 and 4 marked again, and 4 not asked
// about.
int ProjectSession::maybeSaveModels()
{
    if (!m_project)
        return AskButton::Save;
    const QList<quint16> modified = modifiedNamespaces()->takeModified();
    const QList<ProjectModelNodeModel*> models = m_project->models();
    int result = AskButton::Save;
    for (quint16 ns : modified) {
        ProjectModelNodeModel* entry = models.value(ns);
        // Once cancelled, and for models whose files are never written, the
        // changes stay marked.
        if (result == AskButton::Cancel || !entry || isNeverWritten(ns, entry->fileName())) {
            modifiedNamespaces()->setModified(ns);
            continue;
        }
        UserQuestion question;
        question.kind = QuestionKind::Question;
        question.title = QStringLiteral("Save Changes");
        question.text = QStringLiteral("The model with namespace URI \"%1\" has been modified.")
                            .arg(entry->namespaceUri());
        question.informativeText = QStringLiteral("Do you want to save your changes?");
        question.buttons = AskButton::Save | AskButton::Discard | AskButton::Cancel;
        question.defaultButton = AskButton::Save;
        const int answer = askUser(question).button;
        if (answer == AskButton::Save) {
            emit busyChanged(true);
            // The schema files are not written here; saveAllModels does that.
            const bool saved = writeModel(ns, *entry, false);
            emit busyChanged(false);
            if (!saved) {
                // The project stays open: closing would drop the changes.
                modifiedNamespaces()->setModified(ns);
                result = AskButton::Cancel;
                askUser(QuestionKind::Warning, QStringLiteral("Model not saved"),
                        QStringLiteral("The model %1 could not be saved; the project stays open.")
                            .arg(binaryModelFileName(entry->fileName())));
                continue;
            }
            // The entry names the file that now holds the changes; left on the
            // XML file, the next load would convert that one again.
            if (entry->fileName() != binaryModelFileName(entry->fileName())) {
                // The project file has to be saved too, or it would go on naming the XML file. If
                // that fails, the project stays open.
                entry->setFileName(binaryModelFileName(entry->fileName()));
                if (!saveProject())
                    result = AskButton::Cancel;
            }
            continue;
        }
        // Discard also puts the mark back, since the changes are still in memory and a later
        // question may be cancelled. An answer that is neither Save nor Discard, such as a closed
        // box, counts as Cancel.
        modifiedNamespaces()->setModified(ns);
        if (answer != AskButton::Discard)
            result = AskButton::Cancel;
    }
    return result;
}

// --- saving -----------------------------------------------------------------

bool ProjectSession::writeModel(quint16 ns, ProjectModelNodeModel& entry, bool dictionaries)
{
    // Leaving such a model alone counts as success, so callers that list what was written have to
    // test isNeverWritten themselves.
    if (isNeverWritten(ns, entry.fileName()))
        return true;
    const QString binary = binaryModelFileName(entry.fileName());
    // Counts on a suffix of three characters, dot included, so the schema files share the model's
    // base name.
    const QString base = binary.left(binary.size() - 3);
    bool ok = true;
    if (dictionaries && hasBinaryDictionaryNode(ns)) {
        BinarySchemaWriter bsd;
        // The call stands left of the &&, so each writer runs even after an earlier failure. The
        // model is exported in that case too, but the result stays false and so does the claim
        // that it was saved.
        ok = bsd.write(base + QStringLiteral(".bsd"), ns) && ok;
        XmlSchemaWriter xsd;
        ok = xsd.write(base + QStringLiteral(".xsd"), ns) && ok;
    }
    BinaryExporter exporter;
    if (exporter.exportModel(binary, entry.namespaceUri())) {
        tracePrintLine(QStringLiteral("Model %1 saved").arg(binary), 1);
        entry.setFileWritten(true);
    } else {
        ok = false;
    }
    if (!ok)
        tracePrintLine(QStringLiteral("The model %1 could not be saved; it stays marked as modified.").arg(binary), 0);
    return ok;
}

bool ProjectSession::saveAll()
{
    if (!m_project)
        return true;
    // Both calls run before their results are combined: a model that cannot be saved does not keep
    // the project file from being written.
    const bool models = saveAllModels();
    const bool project = saveProject();
    const bool ok = models && project;
    if (ok)
        emit saveActionsEnabled(false);
    return ok;
}

bool ProjectSession::saveBeforeGeneration()
{
    if (!m_project)
        return true;
    // A project file with skipped lines is left alone and only the models are saved, as writing it
    // would lose those lines.
    if (!m_keepProjectFile)
        return saveAll();
    const bool ok = saveAllModels();
    if (ok)
        emit saveActionsEnabled(false);
    return ok;
}

bool ProjectSession::saveAllModels()
{
    if (!m_project)
        return true;
    emit statusMessage(QStringLiteral("Saving Model..."), 0);
    emit busyChanged(true);
    // Taking the list clears the marks; a model that fails is marked again below and stays
    // savable.
    const QList<quint16> modified = modifiedNamespaces()->takeModified();
    const QList<ProjectModelNodeModel*> models = m_project->models();
    QStringList failed;
    QStringList written;
    for (quint16 ns : modified) {
        ProjectModelNodeModel* entry = models.value(ns);
        if (!entry)
            continue;
        if (!writeModel(ns, *entry, true)) {
            modifiedNamespaces()->setModified(ns);
            failed.append(entry->fileName());
        } else if (!isNeverWritten(ns, entry->fileName())) {
            // Lists the binary name, as that is the file written even when the entry names an XML
            // file.
            written.append(binaryModelFileName(entry->fileName()));
        }
    }
    emit busyChanged(false);
    if (!failed.isEmpty()) {
        askUser(QuestionKind::Warning, QStringLiteral("Models not saved"),
                QStringLiteral("These models could not be saved and stay marked as modified:\n%1")
                    .arg(failed.join(QLatin1Char('\n'))));
        emit statusMessage(QStringLiteral("Saving failed"), 5000);
        return false;
    }
    // What was written, as an export says where it went.
    if (written.isEmpty())
        emit statusMessage(QStringLiteral("No model was modified"), 5000);
    else if (written.size() == 1)
        emit statusMessage(QStringLiteral("Saved model to %1").arg(written.first()), 5000);
    else
        emit statusMessage(QStringLiteral("Saved %1 models").arg(written.size()), 5000);
    // Reached only when no model failed, so the save actions stay on as long as something is left
    // to retry.
    emit saveActionsEnabled(false);
    return true;
}

bool ProjectSession::saveProject()
{
    if (!m_project)
        return false;
    // Marking the project modified first makes saveIfModified write even when nothing changed.
    ProjectModel::setModified(true);
    if (m_project->saveIfModified()) {
        // The file now matches what was loaded, so there are no skipped lines left to protect.
        m_keepProjectFile = false;
        return true;
    }
    askUser(QuestionKind::Warning, QStringLiteral("Project not saved"),
            QStringLiteral("The project file %1 could not be written.").arg(m_project->fileName()));
    return false;
}

bool ProjectSession::saveProjectAs(const QString& path)
{
    if (!m_project || path.isEmpty())
        return false;
    const QString oldFile = m_project->fileName();
    const QString oldName = m_project->projectName();
    // The project takes its name from the file: "/p/plant.vo2pro" gives "plant", the 7 characters
    // being the suffix with its dot. A path without that suffix is used as it is.
    QString name = fileNameOf(path);
    if (name.endsWith(QLatin1String(".vo2pro")))
        name.chop(7);
    // The name is changed before saving because the project is written to its own file name; a
    // failure puts both values back.
    m_project->setFileName(path);
    m_project->setProjectName(name);
    if (!saveProject()) {
        // Still the old file: the window keeps showing that one.
        m_project->setFileName(oldFile);
        m_project->setProjectName(oldName);
        return false;
    }
    // Makes the window take over the new path for its title and recent list; nothing is loaded
    // again.
    emit projectOpened(m_project, path);
    return true;
}
