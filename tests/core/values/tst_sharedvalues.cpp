/*
 * Checks the reference count in RefCounted and the value types UaQualifiedName and
 * UaLocalizedText, whose copies share a record until one of them is written. The tests copy or
 * assign a value, write to one of the two, and then check that the other has kept its contents;
 * default values, which share one empty record, get the same treatment. Self-assignment, ordering
 * and a long mix of copies and writes test the counting further, and a short test covers
 * UaStatusCode.
 */
#include "core/values/refcounted.h"
#include "core/values/ualocalizedtext.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uastatuscode.h"

#include "testmain.h"

#include <QtTest>

// QCOMPARE uses this to print values that differ, for example "2:Flow". The returned buffer is
// allocated by QTest::toString and freed by QCOMPARE.
char* toString(const UaQualifiedName& n)
{
    return QTest::toString(QStringLiteral("%1:%2").arg(n.namespaceIndex()).arg(n.name()));
}

char* toString(const UaLocalizedText& t)
{
    // Both strings go into one arg() call, so a "%2" inside the locale is not taken for the place
    // of the text.
    return QTest::toString(QStringLiteral("[%1] %2").arg(t.locale(), t.text()));
}

namespace {

// Tells when it is deleted.
class Record : public RefCounted
{
public:
    explicit Record(int* deleted) : m_deleted(deleted) {}
    // The copy takes over the pointer, so an original and its copy add to the same counter.
    Record(const Record& other) = default;
    ~Record() override { ++*m_deleted; }

private:
    // Not owned. The int must outlive every record that points to it.
    int* m_deleted;
};

} // namespace

class TstSharedValues : public QObject
{
    Q_OBJECT
private slots:
    void refCounted();
    void refCountedCopyStartsAtZero();

    void qualifiedNameDetach();
    void qualifiedNameSelfAssignment();
    void qualifiedNameOrdering_data();
    void qualifiedNameOrdering();

    void localizedTextNull_data();
    void localizedTextNull();
    void localizedTextDetach();
    void localizedTextSelfAssignmentAndClear();
    void localizedTextOrdering_data();
    void localizedTextOrdering();

    void manyHandles();
    void statusCode();
};

void TstSharedValues::refCounted()
{
    int deleted = 0;
    // Has to be on the heap, because the last deref() deletes the object. A new record starts at
    // 0, so its creator must call ref() to hold it.
    auto* r = new Record(&deleted);
    QCOMPARE(r->refCount(), 0);
    r->ref();
    r->ref();
    QCOMPARE(r->refCount(), 2);
    r->deref();
    QCOMPARE(deleted, 0);
    QCOMPARE(r->refCount(), 1);
    // The count drops from 1 to 0 and the record is deleted. From here on r dangles, and only the
    // counter outside it may be read.
    r->deref();
    QCOMPARE(deleted, 1);
}

void TstSharedValues::refCountedCopyStartsAtZero()
{
    int deleted = 0;
    auto* r = new Record(&deleted);
    r->ref();
    r->ref();
    // The original has a count of 2 at this point. Had the copy taken that over, its single
    // deref() below would leave it alive and leak it.
    auto* copy = new Record(*r);
    QCOMPARE(copy->refCount(), 0);
    copy->ref();
    copy->deref();
    QCOMPARE(deleted, 1);
    QCOMPARE(r->refCount(), 2);
    r->deref();
    r->deref();
    QCOMPARE(deleted, 2);
}

void TstSharedValues::qualifiedNameDetach()
{
    // Default names share the empty record.
    UaQualifiedName a;
    UaQualifiedName b;
    QCOMPARE(a, b);
    // The write must give a its own record first; otherwise b and every later default name would
    // be called "Temperature" too.
    a.setName(QStringLiteral("Temperature"));
    QCOMPARE(a.name(), QStringLiteral("Temperature"));
    QCOMPARE(b.name(), QString());
    QCOMPARE(UaQualifiedName().name(), QString());
    QVERIFY(a != b);

    UaQualifiedName source(QStringLiteral("Pressure"), 2);
    UaQualifiedName copy(source);
    QCOMPARE(copy, source);
    // Changing one field of a shared record must carry the other one over, so the name is still
    // "Pressure" after the split.
    copy.setNamespaceIndex(5);
    QCOMPARE(copy.namespaceIndex(), quint16(5));
    QCOMPARE(copy.name(), QStringLiteral("Pressure"));
    QCOMPARE(source.namespaceIndex(), quint16(2));

    UaQualifiedName assigned;
    assigned = source;
    assigned.setName(QStringLiteral("Flow"));
    QCOMPARE(source.name(), QStringLiteral("Pressure"));
    QCOMPARE(assigned, UaQualifiedName(QStringLiteral("Flow"), 2));

    // A sole owner writes in place; the result must still be right.
    UaQualifiedName sole(QStringLiteral("x"), 1);
    sole.setName(QStringLiteral("y"));
    sole.setNamespaceIndex(3);
    QCOMPARE(sole, UaQualifiedName(QStringLiteral("y"), 3));
}

