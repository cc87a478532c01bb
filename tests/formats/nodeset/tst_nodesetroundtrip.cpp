// The published models go out and come back without loss: export, import
// the exports into an empty address space, export again.

#include "addressspacecomparison.h"
#include "core/model/modelinformation.h"
#include "core/values/namespacetable.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/nodesetserializer.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "formats/nodeset/xmlmodelinput.h"
#include "formats/nodeset/xmlschemas.h"
#include "formats/nodeset/xmlvalidation.h"
#include "formats/nodeset/xmlwriternewschema.h"
#include "namespacefixture.h"
#include "tracecapture.h"
#include "shippedmodels.h"

#include "testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Every import sets these anew.
QStringList withoutImportRecord(const QStringList& differences)
{
    QStringList result;
    for (const QString& line : differences) {
        // A difference is dropped when either word stands anywhere in its line; every other line
        // is passed on unchanged and in order.
        if (!line.contains(QLatin1String("CreationMode")) && !line.contains(QLatin1String("CreationDate")))
            result.append(line);
    }
    return result;
}

} // namespace

// The shipped models are imported, exported, imported from those exports and exported again once,
// in initTestCase; most tests then only compare what that left behind. Qt Test runs the slots in
// the order they are declared here, and that order matters: the tests that use the loaded shipped
// models come before the two generated ones, which reset the address space.
class TestNodeSetRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void secondExportIsIdentical_data();
    void secondExportIsIdentical();
    void addressSpacesAreEqual();
    void savedFileIsTheBuiltDocument_data();
    void savedFileIsTheBuiltDocument();
    void exportsValidate_data();
    void exportsValidate();
    // Has to run before undeclaredPrefixKeepsItsPlace: that test imports one more namespace, and
    // the last shipped model would no longer have the highest index.
    void editedExportIsModified();
    void undeclaredPrefixKeepsItsPlace();
    void generatedModelsAreFixedPoints_data();
    void generatedModelsAreFixedPoints();
    void siblingsOfOneNameAreFixedPoints_data();
    void siblingsOfOneNameAreFixedPoints();

private:
    // The caller leaves the namespaces of `uris` filled in the address space; `base` must rebuild
    // whatever else the caller added to the base model, since each round starts from a reset. A
    // failed QVERIFY returns from this method only, so both callers make it their last step.
    void exportsAreFixedPoints(const QStringList& uris, const QString& prefix, const std::function<void()>& base);

    QTemporaryDir m_dir;
    // Position i in this list, in m_first, m_second and m_creationModes means the same model, in
    // the order of shippedModelFiles(). The test rows carry that position as `index`.
    QStringList m_uris;
    QStringList m_first;
    QStringList m_second;
    // Taken straight after each import of a first export, so later tests that change the address
    // space do not affect it.
    QList<int> m_creationModes;
    AddressSpaceSnapshot m_firstSnapshot;
    AddressSpaceSnapshot m_secondSnapshot;
    // Level-0 lines from both imports and both exports, judged in secondExportIsIdentical.
    QStringList m_errors;
};

void TestNodeSetRoundTrip::initTestCase()
{
    NamespaceFixture::reset();
    // Stands until the end of the method, so that its level-0 lines cover the whole round trip and
    // not just the second half.
    TraceCapture capture;
    for (const QString& file : shippedModelFiles()) {
        QString uri;
        QVERIFY2(importModelFile(file, &uri), qPrintable(file));
        m_uris.append(uri);
    }
    // The snapshot and the export both have to be taken before the reset below, which clears the
    // address space they describe.
    m_firstSnapshot = snapshotNamespaces(m_uris);
    QVERIFY(writeNodeSets(m_dir.path(), m_uris, QStringLiteral("first"), m_first));

    NamespaceFixture::reset();
    // The exports are read in the order in which the original files were, so a model finds the
    // ones loaded before it just as it did the first time.
    for (int i = 0; i < m_uris.size(); ++i) {
        QVERIFY2(importModelFile(m_first.at(i)), qPrintable(m_first.at(i)));
        // The index is looked up by URI because position i in the list is not a namespace index.
        m_creationModes.append(modelInformation(quint16(namespaceIndex(m_uris.at(i)))).creationMode());
    }
    m_secondSnapshot = snapshotNamespaces(m_uris);
    QVERIFY(writeNodeSets(m_dir.path(), m_uris, QStringLiteral("second"), m_second));
    m_errors = capture.lines(0);
}

