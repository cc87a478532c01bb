#include "project/projectreader.h"

#include "core/model/encodingnodes.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/usermanagerment.h"
#include "core/values/askuser.h"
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

#include <QColor>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <memory>

namespace {

const int kMaxLineLength = 512;

// How a keyword line gives its rest to the entry: either the keyword by its
// length, then trim and drop `drop` characters (and trim again), or a fixed
// count of characters covering the keyword and the writer's separator.
struct Keyword
{
    const char* name;
    ProjectReader::Section section;
    int fixedCount; // 0: by the keyword's length
    int drop;
    bool trimAfterDrop;
};

enum class Single { None, ProjectName, OutputPath, TemplateSet, CheckedVersion, Ignored, ExtensionNamespace };

struct KeywordRule
{
    Keyword keyword;
    Single single;
};

// Case-sensitive prefix tests in this order; the first match wins.
const KeywordRule kKeywords[] = {
    {{"MODELS", ProjectReader::Section::Models, 0, 2, false}, Single::None},
    {{"PROJECTNAME", ProjectReader::Section::None, 0, 1, true}, Single::ProjectName},
    {{"OUTPUTPATH", ProjectReader::Section::None, 0, 1, true}, Single::OutputPath},
    {{"GENERATE", ProjectReader::Section::Generate, 0, 2, false}, Single::None},
    {{"TEMPLATESET", ProjectReader::Section::None, 0, 1, true}, Single::TemplateSet},
    {{"CHECKEDTEMPLATESETVERSION", ProjectReader::Section::None, 0, 1, true}, Single::CheckedVersion},
    {{"VARIABLES", ProjectReader::Section::ModelVariables, 11, 0, true}, Single::None},
    {{"COLORS", ProjectReader::Section::Colors, 0, 2, false}, Single::None},
    {{"PROJECTVARIABLES", ProjectReader::Section::ProjectVariables, 19, 0, true}, Single::None},
    {{"DEFAULTNODEIDS", ProjectReader::Section::DefaultNodeIds, 17, 0, true}, Single::None},
    {{"DOCUMENTATIONS", ProjectReader::Section::Documentations, 17, 0, true}, Single::None},
    {{"DOCUMENTATIONTYPE", ProjectReader::Section::None, 20, 0, true}, Single::Ignored},
    {{"DEFAULTVALUESFILE", ProjectReader::Section::None, 20, 0, true}, Single::Ignored},
    {{"LOCKEDMODELS", ProjectReader::Section::LockedModels, 15, 0, true}, Single::None},
    {{"NODEACCESSINFOUSERS", ProjectReader::Section::NodeAccessUsers, 0, 2, true}, Single::None},
    {{"NODEACCESSINFOROLES", ProjectReader::Section::NodeAccessRoles, 0, 2, false}, Single::None},
    {{"DEFAULTEXTENSIONNAMESPACE", ProjectReader::Section::None, 0, 2, true}, Single::ExtensionNamespace},
};

// Standard models whose XML form is never converted: the shipped binary
// file beside them is used instead.
const char* const kStandardXmlModels[] = {
    "Opc.Ua.NodeSet2.xml",   "Opc.Ua.NodeSet.xml",         "Opc.Ua.Di.NodeSet.xml",
    "Opc.Ua.Di.NodeSet2.xml", "Opc.Ua.PLCopen.NodeSet.xml", "Opc.Ua.PLCopen.NodeSet2.xml",
};

const QRegularExpression& versionFolderPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\At\\d\\d*\\z"));
    return pattern;
}

bool isVersionFolder(const QString& name)
{
    return versionFolderPattern().match(name).hasMatch();
}

// The model entry named by a path; an ".xml" path also finds the entry of
// its converted ".ua" file.
ProjectModelNodeModel* findEntry(ProjectModel* project, const QString& path, bool xmlFallback)
{
    ProjectModelNodeModel* entry = project->findModel(path);
    if (!entry && xmlFallback && path.endsWith(QLatin1String(".xml")))
        entry = project->findModel(path.left(path.size() - 4) + QStringLiteral(".ua"));
    return entry;
}

