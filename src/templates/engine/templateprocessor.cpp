/*
 * Runs a master template and puts the files it generates in place. generate parses the master and
 * executes its tree into a scratch file; during that run processTemplate gives a further template
 * a scratch file of its own, while importTemplate writes into the stream of its caller. Finished
 * files wait in m_pending until commitOutputs, and those of a failed or canceled run are kept in
 * the scratch folder instead. m_abortState ties the steps together: a failure or the user's cancel
 * changes it, and later steps look at it before they go on.
 */
#include "templates/engine/templateprocessor.h"

#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/retirednodeids.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "templates/engine/completewritefile.h"
#include "templates/engine/scratchfolder.h"
#include "templates/engine/templatefileprotection.h"
#include "templates/engine/templateparser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QTextStream>

// Info is the lowest level enabled by default, so the qCDebug lines below stay silent until a
// logging rule turns them on.
Q_LOGGING_CATEGORY(templateDebug, "quorvelle.templates", QtInfoMsg)

namespace {

// Only some questions need an answer; a message box without anyone to see it
// would repeat the trace line that was written already.
void showBox(QuestionKind kind, const QString& title, const QString& text)
{
    if (askHandler() && !batchMode())
        askUser(kind, title, text);
}

QString lastPathPart(const QString& path)
{
    // Splits at forward slashes only: "a/b.txt" gives "b.txt", and a name without a slash comes
    // back whole.
    return path.section(QLatin1Char('/'), -1);
}

// Resolves a path relative to the program's folder.
QString programRelative(const QString& path)
{
    if (!QDir::isRelativePath(path))
        return path;
    // The slash is added only where the path brings none, so "out/a.h" becomes the program folder
    // followed by "/out/a.h".
    return programFolder() + (path.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + path;
}

// Whether a file is written under the standing answer.
bool overwrites(int mode)
{
    return mode == OverwriteMode::Yes || mode == OverwriteMode::YesToAll
           || mode == OverwriteMode::YesToAllWithImplementationFiles;
}

} // namespace

TemplateProcessor::TemplateProcessor(DataModelInterface* dataModel, const QString& outputPath, QObject* parent)
    : QObject(parent)
    , m_dataModel(dataModel)
    , m_parser(std::make_unique<TemplateParser>(this, dataModel))
    , m_outputPath(outputPath)
{
    registerBuiltIns();
    // The choice is stored as two values that askOverwrite writes: OverwriteFiles holds the answer
    // and OverwriteImplementationFiles widens a Yes to All. The second one counts only together
    // with a stored Yes to All. If nothing is stored, the member keeps its initial value.
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(QStringLiteral("Codegeneration"));
    const QVariant overwrite = settings->value(QStringLiteral("OverwriteFiles"));
    if (overwrite.isValid()) {
        m_overwriteMode = overwrite.toInt();
        const QVariant implementation = settings->value(QStringLiteral("OverwriteImplementationFiles"));
        if (m_overwriteMode == OverwriteMode::YesToAll && implementation.isValid() && implementation.toBool())
            m_overwriteMode = OverwriteMode::YesToAllWithImplementationFiles;
    }
    // A stored number outside the known range falls back to No, which still asks for each existing
    // file.
    if (m_overwriteMode < OverwriteMode::Yes || m_overwriteMode > OverwriteMode::NoToAll)
        m_overwriteMode = OverwriteMode::No;
    settings->endGroup();
    // keepResponsive measures from here, so the timer has to run before the first template does.
    m_responsive.start();
}

TemplateProcessor::~TemplateProcessor() = default;

void TemplateProcessor::registerBuiltIns()
{
    // The node classes are single bits, so a template can combine them in a mask: object and
    // variable together are 1 + 2 = 3.
    static const std::pair<const char*, qint32> defines[] = {
        {"NodeClassUnspecified", 0},
        {"NodeClassObject", 1},
        {"NodeClassVariable", 2},
        {"NodeClassMethod", 4},
        {"NodeClassObjectType", 8},
        {"NodeClassVariableType", 16},
        {"NodeClassReferenceType", 32},
        {"NodeClassDataType", 64},
        {"NodeClassView", 128},
        {"OpcUaId_Aggregates", StandardNodeIds::Aggregates},
        {"OpcUaId_AlwaysGeneratesEvent", StandardNodeIds::AlwaysGeneratesEvent},
        {"OpcUaId_FromState", StandardNodeIds::FromState},
        {"OpcUaId_GeneratesEvent", StandardNodeIds::GeneratesEvent},
        {"OpcUaId_HasCause", StandardNodeIds::HasCause},
        {"OpcUaId_HasChild", StandardNodeIds::HasChild},
        {"OpcUaId_HasComponent", StandardNodeIds::HasComponent},
        {"OpcUaId_HasDescription", StandardNodeIds::HasDescription},
        {"OpcUaId_HasEffect", StandardNodeIds::HasEffect},
        {"OpcUaId_HasEncoding", StandardNodeIds::HasEncoding},
        {"OpcUaId_HasEventHistory", RetiredNodeIds::HasEventHistory},
        {"OpcUaId_HasEventSource", StandardNodeIds::HasEventSource},
        {"OpcUaId_HasHistoricalConfiguration", StandardNodeIds::HasHistoricalConfiguration},
        {"OpcUaId_HasHistoricalEventConfiguration", RetiredNodeIds::HasHistoricalEventConfiguration},
        {"OpcUaId_HasModelParent", RetiredNodeIds::HasModelParent},
        {"OpcUaId_HasModellingRule", StandardNodeIds::HasModellingRule},
        {"OpcUaId_HasNotifier", StandardNodeIds::HasNotifier},
        {"OpcUaId_HasOrderedComponent", StandardNodeIds::HasOrderedComponent},
        {"OpcUaId_HasProperty", StandardNodeIds::HasProperty},
        {"OpcUaId_HasSubStateMachine", StandardNodeIds::HasSubStateMachine},
        {"OpcUaId_HasSubtype", StandardNodeIds::HasSubtype},
        {"OpcUaId_HasTypeDefinition", StandardNodeIds::HasTypeDefinition},
        {"OpcUaId_HierarchicalReferences", StandardNodeIds::HierarchicalReferences},
        {"OpcUaId_NonHierarchicalReferences", StandardNodeIds::NonHierarchicalReferences},
        {"OpcUaId_Organizes", StandardNodeIds::Organizes},
        {"OpcUaId_References", StandardNodeIds::References},
        {"OpcUaId_ToState", StandardNodeIds::ToState},
    };
    for (const auto& entry : defines)
        define(QString::fromLatin1(entry.first), entry.second);
    setVariable(QStringLiteral("include"), QStringLiteral("include"));
    setVariable(QStringLiteral("newline"), QStringLiteral("\n"));
    setVariable(QStringLiteral("OutputPath"), m_outputPath);
    // The list is a snapshot of the namespace table at this moment, in index order, and each entry
    // carries its own double quotes.
    QStringList uris;
    for (int i = 0; i < namespaceCount(); ++i)
        uris.append(QLatin1Char('"') + namespaceUri(quint16(i)) + QLatin1Char('"'));
    setKind(QStringLiteral("NamespaceUris"), TextListKind);
    m_textLists.insert(QStringLiteral("NamespaceUris"), uris);
    setVariable(QStringLiteral("Percent"), QStringLiteral("%"));
}

void TemplateProcessor::setVariable(const QString& name, const QString& value)
{
    // The kind is recorded apart from the value, and takeMap goes by the kind, so both have to be
    // set together.
    setKind(name, TextKind);
    m_textVariables.insert(name, value);
}

void TemplateProcessor::define(const QString& name, qint32 value)
{
    m_defines.insert(name, value);
    setKind(name, DefineKind);
}

void TemplateProcessor::setModelFiles(const QStringList& files)
{
    m_protected.add(files);
}

void TemplateProcessor::setProtectedFiles(const ProtectedFiles& files)
{
    m_protected.add(files);
}

// Goes on after a failure, so that one call reports every template that cannot be used. Empty
// paths are skipped and do not count as failures.
bool TemplateProcessor::loadTemplates(const QStringList& paths)
{
    bool ok = true;
    for (const QString& templatePath : paths) {
        if (templatePath.isEmpty())
            continue;
        // The cache is keyed by this spelling. processTemplate builds its path in the same way, so
        // it finds what was loaded here.
        const QString path = QDir::fromNativeSeparators(programRelative(templatePath));
        if (!cachedTemplate(path, 0))
            ok = false;
    }
    return ok;
}

QString TemplateProcessor::scratchFolder() const
{
    return m_scratch ? m_scratch->path() : QString();
}

// Answers 0 when the variable is missing, is not a decimal number or does not fit 16 bits: "65535"
// is taken, "65536" gives 0.
quint16 TemplateProcessor::namespaceIndex() const
{
    bool ok = false;
    const uint index = m_textVariables.value(QStringLiteral("NamespaceIndex")).toUInt(&ok, 10);
    return ok && index <= 0xFFFF ? quint16(index) : 0;
}

void TemplateProcessor::fail()
{
    // Only a running state turns into Failed, so a cancel by the user is not relabelled as a
    // failure by the errors that follow it.
    if (m_abortState == Running)
        m_abortState = Failed;
}

// Handles events at most about every 100 ms. sltCancel can run inside this call, so the abort
// state may have changed when it returns. The timer restarts after the events, so the time spent
// on them does not count.
void TemplateProcessor::keepResponsive()
{
    if (m_responsive.elapsed() < 100)
        return;
    QCoreApplication::processEvents();
    m_responsive.restart();
}

void TemplateProcessor::sltCancel()
{
    tracePrintLine(tr("Generating canceled by user."), 1);
    // Only marks the run; it ends where the code next looks at the state.
    m_abortState = Canceled;
}

QMap<QString, QString> TemplateProcessor::takeMap(const QString& name)
{
    // A name of another kind is left untouched and answers an empty map. For a map, the kind goes
    // together with the value, so the name is gone afterwards.
    if (kindOf(name) != MapKind)
        return {};
    m_variableKinds.remove(name);
    touchLookups();
    return m_textMaps.take(name);
}

void TemplateProcessor::deleteBrowseRecords()
{
    // The records are shared by the lists that hold them; emptying every list
    // releases each record once.
    touchLookups();
    for (auto it = m_browseLists.begin(); it != m_browseLists.end(); ++it)
        it.value().clear();
}

// Needs m_scratch to exist. The fifth file, made for "set/main.txt", is "5-main.txt.tmp" in the
// scratch folder; generate does not reset the counter.
QString TemplateProcessor::temporaryFileName(const QString& templatePath)
{
    // Nested and repeated runs of one template each get a file of their own.
    return QStringLiteral("%1/%2-%3.tmp").arg(m_scratch->path()).arg(++m_temporaryCount).arg(lastPathPart(templatePath));
}

void TemplateProcessor::reportSummary(int files)
{
    const QString uri = m_textVariables.value(QStringLiteral("NamespaceURI"));
    qCDebug(templateDebug, "%i files created.", files);
    if (!m_textVariables.contains(QStringLiteral("NamespaceURI")))
        tracePrintLine(QStringLiteral("%1 files created.").arg(files), 1);
    else
        tracePrintLine(QStringLiteral("%1 files for Namespace Uri \"%2\" created.").arg(files).arg(uri), 1);
}

// Shared ending for the ways generate can fail by itself. It reports 0 files and shows the
// message, but does not touch the pending outputs and does not end the run: the caller discards
// where needed and returns.
void TemplateProcessor::generateFailed(const QString& message, const char* debugLine)
{
    m_abortState = Failed;
    tracePrintLine(message, 1);
    reportSummary(0);
    qCDebug(templateDebug, "%s", debugLine);
    showBox(QuestionKind::Critical, message, tr("%1. Codegeneration aborted.").arg(message));
}

// Resets the state of a single run but keeps the template cache, the protected files and
// m_createdFiles, so repeated runs of one processor share them. With putInPlace false the outputs
// stay pending for commitOutputs; another generate before that drops them.
void TemplateProcessor::generate(const QString& masterTemplate, bool putInPlace)
{
    touchLookups();
    m_browseLists.clear();
    m_overwriteAllowed = true;
    m_fileCount = 0;
    m_outputName.clear();
    m_abortState = Running;
    m_templateNesting = 0;
    m_pending.clear();

    QString text;
    const int read = TemplateFileProtection().readFile(masterTemplate, text);
    m_protected.add(masterTemplate);
    if (read == TemplateFileProtection::CannotOpen) {
        generateFailed(masterTemplate + QStringLiteral(" could not be opened.\nAborted."), "Cannot open template file.");
        return;
    }
    if (read == TemplateFileProtection::NotVerified) {
        generateFailed(masterTemplate + QStringLiteral(" could not be verified.\nAborted."),
                       "Cannot verify template file.");
        return;
    }
    bool parsed = true;
    std::unique_ptr<Statements> tree = m_parser->parse(text, masterTemplate, &parsed, &m_branchFlag);
    // The parser named each mistake with its line; what is left of such a
    // template must not run as if it were whole.
    if (!parsed) {
        generateFailed(masterTemplate + QStringLiteral(" could not be parsed.\nAborted."), "Cannot parse template file.");
        return;
    }

    if (!m_scratch)
        m_scratch = std::make_unique<ScratchFolder>();
    // Clearing at the start instead of the end leaves the files kept by a failed or refused run in
    // the folder until the next run.
    m_scratch->removeFiles();
    if (m_scratch->path().isEmpty()) {
        generateFailed(tr("Cannot open temporary output file."), "Cannot open output file.");
        return;
    }
    const QString temporary = temporaryFileName(masterTemplate);
    CompleteWriteFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        generateFailed(tr("Cannot open temporary output file."), "Cannot open output file.");
        return;
    }
    // processTemplate and importTemplate execute nothing while this stack is empty. The pointer is
    // borrowed from tree and has to be off the stack before tree goes out of scope.
    m_parseStack.append(tree.get());
    bool written = true;
    {
        // The stream has its own buffer although the file has none. It is flushed before its
        // status is read, and its scope ends before the file closes, so no text is left to write
        // afterwards.
        QTextStream stream(&file);
        tree->execute(stream);
        stream.flush();
        written = stream.status() == QTextStream::Ok;
    }
    m_parseStack.removeAll(tree.get());
    file.close();
    // Errors can show up in the stream, while the file is written or only when it closes, so all
    // three results count.
    written = written && !file.failed() && file.error() == QFileDevice::NoError;

