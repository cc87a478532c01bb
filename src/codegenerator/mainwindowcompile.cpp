// The window's side of a code-generation run: its documents' save questions,
// the output-path dialog, the status bar, the wait cursor and Cancel. The
// run itself is CodeGenerationRun's, which "-g" runs alone.

#include "codegenerator/mainwindow.h"

#include "codegenerator/codegenerationrun.h"
#include "codegenerator/projectsession.h"
#include "project/projectmodel.h"
#include "templates/engine/datamodelinterface.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QStatusBar>

// Answers the run's requests through the window and keeps no state but its own count of busy
// cursors.
class MainWindow::GenerationHost : public CodeGenerationHost
{
public:
    explicit GenerationHost(MainWindow& window)
        : m_window(window)
    {
    }
    ~GenerationHost() override
    {
        // QApplication stacks override cursors, so each one set needs its own restore. After two
        // setBusy(true) and one setBusy(false) m_busy is 1, and this loop restores the last.
        while (m_busy > 0)
            setBusy(false);
    }

    bool saveOpenEdits() override { return m_window.maybeSaveEdits(); }
    QString chooseOutputPath(const QString& current) override { return m_window.chooseOutputPath(current); }
    bool saveAll() override { return m_window.session()->saveBeforeGeneration(); }
    void showStatus(const QString& text, int timeout) override { m_window.statusBar()->showMessage(text, timeout); }
    void setBusy(bool busy) override
    {
        // A surplus false at m_busy 0 is ignored, as it could pop a cursor that was set elsewhere.
        if (busy) {
            ++m_busy;
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else if (m_busy > 0) {
            --m_busy;
            QApplication::restoreOverrideCursor();
        }
    }

private:
    MainWindow& m_window;
    int m_busy = 0;
};

QString MainWindow::chooseOutputPath(const QString& current)
{
    // The slot takes no argument, so the path goes into the member before the call.
    m_outputPath = current;
    sltSetOutputPath();
    ProjectModel* project = m_session->project();
    return project ? project->outputPath() : current;
}

QString MainWindow::sdkNetVersion()
{
    return CodeGenerationRun::sdkNetVersion();
}

bool MainWindow::sltCompile()
{
    ProjectModel* project = m_session->project();
    // A cross-cast: null when no model is set or the model lacks this interface.
    auto* dataModel = dynamic_cast<DataModelInterface*>(m_informationModel);
    // Declared before the run and so destroyed after it, which keeps the run's pointer to it
    // valid.
    GenerationHost host(*this);
    CodeGenerationRun run(project, dataModel, &host, this);
    const QMetaObject::Connection cancel =
        connect(m_form.actCancel, &QAction::triggered, &run, &CodeGenerationRun::cancel);
    const bool succeeded = run.run();
    disconnect(cancel);
    // Taken over after a failed run too.
    if (project)
        m_outputPath = project->outputPath();
    return succeeded;
}
