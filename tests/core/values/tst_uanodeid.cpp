/*
 * Pins down how a node id stores its identifier, compares, and turns into text and back. An id is
 * a namespace index plus an identifier of one of four kinds: numeric, string, GUID or opaque
 * bytes. The first tests change the kind by setters, assignment and moves, and make sure that
 * copies stay untouched. The middle ones cover two text forms with different error rules: the
 * standard form rejects an unreadable namespace, while the short form carries on with a number.
 * The last ones fix the sort order and equality that maps and hashes rely on.
 */
#include "core/values/uanodeid.h"

#include "testmain.h"

#include <QtTest>

// Lets QCOMPARE print both ids when they differ. QCOMPARE finds it by the argument type and frees
// the returned text. The kind number is filled in first, so a "%1" inside an identifier is not
// taken for a placeholder.
char* toString(const UaNodeId& id)
{
    return QTest::toString(QStringLiteral("[type %1] %2").arg(id.identifierType()).arg(id.toString()));
}

namespace {

const QUuid kGuid = QUuid::fromString(QStringLiteral("72962b91-fa75-4ae6-8d28-b404dc7daf63"));
// Holds a zero byte and a byte that is never valid in UTF-8, so code that treats opaque
// identifiers as text or stops at a zero gets caught.
const QByteArray kOpaque = QByteArray::fromHex("000102ff");

} // namespace

class TstUaNodeId : public QObject
{
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds();
    void settersKeepNamespace();
    void assignmentAcrossKinds_data();
    void assignmentAcrossKinds();
    void settersLeaveCopies_data();
    void settersLeaveCopies();
    void movedFromStaysUsable();
    void toStringForm_data();
    void toStringForm();
    void fromStringForm_data();
    void fromStringForm();
    void toShortStringForm_data();
    void toShortStringForm();
    void fromShortStringForm_data();
    void fromShortStringForm();
    void ordering();
    void equality();
};

void TstUaNodeId::kinds_data()
{
    QTest::addColumn<UaNodeId>("id");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("ns");
    QTest::addColumn<quint32>("numeric");
    QTest::addColumn<QString>("string");
    QTest::addColumn<QUuid>("guid");
    QTest::addColumn<bool>("isNull");

    // The one row that is null: numeric, value 0 and namespace 0 together. The string accessor
    // writes a number out, hence "0" rather than an empty text.
    QTest::newRow("default") << UaNodeId() << int(UaNodeId::Numeric) << 0 << 0u << "0" << QUuid() << true;
    // The value is 0 here too, but the namespace alone keeps the id from being null.
    QTest::newRow("numeric 0 ns 1") << UaNodeId(0u, 1) << int(UaNodeId::Numeric) << 1 << 0u << "0" << QUuid() << false;
    QTest::newRow("numeric max") << UaNodeId(4294967295u, 65535) << int(UaNodeId::Numeric) << 65535 << 4294967295u
                                 << "4294967295" << QUuid() << false;
    // Asking for the wrong kind is allowed: the numeric accessor gives 0 and the GUID accessor a
    // null GUID.
    QTest::newRow("string") << UaNodeId(QStringLiteral("Größe"), 3) << int(UaNodeId::String) << 3 << 0u << "Größe"
                            << QUuid() << false;
    // An empty identifier in namespace 0 is still not a null id, because its kind is not numeric.
    QTest::newRow("empty string ns 0") << UaNodeId(QString(), 0) << int(UaNodeId::String) << 0 << 0u << ""
                                       << QUuid() << false;
    QTest::newRow("guid") << UaNodeId(kGuid, 2) << int(UaNodeId::Guid) << 2 << 0u
                          << "{72962b91-fa75-4ae6-8d28-b404dc7daf63}" << kGuid << false;
    // The string accessor decodes the bytes as UTF-8, which loses the invalid last byte. The exact
    // bytes are compared separately in the test.
    QTest::newRow("opaque") << UaNodeId(kOpaque, 4) << int(UaNodeId::Opaque) << 4 << 0u
                            << QString::fromUtf8(kOpaque) << QUuid() << false;
}

