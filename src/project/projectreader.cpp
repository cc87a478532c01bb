/*
 * Turns a project file, read line by line, into a ProjectModel, loading the models it names into
 * the address space on the way. A line is either a keyword with one value or the start of a list,
 * which runs on over the following lines while each item ends in a backslash; m_section holds the
 * open list between lines. Entries that refer to a model look it up among those already loaded, so
 * MODELS has to come before the lists that refer to it. After the last line the template set is
 * checked and applied, namespaces are counted against models, and dictionary nodes may be removed.
 * A failed item is reported and skipped, while a cancelled question, an unusable template set or
 * too many used namespaces ends the load with nullptr.
 */
#include "project/projectreader.h"

#include "core/model/encodingnodes.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/usermanagerment.h"
#include "core/values/askuser.h"
#include "core/values/debuglog.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"
#include "core/values/versionnumber.h"
#include "documentation/documentationlocation.h"
#include "documentation/io/documentationimporter.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/importentry.h"
#include "project/modelfilenames.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/templatepath.h"
#include "project/templatesetinfo.h"
#include "project/templatesetreader.h"
#include "project/templatesetwizard.h"
#include "templates/engine/templatefileprotection.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <memory>

namespace {

// The separator after a keyword: "=" or "+=", after optional blanks. The
// value follows it; a keyword line without one is not read.
bool takeSeparator(QStringView rest, QString& value)
{
    // The "+=" test has to come first, since "=" alone would not match it and the line would be
    // refused. For "MODELS += a.ua \" the rest " += a.ua \" gives the value "a.ua \"; the
    // backslash stays for readItem(). Without a separator, value is left untouched.
    rest = rest.trimmed();
    if (rest.startsWith(QLatin1String("+=")))
        rest = rest.mid(2);
    else if (rest.startsWith(QLatin1Char('=')))
        rest = rest.mid(1);
    else
        return false;
    value = rest.trimmed().toString();
    return true;
}

// The keywords whose whole value stands on their own line. They leave m_section alone, so no list
// is open after them.
enum class Single { None, ProjectName, OutputPath, TemplateSet, CheckedVersion, Ignored, ExtensionNamespace };

// Ties a keyword to the way its value is read. In each table row exactly one of section and single
// differs from None, and readKeywordLine() relies on that to choose between list and single value.
struct KeywordRule
{
    const char* name;
    // The list the keyword opens; None marks a keyword with a single value.
    ProjectReader::Section section;
    // Which single value the line sets; None when the keyword opens a list.
    Single single;
};

// Case-sensitive prefix tests in this order; the first match wins.
const KeywordRule kKeywords[] = {
    {"MODELS", ProjectReader::Section::Models, Single::None},
    {"PROJECTNAME", ProjectReader::Section::None, Single::ProjectName},
    {"OUTPUTPATH", ProjectReader::Section::None, Single::OutputPath},
    {"GENERATE", ProjectReader::Section::Generate, Single::None},
    {"TEMPLATESET", ProjectReader::Section::None, Single::TemplateSet},
    {"CHECKEDTEMPLATESETVERSION", ProjectReader::Section::None, Single::CheckedVersion},
    {"VARIABLES", ProjectReader::Section::ModelVariables, Single::None},
    {"COLORS", ProjectReader::Section::Colors, Single::None},
    {"PROJECTVARIABLES", ProjectReader::Section::ProjectVariables, Single::None},
    {"DEFAULTNODEIDS", ProjectReader::Section::DefaultNodeIds, Single::None},
    {"DOCUMENTATIONS", ProjectReader::Section::Documentations, Single::None},
    {"DOCUMENTATIONTYPE", ProjectReader::Section::None, Single::Ignored},
    {"DEFAULTVALUESFILE", ProjectReader::Section::None, Single::Ignored},
    {"LOCKEDMODELS", ProjectReader::Section::LockedModels, Single::None},
    {"NODEACCESSINFOUSERS", ProjectReader::Section::NodeAccessUsers, Single::None},
    {"NODEACCESSINFOROLES", ProjectReader::Section::NodeAccessRoles, Single::None},
    {"DEFAULTEXTENSIONNAMESPACE", ProjectReader::Section::None, Single::ExtensionNamespace},
};

// Tests a prefix, so "MODELSX = a" also gives the MODELS rule; takeSeparator() then refuses it
// because "X" follows the name. No name in the table is the start of another at present. A new one
// that extends an existing name has to stand above it, or the shorter one would win.
const KeywordRule* keywordOf(const QString& line)
{
    for (const KeywordRule& rule : kKeywords) {
        if (line.startsWith(QLatin1String(rule.name)))
            return &rule;
    }
    return nullptr;
}

// Asks for the separator as well as the name, so a list item that merely begins like a keyword,
// such as "MODELS/a.ua", stays an item.
bool isKeywordLine(const QString& line)
{
    const KeywordRule* rule = keywordOf(line);
    QString value;
    return rule && takeSeparator(QStringView(line).mid(qstrlen(rule->name)), value);
}

// Meant for a list that is open. Section::None would give the first single-value keyword of the
// table, so callers check for it before.
const char* sectionName(ProjectReader::Section section)
{
    for (const KeywordRule& rule : kKeywords) {
        if (rule.section == section)
            return rule.name;
    }
    return "";
}

// A line as a report quotes it.
QString shown(const QString& text)
{
    // Keeps a long or damaged line from flooding the trace: at most 80 characters of it plus three
    // dots.
    return text.size() > 80 ? text.left(80) + QStringLiteral("...") : text;
}

// Works on raw bytes so that it can also judge a line that could not be decoded. Trimming drops
// the line end and blanks behind the backslash.
bool endsWithBackslash(const QByteArray& bytes)
{
    return bytes.trimmed().endsWith('\\');
}

// Standard models whose XML form is never converted: the shipped binary
// file beside them is used instead.
const char* const kStandardXmlModels[] = {
    "Opc.Ua.NodeSet2.xml",   "Opc.Ua.NodeSet.xml",         "Opc.Ua.Di.NodeSet.xml",
    "Opc.Ua.Di.NodeSet2.xml", "Opc.Ua.PLCopen.NodeSet.xml", "Opc.Ua.PLCopen.NodeSet2.xml",
};


// The model entry named by a path; an ".xml" path also finds the entry of
// its converted ".ua" file.
ProjectModelNodeModel* findEntry(ProjectModel* project, const QString& path, bool xmlFallback)
{
    // With xmlFallback, "m/a.xml" is first looked up as it stands and then as "m/a.ua", because a
    // converted model is listed under its binary name while other entries may still use the XML
    // name.
    ProjectModelNodeModel* entry = project->findModel(path);
    if (!entry && xmlFallback && path.endsWith(QLatin1String(".xml")))
        entry = project->findModel(path.left(path.size() - 4) + QStringLiteral(".ua"));
    return entry;
}

// Goes through the namespace URI, as an entry holds no index here. Callers test for a negative
// result before they use it as an index.
int entryNamespace(const ProjectModelNodeModel* entry)
{
    return namespaceIndex(entry->namespaceUri());
}

// The part before and after the first ":" from position 5 on (the first five
// characters may hold a drive letter); false without one.
bool splitAtPathColon(const QString& item, QString& path, QString& rest)
{
    // In "C:/m/a.ua:x=1" the colon at 1 is passed over and the one at 9 found, which gives
    // "C:/m/a.ua" and "x=1". Later colons stay in the rest.
    const int colon = item.indexOf(QLatin1Char(':'), 5);
    if (colon < 0)
        return false;
    path = item.left(colon);
    rest = item.mid(colon + 1);
    return true;
}

// Locks the namespace and marks the lock as fixed, in contrast to readLockedModel(), which sets a
// plain lock. A negative index is ignored, because the cast to quint16 would turn it into some
// other namespace.
void lockFixed(int ns)
{
    if (ns < 0)
        return;
    ModelLocking* locking = ModelLocking::instance();
    locking->lock(quint16(ns));
    locking->setLockFixed(quint16(ns));
}

// The numbers are the OPC UA NodeClass values, one bit each. An unknown name gives 0, which is
// none of them and which readDefaultNodeId() takes as an error.
int nodeClassOf(const QString& name)
{
    static const QMap<QString, int> classes{
        {QStringLiteral("DataType"), 64},     {QStringLiteral("Method"), 4},
        {QStringLiteral("Object"), 1},        {QStringLiteral("ObjectType"), 8},
        {QStringLiteral("ReferenceType"), 32}, {QStringLiteral("Variable"), 2},
        {QStringLiteral("VariableType"), 16}, {QStringLiteral("View"), 128},
    };
    return classes.value(name, 0);
}

} // namespace