int entryNamespace(const ProjectModelNodeModel* entry)
{
    return namespaceIndex(entry->namespaceUri());
}

// The part before and after the first ":" from position 5 on (the first five
// characters may hold a drive letter); false without one.
bool splitAtPathColon(const QString& item, QString& path, QString& rest)
{
    const int colon = item.indexOf(QLatin1Char(':'), 5);
    if (colon < 0)
        return false;
    path = item.left(colon);
    rest = item.mid(colon + 1);
    return true;
}

void lockFixed(int ns)
{
    if (ns < 0)
        return;
    ModelLocking* locking = ModelLocking::instance();
    locking->lock(quint16(ns));
    locking->setLockFixed(quint16(ns));
}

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

ProjectModel* ProjectReader::read(const QString& fileName, QObject* parent, QString* masterTemplate)
{
    auto* project = new ProjectModel(parent);
    m_section = Section::None;
    m_projectFolder = QDir::fromNativeSeparators(QDir::cleanPath(fileName)).split(QLatin1Char('/'));
    m_projectFolder.removeLast();
    m_templateSetPath.clear();
    m_projectVariables.clear();
    m_projectChanged = false;
    m_droppedModels = 0;

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return project;
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    project->setFileName(fileName);

    while (!stream.atEnd()) {
        // A longer line arrives in pieces, each read as a line of its own.
        const QString line = stream.readLine(kMaxLineLength).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const bool goOn = m_section == Section::None ? readKeywordLine(line, project) : readItem(line, project);
        if (!goOn) {
            delete project;
            return nullptr;
        }
    }

    if (!m_templateSetPath.isEmpty()) {
        if (!checkTemplateSet(m_templateSetPath, m_projectVariables, project)) {
            delete project;
            return nullptr;
        }
        if (masterTemplate)
            *masterTemplate = project->masterTemplate();
        applyStandardModelOptions(project);
    }
    file.close();

    if (!checkNamespaceCount(project)) {
        delete project;
        return nullptr;
    }
    removeDictionaryNodesAfterLoad();
    if (!m_projectChanged && project->templateSet() == m_templateSetPath)
        ProjectModel::setModified(false);
    return project;
}

bool ProjectReader::readKeywordLine(const QString& line, ProjectModel* project)
{
    for (const KeywordRule& rule : kKeywords) {
        const QLatin1String name(rule.keyword.name);
        if (!line.startsWith(name))
            continue;
        QString rest;
        if (rule.keyword.fixedCount > 0) {
            rest = line.mid(rule.keyword.fixedCount).trimmed();
        } else {
            rest = line.mid(name.size()).trimmed().mid(rule.keyword.drop);
            if (rule.keyword.trimAfterDrop)
                rest = rest.trimmed();
        }
        if (rule.keyword.section != Section::None) {
            m_section = rule.keyword.section;
            return readItem(rest, project);
        }
        switch (rule.single) {
        case Single::ProjectName:
            project->setProjectName(rest);
            break;
        case Single::OutputPath:
            project->setOutputPath(resolvePath(rest));
            break;
        case Single::TemplateSet:
            m_templateSetPath = resolvePath(rest);
            project->setTemplateSet(m_templateSetPath);
            break;
        case Single::CheckedVersion:
            project->setCheckedTemplateSetVersion(rest.toInt());
            break;
        case Single::ExtensionNamespace:
            project->setDefaultExtensionNamespace(rest);
            break;
        case Single::Ignored:
        case Single::None:
            break;
        }
        return true;
    }
    return true;
}

