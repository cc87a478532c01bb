// WizardProject::createProject: the project built from an accepted wizard.

#include "wizards/wizardproject.h"

#include "core/model/modifiednamespaces.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"
#include "dialogs/waitcursor.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/dictionarynoderemoval.h"
#include "formats/binary/importentry.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/templatepath.h"
#include "project/templatesetinfo.h"
#include "project/templatesetreader.h"
#include "wizards/wizardpagecode.h"
#include "wizards/wizardpageexistingmodels.h"
#include "wizards/wizardpageflags.h"
#include "wizards/wizardpagenewmodel.h"
#include "wizards/wizardpageprojectname.h"
#include "wizards/wizardwidgetmodel.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

bool cannotRead(const QString& file)
{
    askUser(QuestionKind::Warning, QObject::tr("Invalid File"), QObject::tr("Could not read file %1").arg(file));
    return false;
}

// The XML model written as a binary model file beside it; false when that
// file was kept (its saved edits stay) or could not be written.
bool convertToBinary(const QString& xmlFile, const QString& binaryFile, const QString& uri)
{
    UserQuestion note;
    note.kind = QuestionKind::Information;
    note.title = QObject::tr("Format conversion");
    note.text = QObject::tr("The file %1 is saved in xml format.\nThe model will be converted to the optimized "
                            "Quorvelle internal format. The original xml file will not be modified.\nCall \"Export "
                            "XML\" to save the model in xml format.")
                    .arg(xmlFile);
    note.plainText = true;
    askUser(note);
    if (QFileInfo::exists(binaryFile)) {
        UserQuestion question;
        question.kind = QuestionKind::Warning;
        question.title = QObject::tr("Model already exists");
        question.text =
            QObject::tr("The model file %1 already exists. Do you want to overwrite this file?").arg(binaryFile);
        question.buttons = AskButton::Yes | AskButton::No;
        question.defaultButton = AskButton::No;
        if (askUser(question).button != AskButton::Yes)
            return false;
    }
    BinaryExporter exporter;
    if (!exporter.exportModel(binaryFile, uri)) {
        askUser(QuestionKind::Warning, QObject::tr("Format conversion"),
                QObject::tr("Could not write file %1").arg(binaryFile));
        return false;
    }
    return true;
}

} // namespace

ProjectModel* WizardProject::createProject(const ProjectCloser& closeProject)
{
    if (!closeProject || !closeProject(true))
        return nullptr;
    auto project = std::make_unique<ProjectModel>();
    if (buildProject(project.get()))
        return project.release();
    // Nothing of the half-built project may stay for the next one: the close
    // clears the address space and every per-namespace table.
    project.reset();
    closeProject(false);
    return nullptr;
}

bool WizardProject::buildProject(ProjectModel* project)
{
    if (!m_templateSetInfo)
        m_templateSetInfo.reset(TemplateSetReader().read(templateSetFile()));
    const TemplateSetInfo* set = m_templateSetInfo.get();
    QStringList standardModels;
    QMap<QString, QString> projectVariables;
    if (set) {
        project->setTemplateSetDescription(set->description());
        QList<TemplateVariable> stringVariables;
        for (const TemplateVariable& variable : set->variables()) {
            if (variable.type() == TemplateVariableType::String)
                stringVariables.append(variable);
        }
        project->setTemplateVariables(stringVariables);
        project->setMasterTemplate(resolveTemplatePath(set->filePath(), set->masterTemplate()));
        for (const QString& model : set->standardModels())
            standardModels.append(resolveTemplatePath(set->filePath(), model));
        // Values the page kept from another set chosen before are not this
        // set's variables.
        const QMap<QString, QString> values = m_flagsPage->variableValues();
        for (const TemplateVariable& variable : set->projectVariables()) {
            if (values.contains(variable.name()))
                projectVariables.insert(variable.name(), values.value(variable.name()));
        }
    }
    project->setFileName(m_projectNamePage->projectFilePath());
    project->setProjectName(m_projectNamePage->projectName());
    project->setOutputPath(m_codePage->outputDirectory());
    project->setTemplateSet(m_codePage->templateSetFile());
    project->setProjectVariables(projectVariables);

    const WaitCursor waitCursor;
    if (!importBaseModels(project, standardModels))
        return false;

    if (!m_newModelPage->wantsNewModel())
        return true;
    ProjectModelNodeModel* entry = m_newModelPage->modelNode();
    if (!entry)
        return false;
    project->appendModel(entry);
    tracePrint(QStringLiteral("Model ") + entry->fileName() + QStringLiteral(" created\n"), 1);
    entry->setGenerate(true);
    const int index = namespaceIndex(entry->namespaceUri());
    if (index >= 0) {
        ProjectModel::setModelColor(index, Qt::darkGreen);
        ModifiedNamespaces::instance()->setModified(quint16(index));
    }
    return true;
}

bool WizardProject::importBaseModels(ProjectModel* project, const QStringList& standardModels)
{
    const QString modelsFolder = QDir::fromNativeSeparators(programFolder() + QStringLiteral("/models/"));
    const QList<TemplateVariable> variables = m_existingModelsPage->modelVariables();
    for (const WizardWidgetModel* row : m_existingModelsPage->selectedModels()) {
        const QString listed = row->fileName();
        const QString uri = row->namespaceUri();
        {
            const std::unique_ptr<AbstractImporter> importer(createImporter(listed));
            if (!importer || !importer->import(listed))
                return cannotRead(listed);
        }
        // The file must still define the namespace the page read from it.
        const int read = namespaceIndex(uri);
        if (read < 0)
            return cannotRead(listed);

        QString file = listed;
        if (file.endsWith(QLatin1String(".xml"))) {
            file = file.left(file.size() - 4) + QStringLiteral(".ua");
            if (!convertToBinary(listed, file, uri))
                return false;
        }
        auto* entry = new ProjectModelNodeModel(file.split(QLatin1Char('/')).last(), file, uri);
        if (standardModels.contains(entry->fileName())) {
            project->appendBaseModel(entry);
        } else {
            project->appendModel(entry);
            if (QDir::fromNativeSeparators(file).startsWith(modelsFolder)) {
                ModelLocking::instance()->lock(quint16(read));
                ModelLocking::instance()->setLockFixed(quint16(read));
            }
        }
        for (const TemplateVariable& variable : variables)
            entry->setModelVariable(variable.name(), row->variableValue(variable.name()));
        tracePrint(QStringLiteral("Model ") + file + QStringLiteral(" loaded\n"), 1);
        removeDataTypeDictionaryNodes(quint16(read));
    }
    return true;
}