// Returns nullptr when the load was given up; the half-filled project is deleted first. A file
// that cannot be opened gives an empty project without a file name instead, so callers have to
// tell the two apart. masterTemplate is written only when the file names a template set and that
// set was accepted.
ProjectModel* ProjectReader::read(const QString& fileName, QObject* parent, QString* masterTemplate)
{
    auto* project = new ProjectModel(parent);
    // The state of a former run is cleared here, so one reader can be used for several files.
    m_section = Section::None;
    // Kept as a list of folder names so that resolvePath() can take one off for each leading "..".
    // "/p/q/x" becomes "", "p", "q" once the file name is removed.
    m_projectFolder = QDir::fromNativeSeparators(QDir::cleanPath(fileName)).split(QLatin1Char('/'));
    m_projectFolder.removeLast();
    m_templateSetPath.clear();
    m_projectVariables.clear();
    m_projectChanged = false;
    m_droppedModels = 0;
    m_skippedLines = 0;
    m_line = 0;
    m_fileName = fileName;
    m_droppedPaths.clear();
    m_renamedPaths.clear();

    // Opening a fifo would wait for a writer; a device would never end.
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return project;
    project->setFileName(fileName);

    // Each line is decoded on its own. Stateless makes a sequence cut off at the end of a line an
    // error of that line, rather than carrying it into the next one.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    while (!file.atEnd()) {
        ++m_line;
        // The one byte more is room for the line end, so a line of exactly maximumLineLength bytes
        // still passes.
        QByteArray bytes = file.readLine(maximumLineLength + 1);
        // A missing line end is accepted at the end of the file, where the last line may lack one.
        if (!bytes.endsWith('\n') && !file.atEnd()) {
            // The rest of an overlong line is read only for its last bytes.
            QByteArray tail = bytes.right(16);
            // Memory stays bounded however long the line is, as 16 bytes are carried from chunk to
            // chunk. Joining them with the next chunk matters when a backslash ends one chunk and
            // the line end comes alone in the next.
            while (!file.atEnd()) {
                const QByteArray more = file.readLine(maximumLineLength + 1);
                tail = (tail + more).right(16);
                if (more.endsWith('\n') || more.isEmpty())
                    break;
            }
            skipUnreadableLine(QStringLiteral("longer than %1 bytes, skipped.").arg(maximumLineLength), tail);
            continue;
        }
        QString line = decoder.decode(bytes);
        if (decoder.hasError()) {
            // The error flag would otherwise stay set and each following line would be refused
            // too.
            decoder.resetState();
            skipUnreadableLine(QStringLiteral("not UTF-8 text, skipped."), bytes);
            continue;
        }
        // A byte order mark can stand at the start of the file; left in place, it would keep the
        // first keyword from matching.
        if (m_line == 1 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        line = line.trimmed();
        // Blank lines and comments are dropped before the list handling, so they may stand between
        // the items of a list without ending it.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        bool goOn = true;
        if (m_section == Section::None) {
            // Outside a list a line has to be a keyword line. Inside PROJECTVARIABLES no keyword
            // is looked for, because its items are themselves written "name = value" and a
            // variable may bear a keyword's name.
            goOn = readKeywordLine(line, project);
        } else if (m_section != Section::ProjectVariables && isKeywordLine(line)) {
            // The line before lost its place as the list's last: a keyword
            // line is no item, whatever the backslash said.
            reportLine(QStringLiteral("%1 stands inside the list %2; the list ends before it.")
                           .arg(QLatin1String(keywordOf(line)->name), QLatin1String(sectionName(m_section))));
            // Needed before the keyword is read: one with a single value does not touch m_section,
            // and the next line would be taken for an item of the old list.
            m_section = Section::None;
            goOn = readKeywordLine(line, project);
        } else {
            goOn = readItem(line, project);
        }
        if (!goOn) {
            delete project;
            return nullptr;
        }
    }
    // Items read so far are kept; the open list is only reported.
    if (m_section != Section::None) {
        reportLine(QStringLiteral("the list %1 goes on with \"\\\" past the end of the file.")
                       .arg(QLatin1String(sectionName(m_section))));
    }

    // Has to wait for the last line, since the project variables and the checked version may
    // follow TEMPLATESET in the file.
    if (!m_templateSetPath.isEmpty()) {
        if (!checkTemplateSet(m_templateSetPath, m_projectVariables, project)) {
            delete project;
            return nullptr;
        }
        if (masterTemplate)
            *masterTemplate = project->masterTemplate();
        // Comes after checkTemplateSet(), which may have put a newer set in the place of the one
        // named in the file, and after all models are loaded.
        applyStandardModelOptions(project);
    }
    file.close();

    if (!checkNamespaceCount(project)) {
        delete project;
        return nullptr;
    }
    removeDictionaryNodesAfterLoad();
    // The modified mark is cleared last and only if the project still says what the file says. A
    // renamed, converted or dropped model, or another template set, leaves it as it is, so the
    // difference can be saved.
    if (!m_projectChanged && project->templateSet() == m_templateSetPath)
        ProjectModel::setModified(false);
    return project;
}

