#pragma once

#include "project/templatesetinfo.h"
#include "templates/engine/protectedfiles.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;
class QStringDecoder;

// The file name after the last "/" without its last "."-separated part
// (Boiler.ua gives Boiler, a.b.ua gives a.b); empty for a name without a dot.
QString modelFileBaseName(const QString& path);

// Runs a template set's post-build steps for one generated model: exports its
// NodeSet XML, copies files from an SDK, a setting or the program's folder,
// makes folders, starts executables (argument lists, never a shell) and keeps
// the step variables that later steps read. Every outcome is a trace line.
class PostCodeGeneration : public QObject
{
    Q_OBJECT
public:
    // A process gets this long before it is reported and killed.
    static constexpr int processTimeoutMs = 5000;

    PostCodeGeneration();
    ~PostCodeGeneration() override;

    // Runs every step of the set in order for the model of that namespace; a
    // failing step never stops the ones after it. False when a step reported
    // an error (level 0).
    bool run(const TemplateSetInfo& templateSet, quint16 namespaceIndex);

    // Files no step may replace (the run's models, project and templates);
    // a step that would is refused with a level-0 line. Not owned.
    void setProtectedFiles(const ProtectedFiles* files) { m_protected = files; }
    // The files the steps would write for the model of that namespace (its
    // exports and copies), so that a run can refuse them before it puts any
    // output in place.
    QStringList targets(const TemplateSetInfo& templateSet, quint16 namespaceIndex) const;
    // Of those, the NodeSet files that the "ExportXmlToTarget" steps write.
    QStringList exportTargets(const TemplateSetInfo& templateSet, quint16 namespaceIndex) const;
    // Why an export of the run may not replace the file at `target`: it is
    // there and this program did not write it (a model's own NodeSet XML, a
    // shipped standard model). Empty when the export may write it.
    static QString foreignNodeSet(const QString& target);

    // The step variables live for one code-generation run.
    static void clearVariables();
    static QMap<QString, QString> variables();

    // The argument at that position with its placeholders replaced. Text put
    // in by a placeholder is not searched again; a step variable's value is
    // followed by one blank.
    QString substitutePlaceholders(const PostBuildStep& step, int position, quint16 namespaceIndex) const;
    // The process arguments that the step argument at that position gives:
    // substituted values are never split, only the blank after a step
    // variable separates pieces, and "${AllModels}" gives one argument per
    // namespace from 0 up to this one.
    QStringList processArguments(const PostBuildStep& step, int position, quint16 namespaceIndex) const;

    // The model file name of the project's entry at that index, without its
    // last "."-separated part.
    static QString modelName(quint16 namespaceIndex);

public slots:
    void sltOutput();

private:
    void error(const QString& text);
    void exportXmlToTarget(const PostBuildStep& step, quint16 namespaceIndex);
    void copyFromSdk(const PostBuildStep& step, bool force);
    void copyFromSetting(const PostBuildStep& step);
    void copyFromProgramFolder(const PostBuildStep& step);
    void runExecutable(const QString& program, const QString& workingFolder, const QStringList& arguments);
    // Writes the source's bytes to a temporary file beside the target and
    // renames it over the target, so that a failed copy keeps the old file;
    // a failure is reported with the side (source or target) that failed.
    void copyFile(const QString& source, const QString& target);
    // The target's parent folders below the output folder.
    void makeTargetFolders(const QString& relativeTarget);
    // The file the step writes, empty for a step that writes none.
    QString stepTarget(const PostBuildStep& step, quint16 namespaceIndex, const QString& outputPath) const;
    // True, with a level-0 line, when the target is a file the run reads or
    // lies in the running template set's folder.
    bool refused(const QString& target);
    // True, with a level-1 line, when the copy's source is its target: such
    // a copy has nothing to do.
    static bool copiesOntoItself(const QString& source, const QString& target);

    QString m_outputPath;
    const ProtectedFiles* m_protected = nullptr;
    bool m_failed = false;
    QProcess* m_process = nullptr;
    std::unique_ptr<QStringDecoder> m_decoder;
};
