#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"

#include "addressspacecomparison.h"
#include "askrecorder.h"
#include "documentfixture.h"
#include "formats/nodeset/shippedmodels.h"
#include "probedocument.h"
#include "testmain.h"
#include "usersettingsfile.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// A user who only looks at a node leaves the model exactly as it was: Modify
// documents on DI's types, objects and methods, accepted without an edit,
// report no edit, pass their checks and change nothing, down to the bytes of
// the NodeSet2 export.
class TestUntouchedModify : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void acceptedUnedited_data();
    void acceptedUnedited();

private:
    QByteArray exportDi();
    QTemporaryDir m_folder;
};

void TestUntouchedModify::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load(true));
    QVERIFY(m_folder.isValid());
}

void TestUntouchedModify::cleanupTestCase()
{
    DocumentFixture::unload();
}

QByteArray TestUntouchedModify::exportDi()
{
    static int round = 0;
    QStringList files;
    if (!writeNodeSets(m_folder.path(), {namespaceUri(DocumentFixture::diNamespace())},
                       QStringLiteral("di%1").arg(round++), files)
        || files.size() != 1)
        return QByteArray("<export failed>");
    return fileContents(files.first());
}

void TestUntouchedModify::acceptedUnedited_data()
{
    QTest::addColumn<int>("nodeClass");
    QTest::newRow("ObjectType") << int(RoDidiNode::ObjectType);
    QTest::newRow("Object") << int(RoDidiNode::Object);
    QTest::newRow("Method") << int(RoDidiNode::Method);
}

void TestUntouchedModify::acceptedUnedited()
{
    QFETCH(int, nodeClass);
    QList<RoDidiNode*> nodes;
    for (RoDidiNode* node : plainNamespaceNodes(DocumentFixture::diNamespace())) {
        if (node->nodeClass() == nodeClass)
            nodes.append(node);
    }
    QVERIFY(nodes.size() > 5);
    const QByteArray exported = exportDi();
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    AskRecorder recorder;
    // One document shows node after node, as the window reuses it.
    ProbeDocument document(ProbeDocument::Modify, nodeClass, nodes.first());
    QSignalSpy ok(&document, &NodeDocumentPane::ok);
    int accepted = 0;
    for (RoDidiNode* node : nodes) {
        if (node != nodes.first())
            document.setNode(node);
        QVERIFY2(!document.isModified(), qPrintable(node->nodeId().toString()));
        QVERIFY2(document.validate(), qPrintable(node->nodeId().toString()));
        document.accept();
        QCOMPARE(ok.count(), ++accepted);
    }
    QVERIFY2(recorder.asked.isEmpty(), qPrintable(recorder.lines().join(QLatin1Char('\n'))));
    const QStringList differences = compareSnapshots(before, snapshotWholeAddressSpace());
    QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 10).join(QLatin1Char('\n'))));
    QVERIFY(exportDi() == exported);
}

QUORVELLE_TEST_MAIN(TestUntouchedModify)
#include "tst_untouchedmodify.moc"