// Counts reports rather than lines: an entry with two bad variable pairs adds two to
// m_skippedLines.
void ProjectReader::reportLine(const QString& why, int level)
{
    ++m_skippedLines;
    tracePrintLine(QStringLiteral("Line %1 of %2: %3").arg(m_line).arg(m_fileName, why), level);
}

// An entry for a model that was missing or unreadable gives no second message and is not counted
// twice. The check uses the resolved path as written in the file, the form readModelEntry()
// stores. Callers that could not split off a path pass an empty one, which is never in that list.
void ProjectReader::reportNoModel(const QString& entry, const QString& path)
{
    // What the load itself dropped was reported with its own entry.
    if (m_droppedPaths.contains(path))
        return;
    ++m_droppedModels;
    reportLine(QStringLiteral("%1 names no model of the project, the entry is skipped.").arg(shown(entry)), 0);
}

// Keeps the list structure intact although the text is lost: if the last bytes show a backslash,
// the list goes on with the next line, otherwise it ends here. Outside a list m_section does not
// change.
void ProjectReader::skipUnreadableLine(const QString& why, const QByteArray& tail)
{
    // An item of a list of models that cannot be read might have named one.
    const bool modelList = m_section == Section::Models || m_section == Section::Generate
                           || m_section == Section::ModelVariables || m_section == Section::Colors
                           || m_section == Section::LockedModels;
    if (modelList)
        ++m_droppedModels;
    reportLine(why, modelList ? 0 : 1);
    if (m_section != Section::None && !endsWithBackslash(tail))
        m_section = Section::None;
}

// Returns false only if the first item of a list asks for the load to be given up; unknown or
// malformed lines are reported and passed over.
bool ProjectReader::readKeywordLine(const QString& line, ProjectModel* project)
{
    const KeywordRule* rule = keywordOf(line);
    if (!rule) {
        reportLine(QStringLiteral("not a keyword line, skipped: %1").arg(shown(line)));
        return true;
    }
    QString rest;
    if (!takeSeparator(QStringView(line).mid(qstrlen(rule->name)), rest)) {
        // Cutting a fixed count of characters would lose a value's own.
        reportLine(QStringLiteral("%1 is not followed by \"=\", the line is skipped.").arg(QLatin1String(rule->name)));
        return true;
    }
    // The first item stands on the keyword's own line, so it takes the same way as the later ones.
    // m_section has to be set before, since readItem() chooses by it and closes the list when no
    // backslash follows.
    if (rule->section != Section::None) {
        m_section = rule->section;
        return readItem(rest, project);
    }
    switch (rule->single) {
    case Single::ProjectName:
        project->setProjectName(rest);
        break;
    case Single::OutputPath:
        project->setOutputPath(resolvePath(rest));
        break;
    case Single::TemplateSet:
        // Kept beside the project's own value, which may change later: read() compares the two to
        // decide whether the project was altered.
        m_templateSetPath = resolvePath(rest);
        project->setTemplateSet(m_templateSetPath);
        break;
    case Single::CheckedVersion: {
        bool ok = false;
        const int version = rest.toInt(&ok);
        if (ok)
            project->setCheckedTemplateSetVersion(version);
        else
            reportLine(QStringLiteral("\"%1\" is no template set version, the line is skipped.").arg(shown(rest)));
        break;
    }
    case Single::ExtensionNamespace:
        project->setDefaultExtensionNamespace(rest);
        break;
    // These keywords are known but have no effect here, so they pass without a report.
    case Single::Ignored:
    case Single::None:
        break;
    }
    return true;
}

