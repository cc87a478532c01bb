#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "fieldprobe.h"
#include "pickerstandin.h"
#include "testmain.h"
#include "typemodels.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/fields/dialogwidgettypeitalicabstract.h"
#include "widgets/fields/dialogwidgettypenulldatatype.h"
#include "widgets/fields/typecompletermodel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using TypeModels::ns0;

using FieldProbe::comboOf;
using FieldProbe::entries;
using FieldProbe::settingsText;

namespace {

// The wording depends on the chooser as well as the root: over i=47 the italic chooser is expected
// to end with this text, the plain one with "<Add Reference Type ...>".
const QString addOther = QStringLiteral("<Add another node ...>");

// Makes BaseDataType concrete while it lives.
class ConcreteBaseDataType
{
public:
    // The node belongs to the shared model, so the changed flag is seen by every chooser until the
    // destructor runs. The models must be loaded first, because the result of findNode() is
    // dereferenced at once.
    ConcreteBaseDataType() { findNode(ns0(24))->setIsAbstract(false); }
    // Sets the flag to true instead of a remembered value, which fits only a node that was
    // abstract before.
    ~ConcreteBaseDataType() { findNode(ns0(24))->setIsAbstract(true); }
};

} // namespace

class TestDialogWidgetTypeKinds : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void doubleRootDefaults_data();
    void doubleRootDefaults();
    void doubleRootStores();
    void italicRestore();
    void nonAbstractTakesTypedAbstract();
    void hasComponentItalic();
    void pickerKinds();
    void nullChooser();
    void nullChooserStore();
    void givenTypes_data();
    void givenTypes();
};

void TestDialogWidgetTypeKinds::initTestCase()
{
    // Isolation comes before any chooser exists, since choosers read and write the settings file.
    // If either check fails, Qt Test runs none of the test functions.
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(TypeModels::loadStandardModels());
}

void TestDialogWidgetTypeKinds::init()
{
    // Several rows use the same settings group, such as [BaseDataType]. A list left by one row
    // would be restored in the next and replace the defaults that it expects.
    UserSettingsFile::remove();
    PickerStandIn::clear();
    PickerStandIn::install();
}

void TestDialogWidgetTypeKinds::doubleRootDefaults_data()
{
    QTest::addColumn<quint32>("root");
    // A second root of 0 stands for no second root and becomes a null pointer in the test.
    QTest::addColumn<quint32>("second");
    QTest::addColumn<bool>("concreteBaseDataType");
    // The settings group is the name of the first root followed by that of the second, if there is
    // one: 58 and 61 give "BaseObjectTypeFolderType".
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("texts");

    // An abstract root that stands alone is still listed, so that the combo box has something to
    // show.
    QTest::newRow("abstract root") << 24u << 0u << false << "BaseDataType" << QStringList{"BaseDataType", addOther};
    // The same root without its abstract flag gets a list of common types, and the root itself is
    // not in it.
    QTest::newRow("the i=24 list") << 24u << 0u << true << "BaseDataType"
                                   << QStringList{"Double", "UInt32", "String", "Boolean", addOther};
    QTest::newRow("the i=58 list") << 58u << 0u << false << "BaseObjectType"
                                   << QStringList{"BaseObjectType", "FolderType", "StateType", "BaseEventType",
                                                  addOther};
    // With a second root the longer list for i=58 is not used; the concrete roots themselves are
    // the defaults.
    QTest::newRow("two concrete roots") << 58u << 61u << false << "BaseObjectTypeFolderType"
                                        << QStringList{"BaseObjectType", "FolderType", addOther};
    QTest::newRow("abstract second root") << 58u << 62u << false << "BaseObjectTypeBaseVariableType"
                                          << QStringList{"BaseObjectType", addOther};
    // Here the abstract first root is dropped, unlike in the first row, because the second root
    // can fill the list.
    QTest::newRow("abstract root, concrete second") << 24u << 6u << false << "BaseDataTypeInt32"
                                                    << QStringList{"Int32", addOther};
    QTest::newRow("other concrete root") << 2004u << 0u << false << "ServerType"
                                         << QStringList{"ServerType", addOther};
}