void TstUaNodeId::kinds()
{
    QFETCH(UaNodeId, id);
    QFETCH(int, type);
    QFETCH(int, ns);
    QFETCH(quint32, numeric);
    QFETCH(QString, string);
    QFETCH(QUuid, guid);
    QFETCH(bool, isNull);

    QCOMPARE(id.identifierType(), type);
    QCOMPARE(int(id.namespaceIndex()), ns);
    QCOMPARE(id.numericIdentifier(), numeric);
    QCOMPARE(id.stringIdentifier(), string);
    QCOMPARE(id.guidIdentifier(), guid);
    QCOMPARE(id.isNull(), isNull);
    if (type == UaNodeId::Opaque)
        QCOMPARE(id.opaqueIdentifier(), kOpaque);

    const UaNodeId copy = id;
    QCOMPARE(copy, id);
}

void TstUaNodeId::settersKeepNamespace()
{
    // One object goes through all four kinds, so each setter has to replace what the one before it
    // left behind. Namespace 9 must survive each step.
    UaNodeId id(7u, 9);
    id.setStringIdentifier(QStringLiteral("x"));
    QCOMPARE(id, UaNodeId(QStringLiteral("x"), 9));
    id.setGuidIdentifier(kGuid);
    QCOMPARE(id, UaNodeId(kGuid, 9));
    id.setOpaqueIdentifier(kOpaque);
    QCOMPARE(id, UaNodeId(kOpaque, 9));
    // Ends at numeric 0, which would be null in namespace 0 but is not in namespace 9.
    id.setNumericIdentifier(0);
    QCOMPARE(id, UaNodeId(0u, 9));
    QVERIFY(!id.isNull());
}

// Only the kinds other than numeric hold their identifier in a variant:
// every change of kind must start or end its life exactly once (the
// sanitizer builds see a slip).
void TstUaNodeId::assignmentAcrossKinds_data()
{
    QTest::addColumn<UaNodeId>("from");
    QTest::addColumn<UaNodeId>("to");
    const QList<QPair<const char*, UaNodeId>> ids{{"numeric", UaNodeId(5u, 1)},
                                                   {"string", UaNodeId(QStringLiteral("s"), 2)},
                                                   {"guid", UaNodeId(kGuid, 3)},
                                                   {"opaque", UaNodeId(kOpaque, 4)}};
    // Pairs every kind with every kind, itself included, which gives 16 rows.
    for (const auto& a : ids) {
        for (const auto& b : ids)
            QTest::addRow("%s to %s", a.first, b.first) << a.second << b.second;
    }
}

void TstUaNodeId::assignmentAcrossKinds()
{
    QFETCH(UaNodeId, from);
    QFETCH(UaNodeId, to);
    UaNodeId id = from;
    id = to;
    QCOMPARE(id, to);
    QCOMPARE(id.stringIdentifier(), to.stringIdentifier());
    // Equal ids must hash alike, or a QHash would not find a key that reached its value by
    // assignment.
    QCOMPARE(qHash(id), qHash(to));
    // Assigning an id to itself must not release the identifier before it is read. The reference
    // keeps the self-assignment from being obvious to the compiler.
    const UaNodeId& self = id;
    id = self;
    QCOMPARE(id, to);
    // Runs the change of kind in the opposite direction on the same object.
    id = from;
    QCOMPARE(id, from);

    // Lists move their elements around on insert and removal.
    QList<UaNodeId> list{from, to, from};
    // The steps give {to, from}, then {to, to, from}, then {from, to, to, from}. An element that
    // is moved or destroyed wrongly shows up in the final comparison or in a sanitizer build.
    list.removeAt(0);
    list.insert(1, to);
    list.prepend(from);
    QCOMPARE(list, (QList<UaNodeId>{from, to, to, from}));
}

void TstUaNodeId::settersLeaveCopies_data()
{
    QTest::addColumn<UaNodeId>("original");
    QTest::newRow("string") << UaNodeId(QStringLiteral("s"), 2);
    QTest::newRow("guid") << UaNodeId(kGuid, 3);
    QTest::newRow("opaque") << UaNodeId(kOpaque, 4);
}

// Copies share the identifier: changing one copy must leave the others.
void TstUaNodeId::settersLeaveCopies()
{
    QFETCH(UaNodeId, original);
    const UaNodeId kept = original;
    // The text is taken before any change. If a setter wrote into shared data, "kept" and
    // "original" would change together and still be equal; only the saved text would tell.
    const QString text = kept.identifierToString();
    UaNodeId changed = original;
    changed.setStringIdentifier(QStringLiteral("other"));
    QCOMPARE(kept, original);
    QCOMPARE(kept.identifierToString(), text);
    // Shares the identifier again, so that the opaque setter also starts from shared data. The two
    // setters after it work on an identifier that is no longer shared.
    changed = original;
    changed.setOpaqueIdentifier(QByteArray("zz"));
    changed.setGuidIdentifier(QUuid::createUuidV5(kGuid, QByteArray("x")));
    changed.setNumericIdentifier(7);
    QCOMPARE(kept, original);
    QCOMPARE(kept.identifierToString(), text);
    // The namespace is that of the original, even after three changes of kind.
    QCOMPARE(changed, UaNodeId(7u, original.namespaceIndex()));
}