bool ProjectReader::readItem(QString item, ProjectModel* project)
{
    const Section section = m_section;
    // A trailing backslash continues the list; any other item ends it.
    if (item.endsWith(QLatin1Char('\\')))
        item.chop(1);
    else
        m_section = Section::None;
    item = item.trimmed();

    switch (section) {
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
    if (path.startsWith(documentations))
        return documentationNs0Location() + path.mid(documentations.size());
    if (!QDir::isRelativePath(path))
        return path;

    QStringList parts = path.split(QLatin1Char('/'));
    QStringList folder = m_projectFolder;
    while (!parts.isEmpty() && parts.first() == QLatin1String("..") && !folder.isEmpty()) {
        parts.removeFirst();
        folder.removeLast();
    }
    return (folder + parts).join(QLatin1Char('/'));
}

int ProjectReader::readModelEntry(const QString& item, ProjectModel* project)
{
    QString path = resolvePath(item);
    tracePrintLine(QStringLiteral("Loading model %1 ...").arg(path), 1);
    const QLatin1String xml(".xml");
    const QLatin1String ua(".ua");
    if (!path.endsWith(xml) && !path.endsWith(ua))
        return 0;

    int result = 0;
    // Older names of the standard models.
    for (const char* old : {"Opc.Ua.NodeSet.xml", "Opc.Ua.Di.NodeSet.xml"}) {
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
    for (const char* shipped : {"Opc.Ua.NodeSet2.xml", "Opc.Ua.Di.NodeSet2.xml", "Opc.Ua.PLCopen.NodeSet.xml"}) {
        if (path.endsWith(QLatin1String(shipped))) {
            path = binaryModelFileName(path);
            result = 1;
        }
    }

    if (!QFileInfo::exists(path)) {
        askUser(QuestionKind::Warning, QStringLiteral("Non existing model"),
                QStringLiteral("The model ") + path + QStringLiteral(" does not exist. It cannot be loaded."));
        return 2;
    }

    std::unique_ptr<AbstractImporter> importer(createImporter(path));
    if (!importer || !importer->import(path)) {
        tracePrintLine(QStringLiteral("Could not read file %1.").arg(path), 1);
        const int answer = askUser(QuestionKind::Critical, QStringLiteral("Invalid File"),
                                   QStringLiteral("Could not read file %1. Should the model be removed from project?")
                                       .arg(path),
                                   AskButton::Yes | AskButton::Cancel, AskButton::Yes);
        if (answer != AskButton::Yes)
            return 3;
        tracePrintLine(QStringLiteral("Model %1 removed from project.").arg(path), 1);
        return 2;
    }

    QString uri;
    if (namespaceCount() > 0)
        uri = importer->namespaceUri();
    const QStringList uris = importer->namespaceUris();
    if (uris.size() > 1) {
        tracePrintLine(QStringLiteral("Warning: File %1 is defining more than one namespace uri:").arg(path), 1);
        for (const QString& other : uris)
            tracePrintLine(QStringLiteral("  - %1").arg(other), 1);
    }
    importer.reset();

    if (path.endsWith(xml) && !batchMode()) {
        bool standard = false;
        for (const char* name : kStandardXmlModels)
            standard = standard || path.endsWith(QLatin1String(name));
        const QString binary = binaryModelFileName(path);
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
            result = 1;
        }
    }

    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    auto* entry = new ProjectModelNodeModel(name, path, uri);
    const int ns = namespaceIndex(uri);
    QMap<QString, QString> options;
    if (project->templateSetModelOptions(path, options)) {
        project->appendBaseModel(entry);
        lockFixed(ns);
    } else {
        project->appendModel(entry);
        if (QDir::fromNativeSeparators(path).startsWith(programFolder() + QStringLiteral("/models")))
            lockFixed(ns);
    }
    if (!project->models().contains(entry)) {
        // Refused as a second entry of the same file.
        delete entry;
        return 2;
    }

    tracePrint(QStringLiteral("Model ") + name + QStringLiteral(" loaded.\n"), 1);
    qDebug() << "Model loaded";
    if (m_modelLoaded)
        m_modelLoaded();
    return result;
}

void ProjectReader::readGenerate(const QString& item, ProjectModel* project)
{
    if (ProjectModelNodeModel* entry = findEntry(project, resolvePath(item), true))
        entry->setGenerate(true);
}

void ProjectReader::readModelVariables(const QString& item, ProjectModel* project)
{
    QString path;
    QString rest;
    if (!splitAtPathColon(item, path, rest))
        return;
    ProjectModelNodeModel* entry = findEntry(project, resolvePath(path), true);
    if (!entry)
        return;
    const QStringList pieces = rest.split(QLatin1Char(';'));
    for (const QString& piece : pieces) {
        const QStringList pair = piece.trimmed().split(QLatin1Char('='));
        if (pair.size() == 2)
            entry->setModelVariable(pair.at(0), pair.at(1));
    }
}

void ProjectReader::readColor(const QString& item, ProjectModel* project)
{
    QString path;
    QString rest;
    if (!splitAtPathColon(item, path, rest))
        return;
    const ProjectModelNodeModel* entry = findEntry(project, resolvePath(path), false);
    if (!entry)
        return;
    const int ns = entryNamespace(entry);
    if (ns >= 0)
        ProjectModel::setModelColor(ns, QColor(rest.mid(1)));
}

void ProjectReader::readProjectVariable(const QString& item)
{
    const QStringList pair = item.split(QLatin1Char('='));
    if (pair.size() == 2)
        m_projectVariables.insert(pair.at(0).trimmed(), pair.at(1).trimmed());
}

void ProjectReader::readDefaultNodeId(const QString& item)
{
    const QStringList pair = item.split(QLatin1Char(':'));
    if (pair.size() != 2)
        return;
    const int nodeClass = nodeClassOf(pair.at(0).trimmed());
    if (nodeClass != 0)
        ProjectModel::setDefaultNodeId(nodeClass, int(pair.at(1).trimmed().toUInt()));
}

void ProjectReader::readDocumentation(const QString& item, ProjectModel* project)
{
    QString file = item;
    QMap<QString, quint16> mappings;
    const int bracket = item.indexOf(QLatin1Char('['));
    if (bracket >= 0) {
        file = item.left(bracket).trimmed();
        QString pairs = item.mid(bracket).trimmed();
        pairs = pairs.mid(1, pairs.size() - 2).trimmed();
        for (const QString& piece : pairs.split(QLatin1Char(','))) {
            const QStringList pair = piece.split(QLatin1Char(':'));
            if (pair.size() != 2)
                continue;
            bool ok = false;
            const ushort ns = pair.at(1).toUShort(&ok);
            if (ok)
                mappings.insert(pair.at(0), ns);
        }
    }
    // Only a file that could be read stays in the project.
    const QString path = resolvePath(file);
    NodeDocumentation::Importer importer;
    if (importer.importFile(path, mappings))
        project->addDocumentation(path, mappings);
}

void ProjectReader::readLockedModel(const QString& item, ProjectModel* project)
{
    const ProjectModelNodeModel* entry = findEntry(project, resolvePath(item), true);
    if (!entry)
        return;
    const int ns = entryNamespace(entry);
    if (ns >= 0)
        ModelLocking::instance()->lock(quint16(ns));
}

bool ProjectReader::checkTemplateSet(const QString& setPath, const QMap<QString, QString>& projectVariables,
                                     ProjectModel* project)
{
    std::unique_ptr<TemplateSetInfo> set(TemplateSetReader().read(setPath));
    if (!set) {
        set.reset(recoverTemplateSet(setPath, projectVariables, project));
        if (!set)
            return false;
    }

    if (project->projectVariables().isEmpty()) {
        QMap<QString, QString> values;
        const QList<TemplateVariable> declared = set->projectVariables();
        for (const TemplateVariable& variable : declared)
            values.insert(variable.name(), projectVariables.value(variable.name()));
        project->setProjectVariables(values);
    }

    std::unique_ptr<TemplateSetInfo> newer(findNewerTemplateSet(set.get(), setPath));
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
            project->setCheckedTemplateSetVersion(0);
        } else if (answer.dontAskAgain) {
            project->setCheckedTemplateSetVersion(newer->templateVersion());
        }
    }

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
    project->setTemplateSet(set->filePath());
    return true;
}

