// The add-reference dialog over the base model, DI, Machinery and a small
// user model: the "seleceted node" boxes, the refusals with their texts, and
// what a reference added reports to the window.

#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogaddreference.h"
#include "pickerfixture.h"
#include "project/modellocking.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "views/uainformationmodelnode.h"
#include "widgets/fields/dialogwidgetbrowsenodeid.h"
#include "widgets/fields/dialogwidgettype.h"
#include "windowrecorder.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace PickerFixture;

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// A user node's NodeId by its number, "" for none, "x<n>" for one not loaded.
UaNodeId idOf(const QString& text)
{
    if (text.isEmpty())
        return UaNodeId();
    // The letter changes nothing in the id: "x4711" and "4711" would both give user node 4711. It
    // tells the reader of a data row that the small user model holds no such node.
    if (text.startsWith(QLatin1Char('x')))
        return user(text.mid(1).toUInt());
    return user(text.toUInt());
}

// Member order matters here. The dialog is built from raw pointers to the item and the window, so
// both are declared before it; they then exist when it is constructed and outlive it when the
// members are destroyed in reverse order.
struct ReferenceDialog
{
    // A null node leaves the item empty, so the dialog receives a null pointer; that is how the
    // tests open it without a selection.
    explicit ReferenceDialog(RoDidiNode* selected)
        : item(selected ? std::make_unique<UaInformationModelNode>(selected, nullptr) : nullptr),
          dialog(item.get(), &window)
    {
    }
    std::unique_ptr<UaInformationModelNode> item;
    WindowRecorder window;
    DialogAddReference dialog;

    // "S<box> <field text> <enabled> | T<box> ..." of both ends.
    QString state() const
    {
        // Builds one half of the state text: the end's letter, "!" if its box is disabled, "x" or
        // "o" for checked or not, then the id and whether the field takes input. A checked,
        // enabled source box over a locked field with node 5002 reads "Sx 5002 disabled".
        auto end = [](const char* name, const QCheckBox* box, const DialogWidgetBrowseNodeId* field) {
            const UaNodeId id = field->nodeId();
            // A numeric identifier of 0 stands for an empty field and prints as "-", so rows can
            // tell a cleared field from one that kept its node.
            const QString shown = id.numericIdentifier() == 0 ? QStringLiteral("-") : id.identifierToString();
            return QStringLiteral("%1%2%3 %4 %5")
                .arg(name)
                .arg(box->isEnabled() ? "" : "!")
                .arg(box->isChecked() ? "x" : "o")
                .arg(shown)
                .arg(field->isEnabled() ? "enabled" : "disabled");
        };
        return end("S", dialog.sourceBox(), dialog.sourceField()) + QStringLiteral(" | ")
            + end("T", dialog.targetBox(), dialog.targetField());
    }
};

} // namespace

class TestDialogAddReference : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void boxes_data();
    void boxes();
    void adding_data();
    void adding();
    void fieldsKeptBetweenAdds();
    void secondPressRefused();
};

void TestDialogAddReference::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(loadModels());
}

void TestDialogAddReference::init()
{
    // Qt Test calls init() before each data row, not just each function, so a reference added by
    // one row is gone before the next. The namespace marks are reset after the rebuild, which
    // drops any mark the rebuild itself leaves.
    rebuildUserModel();
    ModelLocking::deleteInstance();
    resetModifiedNamespaces();
}

void TestDialogAddReference::boxes_data()
{
    QTest::addColumn<bool>("withNode");
    // Steps: "S" / "T" clicks the box, "s<n>" / "t<n>" types into a field.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");

    QTest::newRow("opened on a node") << true << QStringList() << "Sx 5002 disabled | To - enabled";
    // click() does nothing on a disabled button, so both steps leave the boxes unchecked and the
    // fields open for typing.
    QTest::newRow("opened without a node") << false << QStringList{"S", "T"} << "S!o - enabled | T!o - enabled";
    // The selected node can sit at one end at a time: checking the target box unchecks the source
    // box and empties its field, and 5002 appears in the locked target field.
    QTest::newRow("target box moves the node over") << true << QStringList{"T"} << "So - enabled | Tx 5002 disabled";
    QTest::newRow("source box clears the target holding it")
        << true << QStringList{"T", "S"} << "Sx 5002 disabled | To - enabled";
    QTest::newRow("unchecked box keeps its field") << true << QStringList{"S"} << "So 5002 enabled | To - enabled";
    // Checking the source box clears the target only if it holds the selected node. Here the
    // target was retyped to 5003, which differs from 5002, so it stays and its field opens again.
    QTest::newRow("another target stays") << true << QStringList{"T", "t5003", "S"}
                                        << "Sx 5002 disabled | To 5003 enabled";
    // The same rule seen from the other end: 5001 was typed into the source, so checking the
    // target box has nothing to clear there.
    QTest::newRow("typed source stays beside the target box") << true << QStringList{"S", "s5001", "T"}
                                                              << "So 5001 enabled | Tx 5002 disabled";
}

