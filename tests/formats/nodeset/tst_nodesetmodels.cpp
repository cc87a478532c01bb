/*
 * Exports small models as NodeSet XML and checks the Models section: when it is written, what it
 * says and when the user is asked for missing version data. The nodes and namespaces are rebuilt
 * before each test. The ask handler, the publish hook and batch mode are global settings that a
 * test switches on for itself and cleanup() takes back. Most checks parse the written XML again
 * with QDomDocument, so they see the serialized result and not the writer's own state.
 */
#include "core/model/namespacemetadata.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "formats/binary/binaryexporter.h"
#include "formats/nodeset/xmlwriternewschema.h"

#include "namespacefixture.h"
#include "shippedmodels.h"
#include "tracecapture.h"

#include "testmain.h"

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
    // The order of these two calls fixes the indexes 1 and 2 that the node ids below use as plain
    // numbers.
    addNamespace(QStringLiteral("urn:a b"));
    addNamespace(QStringLiteral("urn:c"));
    RoDidiNode* type = makeNode(RoDidiNode::ObjectType, UaNodeId(1u, 1), QStringLiteral("PumpType"));
    addSubtype(ns0(BaseObjectType), type->nodeId());
    RoDidiNode* pump = makeNode(RoDidiNode::Object, UaNodeId(1u, 2), QStringLiteral("Pump"));
    // This reference from namespace 2 into namespace 1 is what makes urn:a b a required model of
    // urn:c.
    pump->setTypeDefinitionId(type->nodeId());
}

// Gives a null element if the document has no Models section, which the tests use as the sign that
// none was written.
QDomElement modelsOf(const QDomDocument& document)
{
    return document.documentElement().firstChildElement(QStringLiteral("Models"));
}

QDomDocument exported(const QList<quint16>& namespaces, bool ask)
{
    XmlWriterNewSchema writer;
    QDomDocument parsed;
    // Writes the document to bytes and parses it again with namespace processing, so escaping and
    // namespaces are tested as a later reader would meet them.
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
    void importedIdentityIsKept_data();
    void importedIdentityIsKept();
};

void TestNodeSetModels::init()
{
    // Runs before every data row too, so metadata nodes that one row adds do not reach the next.
    buildModels();
}

void TestNodeSetModels::cleanup()
{
    // The hook and the handler capture local variables of publishQuestion() by reference. They
    // have to be gone before another test exports; Qt Test calls this function after a failed row
    // as well.
    setPublishModelHook(nullptr);
    setAskHandler({});
    setBatchMode(false);
}