void TstSharedValues::qualifiedNameSelfAssignment()
{
    UaQualifiedName n(QStringLiteral("Level"), 4);
    UaQualifiedName& alias = n;
    // Source and target hold the same record, and n is its only owner. An assignment that released
    // the old record before taking the new one would delete it while it is still needed.
    n = alias;
    QCOMPARE(n, UaQualifiedName(QStringLiteral("Level"), 4));

    UaQualifiedName empty;
    UaQualifiedName& emptyAlias = empty;
    empty = emptyAlias;
    QCOMPARE(empty.name(), QString());
}

void TstSharedValues::qualifiedNameOrdering_data()
{
    QTest::addColumn<UaQualifiedName>("a");
    QTest::addColumn<UaQualifiedName>("b");

    // Ascending pairs: name first, namespace index second.
    QTest::newRow("name beats namespace") << UaQualifiedName(QStringLiteral("A"), 5) << UaQualifiedName(QStringLiteral("B"), 0);
    QTest::newRow("same name, namespace") << UaQualifiedName(QStringLiteral("A"), 0) << UaQualifiedName(QStringLiteral("A"), 1);
    // Read as a signed 16-bit number, 65535 would be -1 and sort before 1.
    QTest::newRow("namespace unsigned") << UaQualifiedName(QStringLiteral("A"), 1) << UaQualifiedName(QStringLiteral("A"), 65535);
    // Names compare by character code, with no regard to language or case: "Z" is 90 and "a" is
    // 97.
    QTest::newRow("upper before lower") << UaQualifiedName(QStringLiteral("Z"), 0) << UaQualifiedName(QStringLiteral("a"), 0);
    QTest::newRow("empty first") << UaQualifiedName() << UaQualifiedName(QStringLiteral("A"), 0);
}

void TstSharedValues::qualifiedNameOrdering()
{
    QFETCH(UaQualifiedName, a);
    QFETCH(UaQualifiedName, b);
    QVERIFY(a < b);
    QVERIFY(!(b < a));
    // A value must not be less than itself, or sorting and ordered containers would break.
    QVERIFY(!(a < a));
    QVERIFY(a != b);
}

void TstSharedValues::localizedTextNull_data()
{
    QTest::addColumn<UaLocalizedText>("value");
    QTest::addColumn<bool>("isNull");

    QTest::newRow("default") << UaLocalizedText() << true;
    QTest::newRow("empty strings") << UaLocalizedText(QString(), QString()) << true;
    QTest::newRow("C string") << UaLocalizedText("Hello") << false;
    // The text comes first and the locale second. A locale alone is enough to make the value not
    // null.
    QTest::newRow("locale only") << UaLocalizedText(QString(), QStringLiteral("de")) << false;
    QTest::newRow("text and locale") << UaLocalizedText(QStringLiteral("Größe"), QStringLiteral("de")) << false;
}

void TstSharedValues::localizedTextNull()
{
    QFETCH(UaLocalizedText, value);
    QFETCH(bool, isNull);
    QCOMPARE(value.isNull(), isNull);
}

void TstSharedValues::localizedTextDetach()
{
    const UaLocalizedText c("Hello");
    QCOMPARE(c.text(), QStringLiteral("Hello"));
    QCOMPARE(c.locale(), QString());
    // The C string is taken as UTF-8. Its 7 bytes give 5 characters; read as Latin-1 they would
    // give 7.
    QCOMPARE(UaLocalizedText("Größe").text(), QStringLiteral("Größe"));

    UaLocalizedText a(QStringLiteral("Hello"), QStringLiteral("en"));
    UaLocalizedText b = a;
    b.setText(QStringLiteral("Hallo"));
    b.setLocale(QStringLiteral("de"));
    QCOMPARE(a, UaLocalizedText(QStringLiteral("Hello"), QStringLiteral("en")));
    QCOMPARE(b, UaLocalizedText(QStringLiteral("Hallo"), QStringLiteral("de")));

    // Writing the shared empty record's copy leaves every other default value empty.
    UaLocalizedText d1;
    UaLocalizedText d2;
    d1.setLocale(QStringLiteral("fr"));
    QVERIFY(d2.isNull());
    QVERIFY(UaLocalizedText().isNull());

    // Setting the stored value is no change.
    UaLocalizedText e = a;
    e.setText(QStringLiteral("Hello"));
    QCOMPARE(e, a);

    UaLocalizedText f;
    f = a;
    f.setLocale(QStringLiteral("en-GB"));
    QCOMPARE(a.locale(), QStringLiteral("en"));
    QCOMPARE(f.text(), QStringLiteral("Hello"));
}