void TestDialogAddReference::boxes()
{
    QFETCH(bool, withNode);
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    ReferenceDialog opened(withNode ? userNode(5002) : nullptr);
    QCOMPARE(opened.dialog.windowTitle(), QStringLiteral("Add Reference"));
    opened.dialog.show();
    // Case tells the steps apart: "S" clicks a box, while "s5001" puts user node 5001 into the
    // source field. The final branch takes whatever is left as a target entry, so a mistyped step
    // would land there unnoticed.
    for (const QString& step : std::as_const(steps)) {
        if (step == QLatin1String("S"))
            opened.dialog.sourceBox()->click();
        else if (step == QLatin1String("T"))
            opened.dialog.targetBox()->click();
        else if (step.startsWith(QLatin1Char('s')))
            opened.dialog.sourceField()->setNodeId(user(step.mid(1).toUInt()));
        else
            opened.dialog.targetField()->setNodeId(user(step.mid(1).toUInt()));
    }
    QCOMPARE(opened.state(), expected);
}

void TestDialogAddReference::adding_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<quint32>("referenceType");
    QTest::addColumn<QString>("expected");

    const quint32 organizes = StandardNodeIds::Organizes;
    // Two empty ends count as equal, and the comparison wins over the missing-parameter texts;
    // this row pins that order of checks.
    QTest::newRow("both empty") << "" << "" << organizes << "Failed: Source and target identical.";
    QTest::newRow("no source") << "" << "5003" << organizes << "Failed: Missing parameter source.";
    QTest::newRow("no target") << "5001" << "" << organizes << "Failed: Missing parameter target.";
    QTest::newRow("identical") << "5001" << "5001" << organizes << "Failed: Source and target identical.";
    QTest::newRow("source not loaded") << "x4711" << "5003" << organizes << "Failed: Source node not found.";
    QTest::newRow("target not loaded") << "5001" << "x4711" << organizes << "Failed: Target node not found.";
    // The trailing space in this text and in the loop text below belongs to the message, since the
    // result line is compared exactly. The cast gives the value the column's own type, which QTest
    // requires of each value streamed into a row.
    QTest::newRow("refused by the rules")
        << "5001" << "5003" << quint32(StandardNodeIds::HasProperty)
        << "Failed: Reference type not allowed. Target of HasProperty has to be a node with nodeClass Variable. ";
    QTest::newRow("abstract reference type") << "5001" << "5003" << quint32(StandardNodeIds::HierarchicalReferences)
                                             << "Failed: Reference type is abstract.";
    // In the user model 5002 already holds 5003 as a component, so a HasComponent back from 5003
    // to 5002 would close a circle.
    QTest::newRow("a loop of components")
        << "5003" << "5002" << quint32(StandardNodeIds::HasComponent)
        << "Failed: (Subtype of) HasChild Reference not allowed here, because this reference would create a loop. ";
    QTest::newRow("already held") << "5001" << "5002" << quint32(StandardNodeIds::HasComponent)
                                  << "Failed: Reference already exists.";
    QTest::newRow("added") << "5001" << "5003" << organizes << "Succeeded";
}

