// The quorvelle program: the window, or one of the batch modes ("-g", "-c"),
// which create no window and need no display.

#include "codegenerator/applayer.h"
#include "codegenerator/commandline.h"
#include "codegenerator/mainwindow.h"
#include "codegenerator/mainwindowdialogs.h"
#include "codegenerator/projectsession.h"
#include "core/values/askuser.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QStringList>
#include <QUuid>

#include <csignal>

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
    // application: the offscreen platform needs no display. It sees no
    // argument: Qt's own options ("-platform x") mean nothing here and are
    // wrong use like any other word that is no project or model.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication application(qtArgc, qtArgv);
    installAppLayer();
    useStandardErrorOutput();
    const QStringList arguments = argumentsOf(argc, argv);
    QList<QByteArray> raw;
    for (int i = 1; i < argc; ++i)
        raw.append(QByteArray(argv[i]));
    if (mode == ProgramMode::Convert)
        return runConversion(arguments.mid(1), raw.mid(1));
    return runGeneration(arguments, raw);
}

int runWindow(int argc, char** argv)
{
    QApplication application(argc, argv);
    installAppLayer();
    // The window's real dialogs; tests register scripted ones instead.
    setWindowDialogs(std::make_unique<MainWindowDialogs>());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/brennholt.ico")));
    MainWindow window;
    qRegisterMetaType<QUuid>("QUuid");
    setBatchMode(false);

    const QStringList arguments = application.arguments().mid(1);
    const QString project = arguments.isEmpty() ? QString() : QDir::fromNativeSeparators(arguments.first());
    // A project that an earlier run left unsaved comes first.
    const QString recovered = window.session()->offerRecovery(project);
    if (!recovered.isEmpty())
        window.loadProject(recovered);
    if (!project.isEmpty()) {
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
#ifdef SIGXFSZ
    // A write beyond the file-size limit (a quota) then fails as on a full
    // disk, and the run ends with its reason instead of being killed.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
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
