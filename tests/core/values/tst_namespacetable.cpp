/*
 * Checks the namespace table, a process-wide list of URIs whose position is the namespace index,
 * and the observers told about its changes. The fixture registers an observer that records each
 * notification with what the table shows at that moment, so the tests can check the order of
 * change and notification. Most tests fill the table, make one change, and compare the table and
 * the recorded events. Because the table and observers are global, init and cleanup must leave
 * nothing behind for the next test.
 */
#include "core/values/namespacetable.h"

#include "testmain.h"

#include <QtTest>

namespace {

// One notification, together with the table as read from inside the callback. The last two fields
// tell whether the observer ran before or after the change: a removal reported with count 3 from a
// table of three came before it.
struct Event
{
    NamespaceTableChange change;
    int index;
    int countWhenTold;
    QString uriWhenTold;
};

// Events compare as text so that a failure shows the whole sequence.
QStringList describe(const QList<Event>& events)
{
    QStringList out;
    for (const Event& e : events) {
        // The URI is filled in last, so a percent sign followed by a digit inside it cannot be
        // taken for a placeholder by a later arg().
        out << QStringLiteral("%1 #%2 (count %3, '%4')")
                   .arg(int(e.change))
                   .arg(e.index)
                   .arg(e.countWhenTold)
                   .arg(e.uriWhenTold);
    }
    return out;
}

} // namespace

// Stands in for the model layer's per-namespace state: records what it is told
// together with what the table shows at that moment.
class TstNamespaceTable : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void addAndLookUp();
    void insert_data();
    void insert();
    void removeTellsBeforeRemoving();
    void removeUnknownOrDuplicate();
    void removeWhileObserverChangesTable();
    void clearTellsOnce();
    void setUriTellsNobody();
    void indexPastEnd();
    void lookUpAfterMoves_data();
    void lookUpAfterMoves();
    void fullTable();
    void typesSchemaNamespace_data();
    void typesSchemaNamespace();
    void observersInRegistrationOrder();

private:
    void fill(const QStringList& uris);

    // What the fixture's observer was told, oldest first; fill empties it.
    QList<Event> m_events;
    // Needed by cleanup to unregister the observer that init added.
    int m_handle = 0;
};

void TstNamespaceTable::init()
{
    // Cleared before the observer is registered, so this does not show up as a Cleared event.
    clearNamespaces();
    m_events.clear();
    m_handle = addNamespaceTableObserver([this](NamespaceTableChange change, quint16 index) {
        // The count and URI must be read here, during the notification; read later they would show
        // the finished state.
        m_events.append({change, index, namespaceCount(), namespaceUri(index)});
    });
}

void TstNamespaceTable::cleanup()
{
    // The observer captures this, so it has to go before the fixture does; taking it out first
    // also keeps the clearing below from being recorded.
    removeNamespaceTableObserver(m_handle);
    clearNamespaces();
}

// Appends the URIs and forgets the events this caused, so a test sees just the events of its own
// change.
void TstNamespaceTable::fill(const QStringList& uris)
{
    for (const QString& uri : uris)
        addNamespace(uri);
    m_events.clear();
}

void TstNamespaceTable::addAndLookUp()
{
    QCOMPARE(namespaceCount(), 0);
    QCOMPARE(addNamespace(QStringLiteral("http://opcfoundation.org/UA/")), 0);
    QCOMPARE(addNamespace(QStringLiteral("urn:a")), 1);
    // No duplicate check: a second entry, but look-ups find the first.
    QCOMPARE(addNamespace(QStringLiteral("urn:a")), 2);
    QCOMPARE(namespaceCount(), 3);
    QCOMPARE(namespaceIndex(QStringLiteral("urn:a")), 1);
    // Look-ups are case-sensitive, and -1 means not found.
    QCOMPARE(namespaceIndex(QStringLiteral("URN:A")), -1);
    QCOMPARE(namespaceIndex(QStringLiteral("urn:b")), -1);
    QCOMPARE(namespaceUri(1), QStringLiteral("urn:a"));

    const QList<Event> expected = {
        {NamespaceTableChange::Appended, 0, 1, QStringLiteral("http://opcfoundation.org/UA/")},
        {NamespaceTableChange::Appended, 1, 2, QStringLiteral("urn:a")},
        {NamespaceTableChange::Appended, 2, 3, QStringLiteral("urn:a")},
    };
    QCOMPARE(describe(m_events), describe(expected));
}

