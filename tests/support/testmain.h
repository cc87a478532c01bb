/*
 * Supplies the main function of a test executable through one macro, shaped by two build settings.
 * The Qt modules the target links decide the application class, and QUORVELLE_LAYER_INSTALL_HEADER
 * names the header included for the layer's install function.
 */
#pragma once

// The one main of every test: the application object its layer needs, then
// the install function of the test's layer (which installs those below).

#include <QTest>

#include QUORVELLE_LAYER_INSTALL_HEADER

#if defined(QT_WIDGETS_LIB)
#include <QApplication>
// Widgets is tested first because a widgets build defines QT_GUI_LIB as well and would otherwise
// get the smaller application class.
#define QUORVELLE_TEST_APPLICATION QApplication
#elif defined(QT_GUI_LIB)
#include <QGuiApplication>
#define QUORVELLE_TEST_APPLICATION QGuiApplication
#else
#include <QCoreApplication>
#define QUORVELLE_TEST_APPLICATION QCoreApplication
#endif

// The order matters: the application object exists before the layer is installed, and the layer is
// installed before the test object is constructed, so the constructor of the test can already rely
// on both. The exit code is the one qExec returns.
#define QUORVELLE_TEST_MAIN(TestObject)                                                                      \
    int main(int argc, char* argv[])                                                                         \
    {                                                                                                        \
        QUORVELLE_TEST_APPLICATION app(argc, argv);                                                          \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        QUORVELLE_LAYER_INSTALL();                                                                           \
        TestObject tc;                                                                                       \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