// The item is taken by value because the backslash is cut from it. False comes back only when the
// user cancels the load over an unreadable model.
bool ProjectReader::readItem(QString item, ProjectModel* project)
{
    // Remembered first, because m_section is already cleared for a last item when the switch below
    // needs to know its list.
    const Section section = m_section;
    // A trailing backslash continues the list; any other item ends it.
    if (item.endsWith(QLatin1Char('\\')))
        item.chop(1);
    else
        m_section = Section::None;
    item = item.trimmed();
    // "X += \" gives an empty first item: nothing to read, nothing lost.
    if (item.isEmpty() && section != Section::Models && section != Section::NodeAccessUsers
        && section != Section::NodeAccessRoles)
        return true;

    switch (section) {
    // Result 0 leaves the project as written and 1 means it now names another file or was to be
    // converted. With 2 the model was dropped and with 3 the user cancelled. Both 1 and 2 keep the
    // project marked as changed.
    case Section::Models: {
        const int result = readModelEntry(item, project);
        if (result == 3)
            return false;
        if (result == 1 || result == 2)
            m_projectChanged = true;
        if (result == 2)
            ++m_droppedModels;
        break;
    }
    case Section::Generate:
        readGenerate(item, project);
        break;
    case Section::ModelVariables:
        readModelVariables(item, project);
        break;
    case Section::Colors:
        readColor(item, project);
        break;
    case Section::ProjectVariables:
        readProjectVariable(item);
        break;
    case Section::DefaultNodeIds:
        readDefaultNodeId(item);
        break;
    case Section::Documentations:
        readDocumentation(item, project);
        break;
    case Section::LockedModels:
        readLockedModel(item, project);
        break;
    case Section::NodeAccessUsers:
        UserManagerment::users()->add(item);
        break;
    case Section::NodeAccessRoles:
        UserManagerment::groups()->add(item);
        break;
    case Section::None:
        break;
    }
    return true;
}

// Turns a path of the project file into a full one: placeholder first, then absolute paths as they
// stand, then paths relative to the project folder. Anything from the first "[" on is cut off, so
// a path that contains that character cannot be used.
QString ProjectReader::resolvePath(const QString& text) const
{
    QString path = text;
    const int bracket = path.indexOf(QLatin1Char('['));
    if (bracket >= 0)
        path = path.left(bracket).trimmed();

    const QLatin1String models("($MODELS)/");
    const QLatin1String templates("($TEMPLATES)/");
    const QLatin1String documentations("($DOCUMENTATIONS)/");
    if (path.startsWith(models))
        return programFolder() + QStringLiteral("/models/") + path.mid(models.size());
    if (path.startsWith(templates))
        return templateConfigPath() + QLatin1Char('/') + path.mid(templates.size());
    // No slash is put in between here, unlike in the two cases before.
    if (path.startsWith(documentations))
        return documentationNs0Location() + path.mid(documentations.size());
    if (!QDir::isRelativePath(path))
        return path;

    QStringList parts = path.split(QLatin1Char('/'));
    QStringList folder = m_projectFolder;
    // With the project in /p/q, "../m/a.ua" loses its ".." and the folder its "q", which gives
    // "/p/m/a.ua". A ".." further inside the path stays in it. The loop also stops when no folder
    // is left to remove.
    while (!parts.isEmpty() && parts.first() == QLatin1String("..") && !folder.isEmpty()) {
        parts.removeFirst();
        folder.removeLast();
    }
    return (folder + parts).join(QLatin1Char('/'));
}

