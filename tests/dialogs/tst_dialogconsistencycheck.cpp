/*
 * Checks which consistency tests the dialog offers, which are ticked at first, and that OK runs
 * the ticked ones and writes their results to the trace. A small model with known defects is
 * rebuilt before every test, so the outcome of each check is known in advance. Most tests call
 * accept() directly and compare the captured trace; the last one runs the dialog modally and
 * leaves by Cancel.
 */
#include "dialogs/dialogconsistencycheck.h"

#include "binarymodelfixture.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "hierarchyfixture.h"
#include "modaldriver.h"
#include "referencerulesfixture.h"
#include "testmain.h"
#include "tracecapture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

const QString Uri = QStringLiteral("urn:test:consistency");

// Two object types of one name (test 1 fails), each below BaseObjectType
// (test 8 passes), no instances (test 0 passes), and a variable without value
// (test 6 fails).
quint16 buildModel()
{
    // The URI is registered at the first call only; later calls get its index back, where a
    // negative result means that it is not in the table yet. Unloading the namespace removes the
    // nodes of the previous test, so 1001, 1002 and 6001 can be created again.
    const int existing = namespaceIndex(Uri);
    const quint16 ns = quint16(existing >= 0 ? existing : addNamespace(Uri));
    BinaryModelFixture::unloadNamespace(ns);
    // The base types are looked up in namespace 0, so initTestCase() must have loaded the base
    // model by then.
    RoDidiNode* base = findNode(UaNodeId(StandardNodeIds::BaseObjectType, 0));
    for (quint32 id : {1001u, 1002u}) {
        RoDidiNode* type = createNode(RoDidiNode::ObjectType, UaNodeId(id, ns));
        type->setBrowseName(UaQualifiedName(QStringLiteral("PumpType"), ns));
        type->setDisplayName(UaLocalizedText(QStringLiteral("PumpType"), QString()));
        // The subtype reference runs from the base type down to the new type, while the type
        // definition further below runs from the variable to its type.
        HierarchyFixture::link(base, type, StandardIds::hasSubtype());
    }
    RoDidiNode* level = createNode(RoDidiNode::Variable, UaNodeId(6001u, ns));
    level->setBrowseName(UaQualifiedName(QStringLiteral("Level"), ns));
    level->setDisplayName(UaLocalizedText(QStringLiteral("Level"), QString()));
    HierarchyFixture::link(level, findNode(UaNodeId(StandardNodeIds::BaseDataVariableType, 0)),
                           StandardIds::hasTypeDefinition());
    return ns;
}

} // namespace

class TestDialogConsistencyCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(ReferenceRulesFixture::loadBaseModel()); }
    void init() { m_ns = buildModel(); }
    void form();
    void initialTicks();
    void runs_data();
    void runs();
    void cancelRunsNothing();

private:
    // Set again by init() before each test. The expected texts contain it, because NodeIds are
    // traced with their namespace index.
    quint16 m_ns = 0;
};

void TestDialogConsistencyCheck::form()
{
    DialogConsistencyCheck dialog(m_ns);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Check Consistency"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.findChild<QLabel*>()->text(), QStringLiteral("Select tests"));
    QStringList boxes;
    for (const QCheckBox* box : dialog.findChildren<QCheckBox*>())
        boxes.append(QStringLiteral("%1 %2 %3").arg(box->text(), box->property("Name").toString()).arg(box->isChecked()));
    QCOMPARE(boxes, (QStringList{"Instances are congruent to types Congruency 1",
                                 "All types are inherited by the BaseTypes of UA TypesAreInherited 1",
                                 "All Type names are unique UniqueTypeNames 1",
                                 "ReferenceTypes are valid References 0",
                                 "DataTypes of Variables are valid VariableDataTypes 0",
                                 "Values have suitable types VariableValues 0",
                                 "All Types are strongly typed StronglyTyping 0",
                                 "Names are not empty NoEmptyNames 0",
                                 "All Variables have values VariablesHaveValues 0"}));
    QStringList buttons;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        buttons.append(button->text());
    QCOMPARE(buttons, (QStringList{"&Ok", "&Cancel"}));
    // These numbers have no box, and testBox() has to answer with a null pointer for them, so a
    // caller must not use its result without knowing the number.
    for (int test : {4, 5, 7, 12, 13, 14, 15})
        QVERIFY(!dialog.testBox(test));
}

