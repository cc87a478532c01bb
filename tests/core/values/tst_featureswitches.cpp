/*
 * Checks the feature switches, plain functions returning bool, against a settings file that the
 * tests write themselves. Some switches read a key from that file and fall back to a default,
 * others give the same answer whatever it contains. The tests look switches up by name in one map,
 * write a file and call the function again, so they depend on each call seeing the current file.
 * The file is removed before every test function and data row, which therefore start from the
 * defaults.
 */
#include "core/values/featureswitches.h"
#include "usersettingsfile.h"

#include "testmain.h"

#include <QtTest>

namespace {

using Switch = bool (*)();

// Gives each switch a printable name, so that data rows can refer to it by text and a failure can
// say which one was wrong. A new switch has to be added here to be covered by oneKeyAtATime, and
// needs a row in switches_data as well.
const QMap<QString, Switch>& allSwitches()
{
    // Static and returned by reference because the loops below call allSwitches() separately for
    // cbegin and cend; both iterators must belong to the same map.
    static const QMap<QString, Switch> map{
        {"multipleNamespacesImportEnabled", multipleNamespacesImportEnabled},
        {"multipleNamespacesExportEnabled", multipleNamespacesExportEnabled},
        {"nodeAccessInfoEnabled", nodeAccessInfoEnabled},
        {"simpleExtensionsViewEnabled", simpleExtensionsViewEnabled},
        {"documentationEnabled", documentationEnabled},
        {"documentationMarkdown", documentationMarkdown},
        {"documentationCodegenerationDisabled", documentationCodegenerationDisabled},
        {"nodeAccessInfoAvailable", nodeAccessInfoAvailable},
        {"simpleExtensionsViewAvailable", simpleExtensionsViewAvailable},
        {"documentationAvailable", documentationAvailable},
        {"htmlExporterAvailable", htmlExporterAvailable},
        {"projectMenuAction7Available", projectMenuAction7Available},
        {"projectMenuAction9Available", projectMenuAction9Available},
        {"treeViewMenuFeatureAvailable", treeViewMenuFeatureAvailable},
    };
    return map;
}

// Every key a setting-backed switch reads, set to the opposite of its
// default, and the keys that no feature reads.
const QByteArray kEverythingFlipped = "[MultipleNamespaces]\nImportEnabled=true\nExportEnabled=true\n"
                                      "[NodeAccessInfo]\nEnabled=true\n"
                                      "[SimpleExtensionsView]\nEnabled=true\n"
                                      "[Documentation]\nEnabled=true\nMarkdown=false\nDisableCodegeneration=true\n"
                                      "[AvailableFeatures]\nUnion=true\nOptionalFields=true\nOptionSetTypes=true\n"
                                      "AutoDetectUnreferencedNodes=true\n";

} // namespace

class TestFeatureSwitches : public QObject
{
    Q_OBJECT

private slots:
    // Has to succeed before anything is written or removed. If the check fails here, Qt Test runs
    // none of the test functions.
    void initTestCase() { QVERIFY(UserSettingsFile::isolate()); }
    // Runs before each data row too, so no row sees the file left by the one before.
    void init() { UserSettingsFile::remove(); }

    void switches_data();
    void switches();
    void oneKeyAtATime_data();
    void oneKeyAtATime();
    void changeSeenAtNextCall();
};

void TestFeatureSwitches::switches_data()
{
    QTest::addColumn<QString>("name");
    // The answer expected both for an empty file and for no file at all.
    QTest::addColumn<bool>("withEmptyFile");
    // The answer expected once kEverythingFlipped has been written. A row whose two values are
    // equal describes a switch that ignores the file.
    QTest::addColumn<bool>("withEverythingFlipped");

    QTest::newRow("multipleNamespacesImportEnabled") << "multipleNamespacesImportEnabled" << false << true;
    QTest::newRow("multipleNamespacesExportEnabled") << "multipleNamespacesExportEnabled" << false << true;
    QTest::newRow("nodeAccessInfoEnabled") << "nodeAccessInfoEnabled" << false << true;
    QTest::newRow("simpleExtensionsViewEnabled") << "simpleExtensionsViewEnabled" << false << true;
    QTest::newRow("documentationEnabled") << "documentationEnabled" << false << true;
    // The one setting that is on by default, so flipping turns it off.
    QTest::newRow("documentationMarkdown") << "documentationMarkdown" << true << false;
    QTest::newRow("documentationCodegenerationDisabled") << "documentationCodegenerationDisabled" << false << true;
    // Fixed at build time, whatever the file says.
    QTest::newRow("nodeAccessInfoAvailable") << "nodeAccessInfoAvailable" << true << true;
    QTest::newRow("simpleExtensionsViewAvailable") << "simpleExtensionsViewAvailable" << true << true;
    QTest::newRow("documentationAvailable") << "documentationAvailable" << true << true;
    // Unlike the other fixed switches, this one is off.
    QTest::newRow("htmlExporterAvailable") << "htmlExporterAvailable" << false << false;
    QTest::newRow("projectMenuAction7Available") << "projectMenuAction7Available" << true << true;
    QTest::newRow("projectMenuAction9Available") << "projectMenuAction9Available" << true << true;
    QTest::newRow("treeViewMenuFeatureAvailable") << "treeViewMenuFeatureAvailable" << true << true;
}