void TstUaNodeId::movedFromStaysUsable()
{
    UaNodeId from(QStringLiteral("s"), 2);
    // The test assumes nothing about the value left in "from". It must merely accept a new one and
    // be destroyed without harm.
    const UaNodeId to = std::move(from);
    QCOMPARE(to, UaNodeId(QStringLiteral("s"), 2));
    from = to;
    QCOMPARE(from, to);
    UaNodeId other(kGuid, 1);
    // Moves a string over a live GUID, so the target has to give up its old identifier first.
    other = std::move(from);
    QCOMPARE(other, to);
    // The second moved-from state is filled from a temporary of a different kind.
    from = UaNodeId(5u, 0);
    QCOMPARE(from, UaNodeId(5u, 0));
}

void TstUaNodeId::toStringForm_data()
{
    QTest::addColumn<UaNodeId>("id");
    QTest::addColumn<QString>("text");

    // Namespace 0 is left out of the text, so there is no "ns=0;" here.
    QTest::newRow("null") << UaNodeId() << "i=0";
    QTest::newRow("numeric ns 2") << UaNodeId(85u, 2) << "ns=2;i=85";
    QTest::newRow("numeric max") << UaNodeId(4294967295u, 65535) << "ns=65535;i=4294967295";
    QTest::newRow("string with ;") << UaNodeId(QStringLiteral("a;b"), 2) << "ns=2;s=a;b";
    // The identifier is written without escaping. Reading still works because only the first "ns="
    // and the first ";" belong to the header.
    QTest::newRow("string looking like a NodeId")
        << UaNodeId(QStringLiteral("ns=2;i=3"), 1) << "ns=1;s=ns=2;i=3";
    QTest::newRow("empty string") << UaNodeId(QString(), 0) << "s=";
    QTest::newRow("non-ASCII string") << UaNodeId(QStringLiteral("café"), 0) << "s=café";
    QTest::newRow("guid without braces") << UaNodeId(kGuid, 1) << "ns=1;g=72962b91-fa75-4ae6-8d28-b404dc7daf63";
    // A null GUID is written in full, so it comes back as a GUID and not as the null id.
    QTest::newRow("null guid") << UaNodeId(QUuid(), 0) << "g=00000000-0000-0000-0000-000000000000";
    // The bytes 00 01 02 make "AAEC", and the single byte ff makes "/w==" with its padding.
    QTest::newRow("opaque base64") << UaNodeId(kOpaque, 0) << "b=AAEC/w==";
    QTest::newRow("empty opaque") << UaNodeId(QByteArray(), 3) << "ns=3;b=";
}

void TstUaNodeId::toStringForm()
{
    QFETCH(UaNodeId, id);
    QFETCH(QString, text);
    QCOMPARE(id.toString(), text);
    // Every kind survives the standard form.
    QCOMPARE(UaNodeId::fromString(text), id);
}

