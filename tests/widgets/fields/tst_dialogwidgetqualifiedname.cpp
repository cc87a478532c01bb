/*
 * Drives a chooser for a namespace index and a field that pairs a name with such an index, through
 * their setters and through simulated key presses. QtTest runs init() ahead of each test function
 * and each data row, so they all start from the same table of three namespaces: indexes 0 to 2 are
 * listed, and 5, 6 or 7 stand for an index the table does not know. A test may therefore change
 * the table without putting it back.
 */
#include "core/values/namespacetable.h"
#include "testmain.h"
#include "widgets/fields/dialogwidgetnamespacebrowsename.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

QStringList entries(const QComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts.append(combo.itemText(i));
    return texts;
}

} // namespace

class TestDialogWidgetQualifiedName : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void browseNameChooser();
    void roundTrip_data();
    void roundTrip();
    void namespaceAnnounced();
    void focusName();
    void namespacesRemovedUnderOpenField();
};

void TestDialogWidgetQualifiedName::init()
{
    // Clearing comes first because the position in the table is the index: the three adds below
    // then yield 0, 1 and 2, the numbers the tests are written against.
    clearNamespaces();
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
    addNamespace(QStringLiteral("urn:test:one"));
    addNamespace(QStringLiteral("urn:test:two"));
}

void TestDialogWidgetQualifiedName::browseNameChooser()
{
    DialogWidgetNamespaceBrowseName chooser;
    QCOMPARE(entries(chooser), (QStringList{"0", "1", "2"}));
    // Without a choice from outside, the chooser starts on the highest listed index, not on 0.
    QCOMPARE(chooser.currentIndex(), 2);
    QCOMPARE(chooser.namespaceIndex(), quint16(2));
    QCOMPARE(chooser.itemData(1, Qt::ToolTipRole).toString(), QStringLiteral("urn:test:one"));
    QCOMPARE(chooser.toolTip(), QStringLiteral("0. http://opcfoundation.org/UA/\n1. urn:test:one\n2. urn:test:two\n"));

    // Index 5 is past the table, so it is appended as a fourth row, without filling up 3 and 4.
    // Row and index differ from there on: row 3 holds index 5, and its tool tip is empty because
    // no URI belongs to it.
    chooser.setNamespaceIndex(5);
    QCOMPARE(entries(chooser), (QStringList{"0", "1", "2", "5"}));
    QCOMPARE(chooser.namespaceIndex(), quint16(5));
    QVERIFY(chooser.itemData(3, Qt::ToolTipRole).toString().isEmpty());
    chooser.setNamespaceIndex(1);
    QCOMPARE(chooser.currentIndex(), 1);

    // The limit works by index, also on the appended entry.
    chooser.setMaximumNamespaceIndex(1);
    QCOMPARE(entries(chooser), (QStringList{"0", "1"}));
    // Raising the limit beyond the table does fill up the rows: 3 appears although it has no URI,
    // which leaves a bare "3. " at the end of the tool tip. The choice of 1 survives.
    chooser.setMaximumNamespaceIndex(3);
    QCOMPARE(entries(chooser), (QStringList{"0", "1", "2", "3"}));
    QCOMPARE(chooser.namespaceIndex(), quint16(1));
    QVERIFY(chooser.toolTip().endsWith(QLatin1String("2. urn:test:two\n3. \n")));
}

void TestDialogWidgetQualifiedName::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ns");
    QTest::newRow("Server in 0") << "Server" << 0;
    QTest::newRow("empty name") << "" << 1;
    QTest::newRow("blanks and separators") << " a;b:c " << 2;
    // Index 7 has to come back unchanged although the table ends at 2.
    QTest::newRow("namespace not listed") << "Far" << 7;
}

void TestDialogWidgetQualifiedName::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(int, ns);

    DialogWidgetQualifiedName field;
    QSignalSpy edited(&field, &DialogWidgetQualifiedName::textEdited);
    field.setQualifiedName(UaQualifiedName(name, quint16(ns)));
    QCOMPARE(field.qualifiedName(), UaQualifiedName(name, quint16(ns)));
    QCOMPARE(field.name(), name);
    QCOMPARE(field.namespaceIndex(), quint16(ns));
    field.setName(QStringLiteral("Other"));
    QCOMPARE(field.qualifiedName(), UaQualifiedName(QStringLiteral("Other"), quint16(ns)));
    QCOMPARE(edited.count(), 0);
    // The spy has seen three setters without a signal, so the single count comes from this key. It
    // lands behind the text that setName() left, giving "OtherX".
    QTest::keyClicks(field.focusProxy(), QStringLiteral("X"));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(field.name(), QStringLiteral("OtherX"));
}

void TestDialogWidgetQualifiedName::namespaceAnnounced()
{
    DialogWidgetQualifiedName field;
    QSignalSpy spy(&field, &DialogWidgetQualifiedName::sigNamespaceIndexChanged);
    field.setQualifiedName(UaQualifiedName(QStringLiteral("Server"), 5));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 5);
    field.setNamespaceIndex(1);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 1);
    // Only the name differs here. The index is 1 already, so the count stays at 2.
    field.setQualifiedName(UaQualifiedName(QStringLiteral("Other"), 1));
    QCOMPARE(spy.count(), 2);
}

void TestDialogWidgetQualifiedName::focusName()
{
    DialogWidgetQualifiedName field;
    field.setQualifiedName(UaQualifiedName(QStringLiteral("Server"), 0));
    field.show();
    QApplication::setActiveWindow(&field);
    // A widget gets keyboard focus only in an active window, and activation arrives through the
    // event loop, so the test has to wait before it asks for the focus.
    QVERIFY(QTest::qWaitForWindowActive(&field));
    field.focusName();
    auto* edit = qobject_cast<QLineEdit*>(field.focusProxy());
    QVERIFY(edit);
    QVERIFY(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    QCOMPARE(edit->selectedText(), QStringLiteral("Server"));
    // Because focusName() selected the whole name, typing replaces it; without the selection the
    // result would still contain "Server".
    QTest::keyClicks(edit, QStringLiteral("Objects"));
    QCOMPARE(field.name(), QStringLiteral("Objects"));
}

void TestDialogWidgetQualifiedName::namespacesRemovedUnderOpenField()
{
    DialogWidgetQualifiedName field;
    field.setQualifiedName(UaQualifiedName(QStringLiteral("Server"), 2));
    // The field holds index 2 while the entries behind 2 and 1 are taken from the table, and the
    // calls after that must cope with a choice the table no longer backs.
    removeNamespace(QStringLiteral("urn:test:two"));
    removeNamespace(QStringLiteral("urn:test:one"));
    field.setNamespaceIndex(6);
    field.setMaximumNamespaceIndex(8);
    // A limit of 0 leaves no room for index 6, so the choice drops to 0 while the name stays as it
    // was.
    field.setMaximumNamespaceIndex(0);
    QCOMPARE(field.qualifiedName(), UaQualifiedName(QStringLiteral("Server"), 0));
}

QUORVELLE_TEST_MAIN(TestDialogWidgetQualifiedName)
#include "tst_dialogwidgetqualifiedname.moc"
