/*
 * Generates code for the marked models of a project, using one template processor for all of them.
 * run() checks its preconditions first and leaves through refuse(); once the templates are loaded
 * it saves, sets the global variables and walks the models. A model's outputs are held back until
 * its planned files have been checked against the protected inputs, then committed, followed by
 * the XML export and the post-build steps. The first failure ends the loop, and the closing lines
 * report the result and end the busy state. cancel() reaches the running processor through
 * m_processor.
 */
#include "codegenerator/codegenerationrun.h"

#include "core/model/usednodecache.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"
#include "formats/nodeset/abstractxmlwriter.h"
#include "project/postcodegeneration.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/templatepath.h"
#include "project/templatesetinfo.h"
#include "project/templatesetreader.h"
#include "templates/engine/protectedfiles.h"
#include "templates/engine/templatefileprotection.h"
#include "templates/engine/templateprocessor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

#include <memory>

namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Gives the absolute, cleaned folder of a file path, resolved against the current directory. With
// /work as the current directory, "sets/cpp/a.xml" gives "/work/sets/cpp", and a name without a
// slash gives "/work".
QString cleanFolderOf(const QString& filePath)
{
    const qsizetype slash = filePath.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : filePath.left(slash);
    return QDir::cleanPath(QDir::current().absoluteFilePath(folder));
}

// The file name of the model's NodeSet XML export: its own file name with
// the last "."-separated part replaced by "xml".
QString xmlExportName(const QString& modelFile)
{
    const QString name = modelFile.section(QLatin1Char('/'), -1);
    // Only the last dot counts: "models/boiler.v2.ua" becomes "boiler.v2.xml", and a name without
    // a dot simply gets ".xml" appended.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.left(dot)) + QStringLiteral(".xml");
}

// The templates a run reads before its first output: the set's template
// files and the master template.
QStringList templateFilesOf(const TemplateSetInfo* templateSet, const QString& masterTemplate)
{
    QStringList files;
    if (templateSet) {
        for (const QString& file : templateSet->templateFiles()) {
            // Blank entries in the set's list are skipped; the others are resolved with the path
            // of the set's own file.
            if (!file.trimmed().isEmpty())
                files.append(resolveTemplatePath(templateSet->filePath(), file.trimmed()));
        }
    }
    // A master that merely selects a steps-only run is no template to load, so it must stay out of
    // the list given to loadTemplates().
    if (!masterTemplate.endsWith(QLatin1String("/vo2s")))
        files.append(masterTemplate);
    return files;
}

// What no output of the run may replace: the project's model files, the
// project file, and the template set's files with their signatures; and the
// set's folder and those below it, which get no output at all.
ProtectedFiles inputsOf(const ProjectModel& project, const QStringList& templates)
{
    ProtectedFiles inputs;
    // All models are added, not just those marked for generation, so the file of an unmarked model
    // is protected as well.
    for (const ProjectModelNodeModel* entry : project.models())
        inputs.add(entry->fileName());
    inputs.add(project.fileName());
    QStringList setFiles = templates;
    if (!project.templateSet().isEmpty()) {
        setFiles.append(project.templateSet());
        // A set kept in (or above) the project's own folder leaves the
        // project's subfolders to its outputs.
        const QString projectFolder =
            project.fileName().isEmpty() ? QString() : QFileInfo(project.fileName()).absolutePath();
        inputs.addFolder(QFileInfo(project.templateSet()).absolutePath(), projectFolder);
    }
    // By now the list holds the templates and, if the project has one, the template set file
    // itself, so the set's signature is covered too.
    for (const QString& file : std::as_const(setFiles)) {
        inputs.add(file);
        inputs.add(file + QStringLiteral(".sig"));
    }
    return inputs;
}