void TstUaNodeId::fromStringForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<UaNodeId>("expected");

    // Text without a known kind gives the default id. In the rows with "ns=5" the namespace is
    // dropped as well, although it was readable.
    QTest::newRow("empty") << "" << UaNodeId();
    QTest::newRow("one character") << "i" << UaNodeId();
    QTest::newRow("unknown kind") << "q=5" << UaNodeId();
    QTest::newRow("prefix is case-sensitive") << "NS=3;i=5" << UaNodeId();
    QTest::newRow("unknown kind after namespace") << "ns=5;x=1" << UaNodeId();
    QTest::newRow("nothing after namespace") << "ns=5;" << UaNodeId();
    QTest::newRow("namespace alone") << "ns=2" << UaNodeId();
    QTest::newRow("numeric") << "i=85" << UaNodeId(85u, 0);
    QTest::newRow("numeric ns") << "ns=2;i=85" << UaNodeId(85u, 2);
    // The kind is decided by the first character, and the value starts at the third, whatever
    // stands between them.
    QTest::newRow("second character ignored") << "ix7" << UaNodeId(7u, 0);
    // A missing number counts as 0, and the namespace already read is kept.
    QTest::newRow("kind letter only") << "ns=1;i" << UaNodeId(0u, 1);
    // An unreadable namespace makes the whole text unreadable: read as 0 it
    // would name a node of the base model.
    QTest::newRow("namespace too big") << "ns=65536;i=1" << UaNodeId();
    QTest::newRow("namespace out of range") << "ns=70000;i=1" << UaNodeId();
    QTest::newRow("namespace far too big") << "ns=99999999999999999999999;i=1" << UaNodeId();
    QTest::newRow("namespace negative") << "ns=-1;i=5" << UaNodeId();
    QTest::newRow("namespace empty") << "ns=;i=5" << UaNodeId();
    QTest::newRow("namespace not a number") << "ns=x;s=Name" << UaNodeId();
    // Qt's own number conversion accepts a plus sign and surrounding blanks. This row and the next
    // require stricter reading, with digits alone.
    QTest::newRow("namespace with sign") << "ns=+2;i=5" << UaNodeId();
    QTest::newRow("namespace with blank") << "ns= 2;i=5" << UaNodeId();
    QTest::newRow("namespace zero") << "ns=0;i=5" << UaNodeId(5u, 0);
    // The largest 16-bit value. One more would wrap to 0 if it were simply cut down, which is why
    // 65536 has a row of its own.
    QTest::newRow("namespace max") << "ns=65535;i=5" << UaNodeId(5u, 65535);
    // A bad number is treated more mildly than a bad namespace: the id stays numeric with value 0
    // and keeps namespace 4.
    QTest::newRow("numeric not a number") << "ns=4;i=abc" << UaNodeId(0u, 4);
    QTest::newRow("numeric negative") << "i=-1" << UaNodeId(0u, 0);
    // 4294967296 is one above the largest 32-bit value. It counts as unreadable and gives 0.
    QTest::newRow("numeric too big") << "ns=1;i=4294967296" << UaNodeId(0u, 1);
    QTest::newRow("numeric max") << "i=4294967295" << UaNodeId(4294967295u, 0);
    QTest::newRow("string with ;") << "ns=2;s=a;b" << UaNodeId(QStringLiteral("a;b"), 2);
    // The text is split at the first ";" only: "ns=1" is the namespace and "s=ns=2;i=3" the rest,
    // whose value keeps its own ";".
    QTest::newRow("string with ns= inside") << "ns=1;s=ns=2;i=3" << UaNodeId(QStringLiteral("ns=2;i=3"), 1);
    QTest::newRow("string non-ASCII") << "ns=7;s=Größe" << UaNodeId(QStringLiteral("Größe"), 7);
    QTest::newRow("guid") << "g=72962b91-fa75-4ae6-8d28-b404dc7daf63" << UaNodeId(kGuid, 0);
    // The standard form reads GUIDs with or without braces and in either case. The short form is
    // stricter.
    QTest::newRow("guid braces upper-case")
        << "ns=1;g={72962B91-FA75-4AE6-8D28-B404DC7DAF63}" << UaNodeId(kGuid, 1);
    // An unreadable GUID keeps its kind and namespace and becomes the null GUID. The next row
    // shows the same in namespace 0, where the result still differs from the null id.
    QTest::newRow("no guid gives null guid") << "ns=2;g=not-a-guid" << UaNodeId(QUuid(), 2);
    QTest::newRow("no guid ns 0") << "g=1" << UaNodeId(QUuid(), 0);
    QTest::newRow("opaque") << "b=AAEC/w==" << UaNodeId(kOpaque, 0);
}

void TstUaNodeId::fromStringForm()
{
    QFETCH(QString, text);
    QFETCH(UaNodeId, expected);
    const UaNodeId id = UaNodeId::fromString(text);
    QCOMPARE(id, expected);
    // The kind and the null state are compared on their own too, so the test does not rest on the
    // equality operator alone.
    QCOMPARE(id.identifierType(), expected.identifierType());
    QCOMPARE(id.isNull(), expected.isNull());
}

