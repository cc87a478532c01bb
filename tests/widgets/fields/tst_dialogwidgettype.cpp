#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "fieldprobe.h"
#include "pickerstandin.h"
#include "testmain.h"
#include "typemodels.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgettype.h"
#include "widgets/fields/typecompletermodel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using TypeModels::ns0;

using FieldProbe::comboOf;
using FieldProbe::entries;
using FieldProbe::settingsText;

namespace {

// The settings as QSettings writes them: `values` maps "Group/Key" to a value.
void storeSettings(const QVariantMap& values)
{
    // Starts without a file, so that no key other than the given ones can play a part.
    UserSettingsFile::remove();
    // QSettings writes pending changes when it is destroyed, so the values are on disk once the
    // function returns and a chooser made after that reads them.
    std::unique_ptr<QSettings> settings = openUserSettings();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings->setValue(it.key(), it.value());
}

// The last row carries one of these texts, depending on the kind of root. It is an action and not
// a type, so it counts neither among the recent types nor as a node id.
const QString addData = QStringLiteral("<Add Data Type ...>");
const QString addReference = QStringLiteral("<Add Reference Type ...>");
const QString addObject = QStringLiteral("<Add Object Type ...>");

} // namespace

class TestDialogWidgetType : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void builtInLists_data();
    void builtInLists();
    void seventhTypePushesOutOldest();
    void listSurvivesDestructionAndReRooting();
    void restoreStored_data();
    void restoreStored();
    void typedNames();
    void completionPopupChoice();
    void oneCompleterAndTheEditableList();
    void sharedBrowseName();
    void namespaceLimit();
    void pickers();
    void addEntryOnly();
    void givenTypes_data();
    void givenTypes();
    void firstChoiceAfterConstruction();
    void rootDeletedUnderLiveChooser();
};

void TestDialogWidgetType::initTestCase()
{
    // Runs ahead of the first init(), which removes the settings file, so the isolation has to be
    // in place by then.
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(TypeModels::loadStandardModels());
}

void TestDialogWidgetType::init()
{
    UserSettingsFile::remove();
    PickerStandIn::clear();
    PickerStandIn::install();
}

void TestDialogWidgetType::builtInLists_data()
{
    // The root is given as a numeric identifier in namespace 0, and the chosen type as the text of
    // its node id.
    QTest::addColumn<quint32>("root");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("chosen");

    // The first row is the initial choice, here Int32 with i=6. The root itself may be among the
    // rows, as BaseDataType is.
    QTest::newRow("BaseDataType") << 24u
                                  << QStringList{"Int32", "BaseDataType", "UInt32", "Double", "Float", "String", addData}
                                  << "i=6";
    QTest::newRow("References") << 31u << QStringList{"HasComponent", "HasProperty", "HasSubtype", addReference}
                                << "i=47";
    QTest::newRow("HierarchicalReferences")
        << 33u
        << QStringList{"HasComponent", "HasProperty", "HasSubtype", "Organizes", "HierarchicalReferences", addReference}
        << "i=47";
    // With no built-in types for this root, the Add row stands alone. It is the current row then,
    // and the answer is the null id, i=0.
    QTest::newRow("Aggregates") << 44u << QStringList{addReference} << "i=0";
    QTest::newRow("HasComponent") << 47u << QStringList{addReference} << "i=0";
    QTest::newRow("BaseObjectType")
        << 58u << QStringList{"BaseObjectType", "FolderType", "BaseEventType", "AggregateFunctionType", addObject}
        << "i=58";
    QTest::newRow("BaseVariableType")
        << 62u << QStringList{"PropertyType", "BaseDataVariableType", "<Add Variable Type ...>"} << "i=68";
    // A root without a built-in list offers itself and an Add row with a general text.
    QTest::newRow("outside the table") << 2004u << QStringList{"ServerType", "<Add another node ...>"} << "i=2004";
}

