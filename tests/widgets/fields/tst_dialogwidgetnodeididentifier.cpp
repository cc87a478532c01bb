/*
 * Tests the identifier part of a node id: a type chooser, a text line, a button that generates
 * GUIDs, and radio buttons for hex or Base64. Input comes from key clicks or from setNodeId, and
 * the tests then compare the id, the validity, the red text colour and which controls are hidden.
 * The namespace is not edited here; it comes from setNamespaceIndex, from setNodeId or from the
 * argument of nodeId.
 */
#include "testmain.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

struct Parts
{
    QComboBox* type;
    QLineEdit* text;
    QPushButton* generate;
    QRadioButton* hex;
    QRadioButton* base64;
};

// The radio buttons are told apart by their order among the children, hex first and Base64 second.
// Changing that order in the widget would swap them here.
Parts partsOf(DialogWidgetNodeIdIdentifier& editor)
{
    const QList<QRadioButton*> radios = editor.findChildren<QRadioButton*>();
    return {editor.findChild<QComboBox*>(), editor.findChild<QLineEdit*>(), editor.findChild<QPushButton*>(),
            radios.at(0), radios.at(1)};
}

// Red must be set for all three colour groups, so that the text is also red while the line is
// disabled or its window is inactive.
bool shownRed(const QLineEdit* edit)
{
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (edit->palette().color(group, QPalette::Text) != QColor(Qt::red))
            return false;
    }
    return true;
}

} // namespace

class TestDialogWidgetNodeIdIdentifier : public QObject
{
    Q_OBJECT
private slots:
    void freshWidget();
    void typedText_data();
    void typedText();
    void generatedGuid();
    void opaqueConversions();
    void setters_data();
    void setters();
    void clearAndTypeChoice();
};

void TestDialogWidgetNodeIdIdentifier::freshWidget()
{
    DialogWidgetNodeIdIdentifier editor;
    const Parts parts = partsOf(editor);
    QCOMPARE(parts.type->currentText(), QStringLiteral("Numeric"));
    QCOMPARE(editor.identifierType(), 0);
    QVERIFY(editor.isEmpty());
    QVERIFY(editor.isValid());
    QCOMPARE(editor.nodeId(3), UaNodeId(0, 3));
    QCOMPARE(editor.focusProxy(), parts.text);
    // isHidden is used because the editor is never shown: isVisible would be false for every
    // child, hidden on purpose or not.
    QVERIFY(parts.generate->isHidden() && parts.hex->isHidden() && parts.base64->isHidden());
    QVERIFY(parts.hex->isChecked());
}

// The type chosen by the user, then text typed.
void TestDialogWidgetNodeIdIdentifier::typedText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("base64");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<UaNodeId>("expected");

    QTest::newRow("largest number") << 0 << false << "4294967295" << true << UaNodeId(4294967295u, 2);
    QTest::newRow("one above the largest") << 0 << false << "4294967296" << false << UaNodeId(0, 2);
    QTest::newRow("not a number") << 0 << false << "12x" << false << UaNodeId(0, 2);
    QTest::newRow("negative") << 0 << false << "-1" << false << UaNodeId(0, 2);
    QTest::newRow("string") << 1 << false << "a;b=c" << true << UaNodeId(QStringLiteral("a;b=c"), 2);
    QTest::newRow("all-zero GUID") << 2 << false << "{00000000-0000-0000-0000-000000000000}" << false
                                   << UaNodeId(QUuid(), 2);
    QTest::newRow("GUID") << 2 << false << "{6ba7b810-9dad-11d1-80b4-00c04fd430c8}" << true
                          << UaNodeId(QUuid(QStringLiteral("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}")), 2);
    QTest::newRow("not a GUID") << 2 << false << "{6ba7b810" << false << UaNodeId(QUuid(), 2);
    QTest::newRow("hex mixed case") << 3 << false << "0A1b" << true
                                    << UaNodeId(QByteArray::fromHex("0a1b"), 2);
    // fromHex pairs from the end, so 0A1 gives the bytes 00 a1. In the next row it skips the g and
    // gives the single byte 00.
    QTest::newRow("three hex digits") << 3 << false << "0A1" << false << UaNodeId(QByteArray::fromHex("0a1"), 2);
    QTest::newRow("not hex") << 3 << false << "0g" << false << UaNodeId(QByteArray::fromHex("0g"), 2);
    // Both Base64 rows decode to the bytes 69 b7. The first is invalid just because its padding is
    // absent.
    QTest::newRow("Base64 without padding") << 3 << true << "abc" << false
                                            << UaNodeId(QByteArray::fromBase64("abc"), 2);
    QTest::newRow("Base64 with padding") << 3 << true << "abc=" << true
                                         << UaNodeId(QByteArray::fromBase64("abc="), 2);
}

void TestDialogWidgetNodeIdIdentifier::typedText()
{
    QFETCH(int, type);
    QFETCH(bool, base64);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(UaNodeId, expected);

    DialogWidgetNodeIdIdentifier editor;
    editor.setNamespaceIndex(2);
    const Parts parts = partsOf(editor);
    QSignalSpy changed(&editor, &AbstractWidgetNodeIdentifier::identifierChanged);
    parts.type->setCurrentIndex(type);
    QCOMPARE(editor.identifierType(), type);
    if (base64)
        parts.base64->setChecked(true);
    parts.text->clear();
    QTest::keyClicks(parts.text, text);
    // Choosing a type sends one signal, except for type 0, which is already chosen. Each key sends
    // one more, so "abc=" as opaque text gives 1 + 4 = 5. Switching to Base64 and clearing send
    // none, as the text is still empty.
    QCOMPARE(changed.count(), (type != 0 ? 1 : 0) + int(text.size()));
    QCOMPARE(editor.isValid(), valid);
    QCOMPARE(shownRed(parts.text), !valid);
    QCOMPARE(editor.nodeId(), expected);
    // An index passed to nodeId takes precedence over the 2 set before.
    QCOMPARE(editor.nodeId(5).namespaceIndex(), quint16(5));
}