// True, with a level-0 line for each, when one of the targets is a file the
// run reads or lies in the running template set's folder, or when one of the
// NodeSet exports would replace a file this program did not write.
bool refusesTargets(const ProtectedFiles& inputs, const QStringList& targets, const QStringList& exports)
{
    // The loop goes on after a refusal, so that one run names every refused target. The first
    // matching test words the line: an input that also lies in the set's folder is reported as an
    // input.
    bool refused = false;
    for (const QString& target : targets) {
        QString line;
        if (inputs.contains(target))
            line = QCoreApplication::translate("CodeGenerationRun", "%1 is not written: it is a file the code "
                                                                    "generation reads (a model, the project or a "
                                                                    "template).")
                       .arg(target);
        else if (inputs.inFolder(target))
            line = QCoreApplication::translate("CodeGenerationRun", "%1 is not written: it would go into the folder "
                                                                    "of the running template set.")
                       .arg(target);
        else if (exports.contains(target))
            line = PostCodeGeneration::foreignNodeSet(target);
        // The line stays empty when no test matches, and also when foreignNodeSet() has no
        // objection to an export; both mean that the target may be written.
        if (line.isEmpty())
            continue;
        tracePrintLine(line, 0);
        refused = true;
    }
    return refused;
}

// A file that a model's outputs include of another model's output, as the
// templates recorded it in "RequiredOutputs".
struct RequiredOutput
{
    // Namespace URI of the model whose outputs contain the include.
    QString model;
    // Key of the recorded map entry: the path whose existence is tested.
    QString file;
    // Value of the recorded map entry: a namespace index written as text, or other text that is
    // then shown unchanged.
    QString requiredNamespace;
};

// Generated this run or before, an included file is there now; each one that
// is not is named once, with the model that writes it.
void reportMissingOutputs(const QList<RequiredOutput>& requiredOutputs)
{
    // Keyed by file alone, so when two models include the same missing file, only the first of
    // them is named.
    QSet<QString> named;
    for (const RequiredOutput& required : requiredOutputs) {
        if (QFileInfo::exists(required.file) || named.contains(required.file))
            continue;
        named.insert(required.file);
        bool ok = false;
        // toUInt() also returns 0 for text that is no number, so ok has to be tested before the
        // index is used. With four namespaces, "2" is replaced by the URI at index 2, while "9" or
        // a text such as a URI is printed as it stands.
        const uint ns = required.requiredNamespace.toUInt(&ok);
        const QString uri = ok && ns < uint(namespaceCount()) ? namespaceUri(quint16(ns)) : required.requiredNamespace;
        tracePrintLine(QCoreApplication::translate("CodeGenerationRun", "The output of %1 includes %2, which was not "
                                                                        "generated: mark the model %3 for generation "
                                                                        "too.")
                           .arg(required.model, required.file, uri),
                       1);
    }
}

} // namespace

CodeGenerationHost::~CodeGenerationHost() = default;

// This and setBusy() do nothing by default, so a host without a status bar or cursor has to
// implement only saveAll().
void CodeGenerationHost::showStatus(const QString&, int) {}

void CodeGenerationHost::setBusy(bool) {}

// The three pointers are stored without taking ownership, so the objects must outlive the run. The
// host is called without a null test and must be given; a null project or data model makes run()
// refuse.
CodeGenerationRun::CodeGenerationRun(ProjectModel* project, DataModelInterface* dataModel, CodeGenerationHost* host,
                                     QObject* parent)
    : QObject(parent)
    , m_project(project)
    , m_dataModel(dataModel)
    , m_host(host)
{
}

CodeGenerationRun::~CodeGenerationRun()
{
    // The processor is a child of this object's parent, not of this object, so Qt would not delete
    // it together with the run. If the parent has already deleted it, the QPointer is null and the
    // delete does nothing.
    delete m_processor.data();
}

TemplateProcessor* CodeGenerationRun::processor() const
{
    return m_processor.data();
}

