/*
 * Runs the post build steps of a template set after code generation: XML exports, file copies, new
 * folders, step variables and external programs. run() handles the steps in order and goes on
 * after a failure; error() traces the text and sets m_failed, which decides the result.
 * Placeholders in arguments are replaced on a list of segments, so that inserted values are never
 * searched again. targets() and exportTargets() predict the files to be written through
 * stepTarget(), which therefore has to make the same decisions as the copy and export methods.
 * Step variables are shared by the whole process until clearVariables().
 */
#include "project/postcodegeneration.h"

#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"
#include "formats/nodeset/abstractxmlwriter.h"
#include "formats/nodeset/ownnodesetfile.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "templates/engine/completewritefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStringDecoder>

#include <algorithm>

namespace {

QMap<QString, QString>& stepVariables()
{
    // One map for all PostCodeGeneration objects, created on first use. A value set by one run is
    // still there in the next one unless clearVariables() is called in between.
    static QMap<QString, QString> variables;
    return variables;
}

// A step argument while its placeholders are replaced: the text written in
// the template set stays searchable, what a placeholder put in does not, and
// the blank after a step variable's value is a separator of process
// arguments.
struct Segment
{
    QString text;
    bool searchable = true;
    bool separator = false;
};
using Segments = QList<Segment>;

void replaceEvery(Segments& segments, const QString& placeholder, const QString& value, bool separatorAfter)
{
    // The list is built anew rather than changed in place, because one segment can fall apart into
    // several. With the value 1 and a separator, "a${X}b" becomes a, 1, the blank and b.
    Segments result;
    for (const Segment& segment : std::as_const(segments)) {
        // Inserted values pass through untouched, so a value that contains the text of a
        // placeholder is not expanded and cannot cause an endless replacement.
        if (!segment.searchable || !segment.text.contains(placeholder)) {
            result.append(segment);
            continue;
        }
        qsizetype from = 0;
        for (qsizetype at = segment.text.indexOf(placeholder); at >= 0;
             at = segment.text.indexOf(placeholder, from)) {
            // Only text between two placeholders makes a segment; placeholders next to each other
            // leave no empty ones behind.
            if (at > from)
                result.append({segment.text.mid(from, at - from), true, false});
            result.append({value, false, false});
            // The blank is marked as a separator, so that processArguments() can tell it from a
            // blank inside a value.
            if (separatorAfter)
                result.append({QStringLiteral(" "), false, true});
            from = at + placeholder.size();
        }
        if (from < segment.text.size())
            result.append({segment.text.mid(from), true, false});
    }
    segments = result;
}

// "${ModelVariable" or "${ProjectVariable", one character of free choice,
// the name and "}": each is replaced by the value that `lookUp` gives, the
// first one first, until none is left or one has no name.
template<typename LookUp>
void replaceNamed(Segments& segments, const QString& prefix, LookUp lookUp)
{
    // The search starts over after each replacement, since the list has changed. It comes to an
    // end because the inserted value is not searchable and each round removes one prefix from the
    // searchable text.
    for (;;) {
        qsizetype index = -1;
        qsizetype at = -1;
        for (qsizetype i = 0; i < segments.size() && index < 0; ++i) {
            if (!segments.at(i).searchable)
                continue;
            at = segments.at(i).text.indexOf(prefix);
            if (at >= 0)
                index = i;
        }
        if (index < 0)
            return;
        const QString text = segments.at(index).text;
        // The extra 1 skips the character of free choice. In "${ModelVariable:Foo}" the prefix has
        // 15 characters, the name starts at position 16, the brace is found at 19 and the name is
        // "Foo".
        const qsizetype nameStart = at + prefix.size() + 1;
        const qsizetype close = text.indexOf(QLatin1Char('}'), nameStart);
        // Without a closing brace or a name the text stays as written. Going on would find the
        // same place again for ever.
        if (close < 0 || close == nameStart)
            return;
        const QString value = lookUp(text.mid(nameStart, close - nameStart));
        // The segment is split into the text before, the value and the text after. Only the outer
        // two stay searchable, and each is left out when empty.
        Segments replaced;
        if (at > 0)
            replaced.append({text.left(at), true, false});
        replaced.append({value, false, false});
        if (close + 1 < text.size())
            replaced.append({text.mid(close + 1), true, false});
        segments.removeAt(index);
        for (qsizetype i = 0; i < replaced.size(); ++i)
            segments.insert(index + i, replaced.at(i));
    }
}

QString joined(const Segments& segments)
{
    QString text;
    for (const Segment& segment : segments)
        text += segment.text;
    return text;
}

ProjectModelNodeModel* modelEntry(quint16 namespaceIndex)
{
    // Null without an open project or without a model at the index; the callers turn that into an
    // empty text.
    ProjectModel* project = ProjectModel::currentProject();
    return project ? project->models().value(namespaceIndex) : nullptr;
}

QString sdkFolder(const QString& kind)
{
    // The kinds are compared case-sensitively. An unknown kind looks the same to the callers as an
    // SDK folder that is not set: the step is passed over without an error.
    if (kind == QLatin1String("Net"))
        return vastrinSdkFolder();
    if (kind == QLatin1String("HP"))
        return kwendelSdkFolder();
    return QString();
}

// The file a "CopyFromSetting" step copies: the setting its first two
// arguments name; empty when it is not set.
QString settingSource(const PostBuildStep& step)
{
    // The first argument is the settings group and the second the key, so the number of arguments
    // must have been checked before. The settings are opened on each call, so a later change is
    // seen by the next step.
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(step.arguments.at(0));
    const QString source = settings->value(step.arguments.at(1)).toString();
    settings->endGroup();
    return source;
}

// A target that the step may not replace: a read-only file, or one in a
// folder where nothing can be renamed over it.
bool isReplaceable(const QString& target)
{
    // Both the file and its folder have to be writable, since replacing a file also changes the
    // folder's entries. A missing file counts as not writable, so the callers ask only about
    // targets that exist.
    const QFileInfo info(target);
    return info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
}

QString invalidArguments(const QString& kind)
{
    return QStringLiteral("Error for post build step %1. Invalid arguments length.").arg(kind);
}

} // namespace

