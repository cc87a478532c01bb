#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class DataModelInterface;
class ProjectModel;
class TemplateProcessor;
class TemplateSetInfo;

// What a code-generation run asks of the window it runs in. The window
// answers with its documents, dialogs, status bar and cursor; "-g" and tests
// give their own answers and open nothing.
class CodeGenerationHost
{
public:
    virtual ~CodeGenerationHost();
    // The "Save Changes" questions of the open documents; false (a Cancel
    // or a refused save) ends the command.
    virtual bool saveOpenEdits() { return true; }
    // The output-path dialog after the warning: the path chosen, or the
    // given one when the user kept it.
    virtual QString chooseOutputPath(const QString& current) { return current; }
    // Every modified model, then the project file (unless its load skipped
    // lines: then it is left as it is).
    virtual bool saveAll() = 0;
    virtual void showStatus(const QString& text, int timeout);
    virtual void setBusy(bool busy);
};

// One code-generation run over the open project: reads its template set,
// checks that there is somewhere to write and something to generate, saves,
// then generates every model marked for generation with one template
// processor, each followed by its NodeSet XML export and its post-build
// steps. The window's Compile and "-g" both run it.
class CodeGenerationRun : public QObject
{
    Q_OBJECT
public:
    // The data model is what templates query (the information-model tree);
    // the processor of the run gets `parent` as its own.
    CodeGenerationRun(ProjectModel* project, DataModelInterface* dataModel, CodeGenerationHost* host,
                      QObject* parent = nullptr);
    ~CodeGenerationRun() override;

    // Headless, the reason a precondition ended the command is written to
    // the trace output (level 0); the window stays silent.
    void setHeadless(bool headless) { m_headless = headless; }

    // True when every model marked for generation was generated, its XML
    // export (where the set asks for one) was written and no post-build step
    // reported an error. False also when a precondition ended the command
    // (failureReason() then says which) or the run was cancelled.
    bool run();
    QString failureReason() const { return m_failureReason; }

    // The processor while the run lasts, else null.
    TemplateProcessor* processor() const;

    // The installed .NET SDK package's version ("3..."), or empty.
    static QString sdkNetVersion();

public slots:
    // Cancel: the model being generated stops, no further model starts.
    void cancel();

private:
    bool refuse(const QString& reason);
    void setGlobalVariables(TemplateProcessor& processor, const TemplateSetInfo* templateSet);

    ProjectModel* m_project;
    DataModelInterface* m_dataModel;
    CodeGenerationHost* m_host;
    bool m_headless = false;
    QString m_failureReason;
    QPointer<TemplateProcessor> m_processor;
};
