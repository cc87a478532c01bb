/*
 * Checks the combo boxes for node classes and modelling rules through their entries, current
 * choice, signals and stored setting. The functions build on each other: one of them imports the
 * base model, which stays loaded, so those before it see no rule nodes and those after it see them
 * all. The settings file is isolated once and removed before each function and data row, because a
 * rule chooser starts from the rule that an earlier one stored.
 */
#include "core/model/noderegistry.h"
#include "fieldprobe.h"
#include "shippedmodels.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgetmodellingrule.h"
#include "widgets/fields/dialogwidgetnodeclass.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

using FieldProbe::entries;
using FieldProbe::settingsText;

// The order counts as well as the names: row 0 is "Mandatory" and row 4 is "None", and tests below
// pick entries by these rows.
const QStringList allRules{"Mandatory", "Optional", "MandatoryPlaceholder", "OptionalPlaceholder", "None"};

} // namespace

class TestClassAndRuleChoosers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void nodeClassChooser_data();
    void nodeClassChooser();
    void rulesWithoutBaseModel();
    // Loads the base model for the functions declared after it. Running one of those alone finds
    // no rule nodes to offer.
    void rulesOfBaseModel();
    void lastRuleKept_data();
    void lastRuleKept();
    void optionalVariant_data();
    void optionalVariant();
    void mandatoryOptionalRefill();
};

void TestClassAndRuleChoosers::initTestCase()
{
    // If this fails, QtTest runs no test function, so init() does not get to remove a settings
    // file that was not isolated.
    QVERIFY(UserSettingsFile::isolate());
}

void TestClassAndRuleChoosers::init()
{
    UserSettingsFile::remove();
}

void TestClassAndRuleChoosers::nodeClassChooser_data()
{
    // An explicit -1 is needed for "not called", since 0 is itself a mask under test.
    QTest::addColumn<int>("allowed"); // -1: the full list
    QTest::addColumn<int>("chosen");  // 0: setNodeClass is not called
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<QList<int>>("classSignals");

    const QStringList all{"Object", "Object Type", "Variable", "Variable Type", "Method",
                          "Reference Type", "Data Type", "View"};
    // A refill first reports the cleared box (-1 and 0), then its first entry.
    QTest::newRow("new chooser") << -1 << 0 << all << "Object" << 1 << QList<int>{};
    // The mask is a sum of class values: 3 is Object (1) plus Variable (2).
    QTest::newRow("Object and Variable") << 3 << 0 << QStringList{"Object", "Variable"} << "Object" << 1
                                         << QList<int>{0, 1};
    // An empty list has no first entry to select, so only the cleared box is reported.
    QTest::newRow("nothing allowed") << 0 << 0 << QStringList() << "" << 0 << QList<int>{0};
    // 256 is 0x100 and has no bit in the low byte, so it offers as little as 0 does.
    QTest::newRow("only the low byte") << 256 << 0 << QStringList() << "" << 0 << QList<int>{0};
    QTest::newRow("Data Type chosen") << -1 << 64 << all << "Data Type" << 64 << QList<int>{64};
    // The refill gives 0 and 1 as before. Data Type (64) is not in the list, so choosing it drops
    // the selection, which adds the last 0.
    QTest::newRow("class not offered") << 3 << 64 << QStringList{"Object", "Variable"} << "" << 0
                                       << QList<int>{0, 1, 0};
    // Object is current from the start, and choosing it again changes no row, so nothing is
    // signalled.
    QTest::newRow("current chosen again") << -1 << 1 << all << "Object" << 1 << QList<int>{};
}

void TestClassAndRuleChoosers::nodeClassChooser()
{
    QFETCH(int, allowed);
    QFETCH(int, chosen);

    DialogWidgetNodeClass chooser;
    // The spies are attached after the constructor has filled the box. That is why "new chooser"
    // expects no signals although Object is already selected.
    QSignalSpy rows(&chooser, &DialogWidgetNodeClass::currentIndexChanged);
    QSignalSpy classes(&chooser, &DialogWidgetNodeClass::nodeClassChanged);
    if (allowed >= 0)
        chooser.setAllowedNodeClasses(allowed);
    if (chosen != 0)
        chooser.setNodeClass(RoDidiNode::NodeClass(chosen));

    QTEST(entries(chooser.comboBox()), "offered");
    QTEST(chooser.comboBox()->currentText(), "current");
    QTEST(chooser.nodeClass(), "nodeClass");
    QList<int> classValues;
    for (const QList<QVariant>& arguments : classes)
        classValues.append(arguments.at(0).toInt());
    QTEST(classValues, "classSignals");
    // Both signals come in pairs, the row first.
    QCOMPARE(rows.size(), classes.size());
}

void TestClassAndRuleChoosers::rulesWithoutBaseModel()
{
    // Runs before the base model is loaded (slots run in declaration order).
    QVERIFY(!findNode(UaNodeId(78, 0)));
    DialogWidgetModellingRule chooser;
    QCOMPARE(entries(&chooser), QStringList{"None"});
    // This variant has no "None" entry to fall back on. Without rule nodes it is empty, and its
    // rule is the null id.
    DialogWidgetModellingRuleOptional optional(UaNodeId(80, 0));
    QCOMPARE(optional.count(), 0);
    QCOMPARE(optional.modellingRule(), UaNodeId());
    QVERIFY(optional.modellingRule().isNull());
}