void TestNodeSetModels::modelsSection()
{
    // Without metadata and without asking, no Models section is written at all.
    QVERIFY(modelsOf(exported({2}, false)).isNull());
    NamespaceMetadata record;
    record.setNamespaceUri(QStringLiteral("urn:c"));
    record.setNamespaceVersion(QStringLiteral("2.0"));
    record.setPublicationDate(QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6), Qt::UTC));
    writeNamespaceMetadata(2, record);
    QVERIFY(hasNamespaceMetadataNode(2));

    const QDomDocument document = exported({2}, false);
    const QDomElement root = document.documentElement();
    // The position counts as well: NamespaceUris has to be the first child of the root and Models
    // the one right after it.
    QCOMPARE(root.firstChildElement().tagName(), QStringLiteral("NamespaceUris"));
    QCOMPARE(root.firstChildElement().nextSiblingElement().tagName(), QStringLiteral("Models"));
    const QDomElement model = modelsOf(document).firstChildElement(QStringLiteral("Model"));
    QCOMPARE(model.attribute(QStringLiteral("ModelUri")), QStringLiteral("urn:c"));
    QCOMPARE(model.attribute(QStringLiteral("Version")), QStringLiteral("2.0"));
    QCOMPARE(model.attribute(QStringLiteral("PublicationDate")), QStringLiteral("2024-02-03T04:05:06Z"));
    // Maps each URI to version@date, so the order of the RequiredModel elements does not matter
    // here. A missing attribute shows up as an empty part.
    QMap<QString, QString> required;
    for (QDomElement e = model.firstChildElement(QStringLiteral("RequiredModel")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("RequiredModel")))
        required.insert(e.attribute(QStringLiteral("ModelUri")),
                        e.attribute(QStringLiteral("Version")) + QLatin1Char('@') + e.attribute(QStringLiteral("PublicationDate")));
    // The URI unchanged here, percent-encoded in NamespaceUris; no metadata
    // and no known companion model: an empty version.
    QCOMPARE(required.value(QStringLiteral("urn:a b")), QStringLiteral("@1900-01-01T00:00:00Z"));
    // The base model is compared only if it is listed; this test does not demand that it is.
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
    // handler: a user answers (else the default answer comes back);
    // reply: the user's button; form: the metadata form is there;
    // accept: the form is accepted.
    QTest::addColumn<bool>("handler");
    // An AskButton value. The rows without a handler put 0, which is never used.
    QTest::addColumn<int>("reply");
    QTest::addColumn<bool>("form");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("batch");
    // This column and the next two are the expected outcome: the question was put, the form was
    // opened, a Models section was written.
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("formShown");
    QTest::addColumn<bool>("models");
    const int yes = AskButton::Yes;
    const int no = AskButton::No;
    // With nobody to ask, the default Yes applies, but there is no form to collect a version, so
    // the section is left out.
    QTest::newRow("no window, no form: default Yes, nothing to show")
        << false << 0 << false << false << false << false << false << false;
    QTest::newRow("no window: default Yes opens the form")
        << false << 0 << true << true << false << false << true << true;
    QTest::newRow("answered No") << true << no << true << true << false << true << false << false;
    QTest::newRow("answered Yes, form cancelled") << true << yes << true << false << false << true << true << false;
    QTest::newRow("answered Yes, form accepted") << true << yes << true << true << false << true << true << true;
    // A handler and a form are both present, and batch mode must keep either from being called.
    QTest::newRow("batch mode asks nothing") << true << yes << true << true << true << false << false << false;
}

void TestNodeSetModels::publishQuestion()
{
    QFETCH(bool, handler);
    QFETCH(int, reply);
    QFETCH(bool, form);
    QFETCH(bool, accept);
    QFETCH(bool, batch);
    QFETCH(bool, asked);
    QFETCH(bool, formShown);
    QFETCH(bool, models);
    QList<UserQuestion> questions;
    // Without a handler nothing is installed, and cleanup() has removed the one from the row
    // before.
    if (handler) {
        setAskHandler([&](const UserQuestion& question) {
            questions.append(question);
            return UserAnswer{reply, false};
        });
    }
    int forms = 0;
    if (form) {
        setPublishModelHook([&](quint16 ns, NamespaceMetadata& metadata) {
            ++forms;
            // Filled with the defaults of the namespace.
            if (ns != 2 || metadata.namespaceUri() != QLatin1String("urn:c")
                || metadata.namespaceVersion() != QLatin1String("1.0.0"))
                return false;
            // The version is changed even where the form is then cancelled, so only the accepted
            // row may show 3.1 in the file.
            metadata.setNamespaceVersion(QStringLiteral("3.1"));
            return accept;
        });
    }
    setBatchMode(batch);
    // Taken before the export, because an accepted form creates metadata nodes while the file is
    // being written.
    const int before = int(nodeRegistry().size());
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("c.xml"));
    TraceCapture trace;
    XmlWriterNewSchema writer;
    // The export has to succeed whatever the answer is; a refusal or a cancelled form only costs
    // the Models section.
    QVERIFY(writer.write(fileName, QStringLiteral("urn:c")));
    QCOMPARE(questions.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(questions.first().title, QStringLiteral("Publish Model"));
        QCOMPARE(questions.first().text,
                 QStringLiteral("The meta data for the model like the version number has not been set. "
                                "Do you want to set this information?"));
        QCOMPARE(questions.first().buttons, int(AskButton::Yes | AskButton::No));
        QCOMPARE(questions.first().defaultButton, int(AskButton::Yes));
    }
    QCOMPARE(forms, formShown ? 1 : 0);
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
        // The 1 is the Pump node, the only one in urn:c before the export. With three added nodes,
        // for example, the line would have to say 4.
        QCOMPARE(trace.lines(1).last(), QStringLiteral("Exported %1 nodes to %2").arg(1 + added).arg(fileName));
    } else {
        QCOMPARE(trace.lines(1).last(), QStringLiteral("Exported 1 nodes to %1").arg(fileName));
    }
}

