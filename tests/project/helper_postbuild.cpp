// A stand-in for the executables that post-build steps start. It prints each
// argument on a line of its own, then "cwd=" and its working folder, and
// then does what its first arguments ask:
//   exit=<n>            ends with exit code n (0 otherwise)
//   sleep=<ms>          waits that long first
//   touch=<file>        writes the file after the wait (so a killed run
//                       leaves none)
//   pid                 prints "pid=" and its process id before the wait
//   utf8split           prints "Grüße" with its "ü" split across two writes
//   crash               aborts after printing

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    int exitCode = 0;
    int sleepMs = 0;
    QString touch;
    bool split = false;
    bool crash = false;
    bool pid = false;
    const QStringList arguments = application.arguments().mid(1);
    for (const QString& argument : arguments) {
        std::printf("%s\n", argument.toUtf8().constData());
        if (argument.startsWith(QLatin1String("exit=")))
            exitCode = argument.mid(5).toInt();
        else if (argument.startsWith(QLatin1String("sleep=")))
            sleepMs = argument.mid(6).toInt();
        else if (argument.startsWith(QLatin1String("touch=")))
            touch = argument.mid(6);
        else if (argument == QLatin1String("utf8split"))
            split = true;
        else if (argument == QLatin1String("crash"))
            crash = true;
        else if (argument == QLatin1String("pid"))
            pid = true;
    }
    std::printf("cwd=%s\n", QDir::currentPath().toUtf8().constData());
    if (pid)
        std::printf("pid=%lld\n", QCoreApplication::applicationPid());
    std::fflush(stdout);
    if (split) {
        const QByteArray text = QStringLiteral("Gr\u00fc\u00dfe\n").toUtf8();
        std::fwrite(text.constData(), 1, 3, stdout);
        std::fflush(stdout);
        QThread::msleep(200);
        std::fwrite(text.constData() + 3, 1, size_t(text.size() - 3), stdout);
        std::fflush(stdout);
    }
    if (crash)
        std::abort();
    if (sleepMs > 0)
        QThread::msleep(static_cast<unsigned long>(sleepMs));
    if (!touch.isEmpty()) {
        QFile file(touch);
        if (file.open(QIODevice::WriteOnly))
            file.write("late\n");
    }
    return exitCode;
}