void TestDialogWidgetType::builtInLists()
{
    QFETCH(quint32, root);
    QFETCH(QStringList, texts);
    QFETCH(QString, chosen);

    RoDidiNode* rootNode = findNode(ns0(root));
    QVERIFY(rootNode);
    {
        // The inner scope destroys the chooser before the settings are read below.
        DialogWidgetType chooser(rootNode);
        QCOMPARE(entries(chooser), texts);
        QCOMPARE(comboOf(chooser)->currentIndex(), 0);
        QCOMPARE(chooser.nodeId(), UaNodeId::fromString(chosen));
        QVERIFY(comboOf(chooser)->isEditable());
        QCOMPARE(chooser.focusProxy(), comboOf(chooser));
        // Nothing opened a picker while the chooser filled itself.
        QVERIFY(PickerStandIn::requests().isEmpty());
    }
    // Roots outside the table store nothing.
    const bool stored = settingsText().contains("List=");
    // The other roots do store a list, even those that show nothing but the Add row.
    QCOMPARE(stored, root != 2004u);
}

void TestDialogWidgetType::seventhTypePushesOutOldest()
{
    DialogWidgetType chooser(findNode(ns0(24)));
    QSignalSpy spy(&chooser, &DialogWidgetType::sigNodeIdChanged);
    chooser.setNodeId(ns0(8));
    // The list holds six types, not counting the Add row. Int64 goes in at the front as the
    // seventh, and String, the last one, drops out: i=12 is gone and the size is still 6.
    QCOMPARE(entries(chooser), (QStringList{"Int64", "Int32", "BaseDataType", "UInt32", "Double", "Float", addData}));
    QCOMPARE(comboOf(chooser)->currentIndex(), 0);
    QCOMPARE(chooser.recentTypes().size(), 6);
    QVERIFY(!chooser.recentTypes().contains(ns0(12)));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<UaNodeId>(), ns0(8));
    // A listed type moves nothing.
    chooser.setNodeId(ns0(11));
    // Double was in the list already, so it becomes current in its place and Int64 stays on top.
    // The change is announced all the same.
    QCOMPARE(entries(chooser).at(0), QStringLiteral("Int64"));
    QCOMPARE(comboOf(chooser)->currentText(), QStringLiteral("Double"));
    QCOMPARE(spy.count(), 2);
}

void TestDialogWidgetType::listSurvivesDestructionAndReRooting()
{
    {
        DialogWidgetType chooser(findNode(ns0(24)));
        chooser.setNodeId(ns0(8));
    }
    // The list is stored as node ids from the newest to the oldest. QSettings puts the quotes
    // around them because of the equals sign in the text.
    QVERIFY2(settingsText().contains("BaseDataTypeList=\"i=8\", \"i=6\", \"i=24\", \"i=7\", \"i=11\", \"i=10\"\n"),
             settingsText());
    // Despite its name, the key holds the id of the current type and not a row number, so it stays
    // right when the rows move.
    QVERIFY(settingsText().contains("BaseDataTypeIndex=\"i=8\"\n"));

    DialogWidgetType chooser(findNode(ns0(24)));
    QCOMPARE(entries(chooser), (QStringList{"Int64", "Int32", "BaseDataType", "UInt32", "Double", "Float", addData}));
    QCOMPARE(chooser.nodeId(), ns0(8));
    chooser.setNodeId(ns0(11));

    // Changing the root saves the old root's list and choice before the new list is loaded, which
    // is why i=11 is in the file while the chooser is still alive.
    chooser.setRootNode(findNode(ns0(58)));
    QVERIFY(settingsText().contains("BaseDataTypeIndex=\"i=11\"\n"));
    QCOMPARE(entries(chooser).last(), addObject);
    QCOMPARE(chooser.nodeId(), ns0(58));
    chooser.setNodeId(ns0(61));
    // The completer follows the root, so a data type can no longer be found by name below
    // BaseObjectType.
    QCOMPARE(chooser.completerModel()->nodeByName(QStringLiteral("Int32")), nullptr);

    // Lists are stored in a group per root, so the stay at BaseObjectType has not disturbed this
    // one. Double returns as the current type although it is not in the first row.
    chooser.setRootNode(findNode(ns0(24)));
    QVERIFY(settingsText().contains("BaseObjectTypeIndex=\"i=61\"\n"));
    QCOMPARE(entries(chooser), (QStringList{"Int64", "Int32", "BaseDataType", "UInt32", "Double", "Float", addData}));
    QCOMPARE(comboOf(chooser)->currentText(), QStringLiteral("Double"));
    QCOMPARE(chooser.nodeId(), ns0(11));
}

