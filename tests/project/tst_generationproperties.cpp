#include "templatesandbox.h"
#include "testmain.h"

#include <QtTest>

// The node and field properties that a template set needs to write a
// model's types and NodeIds: the built-in type a DataType is encoded as, the
// NodeId's identifier type, the name of the NodeIds list and the union flag;
// read over the base model and DI.
class TestGenerationProperties : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nodeProperties_data();
    void nodeProperties();
    void fieldBuiltInTypes();
};

void TestGenerationProperties::initTestCase()
{
    QVERIFY(loadTemplateTestModels());
}

void TestGenerationProperties::nodeProperties_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");

    QTest::newRow("String is itself") << "12" << "BuiltInType" << "12";
    QTest::newRow("Duration is a Double") << "290" << "BuiltInType" << "11";
    QTest::newRow("an enumeration") << "256" << "BuiltInType" << "29";
    QTest::newRow("a structure") << "884" << "BuiltInType" << "22";
    QTest::newRow("a structure of DI") << "1:6525" << "BuiltInType" << "22";
    QTest::newRow("an option set on UInt32") << "1:333" << "BuiltInType" << "7";
    QTest::newRow("an option set on Byte") << "15031" << "BuiltInType" << "3";
    QTest::newRow("an abstract Number") << "26" << "BuiltInType" << "26";
    QTest::newRow("BaseDataType") << "24" << "BuiltInType" << "24";
    QTest::newRow("a variable: its DataType") << "2255" << "BuiltInType" << "12";
    QTest::newRow("an object has none") << "85" << "BuiltInType" << "";
    QTest::newRow("a numeric NodeId") << "85" << "IdentifierType" << "Numeric";
    QTest::newRow("a type's NodeIds name") << "1:1002" << "SymbolicPath" << "DeviceType";
    QTest::newRow("an instance's, with its parents") << "1:15034" << "SymbolicPath" << "DeviceSet_DeviceFeatures";
    QTest::newRow("a structure is no union") << "1:6525" << "IsUnion" << "false";
    QTest::newRow("Union itself has no definition") << "12756" << "IsUnion" << "false";
}

void TestGenerationProperties::nodeProperties()
{
    QFETCH(QString, node);
    QFETCH(QString, property);
    QFETCH(QString, expected);
    TemplateSandbox sandbox;
    const QByteArray text = "[% SETBROWSELIST b BROWSE \"" + node.toUtf8()
                            + "\" OpcUaId_HasChild forward true 0 includeStartingNode %]"
                              "[% GET b.0." + property.toUtf8() + " %]|";
    QCOMPARE(QString::fromUtf8(sandbox.run(text)), expected + QLatin1Char('|'));
}

void TestGenerationProperties::fieldBuiltInTypes()
{
    // TransferResultDataDataType: an Int32, a Boolean and an array of
    // structures, whose length row stands before it.
    TemplateSandbox sandbox;
    const QByteArray text = "[% SETFULLFIELDLIST f \"1:15889\" %]"
                            "[% FOREACH x IN f %][% GET x.Name %]=[% GET x.BuiltInType %] [% END %]";
    QCOMPARE(sandbox.run(text), QByteArray("SequenceNumber=6 EndOfResults=1 NoOfParameterDefs=6 ParameterDefs=22 "));
}

QUORVELLE_TEST_MAIN(TestGenerationProperties)
#include "tst_generationproperties.moc"