void TstUaNodeId::toShortStringForm_data()
{
    QTest::addColumn<UaNodeId>("id");
    QTest::addColumn<QString>("text");
    // The short form has no opaque kind: opaque comes back as a string.
    QTest::addColumn<UaNodeId>("readBack");

    QTest::newRow("null") << UaNodeId() << "0" << UaNodeId();
    QTest::newRow("numeric") << UaNodeId(85u, 0) << "85" << UaNodeId(85u, 0);
    QTest::newRow("numeric ns") << UaNodeId(85u, 2) << "2:85" << UaNodeId(85u, 2);
    // Only the first colon separates the namespace, so "2:a:b" gives namespace 2 and the string
    // "a:b".
    QTest::newRow("string with :") << UaNodeId(QStringLiteral("a:b"), 2) << "2:a:b"
                                   << UaNodeId(QStringLiteral("a:b"), 2);
    QTest::newRow("guid with braces") << UaNodeId(kGuid, 0) << "{72962b91-fa75-4ae6-8d28-b404dc7daf63}"
                                      << UaNodeId(kGuid, 0);
    QTest::newRow("guid ns") << UaNodeId(kGuid, 1) << "1:{72962b91-fa75-4ae6-8d28-b404dc7daf63}"
                             << UaNodeId(kGuid, 1);
    // Opaque bytes are written as hex digits with no mark of their kind. The "ff" keeps this text
    // from being a number, so it reads back as a string.
    QTest::newRow("opaque hex") << UaNodeId(kOpaque, 3) << "3:000102ff" << UaNodeId(QStringLiteral("000102ff"), 3);
    // The bytes 12 and 34 give "1234", which holds digits alone and reads back as the number 1234.
    // What returns depends on the bytes.
    QTest::newRow("opaque digits only") << UaNodeId(QByteArray::fromHex("1234"), 0) << "1234" << UaNodeId(1234u, 0);
}

void TstUaNodeId::toShortStringForm()
{
    QFETCH(UaNodeId, id);
    QFETCH(QString, text);
    QFETCH(UaNodeId, readBack);
    QCOMPARE(id.toShortString(), text);
    // Compares with a separate expected id, not with the one written, because the short form does
    // not preserve every kind.
    QCOMPARE(UaNodeId::fromShortString(text), readBack);
}

void TstUaNodeId::fromShortStringForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<UaNodeId>("expected");

    // Unlike in the standard form, empty text is not the null id but an empty string identifier.
    QTest::newRow("empty is an empty string") << "" << UaNodeId(QString(), 0);
    QTest::newRow("colon alone") << ":" << UaNodeId(QString(), 0);
    QTest::newRow("numeric") << "85" << UaNodeId(85u, 0);
    QTest::newRow("numeric ns") << "2:85" << UaNodeId(85u, 2);
    QTest::newRow("string keeps later colons") << "2:a:b" << UaNodeId(QStringLiteral("a:b"), 2);
    // An unreadable namespace becomes 0 and the rest is still used, where the standard form would
    // give up the whole text.
    QTest::newRow("namespace not a number") << "x:5" << UaNodeId(5u, 0);
    // 65538 is 65536 + 2, so the low 16 bits leave 2.
    QTest::newRow("namespace low 16 bits") << "65538:5" << UaNodeId(5u, 2);
    QTest::newRow("namespace beyond 32 bits") << "4294967296:5" << UaNodeId(5u, 0);
    // Text that does not fit a 32-bit number is no error here: it falls through to a string with
    // all its characters kept.
    QTest::newRow("number too big is a string") << "4294967296" << UaNodeId(QStringLiteral("4294967296"), 0);
    QTest::newRow("blank before number is a string") << " 5" << UaNodeId(QStringLiteral(" 5"), 0);
    QTest::newRow("negative is a string") << "-5" << UaNodeId(QStringLiteral("-5"), 0);
    QTest::newRow("guid") << "{72962b91-fa75-4ae6-8d28-b404dc7daf63}" << UaNodeId(kGuid, 0);
    // A GUID is recognised only in the spelling that toShortString writes, with braces and small
    // letters. Other spellings stay strings and so keep their exact text.
    QTest::newRow("upper-case guid is a string")
        << "{72962B91-FA75-4AE6-8D28-B404DC7DAF63}" << UaNodeId(QStringLiteral("{72962B91-FA75-4AE6-8D28-B404DC7DAF63}"), 0);
    QTest::newRow("guid without braces is a string")
        << "72962b91-fa75-4ae6-8d28-b404dc7daf63" << UaNodeId(QStringLiteral("72962b91-fa75-4ae6-8d28-b404dc7daf63"), 0);
    // Even in the right spelling the null GUID is not taken as a GUID, unlike in the standard
    // form.
    QTest::newRow("null guid is a string")
        << "{00000000-0000-0000-0000-000000000000}" << UaNodeId(QStringLiteral("{00000000-0000-0000-0000-000000000000}"), 0);
    QTest::newRow("URL") << "1:http://x/y" << UaNodeId(QStringLiteral("http://x/y"), 1);
}

