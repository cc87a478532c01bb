/*
 * Checks the enumeration editor, which fills a combo box from the properties of a data type node
 * and translates between entries and numbers. The tests build such nodes with the fixtures, open
 * an editor on the node id and compare the entries with enumValue(). They also cover numbers
 * without an entry, a type with both kinds of property and a reference that points the wrong way.
 * The nodes must exist before the editor is constructed, since it gets nothing but the id.
 */
#include "testmain.h"
#include "valueeditorfixture.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/values/uavalue.h"
#include "datatypefixture.h"
#include "widgets/values/dialogwidgetenum.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QtTest>

using namespace ValueEditorFixture;

class TestDialogWidgetEnum : public QObject
{
    Q_OBJECT

private slots:
    // The tests reuse ids such as ns1(6000), so each row has to start without the nodes of the row
    // before.
    void init() { reset(); }
    void entries_data();
    void entries();
    void valueWithoutEntryComesBack();
    void firstPropertyWins();
    void inversePropertyIgnored();
};

void TestDialogWidgetEnum::entries_data()
{
    QTest::addColumn<bool>("strings");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("shown");

    QTest::newRow("EnumStrings") << true << QStringList{"Off", "On"} << 1 << "On";
    // EnumValues carries its own numbers, which may have gaps: "High" is the second entry but
    // stands for 5, so an index taken for a value would fail.
    QTest::newRow("EnumValues") << false << QStringList{"Low", "High"} << 5 << "High";
}

void TestDialogWidgetEnum::entries()
{
    QFETCH(bool, strings);
    QFETCH(QStringList, texts);
    QFETCH(int, chosen);
    QFETCH(QString, shown);

    if (strings)
        enumWithStrings(ns1(6000), QStringLiteral("Switch"), texts);
    else
        enumWithValues(ns1(6000), QStringLiteral("Level"), {{1, texts.at(0)}, {5, texts.at(1)}});
    DialogWidgetEnum editor(ns1(6000));
    QCOMPARE(editor.comboBox()->count(), 2);
    QCOMPARE(editor.comboBox()->itemText(0), texts.at(0));
    // The first entry is selected at the start. With EnumStrings its number is the position 0,
    // with EnumValues the stored 1.
    QCOMPARE(editor.enumValue(), strings ? 0 : 1);

    QSignalSpy changed(&editor, &DialogWidgetEnum::enumChanged);
    editor.setEnumValue(chosen);
    QCOMPARE(editor.comboBox()->currentText(), shown);
    QCOMPARE(editor.enumValue(), chosen);
    // Choosing another entry from code must signal once, not once for the combo box and again for
    // the value.
    QCOMPARE(changed.count(), 1);
}

void TestDialogWidgetEnum::valueWithoutEntryComesBack()
{
    enumWithValues(ns1(6000), QStringLiteral("Level"), {{1, QStringLiteral("Low")}, {5, QStringLiteral("High")}});
    DialogWidgetEnum editor(ns1(6000));
    // 2 lies between the entries 1 and 5. The editor shows the bare number instead of falling back
    // to a neighbour.
    editor.setEnumValue(2);
    QCOMPARE(editor.enumValue(), 2);
    QCOMPARE(editor.comboBox()->currentText(), QStringLiteral("2"));
    editor.setEnumValue(7);
    QCOMPARE(editor.enumValue(), 7);
    // Two real entries and one for 7: the extra entry made for 2 must be gone, or the count would
    // be 4.
    QCOMPARE(editor.comboBox()->count(), 3);
    editor.setEnumValue(5);
    // A number with a proper entry removes the extra one again.
    QCOMPARE(editor.comboBox()->count(), 2);
    QCOMPARE(editor.enumValue(), 5);

    // No entries at all: the number still comes back.
    DialogWidgetEnum empty(ns1(4242));
    // With nothing in the combo box and no number set, the value reads -1.
    QCOMPARE(empty.enumValue(), -1);
    empty.setEnumValue(3);
    QCOMPARE(empty.enumValue(), 3);
}

void TestDialogWidgetEnum::firstPropertyWins()
{
    // References are kept in the order of their targets' DisplayNames.
    UaDataType* type = enumWithValues(ns1(6000), QStringLiteral("Both"), {{4, QStringLiteral("Four")}});
    // "A values" sorts ahead of "Z strings", so the property with 4 and "Four" is met first,
    // although EnumStrings was added to the type later.
    findNode(ns1(6001))->setDisplayName(UaLocalizedText(QStringLiteral("A values"), QString()));
    RoDidiNode* strings = DataTypeFixture::addProperty(type, ns1(6005), QStringLiteral("EnumStrings"));
    strings->setDisplayName(UaLocalizedText(QStringLiteral("Z strings"), QString()));
    strings->setValue(UaValue(QList<UaLocalizedText>{UaLocalizedText(QStringLiteral("Zero"), QString())}));
    DialogWidgetEnum editor(ns1(6000));
    // One entry shows that the two properties are not merged; "Zero" must not appear.
    QCOMPARE(editor.comboBox()->count(), 1);
    QCOMPARE(editor.comboBox()->itemText(0), QStringLiteral("Four"));
}

void TestDialogWidgetEnum::inversePropertyIgnored()
{
    UaDataType* type = DataTypeFixture::dataType(ns1(6000), QStringLiteral("Plain"), ns0(29));
    // Another node holds the data type as its property: not this type's entries.
    UaDataType* other = enumWithStrings(ns1(6100), QStringLiteral("Other"), {QStringLiteral("A")});
    other->addForwardReference(type->nodeId(), UaNodeId(46, 0));
    // The data type itself now bears the name looked for, so the target of the reference matches
    // by name and only the direction can rule it out.
    type->setBrowseName(UaQualifiedName(QStringLiteral("EnumStrings"), 0));
    DialogWidgetEnum editor(ns1(6000));
    QCOMPARE(editor.comboBox()->count(), 0);
    QCOMPARE(editor.enumValue(), -1);
}

QUORVELLE_TEST_MAIN(TestDialogWidgetEnum)
#include "tst_dialogwidgetenum.moc"