void TestDialogWidgetTypeKinds::doubleRootDefaults()
{
    QFETCH(quint32, root);
    QFETCH(quint32, second);
    QFETCH(bool, concreteBaseDataType);
    QFETCH(QString, group);
    QFETCH(QStringList, texts);

    // Declared outside the chooser's block, so the flag stays changed until the chooser is
    // destroyed. It is also put back when a failing QCOMPARE returns early, which keeps later rows
    // independent.
    std::unique_ptr<ConcreteBaseDataType> concrete;
    if (concreteBaseDataType)
        concrete = std::make_unique<ConcreteBaseDataType>();
    {
        DialogWidgetTypeDoubleRoot chooser(findNode(ns0(root)), second ? findNode(ns0(second)) : nullptr);
        QCOMPARE(entries(chooser), texts);
        QCOMPARE(comboOf(chooser)->currentIndex(), 0);
        QVERIFY(PickerStandIn::requests().isEmpty());
    }
    // Read only after the chooser is gone, so that everything it stores on destruction is in the
    // file.
    const QByteArray ini = settingsText();
    // The closing bracket and line break make the match exact: [BaseDataType] does not match
    // [BaseDataTypeInt32]. The file text is passed as the message shown on failure.
    QVERIFY2(ini.contains(QStringLiteral("[%1]\n").arg(group).toUtf8()), ini);
    QVERIFY(ini.contains(QStringLiteral("\n%1List=").arg(group).toUtf8()));
    QVERIFY(ini.contains(QStringLiteral("\n%1Index=").arg(group).toUtf8()));
}

void TestDialogWidgetTypeKinds::doubleRootStores()
{
    const UaNodeId deviceType(1002, TypeModels::diIndex());
    {
        DialogWidgetTypeDoubleRoot chooser(findNode(ns0(24)), findNode(ns0(58)));
        QSignalSpy spy(&chooser, &DialogWidgetType::sigNodeIdChanged);
        chooser.setNodeId(deviceType); // below the second root
        chooser.setNodeId(ns0(6));     // below the first
        QCOMPARE(chooser.nodeId(), ns0(6));
        // The latest choice comes first, so Int32 stands before the device type. Only these two
        // are compared, because default entries may follow them.
        QCOMPARE(entries(chooser).mid(0, 2), (QStringList{"Int32", findNode(deviceType)->displayName().text()}));
        // Names from both trees must resolve in one completer: FolderType lies below i=58, Int32
        // below i=24.
        QCOMPARE(chooser.completerModel()->nodeByName(QStringLiteral("FolderType")), findNode(ns0(61)));
        QCOMPARE(chooser.completerModel()->nodeByName(QStringLiteral("Int32")), findNode(ns0(6)));

        // Re-rooting stores under the old group and announces nothing.
        const int announced = spy.count();
        chooser.setRootNodes(findNode(ns0(58)), nullptr);
        QCOMPARE(spy.count(), announced);
        // The chooser is still alive here, so the group can only have been written by a call made
        // during its lifetime, not by its destructor.
        QVERIFY(settingsText().contains("[BaseDataTypeBaseObjectType]"));
        QCOMPARE(entries(chooser).last(), addOther);
        // Going back to the first pair of roots must bring back Int32 from what was stored under
        // that pair, again without a signal.
        chooser.setRootNodes(findNode(ns0(24)), findNode(ns0(58)));
        QCOMPARE(chooser.nodeId(), ns0(6));
        QCOMPARE(spy.count(), announced);
    }
    DialogWidgetTypeDoubleRoot again(findNode(ns0(24)), findNode(ns0(58)));
    QCOMPARE(again.recentTypes().mid(0, 2), (QList<UaNodeId>{ns0(6), deviceType}));
    QCOMPARE(again.nodeId(), ns0(6));
    // The single-root store of the first root runs as well.
    QVERIFY(settingsText().contains("[BaseDataType]"));
}