QString modelFileBaseName(const QString& path)
{
    // The dot is searched in the last path part alone and from the right: "models/Plant.v2.xml"
    // gives "Plant.v2", while "my.models/Plant" has no ending and gives an empty name. Only the
    // forward slash separates folders.
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.left(dot);
}

PostCodeGeneration::PostCodeGeneration() = default;

PostCodeGeneration::~PostCodeGeneration() = default;

void PostCodeGeneration::clearVariables()
{
    stepVariables().clear();
}

QMap<QString, QString> PostCodeGeneration::variables()
{
    return stepVariables();
}

QString PostCodeGeneration::modelName(quint16 namespaceIndex)
{
    const ProjectModelNodeModel* entry = modelEntry(namespaceIndex);
    return entry ? modelFileBaseName(entry->fileName()) : QString();
}

namespace {

Segments substituted(const QString& argument, const QString& outputPath, quint16 namespaceIndex)
{
    // The argument starts as one searchable segment and is split further by each replacement. The
    // fixed placeholders go first, so a step variable of the same name as one of them is never
    // reached.
    Segments segments{{argument, true, false}};
    replaceEvery(segments, QStringLiteral("${OutputPath}"), outputPath, false);
    replaceEvery(segments, QStringLiteral("${ModelName}"), PostCodeGeneration::modelName(namespaceIndex), false);
    replaceEvery(segments, QStringLiteral("${NamespaceUri}"), namespaceUri(namespaceIndex), false);
    // Namespace 0 keeps its number and all others move up by one: 1 becomes 2 and 4 becomes 5.
    replaceEvery(segments, QStringLiteral("${NamespaceIndexServer}"),
                 namespaceIndex == 0 ? QStringLiteral("0") : QString::number(namespaceIndex + 1), false);
    // Only step variables put a separator behind their value, so they alone can split one written
    // argument into several process arguments.
    const QMap<QString, QString>& variables = stepVariables();
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        replaceEvery(segments, QStringLiteral("${%1}").arg(it.key()), it.value(), true);
    // The entry may be null here; the lookup then yields an empty text, and the placeholder
    // disappears instead of staying in the argument.
    const ProjectModelNodeModel* entry = modelEntry(namespaceIndex);
    replaceNamed(segments, QStringLiteral("${ModelVariable"),
                 [entry](const QString& name) { return entry ? entry->modelVariable(name) : QString(); });
    ProjectModel* project = ProjectModel::currentProject();
    replaceNamed(segments, QStringLiteral("${ProjectVariable"),
                 [project](const QString& name) { return project ? project->projectVariable(name) : QString(); });
    return segments;
}

QString projectOutputPath()
{
    ProjectModel* project = ProjectModel::currentProject();
    QString path = project ? project->outputPath() : QString();
    // Every user of the path adds its own slash, so a final one is removed here. An output path of
    // "/" becomes empty and still gives "/name" once a name is added.
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QString PostCodeGeneration::substitutePlaceholders(const PostBuildStep& step, int position,
                                                   quint16 namespaceIndex) const
{
    // A position outside the arguments gives an empty text and no error.
    if (position < 0 || position >= step.arguments.size())
        return QString();
    // The separators are joined in as ordinary blanks. A variable V holding "x" makes "${V}y" into
    // "x y" here, while processArguments() makes two arguments of it.
    return joined(substituted(step.arguments.at(position), projectOutputPath(), namespaceIndex));
}

QStringList PostCodeGeneration::processArguments(const PostBuildStep& step, int position,
                                                 quint16 namespaceIndex) const
{
    if (position < 0 || position >= step.arguments.size())
        return {};
    const Segments segments = substituted(step.arguments.at(position), projectOutputPath(), namespaceIndex);
    // There is always one piece to begin with, and each separator opens the next. Blanks written
    // in the template set or contained in a value do not split, so a path with blanks stays one
    // argument.
    QList<Segments> pieces(1);
    for (const Segment& segment : segments) {
        if (segment.separator)
            pieces.append(Segments());
        else
            pieces.last().append(segment);
    }
    const QString allModels = QStringLiteral("${AllModels}");
    QStringList arguments;
    for (const Segments& piece : std::as_const(pieces)) {
        // ${AllModels} counts only in text that comes from the template set, not in an inserted
        // value.
        const bool expands = std::any_of(piece.cbegin(), piece.cend(), [&](const Segment& segment) {
            return segment.searchable && segment.text.contains(allModels);
        });
        if (!expands) {
            // An argument that ends in a step variable leaves an empty piece behind its separator.
            // Dropping it keeps the program from getting an empty argument.
            const QString text = joined(piece);
            if (!text.isEmpty())
                arguments.append(text);
            continue;
        }
        // The whole piece is repeated for each namespace up to and including the given one: for
        // index 2, "${AllModels}.c" yields three arguments. The counter is an int, as a 16-bit one
        // could not get past 65535.
        for (int ns = 0; ns <= namespaceIndex; ++ns) {
            QString text;
            for (const Segment& segment : piece) {
                text += segment.searchable ? QString(segment.text).replace(allModels, modelName(quint16(ns)))
                                           : segment.text;
            }
            arguments.append(text);
        }
    }
    return arguments;
}

void PostCodeGeneration::error(const QString& text)
{
    // Recording the failure does not stop anything; a caller that must not go on has to return by
    // itself.
    tracePrintLine(text, 0);
    m_failed = true;
}

bool PostCodeGeneration::run(const TemplateSetInfo& templateSet, quint16 namespaceIndex)
{
    // The object can be used for several runs, so the failure of an earlier one must not carry
    // over.
    m_failed = false;
    // Kept for the whole run, so that all steps work below the same folder.
    m_outputPath = projectOutputPath();
    const QList<PostBuildStep> steps = templateSet.postBuildSteps();
    for (const PostBuildStep& step : steps) {
        const QStringList& arguments = step.arguments;
        switch (step.kind) {
        case PostBuildStepKind::ExportXmlToCodeGenerationTarget:
        case PostBuildStepKind::ExportXml:
        case PostBuildStepKind::ProcessBuiltInExecutable:
        case PostBuildStepKind::Unknown:
            // These kinds do nothing here and do not count as failures.
            break;
        case PostBuildStepKind::ExportXmlToTarget:
            if (arguments.size() != 1)
                error(invalidArguments(QStringLiteral("ExportXmlToTargte")));
            else
                exportXmlToTarget(step, namespaceIndex);
            break;
        // The number of arguments is checked here because the copy methods read fixed positions
        // without looking again.
        case PostBuildStepKind::CopyFromSdk:
        case PostBuildStepKind::ForceCopyFromSdk:
            if (arguments.size() != 3)
                error(QStringLiteral("Error for post build step. Invalid arguments length."));
            else
                copyFromSdk(step, step.kind == PostBuildStepKind::ForceCopyFromSdk);
            break;
        case PostBuildStepKind::CopyFromSetting:
            if (arguments.size() != 3)
                error(invalidArguments(QStringLiteral("CopyFromSetting")));
            else
                copyFromSetting(step);
            break;
        case PostBuildStepKind::ProcessSdkExecutable: {
            if (arguments.isEmpty()) {
                error(invalidArguments(QStringLiteral("ProcessSdkExecutable")));
                break;
            }
            // The folder is tested before the remaining arguments, so a step for an SDK that is
            // not set up is skipped even when it names no executable.
            const QString sdk = sdkFolder(arguments.at(0));
            if (sdk.isEmpty())
                break;
            if (arguments.size() < 2) {
                error(invalidArguments(QStringLiteral("ProcessSdkExecutable")));
                break;
            }
            const QString executable = arguments.at(1);
            // The program runs in the folder it lies in: "bin/tool" is started in the SDK's bin
            // folder, and a name without a slash in the SDK folder itself.
            QString workingFolder = sdk;
            const QStringList components = executable.split(QLatin1Char('/'));
            for (qsizetype i = 0; i + 1 < components.size(); ++i)
                workingFolder += QLatin1Char('/') + components.at(i);
            // One argument of the step can yield none, one or several process arguments, so the
            // lists are joined rather than mapped one to one.
            QStringList processArgs;
            for (int i = 2; i < arguments.size(); ++i)
                processArgs += processArguments(step, i, namespaceIndex);
            runExecutable(sdk + QLatin1Char('/') + executable, workingFolder, processArgs);
            break;
        }
        case PostBuildStepKind::MakeDir:
            if (arguments.size() != 1) {
                error(invalidArguments(QStringLiteral("MakeDir")));
            } else {
                const QString folder = QDir::isAbsolutePath(arguments.at(0))
                                           ? arguments.at(0)
                                           : m_outputPath + QLatin1Char('/') + arguments.at(0);
                // mkpath() also creates missing parents and accepts a folder that is already
                // there.
                QDir().mkpath(folder);
            }
            break;
        case PostBuildStepKind::ProcessSystemExecutable: {
            if (arguments.isEmpty()) {
                error(invalidArguments(QStringLiteral("ProcessSystemExecutable")));
                break;
            }
            QStringList processArgs;
            for (int i = 2; i < arguments.size(); ++i)
                processArgs += processArguments(step, i, namespaceIndex);
            runExecutable(arguments.at(0), QString(), processArgs);
            break;
        }
        case PostBuildStepKind::CopyFromQuorvelle:
            if (arguments.size() < 2)
                error(invalidArguments(QStringLiteral("CopyFromQuorvelle")));
            else
                copyFromProgramFolder(step);
            break;
        // A variable that already has a value keeps it, so several template sets can name the same
        // one and add to what the earlier ones left.
        case PostBuildStepKind::InitVariable:
            if (arguments.isEmpty())
                error(invalidArguments(QStringLiteral("InitVariable")));
            else if (!stepVariables().contains(arguments.at(0)))
                stepVariables().insert(arguments.at(0), QString());
            break;
        // The value is computed before it is stored, so a variable may refer to itself: with V
        // holding "a", the argument "${V}b" sets it to "a b".
        case PostBuildStepKind::SetVariable:
            if (arguments.size() < 2)
                error(invalidArguments(QStringLiteral("SetVariable")));
            else
                stepVariables().insert(arguments.at(0), substitutePlaceholders(step, 1, namespaceIndex));
            break;
        }
    }
    return !m_failed;
}

// Tells which file a step would write, without writing or tracing anything. An empty result means
// that the step writes no file, for instance because its arguments do not fit, its source is not
// set or an existing file is kept. The answer depends on the files present at the time of the
// call.
QString PostCodeGeneration::stepTarget(const PostBuildStep& step, quint16 namespaceIndex,
                                       const QString& outputPath) const
{
    const QStringList& arguments = step.arguments;
    switch (step.kind) {
    case PostBuildStepKind::ExportXmlToTarget:
        if (arguments.size() != 1)
            return QString();
        return outputPath + QLatin1Char('/')
               + QString(arguments.at(0)).replace(QStringLiteral("${ModelName}"), modelName(namespaceIndex));
    case PostBuildStepKind::CopyFromSdk:
    case PostBuildStepKind::ForceCopyFromSdk:
    case PostBuildStepKind::CopyFromSetting: {
        const bool fromSdk = step.kind != PostBuildStepKind::CopyFromSetting;
        // The number of arguments is tested first, since both lookups read fixed positions. For an
        // SDK copy the source is a folder to which the second argument is added; for a setting it
        // is the file itself.
        const QString source = arguments.size() != 3 ? QString()
                               : fromSdk ? sdkFolder(arguments.at(0))
                                         : settingSource(step);
        if (source.isEmpty())
            return QString();
        const QString target = outputPath + QLatin1Char('/') + arguments.at(2);
        // These two keep a file that is there: they replace nothing.
        if (step.kind != PostBuildStepKind::ForceCopyFromSdk && QFileInfo::exists(target))
            return QString();
        // Nor does a copy onto itself.
        if (fromSdk && ProtectedFiles::isSameFile(source + QLatin1Char('/') + arguments.at(1), target))
            return QString();
        return target;
    }
    // This kind has no SDK argument, so the source is argument 0 below the program folder and the
    // target is argument 1.
    case PostBuildStepKind::CopyFromQuorvelle: {
        if (arguments.size() < 2)
            return QString();
        const QString target = outputPath + QLatin1Char('/') + arguments.at(1);
        if (ProtectedFiles::isSameFile(programFolder() + QLatin1Char('/') + arguments.at(0), target))
            return QString();
        return target;
    }
    default:
        return QString();
    }
}

QStringList PostCodeGeneration::targets(const TemplateSetInfo& templateSet, quint16 namespaceIndex) const
{
    // The list follows the order of the steps and may name a file twice when two steps write it.
    // Each step is judged by the files present now, not by what an earlier step will have created.
    const QString outputPath = projectOutputPath();
    QStringList targets;
    const QList<PostBuildStep> steps = templateSet.postBuildSteps();
    for (const PostBuildStep& step : steps) {
        const QString target = stepTarget(step, namespaceIndex, outputPath);
        if (!target.isEmpty())
            targets.append(target);
    }
    return targets;
}

QStringList PostCodeGeneration::exportTargets(const TemplateSetInfo& templateSet, quint16 namespaceIndex) const
{
    const QString outputPath = projectOutputPath();
    QStringList targets;
    const QList<PostBuildStep> steps = templateSet.postBuildSteps();
    for (const PostBuildStep& step : steps) {
        // The kind is tested before stepTarget(), so no settings are read and no files compared
        // for the copy steps.
        if (step.kind != PostBuildStepKind::ExportXmlToTarget)
            continue;
        const QString target = stepTarget(step, namespaceIndex, outputPath);
        if (!target.isEmpty())
            targets.append(target);
    }
    return targets;
}

QString PostCodeGeneration::foreignNodeSet(const QString& target)
{
    // Read only as far as its head; a file this program exported is
    // replaced as any output is.
    if (!QFileInfo::exists(target) || isOwnNodeSetFile(target))
        return QString();
    return QStringLiteral("%1 is not written: it is a file this program did not export (such as a model's own NodeSet "
                          "XML or a shipped one), and an export never replaces one.")
        .arg(target);
}

bool PostCodeGeneration::refused(const QString& target)
{
    // Without a set of protected files nothing is refused.
    if (!m_protected)
        return false;
    // True means that the error is already recorded and the caller only has to return. A file that
    // is itself protected is reported as such, even when it also lies in the template set's
    // folder.
    if (m_protected->contains(target)) {
        error(QStringLiteral("Error: %1 is not written: it is a file the code generation reads (a model, the project "
                             "or a template).")
                  .arg(target));
        return true;
    }
    if (m_protected->inFolder(target)) {
        error(QStringLiteral("Error: %1 is not written: it would go into the folder of the running template set.")
                  .arg(target));
        return true;
    }
    return false;
}

bool PostCodeGeneration::copiesOntoItself(const QString& source, const QString& target)
{
    if (!ProtectedFiles::isSameFile(source, target))
        return false;
    // This is traced but is no failure. The callers ask it before refused(), so a file that would
    // be copied onto itself raises no error even when it is protected.
    tracePrintLine(QStringLiteral("%1 is not copied: it is the file %2 itself.").arg(source, target), 1);
    return true;
}

void PostCodeGeneration::makeTargetFolders(const QString& relativeTarget)
{
    // For "include/gen/a.h" the folders include/gen are created below the output path; a plain
    // file name needs none.
    const qsizetype slash = relativeTarget.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        QDir().mkpath(m_outputPath + QLatin1Char('/') + relativeTarget.left(slash));
}

void PostCodeGeneration::copyFile(const QString& source, const QString& target)
{
    QFile input(source);
    QString targetError;
    // When the source cannot be opened, the replacement is never tried and the error text stays
    // empty, which is how the two failures are told apart below.
    if (!input.open(QIODevice::ReadOnly) || !replaceWithRest(input, target, &targetError)) {
        // The side that failed is named: a source that exists may still not
        // go where the step puts it.
        if (targetError.isEmpty())
            error(QStringLiteral("Error: Could not copy %1").arg(source));
        else
            error(QStringLiteral("Error: Could not copy %1 to %2: %3").arg(source, target, targetError));
        return;
    }
    // As a plain copy would: an executable stays one.
    QFile::setPermissions(target, input.permissions());
}

void PostCodeGeneration::exportXmlToTarget(const PostBuildStep& step, quint16 namespaceIndex)
{
    // The step has been checked for exactly one argument by run(), so the target cannot be empty
    // here.
    const QString file = stepTarget(step, namespaceIndex, m_outputPath);
    if (refused(file))
        return;
    // The file is looked at before the folder is made and the writer is created, because an export
    // over a foreign node set would destroy it.
    const QString foreign = foreignNodeSet(file);
    if (!foreign.isEmpty()) {
        error(QStringLiteral("Error: ") + foreign);
        return;
    }
    QDir().mkpath(QFileInfo(file).absolutePath());
    // The writer returned is owned here and goes away with the method, also when writing fails.
    const std::unique_ptr<AbstractXmlWriter> writer(createXmlWriter());
    if (!writer || !writer->write(file, namespaceUri(namespaceIndex)))
        error(QStringLiteral("Error: Could not export %1").arg(file));
}

void PostCodeGeneration::copyFromSdk(const PostBuildStep& step, bool force)
{
    const QString sdk = sdkFolder(step.arguments.at(0));
    if (sdk.isEmpty())
        return;
    const QString source = sdk + QLatin1Char('/') + step.arguments.at(1);
    const QString target = m_outputPath + QLatin1Char('/') + step.arguments.at(2);
    // Looked up once, before anything is created, so that the early return and the test for
    // replacing go by the same state.
    const bool exists = QFileInfo::exists(target);
    if (exists && !force)
        return;
    if (copiesOntoItself(source, target) || refused(target))
        return;
    // Only once the target may be written: not even a folder goes where it
    // must not.
    makeTargetFolders(step.arguments.at(2));
    // Only an existing target needs this test; a missing one is not writable by definition and
    // would be turned down wrongly.
    if (exists && !isReplaceable(target)) {
        error(QStringLiteral("Error: Could not remove %1").arg(target));
        return;
    }
    copyFile(source, target);
}

void PostCodeGeneration::copyFromSetting(const PostBuildStep& step)
{
    const QString source = settingSource(step);
    if (source.isEmpty())
        return;
    const QString target = m_outputPath + QLatin1Char('/') + step.arguments.at(2);
    // An existing file is always kept. That is also why no test for a copy onto itself is needed:
    // a target that does not exist cannot be the source.
    if (QFileInfo::exists(target) || refused(target))
        return;
    makeTargetFolders(step.arguments.at(2));
    copyFile(source, target);
}

void PostCodeGeneration::copyFromProgramFolder(const PostBuildStep& step)
{
    const QString source = programFolder() + QLatin1Char('/') + step.arguments.at(0);
    const QString target = m_outputPath + QLatin1Char('/') + step.arguments.at(1);
    // The order matters as in copyFromSdk(): first the harmless case, then the protected files,
    // and only then the state of the target.
    if (copiesOntoItself(source, target) || refused(target))
        return;
    if (QFileInfo::exists(target) && !isReplaceable(target)) {
        error(QStringLiteral("Error: Could not remove %1").arg(target));
        return;
    }
    copyFile(source, target);
}

void PostCodeGeneration::runExecutable(const QString& program, const QString& workingFolder,
                                       const QStringList& arguments)
{
    // The traced line is for reading only. The program gets the arguments as a list, so one with
    // blanks arrives whole although it looks split here.
    QString line = QStringLiteral("Executing %1").arg(program);
    for (const QString& argument : arguments)
        line += QStringLiteral(" %1").arg(argument);
    tracePrintLine(line + QStringLiteral("..."), 1);

    QProcess process;
    // Error output is merged into standard output, so one slot sees both in the order they arrive.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // The process is a local object, so the member may point to it only until this method returns.
    // It is set before the start, because sltOutput() ignores output from any other process.
    m_process = &process;
    // Each process gets a fresh decoder, so that half a character left by an earlier one cannot
    // spoil the first output.
    m_decoder = std::make_unique<QStringDecoder>(QStringDecoder::Utf8);
    connect(&process, &QProcess::readyReadStandardOutput, this, &PostCodeGeneration::sltOutput);
    process.start(program, arguments);
    // This blocks until the program ends or the time is up. It also returns false when the program
    // could not be started.
    const bool finished = process.waitForFinished(processTimeoutMs);
    // Fetches what is still unread after the last signal; without it the end of the output could
    // be lost.
    sltOutput();

    // The reason is taken before the process is killed, because killing it sets an error of its
    // own and would hide the timeout.
    QString failure;
    if (!finished)
        failure = process.errorString();
    else if (process.exitStatus() != QProcess::NormalExit)
        failure = process.errorString();
    else if (process.exitCode() != 0)
        failure = QStringLiteral("exit code %1").arg(process.exitCode());
    // Reached when the time is up. The second wait lets the killed process end before the object
    // is destroyed; a program that never started is not running and skips this.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(processTimeoutMs);
    }
    // From here on no signal may reach the slot, since the process and the decoder are about to
    // go.
    disconnect(&process, nullptr, this, nullptr);
    m_process = nullptr;
    m_decoder.reset();
    if (failure.isEmpty())
        tracePrintLine(QStringLiteral("Executing %1 succeeded.").arg(program), 1);
    else
        error(QStringLiteral("Error executing %1: %2.").arg(program, failure));
}

void PostCodeGeneration::sltOutput()
{
    // Called directly by runExecutable() there is no sending process, so the current one is used.
    // The test below then drops calls for another process or after the cleanup.
    QProcess* process = qobject_cast<QProcess*>(sender());
    if (!process)
        process = m_process;
    if (!process || process != m_process || !m_decoder)
        return;
    const QByteArray bytes = process->readAll();
    if (bytes.isEmpty())
        return;
    // Stateful, so that a character split between two chunks stays whole.
    QString text = m_decoder->decode(bytes);
    // The text can be empty although bytes came, when they hold only the start of a character. The
    // decoder keeps them and completes the character with the next chunk.
    if (text.isEmpty())
        return;
    // Only one line end is removed, first the line feed and then the carriage return, so
    // "done\r\n" becomes "done". Line breaks inside the chunk stay.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    tracePrintLine(text, 1);
}
