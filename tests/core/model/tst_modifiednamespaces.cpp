/*
 * Tests the two flags kept for each namespace, one for changes since the last save and one for
 * changes since the last auto-save, and the signal sent when the first one flips. The lists behind
 * them grow with addNamespace(), shift with insertions and removals in the namespace table, and
 * survive clearNamespaces(). init() therefore also deletes the object, then registers four
 * namespaces that start with clear flags. The rows of announcements_data() are short scripts run
 * against one instance while a spy records the signals.
 */
#include "core/model/modifiednamespaces.h"
#include "core/values/namespacetable.h"
#include "core/values/traceoutput.h"

#include "testmain.h"

#include <QSignalSpy>
#include <QtTest>

// Flags as text, one character per namespace: '+' set, '-' clear.
static QString modifiedText(ModifiedNamespaces* m, int count)
{
    QString text;
    // The position in the text is the namespace index, so "-+--" means that only namespace 1 of
    // four is modified.
    for (int i = 0; i < count; ++i)
        text += m->isModified(quint16(i)) ? QLatin1Char('+') : QLatin1Char('-');
    return text;
}

class TestModifiedNamespaces : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        clearNamespaces();
        // Has to come before the additions, which create the object again and give it one entry
        // each; deleting it later would forget them.
        ModifiedNamespaces::deleteInstance();
        for (const char* uri : {"http://opcfoundation.org/UA/", "urn:a", "urn:b", "urn:c"})
            addNamespace(QString::fromLatin1(uri));
    }

    void namespaceTableCreatesAndFillsTheLists()
    {
        // This test has not asked for an instance yet, so the object must come from the
        // addNamespace() calls in init().
        QVERIFY(ModifiedNamespaces::existingInstance());
        QCOMPARE(ModifiedNamespaces::instance()->count(), 4);
        // Clearing the table leaves the flags; deleting the object forgets them.
        clearNamespaces();
        QCOMPARE(ModifiedNamespaces::instance()->count(), 4);
        ModifiedNamespaces::deleteInstance();
        QVERIFY(!ModifiedNamespaces::existingInstance());
        addNamespace(QStringLiteral("urn:x"));
        // The new object knows only the namespace added since the deletion, hence one entry and
        // not five.
        QCOMPARE(ModifiedNamespaces::instance()->count(), 1);
    }

    // Each step: "m<n>" setModified, "l<n>,<n>.." setModified of a list,
    // "s<n>" setSaved, "t" takeModified, "a" takeChangedSinceAutoSave.
    void announcements_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("announced");
        // A null takenLast, written QString(), means that the row does not check what a take
        // returned.
        QTest::addColumn<QString>("takenLast");
        QTest::addColumn<QString>("modified");

        QTest::newRow("set once") << QStringList{"m1"} << QList<int>{1} << QString() << "-+--";
        QTest::newRow("set twice announces once")
            << QStringList{"m1", "m1"} << QList<int>{1} << QString() << "-+--";
        QTest::newRow("save a saved namespace is silent")
            << QStringList{"s2"} << QList<int>{} << QString() << "----";
        // Two signals for three steps: m2 sets the flag, the first s2 clears it, and the second
        // finds it clear already.
        QTest::newRow("set then save then save")
            << QStringList{"m2", "s2", "s2"} << QList<int>{2, 2} << QString() << "----";
        QTest::newRow("list in list order, repeats silent")
            << QStringList{"l3,1,3"} << QList<int>{3, 1} << QString() << "-+-+";
        // The flags are set in the order 3, 1 but taken in the order 1, 3, so the signals read 3,
        // 1, 1, 3.
        QTest::newRow("take announces each in ascending order")
            << QStringList{"m3", "m1", "t"} << QList<int>{3, 1, 1, 3} << "1,3" << "----";
        QTest::newRow("second take is empty and silent")
            << QStringList{"m1", "m3", "t", "t"} << QList<int>{1, 3, 1, 3} << "" << "----";
        QTest::newRow("auto-save take is silent")
            << QStringList{"m2", "a"} << QList<int>{2} << "2" << "--+-";
        // takeModified() clears the modified flags only, so the auto-save take after it still
        // returns 1 and 3.
        QTest::newRow("auto-save flags survive take")
            << QStringList{"m1", "m3", "t", "a"} << QList<int>{1, 3, 1, 3} << "1,3" << "----";
        // Saving 1 clears both of its flags and sends the third signal; the auto-save take then
        // finds 2 alone.
        QTest::newRow("save clears the auto-save flag")
            << QStringList{"m1", "m2", "s1", "a"} << QList<int>{1, 2, 1} << "2" << "--+-";
        // The second m0 is silent because 0 is still modified, yet it has to set the auto-save
        // flag again, or the last take would return nothing. Setting that flag must not depend on
        // the modified flag changing.
        QTest::newRow("auto-save set again after take")
            << QStringList{"m0", "a", "m0", "a"} << QList<int>{0} << "0" << "+---";
        // Index 9 is beyond the four entries; neither call sends a signal or touches their flags.
        QTest::newRow("unregistered namespace changes nothing")
            << QStringList{"m9", "s9"} << QList<int>{} << QString() << "----";
    }

    void announcements()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, announced);
        QFETCH(QString, takenLast);
        QFETCH(QString, modified);

        ModifiedNamespaces* m = ModifiedNamespaces::instance();
        // Attached after init() has filled the lists, so it records only what the steps cause.
        QSignalSpy spy(m, &ModifiedNamespaces::modificationStateChanged);
        QString taken;
        for (const QString& step : steps) {
            const QString arg = step.mid(1);
            // The first character picks the operation and the rest is its argument, which is empty
            // for t and a.
            switch (step.at(0).toLatin1()) {
            case 'm':
                m->setModified(quint16(arg.toUInt()));
                break;
            case 's':
                m->setSaved(quint16(arg.toUInt()));
                break;
            case 'l': {
                QList<quint16> list;
                for (const QString& n : arg.split(QLatin1Char(',')))
                    list.append(quint16(n.toUInt()));
                m->setModified(list);
                break;
            }
            case 't':
            case 'a': {
                const QList<quint16> result = step == QLatin1String("t") ? m->takeModified()
                                                                         : m->takeChangedSinceAutoSave();
                QStringList parts;
                for (quint16 ns : result)
                    parts.append(QString::number(ns));
                // Each take overwrites the last result, so a row with two takes is checked against
                // the second one.
                taken = parts.join(QLatin1Char(','));
                break;
            }
            }
        }
        QList<int> seen;
        // The signal carries a quint16, converted here to match the int lists of the data column.
        for (const QList<QVariant>& args : qAsConst(spy))
            seen.append(int(args.at(0).value<quint16>()));
        QCOMPARE(seen, announced);
        if (!takenLast.isNull())
            QCOMPARE(taken, takenLast);
        QCOMPARE(modifiedText(m, 4), modified);
    }

    void takeModifiedAnnouncesBeforeLookingFurther()
    {
        // A slot that reads the flags while the take runs sees the earlier
        // namespace already cleared and the later one still set.
        ModifiedNamespaces* m = ModifiedNamespaces::instance();
        m->setModified(QList<quint16>{1, 3});
        QStringList states;
        // Sender and receiver share a thread, so the connection is direct and the lambda runs
        // inside takeModified(), between the clearing of one flag and the next.
        connect(m, &ModifiedNamespaces::modificationStateChanged, this,
                [&](quint16) { states.append(modifiedText(m, 4)); });
        QCOMPARE(m->takeModified(), (QList<quint16>{1, 3}));
        QCOMPARE(states, (QStringList{"---+", "----"}));
    }

    void followsInsertAndRemove()
    {
        ModifiedNamespaces* m = ModifiedNamespaces::instance();
        m->setModified(QList<quint16>{1, 3});
        QVERIFY(insertNamespace(1, QStringLiteral("urn:new")));
        // The entries from index 1 up moved by one, so 1 and 3 became 2 and 4, and the inserted
        // namespace starts unmodified.
        QCOMPARE(modifiedText(m, 5), QStringLiteral("--+-+"));
        QCOMPARE(m->takeChangedSinceAutoSave(), (QList<quint16>{2, 4}));

        // Both are still modified, but the take above cleared their auto-save flags. Setting them
        // again restores those, so the removal can be checked on both lists.
        m->setModified(QList<quint16>{2, 4});
        removeNamespace(QStringLiteral("urn:a")); // index 2
        QCOMPARE(m->count(), 4);
        // Entry 2 left together with its flag, and the former 4 moved down to 3.
        QCOMPARE(modifiedText(m, 4), QStringLiteral("---+"));
        QCOMPARE(m->takeChangedSinceAutoSave(), (QList<quint16>{3}));

        // Removing past the end of the lists leaves them alone.
        m->removeNamespace(10);
        QCOMPARE(m->count(), 4);
    }

    // An index keeps its first position and the list is not sorted: 3, 1, 3 gives 3, 1.
    void appendNamespaceIndexKeepsEachOnce()
    {
        QList<quint16> list;
        appendNamespaceIndex(list, 3);
        appendNamespaceIndex(list, 1);
        appendNamespaceIndex(list, 3);
        QCOMPARE(list, (QList<quint16>{3, 1}));
    }

    void dumpWritesThreeLines()
    {
        QStringList lines;
        setTraceOutput([&](const QString& text, int) { lines.append(text); }, 1);
        ModifiedNamespaces* m = ModifiedNamespaces::instance();
        // Namespace 1 is set and then taken, which leaves only its auto-save flag, while 3 is set
        // afterwards and keeps both. The two dumped lines therefore differ at index 1.
        m->setModified(1);
        m->takeModified();
        m->setModified(3);
        m->dump();
        // The sink refers to the local list, so it is removed before the check below, which leaves
        // the function at once when it fails.
        setTraceOutput(TraceSink(), 0);
        // The text is compared literally, with its spelling and blanks. A plus in the "Saved" line
        // stands for a namespace that is modified.
        QCOMPARE(lines, (QStringList{"CurrentModied state\n",
                                     "  Saved          - - - +\n",
                                     "  AutoSaved  - + - +\n"}));
    }
};

QUORVELLE_TEST_MAIN(TestModifiedNamespaces)
#include "tst_modifiednamespaces.moc"