TemplateSetInfo* ProjectReader::recoverTemplateSet(const QString& setPath,
                                                   const QMap<QString, QString>& projectVariables,
                                                   ProjectModel* project)
{
    const QStringList parts = setPath.split(QLatin1Char('/'));
    const QString fileName = parts.last();
    if (parts.size() > 2 && isVersionFolder(parts.at(parts.size() - 2))) {
        const QString base = parts.mid(0, parts.size() - 2).join(QLatin1Char('/'));
        if (!QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) {
            if (TemplateSetInfo* found = findNewerTemplateSet(nullptr, setPath)) {
                askUser(QuestionKind::Information, QStringLiteral("TemplateSet for code generation updated"),
                        QStringLiteral("The TemplateSet for code generation has been updated to version %1")
                            .arg(found->templateVersion()));
                return found;
            }
        }
    }
    const int answer = askUser(QuestionKind::Question, QStringLiteral("TemplateSet for code generation not found"),
                               QStringLiteral("Do you want to update the configured TemplateSet?"),
                               AskButton::Yes | AskButton::Abort);
    if (answer != AskButton::Yes)
        return nullptr;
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

void ProjectReader::applyStandardModelOptions(ProjectModel* project)
{
    std::unique_ptr<TemplateSetInfo> set(TemplateSetReader().read(project->templateSet()));
    if (!set || set->standardModelOptions().isEmpty())
        return;
    const QStringList models = set->standardModels();
    const QList<QMap<QString, QString>> options = set->standardModelOptions();
    for (int i = 0; i < models.size(); ++i) {
        ProjectModelNodeModel* entry = project->findModel(resolveTemplatePath(set->filePath(), models.at(i)));
        if (!entry)
            continue;
        project->markAsBaseModel(entry);
        if (i >= options.size())
            continue;
        const QMap<QString, QString>& variables = options.at(i);
        for (auto it = variables.begin(); it != variables.end(); ++it)
            entry->setModelVariable(it.key(), it.value());
    }
}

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
        for (; it != registry.constEnd() && it.key().namespaceIndex() == ns; ++it) {
            if (it.value()) {
                used.insert(ns);
                break;
            }
        }
        if (ns == 0xffff)
            break;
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

TemplateSetInfo* findNewerTemplateSet(const TemplateSetInfo* current, const QString& setPath)
{
    QStringList parts = setPath.split(QLatin1Char('/'));
    if (parts.size() < 2)
        return nullptr;
    const QString givenName = parts.takeLast();
    if (isVersionFolder(parts.last()))
        parts.removeLast();
    const QString base = parts.join(QLatin1Char('/'));
    const QString fileName = current ? current->filePath().split(QLatin1Char('/')).last() : givenName;
    const int threshold = current ? current->templateVersion() : -1;

    std::unique_ptr<TemplateSetInfo> candidate;
    const QStringList folders = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders) {
        if (!isVersionFolder(folder))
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

void applyTemplateSet(const TemplateSetInfo* set, ProjectModel* project)
{
    project->setMasterTemplate(resolveTemplatePath(set->filePath(), set->masterTemplate()));
    project->setTemplateVariables(set->variables());
    QMap<QString, QString> values;
    const QList<TemplateVariable> declared = set->projectVariables();
    for (const TemplateVariable& variable : declared)
        values.insert(variable.name(), project->projectVariable(variable.name()));
    project->setProjectVariables(values);
    project->setTemplateSetDescription(set->description());
}

void removeDictionaryNodesAfterLoad()
{
    if (!dictionaryImportRemoves())
        return;
    for (int ns = 0; ns < namespaceCount(); ++ns) {
        if (!ModelLocking::instance()->canLock(quint16(ns)))
            continue;
        const EncodingNodeOptions options(EncodingNodeOptions::WithoutDictionaries, EncodingNodeOptions::KeepJson);
        if (!updateEncodingNodes(quint16(ns), options).isEmpty()) {
            tracePrintLine(QStringLiteral("DataType dictionary nodes removed for namespace %1")
                               .arg(namespaceUri(quint16(ns))),
                           1);
        }
    }
}