// Loads one model into the address space and enters it in the project. The order matters: names
// are brought up to date before the search for duplicates, and duplicates are found before the
// import, which cannot simply be undone here.
int ProjectReader::readModelEntry(const QString& item, ProjectModel* project)
{
    QString path = resolvePath(item);
    tracePrintLine(QStringLiteral("Loading model %1 ...").arg(path), 1);
    if (item.isEmpty())
        return 0;
    const QLatin1String xml(".xml");
    const QLatin1String ua(".ua");
    if (!path.endsWith(xml) && !path.endsWith(ua)) {
        ++m_droppedModels;
        reportLine(QStringLiteral("%1 names no model file (\".ua\" or \".xml\"), the entry is skipped.").arg(shown(item)),
                   0);
        return 0;
    }

    // The resolved path before any renaming. Later lists still use this form, so m_renamedPaths
    // and m_droppedPaths are kept by it.
    const QString written = path;
    int result = 0;
    // Older names of the standard models.
    for (const char* old : {"Opc.Ua.NodeSet.xml", "Opc.Ua.Di.NodeSet.xml"}) {
        // "Opc.Ua.NodeSet.xml" gets its "2" before the last four characters and becomes
        // "Opc.Ua.NodeSet2.xml". It no longer ends with an old name after that, so it is changed
        // once.
        if (path.endsWith(QLatin1String(old))) {
            path.insert(path.size() - xml.size(), QLatin1Char('2'));
            result = 1;
        }
    }
    for (const char* old : {"Opc.Ua.NodeSet.ua", "Opc.Ua.Di.NodeSet.ua"}) {
        if (path.endsWith(QLatin1String(old))) {
            path.insert(path.size() - ua.size(), QLatin1Char('2'));
            result = 1;
        }
    }
    // Runs after the renaming above, so an old XML name goes through two steps, first to the newer
    // XML name and then to the binary file.
    for (const char* shipped : {"Opc.Ua.NodeSet2.xml", "Opc.Ua.Di.NodeSet2.xml", "Opc.Ua.PLCopen.NodeSet.xml"}) {
        if (path.endsWith(QLatin1String(shipped))) {
            path = binaryModelFileName(path);
            result = 1;
        }
    }
    // Lets findListedModel() find the entry when GENERATE, COLORS or another list still uses the
    // old name.
    if (path != written)
        m_renamedPaths.insert(written, path);

    // Read once more, its nodes would be in the address space twice.
    if (findListedModel(project, path, false)) {
        reportLine(QStringLiteral("the model %1 is listed twice, the second entry is skipped.").arg(path));
        return 0;
    }

    if (!QFileInfo::exists(path)) {
        askUser(QuestionKind::Warning, QStringLiteral("Non existing model"),
                QStringLiteral("The model ") + path + QStringLiteral(" does not exist. It cannot be loaded."));
        // Remembered so that later entries for this model are passed over quietly. The caller
        // counts the loss from the result 2.
        m_droppedPaths.append(written);
        reportLine(QStringLiteral("the model %1 does not exist, the entry is skipped.").arg(path));
        return 2;
    }

    std::unique_ptr<AbstractImporter> importer;
    // A fifo or a device would be read until memory or time runs out.
    const bool regular = QFileInfo(path).isFile();
    // Anything but a regular file leaves the importer null and so takes the same way as a failed
    // import.
    if (regular)
        importer.reset(createImporter(path));
    if (!importer || !importer->import(path)) {
        tracePrintLine(regular ? QStringLiteral("Could not read file %1.").arg(path)
                               : QStringLiteral("Could not read file %1: it is not a regular file.").arg(path),
                       1);
        const int answer = askUser(QuestionKind::Critical, QStringLiteral("Invalid File"),
                                   QStringLiteral("Could not read file %1. Should the model be removed from project?")
                                       .arg(path),
                                   AskButton::Yes | AskButton::Cancel, AskButton::Yes);
        // Any answer but Yes ends the whole load, not just this entry.
        if (answer != AskButton::Yes)
            return 3;
        tracePrintLine(QStringLiteral("Model %1 removed from project.").arg(path), 1);
        m_droppedPaths.append(written);
        return 2;
    }

    QString uri;
    // Without a registered namespace the URI stays empty, and the entry is created with that.
    if (namespaceCount() > 0)
        uri = importer->namespaceUri();
    const QStringList uris = importer->namespaceUris();
    // Several URIs are only a warning; the entry is tied to the single one taken above.
    if (uris.size() > 1) {
        tracePrintLine(QStringLiteral("Warning: File %1 is defining more than one namespace uri:").arg(path), 1);
        for (const QString& other : uris)
            tracePrintLine(QStringLiteral("  - %1").arg(other), 1);
    }
    importer.reset();

    // In batch mode the XML file stays in the project, with no question and no new file.
    if (path.endsWith(xml) && !batchMode()) {
        bool standard = false;
        for (const char* name : kStandardXmlModels)
            standard = standard || path.endsWith(QLatin1String(name));
        const QString binary = binaryModelFileName(path);
        // The nodes are already in memory from the XML file; only the path the project keeps
        // changes to the binary file, and nothing is written.
        if (standard) {
            path = binary;
            result = 1;
        } else {
            askUser(QuestionKind::Information, QStringLiteral("Format conversion"),
                    QStringLiteral("The file %1 is saved in xml format.\nThe model will be converted to the optimized "
                                   "Quorvelle internal format. The original xml file will not be modified.\nCall "
                                   "\"Export XML\" to save the model in xml format.")
                        .arg(path));
            BinaryExporter exporter;
            if (exporter.exportModel(binary, uri)) {
                path = binary;
            } else {
                // The project keeps naming the XML file, and stays modified
                // so that the user sees it was not converted.
                tracePrintLine(QStringLiteral("The model %1 could not be converted to %2; the project keeps its XML "
                                              "file.")
                                   .arg(path, binary),
                               0);
            }
            // Set whether the export worked or not.
            result = 1;
        }
    }

    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    auto* entry = new ProjectModelNodeModel(name, path, uri);
    const int ns = namespaceIndex(uri);
    QMap<QString, QString> options;
    // Decides whether the model belongs to the template set's base models or to the project's own.
    // applyStandardModelOptions() marks base models again at the end, when the final template set
    // is known.
    if (project->templateSetModelOptions(path, options)) {
        project->appendBaseModel(entry);
        lockFixed(ns);
    } else {
        project->appendModel(entry);
        // A shipped model gets a fixed lock even when the template set does not list it.
        if (ProjectModel::isShippedModelFile(path))
            lockFixed(ns);
    }
    // The project may refuse the entry. It then has no owner and has to be deleted here, and the
    // model counts as dropped.
    if (!project->models().contains(entry)) {
        // Refused as a second entry of the same file.
        delete entry;
        return 2;
    }

    tracePrint(QStringLiteral("Model ") + name + QStringLiteral(" loaded.\n"), 1);
    qCDebug(lcDebugLog) << "Model loaded";
    // The callback is optional and runs once for each model that made it into the project, not for
    // skipped ones.
    if (m_modelLoaded)
        m_modelLoaded();
    return result;
}

// Searches in three steps: the path after renaming, its ".ua" form if xmlFallback is set, then the
// canonical path of each listed file. The last step finds a model reached through a link or
// another spelling, which would otherwise be loaded twice.
ProjectModelNodeModel* ProjectReader::findListedModel(ProjectModel* project, const QString& path,
                                                      bool xmlFallback) const
{
    const QString listed = m_renamedPaths.value(path, path);
    if (ProjectModelNodeModel* entry = findEntry(project, listed, xmlFallback))
        return entry;
    // The same file under another spelling of its path.
    const QString canonical = QFileInfo(listed).canonicalFilePath();
    // Qt gives an empty canonical path for a file that does not exist. Without this test two
    // missing files would compare as equal.
    if (canonical.isEmpty())
        return nullptr;
    for (ProjectModelNodeModel* entry : project->models()) {
        if (QFileInfo(entry->fileName()).canonicalFilePath() == canonical)
            return entry;
    }
    return nullptr;
}

// The XML fallback is on, so an entry with the ".xml" name still reaches a model that was
// converted during this load.
void ProjectReader::readGenerate(const QString& item, ProjectModel* project)
{
    const QString path = resolvePath(item);
    if (ProjectModelNodeModel* entry = findListedModel(project, path, true))
        entry->setGenerate(true);
    else
        reportNoModel(item, path);
}