    // A master that never named an output only drives other templates; the text it wrote itself is
    // dropped.
    if (m_outputName.isEmpty()) {
        QFile::remove(temporary);
    } else if (!written) {
        // The master's incomplete text spoils the whole run, so the files that nested templates
        // finished are not put in place either.
        discardOutputs();
        generateFailed(tr("Cannot open temporary output file."), "Cannot open output file.");
        return;
    } else if (!isActive()) {
        // The output of a failed or canceled run is incomplete: it replaces
        // nothing and stays in the scratch folder.
        writeRefused(temporary, m_outputName);
    } else if (mayWriteOutputFile()) {
        m_pending.add({temporary, m_outputName, true, false});
    } else {
        writeRefused(temporary, m_outputName);
    }

    // Asked again here because mayWriteOutputFile can fail the run, for instance when the output
    // is one of its own input files.
    if (!isActive()) {
        discardOutputs();
        reportSummary(m_fileCount);
    } else if (putInPlace) {
        commitOutputs();
    }
    QCoreApplication::processEvents();
    deleteBrowseRecords();
}

// Puts the pending files in place and counts them. Answers true only if the commit succeeded and
// the run is still active; a run that has already ended gets its files discarded instead.
bool TemplateProcessor::commitOutputs()
{
    if (!isActive()) {
        discardOutputs();
        return false;
    }
    QList<PendingOutputs::Output> written;
    // outputFailed is asked about each target that cannot be written, and its answer decides how
    // the commit goes on.
    const bool ok = m_pending.commit(
        [this](const QString& target, const QString& reason, bool canRetry) {
            return outputFailed(target, reason, canRetry);
        },
        &written);
    for (const PendingOutputs::Output& output : std::as_const(written)) {
        if (output.announce)
            tracePrintLine(tr("File %1 created.").arg(output.target), 1);
    }
    m_fileCount += int(written.size());
    // If the user canceled in outputFailed, the state is Canceled already and fail leaves it so.
    if (!ok)
        fail();
    reportSummary(m_fileCount);
    return ok && isActive();
}