void TestDialogWidgetTypeKinds::italicRestore()
{
    // The stored list mixes concrete types (11, 6), abstract ones (26, 27), a duplicate (11) and a
    // type outside the tree (58). Restoring drops the second 11 and 58 and puts the concrete types
    // first, which gives 11, 6, 26, 27.
    UserSettingsFile::write(QByteArray("[BaseDataType]\nBaseDataTypeList=i=26, i=11, i=27, i=6, i=11, i=58\n"
                                       "BaseDataTypeIndex=i=6\n"));
    {
        DialogWidgetTypeItalicAbstract chooser(findNode(ns0(24)));
        // The abstract types i=26 and i=27 are remembered but not shown, so the combo box is
        // shorter than recentTypes().
        QCOMPARE(entries(chooser), (QStringList{"Double", "Int32", "<Add Data Type ...>"}));
        QCOMPARE(chooser.recentTypes(), (QList<UaNodeId>{ns0(11), ns0(6), ns0(26), ns0(27)}));
        QCOMPARE(chooser.nodeId(), ns0(6));
        // An abstract type chosen again shows again.
        chooser.setNodeId(ns0(26));
        QCOMPARE(entries(chooser), (QStringList{"Number", "Double", "Int32", "<Add Data Type ...>"}));
    }
    const QByteArray ini = settingsText();
    // Choosing i=26 moves it to the front of 11, 6, 26, 27, and the hidden i=27 is written back
    // too. The ids come out quoted although the input had no quotes, so reading has to cope with
    // both forms.
    QVERIFY2(ini.contains("BaseDataTypeList=\"i=26\", \"i=11\", \"i=6\", \"i=27\"\n"), ini);
    QVERIFY(ini.contains("BaseDataTypeIndex=\"i=26\"\n"));
    // The search is case-sensitive and rules out keys that start with a small letter.
    QVERIFY(!ini.contains("baseData"));
}

void TestDialogWidgetTypeKinds::nonAbstractTakesTypedAbstract()
{
    DialogWidgetTypeNonAbstract chooser(findNode(ns0(58)));
    QSignalSpy spy(&chooser, &DialogWidgetType::sigNodeIdChanged);
    const UaNodeId baseInterface(17602, 0);
    // Confirms the premise: with a concrete type the rest would pass without testing anything
    // about abstract ones.
    QVERIFY(findNode(baseInterface)->isAbstract());
    QLineEdit* edit = comboOf(chooser)->lineEdit();
    edit->setText(QStringLiteral("BaseInterfaceType"));
    // setText() does not emit editingFinished, so the signal that follows Return or a loss of
    // focus is sent by hand.
    emit edit->editingFinished();
    QCOMPARE(chooser.nodeId(), baseInterface);
    QCOMPARE(spy.count(), 1);
    // A concrete type in between makes the next abstract one a real change.
    chooser.setNodeId(ns0(61));
    const UaNodeId abstractEvent(2052, 0); // AuditEventType
    QVERIFY(findNode(abstractEvent) && findNode(abstractEvent)->isAbstract());
    chooser.setNodeId(abstractEvent);
    QCOMPARE(chooser.nodeId(), abstractEvent);
    QCOMPARE(comboOf(chooser)->currentText(), findNode(abstractEvent)->displayName().text());
}

void TestDialogWidgetTypeKinds::hasComponentItalic()
{
    // Both choosers start from the same stored i=49. The plain one restores it as
    // HasOrderedComponent, while the italic one is expected to show its root.
    UserSettingsFile::write(QByteArray("[HasComponent]\nHasComponentList=i=49\n"));
    DialogWidgetTypeItalicAbstract italic(findNode(ns0(47)));
    QCOMPARE(entries(italic), (QStringList{"HasComponent", addOther}));
    DialogWidgetType plain(findNode(ns0(47)));
    QCOMPARE(entries(plain), (QStringList{"HasOrderedComponent", "<Add Reference Type ...>"}));
}