void TestNodeSetRoundTrip::cleanupTestCase()
{
    NamespaceFixture::reset();
}

void TestNodeSetRoundTrip::secondExportIsIdentical_data()
{
    addShippedModelRows();
}

void TestNodeSetRoundTrip::secondExportIsIdentical()
{
    QFETCH(int, index);
    // The list is shared by all rows, so a single level-0 line from any model fails every one of
    // them.
    QCOMPARE(m_errors, QStringList());
    const QByteArray first = fileContents(m_first.at(index));
    // Without this, two empty files would count as identical.
    QVERIFY(!first.isEmpty());
    QVERIFY(first == fileContents(m_second.at(index)));
    // The export was our own and untouched: its hash matched.
    QCOMPARE(m_creationModes.at(index), int(ModelInformation::XmlOwnUnchanged));
}

void TestNodeSetRoundTrip::addressSpacesAreEqual()
{
    const QStringList differences = withoutImportRecord(compareSnapshots(m_firstSnapshot, m_secondSnapshot));
    // QCOMPARE on two lists reports a size mismatch or the first differing entry; logging the
    // lines first shows all of them.
    for (const QString& line : differences)
        qInfo().noquote() << line;
    QCOMPARE(differences, QStringList());
}

void TestNodeSetRoundTrip::savedFileIsTheBuiltDocument_data()
{
    secondExportIsIdentical_data();
}

void TestNodeSetRoundTrip::savedFileIsTheBuiltDocument()
{
    // Saving takes each node element out of the document as soon as it is
    // complete; the file must still be the text of the whole document, hash
    // included.
    QFETCH(int, index);
    XmlWriterNewSchema writer;
    // The document is built from the address space as it stands now, which was loaded from the
    // first exports. That is the state the second exports were written from, so the comparison is
    // with m_second, and nothing may have reset or changed the models since initTestCase.
    const QDomDocument document = writer.createDocument({quint16(namespaceIndex(m_uris.at(index)))}, true);
    QVERIFY(serializeNodeSetDocument(document, 4) == fileContents(m_second.at(index)));
}

void TestNodeSetRoundTrip::exportsValidate_data()
{
    secondExportIsIdentical_data();
}

void TestNodeSetRoundTrip::exportsValidate()
{
    // Against the UANodeSet schema, with the Types schema for the values
    // and the vendor extension schema.
    QFETCH(int, index);
    // Has to exist before the validation starts, since its lines become the failure message.
    TraceCapture trace;
    QVERIFY2(validateXmlData(nodeSetEntrySchema(), fileContents(m_first.at(index)), m_first.at(index)),
             qPrintable(trace.lines().join(QLatin1Char('\n'))));
}

void TestNodeSetRoundTrip::undeclaredPrefixKeepsItsPlace()
{
    // The middle node carries a fragment whose prefix the document root does
    // not declare: its text is made at the end, between the others.
    auto object = [](int id, const QByteArray& extension) {
        // With id 2 this gives NodeId ns=1;i=2 and BrowseName 1:Node2. Each object has the type
        // BaseObjectType (i=58) and is organized by the Objects folder (i=85), so the nodes differ
        // only in number and in `extension`.
        return QByteArray("<UAObject NodeId=\"ns=1;i=") + QByteArray::number(id) + "\" BrowseName=\"1:Node"
            + QByteArray::number(id) + "\"><DisplayName>Node" + QByteArray::number(id)
            + "</DisplayName><References><Reference ReferenceType=\"i=40\">i=58</Reference>"
              "<Reference ReferenceType=\"i=35\" IsForward=\"false\">i=85</Reference></References>"
            + extension + "</UAObject>\n";
    };
    // The 1 in ns=1 counts within this file and means the single Uri listed here. The index in the
    // running process can be another one, which is why it is looked up by `uri` further down.
    const QByteArray bytes =
        QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                   "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\">\n"
                   "<NamespaceUris><Uri>http://example.com/kept/</Uri></NamespaceUris>\n")
        + object(1, {})
        + object(2, "<Extensions><Extension><s1:Note xmlns:s1=\"urn:foreign\" s1:kind=\"x\">kept</s1:Note>"
                    "</Extension></Extensions>")
        + object(3, {}) + "</UANodeSet>\n";
    const QString input = m_dir.filePath(QStringLiteral("kept-input.xml"));
    QFile file(input);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the buffered bytes; the import opens the file by its path and could
    // otherwise find it incomplete.
    file.close();
    QString uri;
    QVERIFY(importModelFile(input, &uri));

    const QString output = m_dir.filePath(QStringLiteral("kept-output.xml"));
    XmlWriterNewSchema writer;
    QVERIFY(writer.write(output, uri));
    // A separate writer builds the complete document, so the comparison does not depend on what
    // saving left in the first one.
    XmlWriterNewSchema builder;
    const QDomDocument document = builder.createDocument({quint16(namespaceIndex(uri))}, true);
    const QByteArray written = fileContents(output);
    // indexOf gives -1 for a fragment that was lost, so this comparison fails in that case too.
    // Together with the next one it pins the fragment between its neighbours.
    QVERIFY(written.indexOf("Node1") < written.indexOf("s1:Note"));
    QVERIFY(written.indexOf("s1:Note") < written.indexOf("Node3"));
    QVERIFY(serializeNodeSetDocument(document, 4) == written);
}