// Reads "path:name=value;name=value". For "m/a.ua:x=1;y=2" the model m/a.ua gets x and y. A bad
// pair is reported and the others are still set.
void ProjectReader::readModelVariables(const QString& item, ProjectModel* project)
{
    QString path;
    QString rest;
    if (!splitAtPathColon(item, path, rest)) {
        reportNoModel(item, QString());
        return;
    }
    const QString resolved = resolvePath(path);
    ProjectModelNodeModel* entry = findListedModel(project, resolved, true);
    if (!entry) {
        reportNoModel(item, resolved);
        return;
    }
    const QStringList pieces = rest.split(QLatin1Char(';'));
    for (const QString& piece : pieces) {
        // Blanks are trimmed around the pair but not around its "=". A value that contains "="
        // splits into three parts and is reported instead of set; an empty piece, as after a last
        // ";", is passed over.
        const QStringList pair = piece.trimmed().split(QLatin1Char('='));
        if (pair.size() == 2)
            entry->setModelVariable(pair.at(0), pair.at(1));
        else if (!piece.trimmed().isEmpty())
            reportLine(QStringLiteral("\"%1\" is no model variable name=value, it is skipped.").arg(shown(piece.trimmed())));
    }
}

void ProjectReader::readColor(const QString& item, ProjectModel* project)
{
    QString path;
    QString rest;
    if (!splitAtPathColon(item, path, rest)) {
        reportNoModel(item, QString());
        return;
    }
    const QString resolved = resolvePath(path);
    const ProjectModelNodeModel* entry = findListedModel(project, resolved, false);
    if (!entry) {
        reportNoModel(item, resolved);
        return;
    }
    // The blank after ":" is the writer's; the colour is what follows it.
    const QColor color(rest.trimmed());
    if (!color.isValid()) {
        reportLine(QStringLiteral("\"%1\" is no colour, the entry is skipped.").arg(shown(rest.trimmed())));
        return;
    }
    const int ns = entryNamespace(entry);
    // The colour is stored for the namespace, not in the entry, so a model without a known
    // namespace index gets none.
    if (ns >= 0)
        ProjectModel::setModelColor(ns, color);
}

// Collects the values until checkTemplateSet() picks those the template set declares. A name given
// twice keeps the last value. The text needs exactly one "=".
void ProjectReader::readProjectVariable(const QString& item)
{
    const QStringList pair = item.split(QLatin1Char('='));
    if (pair.size() == 2)
        m_projectVariables.insert(pair.at(0).trimmed(), pair.at(1).trimmed());
    else
        reportLine(QStringLiteral("\"%1\" is no project variable name = value, it is skipped.").arg(shown(item)));
}

// "DataType:5000" sets the start 5000 for node class 64. ok stays false unless there are exactly
// two parts and the second is an unsigned number.
void ProjectReader::readDefaultNodeId(const QString& item)
{
    const QStringList pair = item.split(QLatin1Char(':'));
    const int nodeClass = pair.size() == 2 ? nodeClassOf(pair.at(0).trimmed()) : 0;
    bool ok = false;
    const uint start = pair.size() == 2 ? pair.at(1).trimmed().toUInt(&ok) : 0;
    if (nodeClass == 0 || !ok) {
        reportLine(QStringLiteral("\"%1\" is no NodeId start NodeClass:number, it is skipped.").arg(shown(item)));
        return;
    }
    ProjectModel::setDefaultNodeId(nodeClass, int(start));
}

// Reads a path with optional prefix pairs in brackets. "d.xml[a:1,b:2]" gives the file d.xml and
// the mappings a to 1 and b to 2. A bad pair is left out, while the file is still imported with
// the rest.
void ProjectReader::readDocumentation(const QString& item, ProjectModel* project)
{
    QString file = item;
    QMap<QString, quint16> mappings;
    const int bracket = item.indexOf(QLatin1Char('['));
    if (bracket >= 0) {
        file = item.left(bracket).trimmed();
        QString pairs = item.mid(bracket).trimmed();
        // Takes off the first and the last character, so "[a:1,b:2]" becomes "a:1,b:2". The last
        // one is not compared with "]". Empty brackets leave one empty piece, which is reported as
        // no pair.
        pairs = pairs.mid(1, pairs.size() - 2).trimmed();
        for (const QString& piece : pairs.split(QLatin1Char(','))) {
            const QStringList pair = piece.split(QLatin1Char(':'));
            bool ok = false;
            // A number above 65535 does not fit a namespace index and makes the conversion fail.
            const ushort ns = pair.size() == 2 ? pair.at(1).toUShort(&ok) : 0;
            if (ok)
                mappings.insert(pair.at(0), ns);
            else
                reportLine(QStringLiteral("\"%1\" is no prefix:namespace pair, it is skipped.").arg(shown(piece)));
        }
    }
    // Only a file that could be read stays in the project.
    const QString path = resolvePath(file);
    NodeDocumentation::Importer importer;
    if (QFileInfo(path).isFile() && importer.importFile(path, mappings))
        project->addDocumentation(path, mappings);
    else
        reportLine(QStringLiteral("the documentation file %1 could not be read, the entry is skipped.").arg(path));
}

// Sets a plain lock, without the fixed mark that base and shipped models get when they are loaded.
void ProjectReader::readLockedModel(const QString& item, ProjectModel* project)
{
    const QString path = resolvePath(item);
    const ProjectModelNodeModel* entry = findListedModel(project, path, true);
    if (!entry) {
        reportNoModel(item, path);
        return;
    }
    const int ns = entryNamespace(entry);
    if (ns >= 0)
        ModelLocking::instance()->lock(quint16(ns));
}