// Stored lists as the settings file holds them.
void TestDialogWidgetType::restoreStored_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("chosen");

    const QStringList defaults{"Int32", "BaseDataType", "UInt32", "Double", "Float", "String", addData};
    // Of the five elements, one is not loaded, i=58 is no data type and the second i=11 is a
    // repeat. Double and String remain, and the stored choice i=12 selects String.
    QTest::newRow("unloaded, outside and repeated dropped")
        << QByteArray("[BaseDataType]\nBaseDataTypeList=i=11, \"ns=0;i=999999\", i=58, i=11, i=12\n"
                      "BaseDataTypeIndex=i=12\n")
        << QStringList{"Double", "String", addData} << "i=12";
    // QSettings reads a single element back as a plain string and not as a list, and it still has
    // to count as a list of one.
    QTest::newRow("a list of one") << QByteArray("[BaseDataType]\nBaseDataTypeList=i=8\nBaseDataTypeIndex=i=8\n")
                                   << QStringList{"Int64", addData} << "i=8";
    // A lone value that is no node id discards the stored state as a whole. The built-in list
    // appears, and i=12 is ignored although String is in that list.
    QTest::newRow("an int") << QByteArray("[BaseDataType]\nBaseDataTypeList=5\nBaseDataTypeIndex=i=12\n") << defaults
                            << "i=6";
    // Two such values form a genuine list, and there the elements drop out one by one. What is
    // left is an empty list with the Add row, not the built-in one.
    QTest::newRow("a list of ints") << QByteArray("[BaseDataType]\nBaseDataTypeList=1, 2\n")
                                    << QStringList{addData} << "i=0";
    // This is how QSettings writes an empty list. It is treated like a list that was never stored.
    QTest::newRow("an empty list") << QByteArray("[BaseDataType]\nBaseDataTypeList=@Invalid()\n") << defaults
                                   << "i=6";
    // None of the elements leads to a loaded data type, so each drops out and the Add row is left,
    // as with the list of ints.
    QTest::newRow("garbage NodeId texts")
        << QByteArray("[BaseDataType]\nBaseDataTypeList=\"ns=70000;i=999999\", b=!!!, g=zz, s=, \"ns=;i=\", "
                      "i=99999999999999, \"ns=-1;s=x\", \"ns=0;i=6;i=7\", x, ==, \"\"\n"
                      "BaseDataTypeIndex=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n")
        << QStringList{addData} << "i=0";
    // In this row the good element i=11 does not survive either: the whole list gives way to the
    // built-in one.
    QTest::newRow("an element of no known kind")
        << QByteArray("[BaseDataType]\nBaseDataTypeList=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x3xyz), i=11, "
                      "@ByteArray(\\xff)\n")
        << defaults << "i=6";
    // Float is a data type that the list lacks, so it is inserted at the front and becomes
    // current.
    QTest::newRow("index missing from the list")
        << QByteArray("[BaseDataType]\nBaseDataTypeList=i=11, i=12\nBaseDataTypeIndex=i=10\n")
        << QStringList{"Float", "Double", "String", addData} << "i=10";
    // An id that is not loaded cannot be chosen, and the first row, Double, takes its place. The
    // next two rows end the same way, for a node outside the tree and for a text that is no node
    // id.
    QTest::newRow("index names no node")
        << QByteArray("[BaseDataType]\nBaseDataTypeList=i=11, i=12\nBaseDataTypeIndex=i=999999\n")
        << QStringList{"Double", "String", addData} << "i=11";
    QTest::newRow("index outside the tree")
        << QByteArray("[BaseDataType]\nBaseDataTypeList=i=11, i=12\nBaseDataTypeIndex=i=58\n")
        << QStringList{"Double", "String", addData} << "i=11";
    QTest::newRow("index of the Add entry")
        << QByteArray("[BaseDataType]\nBaseDataTypeList=i=11, i=12\nBaseDataTypeIndex=browseNodeEntry\n")
        << QStringList{"Double", "String", addData} << "i=11";
}

void TestDialogWidgetType::restoreStored()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, texts);
    QFETCH(QString, chosen);

    // Has to be written before the chooser exists, since the constructor fills the list from it.
    UserSettingsFile::write(ini);
    DialogWidgetType chooser(findNode(ns0(24)));
    QCOMPARE(entries(chooser), texts);
    QCOMPARE(chooser.nodeId(), UaNodeId::fromString(chosen));
}

