/*
 * Presents one project as a tree for Qt views: a root with two fixed children, the models folder
 * and the template-set node, and the model entries below the folder. Paths, names and variables of
 * the project are members, while the modified flag, the current namespace, the base-model lists,
 * colours, model variables and NodeId starts live in one process-wide state behind the static
 * methods. A model's namespace index serves as its row in the folder and as its position in the
 * per-namespace lists. addModel(), followInsertedNamespace() and followRemovedNamespace()
 * therefore have to keep these in step. Changes set the modified flag, and saveIfModified() clears
 * it after a successful write.
 */
#include "project/projectmodel.h"

#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"
#include "project/modellocking.h"
#include "project/projectmodelnode.h"
#include "project/projectupdate.h"
#include "project/projectwriter.h"
#include "project/templatepath.h"
#include "project/templatesetinfo.h"
#include "project/templatesetreader.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <memory>

namespace {

// Shared by every ProjectModel in the process. modelColors and modelVariableMaps are indexed by
// namespace; baseModelFiles and baseModelNamespaces run in parallel as long as both are changed
// together.
struct ProcessState
{
    bool modified = false;
    quint16 currentNamespace = 0;
    QStringList baseModelFiles;
    QList<quint16> baseModelNamespaces;
    QList<QColor> modelColors;
    QList<QMap<QString, QString>> modelVariableMaps;
    QMap<int, int> defaultNodeIds;
    // A QPointer does not own the project and turns null by itself when the project is destroyed,
    // so readers have to check for null.
    QPointer<ProjectModel> currentProject;
};

ProcessState& state()
{
    // Built on first use, so the static methods work before any project has been created.
    static ProcessState s;
    return s;
}

// Two ways of writing one file match. Files that do not exist have no
// canonical path, and would all match one another by it.
bool sameFile(const QString& first, const QString& second)
{
    const QFileInfo a(first);
    const QFileInfo b(second);
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    // Also serves files not yet written: "/p/a/../b.ua" and "/p/b.ua" both become "/p/b.ua". This
    // is plain text work, so symbolic links are not followed here.
    return QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
}

// Inserts at an index that may lie beyond the end, which QList::insert() does not allow, by
// padding the gap with the same value first. With one element and index 3, two copies are appended
// and the third goes in at 3, giving four elements. The index must not be negative.
template <typename T>
void insertSlot(QList<T>& list, int index, const T& value)
{
    while (list.size() < index)
        list.append(value);
    list.insert(index, value);
}

} // namespace

ProjectModel::ProjectModel(QObject* parent)
    : QAbstractItemModel(parent)
{
    m_root = new ProjectModelNode(tr("Root"), this);
    m_root->setKind(ProjectModelNode::RootKind);
    m_root->setIcon(QIcon(QStringLiteral(":/icons/projectfolder.png")));
    m_models = new ProjectModelNode(tr("Models"), this);
    m_models->setKind(ProjectModelNode::ModelsFolderKind);
    m_models->setIcon(QIcon(QStringLiteral(":/icons/treefolder.png")));
    m_templateSetNode = new ProjectModelNode(tr("Templates"), this);
    m_templateSetNode->setKind(ProjectModelNode::TemplateSetKind);
    m_templateSetNode->setIcon(QIcon(QStringLiteral(":/icons/templateset.png")));
    m_root->appendChild(m_models);
    m_root->appendChild(m_templateSetNode);

    // The colours are process-wide, so a new project has to empty those left by an earlier one.
    // Variable maps and base-model lists stay until clearModelVariables() and clearBaseModels()
    // are called.
    state().modelColors.clear();
    m_checkedTemplateSetVersion = 0;
    setModified(false);

    connect(ModelLocking::instance(), &ModelLocking::lockingChanged, this, &ProjectModel::sltLockingChanged);
    connect(ModifiedNamespaces::instance(), &ModifiedNamespaces::modificationStateChanged, this,
            &ProjectModel::sltLockingChanged);
    connect(ProjectUpdate::instance(), &ProjectUpdate::modelRemoved, this, &ProjectModel::sltModelRemoved);
}

ProjectModel::~ProjectModel()
{
    // The NodeId starts are process-wide too. Starts meant for the next project must be set after
    // this destructor has run, or they are lost with the old ones.
    state().defaultNodeIds.clear();
    // The root deletes the whole tree, the two fixed children with it.
    delete std::exchange(m_root, nullptr);
}

