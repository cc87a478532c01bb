/*
 * Checks isOwnNodeSetFile() against one real export, a table of hand-made file heads, and paths
 * that are not regular files. The table rows are byte strings put together from a shared root
 * element, a ModelInfo extension and one node, and heads() writes each to a temporary file before
 * asking. The real export ties the table to what XmlWriterNewSchema writes. Each test uses a
 * temporary folder of its own, so they share no files.
 */
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "formats/nodeset/ownnodesetfile.h"
#include "formats/nodeset/xmlwriternewschema.h"

#include "hierarchyfixture.h"
#include "testmain.h"
#include "usersettingsfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace HierarchyFixture;

namespace {

// The root is left open on purpose. Rows append the content and, where wanted, the closing tag.
const QByteArray kRoot = "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\" "
                         "xmlns:ua=\"http://brennholt.com/quorvelle/nodeset/\">";

// Uses the prefix ua without declaring it, so the root element in front decides which namespace
// the ModelInfo belongs to. Only the tool name varies.
QByteArray modelInfo(const QByteArray& tool)
{
    return "<Extensions><Extension><ua:ModelInfo Tool=\"" + tool
           + "\" Hash=\"x\" Version=\"1.6.3\"/></Extension></Extensions>";
}

const QByteArray kNode = "<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:A\"><DisplayName>A</DisplayName></UAObject>";

} // namespace

// Whether an export may replace a NodeSet file: only one this program wrote,
// told by its own ModelInfo in the head.
class TestOwnNodeSetFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME")); }

    void anExportOfTheProgram()
    {
        build();
        // Registered before the node is created, because the node id below uses namespace index 1
        // for it.
        addNamespace(QStringLiteral("urn:own"));
        node(RoDidiNode::Object, UaNodeId(1u, 1), QStringLiteral("Machine"));
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("own.xml"));
        XmlWriterNewSchema writer;
        QVERIFY(writer.write(file, QStringLiteral("urn:own")));
        QVERIFY(isOwnNodeSetFile(file));
    }

    void heads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("own");

        QTest::newRow("its ModelInfo before the nodes")
            << "<?xml version=\"1.0\"?>" + kRoot + "<NamespaceUris><Uri>urn:a</Uri></NamespaceUris><Aliases/>"
                   + modelInfo("Quorvelle") + kNode + "</UANodeSet>"
            << true;
        // The root is never closed, so this is not well-formed XML. The expected answer is still
        // true: it has to be settled by the head, before the missing end is met.
        QTest::newRow("a head that ends the file early") << kRoot + modelInfo("Quorvelle") << true;
        QTest::newRow("another tool's ModelInfo") << kRoot + modelInfo("Other") + kNode + "</UANodeSet>" << false;
        QTest::newRow("no extensions") << kRoot + "<NamespaceUris/>" + kNode + "</UANodeSet>" << false;
        // Only the head counts: the reading stops at the first node.
        QTest::newRow("ModelInfo after a node") << kRoot + kNode + modelInfo("Quorvelle") + "</UANodeSet>" << false;
        // The same ModelInfo text as in the first row, but ua is bound to urn:x here. Comparing
        // the prefix instead of the namespace would wrongly accept it.
        QTest::newRow("ModelInfo in another namespace")
            << QByteArray("<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\" xmlns:ua=\"urn:x\">")
                   + modelInfo("Quorvelle") + "</UANodeSet>"
            << false;
        QTest::newRow("another root") << "<Other xmlns:ua=\"http://brennholt.com/quorvelle/nodeset/\">"
                                             + modelInfo("Quorvelle") + "</Other>"
                                      << false;
        QFile published(QStringLiteral(QUORVELLE_TEST_DATA "/nodesets/DI/Opc.Ua.Di.NodeSet2.xml"));
        // A failed check returns from this function at once, so the rows below would be missing
        // too.
        QVERIFY(published.open(QIODevice::ReadOnly));
        QTest::newRow("a published standard model") << published.readAll() << false;
        QTest::newRow("no XML") << QByteArray("#include <x.h>\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // The length is given because the text contains a zero byte: 4 bytes plus the 10 of
        // "<UANodeSet" make 14. Without it the array would end after two bytes.
        QTest::newRow("bytes that are no text") << QByteArray("\xff\xfe\x00\x01<UANodeSet", 14) << false;
    }

    void heads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, own);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("model.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        // Closing flushes the buffered bytes, which the check then reads through the path.
        file.close();
        QCOMPARE(isOwnNodeSetFile(path), own);
    }

    void notAFile()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(!isOwnNodeSetFile(folder.filePath(QStringLiteral("missing.xml"))));
        QVERIFY(!isOwnNodeSetFile(folder.path()));
        // Answered without waiting for a writer.
        const QString fifo = folder.filePath(QStringLiteral("fifo.xml"));
        // Opening a FIFO for reading normally blocks until another process opens it for writing.
        // Nobody does so here, so a plain open would hang the test instead of failing it.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!isOwnNodeSetFile(fifo));
    }
};

QUORVELLE_TEST_MAIN(TestOwnNodeSetFile)
#include "tst_ownnodesetfile.moc"