void TstSharedValues::localizedTextSelfAssignmentAndClear()
{
    UaLocalizedText t(QStringLiteral("Flow"), QStringLiteral("en"));
    UaLocalizedText& alias = t;
    t = alias;
    QCOMPARE(t, UaLocalizedText(QStringLiteral("Flow"), QStringLiteral("en")));

    UaLocalizedText copy = t;
    // Clearing t only lets go of its share in the record; the copy keeps text and locale.
    t.clear();
    QVERIFY(t.isNull());
    QCOMPARE(copy, UaLocalizedText(QStringLiteral("Flow"), QStringLiteral("en")));
    t.clear();
    QVERIFY(t.isNull());
    // A cleared value must not write into the empty record that default values share.
    t.setText(QStringLiteral("again"));
    QVERIFY(UaLocalizedText().isNull());
}

void TstSharedValues::localizedTextOrdering_data()
{
    QTest::addColumn<UaLocalizedText>("a");
    QTest::addColumn<UaLocalizedText>("b");

    QTest::newRow("text beats locale") << UaLocalizedText(QStringLiteral("A"), QStringLiteral("zz"))
                                       << UaLocalizedText(QStringLiteral("B"), QStringLiteral("aa"));
    QTest::newRow("same text, locale") << UaLocalizedText(QStringLiteral("A"), QStringLiteral("de"))
                                       << UaLocalizedText(QStringLiteral("A"), QStringLiteral("en"));
    // An empty locale sorts before any other when the texts are equal.
    QTest::newRow("no locale first") << UaLocalizedText("A") << UaLocalizedText(QStringLiteral("A"), QStringLiteral("en"));
    QTest::newRow("null first") << UaLocalizedText() << UaLocalizedText("A");
}

void TstSharedValues::localizedTextOrdering()
{
    QFETCH(UaLocalizedText, a);
    QFETCH(UaLocalizedText, b);
    QVERIFY(a < b);
    QVERIFY(!(b < a));
    QVERIFY(!(a < a));
    QVERIFY(a != b);
}

void TstSharedValues::manyHandles()
{
    // Copies, assignments and writes in a mix; the sanitizers watch the counts.
    QList<UaLocalizedText> texts;
    QList<UaQualifiedName> names;
    UaLocalizedText text(QStringLiteral("t"), QStringLiteral("l"));
    UaQualifiedName name(QStringLiteral("n"), 1);
    for (int i = 0; i < 200; ++i) {
        texts << text;
        names << name;
        if (i % 3 == 0) {
            texts.last().setText(QString::number(i));
            names.last().setName(QString::number(i));
        }
        // The list holds i + 1 entries here, so i / 2 is a valid index; for i = 5 it is 2. The
        // assignment drops the handle's old record and shares that of an earlier entry.
        if (i % 5 == 0) {
            text = texts.at(i / 2);
            name = names.at(i / 2);
        }
    }
    // Each round takes the last entry and puts it over the first, whose old record loses a handle.
    // With more than one entry left, the first is still there after takeLast(). Both lists have
    // the same length, so one condition serves for both.
    while (texts.size() > 1) {
        texts[0] = texts.takeLast();
        names[0] = names.takeLast();
    }
    // The loop wrote only texts and names, so the locale and the namespace index must have
    // survived every split.
    QCOMPARE(texts.first().locale(), QStringLiteral("l"));
    QCOMPARE(names.first().namespaceIndex(), quint16(1));
    QCOMPARE(text.locale(), QStringLiteral("l"));
}

void TstSharedValues::statusCode()
{
    QCOMPARE(UaStatusCode().code(), 0u);
    // The top bit is set, so the code does not fit a signed 32-bit int and has to come back
    // unsigned.
    QCOMPARE(UaStatusCode(0x80340000u).code(), 0x80340000u);
    QVERIFY(UaStatusCode(0x80340000u) == UaStatusCode(0x80340000u));
    QVERIFY(!(UaStatusCode() == UaStatusCode(1)));
}

QUORVELLE_TEST_MAIN(TstSharedValues)
#include "tst_sharedvalues.moc"
