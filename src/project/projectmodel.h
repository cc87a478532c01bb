#pragma once

#include "project/templatevariable.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class ProjectModelNode;
class ProjectModelNodeModel;
class ProjectUpdate;
class TemplateSetInfo;

// A documentation file of the project and the namespace index that each of
// its prefixes stands for.
struct DocumentationFile
{
    QString path;
    QMap<QString, quint16> mappings;

    bool operator==(const DocumentationFile& other) const
    {
        return path == other.path && mappings == other.mappings;
    }
    bool operator!=(const DocumentationFile& other) const { return !(*this == other); }
};

// The open project: its name, files, template set, variables and models, as a
// small tree (root, "Models" with one entry per model in namespace order,
// "Templates"). Beside it, process-wide state that outlives a project: the
// modified flag, the namespace that receives new nodes, the base models, the
// model colours and variable maps by namespace index, and the first numeric
// identifiers of new nodes.
class ProjectModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit ProjectModel(QObject* parent = nullptr);
    ~ProjectModel() override;

    // The open project, or null; set by whoever opens or creates one, never
    // owned by its readers. A deleted project reads as null.
    static ProjectModel* currentProject();
    static void setCurrentProject(ProjectModel* project);

    // --- item model -------------------------------------------------------
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Refused for every node, yet the project counts as modified.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    ProjectModelNode* rootNode() const { return m_root; }
    ProjectModelNode* modelsNode() const { return m_models; }
    ProjectModelNode* templateSetNode() const { return m_templateSetNode; }
    QModelIndex modelsIndex() const;

    // --- per project (setters mark the project modified unless noted) ---------
    QString masterTemplate() const { return m_masterTemplate; }
    void setMasterTemplate(const QString& path);
    QString projectName() const { return m_projectName; }
    void setProjectName(const QString& name);
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& path);
    QString templateSet() const { return m_templateSet; }
    // The "Templates" node shows the set's NAME (empty when it cannot be read).
    void setTemplateSet(const QString& path);
    QString outputPath() const { return m_outputPath; }
    void setOutputPath(const QString& path);
    QString templateSetDescription() const { return m_templateSetDescription; }
    // Not marked modified: the description is never written.
    void setTemplateSetDescription(const TemplateSetInfo* info);
    void setTemplateSetDescription(const QString& description) { m_templateSetDescription = description; }
    QList<TemplateVariable> templateVariables() const { return m_templateVariables; }
    void setTemplateVariables(const QList<TemplateVariable>& variables);
    QMap<QString, QString> projectVariables() const { return m_projectVariables; }
    void setProjectVariables(const QMap<QString, QString>& variables);
    QString projectVariable(const QString& name) const { return m_projectVariables.value(name); }
    int checkedTemplateSetVersion() const { return m_checkedTemplateSetVersion; }
    void setCheckedTemplateSetVersion(int version);
    QList<DocumentationFile> documentations() const { return m_documentations; }
    // Marked modified only when an entry is added; an equal one is not.
    void addDocumentation(const QString& file, const QMap<QString, quint16>& mappings);
    QString defaultExtensionNamespace() const { return m_defaultExtensionNamespace; }
    void setDefaultExtensionNamespace(const QString& uri);

    // --- models -----------------------------------------------------------
    QList<ProjectModelNodeModel*> models() const;
    QList<ProjectModelNodeModel*> modelsToGenerate() const;
    ProjectModelNodeModel* findModel(const QString& file) const;
    // The entry whose file is the same file as the path, however either is
    // written (relative, through links); null when none is.
    ProjectModelNodeModel* modelOfFile(const QString& path) const;
    // The project takes the entry, at row index (the model of namespace
    // index). A second entry of the same file (other than .csv and .bsd) is
    // refused with a line and stays the caller's.
    void addModel(int index, ProjectModelNodeModel* entry);
    void appendModel(ProjectModelNodeModel* entry);
    void addBaseModel(int index, ProjectModelNodeModel* entry);
    void appendBaseModel(ProjectModelNodeModel* entry);
    void markAsBaseModel(ProjectModelNodeModel* entry);
    // True for a base model (options untouched) or a standard model of the
    // template set, whose options it then fills.
    bool templateSetModelOptions(const QString& file, QMap<QString, QString>& options) const;
    QString additionalModelFileName(const QString& filePath, const QString& namespaceUri) const;
    // Where a user's next model goes: the folder of the first model that is
    // no base model, else the project file's folder (without a trailing "/").
    QString userModelFolder() const;
    // Where a new model's file goes by default: as userModelFolder, but a
    // model shipped with the program names no folder (that folder is the
    // program's, read-only where the program is installed).
    QString newModelFolder() const;
    // Writes the project to its file when it is marked modified. False when
    // that fails: the mark and the old file stay, and a line says why.
    [[nodiscard]] bool saveIfModified();

    // --- process-wide -----------------------------------------------------
    static bool isModified();
    static void setModified(bool modified);
    static quint16 currentNamespaceIndex();
    static void selectModel(const ProjectModelNodeModel* entry);
    static QStringList baseModelFiles();
    static void setBaseModelFiles(const QStringList& files);
    static bool isBaseModelFile(const QString& file);
    // Whether the file lies in the program's models folder or below it.
    static bool isShippedModelFile(const QString& file);
    static bool isBaseModelNamespace(const QString& uri);
    static QList<quint16> baseModelNamespaces();
    static QList<quint16> baseModelIndices() { return baseModelNamespaces(); }
    // Closing a project forgets its base models.
    static void clearBaseModels();
    static QList<QColor> modelColors();
    // Blue beyond the list.
    static QColor modelColor(int index);
    // Nothing beyond the list.
    static void setModelColor(int index, const QColor& color);
    static QString modelVariable(const QString& name, int index);
    // Grows the list up to the index.
    static void setModelVariable(const QString& name, const QString& value, int index);
    static void appendModelVariables();
    static void clearModelVariables();
    static QList<QMap<QString, QString>> modelVariableMaps();
    static QMap<int, int> defaultNodeIds();
    static void setDefaultNodeId(int nodeClass, int firstIdentifier);
    static void setDefaultNodeIds(const QMap<int, int>& starts);
    static int defaultNodeIdStart(int nodeClass);

signals:
    void defaultNamespaceChanged(const QString& uri);

private slots:
    void sltLockingChanged(quint16 ns);
    void sltModelRemoved(quint16 ns);

private:
    friend class ProjectUpdate;
    // The per-namespace lists follow the namespace table as ProjectUpdate
    // changes it: a slot at an inserted index, none for a removed one, and
    // the base-model indices renumbered.
    static void followInsertedNamespace(quint16 ns);
    static void followRemovedNamespace(quint16 ns);

    ProjectModelNode* nodeOf(const QModelIndex& index) const;

    ProjectModelNode* m_root = nullptr;
    ProjectModelNode* m_models = nullptr;
    ProjectModelNode* m_templateSetNode = nullptr;
    QString m_masterTemplate;
    QString m_projectName;
    QString m_fileName;
    QString m_templateSet;
    QString m_outputPath;
    QString m_templateSetDescription;
    QList<TemplateVariable> m_templateVariables;
    QMap<QString, QString> m_projectVariables;
    int m_checkedTemplateSetVersion = 0;
    QList<DocumentationFile> m_documentations;
    QString m_defaultExtensionNamespace;
};