void TemplateProcessor::discardOutputs()
{
    // Discarded files are kept in the scratch folder where there is one; without it they are
    // simply forgotten.
    if (m_scratch && !m_scratch->path().isEmpty())
        m_pending.keepIn(m_scratch->path());
    else
        m_pending.clear();
}

// Decides what becomes of a target that could not be written. Without a chance to retry, or with
// nobody to ask, it fails the run and answers Cancel; otherwise the user chooses.
PendingOutputs::Answer TemplateProcessor::outputFailed(const QString& target, const QString& reason, bool canRetry)
{
    tracePrintLine(tr("Could not generate file %1: %2").arg(target, reason), 0);
    // Nobody there to answer: the failure is the run's, nobody canceled.
    if (!canRetry || !askHandler() || batchMode()) {
        fail();
        return PendingOutputs::Answer::Cancel;
    }
    UserQuestion question;
    question.kind = QuestionKind::Warning;
    question.title = tr("Generating file failed");
    question.text = tr("Generating file %1 failed.\nDo you want to retry generating.").arg(target);
    question.buttons = AskButton::Retry | AskButton::Ignore | AskButton::Cancel;
    question.defaultButton = AskButton::Cancel;
    const int answer = askUser(question).button;
    if (answer == AskButton::Retry)
        return PendingOutputs::Answer::Retry;
    // Ignore leaves the state alone, so the run goes on without this file.
    if (answer == AskButton::Ignore)
        return PendingOutputs::Answer::Ignore;
    // Reached for Cancel and for any other way the question ended, including one closed without a
    // choice.
    m_abortState = Canceled;
    tracePrintLine(tr("Generating canceled by user."), 1);
    return PendingOutputs::Answer::Cancel;
}

