#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class ProjectModel;
class ProjectModelNodeModel;
class TemplateSetInfo;

// Turns a project file (*.vo2pro) into a new ProjectModel: loads every model
// it lists into the address space (converting user models stored as NodeSet
// XML into binary model files), restores the per-model settings, locks and
// access-information names, then checks the project's template set. One
// reader serves one load. Its questions and messages go through askUser.
// Every line it skips or cannot read is reported with its number, so that
// the caller can leave such a file as it is instead of writing it without
// them.
class ProjectReader
{
public:
    // The list section that the next continuation line belongs to.
    enum class Section {
        None,
        Models,
        Generate,
        ModelVariables,
        Colors,
        ProjectVariables,
        DefaultNodeIds,
        Documentations,
        LockedModels,
        NodeAccessUsers,
        NodeAccessRoles,
    };

    ProjectReader() = default;

    // Called after each model that was loaded (the window enables its
    // project actions).
    void setModelLoadedCallback(std::function<void()> callback) { m_modelLoaded = std::move(callback); }

    // The new project, whose Qt parent is `parent`; the caller takes it. Null
    // when the load was aborted (models imported before stay in the address
    // space for the caller to clear). A file that cannot be opened gives an
    // empty project without a message. `masterTemplate` receives the
    // project's master template after a successful template-set check.
    ProjectModel* read(const QString& fileName, QObject* parent, QString* masterTemplate);

    // Whether every model the file lists was loaded; false when one was
    // missing or could not be read and was dropped, or when an entry of a
    // list of models named no model (a level-0 line said which).
    bool allModelsLoaded() const { return m_droppedModels == 0; }
    // The lines of the file that were skipped or could not be read, each
    // reported (level 1, or 0 for an entry that names no model).
    int skippedLines() const { return m_skippedLines; }

    // Lines longer than this many bytes are skipped whole.
    static constexpr int maximumLineLength = 65536;

    // The absolute form of a path written in a project file.
    QString resolvePath(const QString& text) const;

private:
    // Both false when the load is aborted.
    bool readKeywordLine(const QString& line, ProjectModel* project);
    bool readItem(QString item, ProjectModel* project);
    // A line that could not be read as text: it still continues or ends the
    // open list, by whether its last bytes are a backslash.
    void skipUnreadableLine(const QString& why, const QByteArray& tail);
    // Reports the current line as skipped (or read other than written).
    void reportLine(const QString& why, int level = 1);
    // An entry of a list of models names no model of the project: level 0,
    // and a headless load fails on it as on a missing model.
    void reportNoModel(const QString& entry, const QString& path);
    // 0 loaded, 1 loaded with its path changed, 2 dropped, 3 abort.
    int readModelEntry(const QString& item, ProjectModel* project);
    ProjectModelNodeModel* findListedModel(ProjectModel* project, const QString& path, bool xmlFallback) const;
    void readGenerate(const QString& item, ProjectModel* project);
    void readModelVariables(const QString& item, ProjectModel* project);
    void readColor(const QString& item, ProjectModel* project);
    void readProjectVariable(const QString& item);
    void readDefaultNodeId(const QString& item);
    void readDocumentation(const QString& item, ProjectModel* project);
    void readLockedModel(const QString& item, ProjectModel* project);
    bool checkTemplateSet(const QString& setPath, const QMap<QString, QString>& projectVariables,
                          ProjectModel* project);
    TemplateSetInfo* recoverTemplateSet(const QString& setPath, const QMap<QString, QString>& projectVariables,
                                        ProjectModel* project, bool unverified);
    bool checkNamespaceCount(ProjectModel* project);
    void applyStandardModelOptions(ProjectModel* project);

    Section m_section = Section::None;
    QString m_fileName;
    int m_line = 0;
    int m_skippedLines = 0;
    QStringList m_projectFolder;
    // Entries the load dropped (missing, or removed at the user's word), and
    // the new paths of renamed ones: other lists may still name them.
    QStringList m_droppedPaths;
    QMap<QString, QString> m_renamedPaths;
    QString m_templateSetPath;
    QMap<QString, QString> m_projectVariables;
    bool m_projectChanged = false;
    int m_droppedModels = 0;
    std::function<void()> m_modelLoaded;
};

// A newer version of the template set in a sibling version folder ("t" and
// digits) of the set's folder, or null; the caller owns it. Without a
// current set, any version found qualifies.
TemplateSetInfo* findNewerTemplateSet(const TemplateSetInfo* current, const QString& setPath);

// The set's master template, model variables, project variables and
// description become the project's.
void applyTemplateSet(const TemplateSetInfo* set, ProjectModel* project);

// Removes the type dictionary nodes of every model that may be changed, when
// the user chose that imported models carry none.
void removeDictionaryNodesAfterLoad();