void TestDialogConsistencyCheck::initialTicks()
{
    DialogConsistencyCheck dialog(m_ns);
    // Capturing starts after the dialog is built, so the entries hold only what accept() itself
    // traces.
    TraceCapture trace;
    dialog.accept();
    // A failed test does not reject the dialog: OK means that the checks were run, not that they
    // passed.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // In the order of the test numbers, not of the screen.
    const QList<TraceCapture::Line> expected{
        {"Test Congruency succeeded.\n", 1},
        {"Test UniqueTypeNames failed\n", 0},
        {"Type Name PumpType exists twice (PumpType and PumpType)\n"
         "Type SymbolicName PumpType exists twice (PumpType and PumpType)\n",
         0},
        {"Test TypesAreInherited succeeded.\n", 1},
    };
    // The two PumpType nodes give one entry with two lines, one for the name and one for the
    // symbolic name. The entry and its headline carry 0, the successful tests carry 1.
    QCOMPARE(trace.entries(), expected);
}

void TestDialogConsistencyCheck::runs_data()
{
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("nothing ticked") << QList<int>{} << QStringList{};
    QTest::newRow("variables have values")
        << QList<int>{6} << QStringList{"Test VariablesHaveValues failed", "Variable Level (%1:6001) has no value"};
    // The ticks are given as 9 and 3, but the trace follows the test numbers: NoEmptyNames for 3
    // comes first, then References for 9.
    QTest::newRow("names and references")
        << QList<int>{9, 3} << QStringList{"Test NoEmptyNames succeeded.", "Test References succeeded."};
}

void TestDialogConsistencyCheck::runs()
{
    QFETCH(QList<int>, ticked);
    QFETCH(QStringList, lines);
    // The namespace index is not fixed when the rows are written, since Qt Test calls the data
    // function before init(). The rows hold %1 in its place: with index 2 the text reads "Variable
    // Level (2:6001) has no value".
    for (QString& line : lines)
        line.replace(QStringLiteral("%1"), QString::number(m_ns));
    DialogConsistencyCheck dialog(m_ns);
    // The initial ticks have to go first, or their results would be mixed with those of the row.
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        box->setChecked(false);
    for (int test : std::as_const(ticked))
        dialog.testBox(test)->setChecked(true);
    // A disabled box does not run, ticked or not.
    dialog.testBox(0)->setChecked(true);
    // The model passes test 0, so if the disabled box did run, its success line would appear in
    // every row, even in the one that expects no lines.
    dialog.testBox(0)->setEnabled(false);
    TraceCapture trace;
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(trace.lines(), lines);
}

void TestDialogConsistencyCheck::cancelRunsNothing()
{
    DialogConsistencyCheck dialog(m_ns);
    // With every box ticked, any test that ran in spite of Cancel would leave a trace entry.
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        box->setChecked(true);
    TraceCapture trace;
    ModalDriver driver([](QWidget* modal) {
        const QList<QPushButton*> buttons = modal->findChildren<QPushButton*>();
        // Cancel is the last button in the order that form() checks; a button added after it would
        // be clicked instead.
        QTest::mouseClick(buttons.last(), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(driver.ran());
    QVERIFY(trace.entries().isEmpty());
    // Test 9 would have removed nothing either way; the nodes are all there.
    QVERIFY(findNode(UaNodeId(1001u, m_ns)) && findNode(UaNodeId(1002u, m_ns)));
}

QUORVELLE_TEST_MAIN(TestDialogConsistencyCheck)
#include "tst_dialogconsistencycheck.moc"
