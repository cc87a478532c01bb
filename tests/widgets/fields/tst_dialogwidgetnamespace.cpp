/*
 * Checks which namespaces the chooser offers and when it announces a choice. The offer depends on
 * shared state outside the widget, the namespace table and the ModelLocking singleton, so init()
 * rebuilds both before each test and each data row. entries() replays small step scripts through
 * run() and compares the list, the current index and the absence of signals. The other tests cover
 * the texts, a choice made by key, and a table that shrinks while the chooser is open.
 */
#include "core/values/namespacetable.h"
#include "project/modellocking.h"
#include "testmain.h"
#include "widgets/fields/dialogwidgetnamespace.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Each entry carries its namespace index as item data, so the texts need not be parsed.
QList<int> listed(const DialogWidgetNamespace& chooser)
{
    QList<int> indices;
    for (int row = 0; row < chooser.count(); ++row)
        indices.append(int(chooser.itemData(row).toUInt()));
    return indices;
}

// Runs steps such as "set:1 lock:2 unlock:2 min:3 max:2"; without a chooser
// only the locking steps.
void run(DialogWidgetNamespace* chooser, const QString& steps)
{
    // An empty script has no steps and runs nothing.
    for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // "lock:3" splits into "lock" and 3. An unknown word, or a chooser step while chooser is
        // null, ends in QFAIL.
        const QString what = step.section(QLatin1Char(':'), 0, 0);
        const quint16 index = quint16(step.section(QLatin1Char(':'), 1).toUInt());
        if (what == QLatin1String("set") && chooser)
            chooser->setNamespaceIndex(index);
        else if (what == QLatin1String("min") && chooser)
            chooser->setMinimumNamespaceIndex(index);
        else if (what == QLatin1String("max") && chooser)
            chooser->setMaximumNamespaceIndex(index);
        else if (what == QLatin1String("lock"))
            ModelLocking::instance()->lock(index);
        else if (what == QLatin1String("unlock"))
            ModelLocking::instance()->unlock(index);
        else
            QFAIL(qPrintable(step));
    }
}

} // namespace

// Four namespaces: 0 and 1 fixed, 2 locked, 3 editable.
class TestDialogWidgetNamespace : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void entries_data();
    void entries();
    void entryTexts();
    void userChoiceAnnounced();
    void namespacesRemovedUnderOpenChooser();
};

void TestDialogWidgetNamespace::init()
{
    // The table outlives a single test, so it is emptied first. The order of adding gives the
    // indices 0 to 3 used in all steps.
    clearNamespaces();
    for (const char* uri : {"http://opcfoundation.org/UA/", "urn:test:one", "urn:test:two", "urn:test:three"})
        addNamespace(QString::fromLatin1(uri));
    // Drops the locks left by earlier steps; the next instance() call starts afresh.
    ModelLocking::deleteInstance();
    ModelLocking::instance()->setLockFixed(0);
    ModelLocking::instance()->setLockFixed(1);
    ModelLocking::instance()->lock(2);
}

void TestDialogWidgetNamespace::cleanup()
{
    // The choosers are locals of the tests, so they are already gone when the instance is deleted.
    ModelLocking::deleteInstance();
}

void TestDialogWidgetNamespace::entries_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<int>("current");

    QTest::newRow("editable only") << "" << "" << QList<int>{3} << 3;
    // A fixed namespace is listed while it is the current one and disappears once another is set.
    QTest::newRow("a fixed one asked for") << "" << "set:1" << QList<int>{1, 3} << 1;
    QTest::newRow("and left again") << "" << "set:1 set:3" << QList<int>{3} << 3;
    QTest::newRow("the base namespace asked for") << "" << "set:0" << QList<int>{0, 3} << 0;
    // Index 9 does not exist, so the call changes nothing and 1 stays current.
    QTest::newRow("outside the table") << "" << "set:1 set:9" << QList<int>{1, 3} << 1;
    // With an empty list the reported index is 0.
    QTest::newRow("nothing editable") << "lock:3" << "" << QList<int>{} << 0;
    // Unlocking adds the namespace and also makes it current, moving from 3 to 2.
    QTest::newRow("unlocked while open") << "" << "unlock:2" << QList<int>{2, 3} << 2;
    // The current entry stays listed when it is locked; in the next row 3 is current, so 2 is
    // removed.
    QTest::newRow("the current one locked") << "" << "unlock:2 lock:2" << QList<int>{2, 3} << 2;
    QTest::newRow("another one locked") << "" << "unlock:2 set:3 lock:2" << QList<int>{3} << 3;
    QTest::newRow("minimum 3") << "unlock:2" << "min:3" << QList<int>{3} << 3;
    // Lowering the minimum brings 2 back but leaves the choice at 3.
    QTest::newRow("minimum back to 0") << "unlock:2" << "min:3 min:0" << QList<int>{2, 3} << 3;
    QTest::newRow("unlocked below the minimum") << "" << "min:3 unlock:2" << QList<int>{3} << 3;
    QTest::newRow("maximum 2") << "unlock:2" << "max:2" << QList<int>{2} << 2;
    QTest::newRow("maximum back to 3") << "unlock:2" << "max:2 max:3" << QList<int>{2, 3} << 2;
    // Namespace 3 was locked while the maximum kept it out, so raising the maximum must check the
    // lock again.
    QTest::newRow("maximum back, 3 locked") << "unlock:2" << "max:2 lock:3 max:3" << QList<int>{2} << 2;
    // Raising the maximum must respect the minimum too: 3 is below 4 and stays out.
    QTest::newRow("maximum back, 3 below the minimum")
        << "unlock:2" << "max:2 min:4 max:3" << QList<int>{} << 0;
    QTest::newRow("maximum beyond the table") << "unlock:2" << "max:2 max:9" << QList<int>{2, 3} << 2;
    QTest::newRow("the last index as maximum") << "" << "max:3" << QList<int>{3} << 3;
    QTest::newRow("unlocked above the maximum") << "" << "max:1 unlock:2" << QList<int>{} << 0;
}

