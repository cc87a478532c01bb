/*
 * Checks which references DialogCheck lets a user add between two nodes, and the exact text it
 * gives when it refuses. The table in addReference_data() feeds addReference(), which compares the
 * message and then the reference lists of both nodes. The base model is loaded once, while the
 * user model is rebuilt before each test and row, so a reference made by one row is gone in the
 * next. Smaller tests look at the loop search, the subtype search and the moment at which the list
 * for Views is taken.
 */
#include "dialogs/dialogcheck.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "referencerulesfixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QtTest>

using namespace ReferenceRulesFixture;

namespace {

// Ends in a blank because reasons are appended to it. Several can follow one another, and many end
// in a blank of their own, so the texts must be kept character for character.
const QString NotAllowed = QStringLiteral("Failed: Reference type not allowed. ");
const QString Loop = QStringLiteral(
    "Failed: (Subtype of) HasChild Reference not allowed here, because this reference would create a loop. ");
const QString Identical = QStringLiteral("Failed: Source and target identical.");

// The references that link source and target with the type, in the source's
// list and in the target's.
QList<UaReference*> linking(const RoDidiNode* holder, const RoDidiNode* source, const RoDidiNode* target,
                            const UaNodeId& type)
{
    // The holder says whose list is searched: pass the source for its own entry or the target for
    // the entry at the other end. Source and target fix the direction, so a reference the other
    // way round is not counted.
    QList<UaReference*> found;
    for (const QPointer<UaReference>& entry : holder->references()) {
        UaReference* r = entry.data();
        if (r && r->source().data() == source && r->target().data() == target && r->referenceTypeId() == type)
            found.append(r);
    }
    return found;
}

} // namespace

class TestDialogCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(loadBaseModel()); }

    void init() { buildUserModel(); }

    void addReference_data()
    {
        // Source and target are names the fixture resolves, or ids of base nodes such as 78. The
        // type is an id in the base namespace, or with u: in front one of the user model. An empty
        // result means no complaint; together with created false it means the reference was there
        // already.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("result");
        // Whether a new reference is in both lists afterwards.
        QTest::addColumn<bool>("created");

        // The at-most-one and only-these lists.
        QTest::newRow("second HasTypeDefinition of an Object")
            << "Pump" << "PumpType" << "40" << NotAllowed + "Source is already source of a reference with this type, "
                                                            "but only one is allowed. "
            << false;
        QTest::newRow("second HasTypeDefinition of a Variable")
            << "Speed" << "SpeedType" << "40" << NotAllowed + "Source is already source of a reference with this "
                                                              "type, but only one is allowed. "
            << false;
        QTest::newRow("second HasModellingRule of a Method")
            << "Start" << "80" << "37" << NotAllowed + "Source is already source of a reference with this type, "
                                                       "but only one is allowed. "
            << false;
        // A ReferenceType, DataType or View may not be the source of just any reference. Feeds is
        // refused a component but may have a property, as the next row shows; the View Overview is
        // tested for a similar split.
        QTest::newRow("HasComponent from a ReferenceType")
            << "Feeds" << "Pump" << "47" << NotAllowed + "Reference type is not allowed for this source. " << false;
        QTest::newRow("HasProperty from a ReferenceType") << "Feeds" << "Level" << "46" << "" << true;
        QTest::newRow("HasComponent from a DataType")
            << "Settings" << "Pump" << "47" << NotAllowed + "Reference type is not allowed for this source. " << false;
        QTest::newRow("HasTypeDefinition from a View")
            << "Overview" << "PumpType" << "40" << NotAllowed + "Reference type is not allowed for this source. "
            << false;
        QTest::newRow("HasProperty from a View") << "Overview" << "Level" << "46" << "" << true;

        // What addReference finds itself.
        QTest::newRow("type not loaded") << "Pump" << "Valve" << "u:9999" << "Failed: Reference type not found."
                                         << false;
        QTest::newRow("abstract type") << "Pump" << "Valve" << "33" << "Failed: Reference type is abstract." << false;
        // Speed is a component of Pump already. Asking again is not an error, but no second
        // reference may be made, hence empty text and false.
        QTest::newRow("equal reference already there") << "Pump" << "Speed" << "47" << "" << false;
        QTest::newRow("no rule for FromState") << "Pump" << "Valve" << "51" << "" << true;

        // Loops: A has the component B, B the property C.
        QTest::newRow("HasComponent closing a loop") << "C" << "A" << "47" << Loop << false;
        // C and A are already joined by A to B to C. HasComponent from C to A would close the
        // ring, but Organizes is not a kind of HasChild, so the same two nodes pass with it.
        QTest::newRow("Organizes along a HasChild loop") << "C" << "A" << "35" << "" << true;
        // X and Y form a ring that does not contain Pump. The search has to come to an end there
        // and must not blame the new reference, which adds no ring through Pump.
        QTest::newRow("into a HasComponent cycle elsewhere") << "Pump" << "X" << "47" << "" << true;
        // Three kinds of self reference. Pump has a parent and children and gets the loop text;
        // Valve alone and Plant with Organizes get the text about identical nodes.
        QTest::newRow("self HasComponent with parent and children") << "Pump" << "Pump" << "47" << Loop << false;
        QTest::newRow("self HasComponent of a lone node") << "Valve" << "Valve" << "47" << Identical << false;
        QTest::newRow("self Organizes of a folder") << "Plant" << "Plant" << "35" << Identical << false;

        // 35 Organizes
        QTest::newRow("Organizes from a folder") << "Plant" << "Valve" << "35" << "" << true;
        QTest::newRow("Organizes from a View") << "Overview" << "Speed" << "35" << "" << true;
        QTest::newRow("Organizes from a Variable")
            << "Speed" << "Valve" << "35" << NotAllowed + "Source has wrong nodeClass. " << false;
        QTest::newRow("Organizes from a plain Object")
            << "Pump" << "Valve" << "35" << NotAllowed + "Source is not (a subtype of) FolderType. " << false;
        // 36 HasEventSource
        QTest::newRow("HasEventSource from a notifier") << "Notifier" << "Valve" << "36" << "" << true;
        QTest::newRow("HasEventSource from an ObjectType")
            << "PumpType" << "Valve" << "36" << NotAllowed + "Source has wrong nodeClass (Object). " << false;
        // Pump and Notifier are both Objects; what sets them apart is the event bit, so the class
        // test alone would not refuse this row.
        QTest::newRow("HasEventSource without the event bit")
            << "Pump" << "Valve" << "36" << NotAllowed + "SubscribeToEventsBit is not set in source. " << false;
        // 37 HasModellingRule
        QTest::newRow("HasModellingRule to Mandatory") << "Level" << "78" << "37" << "" << true;
        QTest::newRow("HasModellingRule from an ObjectType")
            << "PumpType" << "78" << "37" << NotAllowed + "Source has wrong nodeClass. " << false;
        QTest::newRow("HasModellingRule to a Variable")
            << "Level" << "Speed" << "37" << NotAllowed + "Target's nodeClass is not Object. " << false;
        QTest::newRow("HasModellingRule to a plain Object")
            << "Level" << "Valve" << "37"
            << NotAllowed + "Target's typeDefinition is not (a subtype of) ModellingRule, but BaseObjectType" << false;
        // The message ends with the name of the target's type. Valve above gives BaseObjectType,
        // while Untyped has no type definition, so nothing follows the last blank.
        QTest::newRow("HasModellingRule to an untyped Object")
            << "Level" << "Untyped" << "37"
            << NotAllowed + "Target's typeDefinition is not (a subtype of) ModellingRule, but " << false;
        // 38 HasEncoding
        QTest::newRow("HasEncoding to an encoding") << "Settings" << "Encoding" << "38" << "" << true;
        // Three conditions are tried here: class of the source, class of the target, type of the
        // target. Each refusing row meets the conditions before its own, so the text tells which
        // one failed.
        QTest::newRow("HasEncoding from an Object")
            << "Pump" << "Encoding" << "38" << NotAllowed + "Source has wrong nodeClass (DataType). " << false;
        QTest::newRow("HasEncoding to a Variable")
            << "Settings" << "Speed" << "38" << NotAllowed + "Target has wrong nodeClass (Object). " << false;
        QTest::newRow("HasEncoding to a plain Object")
            << "Settings" << "Valve" << "38" << NotAllowed + "Target has wrong DataType (DataTypeEncodingType). "
            << false;
        // 39 HasDescription
        QTest::newRow("HasDescription to a description") << "Encoding" << "Description" << "39" << "" << true;
        QTest::newRow("HasDescription from a Variable")
            << "Speed" << "Description" << "39" << NotAllowed + "Source has wrong nodeClass (Object). " << false;
        // Here it is the source that must be an encoding. Valve is an Object and passes the class
        // test, then fails by its type; a plain Variable as the target fails the same way below.
        QTest::newRow("HasDescription from a plain Object")
            << "Valve" << "Description" << "39"
            << NotAllowed + "Source has wrong DataType (DataTypeEncodingType). " << false;
        QTest::newRow("HasDescription to an Object")
            << "Encoding" << "Valve" << "39" << NotAllowed + "Target has wrong nodeClass (Variable). " << false;
        QTest::newRow("HasDescription to a plain Variable")
            << "Encoding" << "Speed" << "39" << NotAllowed + "Target has wrong DataType (DataTypeDescriptionType). "
            << false;
        // 40 HasTypeDefinition
        QTest::newRow("HasTypeDefinition of an Object") << "Untyped" << "PumpType" << "40" << "" << true;
        // Level has no type definition yet, nor has Untyped above. Pump and Speed could not be
        // used for these rows, because they have one already and a second is refused.
        QTest::newRow("HasTypeDefinition of a Variable") << "Level" << "SpeedType" << "40" << "" << true;
        QTest::newRow("HasTypeDefinition from an ObjectType")
            << "PumpType" << "MotorType" << "40" << NotAllowed + "Source has wrong nodeClass. " << false;
        QTest::newRow("HasTypeDefinition from a Method")
            << "Start" << "PumpType" << "40" << NotAllowed + "Source has wrong nodeClass. " << false;
        QTest::newRow("Object typed by a VariableType")
            << "Untyped" << "SpeedType" << "40" << NotAllowed + "Target has not nodeClass ObjectType. " << false;
        QTest::newRow("Variable typed by an ObjectType")
            << "Level" << "PumpType" << "40" << NotAllowed + "Target has not nodeClass VariableType. " << false;
        // 41 GeneratesEvent
        QTest::newRow("GeneratesEvent of an ObjectType") << "PumpType" << "AlarmType" << "41" << "" << true;
        QTest::newRow("GeneratesEvent of a Method") << "Start" << "2041" << "41" << "" << true;
        QTest::newRow("GeneratesEvent from an Object")
            << "Pump" << "AlarmType" << "41"
            << NotAllowed + "Source has wrong nodeClass (ObjectType, VariableType, Method). " << false;
        QTest::newRow("GeneratesEvent to a plain ObjectType")
            << "PumpType" << "MotorType" << "41" << NotAllowed + "Target does not represent EventTypes" << false;
        // A Variable fails on both counts, and both reasons are reported in one message. The row
        // above has the right class and gets the second reason alone.
        QTest::newRow("GeneratesEvent to a Variable")
            << "PumpType" << "Speed" << "41"
            << NotAllowed + "Target has wrong nodeClass (ObjectType). Target does not represent EventTypes" << false;
        // 45 HasSubtype
        QTest::newRow("HasSubtype between ObjectTypes") << "PumpType" << "DriveType" << "45" << "" << true;
        QTest::newRow("HasSubtype from an Object")
            << "Pump" << "Valve" << "45" << NotAllowed + "Source has wrong nodeClass. " << false;
        QTest::newRow("HasSubtype to a VariableType")
            << "PumpType" << "SpeedType" << "45" << NotAllowed + "Source and target must have the same nodeClass. "
            << false;
        // 46 HasProperty
        QTest::newRow("HasProperty to a Variable") << "Pump" << "Level" << "46" << "" << true;
        QTest::newRow("HasProperty to an Object")
            << "Pump" << "Valve" << "46" << NotAllowed + "Target of HasProperty has to be a node with nodeClass "
                                                         "Variable. "
            << false;
        QTest::newRow("HasProperty from a property")
            << "Serial" << "Level" << "46"
            << NotAllowed + "Source is already a property and properties must not have properties. " << false;
        // Both ends are wrong here, and the reasons are joined with the one about the target
        // first. Earlier rows show each of them alone.
        QTest::newRow("HasProperty from a property to an Object")
            << "Serial" << "Valve" << "46"
            << NotAllowed + "Target of HasProperty has to be a node with nodeClass Variable. Source is already a "
                            "property and properties must not have properties. "
            << false;
        // Another namespace's type numbered 46 follows the HasProperty row.
        QTest::newRow("own type 46 to a Variable") << "Pump" << "Level" << "u:46" << "" << true;
        QTest::newRow("own type 46 to an Object")
            << "Pump" << "Valve" << "u:46" << NotAllowed + "Target of HasProperty has to be a node with nodeClass "
                                                           "Variable. "
            << false;
        // 47 HasComponent
        QTest::newRow("HasComponent between Objects") << "Pump" << "Valve" << "47" << "" << true;
        QTest::newRow("HasComponent from an ObjectType to a Method") << "PumpType" << "Start" << "47" << "" << true;
        // Speed as source is fine for the Variable Level and refused for the Object Valve two rows
        // below, so source and target are judged together.
        QTest::newRow("HasComponent from a data variable") << "Speed" << "Level" << "47" << "" << true;
        QTest::newRow("HasComponent from a VariableType") << "SpeedType" << "Level" << "47" << "" << true;
        QTest::newRow("HasComponent from a Variable to an Object")
            << "Speed" << "Valve" << "47" << NotAllowed + "Source has wrong nodeClass, neither Object nor ObjectType. "
            << false;
        QTest::newRow("HasComponent from a property")
            << "Serial" << "Level" << "47"
            << NotAllowed + "Source has wrong nodeClass, neither Object nor ObjectType nor VariableType. And it is "
                            "not a DataVariable. "
            << false;
        QTest::newRow("HasComponent to an ObjectType")
            << "Pump" << "PumpType" << "47"
            << NotAllowed + "Target has wrong nodeClass, neither Object nor Method nor Variable. " << false;
        // 48 HasNotifier
        QTest::newRow("HasNotifier from a notifier") << "Notifier" << "Valve" << "48" << "" << true;
        QTest::newRow("HasNotifier from a View") << "Overview" << "Valve" << "48" << "" << true;
        QTest::newRow("HasNotifier from a Variable")
            << "Speed" << "Valve" << "48" << NotAllowed + "Source has wrong nodeClass (Object or View). " << false;
        QTest::newRow("HasNotifier without the event bit")
            << "Pump" << "Valve" << "48" << NotAllowed + "SubscribeToEventsBit is not set in source. " << false;
        // 50 HasModelParent (the base model names its node Decimal).
        QTest::newRow("HasModelParent from an Object") << "Pump" << "Valve" << "50" << "" << true;
        QTest::newRow("HasModelParent from an ObjectType")
            << "PumpType" << "Valve" << "50" << NotAllowed + "Source has wrong nodeClass. " << false;
    }

    // The result text, and both reference lists: unchanged after a refusal,
    // with the one new reference at both ends after a success.
    void addReference()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, type);
        QFETCH(QString, result);
        QFETCH(bool, created);
        RoDidiNode* from = node(source);
        RoDidiNode* to = node(target);
        QVERIFY(from && to);
        const UaNodeId typeId = referenceType(type);
        // Taken before the call. A refusal, or a reference that was there already, must leave both
        // dumps exactly like this.
        const QStringList sourceBefore = referenceDump(from);
        const QStringList targetBefore = referenceDump(to);
        const qsizetype linksBefore = linking(from, from, to, typeId).size();

        DialogCheck check;
        QCOMPARE(check.addReference(from, to, typeId), result);

        QStringList sourceExpected = sourceBefore;
        QStringList targetExpected = targetBefore;
        if (created) {
            const QString typeText = typeId.toString();
            // One line per reference: an arrow for the direction, then the type and the other
            // node. The dumps are compared in sorted order, so the new line is appended and the
            // list sorted again.
            sourceExpected.append(QStringLiteral("-> %1 %2").arg(typeText, to->nodeId().toString()));
            if (from != to)
                targetExpected.append(QStringLiteral("<- %1 %2").arg(typeText, from->nodeId().toString()));
            sourceExpected.sort();
            targetExpected.sort();
            const QList<UaReference*> atSource = linking(from, from, to, typeId);
            QCOMPARE(atSource.size(), linksBefore + 1);
            // Both ends have to hold the same object, not two equal ones: the pointer found at the
            // source is looked for in the target's list.
            QVERIFY(linking(to, from, to, typeId).contains(atSource.last()));
        }
        QCOMPARE(referenceDump(from), sourceExpected);
        QCOMPARE(referenceDump(to), targetExpected);
    }

    void equalReferenceStaysSingle()
    {
        RoDidiNode* pump = node(QStringLiteral("Pump"));
        RoDidiNode* speed = node(QStringLiteral("Speed"));
        const UaNodeId hasComponent = referenceType(QStringLiteral("47"));
        DialogCheck check;
        QCOMPARE(check.addReference(pump, speed, hasComponent), QString());
        QCOMPARE(linking(pump, pump, speed, hasComponent).size(), 1);
        QCOMPARE(linking(speed, pump, speed, hasComponent).size(), 1);
    }

    void hasNoHasChildLoop_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("type");
        // True means the new reference would close no loop. Valve to itself counts as a loop here,
        // even though addReference() reports it with the text for identical nodes.
        QTest::addColumn<bool>("noLoop");
        QTest::newRow("C to A by HasComponent") << "C" << "A" << "47" << false;
        QTest::newRow("C to A by HasSubtype") << "C" << "A" << "45" << false;
        QTest::newRow("C to A by Organizes") << "C" << "A" << "35" << true;
        // A shortcut from A down to its grandchild C runs the same way as the path that exists, so
        // nothing is closed.
        QTest::newRow("A to C by HasComponent") << "A" << "C" << "47" << true;
        QTest::newRow("to itself") << "Valve" << "Valve" << "47" << false;
        QTest::newRow("into a cycle that misses the source") << "Pump" << "X" << "47" << true;
        // Y and X lie on the ring themselves, so the target leads back to the source; from Pump
        // the same target does not.
        QTest::newRow("into a cycle from inside it") << "Y" << "X" << "47" << false;
    }

    void hasNoHasChildLoop()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, type);
        QFETCH(bool, noLoop);
        DialogCheck check;
        QCOMPARE(check.hasNoHasChildLoop(node(source), node(target), referenceType(type)), noLoop);
    }

    void isSubtypeOf()
    {
        DialogCheck check;
        const UaNodeId folderType(61u, 0);
        // A type counts as its own subtype. The later checks look upwards: PumpType reaches 58,
        // but 58 does not reach the folder type, and DriveType has no way up to 58.
        QVERIFY(check.isSubtypeOf(folderType, folderType));
        QVERIFY(check.isSubtypeOf(UaNodeId(17591u, 0), folderType)); // DictionaryFolderType
        QVERIFY(check.isSubtypeOf(node(QStringLiteral("PumpType"))->nodeId(), UaNodeId(58u, 0)));
        QVERIFY(!check.isSubtypeOf(UaNodeId(58u, 0), folderType));
        QVERIFY(!check.isSubtypeOf(node(QStringLiteral("DriveType"))->nodeId(), UaNodeId(58u, 0)));
    }

    // The View list is what the address space held when the checker was made.
    void viewListIsASnapshot()
    {
        RoDidiNode* own = node(QStringLiteral("Feeds"));
        // Has to be made before Feeds is moved, since it keeps the list of that moment; the second
        // checker is made once the move is done.
        DialogCheck before;
        // Feeds becomes hierarchical only now.
        delete own->takeReference(UaNodeId(32u, 0), UaNodeId(45u, 0), true).data();
        RoDidiNode* hierarchical = node(QStringLiteral("33"));
        auto* subtype = new UaReference(hierarchical, own, UaNodeId(45u, 0));
        QVERIFY(hierarchical->addReference(subtype));
        QVERIFY(own->addReference(subtype));
        DialogCheck after;
        RoDidiNode* overview = node(QStringLiteral("Overview"));
        RoDidiNode* valve = node(QStringLiteral("Valve"));
        // Order matters. The refusal leaves no reference behind, so the empty text of the second
        // call comes from a reference newly allowed; had one been made already, an equal reference
        // would also give an empty text.
        QCOMPARE(before.addReference(overview, valve, own->nodeId()),
                 NotAllowed + QStringLiteral("Reference type is not allowed for this source. "));
        QCOMPARE(after.addReference(overview, valve, own->nodeId()), QString());
    }
};

QUORVELLE_TEST_MAIN(TestDialogCheck)
#include "tst_dialogcheck.moc"
