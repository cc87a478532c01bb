/*
 * Plays small scripts of browse steps against a ModelView and compares the history, its index, the
 * centre and the enable signals that came out. Nodes A to D have the ids 1 to 4, so that a script
 * letter can be turned into a node by arithmetic. A deleted node stays in the history as a null
 * pointer until Back or Forward comes across it, and the rows with "x" pin down how the index
 * shifts then. A last test feeds in rows of the tree model instead of nodes.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "treefixture.h"
#include "viewfixture.h"
#include "views/graphicsnode.h"
#include "views/modelview.h"
#include "views/uainformationmodel.h"

#include "testmain.h"

#include <QtTest>

using namespace ViewFixture;

// The browse history behind Back and Forward, with entries whose nodes were
// deleted, and the enable signals in the order the window receives them.
class TestModelViewHistory : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void walks_data();
    void walks();
    void treeClickIsRecordedTwice();
};

void TestModelViewHistory::init()
{
    buildBase();
    for (quint32 i = 1; i <= 4; ++i)
        object(i, QString(QChar('A' + int(i) - 1)));
}

namespace {

// A deleted node reads "-". No row expects one, so a dead entry left behind after the walk fails
// the comparison.
QString historyText(const ModelView& view)
{
    QStringList names;
    for (const QPointer<RoDidiNode>& entry : view.history())
        names.append(entry ? entry->displayName().text() : QStringLiteral("-"));
    return names.join(QLatin1Char(','));
}

} // namespace

void TestModelViewHistory::walks_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("history");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("centre");
    QTest::addColumn<QString>("enabling");

    // Letters record a node (as the tree or the hierarchy bar do), "<" and ">"
    // are Back and Forward, "s" browses to the next letter, "x" deletes it.
    QTest::newRow("back, back, forward") << "A B C < < >" << "A,B,C" << 1 << "B" << "F0 F0 B1 F0 B1 F1 F1 B0 B1";
    // Back from C stands on B at index 1; browsing to D then replaces C, so D gets index 2 and
    // Forward goes off again.
    QTest::newRow("browsing after back drops the rest")
        << "A B C < sD" << "A,B,D" << 2 << "D" << "F0 F0 B1 F0 B1 F1 F0 B1";
    QTest::newRow("deleted entry on the way back")
        << "A B C D xC <" << "A,B,D" << 1 << "B" << "F0 F0 B1 F0 B1 F0 B1 F1";
    // Two steps back stand on B at index 1. Forward passes over the deleted C and drops its entry,
    // which moves D from index 3 to 2, now the last: B1, then F0.
    QTest::newRow("deleted entry on the way forward")
        << "A B C D < < xC >" << "A,B,D" << 2 << "D" << "F0 F0 B1 F0 B1 F0 B1 F1 F1 B1 F0";
    // Back finds no living entry, so B stays the centre. Its index still falls from 1 to 0,
    // because A's entry leaves the list.
    QTest::newRow("only a deleted entry before") << "A B xA <" << "B" << 0 << "B" << "F0 F0 B1 B0 F0 B0";
    QTest::newRow("nothing after the last") << "A B >" << "A,B" << 1 << "B" << "F0 F0 B1";
    QTest::newRow("nothing before the first") << "A <" << "A" << 0 << "A" << "F0";
}

void TestModelViewHistory::walks()
{
    QFETCH(QString, script);
    QFETCH(QString, history);
    QFETCH(int, index);
    QFETCH(QString, centre);
    QFETCH(QString, enabling);

    ModelView view;
    QStringList seen;
    // Both signals go into one list, which keeps their order relative to each other; two separate
    // spies would lose it.
    connect(&view, &ModelView::backEnabledChanged, this,
            [&seen](bool on) { seen.append(on ? QStringLiteral("B1") : QStringLiteral("B0")); });
    connect(&view, &ModelView::forwardEnabledChanged, this,
            [&seen](bool on) { seen.append(on ? QStringLiteral("F1") : QStringLiteral("F0")); });
    // The inverse of the naming in init(): 'C' - 'A' + 1 gives id 3.
    auto nodeOf = [](QChar letter) { return findNode(ns1(quint32(letter.unicode() - 'A' + 1))); };
    for (const QString& step : script.split(QLatin1Char(' '))) {
        if (step == QLatin1String("<")) {
            view.sltBack();
        } else if (step == QLatin1String(">")) {
            view.sltForward();
        } else if (step.startsWith(QLatin1Char('s'))) {
            view.showNode(nodeOf(step.at(1)), true, true);
            // The browse is run to its end, so that the centre lies at the origin when it is
            // checked below.
            runBrowse(view);
        } else if (step.startsWith(QLatin1Char('x'))) {
            delete nodeOf(step.at(1));
        } else {
            view.sltReceivedBaseNode(nodeOf(step.at(0)));
        }
    }
    QCOMPARE(historyText(view), history);
    QCOMPARE(view.historyIndex(), index);
    QCOMPARE(view.browseTrail().last()->labelText(), centre);
    QCOMPARE(view.browseTrail().last()->pos(), QPointF(0, 0));
    QCOMPARE(seen.join(QLatin1Char(' ')), enabling);
}

void TestModelViewHistory::treeClickIsRecordedTwice()
{
    UaInformationModel tree(findNode(ns0(84)));
    const QModelIndex objects = TreeFixture::pathRow(tree, QStringLiteral("Objects"));
    const QModelIndex types = TreeFixture::pathRow(tree, QStringLiteral("Types"));
    ModelView view;
    QSignalSpy back(&view, &ModelView::backEnabledChanged);
    // The tree reports a click as a change of its current row and as a click.
    view.sltReceivedIndex(types);
    view.sltReceivedIndex(objects);
    view.sltReceivedIndex(objects);
    QCOMPARE(historyText(view), QStringLiteral("Types,Objects,Objects"));
    // From index 2 to 1 the centre is Objects both times, and Back stays enabled because Types
    // still lies before it. Only the second step reaches index 0 and turns Back off.
    view.sltBack();
    QCOMPARE(view.historyIndex(), 1);
    QCOMPARE(view.browseTrail().last()->labelText(), QStringLiteral("Objects"));
    QCOMPARE(back.last().first().toBool(), true);
    view.sltBack();
    QCOMPARE(view.browseTrail().last()->labelText(), QStringLiteral("Types"));
    QCOMPARE(back.last().first().toBool(), false);
}

QUORVELLE_TEST_MAIN(TestModelViewHistory)
#include "tst_modelviewhistory.moc"
