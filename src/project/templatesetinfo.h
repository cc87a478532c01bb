#pragma once

#include "core/values/versionnumber.h"
#include "project/templatevariable.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What a post-build step does; the names select them in a template set.
// Unknown is kept as a step that does nothing.
enum class PostBuildStepKind {
    ExportXmlToCodeGenerationTarget = 0,
    ExportXml = 1,
    ExportXmlToTarget = 2,
    ProcessBuiltInExecutable = 3,
    CopyFromSdk = 4,
    ForceCopyFromSdk = 5,
    CopyFromSetting = 6,
    ProcessSdkExecutable = 7,
    MakeDir = 8,
    ProcessSystemExecutable = 9,
    CopyFromQuorvelle = 10,
    InitVariable = 11,
    SetVariable = 12,
    Unknown = 13
};

// The kind named exactly so (case-sensitive); Unknown for any other name.
PostBuildStepKind postBuildStepKindFromName(const QString& name);

// One step run after a model's code was generated: its kind and its
// arguments, none of them empty.
struct PostBuildStep
{
    PostBuildStepKind kind = PostBuildStepKind::Unknown;
    QStringList arguments;
};

// A template set as read from its file: names, versions, variables, standard
// models with their options, templates and post-build steps. Paths are kept as
// written; resolveTemplatePath makes them absolute against filePath.
class TemplateSetInfo
{
public:
    QString filePath() const { return m_filePath; }
    QString name() const { return m_name; }
    QString description() const { return m_description; }
    QString toolTip() const { return m_toolTip; }
    VersionNumber version() const { return m_version; }
    VersionNumber sdkVersion() const { return m_sdkVersion; }
    int templateVersion() const { return m_templateVersion; }
    QList<TemplateVariable> variables() const { return m_variables; }
    QList<TemplateVariable> projectVariables() const { return m_projectVariables; }
    QStringList standardModels() const { return m_standardModels; }
    // Map j belongs to standard model j (an entry without options has an
    // empty map).
    QList<QMap<QString, QString>> standardModelOptions() const { return m_standardModelOptions; }
    QStringList templateFiles() const { return m_templateFiles; }
    QString masterTemplate() const { return m_masterTemplate; }
    QList<PostBuildStep> postBuildSteps() const { return m_postBuildSteps; }

    // The code-generation run then writes each generated model as NodeSet XML
    // into the output folder itself.
    bool exportsXmlToTarget() const;

private:
    friend class TemplateSetReader;

    QString m_filePath;
    QString m_name;
    QString m_description;
    QString m_toolTip;
    VersionNumber m_version;
    VersionNumber m_sdkVersion;
    int m_templateVersion = 0;
    QList<TemplateVariable> m_variables;
    QList<TemplateVariable> m_projectVariables;
    QStringList m_standardModels;
    QList<QMap<QString, QString>> m_standardModelOptions;
    QStringList m_templateFiles;
    QString m_masterTemplate;
    QList<PostBuildStep> m_postBuildSteps;
};