ProjectModel* ProjectModel::currentProject()
{
    return state().currentProject.data();
}

void ProjectModel::setCurrentProject(ProjectModel* project)
{
    state().currentProject = project;
}

// --- item model ----------------------------------------------------------------

ProjectModelNode* ProjectModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<ProjectModelNode*>(index.internalPointer()) : nullptr;
}

QModelIndex ProjectModel::modelsIndex() const
{
    return createIndex(m_models->row(), 0, m_models);
}

// The root is an item of its own: an invalid parent has exactly one row, and that row is m_root.
// Below it, a row out of range gives an invalid index, which sltLockingChanged() relies on for a
// namespace without an entry.
QModelIndex ProjectModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!parent.isValid())
        return createIndex(row, column, m_root);
    ProjectModelNode* node = nodeOf(parent);
    const QList<ProjectModelNode*> children = node->children();
    if (row < 0 || row >= children.size())
        return QModelIndex();
    return createIndex(row, column, children.at(row));
}

QModelIndex ProjectModel::parent(const QModelIndex& index) const
{
    ProjectModelNode* node = nodeOf(index);
    if (!node || node == m_root)
        return QModelIndex();
    ProjectModelNode* parentNode = node->parentNode();
    if (!parentNode)
        return QModelIndex();
    // The row is the parent's position among its own siblings, not that of the child. Column 0 is
    // the only column here.
    return createIndex(parentNode->row(), 0, parentNode);
}

int ProjectModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return 1;
    return int(nodeOf(parent)->children().size());
}

int ProjectModel::columnCount(const QModelIndex& parent) const
{
    Q_UNUSED(parent);
    return 1;
}

QVariant ProjectModel::data(const QModelIndex& index, int role) const
{
    ProjectModelNode* node = nodeOf(index);
    if (!node)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->text();
    case Qt::DecorationRole:
        return node->icon();
    default:
        return QVariant();
    }
}

bool ProjectModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    ProjectModelNode* node = nodeOf(index);
    if (!node)
        return false;
    setModified(true);
    return node->setData(value, role);
}

QVariant ProjectModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return tr("Item");
    return QVariant();
}

Qt::ItemFlags ProjectModel::flags(const QModelIndex& index) const
{
    ProjectModelNode* node = nodeOf(index);
    return node ? node->flags() : Qt::NoItemFlags;
}

// --- per project -------------------------------------------------------------------

void ProjectModel::setMasterTemplate(const QString& path)
{
    m_masterTemplate = path;
    setModified(true);
}

void ProjectModel::setProjectName(const QString& name)
{
    m_projectName = name;
    m_root->setName(name);
    setModified(true);
}

void ProjectModel::setFileName(const QString& path)
{
    m_fileName = path;
    setModified(true);
}

void ProjectModel::setTemplateSet(const QString& path)
{
    m_templateSet = path;
    // The set is read just to label its tree node. If it cannot be read, the path is kept all the
    // same and the label becomes empty. The reader hands over ownership of the info, hence the
    // unique_ptr.
    TemplateSetReader reader;
    const std::unique_ptr<TemplateSetInfo> info(reader.read(path));
    m_templateSetNode->setName(info ? info->name() : QString());
    setModified(true);
}

void ProjectModel::setOutputPath(const QString& path)
{
    m_outputPath = path;
    setModified(true);
}

void ProjectModel::setTemplateSetDescription(const TemplateSetInfo* info)
{
    // Keeps only the text, so the info may be deleted afterwards; null clears the description.
    m_templateSetDescription = info ? info->description() : QString();
}

void ProjectModel::setTemplateVariables(const QList<TemplateVariable>& variables)
{
    m_templateVariables = variables;
    setModified(true);
}

void ProjectModel::setProjectVariables(const QMap<QString, QString>& variables)
{
    m_projectVariables = variables;
    setModified(true);
}

void ProjectModel::setCheckedTemplateSetVersion(int version)
{
    m_checkedTemplateSetVersion = version;
    setModified(true);
}

void ProjectModel::addDocumentation(const QString& file, const QMap<QString, quint16>& mappings)
{
    const DocumentationFile entry{file, mappings};
    if (m_documentations.contains(entry))
        return;
    m_documentations.append(entry);
    setModified(true);
}

