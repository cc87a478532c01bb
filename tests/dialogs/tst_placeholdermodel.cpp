// The placeholder tables on their own, over DI's <GroupIdentifier>
// (OptionalPlaceholder) and <ParameterIdentifier> (MandatoryPlaceholder)
// declarations: the cells and their flags, the trailing line, the add and
// delete icons through the dialog's clicks, unique names and the type a line
// may take. The document rows the results make are tested with the
// documents layer.

#include "core/model/noderegistry.h"
#include "core/model/placeholderqueries.h"
#include "core/model/rodidinode.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogaddplaceholder.h"
#include "dialogs/placeholdermodel.h"
#include "instancedialogsfixture.h"
#include "placeholderfixture.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"
#include "widgets/fields/darklabel.h"
#include "widgets/fields/dialogwidgettype.h"

#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTreeView>

#include <memory>

using namespace InstanceDialogsFixture;
using namespace PlaceholderFixture;

namespace {

// The tests work on PlaceHolderModel directly, by adding rows and editing cells, and through
// DialogAddPlaceholder, whose sltClicked() is called with icon cells as a click would. lines() and
// iconStates() flatten a table into text, so that one comparison covers every row. Behind most
// expectations stand two rules: the table ends in an unnamed line that turns into a real one when
// named, and a mandatory placeholder keeps at least one named line. The nodes come from models
// that initTestCase() loads once.
const quint32 GroupIdentifier = 6567;
const quint32 ParameterIdentifier = 6017;
const quint32 FunctionalGroupType = 1005;

UaNodeId optionalPlaceholder()
{
    return ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder);
}

UaNodeId mandatoryPlaceholder()
{
    return ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder);
}

QStringList lines(const PlaceHolderModel& model)
{
    // One "name|type" entry per row, for example "Motor|FunctionalGroupType"; an unnamed line
    // reads "< Add Name >|". The rows are those of the model, so a line that a view merely hides
    // is still listed.
    QStringList result;
    for (int row = 0; row < model.childCount(); ++row)
        result.append(cell(model, row, 0).data().toString() + QLatin1Char('|')
                      + cell(model, row, 1).data().toString());
    return result;
}

// "a" where the add cell is enabled, "d" where the delete cell is, "-" else.
QString iconStates(const PlaceHolderModel& model)
{
    // Two letters per row, with a blank between rows: one named optional line and the trailing
    // line give "ad --". Columns 2 and 3 are the add and delete cells.
    QString result;
    for (int row = 0; row < model.childCount(); ++row) {
        if (!result.isEmpty())
            result += QLatin1Char(' ');
        const bool add = model.flags(cell(model, row, 2)) & Qt::ItemIsEnabled;
        const bool remove = model.flags(cell(model, row, 3)) & Qt::ItemIsEnabled;
        result += QString(add ? QStringLiteral("a") : QStringLiteral("-"))
                  + (remove ? QStringLiteral("d") : QStringLiteral("-"));
    }
    return result;
}

RoDidiNode* typeOf(RoDidiNode* declaration)
{
    return findNode(declaration->typeDefinitionId());
}

DeclarationMap declarations(const QList<quint32>& ids)
{
    DeclarationMap map;
    for (quint32 id : ids) {
        RoDidiNode* declaration = diNode(id);
        // The key carries the modelling rule read from the declaration itself, so the choice of id
        // decides whether the dialog treats the table as optional or mandatory. The value is the
        // declaration's type definition.
        map.insert(PlaceholderDeclaration(declaration, declaration->modellingRuleId()),
                   guardOf(typeOf(declaration)));
    }
    return map;
}

} // namespace

// There is no init() here: the tests share the loaded models, and each builds its own table or
// dialog, so lines do not carry over from one test to the next.
class TestPlaceholderModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cells();
    void flags_data();
    void flags();
    void trailingLine();
    void typeOfALine();
    void dialogFrame();
    void clicks();
    void deletingTheLastNamedLine_data();
    void deletingTheLastNamedLine();
    void addedLineDeletedYieldsNothing();
};

void TestPlaceholderModel::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(loadModels());
    // The other tests dereference these nodes without asking, so their absence has to stop the run
    // here.
    QVERIFY(diNode(GroupIdentifier) && diNode(ParameterIdentifier));
}

