/*
 * Runs the checks for encoding and description nodes on a structure that is damaged in one
 * particular way per row. init() builds a complete Pump, the row's Damage function changes it, and
 * checks() then calls checkEncodingNodes and checkDescriptionNodes on the same model and compares
 * both result and report text. The reports are compared literally, so the wording and order of
 * messages are fixed here. Most damages repair their side effects, for instance by linking a new
 * description to a dictionary, so that just the intended message appears.
 */
#include "core/model/encodingchecks.h"
#include "core/model/encodingnodes.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "encodingfixture.h"

#include "testmain.h"

#include <QtTest>

#include <functional>

using namespace EncodingFixture;

// Changes a complete Pump (encodings, descriptions, dictionaries) into the
// case under test.
using Damage = std::function<void(RoDidiNode* pump)>;
// Lets the function objects be stored in the test table and fetched again by QFETCH, which go
// through Qt's meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Damage)

namespace {

const UaNodeId HasEncoding(38u, 0);
const UaNodeId HasDescription(39u, 0);

// Sorts the encodings anew on each call, so it reflects deletions made just before. The result is
// null if there is no encoding of that kind, and any text other than "binary" or "xml" selects
// JSON.
RoDidiNode* encodingOf(RoDidiNode* pump, const char* which)
{
    RoDidiNode* binary = nullptr;
    RoDidiNode* xml = nullptr;
    RoDidiNode* json = nullptr;
    classifyEncodingNodes(pump, binary, xml, json);
    // As a QByteArray the text is compared by content; comparing the char pointers would test
    // addresses.
    const QByteArray kind(which);
    return kind == "binary" ? binary : kind == "xml" ? xml : json;
}

void deleteAllEncodings(RoDidiNode* pump)
{
    // The entries are QPointers, so one whose node has already gone reads as null and deleting it
    // does nothing.
    for (const QPointer<RoDidiNode>& encoding : encodingNodes(pump))
        delete encoding.data();
}

// An encoding object with that BrowseName whose NodeId lies in namespace ns.
RoDidiNode* addEncoding(RoDidiNode* pump, quint32 id, quint16 ns, const QString& name, quint16 nameNs = 0)
{
    // The NodeId and the BrowseName take separate namespace indexes, so a row can make one of them
    // wrong and keep the other right.
    RoDidiNode* encoding = createNode(RoDidiNode::Object, UaNodeId(id, ns));
    encoding->setBrowseName(UaQualifiedName(name, nameNs));
    encoding->setDisplayName(UaLocalizedText(name, QString()));
    pump->addForwardReference(encoding->nodeId(), HasEncoding);
    return encoding;
}

// Links the description to its encoding but to no dictionary. A caller that wants a valid
// description must also call linkDescriptionToDictionary; the row "description in no dictionary"
// relies on that link being absent.
RoDidiNode* addDescription(RoDidiNode* encoding, quint32 id, quint16 ns, const QString& value)
{
    RoDidiNode* description = createNode(RoDidiNode::Variable, UaNodeId(id, ns));
    description->setBrowseName(UaQualifiedName(QStringLiteral("Pump"), ns));
    description->setDisplayName(UaLocalizedText(QStringLiteral("Pump"), QString()));
    description->setValue(UaValue(value));
    encoding->addForwardReference(description->nodeId(), HasDescription);
    return description;
}

} // namespace

class TestEncodingChecks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void checks_data();
    void checks();
};

// Runs before every row, so damage never carries over. The structure must exist before
// updateEncodingNodes, which then provides the nodes for namespace 1.
void TestEncodingChecks::init()
{
    reset();
    buildBaseModel();
    structure(3001, QStringLiteral("Pump"), {ns0(6)});
    updateEncodingNodes(1, EncodingNodeOptions(0, 0));
}