void TestDialogWidgetNodeIdIdentifier::generatedGuid()
{
    DialogWidgetNodeIdIdentifier editor;
    const Parts parts = partsOf(editor);
    parts.type->setCurrentIndex(2);
    QVERIFY(!parts.generate->isHidden());
    // Starting from invalid red text shows that the generated GUID also resets the colour.
    QTest::keyClicks(parts.text, QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    QVERIFY(shownRed(parts.text));
    // The spy is created after the typing, so it counts the button alone: one signal for the whole
    // new text.
    QSignalSpy changed(&editor, &AbstractWidgetNodeIdentifier::identifierChanged);
    parts.generate->click();
    QCOMPARE(changed.count(), 1);
    QVERIFY(editor.isValid());
    QVERIFY(!shownRed(parts.text));
    QVERIFY(parts.text->text().startsWith(QLatin1Char('{')));
    QVERIFY(!editor.nodeId().guidIdentifier().isNull());
}

void TestDialogWidgetNodeIdIdentifier::opaqueConversions()
{
    DialogWidgetNodeIdIdentifier editor;
    const Parts parts = partsOf(editor);
    parts.type->setCurrentIndex(3);
    QVERIFY(!parts.hex->isHidden() && !parts.base64->isHidden() && parts.generate->isHidden());
    QTest::keyClicks(parts.text, QStringLiteral("0a1b"));
    parts.base64->setChecked(true);
    // The text is converted and the bytes stay the same: 0a 1b is split into the six-bit values 2,
    // 33 and 44, which are C, h and s, and one padding sign fills the group.
    QCOMPARE(parts.text->text(), QStringLiteral("Chs="));
    QCOMPARE(editor.nodeId().opaqueIdentifier(), QByteArray::fromHex("0a1b"));
    parts.hex->setChecked(true);
    QCOMPARE(parts.text->text(), QStringLiteral("0a1b"));
}

void TestDialogWidgetNodeIdIdentifier::setters_data()
{
    QTest::addColumn<UaNodeId>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("type");

    const QUuid guid(QStringLiteral("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}"));
    QTest::newRow("numeric") << UaNodeId(85, 0) << "85" << "Numeric";
    QTest::newRow("string") << UaNodeId(QStringLiteral("Server"), 4) << "Server" << "String";
    QTest::newRow("GUID") << UaNodeId(guid, 1) << guid.toString() << "Guid";
    QTest::newRow("opaque FF 01") << UaNodeId(QByteArray("\xff\x01", 2), 2) << "ff01" << "Opaque";
}

void TestDialogWidgetNodeIdIdentifier::setters()
{
    QFETCH(UaNodeId, id);
    QFETCH(QString, text);
    QFETCH(QString, type);

    DialogWidgetNodeIdIdentifier editor;
    const Parts parts = partsOf(editor);
    // Start from red Base64 text, so that each setter must put things right.
    parts.type->setCurrentIndex(3);
    parts.base64->setChecked(true);
    QTest::keyClicks(parts.text, QStringLiteral("abc"));
    QVERIFY(shownRed(parts.text));

    // Setting an id also returns the format to hex, even for types that do not show the radio
    // buttons. The opaque id therefore appears as ff01 and not in Base64.
    editor.setNodeId(id);
    QCOMPARE(parts.text->text(), text);
    QCOMPARE(parts.type->currentText(), type);
    QVERIFY(parts.hex->isChecked());
    QCOMPARE(!parts.hex->isHidden(), type == QLatin1String("Opaque"));
    QCOMPARE(!parts.base64->isHidden(), type == QLatin1String("Opaque"));
    QCOMPARE(!parts.generate->isHidden(), type == QLatin1String("Guid"));
    QVERIFY(!shownRed(parts.text));
    QCOMPARE(editor.nodeId(), id);
}

void TestDialogWidgetNodeIdIdentifier::clearAndTypeChoice()
{
    DialogWidgetNodeIdIdentifier editor;
    const Parts parts = partsOf(editor);
    editor.setNodeId(UaNodeId(QStringLiteral("x"), 3));
    // Clearing goes back to numeric 0 in namespace 0. It writes the text "0", so the editor is not
    // empty afterwards, unlike a new one, which has no text.
    editor.clear();
    QCOMPARE(parts.text->text(), QStringLiteral("0"));
    QCOMPARE(parts.type->currentText(), QStringLiteral("Numeric"));
    QCOMPARE(editor.nodeId(), UaNodeId(0, 0));
    QVERIFY(!editor.isEmpty());

    // This switch locks the type alone; the text can still be edited.
    editor.setIdentifierTypeEnabled(false);
    QVERIFY(!parts.type->isEnabled());
    QVERIFY(parts.text->isEnabled());
    editor.setIdentifierTypeEnabled(true);
    QVERIFY(parts.type->isEnabled());
}

QUORVELLE_TEST_MAIN(TestDialogWidgetNodeIdIdentifier)
#include "tst_dialogwidgetnodeididentifier.moc"