void TestDialogAddReference::adding()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(quint32, referenceType);
    QFETCH(QString, expected);
    ReferenceDialog opened(nullptr);
    opened.dialog.sourceField()->setNodeId(idOf(source));
    opened.dialog.targetField()->setNodeId(idOf(target));
    if (source.isEmpty())
        opened.dialog.sourceField()->clear();
    if (target.isEmpty())
        opened.dialog.targetField()->clear();
    opened.dialog.referenceTypeField()->setNodeId(ns0(referenceType));
    RoDidiNode* from = findNode(idOf(source));
    // Taken before the press to prove that a refusal leaves the source's list untouched. The
    // elements compare as pointers, so a reference removed and created anew would also fail.
    // Without a source node there is nothing to compare, and the check below is skipped.
    const QList<QPointer<UaReference>> before = from ? from->references() : QList<QPointer<UaReference>>();
    QSignalSpy inserted(&opened.dialog, &DialogAddReference::sigReferenceInserted);
    opened.dialog.addButton()->click();
    QCOMPARE(opened.dialog.resultLine()->text(), expected);
    const bool added = expected == QLatin1String("Succeeded");
    QCOMPARE(inserted.count(), added ? 1 : 0);
    if (!added) {
        QVERIFY(opened.window.calls.isEmpty());
        QVERIFY(!ModifiedNamespaces::instance()->isModified(userNamespace()));
        if (from)
            QCOMPARE(from->references(), before);
        return;
    }
    // A reference must be known at both ends: the source finds it with false as the last argument,
    // the target finds it back with true.
    QVERIFY(from->findReference(idOf(target), ns0(referenceType), false));
    QVERIFY(findNode(idOf(target))->findReference(idOf(source), ns0(referenceType), true));
    const QString s = idOf(source).toShortString();
    const QString t = idOf(target).toShortString();
    // Comparing the whole list fixes both the order, log entry first and node change second, and
    // that nothing else reached the window.
    QCOMPARE(opened.window.calls, (QStringList{QStringLiteral("logReferenceInserted %1 %2").arg(s, t),
                                               QStringLiteral("nodeChanged %1 %2 1").arg(s, t)}));
    QVERIFY(ModifiedNamespaces::instance()->isModified(userNamespace()));
}

// Several references from one source in a row.
void TestDialogAddReference::fieldsKeptBetweenAdds()
{
    ReferenceDialog opened(userNode(5001));
    opened.dialog.referenceTypeField()->setNodeId(ns0(StandardNodeIds::Organizes));
    // The reference type is set once, before the loop, and the source comes from the node the
    // dialog was opened on. The second add can succeed only if the first left both usable.
    for (quint32 target : {5003u, 6001u}) {
        opened.dialog.targetField()->setNodeId(user(target));
        opened.dialog.addButton()->click();
        QCOMPARE(opened.dialog.resultLine()->text(), QStringLiteral("Succeeded"));
        QCOMPARE(opened.dialog.sourceField()->nodeId(), user(5001));
    }
    // Two adds with two window calls each, one log entry and one node change.
    QCOMPARE(opened.window.calls.size(), 4);
}

// The same reference once more: the model has it already, so the press
// reports that and neither logs nor marks anything.
void TestDialogAddReference::secondPressRefused()
{
    ReferenceDialog opened(userNode(5001));
    opened.dialog.referenceTypeField()->setNodeId(ns0(StandardNodeIds::Organizes));
    opened.dialog.targetField()->setNodeId(user(5003));
    opened.dialog.addButton()->click();
    QCOMPARE(opened.dialog.resultLine()->text(), QStringLiteral("Succeeded"));
    const QStringList calls = opened.window.calls;
    QCOMPARE(calls.size(), 2);
    const QList<QPointer<UaReference>> before = userNode(5001)->references();
    // The first add marked the user namespace as modified. Clearing that mark makes the later
    // check speak for the second press alone, as does creating the spy after the first add.
    resetModifiedNamespaces();
    QSignalSpy inserted(&opened.dialog, &DialogAddReference::sigReferenceInserted);

    opened.dialog.addButton()->click();
    QCOMPARE(opened.dialog.resultLine()->text(), QStringLiteral("Failed: Reference already exists."));
    QCOMPARE(opened.window.calls, calls);
    QCOMPARE(inserted.count(), 0);
    QVERIFY(!ModifiedNamespaces::instance()->isModified(userNamespace()));
    QCOMPARE(userNode(5001)->references(), before);
}

QUORVELLE_TEST_MAIN(TestDialogAddReference)
#include "tst_dialogaddreference.moc"