void TstNamespaceTable::insert_data()
{
    // The table starts as urn:0, urn:1, so the count is 2 and valid indexes for inserting run from
    // 0 to 2.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("after");

    const QString x = QStringLiteral("urn:x");
    QTest::newRow("front") << 0 << x << true << QStringList{x, "urn:0", "urn:1"};
    QTest::newRow("middle") << 1 << x << true << QStringList{"urn:0", x, "urn:1"};
    QTest::newRow("at count appends") << 2 << x << true << QStringList{"urn:0", "urn:1", x};
    // Index 3 would leave a gap at 2, so the insertion is refused and the table stays as it was.
    QTest::newRow("past count") << 3 << x << false << QStringList{"urn:0", "urn:1"};
    QTest::newRow("far past count") << 65535 << x << false << QStringList{"urn:0", "urn:1"};
    // Unlike addNamespace, insertion refuses a URI that is already in the table, even at a valid
    // index.
    QTest::newRow("duplicate") << 0 << "urn:1" << false << QStringList{"urn:0", "urn:1"};
}

void TstNamespaceTable::insert()
{
    QFETCH(int, index);
    QFETCH(QString, uri);
    QFETCH(bool, accepted);
    QFETCH(QStringList, after);

    fill({QStringLiteral("urn:0"), QStringLiteral("urn:1")});
    QCOMPARE(insertNamespace(quint16(index), uri), accepted);

    QStringList table;
    for (int i = 0; i < namespaceCount(); ++i)
        table << namespaceUri(quint16(i));
    QCOMPARE(table, after);

    QList<Event> expected;
    // Observers are told after the insertion: the count is already 3 and the index already gives
    // the new URI.
    if (accepted)
        expected.append({NamespaceTableChange::Inserted, index, int(after.size()), uri});
    // For a refused insertion the expected list is empty, so nobody may be told.
    QCOMPARE(describe(m_events), describe(expected));
}

void TstNamespaceTable::removeTellsBeforeRemoving()
{
    fill({QStringLiteral("urn:0"), QStringLiteral("urn:1"), QStringLiteral("urn:2")});
    removeNamespace(QStringLiteral("urn:1"));

    // Told while the entry is still there, so the per-namespace state of that
    // index can be dropped before the later namespaces move down.
    const QList<Event> expected = {{NamespaceTableChange::Removed, 1, 3, QStringLiteral("urn:1")}};
    QCOMPARE(describe(m_events), describe(expected));
    QCOMPARE(namespaceCount(), 2);
    // urn:2 has moved down from index 2, so indexes kept from before a removal are stale.
    QCOMPARE(namespaceUri(1), QStringLiteral("urn:2"));
    QCOMPARE(namespaceIndex(QStringLiteral("urn:1")), -1);
}

void TstNamespaceTable::removeUnknownOrDuplicate()
{
    fill({QStringLiteral("urn:0"), QStringLiteral("urn:1"), QStringLiteral("urn:1")});
    removeNamespace(QStringLiteral("urn:none"));
    QCOMPARE(namespaceCount(), 3);
    // Removing an unknown URI is a silent no-op.
    QVERIFY(m_events.isEmpty());

    // Only the first of two equal entries goes.
    removeNamespace(QStringLiteral("urn:1"));
    QCOMPARE(namespaceCount(), 2);
    // The second entry, formerly at index 2, has moved into the place of the removed one.
    QCOMPARE(namespaceIndex(QStringLiteral("urn:1")), 1);
    QCOMPARE(m_events.size(), 1);
    QCOMPARE(m_events.first().index, 1);
}

void TstNamespaceTable::removeWhileObserverChangesTable()
{
    fill({QStringLiteral("urn:0"), QStringLiteral("urn:1")});
    bool inserted = false;
    // Changes the table in the middle of a removal. urn:0, urn:1 becomes urn:front, urn:0, urn:1
    // before the entry is taken out; removing by the index found earlier, 1, would take urn:0
    // instead. The flag limits this to one insertion.
    const int handle = addNamespaceTableObserver([&](NamespaceTableChange change, quint16) {
        if (change == NamespaceTableChange::Removed && !inserted) {
            inserted = true;
            QVERIFY(insertNamespace(0, QStringLiteral("urn:front")));
        }
    });
    removeNamespace(QStringLiteral("urn:1"));
    // The lambda refers to locals of this function, so it is unregistered before the comparisons,
    // which return early when they fail.
    removeNamespaceTableObserver(handle);

    // The entry moved to index 2 meanwhile; it is still the one removed.
    QCOMPARE(namespaceCount(), 2);
    QCOMPARE(namespaceUri(0), QStringLiteral("urn:front"));
    QCOMPARE(namespaceUri(1), QStringLiteral("urn:0"));
}