// Takes the version from the name of the first package, in name order, that has the prefix and a
// version starting with 3: the prefix followed by "3.1.4.nupkg" gives "3.1.4". Without an SDK
// folder or a matching package the result is empty.
QString CodeGenerationRun::sdkNetVersion()
{
    const QString folder = vastrinSdkFolder();
    // An empty folder would turn the path below into "/NuGetPackages" at the root of the file
    // system.
    if (folder.isEmpty())
        return QString();
    const QString prefix = QStringLiteral("Brennholt.Brevane.");
    const QString suffix = QStringLiteral(".nupkg");
    // Sorted, so that several packages always give the same answer.
    const QStringList packages = QDir(folder + QStringLiteral("/NuGetPackages"))
                                     .entryList({QStringLiteral("*.nupkg")}, QDir::NoFilter, QDir::Name);
    for (const QString& package : packages) {
        if (package.startsWith(prefix + QLatin1Char('3')))
            return package.mid(prefix.size(), package.size() - prefix.size() - suffix.size());
    }
    return QString();
}

// Does nothing outside a run, because m_processor is null then. During one it only passes the
// request on; run() later reads the processor's abort state to tell a cancellation from a failure.
void CodeGenerationRun::cancel()
{
    if (m_processor)
        m_processor->sltCancel();
}

// Stores the reason and returns false, so that a precondition in run() can end the command in a
// single return statement.
bool CodeGenerationRun::refuse(const QString& reason)
{
    m_failureReason = reason;
    if (m_headless)
        tracePrintLine(reason, 0);
    return false;
}

// Sets the variables that hold for the whole run; run() adds those of each model inside its loop.
// It needs a valid project, whereas a null templateSet just leaves out the SDK versions and
// locations.
void CodeGenerationRun::setGlobalVariables(TemplateProcessor& processor, const TemplateSetInfo* templateSet)
{
    if (!m_project->templateSet().isEmpty()) {
        processor.setVariable(QStringLiteral("templatesEncrypted"), QStringLiteral("true"));
        if (templateSet) {
            const VersionNumber sdk = templateSet->sdkVersion();
            processor.setVariable(QStringLiteral("SdkVersionMajor"), QString::number(sdk.major()));
            processor.setVariable(QStringLiteral("SdkVersionMinor"), QString::number(sdk.minor()));
            processor.setVariable(QStringLiteral("SdkVersionPatch"), QString::number(sdk.patch()));
            processor.setVariable(QStringLiteral("TemplateVersionNumber"),
                                  QString::number(templateSet->templateVersion()));
            processor.setVariable(QStringLiteral("CheckSdkVersion"),
                                  boolText(settingsBool(QStringLiteral("Generator"),
                                                        QStringLiteral("checkSdkVersion"), true)));
            processor.setVariable(QStringLiteral("SdkLocationCpp"), zentrelSdkFolder());
            processor.setVariable(QStringLiteral("SdkLocationNet"), vastrinSdkFolder());
            processor.setVariable(QStringLiteral("SdkNetVersion"), sdkNetVersion());
            processor.setVariable(QStringLiteral("SdkLocationAnsiC"), oblaroSdkFolder());
            processor.setVariable(QStringLiteral("SdkLocationHP"), kwendelSdkFolder());
        }
        // CurrentPath is the folder of the template set or, when the project names none, that of
        // the project file. A project without a file name falls back to the current directory.
        processor.setVariable(QStringLiteral("CurrentPath"), cleanFolderOf(m_project->templateSet()));
    } else {
        processor.setVariable(QStringLiteral("CurrentPath"), m_project->fileName().isEmpty()
                                                                 ? QDir::currentPath()
                                                                 : cleanFolderOf(m_project->fileName()));
    }

    // The list covers all models of the project, including those not marked for generation.
    QStringList files;
    for (const ProjectModelNodeModel* entry : m_project->models())
        files.append(entry->fileName());
    processor.setModelFiles(files);

    const QMap<QString, QString> variables = m_project->projectVariables();
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        processor.setVariable(it.key(), it.value());

    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(QStringLiteral("Author"));
    // Author and EMail are set only when the user settings contain them, so a missing setting
    // leaves a project variable of the same name alone.
    if (settings->contains(QStringLiteral("AuthorName")))
        processor.setVariable(QStringLiteral("Author"), settings->value(QStringLiteral("AuthorName")).toString());
    if (settings->contains(QStringLiteral("AuthorEMail")))
        processor.setVariable(QStringLiteral("EMail"), settings->value(QStringLiteral("AuthorEMail")).toString());
    settings->endGroup();
    processor.setVariable(QStringLiteral("GenerateDate"),
                          boolText(settingsBool(QStringLiteral("Codegeneration"), QStringLiteral("GenerateDate"), true)));
    processor.setVariable(QStringLiteral("QuorvelleVersion"), QStringLiteral(QUORVELLE_VERSION_STRING));
}