void TestNodeSetModels::importedIdentityIsKept_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("model");
    // The parts follow the order in text(): ModelUri, Version, PublicationDate, ModelVersion,
    // XmlSchemaUri.
    const QString identity = QStringLiteral("http://quorvelle.example.org/Identity/ 2.1.0 2025-04-05T06:07:08Z 2.1.0 "
                                            "http://quorvelle.example.org/Identity/Types.xsd");
    QTest::newRow("exported after import") << "xml" << identity;
    QTest::newRow("exported after a binary model file") << "binary" << identity;
    // New metadata replaces version and date only. ModelVersion 2.1.0 and the schema URI from the
    // imported file must stay.
    QTest::newRow("metadata set anew") << "metadata"
                                       << "http://quorvelle.example.org/Identity/ 3.0 2026-01-02T03:04:05Z 2.1.0 "
                                          "http://quorvelle.example.org/Identity/Types.xsd";
}

void TestNodeSetModels::importedIdentityIsKept()
{
    // A model without a metadata object keeps what its file's Model element
    // says, and every RequiredModel it names (here one that no node needs).
    QFETCH(QString, route);
    QFETCH(QString, model);
    setBatchMode(true);
    TraceCapture quiet;
    const QString uri = QStringLiteral("http://quorvelle.example.org/Identity/");
    QVERIFY(importModelFile(QStringLiteral(QUORVELLE_TEST_DATA "/publishedmodel/identity.xml")));
    // Makes sure that the identity checked below cannot come from a metadata node.
    QVERIFY(!hasNamespaceMetadataNode(quint16(namespaceIndex(uri))));
    if (route == QLatin1String("binary")) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("identity.ua"));
        BinaryExporter exporter;
        QVERIFY(exporter.exportModel(file, uri));
        // Rebuilds the models between export and import, so whatever is found afterwards was
        // carried by the binary file.
        buildModels();
        QVERIFY(importModelFile(file));
    } else if (route == QLatin1String("metadata")) {
        NamespaceMetadata record;
        record.setNamespaceUri(uri);
        record.setNamespaceVersion(QStringLiteral("3.0"));
        record.setPublicationDate(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
        // The index is looked up by URI at each use, as the import and not this test decides it.
        writeNamespaceMetadata(quint16(namespaceIndex(uri)), record);
    }
    auto text = [](const QDomElement& e) {
        QStringList parts;
        for (const char* name : {"ModelUri", "Version", "PublicationDate", "ModelVersion", "XmlSchemaUri"}) {
            const QString attribute = QLatin1String(name);
            // A dash marks an attribute that is absent, which keeps it apart from one that is
            // present but empty.
            parts.append(e.hasAttribute(attribute) ? e.attribute(attribute) : QStringLiteral("-"));
        }
        return parts.join(QLatin1Char(' '));
    };
    const QDomElement element =
        modelsOf(exported({quint16(namespaceIndex(uri))}, false)).firstChildElement(QStringLiteral("Model"));
    QCOMPARE(text(element), model);
    QStringList required;
    for (QDomElement e = element.firstChildElement(QStringLiteral("RequiredModel")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("RequiredModel")))
        required.append(text(e));
    // Here the order counts too. The second entry has a version and nothing else, so three dashes
    // follow 0.9; the space in urn:a b belongs to the URI.
    QCOMPARE(required, (QStringList{QStringLiteral("http://opcfoundation.org/UA/ 1.05.02 2022-11-01T00:00:00Z - "
                                                   "http://opcfoundation.org/UA/2008/02/Types.xsd"),
                                    QStringLiteral("urn:a b 0.9 - - -")}));
}

QUORVELLE_TEST_MAIN(TestNodeSetModels)
#include "tst_nodesetmodels.moc"
