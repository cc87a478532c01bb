#include "core/model/guardedlist.h"

#include "testmain.h"

#include <QObject>
#include <QRandomGenerator>
#include <QtTest>

#include <memory>

namespace {

// The smallest object a GuardedList can hold.
class Item : public QObject
{
public:
    template <class>
    friend class GuardedList;
    mutable GuardedListSlots m_listSlots;
};

// The first raw entry that is the object, as a plain scan finds it.
qsizetype scanFor(const GuardedList<Item>& list, const Item* object)
{
    const QList<QPointer<Item>>& raw = list.rawItems();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i).data() == object)
            return i;
    }
    return -1;
}

QList<Item*> liveEntries(const GuardedList<Item>& list)
{
    QList<Item*> result;
    for (const QPointer<Item>& entry : list.rawItems()) {
        if (entry)
            result.append(entry.data());
    }
    return result;
}

// Position in the live entries of the raw index (entries before it that are live).
qsizetype livePosition(const GuardedList<Item>& list, qsizetype rawIndex)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < rawIndex && i < list.rawSize(); ++i) {
        if (list.rawItems().at(i))
            ++n;
    }
    return n;
}

} // namespace

class TestGuardedList : public QObject
{
    Q_OBJECT
private slots:
    // Random edits on three lists sharing objects (an object may stand twice
    // in a list, or in all three, and deleted objects' addresses come back):
    // indexOf always answers what the scan answers, and the live entries
    // stay those of a plain list under the same edits.
    void editsMatchPlainLists_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("pool");
        QTest::newRow("short lists") << 7u << 12;
        QTest::newRow("long lists") << 11u << 120;
        QTest::newRow("long lists, other seed") << 29u << 300;
    }

    void editsMatchPlainLists()
    {
        QFETCH(quint32, seed);
        QFETCH(int, pool);
        QRandomGenerator random(seed);
        std::vector<std::unique_ptr<Item>> items;
        for (int i = 0; i < pool; ++i)
            items.push_back(std::make_unique<Item>());
        GuardedList<Item> lists[3];
        QList<Item*> expected[3];
        auto anyItem = [&]() { return items.at(random.bounded(quint32(items.size()))).get(); };

        for (int step = 0; step < 6000; ++step) {
            const int l = int(random.bounded(3u));
            GuardedList<Item>& list = lists[l];
            const quint32 op = random.bounded(100u);
            if (op < 40 || list.rawSize() == 0) {
                Item* item = anyItem();
                list.append(item);
                expected[l].append(item);
            } else if (op < 50) {
                Item* item = anyItem();
                const qsizetype at = random.bounded(quint32(list.rawSize()));
                expected[l].insert(livePosition(list, at), item);
                list.insert(at, item);
            } else if (op < 75) {
                const qsizetype at = random.bounded(quint32(list.rawSize()));
                if (list.rawItems().at(at))
                    expected[l].removeAt(livePosition(list, at));
                list.removeAt(at);
            } else if (op < 85) {
                Item* item = anyItem();
                const qsizetype i = list.indexOf(item);
                if (i >= 0) {
                    expected[l].removeAt(livePosition(list, i));
                    list.removeAt(i);
                }
            } else if (op < 90) {
                // Gone for good; a new object may take its address.
                const quint32 k = random.bounded(quint32(items.size()));
                Item* item = items[k].get();
                for (QList<Item*>& e : expected)
                    e.removeAll(item);
                items[k] = std::make_unique<Item>();
            } else if (op < 93) {
                // Closes the gaps; a copy a walk holds keeps its entries.
                const QList<QPointer<Item>> copy = list.rawItems();
                QList<Item*> before;
                for (const QPointer<Item>& entry : copy)
                    before.append(entry.data());
                (void)list.items();
                QCOMPARE(copy.size(), before.size());
                for (qsizetype i = 0; i < copy.size(); ++i)
                    QCOMPARE(copy.at(i).data(), before.at(i));
            } else {
                list.closeGapsIfSparse();
            }

            // Every answer now and then; the cheap checks at every step.
            const bool sweep = step % 20 == 0;
            for (int k = 0; k < 3; ++k) {
                QCOMPARE(liveEntries(lists[k]), expected[k]);
                for (int n = 0; n < (sweep ? int(items.size()) : 8); ++n) {
                    const Item* item = sweep ? items.at(n).get() : anyItem();
                    QCOMPARE(lists[k].indexOf(item), scanFor(lists[k], item));
                }
            }
        }
    }
};

QUORVELLE_TEST_MAIN(TestGuardedList)
#include "tst_guardedlist.moc"