void TestDialogWidgetTypeKinds::pickerKinds()
{
    struct Case
    {
        std::function<DialogWidgetType*()> make;
        NodePickerKind kind;
        quint32 root;
    };
    const Case cases[] = {
        {[] { return new DialogWidgetTypeDoubleRoot(findNode(ns0(58)), findNode(ns0(62))); },
         NodePickerKind::DoubleRoot, 58},
        {[] { return new DialogWidgetTypeDoubleItalic(findNode(ns0(58)), findNode(ns0(62))); },
         NodePickerKind::DoubleItalic, 58},
        {[] { return new DialogWidgetTypeItalicAbstract(findNode(ns0(58))); }, NodePickerKind::ItalicAbstract, 58},
        {[] { return new DialogWidgetTypeNonAbstract(findNode(ns0(58))); }, NodePickerKind::NonAbstract, 58},
        {[] { return new DialogWidgetTypeNullDataType; }, NodePickerKind::DoubleItalic, 24},
    };
    for (const Case& c : cases) {
        // init() runs once for the whole function, so the loop clears the requests itself;
        // otherwise the second case would count two.
        PickerStandIn::clear();
        std::unique_ptr<DialogWidgetType> chooser(c.make());
        chooser->setMaximumNamespaceIndex(1);
        // The answer must be queued before the index changes, because selecting the last entry
        // asks the picker at once.
        PickerStandIn::queue({true, ns0(61)});
        // The add entry is the last one, so for the list "NULL", "<Add another node ...>" this
        // selects index 1.
        comboOf(*chooser)->setCurrentIndex(comboOf(*chooser)->count() - 1);
        QCOMPARE(PickerStandIn::requests().size(), 1);
        const NodePickerRequest request = PickerStandIn::requests().at(0);
        QCOMPARE(request.kind, c.kind);
        QCOMPARE(request.root, findNode(ns0(c.root)));
        QCOMPARE(request.maxNamespaceIndex, quint16(1));
        QCOMPARE(request.parent, chooser.get());
        if (c.kind == NodePickerKind::DoubleRoot || (c.kind == NodePickerKind::DoubleItalic && c.root == 58))
            QCOMPARE(request.secondRoot, findNode(ns0(62)));
        // Only the NULL chooser has root 24 here. Its second root is a real node named "NULL", not
        // a null pointer.
        if (c.root == 24) {
            QVERIFY(request.secondRoot);
            QCOMPARE(request.secondRoot->displayName().text(), QStringLiteral("NULL"));
        }
    }
}

void TestDialogWidgetTypeKinds::nullChooser()
{
    {
        DialogWidgetTypeNullDataType chooser;
        QCOMPARE(entries(chooser), (QStringList{"NULL", addOther}));
        QCOMPARE(chooser.nodeId(), UaNodeId());
        QSignalSpy spy(&chooser, &DialogWidgetType::sigNodeIdChanged);
        // The null NodeId is already chosen at the start, so setting it again must not send a
        // signal.
        chooser.setNodeId(UaNodeId());
        QCOMPARE(comboOf(chooser)->currentIndex(), 0);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(chooser.nodeId(), UaNodeId());
    }
    DialogWidgetTypeNullDataType chooser;
    // Six different types push NULL out of the list, so the next choice of the null NodeId has to
    // insert it again at the front.
    for (quint32 id : {6u, 7u, 8u, 9u, 10u, 11u})
        chooser.setNodeId(ns0(id));
    QVERIFY(!entries(chooser).contains(QStringLiteral("NULL")));
    QSignalSpy spy(&chooser, &DialogWidgetType::sigNodeIdChanged);
    chooser.setNodeId(UaNodeId());
    QCOMPARE(entries(chooser).first(), QStringLiteral("NULL"));
    QCOMPARE(comboOf(chooser)->currentIndex(), 0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<UaNodeId>(), UaNodeId());
    QCOMPARE(chooser.nodeId(), UaNodeId());
    // A type is chosen as in every chooser; the null NodeId then again.
    chooser.setNodeId(ns0(12));
    QCOMPARE(chooser.nodeId(), ns0(12));
    chooser.setNodeId(UaNodeId());
    QCOMPARE(chooser.nodeId(), UaNodeId());
    QCOMPARE(comboOf(chooser)->currentText(), QStringLiteral("NULL"));
}