// An empty report column also means that the check has to return true. Where encodings are missing
// the description column stays empty, because descriptions are checked only for encodings that are
// there.
void TestEncodingChecks::checks_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("encodingReport");
    QTest::addColumn<QString>("descriptionReport");

    QTest::newRow("complete") << Damage([](RoDidiNode*) {}) << QString() << QString();

    QTest::newRow("no references") << Damage([](RoDidiNode* pump) {
        deleteAllEncodings(pump);
    }) << "Binary encoding node for Pump not found\n"
       << QString();

    // The XML encoding is deleted too, yet only the binary one is reported: a structure may lack
    // XML but not binary.
    QTest::newRow("only JSON") << Damage([](RoDidiNode* pump) {
        delete encodingOf(pump, "binary");
        delete encodingOf(pump, "xml");
    }) << "Binary encoding node for Pump not found\n"
       << QString();

    // One wrong name gives two messages. The node is reported for its name and, not being
    // recognised as binary under 1:Default Binary, it also leaves the binary encoding missing.
    QTest::newRow("binary name in namespace 1") << Damage([](RoDidiNode* pump) {
        RoDidiNode* binary = encodingOf(pump, "binary");
        binary->setBrowseName(UaQualifiedName(QStringLiteral("Default Binary"), 1));
    }) << "Encoding node of Pump has wrong BrowseName 1:Default Binary\n"
          "Binary encoding node for Pump not found\n"
       << QString();

    // The replacement gets a description in namespace 1 and a dictionary link, so the encoding's
    // own NodeId in namespace 0 is the only thing left to report.
    QTest::newRow("XML encoding in another namespace") << Damage([](RoDidiNode* pump) {
        delete encodingOf(pump, "xml");
        RoDidiNode* xml = addEncoding(pump, 9000, 0, QStringLiteral("Default XML"));
        RoDidiNode* description = addDescription(xml, 9001, 1, QStringLiteral("Pump"));
        RoDidiNode* binaryDictionary = nullptr;
        RoDidiNode* xmlDictionary = nullptr;
        findDictionaryNodes(1, binaryDictionary, xmlDictionary);
        linkDescriptionToDictionary(xmlDictionary, description);
    }) << "NodeId Encoding node of Pump has wrong namespace index\n"
       << QString();

    QTest::newRow("wrong and foreign encoding") << Damage([](RoDidiNode* pump) {
        addEncoding(pump, 9000, 0, QStringLiteral("Default Text"));
    }) << "NodeId Encoding node of Pump has wrong namespace index\n"
          "Encoding node of Pump has wrong BrowseName 0:Default Text\n"
       << QString();

    // A second binary encoding is no error for the encoding check, but the one later in the list
    // is the one whose description is examined.
    QTest::newRow("two binary encodings, later one checked") << Damage([](RoDidiNode* pump) {
        addEncoding(pump, 9000, 1, QStringLiteral("Default Binary"));
        // Whichever of the two comes later in the list loses its description.
        deleteDescriptionNodes(encodingOf(pump, "binary"));
    }) << QString()
       << "DataTypeDescription node for binary encoding node of structure Pump is missing\n";

    // XML descriptions may hold the plain name as well as the form made by xmlDescriptionValue.
    // Binary descriptions accept only the plain name, as the next row shows.
    QTest::newRow("plain name as XML value passes") << Damage([](RoDidiNode* pump) {
        descriptionNode(encodingOf(pump, "xml"))->setValue(UaValue(QStringLiteral("Pump")));
    }) << QString() << QString();

    QTest::newRow("XML form as binary value fails") << Damage([](RoDidiNode* pump) {
        descriptionNode(encodingOf(pump, "binary"))->setValue(UaValue(xmlDescriptionValue(QStringLiteral("Pump"))));
    }) << QString()
       << "DataTypeDescription node for binary encoding node of structure Pump has wrong value\n";

    // The second description is linked to the dictionary like the first, so only their number is
    // wrong.
    QTest::newRow("two descriptions") << Damage([](RoDidiNode* pump) {
        RoDidiNode* xml = encodingOf(pump, "xml");
        RoDidiNode* binaryDictionary = nullptr;
        RoDidiNode* xmlDictionary = nullptr;
        findDictionaryNodes(1, binaryDictionary, xmlDictionary);
        linkDescriptionToDictionary(xmlDictionary, addDescription(xml, 9001, 1, QStringLiteral("Pump")));
    }) << QString()
       << "Too many DataTypeDescription nodes for XML encoding node of structure Pump\n";

    QTest::newRow("description in no dictionary") << Damage([](RoDidiNode* pump) {
        RoDidiNode* binary = encodingOf(pump, "binary");
        delete descriptionNode(binary).data();
        addDescription(binary, 9001, 1, QStringLiteral("Pump"));
    }) << QString()
       << "No binary dictionary found for structure Pump\n";

    QTest::newRow("description and dictionary in another namespace") << Damage([](RoDidiNode* pump) {
        RoDidiNode* binary = encodingOf(pump, "binary");
        delete descriptionNode(binary).data();
        RoDidiNode* description = addDescription(binary, 9001, 0, QStringLiteral("Pump"));
        // The dictionary owns the description through HasComponent, so one is found and the
        // complaint is about its namespace. The description's own NodeId is reported first.
        RoDidiNode* dictionary = createNode(RoDidiNode::Variable, ns0(9002));
        dictionary->setTypeDefinitionId(ns0(72));
        dictionary->addForwardReference(description->nodeId(), StandardIds::hasComponent());
    }) << QString()
       << "DataTypeDescription node for binary encoding node of structure Pump has wrong NodeId\n"
          "NodeId of dictionary has wrong namespace index\n";

    // Unlike a missing XML encoding, an XML encoding without its description is an error.
    QTest::newRow("description missing") << Damage([](RoDidiNode* pump) {
        delete descriptionNode(encodingOf(pump, "xml")).data();
    }) << QString()
       << "DataTypeDescription node for XML encoding node of structure Pump is missing\n";
}

void TestEncodingChecks::checks()
{
    QFETCH(Damage, damage);
    QFETCH(QString, encodingReport);
    QFETCH(QString, descriptionReport);

    damage(findNode(ns1(3001)));
    // The text put in beforehand shows that the check appends to the report and keeps what the
    // caller already collected.
    QString report = QStringLiteral("before\n");
    QCOMPARE(checkEncodingNodes(1, report), encodingReport.isEmpty());
    QCOMPARE(report, QStringLiteral("before\n") + encodingReport);
    report.clear();
    QCOMPARE(checkDescriptionNodes(1, report), descriptionReport.isEmpty());
    QCOMPARE(report, descriptionReport);
}

QUORVELLE_TEST_MAIN(TestEncodingChecks)
#include "tst_encodingchecks.moc"