void TestDialogWidgetType::typedNames()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* chooser = new DialogWidgetType(findNode(ns0(24)), &window);
    // Gives the focus somewhere to go, because leaving the line is what makes the chooser look up
    // the typed name.
    auto* other = new QLineEdit(&window);
    layout->addWidget(chooser);
    layout->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    chooser->setNodeId(ns0(11));
    QSignalSpy spy(chooser, &DialogWidgetType::sigNodeIdChanged);
    QLineEdit* edit = comboOf(*chooser)->lineEdit();
    QCompleter* completer = comboOf(*chooser)->completer();
    QVERIFY(completer);

    // Types over the whole line and then moves the focus away. A QVERIFY that fails in here leaves
    // just the lambda, not the test function.
    auto typeAndLeave = [&](const QString& text) {
        edit->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return edit->hasFocus(); }));
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Closes the suggestions without taking one, so that the typed text alone decides.
        completer->popup()->hide();
        other->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return other->hasFocus(); }));
    };

    typeAndLeave(QStringLiteral("int32"));
    // The completer ignores case and offers Int32 for "int32", but leaving the line takes exact
    // spelling only, so Double stays the current type and nothing is announced.
    QCOMPARE(completer->completionPrefix(), QStringLiteral("int32"));
    QCOMPARE(completer->currentCompletion(), QStringLiteral("Int32"));
    QCOMPARE(chooser->nodeId(), ns0(11));
    QCOMPARE(spy.count(), 0);

    typeAndLeave(QStringLiteral("Int32"));
    QCOMPARE(chooser->nodeId(), ns0(6));
    QCOMPARE(comboOf(*chooser)->currentText(), QStringLiteral("Int32"));
    QCOMPARE(spy.count(), 1);

    // A name outside the list inserts its type.
    typeAndLeave(QStringLiteral("Int64"));
    QCOMPARE(chooser->nodeId(), ns0(8));
    // Like setNodeId(), a typed name outside the list puts its type in the first row.
    QCOMPARE(entries(*chooser).first(), QStringLiteral("Int64"));
    QCOMPARE(spy.count(), 2);

    // A name of no type changes nothing and stays in the line.
    typeAndLeave(QStringLiteral("NoSuchType"));
    QCOMPARE(chooser->nodeId(), ns0(8));
    QCOMPARE(edit->text(), QStringLiteral("NoSuchType"));
    QCOMPARE(spy.count(), 2);
    // Asking again resolves nothing; the text is what the line holds.
    QVERIFY(!chooser->resolveTypedName());
    QCOMPARE(chooser->typedName(), QStringLiteral("NoSuchType"));

    // A name typed but not left yet resolves when asked, as leaving does.
    edit->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Int16"));
    completer->popup()->hide();
    // The focus is still in the line, so the name is pending: typedName() returns the text, and
    // nodeId() changes only through the resolveTypedName() call that follows.
    QCOMPARE(chooser->typedName(), QStringLiteral("Int16"));
    QVERIFY(chooser->resolveTypedName());
    QCOMPARE(chooser->nodeId(), ns0(4));
    // Once resolved, the text is no longer pending. The change was announced once, taking the
    // count from 2 to 3.
    QVERIFY(chooser->typedName().isEmpty());
    QCOMPARE(spy.count(), 3);
}

void TestDialogWidgetType::completionPopupChoice()
{
    DialogWidgetType chooser(findNode(ns0(24)));
    chooser.show();
    // The completion popup is a window of its own next to the line, so the chooser has to be on
    // screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    chooser.setNodeId(ns0(11));
    QSignalSpy spy(&chooser, &DialogWidgetType::sigNodeIdChanged);
    QLineEdit* edit = comboOf(chooser)->lineEdit();
    QCompleter* completer = comboOf(chooser)->completer();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("ByteStr"));
    QVERIFY(QTest::qWaitFor([&] { return completer->popup()->isVisible(); }));
    // Down moves to the first suggestion for "ByteStr" and Return takes it, so the rest of the
    // name is never typed.
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    QCOMPARE(chooser.nodeId(), ns0(15));
    QCOMPARE(comboOf(chooser)->currentText(), QStringLiteral("ByteString"));
    // Taking a suggestion must be announced once, and not a second time because Return also ends
    // the editing of the line.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<UaNodeId>(), ns0(15));
}