void TstNamespaceTable::clearTellsOnce()
{
    fill({QStringLiteral("urn:0"), QStringLiteral("urn:1")});
    clearNamespaces();
    QCOMPARE(namespaceCount(), 0);
    // One event for the whole table, not one for each entry, and told once the table is already
    // empty: count 0 and no URI.
    const QList<Event> expected = {{NamespaceTableChange::Cleared, 0, 0, QString()}};
    QCOMPARE(describe(m_events), describe(expected));
}

void TstNamespaceTable::setUriTellsNobody()
{
    fill({QStringLiteral("urn:0"), QStringLiteral("urn:1")});
    // Renaming keeps the index and the count; observers hear nothing, so whoever caches URIs must
    // not rely on events for this.
    setNamespaceUri(1, QStringLiteral("urn:new"));
    QCOMPARE(namespaceUri(1), QStringLiteral("urn:new"));
    QCOMPARE(namespaceIndex(QStringLiteral("urn:1")), -1);
    QVERIFY(m_events.isEmpty());
}

void TstNamespaceTable::indexPastEnd()
{
    fill({QStringLiteral("urn:0")});
    // Reading past the end gives a null string rather than failing, and the write below is ignored
    // instead of growing the table.
    QCOMPARE(namespaceUri(1), QString());
    QCOMPARE(namespaceUri(65535), QString());
    setNamespaceUri(5, QStringLiteral("urn:x"));
    QCOMPARE(namespaceCount(), 1);
    QCOMPARE(namespaceIndex(QStringLiteral("urn:x")), -1);
}

void TstNamespaceTable::lookUpAfterMoves_data()
{
    QTest::addColumn<QStringList>("steps");
    // The index namespaceIndex gives each URI afterwards.
    QTest::addColumn<QList<int>>("indexes");

    // Steps: "+u" appends, "i<n>:u" inserts at n, "-u" removes, "s<n>:u" sets.
    const QStringList uris{"urn:0", "urn:1", "urn:2", "urn:3"};
    QTest::newRow("appended") << QStringList{} << QList<int>{0, 1, 2, 3};
    // The new URI starts like urn:3 but must not be mistaken for it: urn:3 is found at 4, not at
    // 0.
    QTest::newRow("inserted at the front") << QStringList{"i0:urn:3x"} << QList<int>{1, 2, 3, 4};
    QTest::newRow("inserted at the count") << QStringList{"i4:urn:x"} << QList<int>{0, 1, 2, 3};
    QTest::newRow("removed in the middle") << QStringList{"-urn:1"} << QList<int>{0, -1, 1, 2};
    // Leaves urn:0, urn:1, urn:3, so urn:3 comes back at index 2 and its old index 3 must be
    // forgotten.
    QTest::newRow("removed from the top, then appended")
        << QStringList{"-urn:3", "-urn:2", "+urn:3"} << QList<int>{0, 1, -1, 2};
    QTest::newRow("renamed") << QStringList{"s1:urn:9"} << QList<int>{0, -1, 2, 3};
    // Equal entries: the first is found, and the next once it goes.
    QTest::newRow("duplicate appended") << QStringList{"+urn:1"} << QList<int>{0, 1, 2, 3};
    // The table goes from 0, 1, 2, 3, 1 to 0, 2, 3, 1, so urn:1 is now found at 3 and the two
    // between have moved down.
    QTest::newRow("first of a duplicate removed") << QStringList{"+urn:1", "-urn:1"} << QList<int>{0, 3, 1, 2};
    // Renaming and removing the second urn:1 must not disturb the look-up of the first, still at
    // 1.
    QTest::newRow("last of a duplicate renamed")
        << QStringList{"+urn:1", "s4:urn:9", "-urn:9"} << QList<int>{0, 1, 2, 3};
}

void TstNamespaceTable::lookUpAfterMoves()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, indexes);

    fill({QStringLiteral("urn:0"), QStringLiteral("urn:1"), QStringLiteral("urn:2"), QStringLiteral("urn:3")});
    for (const QString& step : std::as_const(steps)) {
        if (step.startsWith(QLatin1Char('+'))) {
            addNamespace(step.mid(1));
        } else if (step.startsWith(QLatin1Char('-'))) {
            removeNamespace(step.mid(1));
        } else {
            // The first colon ends the index; later ones belong to the URI. In "i0:urn:3x" it is
            // at 2, giving index 0 and "urn:3x".
            const qsizetype colon = step.indexOf(QLatin1Char(':'));
            const quint16 at = quint16(step.mid(1, colon - 1).toUInt());
            if (step.startsWith(QLatin1Char('i')))
                QVERIFY(insertNamespace(at, step.mid(colon + 1)));
            else
                setNamespaceUri(at, step.mid(colon + 1));
        }
    }
    for (int i = 0; i < indexes.size(); ++i) {
        const QString uri = QStringLiteral("urn:%1").arg(i);
        QCOMPARE(namespaceIndex(uri), indexes.at(i));
        if (indexes.at(i) >= 0)
            QCOMPARE(namespaceUri(quint16(indexes.at(i))), uri);
    }
    // A look-up agrees with a scan of the table.
    for (int i = 0; i < namespaceCount(); ++i) {
        const QString uri = namespaceUri(quint16(i));
        int first = 0;
        // Ends at i at the latest, where the URI was just read, and stops sooner if an equal entry
        // comes before it.
        while (namespaceUri(quint16(first)) != uri)
            ++first;
        QCOMPARE(namespaceIndex(uri), first);
    }
}