void TestFeatureSwitches::switches()
{
    QFETCH(QString, name);
    QFETCH(bool, withEmptyFile);
    QFETCH(bool, withEverythingFlipped);
    // value() gives a null pointer for a name missing from the map, so the check below turns a
    // misspelled row into a failure instead of a call through null.
    const Switch answer = allSwitches().value(name);
    QVERIFY(answer);

    QCOMPARE(answer(), withEmptyFile); // no file
    // An existing file without keys must act like a missing one.
    UserSettingsFile::write(QByteArray());
    QCOMPARE(answer(), withEmptyFile);
    UserSettingsFile::write(kEverythingFlipped);
    // Third call in the same process with no reset in between, so an answer remembered from the
    // first call would fail here.
    QCOMPARE(answer(), withEverythingFlipped);
}

void TestFeatureSwitches::oneKeyAtATime_data()
{
    // Each key moves its own switch only: a switch reading a neighbour's key
    // would show here.
    QTest::addColumn<QByteArray>("ini");
    // Names of the switches that must be on, and in the next column off, with this file. Switches
    // in neither list must keep their default.
    QTest::addColumn<QStringList>("turnedOn");
    QTest::addColumn<QStringList>("turnedOff");

    QTest::newRow("import") << QByteArray("[MultipleNamespaces]\nImportEnabled=true\n")
                            << QStringList{"multipleNamespacesImportEnabled"} << QStringList{};
    QTest::newRow("export") << QByteArray("[MultipleNamespaces]\nExportEnabled=true\n")
                            << QStringList{"multipleNamespacesExportEnabled"} << QStringList{};
    QTest::newRow("access info") << QByteArray("[NodeAccessInfo]\nEnabled=true\n")
                                 << QStringList{"nodeAccessInfoEnabled"} << QStringList{};
    QTest::newRow("extensions") << QByteArray("[SimpleExtensionsView]\nEnabled=true\n")
                                << QStringList{"simpleExtensionsViewEnabled"} << QStringList{};
    QTest::newRow("documentation") << QByteArray("[Documentation]\nEnabled=true\n")
                                   << QStringList{"documentationEnabled"} << QStringList{};
    // Needs the second list because Markdown starts out on; a switch expected on could not show
    // that its key was read.
    QTest::newRow("markdown off") << QByteArray("[Documentation]\nMarkdown=false\n") << QStringList{}
                                  << QStringList{"documentationMarkdown"};
    QTest::newRow("codegeneration") << QByteArray("[Documentation]\nDisableCodegeneration=true\n")
                                    << QStringList{"documentationCodegenerationDisabled"} << QStringList{};
    // Both lists are empty, so every switch in the map must stay as it was.
    QTest::newRow("unused keys") << QByteArray("[AvailableFeatures]\nUnion=true\nOptionalFields=true\n")
                                 << QStringList{} << QStringList{};
}

void TestFeatureSwitches::oneKeyAtATime()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, turnedOn);
    QFETCH(QStringList, turnedOff);

    // The starting point is measured with an empty file rather than written down again, so the
    // defaults are stated in switches_data alone.
    UserSettingsFile::write(QByteArray());
    QMap<QString, bool> before;
    for (auto it = allSwitches().cbegin(); it != allSwitches().cend(); ++it)
        before.insert(it.key(), it.value()());

    UserSettingsFile::write(ini);
    for (auto it = allSwitches().cbegin(); it != allSwitches().cend(); ++it) {
        // For the "export" row, multipleNamespacesExportEnabled goes from false to true, while
        // multipleNamespacesImportEnabled, in the same group, must still be false.
        bool expected = before.value(it.key());
        if (turnedOn.contains(it.key()))
            expected = true;
        if (turnedOff.contains(it.key()))
            expected = false;
        // The name is passed as the message because the row alone does not tell which switch of
        // the loop failed.
        QVERIFY2(it.value()() == expected, qPrintable(it.key()));
    }
}

void TestFeatureSwitches::changeSeenAtNextCall()
{
    // init has removed the file, so this is the default.
    QCOMPARE(nodeAccessInfoEnabled(), false);
    UserSettingsFile::write("[NodeAccessInfo]\nEnabled=true\n");
    QCOMPARE(nodeAccessInfoEnabled(), true);
    // The fallback passed is false, so true can only come from the file.
    QCOMPARE(featureSwitch("NodeAccessInfo", "Enabled", false), true);
    // The group exists but the key does not: the caller's fallback comes back, shown with both
    // values so that a fixed answer cannot pass.
    QCOMPARE(featureSwitch("NodeAccessInfo", "Missing", true), true);
    QCOMPARE(featureSwitch("NodeAccessInfo", "Missing", false), false);
}

QUORVELLE_TEST_MAIN(TestFeatureSwitches)
#include "tst_featureswitches.moc"