void TestDialogWidgetTypeKinds::nullChooserStore()
{
    {
        DialogWidgetTypeNullDataType chooser;
        chooser.setNodeId(ns0(12));
    }
    const QByteArray ini = settingsText();
    // Matched as one run of text, so the order of the lines counts as well. The null NodeId is
    // stored as i=0.
    QVERIFY2(ini.contains("[BaseDataTypeNULL]\nBaseDataTypeNULLIndex=\"i=12\"\n"
                          "BaseDataTypeNULLList=\"i=12\", \"i=0\"\n"),
             ini);
    // Unlike the chooser with two roots, this one must not write a group for its first root alone.
    QVERIFY(!ini.contains("[BaseDataType]"));
    DialogWidgetTypeNullDataType again;
    QCOMPARE(entries(again), (QStringList{"String", "NULL", addOther}));
    QCOMPARE(again.nodeId(), ns0(12));
}

void TestDialogWidgetTypeKinds::givenTypes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<UaNodeId>("id");
    QTest::addColumn<QString>("text");

    // 0 two-root over BaseObjectType and BaseVariableType, 1 italic over
    // BaseObjectType, 2 the NULL chooser.
    QTest::newRow("two roots, second tree") << 0 << ns0(68) << "PropertyType";
    // A type outside the chooser's trees is accepted when it is set by code; the roots do not
    // restrict setNodeId().
    QTest::newRow("two roots, outside both") << 0 << ns0(6) << "Int32";
    // Without a node there is no display name, so the text falls back to the NodeId itself and
    // nodeId() still returns what was given.
    QTest::newRow("two roots, not loaded") << 0 << ns0(999999) << "i=999999";
    QTest::newRow("italic, abstract") << 1 << ns0(17602) << "BaseInterfaceType";
    QTest::newRow("italic, outside") << 1 << ns0(6) << "Int32";
    QTest::newRow("NULL chooser, null") << 2 << UaNodeId() << "NULL";
    QTest::newRow("NULL chooser, type") << 2 << ns0(8) << "Int64";
    QTest::newRow("NULL chooser, outside") << 2 << ns0(58) << "BaseObjectType";
    QTest::newRow("NULL chooser, not loaded") << 2 << ns0(999999) << "i=999999";
}

void TestDialogWidgetTypeKinds::givenTypes()
{
    QFETCH(int, kind);
    QFETCH(UaNodeId, id);
    QFETCH(QString, text);

    std::unique_ptr<DialogWidgetType> chooser;
    if (kind == 0)
        chooser = std::make_unique<DialogWidgetTypeDoubleRoot>(findNode(ns0(58)), findNode(ns0(62)));
    else if (kind == 1)
        chooser = std::make_unique<DialogWidgetTypeItalicAbstract>(findNode(ns0(58)));
    else
        chooser = std::make_unique<DialogWidgetTypeNullDataType>();
    chooser->setNodeId(id);
    QCOMPARE(chooser->nodeId(), id);
    QCOMPARE(comboOf(*chooser)->currentText(), text);
    // The spy is attached after the first call, so it sees only the repeated one, which must stay
    // silent even for ids without a node.
    QSignalSpy spy(chooser.get(), &DialogWidgetType::sigNodeIdChanged);
    chooser->setNodeId(id);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(chooser->nodeId(), id);
}

// The test class is declared in a source file, so the moc output has to be included below for its
// meta object to be built.
QUORVELLE_TEST_MAIN(TestDialogWidgetTypeKinds)
#include "tst_dialogwidgettypekinds.moc"