// The line, the box and the chooser know one completer, the list's, after
// each fill; the drop-down list looks as an editable box's does.
void TestDialogWidgetType::oneCompleterAndTheEditableList()
{
    DialogWidgetType chooser(findNode(ns0(24)));
    QComboBox* combo = comboOf(chooser);
    const auto onlyCompleter = [&] {
        // An editable QComboBox makes a completer of its own. Counting the completers below the
        // chooser shows that none was left behind, and the pointer checks show that box and line
        // use the one with the chooser's model.
        const QList<QCompleter*> all = chooser.findChildren<QCompleter*>();
        return all.size() == 1 && combo->completer() == all.first() && combo->lineEdit()->completer() == all.first()
            && all.first()->model() == chooser.completerModel();
    };
    QVERIFY(combo->isEditable());
    QVERIFY(onlyCompleter());
    chooser.setRootNode(findNode(ns0(58)));
    QVERIFY(onlyCompleter());

    // A plain editable box is the yardstick, so the comparison holds whatever style the platform
    // uses.
    QComboBox reference;
    reference.addItem(QStringLiteral("x"));
    reference.setEditable(true);
    QCOMPARE(QByteArray(combo->view()->itemDelegate()->metaObject()->className()),
             QByteArray(reference.view()->itemDelegate()->metaObject()->className()));
    QCOMPARE(combo->view()->verticalScrollBarPolicy(), reference.view()->verticalScrollBarPolicy());
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    combo->showPopup();
    QVERIFY(QTest::qWaitFor([&] { return combo->view()->isVisible(); }));
    // The drop-down must show the complete list, not the suggestions that fit the text in the
    // line.
    QCOMPARE(combo->view()->model()->rowCount(), combo->count());
    combo->hidePopup();
}

void TestDialogWidgetType::sharedBrowseName()
{
    // Two types named alike below BaseObjectType: the one in the higher
    // namespace comes first depth first (its holder sorts first).
    const quint16 low = TypeModels::addNamespace(QStringLiteral("urn:test:shared:low"));
    // These namespaces and types are not removed again and remain loaded for the tests that run
    // later. The second namespace gets the higher index because it is added after the first.
    const quint16 high = TypeModels::addNamespace(QStringLiteral("urn:test:shared:high"));
    const int objectType = RoDidiNode::ObjectType;
    TypeModels::addType(objectType, UaNodeId(1, low), QStringLiteral("AAAHolder"), ns0(58));
    TypeModels::addType(objectType, UaNodeId(2, high), QStringLiteral("SharedName"), UaNodeId(1, low));
    TypeModels::addType(objectType, UaNodeId(3, low), QStringLiteral("ZZZHolder"), ns0(58));
    TypeModels::addType(objectType, UaNodeId(4, low), QStringLiteral("SharedName"), UaNodeId(3, low));

    DialogWidgetType chooser(findNode(ns0(58)));
    // A new chooser's limit is the highest index in the table, which is the namespace added last.
    QCOMPARE(chooser.maximumNamespaceIndex(), high);
    QCOMPARE(chooser.completerModel()->nodeByName(QStringLiteral("SharedName"))->nodeId(), UaNodeId(2, high));
    QLineEdit* edit = comboOf(chooser)->lineEdit();
    edit->setText(QStringLiteral("SharedName"));
    // Stands in for leaving the line, so the test needs neither a window nor the focus.
    emit edit->editingFinished();
    QCOMPARE(chooser.nodeId(), UaNodeId(2, high));

    chooser.setNodeId(ns0(61));
    // The name still leads to the first type depth first, which now lies above the limit. Its
    // namesake in the lower namespace is not tried in its place, so FolderType, i=61, stays
    // current.
    chooser.setMaximumNamespaceIndex(low);
    edit->setText(QStringLiteral("SharedName"));
    emit edit->editingFinished();
    QCOMPARE(chooser.nodeId(), ns0(61));
}