void TestNodeSetRoundTrip::editedExportIsModified()
{
    // One character of a display name of the last model's export changed
    // outside the program. That model goes, and its edited copy is read on
    // top of the others, as loaded from their own exports.
    const int last = int(m_uris.size()) - 1;
    const int ns = namespaceIndex(m_uris.at(last));
    // The model is removed below. As the last namespace it has none above it whose index its
    // removal could concern.
    QCOMPARE(ns, namespaceCount() - 1);
    QByteArray bytes = fileContents(m_first.at(last));
    const int at = bytes.indexOf("<DisplayName>");
    // indexOf gives -1 when the export has no display name, and the write below would then hit an
    // unrelated byte.
    QVERIFY(at > 0);
    // "<DisplayName>" is 13 characters long, so at + 13 is the first character of the name: a tag
    // found at 200 changes byte 213. An X turns into Y and everything else into X, so the byte is
    // sure to differ while the length stays the same.
    bytes[at + 13] = bytes.at(at + 13) == 'X' ? 'Y' : 'X';
    const QString edited = m_dir.filePath(QStringLiteral("edited.xml"));
    QFile file(edited);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    // All nodes of the namespace go before the namespace itself is removed, while their ids still
    // carry a registered index. Deleting a null pointer does nothing, should a lookup give one.
    for (const UaNodeId& id : nodeRegistry().keys()) {
        if (id.namespaceIndex() == quint16(ns))
            delete findNode(id);
    }
    removeNamespace(m_uris.at(last));
    TraceCapture capture;
    QVERIFY(importModelFile(edited));
    // The namespace was removed and registered again by the import, so its index is asked for anew
    // instead of using `ns`.
    const ModelInformation information = modelInformation(quint16(namespaceIndex(m_uris.at(last))));
    QCOMPARE(ModelInformation::creationModeText(information.creationMode()),
             QStringLiteral("XML file created by Quorvelle. Modified."));
    // Control: a model that was not edited keeps its state, so the change is noted for the edited
    // model alone.
    QCOMPARE(modelInformation(quint16(namespaceIndex(m_uris.at(1)))).creationMode(),
             int(ModelInformation::XmlOwnUnchanged));
}

void TestNodeSetRoundTrip::generatedModelsAreFixedPoints_data()
{
    QTest::addColumn<int>("identifierType");
    QTest::newRow("string NodeIds") << int(UaNodeId::String);
    QTest::newRow("GUID NodeIds") << int(UaNodeId::Guid);
    QTest::newRow("opaque NodeIds") << int(UaNodeId::Opaque);
}