void ProjectModel::setDefaultExtensionNamespace(const QString& uri)
{
    // An unchanged URI neither marks the project modified nor emits the signal, so a receiver that
    // sets the same value again cannot start a loop.
    if (uri == m_defaultExtensionNamespace)
        return;
    m_defaultExtensionNamespace = uri;
    setModified(true);
    emit defaultNamespaceChanged(uri);
}

// --- models --------------------------------------------------------------------------

QList<ProjectModelNodeModel*> ProjectModel::models() const
{
    // Children of another node type are skipped, so a position in this list equals the row in the
    // folder only while there are none.
    QList<ProjectModelNodeModel*> result;
    for (ProjectModelNode* node : m_models->children()) {
        if (auto* entry = qobject_cast<ProjectModelNodeModel*>(node))
            result.append(entry);
    }
    return result;
}

QList<ProjectModelNodeModel*> ProjectModel::modelsToGenerate() const
{
    QList<ProjectModelNodeModel*> result;
    for (ProjectModelNodeModel* entry : models()) {
        if (entry->generate())
            result.append(entry);
    }
    return result;
}

// Compares the names as text: two spellings of one file count as different here. modelOfFile() is
// the lookup that matches them.
ProjectModelNodeModel* ProjectModel::findModel(const QString& file) const
{
    for (ProjectModelNodeModel* entry : models()) {
        if (entry->fileName() == file)
            return entry;
    }
    return nullptr;
}

ProjectModelNodeModel* ProjectModel::modelOfFile(const QString& path) const
{
    for (ProjectModelNodeModel* entry : models()) {
        // An entry without a file name has no path to compare and is passed over.
        if (!entry->fileName().isEmpty() && sameFile(entry->fileName(), path))
            return entry;
    }
    return nullptr;
}

void ProjectModel::addModel(int index, ProjectModelNodeModel* entry)
{
    if (!entry)
        return;
    const QString file = entry->fileName();
    // Only files other than .bsd and .csv are checked for duplicates and reported to the content
    // records. A refused duplicate changes neither the tree nor the per-namespace lists.
    if (!file.endsWith(QLatin1String(".bsd")) && !file.endsWith(QLatin1String(".csv"))) {
        if (findModel(file)) {
            tracePrintLine(tr("Model %1 already existing").arg(file), 1);
            return;
        }
        ModelContentInformation::instance()->existingModelAdded(quint16(index));
    }
    // Has to be counted before the insertion, because the slot tests below compare against it.
    // With 2 entries and 2 colours, 2 <= 2 adds a slot; with 3 colours the slot is already there
    // and none is added.
    const int entriesBefore = int(m_models->children().size());
    // The views must be told the row that is really used, so an index past the end becomes the
    // end: index 5 with 2 entries gives row 2.
    const int row = qBound(0, index, entriesBefore);
    beginInsertRows(modelsIndex(), row, row);
    m_models->insertChild(row, entry);
    endInsertRows();

    // A model whose namespace ProjectUpdate inserted already has its slot in
    // the per-namespace lists (they are then longer than the model list);
    // otherwise the slot is made here, at the model's own index.
    ProcessState& s = state();
    if (s.modelVariableMaps.size() <= entriesBefore)
        insertSlot(s.modelVariableMaps, index, QMap<QString, QString>());
    if (s.modelColors.size() <= entriesBefore)
        insertSlot(s.modelColors, index, QColor(Qt::blue));
    // Gives the entry every variable of the template set, at least with an empty value; a value it
    // already has stays.
    for (const TemplateVariable& variable : std::as_const(m_templateVariables)) {
        if (entry->modelVariable(variable.name()).isEmpty())
            entry->setModelVariable(variable.name(), QString());
    }
    // A newly added model becomes the current one, unless its URI is not in the namespace table or
    // its namespace belongs to a base model.
    const int ns = namespaceIndex(entry->namespaceUri());
    if (ns >= 0 && !s.baseModelNamespaces.contains(quint16(ns)))
        s.currentNamespace = quint16(ns);
    setModified(true);
}

void ProjectModel::appendModel(ProjectModelNodeModel* entry)
{
    addModel(int(m_models->children().size()), entry);
}

void ProjectModel::addBaseModel(int index, ProjectModelNodeModel* entry)
{
    if (!entry)
        return;
    ProcessState& s = state();
    // The registration has to come before addModel(), whose last step reads baseModelNamespaces
    // and would otherwise make the base model current.
    s.baseModelFiles.append(entry->fileName());
    s.baseModelNamespaces.append(quint16(index));
    ModelLocking::instance()->setLockFixed(quint16(index));
    addModel(index, entry);
}