void TestClassAndRuleChoosers::rulesOfBaseModel()
{
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"))));
    DialogWidgetModellingRule chooser;
    QCOMPARE(entries(&chooser), allRules);
    QCOMPARE(chooser.currentText(), QStringLiteral("Mandatory"));
    QCOMPARE(chooser.modellingRule(), UaNodeId(78, 0));
    // Item data is kept as text: a namespace 0 rule as its bare number, "None" as "0:0".
    // modellingRule() turns either form back into a node id.
    QCOMPARE(chooser.itemData(0).toString(), QStringLiteral("78"));
    QCOMPARE(chooser.itemData(4).toString(), QStringLiteral("0:0"));
    chooser.setCurrentIndex(4);
    QCOMPARE(chooser.modellingRule(), UaNodeId(0, 0));
}

void TestClassAndRuleChoosers::lastRuleKept_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("next");

    QTest::newRow("Optional") << "Optional" << QByteArray("ModellingRuleId=80") << "Optional";
    QTest::newRow("OptionalPlaceholder") << "OptionalPlaceholder" << QByteArray("ModellingRuleId=11508")
                                         << "OptionalPlaceholder";
    // "0" names no entry ("None" carries "0:0"), so the next one starts at
    // its first entry.
    QTest::newRow("None") << "None" << QByteArray("ModellingRuleId=0") << "Mandatory";
}

void TestClassAndRuleChoosers::lastRuleKept()
{
    QFETCH(QString, chosen);
    {
        // The scope ends the chooser's life before the file is read, so the choice must have been
        // stored by then.
        DialogWidgetModellingRule chooser;
        chooser.setCurrentIndex(chooser.findText(chosen));
    }
    const QByteArray text = settingsText();
    QVERIFY2(text.contains("[ModellingRule]"), text.constData());
    QFETCH(QByteArray, stored);
    QVERIFY2(text.contains(stored), text.constData());
    // A second chooser starts from the stored value. With 80 in the file it opens on "Optional"
    // rather than on its first entry.
    DialogWidgetModellingRule next;
    QTEST(next.currentText(), "next");
}

void TestClassAndRuleChoosers::optionalVariant_data()
{
    QTest::addColumn<UaNodeId>("current");
    QTest::addColumn<QStringList>("offered");

    // The optional kinds offer both rules, the mandatory kinds only "Mandatory". A placeholder
    // gets the same list as its plain rule, and is not offered itself.
    QTest::newRow("Optional") << UaNodeId(80, 0) << QStringList{"Mandatory", "Optional"};
    QTest::newRow("OptionalPlaceholder") << UaNodeId(11508, 0) << QStringList{"Mandatory", "Optional"};
    QTest::newRow("Mandatory") << UaNodeId(78, 0) << QStringList{"Mandatory"};
    QTest::newRow("MandatoryPlaceholder") << UaNodeId(11510, 0) << QStringList{"Mandatory"};
    QTest::newRow("null") << UaNodeId() << QStringList();
}

void TestClassAndRuleChoosers::optionalVariant()
{
    QFETCH(UaNodeId, current);
    // The stored rule is restored on the new list where it is offered.
    UserSettingsFile::write("[ModellingRule]\nModellingRuleId=80\n");
    // The setting has to be written before this line, as the constructor reads it.
    DialogWidgetModellingRuleOptional chooser(current);
    QTEST(entries(&chooser), "offered");
    QFETCH(QStringList, offered);
    // The stored 80 wins only where "Optional" is listed. For 11510 the list is just "Mandatory",
    // so the first entry stays and the result is 78; for a null id there is nothing to choose.
    QCOMPARE(chooser.modellingRule(), offered.isEmpty()            ? UaNodeId()
                                      : offered.contains("Optional") ? UaNodeId(80, 0)
                                                                     : UaNodeId(78, 0));
}

void TestClassAndRuleChoosers::mandatoryOptionalRefill()
{
    DialogWidgetModellingRule chooser;
    // "None" is selected on purpose: the refill removes it, so the choice has to move to the first
    // entry of the shorter list.
    chooser.setCurrentIndex(chooser.findText(QStringLiteral("None")));
    chooser.fillMandatoryOptional();
    QCOMPARE(entries(&chooser), (QStringList{"Mandatory", "Optional"}));
    QCOMPARE(chooser.currentText(), QStringLiteral("Mandatory"));
    chooser.setCurrentIndex(1);
    // 11508 has no entry of its own in the two-entry list. "Optional" is current already and must
    // still be so afterwards.
    chooser.setModellingRule(UaNodeId(11508, 0));
    QCOMPARE(chooser.currentText(), QStringLiteral("Optional"));
    chooser.setModellingRule(UaNodeId(78, 0));
    QCOMPARE(chooser.currentText(), QStringLiteral("Mandatory"));
}

QUORVELLE_TEST_MAIN(TestClassAndRuleChoosers)
#include "tst_classandrulechoosers.moc"
