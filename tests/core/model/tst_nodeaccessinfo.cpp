/*
 * Checks the access information of a node as a shared value type and in its byte form. The byte
 * form holds two flag bytes, a counted list of user entries, a counted list of group entries and
 * the mask for others, with numbers translated through one table for users and one for groups.
 * Writing and reading are tested separately against literal bytes, so an error made alike in both
 * directions would still show. TraceCapture collects the messages that unknown numbers and damaged
 * input have to produce.
 */
#include "core/model/nodeaccessinfo.h"

#include "tracecapture.h"

#include "testmain.h"

#include <QtTest>

namespace {

// QByteArray::fromHex takes two digits per byte. The callers split their literals by field, and
// the compiler joins the pieces.
QByteArray bytes(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// Serves as input for writing and as expected result for reading, in both cases against the same
// bytes.
NodeAccessInfo sampleInfo()
{
    NodeAccessInfo info;
    info.setSigningRequired(true);
    info.setUserPermission(AssignedPermissions(0x11B, 1));
    info.setOtherPermissions(Permissions(0x008));
    return info;
}

// Identity tables for numbers 0 to 9.
QList<quint16> identity()
{
    return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
}

} // namespace

class TestNodeAccessInfo : public QObject
{
    Q_OBJECT
private slots:
    void nullAndSharing();
    void equality_data();
    void equality();
    void singleEntryAccessors();
    void permissions();

    void byteForm_data();
    void byteForm();
    void writingUnknownIdGivesZero();