void TestNodeSetRoundTrip::generatedModelsAreFixedPoints()
{
    // A dictionary model whose NodeIds are not numeric, and a model whose
    // nodes refer to its entries in both directions. Some references are
    // made while the entries are not loaded yet, others in an order that
    // differs from the names', several entries share a name.
    QFETCH(int, identifierType);
    // Drops the shipped models. Tests that need them cannot run after this point.
    NamespaceFixture::reset();
    NamespaceFixture::buildBaseModel();
    const QString dictionaryUri = QStringLiteral("urn:generated:dictionary");
    const QString userUri = QStringLiteral("urn:generated:user");
    const quint16 d = quint16(addNamespace(dictionaryUri));
    const quint16 u = quint16(addNamespace(userUri));
    // Covers an exact duplicate (Alpha at 2 and 6), pairs that differ in case only (alpha and
    // Alpha, Beta and beta) and a name with characters outside ASCII. Sorting by name alone leaves
    // such ties open.
    const QStringList names{QStringLiteral("Zeta"), QStringLiteral("alpha"), QStringLiteral("Alpha"),
                            QStringLiteral("Beta"), QStringLiteral("Gr\u00f6\u00dfe"), QStringLiteral("beta"),
                            QStringLiteral("Alpha")};
    QList<UaNodeId> entries;
    for (int i = 0; i < names.size(); ++i) {
        // The numbers run against the creation order: Zeta at 0 gets entry-7 and the last Alpha at
        // 6 gets entry-1. An export that followed creation order would therefore show up after the
        // reload.
        const QString key = QStringLiteral("entry-%1").arg(names.size() - i);
        switch (identifierType) {
        case UaNodeId::String: entries.append(UaNodeId(key, d)); break;
        case UaNodeId::Guid:
            // A version 5 UUID is computed from its name, so each run gets the same identifiers;
            // random ones would make a failure hard to repeat.
            entries.append(UaNodeId(QUuid::createUuidV5(QUuid(), key), d));
            break;
        default: entries.append(UaNodeId(key.toUtf8(), d)); break;
        }
    }
    const UaNodeId hasComponent(47u, 0);
    const UaNodeId organizes(35u, 0);
    const UaNodeId hasProperty(46u, 0);
    const UaNodeId typeDefinition(40u, 0);
    auto object = [&](const UaNodeId& id, const QString& name) {
        // addForwardReference takes the target first and the reference type second.
        RoDidiNode* node = NamespaceFixture::makeNode(RoDidiNode::Object, id, name);
        node->addForwardReference(UaNodeId(58u, 0), typeDefinition);
        return node;
    };
    RoDidiNode* early = object(UaNodeId(1u, u), QStringLiteral("Early"));
    // None of the entries exists yet, so these references, and the inverse one below, point to
    // NodeIds without a node. The order is Beta, Zeta, beta, alpha.
    for (int i : {3, 0, 5, 1})
        early->addForwardReference(entries.at(i), hasComponent);
    early->addInverseReference(entries.at(6), organizes);
    for (int i = 0; i < names.size(); ++i)
        object(entries.at(i), names.at(i));
    RoDidiNode* late = object(UaNodeId(2u, u), QStringLiteral("Late"));
    // By now every entry exists, and all seven are referenced in an order that is neither that of
    // their names nor that of their keys.
    for (int i : {6, 2, 4, 0, 1, 3, 5})
        late->addForwardReference(entries.at(i), hasProperty);
    // These lead from the dictionary back to the user model, so each of the two namespaces refers
    // to the other and neither can be read with all its targets present.
    for (int i : {5, 2})
        findNode(entries.at(i))->addForwardReference(late->nodeId(), organizes);
    findNode(entries.at(1))->addForwardReference(entries.at(4), hasComponent);

    exportsAreFixedPoints({dictionaryUri, userUri}, QStringLiteral("generated"), [] {});
}

// Exports the namespaces, then twice imports the last export into the base
// model (and what `base` adds to it) and exports again: each export must
// give the bytes of the one before.
void TestNodeSetRoundTrip::exportsAreFixedPoints(const QStringList& uris, const QString& prefix,
                                                 const std::function<void()>& base)
{
    TraceCapture quiet;
    QStringList files;
    QVERIFY(writeNodeSets(m_dir.path(), uris, prefix + QStringLiteral("-first"), files));
    // The second export is compared with the first and the third with the second, because `files`
    // moves on at the end of each round.
    for (const QString& round : {QStringLiteral("-second"), QStringLiteral("-third")}) {
        NamespaceFixture::reset();
        NamespaceFixture::buildBaseModel();
        // Runs after the base model is built and before the files are read, so that their
        // references find the nodes it adds.
        base();
        for (const QString& file : std::as_const(files))
            QVERIFY2(importModelFile(file), qPrintable(file));
        QStringList next;
        QVERIFY(writeNodeSets(m_dir.path(), uris, prefix + round, next));
        for (int i = 0; i < uris.size(); ++i) {
            QVERIFY2(fileContents(files.at(i)) == fileContents(next.at(i)),
                     qPrintable(QStringLiteral("%1 differs from %2").arg(next.at(i), files.at(i))));
        }
        files = next;
    }
}