// Keeps a refused output in the scratch folder under its real file name. Only the last part of the
// path is used, so "a/x.h" and "b/x.h" share one place and the later one stays. If a folder has
// that name, the text keeps its temporary name.
void TemplateProcessor::writeRefused(const QString& temporary, const QString& outputName)
{
    const QString kept = m_scratch->path() + QLatin1Char('/') + lastPathPart(outputName);
    if (QFileInfo(kept).isDir())
        return;
    // QFile::rename does not replace an existing file, so an earlier one has to go first.
    QFile::remove(kept);
    QFile::rename(temporary, kept);
}

// Answers the parsed tree, which the cache goes on owning, or null if the template cannot be used.
// A file that cannot be read or verified is not remembered, so the next call tries again; one that
// cannot be parsed is stored as null and fails from then on without another message.
Statements* TemplateProcessor::cachedTemplate(const QString& path, int reportLevel)
{
    const auto cached = m_cachedTemplates.constFind(path);
    if (cached != m_cachedTemplates.constEnd())
        return cached.value().get();
    QString text;
    const int read = TemplateFileProtection().readFile(path, text);
    // No output may replace a template the run reads.
    m_protected.add(path);
    if (read == TemplateFileProtection::CannotOpen) {
        tracePrint(path + QStringLiteral(" could not be opened.\nAborted.\n"), reportLevel);
        return nullptr;
    }
    if (read == TemplateFileProtection::NotVerified) {
        tracePrint(path + QStringLiteral(" could not be verified.\nAborted.\n"), reportLevel);
        return nullptr;
    }
    bool parsed = true;
    std::shared_ptr<Statements> tree(m_parser->parse(text, path, &parsed, &m_branchFlag).release());
    if (!parsed) {
        tracePrint(path + QStringLiteral(" could not be parsed.\nAborted.\n"), reportLevel);
        // Kept as unusable: it is read and reported once.
        tree.reset();
    }
    m_cachedTemplates.insert(path, tree);
    // The tree is an object of its own on the heap, so this pointer stays good when nested
    // templates add further entries to the cache.
    return tree.get();
}