void ProjectModel::appendBaseModel(ProjectModelNodeModel* entry)
{
    addBaseModel(int(m_models->children().size()), entry);
}

// Turns an entry that is already in the project into a base model and moves the current namespace
// off it. With namespaces 0 to 3, of which 0 and 1 are base models, marking the current 3 makes 2
// current. If every namespace is a base model, the current one stays as it is.
void ProjectModel::markAsBaseModel(ProjectModelNodeModel* entry)
{
    if (!entry)
        return;
    ProcessState& s = state();
    if (s.baseModelFiles.contains(entry->fileName()))
        return;
    const int ns = namespaceIndex(entry->namespaceUri());
    // The file is recorded even when its URI has no namespace index. The file list is then longer
    // than the namespace list, a case that followRemovedNamespace() detects by comparing the
    // sizes.
    s.baseModelFiles.append(entry->fileName());
    if (ns < 0)
        return;
    s.baseModelNamespaces.append(quint16(ns));
    ModelLocking::instance()->setLockFixed(quint16(ns));
    if (s.currentNamespace != ns)
        return;
    // The highest namespace that is not a base model becomes current.
    const int count = namespaceCount();
    for (int i = 0; i < count; ++i) {
        if (!s.baseModelNamespaces.contains(quint16(i)))
            s.currentNamespace = quint16(i);
    }
}

// True for a base model or a standard model of the template set. Only a standard model can fill
// the options; in the other cases they are left untouched, so the caller should pass in an empty
// map.
bool ProjectModel::templateSetModelOptions(const QString& file, QMap<QString, QString>& options) const
{
    if (isBaseModelFile(file))
        return true;
    if (m_templateSet.isEmpty())
        return false;
    TemplateSetReader reader;
    const std::unique_ptr<TemplateSetInfo> info(reader.read(m_templateSet));
    if (!info)
        return false;
    const QStringList standardModels = info->standardModels();
    for (int j = 0; j < standardModels.size(); ++j) {
        if (!sameFile(resolveTemplatePath(info->filePath(), standardModels.at(j)), file))
            continue;
        // Options belong to the standard model at the same position. A shorter options list is
        // accepted: the file still counts as a standard model, only without options.
        const QList<QMap<QString, QString>> allOptions = info->standardModelOptions();
        if (j < allOptions.size())
            options = allOptions.at(j);
        return true;
    }
    return false;
}

// Proposes a file beside the given one, named after the last non-empty part of the URI in lower
// case. For "/work/boiler.ua" and "example/Plant/Pumps/" the result is "/work/pumps.ua". The name
// is checked against the project's entries, not against the disk.
QString ProjectModel::additionalModelFileName(const QString& filePath, const QString& namespaceUri) const
{
    const QString path = QDir::cleanPath(QDir::fromNativeSeparators(QFileInfo(filePath).absoluteFilePath()));
    const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')));
    const QStringList parts = namespaceUri.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A URI that is empty or consists only of slashes leaves no part to use as a name.
    const QString name = parts.isEmpty() ? QStringLiteral("additionalmodel1") : parts.last().toLower();
    QString proposal = folder + QLatin1Char('/') + name + QStringLiteral(".ua");
    while (findModel(proposal))
        proposal += QStringLiteral("ex");
    return proposal;
}

namespace {

// Looks for forward slashes only: "x/y.ua" gives "x", and a bare "y.ua" gives an empty string.
QString folderOfPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

} // namespace

// Takes the folder of the first entry that is not a base model, in tree order, and falls back to
// the project file's folder. The result is empty when that file name holds no folder either.
QString ProjectModel::userModelFolder() const
{
    const QList<ProjectModelNodeModel*> entries = models();
    for (const ProjectModelNodeModel* entry : entries) {
        if (!isBaseModelFile(entry->fileName()))
            return folderOfPath(entry->fileName());
    }
    return folderOfPath(m_fileName);
}

// Differs from userModelFolder() in also passing over models shipped with the program, so that a
// new model is not directed into the program's own models folder.
QString ProjectModel::newModelFolder() const
{
    const QList<ProjectModelNodeModel*> entries = models();
    for (const ProjectModelNodeModel* entry : entries) {
        if (!isBaseModelFile(entry->fileName()) && !isShippedModelFile(entry->fileName()))
            return folderOfPath(entry->fileName());
    }
    return folderOfPath(m_fileName);
}

