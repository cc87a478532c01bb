#include "core/model/namespacemetadata.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "formats/nodeset/xmlwriternewschema.h"

#include "namespacefixture.h"
#include "tracecapture.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace NamespaceFixture;

namespace {

// urn:a b (1) with an ObjectType, urn:c (2) with an instance of it.
void buildModels()
{
    reset();
    buildBaseModel();
    addNamespace(QStringLiteral("urn:a b"));
    addNamespace(QStringLiteral("urn:c"));
    RoDidiNode* type = makeNode(RoDidiNode::ObjectType, UaNodeId(1u, 1), QStringLiteral("PumpType"));
    addSubtype(ns0(BaseObjectType), type->nodeId());
    RoDidiNode* pump = makeNode(RoDidiNode::Object, UaNodeId(1u, 2), QStringLiteral("Pump"));
    pump->setTypeDefinitionId(type->nodeId());
}

QDomElement modelsOf(const QDomDocument& document)
{
    return document.documentElement().firstChildElement(QStringLiteral("Models"));
}

QDomDocument exported(const QList<quint16>& namespaces, bool ask)
{
    XmlWriterNewSchema writer;
    QDomDocument parsed;
    parsed.setContent(writer.createDocument(namespaces, ask).toByteArray(), true);
    return parsed;
}

} // namespace

class TestNodeSetModels : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void modelsSection();
    void publishQuestion_data();
    void publishQuestion();
};

void TestNodeSetModels::init()
{
    buildModels();
}

void TestNodeSetModels::cleanup()
{
    setPublishModelHook(nullptr);
    setBatchMode(false);
}

void TestNodeSetModels::modelsSection()
{
    QVERIFY(modelsOf(exported({2}, false)).isNull());
    NamespaceMetadata record;
    record.setNamespaceUri(QStringLiteral("urn:c"));
    record.setNamespaceVersion(QStringLiteral("2.0"));
    record.setPublicationDate(QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6), Qt::UTC));
    writeNamespaceMetadata(2, record);
    QVERIFY(hasNamespaceMetadataNode(2));

    const QDomDocument document = exported({2}, false);
    const QDomElement root = document.documentElement();
    QCOMPARE(root.firstChildElement().tagName(), QStringLiteral("NamespaceUris"));
    QCOMPARE(root.firstChildElement().nextSiblingElement().tagName(), QStringLiteral("Models"));
    const QDomElement model = modelsOf(document).firstChildElement(QStringLiteral("Model"));
    QCOMPARE(model.attribute(QStringLiteral("ModelUri")), QStringLiteral("urn:c"));
    QCOMPARE(model.attribute(QStringLiteral("Version")), QStringLiteral("2.0"));
    QCOMPARE(model.attribute(QStringLiteral("PublicationDate")), QStringLiteral("2024-02-03T04:05:06Z"));
    QMap<QString, QString> required;
    for (QDomElement e = model.firstChildElement(QStringLiteral("RequiredModel")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("RequiredModel")))
        required.insert(e.attribute(QStringLiteral("ModelUri")),
                        e.attribute(QStringLiteral("Version")) + QLatin1Char('@') + e.attribute(QStringLiteral("PublicationDate")));
    // The URI unchanged here, percent-encoded in NamespaceUris; no metadata
    // and no known companion model: an empty version.
    QCOMPARE(required.value(QStringLiteral("urn:a b")), QStringLiteral("@1900-01-01T00:00:00Z"));
    if (required.contains(namespaceUri(0)))
        QCOMPARE(required.value(namespaceUri(0)), QStringLiteral("1.04@2017-11-22T00:00:00Z"));
    QStringList uris;
    const QDomElement list = root.firstChildElement(QStringLiteral("NamespaceUris"));
    for (QDomElement e = list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        uris.append(e.text());
    QVERIFY(uris.contains(QStringLiteral("urn:a%20b")));
}

void TestNodeSetModels::publishQuestion_data()
{
    QTest::addColumn<bool>("hook");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("batch");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("models");
    QTest::newRow("no window: fixed answer No") << false << false << false << false << false;
    QTest::newRow("answered No") << true << false << false << true << false;
    QTest::newRow("answered Yes") << true << true << false << true << true;
    QTest::newRow("batch mode asks nothing") << true << true << true << false << false;
}

void TestNodeSetModels::publishQuestion()
{
    QFETCH(bool, hook);
    QFETCH(bool, answer);
    QFETCH(bool, batch);
    QFETCH(bool, asked);
    QFETCH(bool, models);
    int questions = 0;
    if (hook) {
        setPublishModelHook([&](quint16 ns, NamespaceMetadata& metadata) {
            ++questions;
            // Filled with the defaults of the namespace.
            if (ns != 2 || metadata.namespaceUri() != QLatin1String("urn:c")
                || metadata.namespaceVersion() != QLatin1String("1.0.0"))
                return false;
            metadata.setNamespaceVersion(QStringLiteral("3.1"));
            return answer;
        });
    }
    setBatchMode(batch);
    const int before = int(nodeRegistry().size());
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("c.xml"));
    TraceCapture trace;
    XmlWriterNewSchema writer;
    QVERIFY(writer.write(fileName, QStringLiteral("urn:c")));
    QCOMPARE(questions, asked ? 1 : 0);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(file.readAll(), true));
    QCOMPARE(!modelsOf(document).isNull(), models);
    if (models) {
        QCOMPARE(modelsOf(document).firstChildElement().attribute(QStringLiteral("Version")), QStringLiteral("3.1"));
        // The metadata nodes are new nodes of the namespace: counted and written.
        const int added = int(nodeRegistry().size()) - before;
        QVERIFY(added > 0);
        QCOMPARE(trace.lines(1).last(), QStringLiteral("Exported %1 nodes to %2").arg(1 + added).arg(fileName));
    } else {
        QCOMPARE(trace.lines(1).last(), QStringLiteral("Exported 1 nodes to %1").arg(fileName));
    }
}

QTEST_GUILESS_MAIN(TestNodeSetModels)
#include "tst_nodesetmodels.moc"
