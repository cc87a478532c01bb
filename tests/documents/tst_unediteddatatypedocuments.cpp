/*
 * Opens the Modify document of three published DataTypes and leaves it by OK or by Cancel, then
 * compares a fresh NodeSet export with one taken before the first test. The export is the shared
 * yardstick: since the models stay loaded between runs, a change that slips through in one run
 * also makes the later runs fail.
 */
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/values/namespacetable.h"
#include "documents/abstractnodedocument.h"
#include "documents/documentslayer.h"
#include "documents/enumerateddatatypemodel.h"
#include "documents/nodedocumentpane.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include "documentfixture.h"
#include "documentsignals.h"
#include "formats/nodeset/shippedmodels.h"
#include "testmain.h"
#include "usersettingsfile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The Modify documents of published DataTypes (an enumeration written as
// EnumStrings whose definition has descriptions, an option set, a simple
// type) left with OK untouched, or edited and cancelled: the NodeSet export
// stays byte-identical and no namespace is marked.
class TestUneditedDataTypeDocuments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void leftAlone_data();
    void leftAlone();

private:
    // Exports the namespaces in m_namespaces as one byte array, so that a single comparison covers
    // both models.
    QByteArray exportModels();
    // DI at index 0, AutoID at index 1. The data rows refer to these positions, so the order
    // matters.
    QList<quint16> m_namespaces;
    QByteArray m_before;
    QTemporaryDir m_folder;
};

void TestUneditedDataTypeDocuments::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load(true));
    installDocumentsLayer();
    QString uri;
    QVERIFY(importModelFile(QStringLiteral(QUORVELLE_TEST_DATA "/nodesets/AutoID/Opc.Ua.AutoID.NodeSet2.xml"), &uri));
    m_namespaces = {DocumentFixture::diNamespace(), quint16(namespaceIndex(uri))};
    QVERIFY(m_folder.isValid());
    // Taken after both models are loaded and before a document is opened; a later import would
    // make it useless as a reference.
    m_before = exportModels();
    // Guards against an empty or failed export, because two empty results would compare as equal.
    QVERIFY(m_before.size() > 1000);
}

void TestUneditedDataTypeDocuments::cleanupTestCase()
{
    DocumentFixture::unload();
}

QByteArray TestUneditedDataTypeDocuments::exportModels()
{
    QStringList uris;
    for (quint16 ns : m_namespaces)
        uris.append(namespaceUri(ns));
    return exportedNodeSets(m_folder.path(), uris);
}

void TestUneditedDataTypeDocuments::leftAlone_data()
{
    QTest::addColumn<int>("model"); // index into m_namespaces
    QTest::addColumn<quint32>("id");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("edit");
    const int enumeration = int(NodeDocumentKind::ModifyEnumeratedDataType);
    const int optionSet = int(NodeDocumentKind::ModifyBitfield);
    const int simple = int(NodeDocumentKind::ModifySimpleDataType);
    // Each type appears twice, once for OK and once for Cancel, as the two ways out run through
    // different code.
    QTest::newRow("DeviceHealthEnumeration, OK") << 0 << 6244u << enumeration << false;
    QTest::newRow("DeviceHealthEnumeration, edited and cancelled") << 0 << 6244u << enumeration << true;
    QTest::newRow("UpdateBehavior, OK") << 0 << 333u << optionSet << false;
    QTest::newRow("UpdateBehavior, edited and cancelled") << 0 << 333u << optionSet << true;
    QTest::newRow("CodeTypeDataType, OK") << 1 << 3031u << simple << false;
    QTest::newRow("CodeTypeDataType, edited and cancelled") << 1 << 3031u << simple << true;
}

void TestUneditedDataTypeDocuments::leftAlone()
{
    QFETCH(int, model);
    QFETCH(quint32, id);
    QFETCH(int, kind);
    QFETCH(bool, edit);
    RoDidiNode* node = findNode(UaNodeId(id, m_namespaces.at(model)));
    QVERIFY(node);
    // The result is dropped: marks left from loading or from an earlier run must not show up in
    // the final check.
    ModifiedNamespaces::instance()->takeModified();
    QWidget window;
    auto* document =
        qobject_cast<AbstractNodeDocument*>(createNodeDocument(NodeDocumentKind(kind), node, &window));
    QVERIFY(document);
    DocumentSignals signalLog(document);
    QVERIFY(!document->isModified());
    if (edit) {
        QTest::keyClicks(document->form().description->textEdit(), QStringLiteral("edited"));
        QTest::keyClicks(document->form().name, QStringLiteral("X"));
        // The cast gives null for the simple type, which has no table of values; there the edits
        // to name and description have to do.
        if (auto* values = qobject_cast<EnumeratedDataTypeModel*>(document->childModel())) {
            values->rowAt(0)->setName(QStringLiteral("Renamed"));
            values->sltMask();
        }
        // Proves that the edits arrived, without which Cancel would have nothing to throw away.
        QVERIFY(document->isModified());
        document->form().cancel->click();
        // The whole log is compared, so an additional ok or a second cancel would fail as well.
        QCOMPARE(signalLog.log, QStringList{QStringLiteral("cancel")});
    } else {
        document->form().ok->click();
        QCOMPARE(signalLog.log, QStringList{QStringLiteral("ok")});
    }
    QCOMPARE(ModifiedNamespaces::instance()->takeModified(), QList<quint16>());
    QCOMPARE(exportModels(), m_before);
}

QUORVELLE_TEST_MAIN(TestUneditedDataTypeDocuments)
#include "tst_unediteddatatypedocuments.moc"