bool ProjectModel::saveIfModified()
{
    if (!isModified())
        return true;
    ProjectWriter writer;
    if (!writer.write(this, QString())) {
        tracePrintLine(tr("Project file %1 could not be written: %2").arg(m_fileName, writer.errorString()), 0);
        return false;
    }
    // Reached only after a successful write; after a failure the flag stays set, so the next call
    // tries again.
    setModified(false);
    return true;
}

// --- process-wide ------------------------------------------------------------------------

bool ProjectModel::isModified()
{
    return state().modified;
}

void ProjectModel::setModified(bool modified)
{
    // One flag serves the whole process, so it does not tell which project was changed.
    state().modified = modified;
}

quint16 ProjectModel::currentNamespaceIndex()
{
    return state().currentNamespace;
}

void ProjectModel::selectModel(const ProjectModelNodeModel* entry)
{
    // Base models never become current through a selection; the previous choice then stays, as it
    // does for a URI without a namespace index.
    if (!entry || isBaseModelFile(entry->fileName()))
        return;
    const int ns = namespaceIndex(entry->namespaceUri());
    if (ns >= 0)
        state().currentNamespace = quint16(ns);
}

QStringList ProjectModel::baseModelFiles()
{
    return state().baseModelFiles;
}

void ProjectModel::setBaseModelFiles(const QStringList& files)
{
    // Replaces the files alone and leaves baseModelNamespaces as it is, so the two lists need not
    // match one for one afterwards.
    state().baseModelFiles = files;
}

bool ProjectModel::isBaseModelFile(const QString& file)
{
    // An exact text match, so the file has to be spelled as it was when it was registered.
    return state().baseModelFiles.contains(file);
}

bool ProjectModel::isShippedModelFile(const QString& file)
{
    // The closing slash keeps a sibling such as "models2" from matching. Both sides are cleaned
    // the same way, since the comparison is on text.
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(programFolder())) + QStringLiteral("/models/");
    return QDir::cleanPath(QDir::fromNativeSeparators(file)).startsWith(folder);
}

// Finds the first entry with this URI and answers for its file. Without a current project, or for
// a URI that no entry has, the answer is false.
bool ProjectModel::isBaseModelNamespace(const QString& uri)
{
    const ProjectModel* project = currentProject();
    if (!project)
        return false;
    for (ProjectModelNodeModel* entry : project->models()) {
        if (entry->namespaceUri() == uri)
            return isBaseModelFile(entry->fileName());
    }
    return false;
}

QList<quint16> ProjectModel::baseModelNamespaces()
{
    return state().baseModelNamespaces;
}

void ProjectModel::clearBaseModels()
{
    state().baseModelFiles.clear();
    state().baseModelNamespaces.clear();
}

QList<QColor> ProjectModel::modelColors()
{
    return state().modelColors;
}

QColor ProjectModel::modelColor(int index)
{
    const QList<QColor>& colors = state().modelColors;
    // The fallback is the same blue that addModel() gives to a new slot.
    return index >= 0 && index < colors.size() ? colors.at(index) : QColor(Qt::blue);
}

void ProjectModel::setModelColor(int index, const QColor& color)
{
    QList<QColor>& colors = state().modelColors;
    // Unlike setModelVariable(), this does not grow the list: a colour for a namespace without a
    // slot is dropped, and the project is not marked modified.
    if (index < 0 || index >= colors.size())
        return;
    colors[index] = color;
    setModified(true);
}

QString ProjectModel::modelVariable(const QString& name, int index)
{
    const QList<QMap<QString, QString>>& maps = state().modelVariableMaps;
    return index >= 0 && index < maps.size() ? maps.at(index).value(name) : QString();
}

void ProjectModel::setModelVariable(const QString& name, const QString& value, int index)
{
    if (index < 0)
        return;
    // Grows the list until the index exists: one map and index 3 take three appends. Variables can
    // thus be set ahead of the entry, since addModel() makes no slot of its own once the list is
    // longer than the model list.
    while (index >= state().modelVariableMaps.size())
        appendModelVariables();
    state().modelVariableMaps[index].insert(name, value);
    setModified(true);
}

void ProjectModel::appendModelVariables()
{
    state().modelVariableMaps.append(QMap<QString, QString>());
    setModified(true);
}