void TestDialogWidgetType::namespaceLimit()
{
    const quint16 di = TypeModels::diIndex();
    const quint16 machinery = TypeModels::machineryIndex();
    const UaNodeId deviceType(1002, di);
    const UaNodeId machineType(1011, machinery);
    QVERIFY(findNode(deviceType) && findNode(machineType));
    // Mixes types of three namespaces, with the two from the higher ones in rows 0 and 2, so that
    // the limit has something to remove on both sides of the current type.
    storeSettings({{"BaseObjectType/BaseObjectTypeList",
                    QStringList{deviceType.toString(), "i=61", machineType.toString(), "i=58"}},
                   {"BaseObjectType/BaseObjectTypeIndex", "i=61"}});

    DialogWidgetType chooser(findNode(ns0(58)));
    const QStringList all{findNode(deviceType)->displayName().text(), "FolderType",
                          findNode(machineType)->displayName().text(), "BaseObjectType", addObject};
    QCOMPARE(entries(chooser), all);
    QCOMPARE(chooser.nodeId(), ns0(61));

    QSignalSpy spy(&chooser, &DialogWidgetType::sigNodeIdChanged);
    // Takes out the rows above namespace 0. FolderType moves from row 1 to row 0, but the chosen
    // type is the same, so there must be no signal.
    chooser.setMaximumNamespaceIndex(0);
    QCOMPARE(entries(chooser), (QStringList{"FolderType", "BaseObjectType", addObject}));
    QCOMPARE(comboOf(chooser)->currentText(), QStringLiteral("FolderType"));
    QCOMPARE(chooser.nodeId(), ns0(61));
    // Raising the limit does not bring the removed rows back by itself; they stay away until the
    // list is filled again.
    chooser.setMaximumNamespaceIndex(quint16(namespaceCount() - 1));
    QCOMPARE(entries(chooser), (QStringList{"FolderType", "BaseObjectType", addObject}));
    QCOMPARE(spy.count(), 0);
    // The hidden types are still stored, and the next fill shows them.
    QCOMPARE(chooser.recentTypes().size(), 4);
    // Setting the same root once more is enough to fill the list anew from what is stored,
    // including the two types that were hidden.
    chooser.setRootNode(findNode(ns0(58)));
    QCOMPARE(entries(chooser), all);

    // The current type stays the answer when its namespace is cut off.
    chooser.setNodeId(machineType);
    chooser.setMaximumNamespaceIndex(0);
    // Unlike the rows, the answer does not bow to the limit. The list has four rows now, one more
    // than the three that the same limit left earlier, and the first is current.
    QCOMPARE(chooser.nodeId(), machineType);
    QCOMPARE(comboOf(chooser)->currentIndex(), 0);
    QCOMPARE(entries(chooser).size(), 4);
}

void TestDialogWidgetType::pickers()
{
    DialogWidgetType chooser(findNode(ns0(24)));
    QComboBox* combo = comboOf(chooser);
    QSignalSpy spy(&chooser, &DialogWidgetType::sigNodeIdChanged);
    // The Add row is the last one however many types stand above it, so its position is worked out
    // at each call.
    auto chooseAdd = [&] { combo->setCurrentIndex(combo->count() - 1); };
    combo->setCurrentIndex(3); // Double, the first choice: no signal yet
    QCOMPARE(spy.count(), 0);

    // The answer has to be waiting before the row is chosen, because the picker is asked while
    // setCurrentIndex() is still running.
    PickerStandIn::queue({true, ns0(8)});
    chooseAdd();
    QCOMPARE(PickerStandIn::requests().size(), 1);
    const NodePickerRequest request = PickerStandIn::requests().at(0);
    QCOMPARE(request.kind, NodePickerKind::Node);
    QCOMPARE(request.root, findNode(ns0(24)));
    // Without a limit set on the chooser, the picker is given the last index of the namespace
    // table, which is one less than the count.
    QCOMPARE(request.maxNamespaceIndex, quint16(namespaceCount() - 1));
    QCOMPARE(request.parent, &chooser);
    QCOMPARE(chooser.nodeId(), ns0(8));
    QCOMPARE(combo->currentText(), QStringLiteral("Int64"));
    QCOMPARE(spy.count(), 1);

    // Double has moved from row 3 to row 4, because accepting Int64 inserted a row at the front.
    combo->setCurrentIndex(4); // Double
    QCOMPARE(spy.count(), 2);

    struct Case
    {
        const char* name;
        PickerStandIn::Answer answer;
        bool factory;
    };
    // In each case the box must go back from the Add row to Double without a signal, since the
    // type has not changed.
    const Case unchanged[] = {
        {"cancelled", {false, UaNodeId()}, true},
        {"accepting the current type", {true, ns0(11)}, true},
        {"accepted without a node", {true, UaNodeId(), false}, true},
        {"no picker registered", {}, false},
    };
    for (const Case& c : unchanged) {
        if (!c.factory)
            PickerStandIn::uninstall();
        PickerStandIn::queue(c.answer);
        chooseAdd();
        QVERIFY2(combo->currentText() == QLatin1String("Double"), c.name);
        QVERIFY2(chooser.nodeId() == ns0(11), c.name);
        QVERIFY2(spy.count() == 2, c.name);
    }
    // The accepted request at the start and the first three cases make four. The case without a
    // picker leaves no record.
    QCOMPARE(PickerStandIn::requests().size(), 4);
}