// Runs a template into a scratch file of its own and answers the abort state, Running if all went
// well. When the template is nested too deep, cannot be loaded or has no scratch file, it answers
// Failed without changing m_abortState, so the caller has to act on the result.
int TemplateProcessor::processTemplate(const QString& templatePath)
{
    if (m_abortState != Running)
        return m_abortState;
    m_overwriteAllowed = true;
    // There is one output name for all templates, so this clears whatever the calling template had
    // set. The name counted below is one that was set while this tree ran.
    m_outputName.clear();
    const QString path = QDir::fromNativeSeparators(programRelative(templatePath));

    // The counter is shared with importTemplate, so a template that reaches itself through any mix
    // of the two stops here instead of recursing without end.
    if (m_templateNesting >= maximumTemplateNesting) {
        tracePrintLine(tr("%1 is nested more than %2 templates deep.\nAborted.").arg(path).arg(maximumTemplateNesting),
                       0);
        return Failed;
    }
    Statements* tree = cachedTemplate(path);
    if (!tree)
        return Failed;

    if (!m_scratch)
        m_scratch = std::make_unique<ScratchFolder>();
    const QString temporary = m_scratch->path().isEmpty() ? QString() : temporaryFileName(path);
    CompleteWriteFile file(temporary);
    // An empty name means that the scratch folder has no path; the test comes first so that open
    // is not tried with it.
    if (temporary.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        tracePrint(tr("Cannot open temporary output file.\n"), 1);
        QCoreApplication::processEvents();
        qCDebug(templateDebug, "Cannot open treeviewfile.");
        return Failed;
    }
    bool streamOk = true;
    {
        QTextStream stream(&file);
        if (m_debug)
            stream << "//PROCESSING Template " << path << '\n';
        if (m_parseStack.isEmpty()) {
            qCDebug(templateDebug, "No Statement");
        } else {
            // The cache may drop nothing while the tree runs, but a nested
            // PROCESS of the same file reuses it.
            ++m_templateNesting;
            tree->execute(stream);
            --m_templateNesting;
        }
        stream.flush();
        streamOk = stream.status() == QTextStream::Ok;
    }
    file.close();
    const bool written = streamOk && !file.failed() && file.error() == QFileDevice::NoError;

    if (m_outputName.isEmpty()) {
        QFile::remove(temporary);
    } else {
        // The name is made absolute before it is checked, so the program's folder is the base and
        // not the current directory.
        QString name = m_outputName;
        if (QDir::isRelativePath(name))
            name = programRelative(name);
        m_outputName = name;
        if (!written) {
            tracePrintLine(tr("Could not generate file %1: the scratch folder could not hold its text.").arg(name), 0);
            QFile::remove(temporary);
            // Text that did not reach the scratch file in full fails the whole run, so
            // commitOutputs puts none of the pending files in place.
            fail();
        } else if (!isActive()) {
            writeRefused(temporary, name);
        } else if (mayWriteOutputFile()) {
            // Put in place with the model's other outputs, once all are done.
            m_pending.add({temporary, name, false, true});
            QCoreApplication::processEvents();
        } else {
            writeRefused(temporary, name);
        }
        // Name and overwrite flag are reset so that they do not carry over into the template that
        // called this one.
        m_outputName.clear();
    }
    m_overwriteAllowed = true;
    return m_abortState;
}