// Finds the template set to use, lets the user move to a newer one, refuses one that does not fit
// this program, and writes its data into the project. False means that the project cannot be
// opened.
bool ProjectReader::checkTemplateSet(const QString& setPath, const QMap<QString, QString>& projectVariables,
                                     ProjectModel* project)
{
    TemplateSetReader reader;
    std::unique_ptr<TemplateSetInfo> set(reader.read(setPath));
    if (!set) {
        // A set that is there but whose signature fails was not "not found".
        const bool unverified = reader.error() == TemplateFileProtection::NotVerified;
        if (unverified)
            tracePrintLine(setPath + QStringLiteral(" could not be verified."), 0);
        // The helper hands over a new object or null, and the unique_ptr takes ownership.
        set.reset(recoverTemplateSet(setPath, projectVariables, project, unverified));
        if (!set)
            return false;
    }

    // Values the project already holds are kept. Otherwise the declared names decide: a variable
    // of the file that the set does not declare is lost, and a declared one missing in the file
    // becomes empty.
    if (project->projectVariables().isEmpty()) {
        QMap<QString, QString> values;
        const QList<TemplateVariable> declared = set->projectVariables();
        for (const TemplateVariable& variable : declared)
            values.insert(variable.name(), projectVariables.value(variable.name()));
        project->setProjectVariables(values);
    }

    std::unique_ptr<TemplateSetInfo> newer(findNewerTemplateSet(set.get(), setPath));
    // A version the user has waved off for good is not offered again. With version 3 in use and 5
    // marked as checked, 5 stays quiet, but a later 6 is asked about.
    if (newer && newer->templateVersion() != project->checkedTemplateSetVersion()) {
        UserQuestion question;
        question.kind = QuestionKind::Question;
        question.title = QStringLiteral("Newer template set version available");
        question.text = QStringLiteral("There is a newer version of the template set for code generation available.\n"
                                       "You are using the template set \"%1\" with version %2 but version %3 is "
                                       "available.\nDo you want to use the newer version?")
                            .arg(set->name())
                            .arg(set->templateVersion())
                            .arg(newer->templateVersion());
        question.buttons = AskButton::Yes | AskButton::No;
        // Without a user the project keeps the set it names.
        question.defaultButton = AskButton::No;
        question.dontAskAgainKey = QStringLiteral("NewerTemplateSetVersion");
        const UserAnswer answer = askUser(question);
        if (answer.button == AskButton::Yes) {
            set = std::move(newer);
            // The mark belonged to the former set, so it is cleared on the change.
            project->setCheckedTemplateSetVersion(0);
        } else if (answer.dontAskAgain) {
            project->setCheckedTemplateSetVersion(newer->templateVersion());
        }
    }

    // Both version checks stand after the question, so they test the set that will really be used,
    // be it the old or the newer one.
    if (set->version().isInvalid()) {
        askUser(QuestionKind::Warning, QStringLiteral("TemplateSet is out of Date"),
                QStringLiteral("The template set is not compatible with the Quorvelle"));
        return false;
    }
    if (isNewerThanSupportedVersion(set->version())) {
        askUser(QuestionKind::Warning, QStringLiteral("Quorvelle is out of Date"),
                QStringLiteral("Please update the Quorvelle to load the project"));
        return false;
    }
    applyTemplateSet(set.get(), project);
    // If the newer set was taken, this path differs from the one in the file, which read() notices
    // when it decides on the modified mark.
    project->setTemplateSet(set->filePath());
    return true;
}

// Replaces a set that could not be read. It first looks for one in the neighbouring version
// folders, which needs no decision, and asks for the wizard only if that fails. The caller owns
// the result; null ends the load.
TemplateSetInfo* ProjectReader::recoverTemplateSet(const QString& setPath,
                                                   const QMap<QString, QString>& projectVariables,
                                                   ProjectModel* project, bool unverified)
{
    const QStringList parts = setPath.split(QLatin1Char('/'));
    const QString fileName = parts.last();
    // Applies only if the file lies in a version folder. That folder and the file name are cut off
    // to get the folder that holds the versions.
    if (parts.size() > 2 && isTemplateVersionFolder(parts.at(parts.size() - 2))) {
        const QString base = parts.mid(0, parts.size() - 2).join(QLatin1Char('/'));
        if (!QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) {
            // With no current set any version is good enough, and the newest readable one is
            // returned.
            if (TemplateSetInfo* found = findNewerTemplateSet(nullptr, setPath)) {
                askUser(QuestionKind::Information, QStringLiteral("TemplateSet for code generation updated"),
                        QStringLiteral("The TemplateSet for code generation has been updated to version %1")
                            .arg(found->templateVersion()));
                return found;
            }
        }
    }
    const int answer = askUser(QuestionKind::Question,
                               unverified ? QStringLiteral("TemplateSet for code generation could not be verified")
                                          : QStringLiteral("TemplateSet for code generation not found"),
                               QStringLiteral("Do you want to update the configured TemplateSet?"),
                               AskButton::Yes | AskButton::Abort);
    if (answer != AskButton::Yes)
        return nullptr;
    // The path goes to the wizard through the project, and the set to read afterwards is taken
    // from the project again.
    project->setTemplateSet(setPath);
    if (!runTemplateSetWizard(project, projectVariables))
        return nullptr;
    TemplateSetInfo* set = TemplateSetReader().read(project->templateSet());
    if (!set) {
        askUser(QuestionKind::Warning, QStringLiteral("Invalid TemplateSet"),
                QStringLiteral("TemplateSet ") + fileName + QStringLiteral(" is not valid"));
    }
    return set;
}

