/*
 * Tests the node id field, which joins a namespace chooser, a type chooser and a text line, by
 * setting ids from code and by typing, then reading nodeId back. The child widgets are found by
 * type through partsOf. The tests rely on init, which sets up three namespaces and locks the first
 * two, so that a new field starts in namespace 2.
 */
#include "core/values/namespacetable.h"
#include "project/modellocking.h"
#include "testmain.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

struct Parts
{
    DialogWidgetNamespace* ns;
    QLineEdit* text;
    QComboBox* type;
};

// The namespace widget is itself a combo box and turns up in the search too, so it is skipped; the
// remaining combo box is the type chooser.
Parts partsOf(DialogWidgetNodeId& field)
{
    auto* ns = field.findChild<DialogWidgetNamespace*>();
    QComboBox* type = nullptr;
    for (QComboBox* combo : field.findChildren<QComboBox*>()) {
        if (combo != ns)
            type = combo;
    }
    return {ns, field.findChild<QLineEdit*>(), type};
}

bool shownRed(const QLineEdit* edit)
{
    return edit->palette().color(QPalette::Active, QPalette::Text) == QColor(Qt::red);
}

} // namespace

// Namespaces 0 and 1 fixed, 2 editable.
class TestDialogWidgetNodeId : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void roundTrip_data();
    void roundTrip();
    void unreadableText_data();
    void unreadableText();
    void clearAndDisable();
    void changesAnnounced();
};

// The table is cleared first so that the three entries get the indexes 0, 1 and 2. The locks are
// set on a new instance, which drops those of the test before.
void TestDialogWidgetNodeId::init()
{
    clearNamespaces();
    for (const char* uri : {"http://opcfoundation.org/UA/", "urn:test:fixed", "urn:test:user"})
        addNamespace(QString::fromLatin1(uri));
    ModelLocking::deleteInstance();
    ModelLocking::instance()->setLockFixed(0);
    ModelLocking::instance()->setLockFixed(1);
}

void TestDialogWidgetNodeId::roundTrip_data()
{
    QTest::addColumn<UaNodeId>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("type");

    const QUuid guid(QStringLiteral("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}"));
    for (quint16 ns : {quint16(0), quint16(2)}) {
        const QByteArray suffix = ns == 0 ? " in 0" : " in a user namespace";
        QTest::newRow("numeric" + suffix) << UaNodeId(85, ns) << "85" << "Numeric";
        QTest::newRow("largest numeric" + suffix) << UaNodeId(4294967295u, ns) << "4294967295" << "Numeric";
        // The text contains the separators of the written node id form and must still be taken as
        // a plain string.
        QTest::newRow("string" + suffix) << UaNodeId(QStringLiteral("Server;s=1"), ns) << "Server;s=1" << "String";
        QTest::newRow("empty string" + suffix) << UaNodeId(QString(), ns) << "" << "String";
        QTest::newRow("GUID" + suffix) << UaNodeId(guid, ns) << guid.toString() << "Guid";
        // The length is given because the last byte is 0; without it the array would end there and
        // the text would be ff01.
        QTest::newRow("opaque" + suffix) << UaNodeId(QByteArray("\xff\x01\x00", 3), ns) << "ff0100" << "Opaque";
        QTest::newRow("empty opaque" + suffix) << UaNodeId(QByteArray(), ns) << "" << "Opaque";
    }
}

void TestDialogWidgetNodeId::roundTrip()
{
    QFETCH(UaNodeId, id);
    QFETCH(QString, text);
    QFETCH(QString, type);

    DialogWidgetNodeId field;
    const Parts parts = partsOf(field);
    QCOMPARE(parts.ns->count(), 1); // only the editable namespace 2
    field.setNodeId(id);
    QCOMPARE(parts.text->text(), text);
    QCOMPARE(parts.type->currentText(), type);
    QCOMPARE(field.namespaceIndex(), id.namespaceIndex());
    // The entry of a namespace that may not be edited is inserted.
    QCOMPARE(parts.ns->namespaceIndex(), id.namespaceIndex());
    QCOMPARE(field.nodeId(), id);
    QCOMPARE(field.nodeId().isNull(), id.isNull());
    QVERIFY(!shownRed(parts.text));
}

// Types are chooser indexes: 0 numeric, 2 GUID, 3 opaque. Unreadable text still yields an id of
// the chosen type in namespace 2. The number 4294967296 is 2 to the power of 32, one more than
// fits.
void TestDialogWidgetNodeId::unreadableText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<UaNodeId>("expected");

    QTest::newRow("12x") << 0 << "12x" << UaNodeId(0, 2);
    QTest::newRow("above 32 bits") << 0 << "4294967296" << UaNodeId(0, 2);
    QTest::newRow("not a GUID") << 2 << "{6ba7" << UaNodeId(QUuid(), 2);
    // fromHex pairs digits from the end, so abc gives the two bytes 0a bc. For zz it skips both
    // characters and gives an empty array.
    QTest::newRow("odd hex") << 3 << "abc" << UaNodeId(QByteArray::fromHex("abc"), 2);
    QTest::newRow("not hex") << 3 << "zz" << UaNodeId(QByteArray(), 2);
}

void TestDialogWidgetNodeId::unreadableText()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(UaNodeId, expected);

    DialogWidgetNodeId field;
    const Parts parts = partsOf(field);
    parts.type->setCurrentIndex(type);
    QTest::keyClicks(parts.text, text);
    QVERIFY(shownRed(parts.text));
    QCOMPARE(field.nodeId(), expected);
    // A good text takes the red away.
    field.setNodeId(UaNodeId(7, 2));
    QVERIFY(!shownRed(parts.text));
}

void TestDialogWidgetNodeId::clearAndDisable()
{
    DialogWidgetNodeId field;
    const Parts parts = partsOf(field);
    field.setNodeId(UaNodeId(QStringLiteral("Pump"), 1));
    // Clearing empties the text but keeps the type and the namespace, here String and 1.
    field.clear();
    QCOMPARE(parts.type->currentText(), QStringLiteral("String"));
    QCOMPARE(field.nodeId(), UaNodeId(QString(), 1));

    // Disabling the identifier covers text and type; the namespace can still be chosen.
    field.disableIdentifier();
    QVERIFY(!parts.text->isEnabled());
    QVERIFY(!parts.type->isEnabled());
    QVERIFY(parts.ns->isEnabled());
    field.enableIdentifier();
    QVERIFY(parts.text->isEnabled() && parts.type->isEnabled());
    QCOMPARE(field.focusProxy(), parts.text);
}

void TestDialogWidgetNodeId::changesAnnounced()
{
    DialogWidgetNodeId field;
    const Parts parts = partsOf(field);
    QSignalSpy spy(&field, &DialogWidgetNodeId::sigNodeIdChanged);
    QSignalSpy namespaces(&field, &DialogWidgetNodeId::sigNamespaceIndexChanged);
    field.setNodeId(UaNodeId(5, 0));
    QVERIFY(spy.count() >= 2); // namespace and text
    // The number of signals from setNodeId is left open, so the exact checks count from here: one
    // for the type and one for the typed key.
    const int before = spy.count();
    parts.type->setCurrentIndex(1);
    QCOMPARE(spy.count(), before + 1);
    QTest::keyClicks(parts.text, QStringLiteral("x"));
    QCOMPARE(spy.count(), before + 2);
    // setNodeId moved the field from namespace 2 to 0, and this signal stays silent even so.
    QCOMPARE(namespaces.count(), 0);
}

QUORVELLE_TEST_MAIN(TestDialogWidgetNodeId)
#include "tst_dialogwidgetnodeid.moc"