void TestNodeSetRoundTrip::siblingsOfOneNameAreFixedPoints_data()
{
    QTest::addColumn<int>("identifierType");
    QTest::newRow("numeric NodeIds") << int(UaNodeId::Numeric);
    QTest::newRow("string NodeIds") << int(UaNodeId::String);
    QTest::newRow("GUID NodeIds") << int(UaNodeId::Guid);
}

void TestNodeSetRoundTrip::siblingsOfOneNameAreFixedPoints()
{
    // Children of one parent that share a BrowseName (and a DisplayName, or
    // one that differs in case only): below an instance reached from the
    // Objects folder and below a type, made in an order that is not the
    // order of their NodeIds.
    QFETCH(int, identifierType);
    NamespaceFixture::reset();
    NamespaceFixture::buildBaseModel();
    const QString uri = QStringLiteral("urn:generated:siblings");
    const quint16 ns = quint16(addNamespace(uri));
    // The same n gives the same identifier in each call: id(7) is the number 7, the string node-7,
    // or the UUID made from that string.
    auto id = [&](int n) {
        const QString key = QStringLiteral("node-%1").arg(n);
        switch (identifierType) {
        case UaNodeId::String: return UaNodeId(key, ns);
        case UaNodeId::Guid: return UaNodeId(QUuid::createUuidV5(QUuid(), key), ns);
        default: return UaNodeId(quint32(n), ns);
        }
    };
    const UaNodeId hasComponent(47u, 0);
    const UaNodeId organizes(35u, 0);
    const UaNodeId typeDefinition(40u, 0);
    RoDidiNode* objects = NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(85u, 0), QStringLiteral("Objects"));
    RoDidiNode* parent = NamespaceFixture::makeNode(RoDidiNode::Object, id(1), QStringLiteral("Server"));
    parent->addForwardReference(UaNodeId(58u, 0), typeDefinition);
    objects->addForwardReference(parent->nodeId(), organizes);
    const QStringList names{QStringLiteral("Certificates"), QStringLiteral("Certificates"),
                            QStringLiteral("certificates"), QStringLiteral("Certificates")};
    // The third child, "certificates", gets 9 and the three equal names get 7, 3 and 5, so neither
    // name order nor creation order agrees with the order of the NodeIds.
    const QList<int> order{7, 3, 9, 5};
    for (int i = 0; i < order.size(); ++i) {
        RoDidiNode* child = NamespaceFixture::makeNode(RoDidiNode::Object, id(order.at(i)), names.at(i));
        child->addForwardReference(UaNodeId(58u, 0), typeDefinition);
        parent->addForwardReference(child->nodeId(), hasComponent);
        child->setModelParent(parent);
    }
    RoDidiNode* type = NamespaceFixture::makeNode(RoDidiNode::ObjectType, id(20), QStringLiteral("GroupType"));
    NamespaceFixture::addSubtype(UaNodeId(58u, 0), type->nodeId());
    // The declarations all have the same name, so only their NodeIds, again out of order, can tell
    // them apart.
    for (int n : {28, 24, 26, 22})
        NamespaceFixture::addDeclaration(type, RoDidiNode::Object, id(n), QStringLiteral("Certificates"),
                                         hasComponent, UaNodeId(58u, 0), UaNodeId(NamespaceFixture::Mandatory, 0));

    exportsAreFixedPoints({uri}, QStringLiteral("siblings"), [] {
        // The Objects folder belongs to namespace 0 and is not part of the export of `uri`, so it
        // has to be made again after each reset.
        NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(85u, 0), QStringLiteral("Objects"));
    });
}

QUORVELLE_TEST_MAIN(TestNodeSetRoundTrip)
#include "tst_nodesetroundtrip.moc"