void TestDialogWidgetType::addEntryOnly()
{
    DialogWidgetType chooser(findNode(ns0(44)));
    QComboBox* combo = comboOf(chooser);
    QCOMPARE(chooser.nodeId(), UaNodeId());
    // Choosing the only entry again still asks for the picker.
    PickerStandIn::queue({true, ns0(47)});
    // The only row is current already, so setCurrentIndex(0) would change nothing and emit
    // nothing. activated() is the signal that Qt sends when a user picks the same row again.
    emit combo->activated(0);
    QCOMPARE(PickerStandIn::requests().size(), 1);
    QCOMPARE(chooser.nodeId(), ns0(47));
    QCOMPARE(entries(chooser), (QStringList{"HasComponent", addReference}));
    // A root that starts without types still collects them, with the newest in the first row.
    chooser.setNodeId(ns0(46));
    QCOMPARE(entries(chooser), (QStringList{"HasProperty", "HasComponent", addReference}));
}

void TestDialogWidgetType::givenTypes_data()
{
    QTest::addColumn<quint32>("root");
    // A value of -1 stands for no limit, since 0 is a limit in its own right.
    QTest::addColumn<int>("limit");
    QTest::addColumn<UaNodeId>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("announced");

    const UaNodeId diType(6244, TypeModels::diIndex()); // a DataType of DI
    QTest::newRow("listed") << 24u << -1 << ns0(11) << "Double" << true;
    QTest::newRow("inserted") << 24u << -1 << ns0(8) << "Int64" << true;
    // There is no node to take a name from, so the row shows the id itself, and the change is not
    // announced.
    QTest::newRow("not loaded") << 24u << -1 << ns0(999999) << "i=999999" << false;
    // A loaded node outside the tree is shown by name and announced, but it must stay out of the
    // recent types.
    QTest::newRow("outside the tree") << 24u << -1 << ns0(58) << "BaseObjectType" << true;
    // "%di" is a placeholder that the test replaces by the display name of the node.
    QTest::newRow("above the namespace limit") << 24u << 0 << diType << "%di" << true;
    // The null id gets a visible row of its own when the list has types. In the next data row,
    // where the Add row stands alone, the box simply stays on that.
    QTest::newRow("null in a data-type chooser") << 24u << -1 << UaNodeId() << "i=0" << false;
    QTest::newRow("null with the Add entry only") << 44u << -1 << UaNodeId() << addReference << false;
    QTest::newRow("inserted with the Add entry only") << 44u << -1 << ns0(47) << "HasComponent" << true;
}

