/*
 * Checks that everything stored per namespace index moves along when namespaces are inserted into
 * or removed from the table. fill() stores recognisable records for four namespaces, a test
 * changes the table, and origin() tells from the records under an index which namespace they were
 * made for. The maps and ModifiedNamespaces follow the table by themselves, whereas
 * ModelContentInformation has to be told of each change by the test.
 */
#include "core/model/modelcontentinformation.h"
#include "core/model/modelinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/values/namespacetable.h"

#include "testmain.h"

#include <QDomDocument>
#include <QtTest>

// Every kind of per-namespace state gets a record that names the namespace it
// was stored for, so a record that lands under the wrong index shows.
class TestNamespaceState : public QObject
{
    Q_OBJECT

    QDomDocument m_document;

    // The expected lists in followsTheTable_data are spelled out for four namespaces with the
    // indexes 0 to 3 and have to change with this number.
    static const int Count = 4;

    void fill()
    {
        ModelContentInformation* content = ModelContentInformation::instance();
        for (int ns = 0; ns < Count; ++ns) {
            ModelInformation info;
            // The offset of 100 separates a real record from a default one: a stored 0 gives -100
            // in origin() and cannot pass for namespace 0.
            info.setCreationMode(100 + ns);
            setModelInformation(quint16(ns), info);

            NodeAccessInfo access;
            access.setOtherPermissions(Permissions(quint32(100 + ns)));
            setDefaultNodeAccessInfo(quint16(ns), access);

            addModelExtension(quint16(ns), m_document.createElement(QStringLiteral("ext%1").arg(ns)));

            content->newModelAdded(quint16(ns));
            // JSON encoding is set for 0 and 2, the dictionary and the modified flag for 2 alone.
            // followsTheTable derives the expected flags from the same conditions.
            content->setHasJsonEncoding(quint16(ns), ns % 2 == 0);
            content->setHasDictionary(quint16(ns), ns == 2);
        }
        ModifiedNamespaces::instance()->setModified(2);
    }

    // The original namespace whose records are stored under ns, or -1 when
    // they disagree or none are.
    static int origin(quint16 ns)
    {
        if (!hasModelInformation(ns))
            return -1;
        const int fromInfo = modelInformation(ns).creationMode() - 100;
        const int fromAccess = int(defaultNodeAccessInfo(ns).otherPermissions().permissions()) - 100;
        const QList<QDomNode> extensions = modelExtensions(ns);
        // The number follows the three letters of "ext", so "ext2" gives 2. Without exactly one
        // extension the result is -2, which matches no stored record and makes origin() return -1.
        const int fromExtension = extensions.size() == 1
            ? extensions.first().nodeName().mid(3).toInt() : -2;
        if (fromInfo != fromAccess || fromInfo != fromExtension)
            return -1;
        return fromInfo;
    }

private slots:
    // The state is global to the process. The table is emptied and both singletons are dropped
    // before the URIs are added, so that these get the indexes 0 to 3 again.
    void init()
    {
        clearNamespaces();
        ModifiedNamespaces::deleteInstance();
        ModelContentInformation::deleteInstance();
        for (int ns = 0; ns < Count; ++ns)
            addNamespace(QStringLiteral("urn:model:%1").arg(ns));
    }

    void clearingTheTableEmptiesTheMaps()
    {
        fill();
        clearNamespaces();
        for (quint16 ns = 0; ns < Count; ++ns) {
            QVERIFY(!hasModelInformation(ns));
            QVERIFY(defaultNodeAccessInfo(ns).isNull());
            QVERIFY(modelExtensions(ns).isEmpty());
        }
        // The flags are left for deleteInstance.
        QVERIFY(ModifiedNamespaces::instance()->isModified(2));
    }

    void followsTheTable_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("index");
        // Entry i: original namespace whose records are now under index i.
        QTest::addColumn<QList<int>>("origins");

        // After index 1 is removed, the records of 2 and 3 move down by one: index 1 answers with
        // 2 and index 2 with 3.
        QTest::newRow("remove 1") << false << 1 << QList<int>{0, 2, 3};
        QTest::newRow("remove last") << false << 3 << QList<int>{0, 1, 2};
        QTest::newRow("remove 0") << false << 0 << QList<int>{1, 2, 3};
        // The new namespace has no records, hence -1, and those of 1 to 3 move up by one.
        QTest::newRow("insert at 1") << true << 1 << QList<int>{0, -1, 1, 2, 3};
        QTest::newRow("insert at end") << true << 4 << QList<int>{0, 1, 2, 3, -1};
    }

    void followsTheTable()
    {
        QFETCH(bool, insert);
        QFETCH(int, index);
        QFETCH(QList<int>, origins);
        fill();

        ModelContentInformation* content = ModelContentInformation::instance();
        if (insert) {
            QVERIFY(insertNamespace(quint16(index), QStringLiteral("urn:inserted")));
            // The project model announces the new model.
            content->newModelAdded(quint16(index));
        } else {
            removeNamespace(QStringLiteral("urn:model:%1").arg(index));
            // What the project's model-removal signal delivers.
            content->modelRemoved(quint16(index));
        }

        QCOMPARE(namespaceCount(), origins.size());
        // Nothing in this test informs ModifiedNamespaces, so its count shows that it follows the
        // table on its own.
        QCOMPARE(ModifiedNamespaces::instance()->count(), origins.size());
        QCOMPARE(content->count(), origins.size());
        for (int ns = 0; ns < origins.size(); ++ns) {
            const int from = origins.at(ns);
            const quint16 n = quint16(ns);
            QCOMPARE(origin(n), from);
            // Only namespace 2 was marked. Its flag is expected at index 1 after "remove 1" and at
            // index 3 after "insert at 1"; an inserted namespace starts unmodified.
            QCOMPARE(ModifiedNamespaces::instance()->isModified(n), from == 2);
            if (from >= 0) {
                QCOMPARE(content->hasJsonEncoding(n), from % 2 == 0);
                QCOMPARE(content->hasDictionary(n), from == 2);
            } else {
                QVERIFY(defaultNodeAccessInfo(n).isNull());
                QVERIFY(modelExtensions(n).isEmpty());
            }
        }
        // Nothing is left behind above the table.
        QCOMPARE(origin(quint16(origins.size())), -1);
        QVERIFY(defaultNodeAccessInfo(quint16(origins.size())).isNull());
        // An inserted namespace gets no access record, so "insert at 1" has five namespaces but
        // four records.
        QCOMPARE(defaultNodeAccessInfos().size(), origins.count(-1) == 0 ? origins.size() : origins.size() - 1);
    }

    void removingAnUnknownUriChangesNothing()
    {
        fill();
        removeNamespace(QStringLiteral("urn:unknown"));
        for (quint16 ns = 0; ns < Count; ++ns)
            QCOMPARE(origin(ns), int(ns));
    }
};

QUORVELLE_TEST_MAIN(TestNamespaceState)
#include "tst_namespacestate.moc"