bool CodeGenerationRun::run()
{
    // run() can be called again on the same object, so the reason of an earlier call must not
    // survive.
    m_failureReason.clear();
    // Open documents are asked about first, so the checks below see the project after the user's
    // answers, and a Cancel ends the command before any other question.
    if (!m_host->saveOpenEdits())
        return refuse(QStringLiteral("Code generation stopped: the open document keeps its changes."));
    if (!m_project)
        return refuse(QStringLiteral("Code generation needs an open project."));

    std::unique_ptr<TemplateSetInfo> templateSet;
    // Declared outside the if because its error() is needed further down to word the refusal.
    TemplateSetReader setReader;
    if (!m_project->templateSet().isEmpty())
        templateSet.reset(setReader.read(m_project->templateSet()));
    const QString masterTemplate = m_project->masterTemplate();
    QString outputPath = m_project->outputPath();
    // A master named "vo2s" only stands for the set's post-build steps.
    const bool stepsOnly = masterTemplate.endsWith(QLatin1String("/vo2s"));
    if (stepsOnly && (!templateSet || templateSet->postBuildSteps().isEmpty()))
        return refuse(QStringLiteral("Code generation stopped: the template set %1 names no post-build steps.")
                          .arg(m_project->templateSet()));

    // An empty path is no directory either, so a project without an output path also gets the
    // question.
    if (!QFileInfo(outputPath).isDir()) {
        UserQuestion question;
        question.kind = QuestionKind::Warning;
        question.title = tr("Warning");
        question.text = tr("Output Path does not exist");
        question.informativeText = tr("Please specify an available path for the generated code.");
        askUser(question);
        const QString chosen = m_host->chooseOutputPath(outputPath);
        // The host has no separate sign for a dismissed dialog: getting back the path that was
        // passed in means that nothing new was chosen.
        if (chosen == outputPath)
            return refuse(QStringLiteral("Code generation stopped: the output folder \"%1\" does not exist.")
                              .arg(outputPath));
        outputPath = chosen;
        // The project keeps the path as it was chosen; the absolute form made further down serves
        // this run only.
        m_project->setOutputPath(outputPath);
    }
    if (masterTemplate.isEmpty())
        return refuse(QStringLiteral("Code generation stopped: the project names no master template."));
    if (!m_dataModel)
        return refuse(QStringLiteral("Code generation stopped: the address space is not loaded."));
    if (m_project->models().size() < 2)
        return refuse(QStringLiteral("Code generation stopped: the project holds fewer than two models."));
    if (m_project->modelsToGenerate().isEmpty())
        return refuse(QStringLiteral("No model is marked for generation."));

    // Without the set's list of templates none of them can be checked.
    if (!m_project->templateSet().isEmpty() && !templateSet) {
        // A failed verification is the one error with its own wording; any other counts as a set
        // that could not be read.
        const QString why = setReader.error() == TemplateFileProtection::NotVerified ? QStringLiteral("verified")
                                                                                     : QStringLiteral("read");
        tracePrintLine(tr("The template set %1 could not be %2.").arg(m_project->templateSet(), why), 0);
        return refuse(QStringLiteral("Code generation stopped: the template set %1 could not be %2.")
                          .arg(m_project->templateSet(), why));
    }

    // Relative output names would be taken against the program's folder.
    outputPath = QDir::cleanPath(QDir::current().absoluteFilePath(outputPath));
    // Kept in the member as well as in the local reference, so that cancel() and processor() can
    // reach it while the loop below is running.
    m_processor = new TemplateProcessor(m_dataModel, outputPath, parent());
    TemplateProcessor& processor = *m_processor;
    const QStringList templates = templateFilesOf(templateSet.get(), masterTemplate);
    const ProtectedFiles inputs = inputsOf(*m_project, templates);
    processor.setProtectedFiles(inputs);
    // Every template is read and verified before the first output: one
    // that cannot be used must not leave half a set of outputs replaced.
    if (!processor.loadTemplates(templates)) {
        // Deleting the object also clears the QPointer, so processor() returns null after the
        // refusal.
        delete m_processor.data();
        return refuse(QStringLiteral("Code generation stopped: a template of the set could not be read."));
    }

    m_host->showStatus(tr("Saving changes..."), 0);
    // Comes after the last refusal, so a run that is turned down by a precondition never reaches
    // saveAll().
    m_host->saveAll();
    processor.setDebug(settingsBool(QStringLiteral("Codegeneration"), QStringLiteral("GenerateDebug"), false));
    processor.setVariable(QStringLiteral("HideGenerationHeader"),
                          boolText(settingsBool(QStringLiteral("Codegeneration"),
                                                QStringLiteral("HideGenerationHeader"), false)));
    m_host->showStatus(tr("Generating code..."), 0);
    // From here on a failure must leave the loop with break, not return. An early return would
    // skip the clean-up at the end, and the host would stay busy with the processor still alive.
    m_host->setBusy(true);
    setGlobalVariables(processor, templateSet.get());

    const bool netServer = m_project->templateSet().endsWith(QLatin1String("net_server.vo2set"));
    const QList<ProjectModelNodeModel*> models = m_project->models();
    bool succeeded = true;
    const ProjectModelNodeModel* current = nullptr;
    QList<RequiredOutput> requiredOutputs;
    for (ProjectModelNodeModel* entry : m_project->modelsToGenerate()) {
        // Remembered outside the loop so that the failure line after it can name the model at
        // which the run stopped.
        current = entry;
        const int index = namespaceIndex(entry->namespaceUri());
        const quint16 ns = index < 0 ? 0 : quint16(index);
        processor.setVariable(QStringLiteral("NamespaceURI"), entry->namespaceUri());
        processor.setVariable(QStringLiteral("NamespaceIndex"), QString::number(index));
        processor.setVariable(QStringLiteral("XsdNamespaceURI"), typesSchemaNamespace(ns));
        processor.setVariable(QStringLiteral("ModelFilename"), modelFileBaseName(entry->fileName()));
        resetUsedNodeCache(ns);
        const QMap<QString, QString> variables = entry->modelVariables();
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            processor.setVariable(it.key(), it.value());
        if (netServer) {
            QString lines;
            // Collects the models between the first one and the current one: at index 3 these are
            // entries 1 and 2, at index 1 there are none. The test against the size keeps at()
            // within the list when the namespace index is larger than the number of models.
            for (int i = 1; i < models.size() && i < index; ++i) {
                lines += QStringLiteral("using %1.%2;\n")
                             .arg(models.at(i)->modelVariable(QStringLiteral("Organization")),
                                  models.at(i)->modelVariable(QStringLiteral("Namespace")));
            }
            // Removes the newline after the last entry; on an empty string chop() does nothing.
            lines.chop(1);
            processor.setVariable(QStringLiteral("UsingNamespaces"), lines);
        }

        // The model's outputs wait until everything it writes is known to
        // be allowed; a failure leaves every output as it was, and no further
        // model starts.
        if (!stepsOnly)
            processor.generate(masterTemplate, false);
        if (!processor.isSuccessful()) {
            succeeded = false;
            break;
        }
        PostCodeGeneration steps;
        // Only a pointer is handed over, so inputs has to outlive steps; it is declared before the
        // loop for that reason.
        steps.setProtectedFiles(&inputs);
        // With the output path "/out" and the model file "models/boiler.ua" this is
        // "/out/boiler.xml".
        const QString xmlFile = QDir::cleanPath(outputPath + QLatin1Char('/') + xmlExportName(entry->fileName()));
        QStringList targets;
        QStringList exports;
        if (templateSet) {
            targets = steps.targets(*templateSet, ns);
            exports = steps.exportTargets(*templateSet, ns);
            if (templateSet->exportsXmlToTarget()) {
                // The same string goes into both lists because refusesTargets() recognises an
                // export by comparing its exact text with the target.
                targets.prepend(xmlFile);
                exports.prepend(xmlFile);
            }
        }
        if (refusesTargets(inputs, targets, exports)) {
            // Only the outputs of the current model are still held back here; those of models
            // handled earlier in the loop have already been committed.
            processor.discardOutputs();
            succeeded = false;
            break;
        }
        if (!stepsOnly && !processor.commitOutputs()) {
            succeeded = false;
            break;
        }
        // Read after the commit, so includes are recorded only for models that got past it.
        const QMap<QString, QString> required = processor.takeMap(QStringLiteral("RequiredOutputs"));
        for (auto it = required.cbegin(); it != required.cend(); ++it)
            requiredOutputs.append({entry->namespaceUri(), it.key(), it.value()});
        // Without a template set there is neither an XML export nor a post-build step, so the
        // model is done.
        if (!templateSet)
            continue;
        // The export is written before the steps run, so a step that reads the file finds the one
        // from this run.
        if (templateSet->exportsXmlToTarget()) {
            const std::unique_ptr<AbstractXmlWriter> writer(createXmlWriter());
            // Having no writer at all counts as a failed export, just like a write that fails.
            if (!writer || !writer->write(xmlFile, entry->namespaceUri())) {
                tracePrintLine(tr("The NodeSet XML of %1 could not be written to %2.").arg(entry->namespaceUri(), xmlFile),
                               0);
                succeeded = false;
                break;
            }
        }
        if (!steps.run(*templateSet, ns)) {
            succeeded = false;
            break;
        }
    }
    // Waits for the end of the loop because a file included by one model may be the output of a
    // later one. It also runs after a failure, for the models whose outputs were committed.
    reportMissingOutputs(requiredOutputs);
    // Has to be read before the processor is deleted below.
    const bool canceled = processor.abortState() == TemplateProcessor::Canceled;
    // A cancelled run gets no failure line, since the user ended it and the model is not at fault.
    if (!succeeded && current && !canceled) {
        tracePrintLine(tr("Code generation failed at the model %1; no further model was generated.")
                           .arg(current->namespaceUri()),
                       0);
    }

    // The call is made on the class, not on one steps object, so these variables are not tied to
    // the objects created in the loop and are cleared once for the whole run.
    PostCodeGeneration::clearVariables();
    // The local reference named processor is invalid from here on, and processor() returns null
    // again.
    delete m_processor.data();
    m_host->setBusy(false);
    // Stays long enough to be read, as the result of an export does.
    const QString result = canceled    ? tr("Code generation canceled.")
                           : succeeded ? tr("Code generation finished.")
                                       : tr("Code generation failed.");
    m_host->showStatus(result, 5000);
    // The detailed cause has already gone to the trace output; callers get this general text,
    // which differs from the reasons stored by refuse().
    if (!succeeded)
        m_failureReason = QStringLiteral("Code generation failed.");
    return succeeded;
}