void ProjectModel::clearModelVariables()
{
    state().modelVariableMaps.clear();
    setModified(true);
}

QList<QMap<QString, QString>> ProjectModel::modelVariableMaps()
{
    return state().modelVariableMaps;
}

QMap<int, int> ProjectModel::defaultNodeIds()
{
    return state().defaultNodeIds;
}

void ProjectModel::setDefaultNodeId(int nodeClass, int firstIdentifier)
{
    state().defaultNodeIds.insert(nodeClass, firstIdentifier);
}

void ProjectModel::setDefaultNodeIds(const QMap<int, int>& starts)
{
    state().defaultNodeIds = starts;
}

int ProjectModel::defaultNodeIdStart(int nodeClass)
{
    const QMap<int, int>& starts = state().defaultNodeIds;
    const auto it = starts.constFind(nodeClass);
    // Tests for presence instead of value, so a stored start of 0 counts as set. The built-in
    // start applies only to a node class without an entry.
    return it != starts.constEnd() ? it.value() : builtInNodeIdStart(nodeClass);
}

// Shifts the per-namespace data up to make room at ns. It must run after the namespace table has
// grown, as the last test reads the new count.
void ProjectModel::followInsertedNamespace(quint16 ns)
{
    ProcessState& s = state();
    // An index past the end gets no slot here; addModel() pads the list when the entry arrives.
    if (ns <= s.modelColors.size())
        s.modelColors.insert(ns, QColor(Qt::blue));
    if (ns <= s.modelVariableMaps.size())
        s.modelVariableMaps.insert(ns, QMap<QString, QString>());
    for (quint16& base : s.baseModelNamespaces) {
        if (base >= ns)
            ++base;
    }
    // The upper bound keeps the current namespace inside the table. With current 2 and an
    // insertion at 2 that makes the count 4, 2 < 3 holds and current becomes 3, the same model as
    // before.
    if (s.currentNamespace >= ns && s.currentNamespace < namespaceCount() - 1)
        ++s.currentNamespace;
}

// The reverse of followInsertedNamespace(): drops the slots at ns and moves everything above it
// down by one.
void ProjectModel::followRemovedNamespace(quint16 ns)
{
    ProcessState& s = state();
    if (ns < s.modelColors.size())
        s.modelColors.removeAt(ns);
    if (ns < s.modelVariableMaps.size())
        s.modelVariableMaps.removeAt(ns);
    // The removed namespace has to leave the list before the others move down, or its successor
    // would take on the same number. Base models 0, 1, 2 without 1 become 0, 2 and then 0, 1.
    const qsizetype position = s.baseModelNamespaces.indexOf(ns);
    if (position >= 0) {
        // The files were listed with their indices, one for one, unless
        // someone rebuilt the file list alone.
        if (s.baseModelFiles.size() == s.baseModelNamespaces.size())
            s.baseModelFiles.removeAt(position);
        s.baseModelNamespaces.removeAt(position);
    }
    for (quint16& base : s.baseModelNamespaces) {
        if (base > ns)
            --base;
    }
    if (s.currentNamespace > ns)
        --s.currentNamespace;
}

// --- slots ---------------------------------------------------------------------------------

void ProjectModel::sltLockingChanged(quint16 ns)
{
    // The namespace index is used directly as the row in the models folder.
    const QModelIndex entry = index(ns, 0, modelsIndex());
    if (entry.isValid())
        emit dataChanged(entry, entry);
    setModified(true);
}

void ProjectModel::sltModelRemoved(quint16 ns)
{
    const QList<ProjectModelNode*> children = m_models->children();
    // A namespace that never got an entry (a failed import taken back)
    // leaves the entry of the next model, whose URI the table still holds.
    const auto* model = ns < children.size() ? qobject_cast<ProjectModelNodeModel*>(children.at(ns)) : nullptr;
    // The row goes only if its URI is no longer in the namespace table, so the table has to be
    // updated before the signal is emitted. A child that is not a model entry is judged by its
    // position alone.
    if (ns < children.size() && !(model && namespaceIndex(model->namespaceUri()) >= 0)) {
        ProjectModelNode* entry = children.at(ns);
        beginRemoveRows(modelsIndex(), ns, ns);
        m_models->removeChild(entry);
        endRemoveRows();
        // Destruction waits for the event loop, so callers further up the stack that still hold
        // the entry can finish. By then the views have been told that the row is gone.
        entry->deleteLater();
    }
    setModified(true);
}
