#pragma once

#include "codegenerator/recoveryfolder.h"

#include <QObject>
#include <QSet>
#include <QString>

class ProjectModel;
class ProjectModelNodeModel;

// The open project's life in the program: loading it, saving its models and
// its file, closing it, and the recovery copies that keep unsaved changes
// across a crash. It holds no widget: the window drives it and shows what it
// signals, questions go through the one ask handler (askUser), and "-g" uses
// it alone. In batch mode it never touches the recovery folder.
//
// The window connects to the signals: projectOpened (recent list, title),
// projectLoaded (trees and views over the address space), projectClosing
// (drop everything that shows nodes: they are deleted next), projectClosed,
// and the action and status signals.
class ProjectSession : public QObject
{
    Q_OBJECT
public:
    explicit ProjectSession(QObject* parent = nullptr);
    ~ProjectSession() override;

    // The open project (the session owns it; it is also the process-wide
    // current project), or null.
    ProjectModel* project() const { return m_project; }
    bool isProjectOpen() const { return m_project != nullptr; }
    // The master template the project's template set names; empty without.
    QString masterTemplate() const { return m_masterTemplate; }

    const RecoveryFolder& recoveryFolder() const { return m_recovery; }

    // At start-up: removes what a killed write left in the recovery folder;
    // when the folder holds model copies, asks "Restore Unsaved Project",
    // naming the project and the files that Yes replaces. Yes puts the
    // copies back and answers the project they belong to, which the caller
    // then loads (the window through its own loading); No deletes them.
    // Empty when there is nothing to load. When the command line names
    // another project, an Output line names the restored one and its files.
    // Nothing happens in batch mode.
    QString offerRecovery(const QString& commandLineProject = QString());
    // Writes each recorded copy over the model file it was taken from and
    // answers the recorded project. A copy that cannot be restored, or
    // whose file the record does not name with its folder, is kept (and
    // named in a level-0 line) for the next start; `complete` is false
    // then. `restored` receives the files written.
    QString restoreCopies(bool* complete = nullptr, QStringList* restored = nullptr);

    // Reads the project file and its models, repairs broken references,
    // rewrites the project file and records the project for recovery. False
    // when the load was aborted; nothing is open then.
    [[nodiscard]] bool loadProject(const QString& path);
    // Takes over a project made elsewhere (the new-project wizard, which
    // closed the open one first).
    void adoptProject(ProjectModel* project);
    // Closes the open project. With `ask`, each modified model is offered
    // for saving first; false when the user cancelled or a save failed (the
    // project stays open, its recovery copies untouched).
    bool closeProject(bool ask);
    // Before the program ends: the same question per modified model, then
    // the recovery copies are dropped; false when the user cancelled.
    bool confirmQuit();

    // One "Save Changes" question per modified model, before a close.
    // AskButton::Cancel when the user cancelled or a save failed (every
    // model not saved stays marked modified), else AskButton::Save.
    int maybeSaveModels();

public slots:
    // Writes recovery copies of the models changed since the last call.
    void autoSave();
    // Every modified model, then the project file; true when all was written.
    bool saveAll();
    // What a code-generation run saves: saveAll(), but a project file whose
    // load skipped lines is left as it is.
    bool saveBeforeGeneration();
    bool saveAllModels();
    // Rewrites the project file.
    bool saveProject();
    // Writes the project to a new file (the models stay where they are)
    // and makes it the project's file.
    bool saveProjectAs(const QString& path);

signals:
    // A text for the status bar; timeout in milliseconds, 0 keeps it.
    void statusMessage(const QString& text, int timeout);
    // Long work starts or ends (the window shows the wait cursor).
    void busyChanged(bool busy);
    // The project file was read: recent list, last project, window title.
    void projectOpened(ProjectModel* project, const QString& path);
    // Every model of the project is in the address space and its
    // references were repaired.
    void projectLoaded(ProjectModel* project);
    // The project's nodes are deleted next.
    void projectClosing();
    void projectClosed();
    void projectActionsEnabled(bool enabled);
    // "Save" and "Save All Models".
    void saveActionsEnabled(bool enabled);
    // "Save Project", "Save Project File As..." and "Save".
    void projectSaveActionsEnabled(bool enabled);
    void outputPathChanged(const QString& path);

private:
    // What a restore would do with one recorded copy: the file it writes,
    // or why the copy is kept.
    struct PlannedCopy
    {
        RecoveryEntry entry;
        QString target;
        QString keptBecause;
    };
    // The recorded copies that are there, each with its target or reason;
    // `trusted` is false when the record is damaged (nothing is planned).
    QList<PlannedCopy> planRestore(bool* trusted) const;
    // The recorded project when the record names it with its folder, else
    // empty.
    QString recordedProject() const;

    // The project's copy and the model copies this session wrote leave the
    // recovery folder.
    void dropRecoveryCopies();
    // The model's binary file (and with `dictionaries` its .bsd and .xsd);
    // false with a level-0 line when one could not be written.
    bool writeModel(quint16 ns, ProjectModelNodeModel& entry, bool dictionaries);

    ProjectModel* m_project = nullptr;
    QString m_masterTemplate;
    RecoveryFolder m_recovery;
    // Sources whose copies this session wrote; closing drops only those.
    QSet<QString> m_copiedSources;
    // The load skipped lines of the project file: only an explicit save
    // writes it.
    bool m_keepProjectFile = false;
};