    void reading_data();
    void reading();
    void damagedBytes_data();
    void damagedBytes();
};

void TestNodeAccessInfo::nullAndSharing()
{
    NodeAccessInfo info;
    QVERIFY(info.isNull());
    info.setSigningRequired(false);
    // Setting a flag to false already creates a record, so the object is no longer null. It still
    // equals a null one, because equality compares the contents only.
    QVERIFY(!info.isNull());
    QVERIFY(info == NodeAccessInfo());

    // A setter on one handle must not reach the empty record of another.
    NodeAccessInfo other;
    other.setEncryptionRequired(true);
    QVERIFY(NodeAccessInfo().isNull());
    QVERIFY(!NodeAccessInfo().encryptionRequired());

    NodeAccessInfo original = sampleInfo();
    NodeAccessInfo copy = original;
    // Changing the copy must give it a record of its own. If the record stayed shared, original
    // would show id 2 and lose its signing flag.
    copy.setUserPermission(AssignedPermissions(0x7FF, 2));
    copy.setSigningRequired(false);
    QCOMPARE(original.userPermission().id(), quint16(1));
    QCOMPARE(original.userPermission().permissions(), quint32(0x11B));
    QVERIFY(original.signingRequired());

    copy = copy; // self-assignment keeps the value
    QCOMPARE(copy.userPermission().id(), quint16(2));

    // Clearing lets go of the record of this handle alone; original keeps its own.
    copy.clear();
    QVERIFY(copy.isNull());
    QVERIFY(!original.isNull());
}

void TestNodeAccessInfo::equality_data()
{
    QTest::addColumn<NodeAccessInfo>("a");
    QTest::addColumn<NodeAccessInfo>("b");
    QTest::addColumn<bool>("equal");

    NodeAccessInfo twoUsers;
    twoUsers.setUserPermissions({AssignedPermissions(1, 1), AssignedPermissions(2, 2)});
    NodeAccessInfo swapped;
    swapped.setUserPermissions({AssignedPermissions(2, 2), AssignedPermissions(1, 1)});
    NodeAccessInfo otherId;
    // The masks are the same as in twoUsers and only the first id differs, 3 instead of 1, so a
    // comparison of masks alone would fail this row.
    otherId.setUserPermissions({AssignedPermissions(1, 3), AssignedPermissions(2, 2)});
    NodeAccessInfo group;
    // The same entry is stored once as group and once as user; the two lists must not be taken for
    // each other.
    group.setGroupPermission(AssignedPermissions(1, 1));
    NodeAccessInfo userOnly;
    userOnly.setUserPermission(AssignedPermissions(1, 1));
    NodeAccessInfo encrypted;
    encrypted.setEncryptionRequired(true);
    NodeAccessInfo others;
    others.setOtherPermissions(Permissions(0x002));

    QTest::newRow("null, null") << NodeAccessInfo() << NodeAccessInfo() << true;
    QTest::newRow("same entries") << twoUsers << NodeAccessInfo(twoUsers) << true;
    QTest::newRow("other order") << twoUsers << swapped << false;
    QTest::newRow("other id, same mask") << twoUsers << otherId << false;
    QTest::newRow("group vs user list") << group << userOnly << false;
    QTest::newRow("encryption flag") << encrypted << NodeAccessInfo() << false;
    QTest::newRow("other permissions") << others << NodeAccessInfo() << false;
}

void TestNodeAccessInfo::equality()
{
    QFETCH(NodeAccessInfo, a);
    QFETCH(NodeAccessInfo, b);
    QFETCH(bool, equal);
    QCOMPARE(a == b, equal);
    // Equality is checked in both directions, and the inequality operator has to be its exact
    // opposite.
    QCOMPARE(b == a, equal);
    QCOMPARE(a != b, !equal);
}

void TestNodeAccessInfo::singleEntryAccessors()
{
    NodeAccessInfo info;
    // With an empty list the single-entry getter returns a default entry, id 0 and mask 0.
    QCOMPARE(info.userPermission(), AssignedPermissions());
    QCOMPARE(info.userPermission().id(), quint16(0));
    QCOMPARE(info.groupPermission().permissions(), quint32(0));

    info.setGroupPermissions({AssignedPermissions(4, 2), AssignedPermissions(8, 3)});
    // Of several entries the getter returns the first. The setter below replaces the whole list
    // and not just that entry.
    QCOMPARE(info.groupPermission(), AssignedPermissions(4, 2));
    info.setGroupPermission(AssignedPermissions(16, 5));
    QCOMPARE(info.groupPermissions(), QList<AssignedPermissions>{AssignedPermissions(16, 5)});
}

void TestNodeAccessInfo::permissions()
{
    Permissions p;
    QCOMPARE(p.permissions(), quint32(0));
    p.addPermissions(Permissions::Readable);
    p.addPermissions(Permissions::Execute);
    // One matching bit is enough: Writable is not set, yet the combination passes because Readable
    // is.
    QVERIFY(p.hasPermission(Permissions::Readable | Permissions::Writable));
    QVERIFY(!p.hasPermission(Permissions::Writable));
    QCOMPARE(p, Permissions(0x202));
    QCOMPARE(quint32(Permissions::Observation), quint32(0x11B));
    QCOMPARE(quint32(Permissions::Operation), quint32(0x31F));
    QVERIFY(AssignedPermissions(1, 1) != AssignedPermissions(1, 2));
    QVERIFY(AssignedPermissions(1, 1) != AssignedPermissions(2, 1));
}

void TestNodeAccessInfo::byteForm_data()
{
    QTest::addColumn<NodeAccessInfo>("info");
    QTest::addColumn<QList<quint16>>("userTable");
    QTest::addColumn<QList<quint16>>("groupTable");
    QTest::addColumn<QByteArray>("expected");

    // A null object is written in full as twelve zero bytes: two flags, two counts of four bytes
    // and a mask of two.
    QTest::newRow("null") << NodeAccessInfo() << QList<quint16>() << QList<quint16>()
                          << bytes("0000" "00000000" "00000000" "0000");
    // The signing flag is the first byte. An entry takes four bytes, high byte first, with the
    // number ahead of the mask: user 1 with 0x11B becomes 0001011B.
    QTest::newRow("one user") << sampleInfo() << QList<quint16>{0, 1} << QList<quint16>()
                              << bytes("0100" "00000001" "0001011B" "00000000" "0008");

    // Number 0 is nobody whatever the table holds.
    NodeAccessInfo nobody;
    nobody.setUserPermission(AssignedPermissions(0x2, 0));
    QTest::newRow("nobody, empty tables") << nobody << QList<quint16>() << QList<quint16>()
                                          << bytes("0000" "00000001" "00000002" "00000000" "0000");

    // Numbers are written through the tables; masks keep their low 16 bits.
    NodeAccessInfo full;
    full.setEncryptionRequired(true);
    full.setUserPermissions({AssignedPermissions(0x7FF, 2), AssignedPermissions(0x10002, 1)});
    full.setGroupPermission(AssignedPermissions(0x31F, 3));
    full.setOtherPermissions(Permissions(0x1));
    // User 2 is written as 5 and user 1 as 7, the values at those places of the user table; group
    // 3 becomes 1. The mask 0x10002 loses its upper bits and is written as 0002.
    QTest::newRow("translated") << full << QList<quint16>{0, 7, 5} << QList<quint16>{0, 0, 0, 1}
                                << bytes("0001" "00000002" "000507FF" "00070002"
                                         "00000001" "0001031F" "0001");
}

void TestNodeAccessInfo::byteForm()
{
    QFETCH(NodeAccessInfo, info);
    QFETCH(QList<quint16>, userTable);
    QFETCH(QList<quint16>, groupTable);
    QFETCH(QByteArray, expected);
    TraceCapture trace;
    QCOMPARE(info.toByteArray(userTable, groupTable).toHex(), expected.toHex());
    // Translating through complete tables, and number 0 with empty ones, must not produce any
    // message.
    QVERIFY(trace.lines().isEmpty());
}

void TestNodeAccessInfo::writingUnknownIdGivesZero()
{
    TraceCapture trace;
    NodeAccessInfo info;
    info.setGroupPermission(AssignedPermissions(0x2, 9));
    // The group table ends at index 1, so id 9 cannot be translated. The entry is still written
    // with number 0 and its mask, which keeps the count of 1 in step with the data.
    QCOMPARE(info.toByteArray({}, {0, 1}).toHex(),
             bytes("0000" "00000000" "00000001" "00000002" "0000").toHex());
    QCOMPARE(trace.lines(0),
             QStringList{"Access information: group 9 has no entry in the group table; writing 0"});
}

void TestNodeAccessInfo::reading_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QList<quint16>>("userTable");
    QTest::addColumn<QList<quint16>>("groupTable");
    QTest::addColumn<NodeAccessInfo>("expected");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("twelve zero bytes") << bytes("000000000000000000000000") << QList<quint16>()
                                       << QList<quint16>() << NodeAccessInfo() << QStringList();
    QTest::newRow("one user") << bytes("0100" "00000001" "0001011B" "00000000" "0008")
                              << QList<quint16>{0, 1} << QList<quint16>() << sampleInfo() << QStringList();

