#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "views/abstractnodedocumentmodel.h"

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
// documents on DI's and Machinery's types, objects, variables and methods,
// accepted without an edit, report no edit, pass their checks and change
// nothing, down to the bytes of the NodeSet2 export. Accepted with the form
// and both tables marked modified (every attribute written back, every child
// row compared with its child, the references diffed) they change nothing
// either.
class TestUntouchedModify : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void acceptedUnedited_data();
    void acceptedUnedited();

private:
    QByteArray exportModels();
    QTemporaryDir m_folder;
    quint16 m_machinery = 0;
};

void TestUntouchedModify::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load(true));
    QString uri;
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("Machinery/Opc.Ua.Machinery.NodeSet2.xml")), &uri));
    m_machinery = quint16(namespaceIndex(uri));
    QVERIFY(m_folder.isValid());
}

void TestUntouchedModify::cleanupTestCase()
{
    DocumentFixture::unload();
}

QByteArray TestUntouchedModify::exportModels()
{
    static int round = 0;
    QStringList files;
    if (!writeNodeSets(m_folder.path(), {namespaceUri(DocumentFixture::diNamespace()), namespaceUri(m_machinery)},
                       QStringLiteral("round%1").arg(round++), files)
        || files.size() != 2)
        return QByteArray("<export failed>");
    return fileContents(files.first()) + fileContents(files.last());
}

void TestUntouchedModify::acceptedUnedited_data()
{
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<bool>("forced");
    for (bool forced : {false, true}) {
        const char* how = forced ? " marked modified" : "";
        QTest::addRow("ObjectType%s", how) << int(RoDidiNode::ObjectType) << forced;
        QTest::addRow("VariableType%s", how) << int(RoDidiNode::VariableType) << forced;
        QTest::addRow("Object%s", how) << int(RoDidiNode::Object) << forced;
        QTest::addRow("Variable%s", how) << int(RoDidiNode::Variable) << forced;
        QTest::addRow("Method%s", how) << int(RoDidiNode::Method) << forced;
    }
}

void TestUntouchedModify::acceptedUnedited()
{
    QFETCH(int, nodeClass);
    QFETCH(bool, forced);
    QList<RoDidiNode*> nodes;
    int seen = 0;
    for (quint16 ns : {DocumentFixture::diNamespace(), m_machinery}) {
        for (RoDidiNode* node : plainNamespaceNodes(ns)) {
            // Writing everything back is slow: every third node of a class
            // shows what it would change.
            if (node->nodeClass() == nodeClass && (!forced || seen++ % 3 == 0))
                nodes.append(node);
        }
    }
    QVERIFY(!nodes.isEmpty());
    const QByteArray exported = exportModels();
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
        if (forced) {
            document.sltModified();
            document.childModel()->setModified(true);
            document.referencesModel()->setModified(true);
        }
        document.accept();
        QCOMPARE(ok.count(), ++accepted);
    }
    QVERIFY2(recorder.asked.isEmpty(), qPrintable(recorder.lines().join(QLatin1Char('\n'))));
    AddressSpaceSnapshot after = snapshotWholeAddressSpace();
    if (forced) {
        // Marked edits mark their models modified; the content stays.
        after.processState = before.processState;
    }
    const QStringList differences = compareSnapshots(before, after);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 10).join(QLatin1Char('\n'))));
    QVERIFY(exportModels() == exported);
}

QUORVELLE_TEST_MAIN(TestUntouchedModify)
#include "tst_untouchedmodify.moc"