// Writes straight into the caller's stream, with no file of its own. The output name is left alone
// too, so a name set by the imported template applies to the template that imports it.
void TemplateProcessor::importTemplate(const QString& templatePath, QTextStream& stream)
{
    const QString path = programRelative(templatePath);
    if (m_debug)
        stream << "//IMPORTING Template " << path << '\n';
    if (m_templateNesting >= maximumTemplateNesting) {
        tracePrintLine(tr("%1 is nested more than %2 templates deep.\nAborted.").arg(path).arg(maximumTemplateNesting),
                       0);
        m_abortState = Failed;
        return;
    }
    Statements* tree = cachedTemplate(path);
    if (!tree) {
        // There is no return value to carry the failure, so the state is set here, unlike in
        // processTemplate.
        m_abortState = Failed;
        return;
    }
    if (m_parseStack.isEmpty()) {
        qCDebug(templateDebug, "No Statement");
        return;
    }
    ++m_templateNesting;
    tree->execute(stream);
    --m_templateNesting;
}

// Asks about one file and stores the answer as the standing one. Answers false if the question was
// closed, with the standing answer unchanged; true means that m_overwriteMode now holds the
// decision, which may well be No.
bool TemplateProcessor::askOverwrite(const QString& file, bool implementationFile)
{
    UserQuestion question;
    question.kind = QuestionKind::Question;
    question.title = tr("File already exists");
    question.text = tr("Do you want to overwrite the file %1?").arg(file);
    if (implementationFile)
        question.text += QLatin1Char('\n') + tr("It is an implementation file.");
    question.buttons = AskButton::Yes | AskButton::YesToAll | AskButton::No | AskButton::NoToAll;
    question.customButtons = {tr("Yes to All, Implementation Files too")};
    // Nobody there to answer: the question counts as closed.
    question.defaultButton = AskButton::Close;
    question.dontAskAgainKey = QStringLiteral("Codegeneration/OverwriteFiles");
    question.form = OverwriteForm::name;
    question.formData.insert(OverwriteForm::filePath, file);
    question.formData.insert(OverwriteForm::implementationFile, implementationFile);
    const UserAnswer answer = askUser(question);
    // The form offers implementation files with a box of their own: its
    // Yes to All leaves them out, the box cleared or not.
    const bool fromForm = answer.form == OverwriteForm::name;
    // Outside the form, Yes to All given for an implementation file takes in the other
    // implementation files too; given for an ordinary file it leaves them out.
    int mode = -1;
    switch (answer.button) {
    case AskButton::Yes:
        mode = OverwriteMode::Yes;
        break;
    case AskButton::YesToAll:
        mode = implementationFile && !fromForm ? OverwriteMode::YesToAllWithImplementationFiles
                                               : OverwriteMode::YesToAll;
        break;
    case AskButton::Custom:
        mode = OverwriteMode::YesToAllWithImplementationFiles;
        break;
    case AskButton::No:
        mode = OverwriteMode::No;
        break;
    case AskButton::NoToAll:
        mode = OverwriteMode::NoToAll;
        break;
    default:
        return false;
    }
    m_overwriteMode = mode;
    if (answer.dontAskAgain
        && (mode == OverwriteMode::YesToAll || mode == OverwriteMode::YesToAllWithImplementationFiles
            || mode == OverwriteMode::NoToAll)) {
        const std::unique_ptr<QSettings> settings = openUserSettings();
        settings->beginGroup(QStringLiteral("Codegeneration"));
        // Yes to All with implementation files is stored as a plain Yes to All plus a true
        // OverwriteImplementationFiles; the constructor joins the two again. A single Yes or No is
        // not stored, even if the user asked not to be asked again.
        settings->setValue(QStringLiteral("OverwriteFiles"),
                           mode == OverwriteMode::NoToAll ? OverwriteMode::NoToAll : OverwriteMode::YesToAll);
        // No to All keeps the form's box as the user left it; it counts only
        // once a later Yes to All is stored.
        const bool implementationFiles = mode == OverwriteMode::NoToAll
                                             ? answer.formData.value(OverwriteForm::implementationFiles).toBool()
                                             : mode == OverwriteMode::YesToAllWithImplementationFiles;
        settings->setValue(QStringLiteral("OverwriteImplementationFiles"), implementationFiles);
        settings->endGroup();
    }
    return true;
}

