#pragma once

#include "benchhelpers.h"
#include "benchmain.h"
#include "core/values/traceoutput.h"

#include <QApplication>

// The application of a widget bench: offscreen unless a platform is asked
// for, the layers installed, and trace and debug lines silenced so that only
// the figures print.
class QuietBenchApplication : public QApplication
{
public:
    QuietBenchApplication(int& argc, char** argv) : QApplication(offscreenUnlessSet(argc), argv)
    {
        installLayers();
        setTraceOutput([](const QString&, int) {}, 0);
        qInstallMessageHandler(dropDebugMessages);
    }

private:
    // The platform must be chosen before QApplication's constructor runs.
    static int& offscreenUnlessSet(int& argc)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};