void TstNamespaceTable::fullTable()
{
    // Every index a namespace index can take, and no more.
    for (int i = 0; i < maxNamespaceCount; ++i)
        QCOMPARE(addNamespace(QStringLiteral("urn:%1").arg(i)), i);
    // Drops the events of the filling, so the check below covers the two refused calls.
    m_events.clear();
    // A full table refuses both ways of adding: -1 from addNamespace, false from insertNamespace,
    // and no event.
    QCOMPARE(addNamespace(QStringLiteral("urn:more")), -1);
    QVERIFY(!insertNamespace(1, QStringLiteral("urn:more")));
    QCOMPARE(namespaceCount(), maxNamespaceCount);
    QCOMPARE(namespaceIndex(QStringLiteral("urn:more")), -1);
    QCOMPARE(namespaceIndex(QStringLiteral("urn:65535")), 65535);
    QCOMPARE(namespaceUri(65535), QStringLiteral("urn:65535"));
    QVERIFY(m_events.isEmpty());

    // Frees one place. The entries above index 7 move down by one, so the next append lands on
    // 65535 again and urn:8 is found at 7.
    removeNamespace(QStringLiteral("urn:7"));
    QCOMPARE(addNamespace(QStringLiteral("urn:more")), 65535);
    QCOMPARE(namespaceIndex(QStringLiteral("urn:8")), 7);
}

void TstNamespaceTable::typesSchemaNamespace_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no slash") << "http://x.org/M" << "http://x.org/M/Types.xsd";
    QTest::newRow("trailing slash not doubled") << "http://x.org/M/" << "http://x.org/M/Types.xsd";
    // One trailing slash is dropped before "/Types.xsd" is added, so of two slashes one remains
    // and the result again has two.
    QTest::newRow("only one slash removed") << "http://x.org/M//" << "http://x.org/M//Types.xsd";
    QTest::newRow("urn") << "urn:x:y" << "urn:x:y/Types.xsd";
}

void TstNamespaceTable::typesSchemaNamespace()
{
    QFETCH(QString, uri);
    QFETCH(QString, expected);
    fill({QStringLiteral("http://opcfoundation.org/UA/"), uri});
    // The leading :: is needed because this test function has the same name and would hide the one
    // being tested. Index 0 has a result of its own, with "2008/02" in the path, which the slash
    // rule would not give.
    QCOMPARE(::typesSchemaNamespace(0), QStringLiteral("http://opcfoundation.org/UA/2008/02/Types.xsd"));
    QCOMPARE(::typesSchemaNamespace(1), expected);
}

void TstNamespaceTable::observersInRegistrationOrder()
{
    QStringList order;
    // Declared ahead of the first observer, which captures it by reference and reads the handle
    // once it has been assigned below.
    int second = 0;
    const int first = addNamespaceTableObserver([&](NamespaceTableChange, quint16) {
        order << QStringLiteral("first");
        // Unregistering while being told must not disturb this round.
        removeNamespaceTableObserver(second);
    });
    second = addNamespaceTableObserver([&](NamespaceTableChange, quint16) { order << QStringLiteral("second"); });

    addNamespace(QStringLiteral("urn:0"));
    // The second observer was unregistered during this round but is still told, because the round
    // had begun.
    QCOMPARE(order, (QStringList{"first", "second"}));

    order.clear();
    // The first observer now removes a handle that is already gone, which must do no harm.
    addNamespace(QStringLiteral("urn:1"));
    QCOMPARE(order, QStringList{"first"});

    // Also needed because the lambda refers to locals that end with this function.
    removeNamespaceTableObserver(first);
    order.clear();
    addNamespace(QStringLiteral("urn:2"));
    QVERIFY(order.isEmpty());
    // The fixture's own observer is still registered.
    QCOMPARE(m_events.size(), 3);
}

QUORVELLE_TEST_MAIN(TstNamespaceTable)
#include "tst_namespacetable.moc"