void TestDialogWidgetNamespace::entries()
{
    QFETCH(QString, before);
    QFETCH(QString, steps);
    QFETCH(QList<int>, indices);
    QFETCH(int, current);

    // Locking changes made before the chooser opens.
    run(nullptr, before);
    DialogWidgetNamespace chooser;
    QSignalSpy spy(&chooser, &DialogWidgetNamespace::sigNamespaceChanged);
    run(&chooser, steps);
    QCOMPARE(listed(chooser), indices);
    QCOMPARE(int(chooser.namespaceIndex()), current);
    // Steps made by the program stay silent, even those that move the current index.
    QCOMPARE(spy.count(), 0);
}

void TestDialogWidgetNamespace::entryTexts()
{
    DialogWidgetNamespace chooser;
    QCOMPARE(chooser.count(), 1);
    QCOMPARE(chooser.itemText(0), QStringLiteral("3: urn:test:three"));
    // The tool tip names the whole table, including the fixed and locked namespaces that are not
    // offered.
    QCOMPARE(chooser.toolTip(), QStringLiteral("0. http://opcfoundation.org/UA/\n1. urn:test:one\n"
                                               "2. urn:test:two\n3. urn:test:three\n"));
    QCOMPARE(chooser.minimumNamespaceIndex(), quint16(0));
    chooser.setNamespaceIndex(1);
    // The list is in index order, so the added 1 comes before 3.
    QCOMPARE(chooser.itemText(0), QStringLiteral("1: urn:test:one"));
}

void TestDialogWidgetNamespace::userChoiceAnnounced()
{
    ModelLocking::instance()->unlock(2);
    DialogWidgetNamespace chooser;
    QCOMPARE(listed(chooser), (QList<int>{2, 3}));
    // With two editable namespaces the chooser starts on the higher one, which leaves a row above
    // for the Up key.
    QCOMPARE(int(chooser.namespaceIndex()), 3);
    QSignalSpy spy(&chooser, &DialogWidgetNamespace::sigNamespaceChanged);
    QTest::keyClick(&chooser, Qt::Key_Up);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<quint16>(), quint16(2));
}

void TestDialogWidgetNamespace::namespacesRemovedUnderOpenChooser()
{
    ModelLocking::instance()->unlock(2);
    DialogWidgetNamespace chooser;
    // Removing the last one first keeps the index of the other unchanged. Afterwards only the
    // fixed 0 and 1 remain.
    removeNamespace(QStringLiteral("urn:test:three"));
    removeNamespace(QStringLiteral("urn:test:two"));
    // The following calls use indices that the table no longer has, or limits around them, and
    // none may bring an entry back.
    chooser.setNamespaceIndex(3);
    chooser.setMaximumNamespaceIndex(2);
    chooser.setMaximumNamespaceIndex(7);
    chooser.setMinimumNamespaceIndex(5);
    chooser.setMinimumNamespaceIndex(0);
    ModelLocking::instance()->lock(3);
    // Unlocking normally adds an entry, but 3 is no longer in the table.
    ModelLocking::instance()->unlock(3);
    QCOMPARE(listed(chooser), QList<int>{});
}

QUORVELLE_TEST_MAIN(TestDialogWidgetNamespace)
#include "tst_dialogwidgetnamespace.moc"