void TestPlaceholderModel::cells()
{
    PlaceHolderModel model(diNode(FunctionalGroupType), optionalPlaceholder());
    // Without a type of its own the line shows the type the model was made with, here
    // FunctionalGroupType.
    model.addRow(QStringLiteral("Motor"), nullptr);
    // An unnamed line hides its type: although one is passed, the type cell is expected to be
    // empty.
    model.addRow(QString(), diNode(FunctionalGroupType));
    QCOMPARE(model.columnCount(), 5);
    QCOMPARE(model.iconColumns(), QList<int>({2, 3}));
    QCOMPARE(model.headerData(0, Qt::Horizontal), QVariant(QStringLiteral("BrowseName")));
    QCOMPARE(model.headerData(1, Qt::Horizontal), QVariant(QStringLiteral("TypeDefinition")));
    QVERIFY(!model.headerData(2, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QCOMPARE(lines(model), QStringList({"Motor|FunctionalGroupType", "< Add Name >|"}));
    // A valid variant could still hold an icon without a picture; a non-empty list of sizes shows
    // that an image was found.
    QVERIFY(cell(model, 0, 2).data(Qt::DecorationRole).value<QIcon>().availableSizes().size() > 0);
    QVERIFY(cell(model, 0, 3).data(Qt::DecorationRole).value<QIcon>().availableSizes().size() > 0);
    QVERIFY(!cell(model, 1, 2).data(Qt::DecorationRole).isValid());
    QVERIFY(!cell(model, 1, 3).data(Qt::DecorationRole).isValid());
    QVERIFY(!cell(model, 0, 4).data().isValid());
    QString name;
    RoDidiNode* type = nullptr;
    model.rowInfo(0, name, type);
    QCOMPARE(name, QStringLiteral("Motor"));
    QCOMPARE(type, diNode(FunctionalGroupType));
    // Row 7 does not exist. Both variables still hold the values of row 0, so the check shows that
    // rowInfo() resets them instead of leaving them alone.
    model.rowInfo(7, name, type);
    QVERIFY(name.isEmpty() && !type);
    // Two rows, but the unnamed one does not count.
    QCOMPARE(model.namedRowCount(), 1);
}

// Add needs a named line. Delete is offered on any line but the trailing one, and with a mandatory
// placeholder only while more than one line is named. So "A", "", "B", "" gives "ad -d ad --": two
// names allow deleting, the emptied second line has nothing to copy, and the last line has
// neither.
void TestPlaceholderModel::flags_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("mandatory");
    QTest::addColumn<QString>("expected");

    QTest::newRow("trailing line alone") << QStringList{""} << false << "--";
    QTest::newRow("optional, one named") << QStringList{"A", ""} << false << "ad --";
    QTest::newRow("mandatory, one named") << QStringList{"A", ""} << true << "a- --";
    QTest::newRow("mandatory, two named") << QStringList{"A", "B", ""} << true << "ad ad --";
    QTest::newRow("an emptied line") << QStringList{"A", "", "B", ""} << true << "ad -d ad --";
}

void TestPlaceholderModel::flags()
{
    QFETCH(QStringList, names);
    QFETCH(bool, mandatory);
    QFETCH(QString, expected);
    PlaceHolderModel model(diNode(FunctionalGroupType), mandatory ? mandatoryPlaceholder() : optionalPlaceholder());
    // The empty name at the end of each list makes the trailing line; the model does not get one
    // by itself here.
    for (const QString& name : std::as_const(names))
        model.addRow(name, nullptr);
    QCOMPARE(iconStates(model), expected);
    // Name and type can be edited in every row, the trailing and emptied ones included. The last
    // column can be selected but not edited.
    const Qt::ItemFlags editable = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    for (int row = 0; row < model.childCount(); ++row) {
        QCOMPARE(model.flags(cell(model, row, 0)), editable);
        QCOMPARE(model.flags(cell(model, row, 1)), editable);
        QCOMPARE(model.flags(cell(model, row, 4)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
}

void TestPlaceholderModel::trailingLine()
{
    PlaceHolderModel model(diNode(FunctionalGroupType), optionalPlaceholder());
    model.addRow(QStringLiteral("Motor"), nullptr);
    model.addRow(QString(), diNode(FunctionalGroupType));
    // Row 1 is the last line, so naming it appends a fresh unnamed line below: two rows become
    // three.
    typeName(model, 1, QStringLiteral("Pump"));
    QCOMPARE(lines(model),
             QStringList({"Motor|FunctionalGroupType", "Pump|FunctionalGroupType", "< Add Name >|"}));
    // Not from any other line; an emptied line stays in place.
    typeName(model, 0, QStringLiteral("Drive"));
    // Row 1 is no longer the last line. Emptying it neither removes it nor merges it with the
    // trailing line, so two unnamed lines follow each other.
    typeName(model, 1, QString());
    QCOMPARE(lines(model), QStringList({"Drive|FunctionalGroupType", "< Add Name >|", "< Add Name >|"}));
    QVERIFY(model.isModified());
}

void TestPlaceholderModel::typeOfALine()
{
    clearUserModel();
    RoDidiNode* special =
        TreeFixture::node(RoDidiNode::ObjectType, user(1701), QStringLiteral("SpecialGroupType"));
    // The new type has to hang below FunctionalGroupType before it is chosen, because a line takes
    // only types from the tree of its declaration's type.
    TreeFixture::subtype(di(FunctionalGroupType), special);
    PlaceHolderModel model(diNode(FunctionalGroupType), optionalPlaceholder());
    model.addRow(QStringLiteral("Motor"), nullptr);
    chooseType(model, 0, special->nodeId());
    QCOMPARE(lines(model).first(), QStringLiteral("Motor|SpecialGroupType"));
    // A NodeId of no node, and a type outside the declaration's tree, leave
    // the line's type as it was.
    chooseType(model, 0, user(99999));
    QCOMPARE(lines(model).first(), QStringLiteral("Motor|SpecialGroupType"));
    chooseType(model, 0, ns0(StandardNodeIds::FolderType));
    QCOMPARE(lines(model).first(), QStringLiteral("Motor|SpecialGroupType"));
    // The root of that tree counts as part of it, so a line can go back from a subtype to the
    // declaration's own type.
    chooseType(model, 0, diNode(FunctionalGroupType)->nodeId());
    QCOMPARE(lines(model).first(), QStringLiteral("Motor|FunctionalGroupType"));
}

void TestPlaceholderModel::dialogFrame()
{
    // With an empty second argument each table starts with its trailing line alone, as checked in
    // the loop over the views below.
    DialogAddPlaceholder dialog(declarations({GroupIdentifier, ParameterIdentifier}), {});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Placeholder"));
    QCOMPARE(dialog.size(), QSize(800, 500));
    QCOMPARE(dialog.okButton()->text(), QStringLiteral("OK"));
    QVERIFY(dialog.okButton()->isDefault());
    QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
    QCOMPARE(dialog.views().size(), 2);
    QStringList headings;
    for (DarkLabel* label : dialog.findChildren<DarkLabel*>()) {
        // The headings contain names in angle brackets, which rich text would take for tags and
        // swallow.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        headings.append(label->text());
    }
    // Sorted, so that the comparison does not depend on the order in which the dialog creates its
    // labels.
    headings.sort();
    QCOMPARE(headings, QStringList({"<GroupIdentifier> - FunctionalGroupType",
                                    "<ParameterIdentifier> - BaseDataVariableType"}));
    for (QTreeView* view : dialog.views()) {
        auto* model = qobject_cast<PlaceHolderModel*>(view->model());
        QVERIFY(model);
        // The rows hang below the model's own root index; a view rooted elsewhere would not show
        // them as its top level.
        QCOMPARE(view->rootIndex(), model->rootIndex());
        QCOMPARE(lines(*model), QStringList({"< Add Name >|"}));
        QCOMPARE(view->columnWidth(0), 200);
        QCOMPARE(view->columnWidth(2), 30);
    }
    QVERIFY(dialog.findChild<QScrollArea*>()->widgetResizable());
    QVERIFY(dialog.model(diNode(GroupIdentifier)->browseName()));
}

void TestPlaceholderModel::clicks()
{
    DialogAddPlaceholder dialog(declarations({GroupIdentifier}), {});
    PlaceHolderModel* model = dialog.model(diNode(GroupIdentifier)->browseName());
    // Only the trailing line: its icon cells do nothing.
    dialog.sltClicked(cell(*model, 0, 2));
    dialog.sltClicked(cell(*model, 0, 3));
    QCOMPARE(lines(*model), QStringList({"< Add Name >|"}));

    typeName(*model, 0, QStringLiteral("Motor"));
    typeName(*model, 1, QStringLiteral("Motor2"));
    // Adding from "Motor" looks for the next free number: "Motor2" is taken, so the new line is
    // "Motor3". It goes in front of the trailing line and takes over the type.
    dialog.sltClicked(cell(*model, 0, 2));
    QCOMPARE(lines(*model), QStringList({"Motor|FunctionalGroupType", "Motor2|FunctionalGroupType",
                                         "Motor3|FunctionalGroupType", "< Add Name >|"}));
    // A deleted line's name is gone, so its name may come again.
    dialog.sltClicked(cell(*model, 2, 3));
    QTreeView* view = dialog.views().first();
    // Deleting hides the row in the view and leaves it in the model. The count stays at four and
    // the rows below keep their numbers, which the indexes used from here on rely on.
    QVERIFY(view->isRowHidden(2, model->rootIndex()));
    QCOMPARE(model->childCount(), 4);
    // Row 1 is "Motor2", and its copy is "Motor3", not "Motor23": the number is raised, not
    // appended. The copy lands in row 3, after the hidden row 2, and the trailing line moves to
    // row 4.
    dialog.sltClicked(cell(*model, 1, 2));
    QCOMPARE(lines(*model).at(3), QStringLiteral("Motor3|FunctionalGroupType"));
    // Inside angle brackets the number goes inside.
    typeName(*model, 0, QStringLiteral("<Motor>"));
    dialog.sltClicked(cell(*model, 0, 2));
    // "Motor2" in row 1 does not stand in the way, since "<Motor2>" with its brackets is another
    // name.
    QCOMPARE(lines(*model).at(4), QStringLiteral("<Motor2>|FunctionalGroupType"));
}

void TestPlaceholderModel::deletingTheLastNamedLine_data()
{
    QTest::addColumn<bool>("mandatory");
    QTest::newRow("optional placeholder") << false;
    QTest::newRow("mandatory placeholder") << true;
}

void TestPlaceholderModel::deletingTheLastNamedLine()
{
    QFETCH(bool, mandatory);
    DialogAddPlaceholder dialog(declarations({mandatory ? ParameterIdentifier : GroupIdentifier}), {});
    PlaceHolderModel* model =
        dialog.model(diNode(mandatory ? ParameterIdentifier : GroupIdentifier)->browseName());
    typeName(*model, 0, QStringLiteral("A"));
    // One named line: an optional placeholder may lose it, a mandatory one may not.
    QCOMPARE(iconStates(*model), mandatory ? QStringLiteral("a- --") : QStringLiteral("ad --"));
    dialog.sltClicked(cell(*model, 0, 2));
    // With two named lines the rule is met either way, so both kinds offer delete on both.
    QCOMPARE(iconStates(*model), QStringLiteral("ad ad --"));
    dialog.sltClicked(cell(*model, 1, 3));
    QCOMPARE(model->namedRowCount(), 1);
    // The deleted line keeps its place in the string. Back at one name, the mandatory table blocks
    // delete on every line, even the deleted one, while the optional table still offers it on all
    // but the trailing line.
    QCOMPARE(iconStates(*model), mandatory ? QStringLiteral("a- -- --") : QStringLiteral("ad -d --"));
    // The slot is called directly, past the disabled cell in the view, so the last mandatory line
    // has to be protected on this path as well: the count stays at 1 there and drops to 0 for the
    // optional kind.
    dialog.sltClicked(cell(*model, 0, 3));
    QCOMPARE(model->namedRowCount(), mandatory ? 1 : 0);
}

// A line that was both named and deleted while the dialog was open leaves no trace: after accept()
// it shows up neither as added nor as modified, nor as removed, since no node ever stood behind
// it.
void TestPlaceholderModel::addedLineDeletedYieldsNothing()
{
    DialogAddPlaceholder dialog(declarations({GroupIdentifier}), {});
    PlaceHolderModel* model = dialog.model(diNode(GroupIdentifier)->browseName());
    typeName(*model, 0, QStringLiteral("Motor"));
    dialog.sltClicked(cell(*model, 0, 3));
    dialog.accept();
    QList<AbstractModelNode*> added;
    QList<AbstractModelNode*> modified;
    QList<AbstractModelNode*> removed;
    dialog.addedNodes(added);
    dialog.modifiedNodes(modified);
    dialog.removedNodes(removed);
    QVERIFY(added.isEmpty() && modified.isEmpty() && removed.isEmpty());
}

QUORVELLE_TEST_MAIN(TestPlaceholderModel)
#include "tst_placeholdermodel.moc"
