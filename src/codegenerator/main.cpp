// The quorvelle program: the window, or one of the batch modes ("-g", "-c"),
// which create no window and need no display.

#include "codegenerator/applayer.h"
#include "codegenerator/commandline.h"
#include "codegenerator/mainwindow.h"
#include "codegenerator/projectsession.h"
#include "core/values/askuser.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QStringList>
#include <QUuid>

namespace {

// The arguments as Qt decodes them, before an application object exists:
// the mode decides which one is made.
QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

int runBatch(int argc, char** argv, ProgramMode mode)
{
    // Nothing is shown, yet icons and colours of the project want a GUI
    // application: the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    installAppLayer();
    useStandardErrorOutput();
    const QStringList arguments = application.arguments().mid(1);
    if (mode == ProgramMode::Convert)
        return runConversion(arguments.mid(1));
    return runGeneration(arguments);
}

int runWindow(int argc, char** argv)
{
    QApplication application(argc, argv);
    installAppLayer();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/brennholt.ico")));
    MainWindow window;
    qRegisterMetaType<QUuid>("QUuid");
    setBatchMode(false);

    // A project that an earlier run left unsaved comes first.
    const QString recovered = window.session()->offerRecovery();
    if (!recovered.isEmpty())
        window.loadProject(recovered);
    const QStringList arguments = application.arguments().mid(1);
    if (!arguments.isEmpty()) {
        const QString project = QDir::fromNativeSeparators(arguments.first());
        if (window.session()->isProjectOpen())
            window.openProject(project);
        else
            window.loadProject(project);
    }
    window.show();
    return application.exec();
}

} // namespace

int main(int argc, char** argv)
{
    const ProgramMode mode = programMode(argumentsOf(argc, argv));
    switch (mode) {
    case ProgramMode::Refused:
        return ExitCode::WrongUse;
    case ProgramMode::Generate:
    case ProgramMode::Convert:
        return runBatch(argc, argv, mode);
    case ProgramMode::Window:
        break;
    }
    return runWindow(argc, argv);
}