// Decides whether m_outputName may be written, in a fixed order: input files and the template
// set's folder come first and fail the run, then new files pass, and only then does the overwrite
// answer count. A plain refusal returns false and leaves the run active.
bool TemplateProcessor::mayWriteOutputFile()
{
    const QString name = m_outputName;
    // A template marks its output as an implementation file by having m_overwriteAllowed cleared.
    // The mark is read once and reset, so it holds for this output only.
    const bool implementationFile = !m_overwriteAllowed;
    m_overwriteAllowed = true;
    const QFileInfo info(name);
    // For a link whose target is missing exists() answers false, so the link itself is tested too;
    // otherwise it would pass as a new file.
    const bool exists = info.exists() || info.isSymLink();
    // A file the run reads (a model, the project, a template) is never
    // replaced, however its name is spelt: the run fails.
    if (exists && m_protected.contains(name)) {
        const QString text =
            tr("The file %1 will not be generated, because it is an input file for the Quorvelle.").arg(name);
        tracePrintLine(text, 0);
        showBox(QuestionKind::Warning, tr("Overwriting model file"), text);
        fail();
        return false;
    }
    // Nor does the running set's folder get any output, not even a new one.
    if (m_protected.inFolder(name)) {
        const QString text =
            tr("The file %1 will not be generated, because it would go into the folder of the running template set.")
                .arg(name);
        tracePrintLine(text, 0);
        showBox(QuestionKind::Warning, tr("Generating file failed"), text);
        fail();
        return false;
    }
    if (!exists) {
        // Remembered so that a later run of this processor, which finds the file on disk, replaces
        // it without asking.
        m_createdFiles.append(name);
        return true;
    }
    if (m_createdFiles.contains(name))
        return true;
    // For ordinary files a batch run overwrites without a question, and Yes and No are asked again
    // for each file. Only the answers for all files hold without asking.
    if (!implementationFile) {
        if (batchMode())
            return true;
        // A question closed without an answer keeps this file, whatever the
        // standing answer was: nobody said yes to it.
        if ((m_overwriteMode == OverwriteMode::Yes || m_overwriteMode == OverwriteMode::No)
            && !askOverwrite(name, false))
            return false;
        return overwrites(m_overwriteMode);
    }
    // A plain Yes to All refuses existing implementation files just as No to All does; only the
    // wider answer replaces them unasked. Yes and No lead to a question, or to a refusal in a
    // batch run.
    switch (m_overwriteMode) {
    case OverwriteMode::YesToAllWithImplementationFiles:
        return true;
    case OverwriteMode::YesToAll:
    case OverwriteMode::NoToAll:
        return false;
    default:
        // Headless runs keep an existing implementation file.
        if (batchMode())
            return false;
        if (!askOverwrite(name, true))
            return false;
        // askOverwrite has just replaced the mode, so this reads the new answer: No gives false,
        // Yes gives true.
        return overwrites(m_overwriteMode);
    }
}