// Marks the template set's standard models as base models and gives them the variables of the set.
// Does nothing if the set cannot be read or has no options at all.
void ProjectReader::applyStandardModelOptions(ProjectModel* project)
{
    std::unique_ptr<TemplateSetInfo> set(TemplateSetReader().read(project->templateSet()));
    if (!set || set->standardModelOptions().isEmpty())
        return;
    const QStringList models = set->standardModels();
    const QList<QMap<QString, QString>> options = set->standardModelOptions();
    for (int i = 0; i < models.size(); ++i) {
        // The paths in the set are resolved from the set's own file. A standard model the project
        // does not list is passed over.
        ProjectModelNodeModel* entry = project->findModel(resolveTemplatePath(set->filePath(), models.at(i)));
        if (!entry)
            continue;
        project->markAsBaseModel(entry);
        // Models and options belong together by position. A model without options at its position
        // is still marked as a base model.
        if (i >= options.size())
            continue;
        const QMap<QString, QString>& variables = options.at(i);
        for (auto it = variables.begin(); it != variables.end(); ++it)
            entry->setModelVariable(it.key(), it.value());
    }
}

// Tells leftover namespaces from ones that hold nodes. With 3 models and 5 namespaces the load
// goes on if 3 are used and the other two are named in the trace; with 4 used it is given up.
bool ProjectReader::checkNamespaceCount(ProjectModel* project)
{
    const int models = int(project->models().size());
    if (models >= namespaceCount())
        return true;
    // The namespaces that hold a live node: each one is a run of the registry.
    QSet<int> used;
    const NodeRegistry& registry = nodeRegistry();
    auto it = registry.constBegin();
    while (it != registry.constEnd()) {
        const quint16 ns = it.key().namespaceIndex();
        // One node with a value proves the namespace is used, so the rest of its run need not be
        // visited. Entries with a null value do not count.
        for (; it != registry.constEnd() && it.key().namespaceIndex() == ns; ++it) {
            if (it.value()) {
                used.insert(ns);
                break;
            }
        }
        // The last possible index: adding 1 would wrap to 0 and start the walk again without end.
        if (ns == 0xffff)
            break;
        // Jumps over the rest of the run. After namespace 2 the search starts at numeric id 0 in
        // namespace 3, which relies on the registry being sorted by namespace first.
        it = registry.lowerBound(UaNodeId(0u, quint16(ns + 1)));
    }
    if (used.size() > models) {
        tracePrintLine(QStringLiteral("More namespaces than models are defined. Aborted."), 0);
        return false;
    }
    for (int ns = 0; ns < namespaceCount(); ++ns) {
        if (!used.contains(ns))
            tracePrintLine(QStringLiteral("Namespace %1 is defined but not used.").arg(namespaceUri(quint16(ns))), 1);
    }
    tracePrintLine(QStringLiteral("More namespaces than models are defined. Check for manual resolving."), 0);
    return true;
}

// Looks through the version folders beside the given set for a file of the same name. With a
// current set a find needs a higher version and the same SDK version; without one each readable
// set qualifies. The caller owns the result, which is null if none fits.
TemplateSetInfo* findNewerTemplateSet(const TemplateSetInfo* current, const QString& setPath)
{
    QStringList parts = setPath.split(QLatin1Char('/'));
    if (parts.size() < 2)
        return nullptr;
    const QString givenName = parts.takeLast();
    // The path may point into a version folder or straight into the folder above; both lead to the
    // same base.
    if (isTemplateVersionFolder(parts.last()))
        parts.removeLast();
    const QString base = parts.join(QLatin1Char('/'));
    const QString fileName = current ? current->filePath().split(QLatin1Char('/')).last() : givenName;
    // The test below is "not above the threshold", so -1 lets version 0 pass when there is no
    // current set.
    const int threshold = current ? current->templateVersion() : -1;

    std::unique_ptr<TemplateSetInfo> candidate;
    const QStringList folders = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders) {
        if (!isTemplateVersionFolder(folder))
            continue;
        const QString path = base + QLatin1Char('/') + folder + QLatin1Char('/') + fileName;
        if (!QFileInfo::exists(path))
            continue;
        std::unique_ptr<TemplateSetInfo> found(TemplateSetReader().read(path));
        if (!found || found->templateVersion() <= threshold)
            continue;
        if (current && found->sdkVersion() != current->sdkVersion())
            continue;
        // The newest version wins, whatever order the folders are listed in.
        if (!candidate || found->templateVersion() >= candidate->templateVersion())
            candidate = std::move(found);
    }
    return candidate.release();
}

// Copies the set's data into the project. The project variables must already have been filled, as
// their values are read back here.
void applyTemplateSet(const TemplateSetInfo* set, ProjectModel* project)
{
    project->setMasterTemplate(resolveTemplatePath(set->filePath(), set->masterTemplate()));
    project->setTemplateVariables(set->variables());
    // Rebuilt from the declared names, so after a change to a newer set the common variables keep
    // their values and those it no longer declares disappear.
    QMap<QString, QString> values;
    const QList<TemplateVariable> declared = set->projectVariables();
    for (const TemplateVariable& variable : declared)
        values.insert(variable.name(), project->projectVariable(variable.name()));
    project->setProjectVariables(values);
    project->setTemplateSetDescription(set->description());
}

// Runs after all models are loaded, and only if the setting asks for it. Read() calls it before it
// clears the modified mark.
void removeDictionaryNodesAfterLoad()
{
    if (!dictionaryImportRemoves())
        return;
    for (int ns = 0; ns < namespaceCount(); ++ns) {
        // Namespaces for which canLock() says no keep their dictionary nodes.
        if (!ModelLocking::instance()->canLock(quint16(ns)))
            continue;
        const EncodingNodeOptions options(EncodingNodeOptions::WithoutDictionaries, EncodingNodeOptions::KeepJson);
        // An empty result means nothing was changed, so only namespaces that were really altered
        // are traced.
        if (!updateEncodingNodes(quint16(ns), options).isEmpty()) {
            tracePrintLine(QStringLiteral("DataType dictionary nodes removed for namespace %1")
                               .arg(namespaceUri(quint16(ns))),
                           1);
        }
    }
}
