#pragma once

#include "wizards/abstractprojectwizard.h"

#include <functional>
#include <memory>

class ProjectModel;
class TemplateSetInfo;
class WizardPageCode;
class WizardPageExistingModels;
class WizardPageFlags;
class WizardPageNewModel;
class WizardPageProjectName;

// Closes the open project, with `ask` asking first whether changes are to be
// saved; false when the user cancelled and the project stays open.
using ProjectCloser = std::function<bool(bool ask)>;

// The five-page wizard of a new project: name and file, template set and
// output folder, project variables, base models and a first model. It only
// collects choices (remembering some in the settings); createProject builds
// the project from them after the wizard was accepted.
class WizardProject : public AbstractProjectWizard
{
    Q_OBJECT
public:
    enum PageId { ProjectNamePage = 0, CodePage = 1, FlagsPage = 2, ExistingModelsPage = 3, NewModelPage = 4 };

    explicit WizardProject(QWidget* parent = nullptr);
    // Writes the remembered folders and model variables.
    ~WizardProject() override;

    // The code page's chosen set; empty before that page was shown.
    QString templateSetFile() const override;
    // The remembered output folder (empty when none is).
    QString outputPath() const;
    // The project-name page's location once it exists, else the remembered
    // project folder.
    QString projectLocation() const;
    int selectedAdditionalModelCount() const;
    bool isNamespaceUriSelected(const QString& uri) const;

    // Refuses two ticked models of one namespace and asks before an existing
    // project or model file is replaced; either keeps the wizard open.
    void accept() override;

    // Builds the project from the accepted wizard: closes the open project
    // through `closeProject` (a cancelled save question answers null and
    // changes nothing), then fills a new project, imports the ticked base
    // models in dependency order (XML models converted to binary files),
    // locks those of the models folder and registers the new model. Any
    // failure after the close is reported, the close runs again without a
    // question, so nothing of the half-built project stays, and the answer
    // is null. The caller owns the project.
    ProjectModel* createProject(const ProjectCloser& closeProject);

    WizardPageProjectName* projectNamePage() const { return m_projectNamePage; }
    WizardPageCode* codePage() const { return m_codePage; }
    WizardPageFlags* flagsPage() const { return m_flagsPage; }
    WizardPageExistingModels* existingModelsPage() const { return m_existingModelsPage; }
    WizardPageNewModel* newModelPage() const { return m_newModelPage; }

private:
    void readSettings();
    void writeSettings();
    void saveModelVariables();
    void createPages();
    // The steps of createProject after the close; false after a reported
    // failure.
    bool buildProject(ProjectModel* project);
    bool importBaseModels(ProjectModel* project, const QStringList& standardModels);

    WizardPageExistingModels* m_existingModelsPage = nullptr;
    WizardPageCode* m_codePage = nullptr;
    WizardPageNewModel* m_newModelPage = nullptr;
    WizardPageProjectName* m_projectNamePage = nullptr;
    WizardPageFlags* m_flagsPage = nullptr;
    std::unique_ptr<TemplateSetInfo> m_templateSetInfo;
    QString m_rememberedOutputPath;
    QString m_rememberedProjectPath;
};