void TstUaNodeId::fromShortStringForm()
{
    QFETCH(QString, text);
    QFETCH(UaNodeId, expected);
    const UaNodeId id = UaNodeId::fromShortString(text);
    QCOMPARE(id, expected);
    QCOMPARE(id.identifierType(), expected.identifierType());
    QCOMPARE(id.isNull(), expected.isNull());
}

// The namespace decides first, then the kind in the order numeric, string, GUID, opaque, and then
// the value. Numbers compare by value, so 9 comes before 10, and strings by character code, so "B"
// comes before "a". Where one byte sequence begins another, the shorter comes first.
void TstUaNodeId::ordering()
{
    // Ascending, no two equal.
    const QList<UaNodeId> ids = {
        UaNodeId(0u, 0),
        UaNodeId(9u, 0),
        UaNodeId(10u, 0),
        UaNodeId(4294967295u, 0),
        UaNodeId(QString(), 0),
        UaNodeId(QStringLiteral("B"), 0),
        UaNodeId(QStringLiteral("a"), 0),
        UaNodeId(QStringLiteral("ab"), 0),
        UaNodeId(QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-000000000001")), 0),
        UaNodeId(QUuid::fromString(QStringLiteral("10000000-0000-0000-0000-000000000000")), 0),
        UaNodeId(QByteArray(), 0),
        UaNodeId(QByteArray::fromHex("00"), 0),
        UaNodeId(QByteArray::fromHex("0000"), 0),
        UaNodeId(QByteArray::fromHex("01ff"), 0),
        UaNodeId(QByteArray::fromHex("80"), 0), // bytes compare unsigned
        UaNodeId(QByteArray::fromHex("ff"), 0),
        UaNodeId(0u, 1),
        UaNodeId(QStringLiteral("A"), 1),
        UaNodeId(0u, 65535),
    };
    for (int i = 0; i < ids.size(); ++i) {
        // An id that were less than itself would break the strict order that QMap needs.
        QVERIFY2(!(ids.at(i) < ids.at(i)), qPrintable(QString::number(i)));
        // Compares each id with all later ones, not just its neighbour: 171 pairs for 19 ids. This
        // also finds orders that hold step by step but not over a distance.
        for (int j = i + 1; j < ids.size(); ++j) {
            // Named in the failure message. It is a local variable so that the pointer handed to
            // the macros stays valid.
            const QByteArray where = QByteArray::number(i) + " vs " + QByteArray::number(j);
            QVERIFY2(ids.at(i) < ids.at(j), where.constData());
            QVERIFY2(!(ids.at(j) < ids.at(i)), where.constData());
            QVERIFY2(ids.at(i) != ids.at(j), where.constData());
        }
    }

    QMap<UaNodeId, int> map;
    // Inserts from the largest to the smallest, so that the sorted keys come from the comparison
    // and not from the order of insertion.
    for (int i = ids.size() - 1; i >= 0; --i)
        map.insert(ids.at(i), i);
    // Two ids that the order took for equal would share one entry, and the key list would be too
    // short.
    QCOMPARE(map.keys(), ids);
}

void TstUaNodeId::equality()
{
    // The same identifier value under different kinds or namespaces is another node.
    QVERIFY(UaNodeId(5u, 0) != UaNodeId(QStringLiteral("5"), 0));
    // The characters and the bytes are the same here, so only the kind can tell the two apart.
    QVERIFY(UaNodeId(QStringLiteral("abc"), 0) != UaNodeId(QByteArray("abc"), 0));
    QVERIFY(UaNodeId(5u, 0) != UaNodeId(5u, 1));
    // Empty values of other kinds in namespace 0 must not pass for the null id, in line with
    // isNull.
    QVERIFY(UaNodeId(QUuid(), 0) != UaNodeId());
    QVERIFY(UaNodeId(QString(), 0) != UaNodeId());
    // A null and an empty QString name the same node.
    QVERIFY(UaNodeId(QString(), 0) == UaNodeId(QStringLiteral(""), 0));
    // Tests the inequality operator by itself, as it has to agree with the equality above.
    QVERIFY(!(UaNodeId(QString(), 0) != UaNodeId(QStringLiteral(""), 0)));
    // A single zero byte is content with a length of 1, not an empty identifier.
    QVERIFY(UaNodeId(QByteArray::fromHex("00"), 0) != UaNodeId(QByteArray(), 0));
}

QUORVELLE_TEST_MAIN(TstUaNodeId)
#include "tst_uanodeid.moc"