    NodeAccessInfo mapped;
    mapped.setUserPermission(AssignedPermissions(0x4, 6));
    mapped.setGroupPermission(AssignedPermissions(0x8, 2));
    // The stored user number 1 becomes id 6 through the table, and the stored group number 2 stays
    // 2.
    QTest::newRow("through tables") << bytes("0000" "00000001" "00010004" "00000001" "00020008" "0000")
                                    << QList<quint16>{0, 6} << QList<quint16>{0, 0, 2} << mapped
                                    << QStringList();

    NodeAccessInfo nobody;
    nobody.setGroupPermission(AssignedPermissions(0x1, 0));
    QTest::newRow("nobody, empty tables") << bytes("0000" "00000000" "00000001" "00000001" "0000")
                                          << QList<quint16>() << QList<quint16>() << nobody << QStringList();

    NodeAccessInfo unknown;
    // The stored number 5 lies beyond the table of two entries and becomes 0 with its mask kept.
    // The entry after it is still read, 1 becoming 6.
    unknown.setUserPermissions({AssignedPermissions(0x4, 0), AssignedPermissions(0x2, 6)});
    QTest::newRow("unknown number") << bytes("0000" "00000002" "00050004" "00010002" "00000000" "0000")
                                    << QList<quint16>{0, 6} << QList<quint16>() << unknown
                                    << QStringList{"Access information: user number 5 is not in the user "
                                                   "table; using 0"};