void TestDialogWidgetType::givenTypes()
{
    QFETCH(quint32, root);
    QFETCH(int, limit);
    QFETCH(UaNodeId, id);
    QFETCH(QString, text);
    QFETCH(bool, announced);

    if (text == QLatin1String("%di"))
        text = findNode(id)->displayName().text();
    DialogWidgetType chooser(findNode(ns0(root)));
    if (limit >= 0)
        chooser.setMaximumNamespaceIndex(quint16(limit));
    // The spy starts after the limit is set, so it counts what setNodeId() alone announces.
    QSignalSpy spy(&chooser, &DialogWidgetType::sigNodeIdChanged);
    chooser.setNodeId(id);
    QCOMPARE(chooser.nodeId(), id);
    QCOMPARE(comboOf(chooser)->currentText(), text);
    QCOMPARE(spy.count(), announced ? 1 : 0);
    if (announced)
        QCOMPARE(spy.at(0).at(0).value<UaNodeId>(), id);
    // Setting the same id again must change nothing, including for ids that are merely shown, and
    // must not announce it twice.
    chooser.setNodeId(id);
    QCOMPARE(chooser.nodeId(), id);
    QCOMPARE(spy.count(), announced ? 1 : 0);
    // A type that is only shown never enters the stored list.
    const bool listable = findNode(id) && id.namespaceIndex() <= chooser.maximumNamespaceIndex()
                          && RoDidiNode::subtypeIds(ns0(root), true).contains(id);
    // The conditions catch different rows: i=999999 and the null id are not loaded, the DI type is
    // above the limit of 0, and i=58 is no subtype of the data-type root. The listed and inserted
    // types pass them and are stored.
    QCOMPARE(chooser.recentTypes().contains(id), listable);
}

void TestDialogWidgetType::firstChoiceAfterConstruction()
{
    DialogWidgetType chooser(findNode(ns0(24)));
    QSignalSpy spy(&chooser, &DialogWidgetType::sigNodeIdChanged);
    // The first choice made in the box after construction takes effect but is not announced;
    // signals begin with the second one. setNodeId() differs, as its first call is announced.
    comboOf(chooser)->setCurrentIndex(2);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(chooser.nodeId(), ns0(7));
    comboOf(chooser)->setCurrentIndex(3);
    QCOMPARE(spy.count(), 1);
}

void TestDialogWidgetType::rootDeletedUnderLiveChooser()
{
    const quint16 ns = TypeModels::addNamespace(QStringLiteral("urn:test:deleted"));
    RoDidiNode* root = TypeModels::addType(RoDidiNode::DataType, UaNodeId(1, ns), QStringLiteral("Gone"), ns0(24));
    RoDidiNode* child = TypeModels::addType(RoDidiNode::DataType, UaNodeId(2, ns), QStringLiteral("GoneChild"),
                                            UaNodeId(1, ns));
    {
        // The inner scope makes the chooser end while its root is already gone, so the check
        // behind it also covers what the destructor stores.
        auto chooser = std::make_unique<DialogWidgetType>(root);
        chooser->setNodeId(UaNodeId(2, ns));
        // The root counts as a type of its own tree, so the model holds Gone in row 0 and
        // GoneChild in row 1.
        QCOMPARE(chooser->completerModel()->rowCount(), 2);
        // Both nodes go while the chooser is showing them, the child first. From here on the
        // chooser must not reach either of them through an old pointer.
        delete child;
        delete root;
        QCOMPARE(chooser->rootNode(), nullptr);
        // The answer is kept as an id and not as a node, so it outlives the node it names.
        QCOMPARE(chooser->nodeId(), UaNodeId(2, ns));
        // The list keeps the name until the next fill, but it names no type.
        QCOMPARE(chooser->completerModel()->nodeByName(QStringLiteral("GoneChild")), nullptr);
        // Row 1 is still there for GoneChild, but a font depends on the node, so the model must
        // answer with an invalid value.
        QVERIFY(!chooser->completerModel()->data(chooser->completerModel()->index(1, 0), Qt::FontRole).isValid());
        // Types of other trees can still be set without a root. This one also gives the typed name
        // below something it could wrongly replace.
        chooser->setNodeId(ns0(7));
        comboOf(*chooser)->lineEdit()->setText(QStringLiteral("GoneChild"));
        emit comboOf(*chooser)->lineEdit()->editingFinished();
        QCOMPARE(chooser->nodeId(), ns0(7));
        chooser->setNodeId(ns0(6));
        QCOMPARE(chooser->nodeId(), ns0(6));
        // A picker needs a root to start from. With none left, choosing the Add row must not ask
        // for one.
        comboOf(*chooser)->setCurrentIndex(comboOf(*chooser)->count() - 1);
        QVERIFY(PickerStandIn::requests().isEmpty());
    }
    // GoneChild was chosen before its root went away, yet neither list nor choice may reach the
    // settings under that name.
    QVERIFY(!settingsText().contains("Gone"));
}

QUORVELLE_TEST_MAIN(TestDialogWidgetType)
#include "tst_dialogwidgettype.moc"