    // A negative count reads no entries and the rest goes on.
    NodeAccessInfo others;
    others.setOtherPermissions(Permissions(0x3));
    // FFFFFFFF is -1 as a signed number. Reading goes on right behind it, so the group count of 0
    // and the mask 0003 are still found at their places.
    QTest::newRow("negative count") << bytes("0000" "FFFFFFFF" "00000000" "0003") << QList<quint16>()
                                    << QList<quint16>() << others << QStringList();
}

void TestNodeAccessInfo::reading()
{
    QFETCH(QByteArray, input);
    QFETCH(QList<quint16>, userTable);
    QFETCH(QList<quint16>, groupTable);
    QFETCH(NodeAccessInfo, expected);
    QFETCH(QStringList, errors);
    TraceCapture trace;
    const NodeAccessInfo info = NodeAccessInfo::fromByteArray(input, userTable, groupTable);
    // Reading always yields a record, even from zero bytes. The comparison with expected cannot
    // show this, as a null object equals an empty one.
    QVERIFY(!info.isNull());
    // The fields are compared one by one before the whole, so that a failure names the field that
    // differs.
    QCOMPARE(info.signingRequired(), expected.signingRequired());
    QCOMPARE(info.encryptionRequired(), expected.encryptionRequired());
    QCOMPARE(info.userPermissions(), expected.userPermissions());
    QCOMPARE(info.groupPermissions(), expected.groupPermissions());
    QCOMPARE(info.otherPermissions(), expected.otherPermissions());
    QVERIFY(info == expected);
    QCOMPARE(trace.lines(0), errors);
}

void TestNodeAccessInfo::damagedBytes_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("users");
    QTest::addColumn<int>("groups");

    // The complete form has 24 bytes: flags up to 2, user count up to 6, users up to 10 and 14,
    // group count up to 18, group up to 22, other permissions up to 24. The rows below cut it at
    // or between these borders.
    const QByteArray good = bytes("0101" "00000002" "00010001" "00020002" "00000001" "00010004" "0008");
    QTest::newRow("empty") << QByteArray() << 0 << 0;
    QTest::newRow("one flag") << good.left(1) << 0 << 0;
    QTest::newRow("half a count") << good.left(4) << 0 << 0;
    QTest::newRow("first user only") << good.left(10) << 1 << 0;
    // Twelve bytes end in the middle of the second user. A half entry is dropped and the complete
    // first one stays.
    QTest::newRow("half a user") << good.left(12) << 1 << 0;
    QTest::newRow("no group entry") << good.left(18) << 2 << 0;
    QTest::newRow("no other permissions") << good.left(22) << 2 << 1;
    QTest::newRow("half other permissions") << good.left(23) << 2 << 1;
    // The count promises far more entries than the input holds. Reading has to stop at the end of
    // the data, keeping the two users that are there, and must not rely on the count.
    QTest::newRow("huge user count") << bytes("0000" "7FFFFFFF" "00010001" "00020002") << 2 << 0;
    QTest::newRow("huge group count") << bytes("0000" "00000000" "7FFFFFFF" "00010001") << 0 << 1;
}

void TestNodeAccessInfo::damagedBytes()
{
    QFETCH(QByteArray, input);
    QFETCH(int, users);
    QFETCH(int, groups);
    TraceCapture trace;
    // The numbers 1 and 2 in the input translate to themselves, so no message about an unknown
    // number joins the single line expected below.
    const QList<quint16> table = identity();
    const NodeAccessInfo info = NodeAccessInfo::fromByteArray(input, table, table);
    QVERIFY(!info.isNull());
    QCOMPARE(info.userPermissions().size(), users);
    QCOMPARE(info.groupPermissions().size(), groups);
    // In all rows the input ends before the last field is complete, so the other permissions stay
    // at 0 even where half of them was present.
    QCOMPARE(info.otherPermissions().permissions(), quint32(0));
    QCOMPARE(trace.lines(0), QStringList{"Access information is damaged; only its first fields were read"});
}

QUORVELLE_TEST_MAIN(TestNodeAccessInfo)
#include "tst_nodeaccessinfo.moc"
