// The published NodeSet2 models load in dependency order; each file is then
// read again here with the DOM, independently of the reader, and every node
// element is looked up in the address space.

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/namespacetable.h"
#include "core/values/uavalue.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/nodesetnames.h"
#include "formats/nodeset/xmlmodelinput.h"
#include "formats/nodeset/xmlreadernewschema.h"
#include "namespacefixture.h"
#include "nodesetfileview.h"
#include "tracecapture.h"
#include "shippedmodels.h"

#include "testmain.h"

#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QtTest>

#include <memory>

namespace {

// What one import left behind. The importer and the trace capture both end with their turn of the
// loop in initTestCase, so their findings are copied here for fileLoads to judge later.
struct LoadResult
{
    bool ok = false;
    QStringList errorLines;
    QStringList infoLines;
    // Keyed by the name of the attribute or element that found no place, with an attribute of a
    // structure field as "Field@AllowSubTypes". fileLoads judges the keys alone.
    QMap<QString, int> unheld;
};

} // namespace

// The models are loaded once, in initTestCase, into the one address space of the program. The
// data-driven tests load nothing more; they read the stored results and the nodes, so their rows
// can run alone or in any order.
class TestShippedNodeSets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fileLoads_data();
    void fileLoads();
    void nodesAreInAddressSpace_data();
    void nodesAreInAddressSpace();

private:
    // Keyed by the relative name from shippedModelNames(), which is also the "file" column. A name
    // without an entry yields a default LoadResult, whose ok is false, so its row fails.
    QHash<QString, LoadResult> m_results;
};

// Loads the models in the order of shippedModelNames(), which must put a model after those it
// depends on. Nothing is verified here: a file that fails is recorded, the loop goes on, and the
// failure shows in that file's own row.
void TestShippedNodeSets::initTestCase()
{
    NamespaceFixture::reset();
    for (const QString& relative : shippedModelNames()) {
        // Each file gets its own capture, so that the lines of one model are not counted against
        // the next.
        TraceCapture capture(1);
        LoadResult result;
        const QString fileName = shippedModelFile(relative);
        // createImporter may give no importer. The && then leaves ok false, and the cast below
        // yields null for a null pointer as well as for an importer of another kind, so unheld
        // stays empty in both cases.
        std::unique_ptr<AbstractImporter> importer(createImporter(fileName));
        result.ok = importer && importer->import(fileName);
        if (auto* reader = dynamic_cast<XmlReaderNewSchema*>(importer.get()))
            result.unheld = reader->unheldContent();
        result.errorLines = capture.lines(0);
        result.infoLines = capture.lines(1);
        m_results.insert(relative, result);
        // For the closing note: what the files hold that the model does not.
        qInfo().noquote() << relative << "not held:" << result.unheld;
    }
}

void TestShippedNodeSets::cleanupTestCase()
{
    NamespaceFixture::reset();
}

// Every shipped file is expected to load without a single error line. A model that had to report
// errors would get its exact lines in expectedErrors.
void TestShippedNodeSets::fileLoads_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expectedErrors");
    for (const QString& file : shippedModelNames())
        QTest::newRow(qPrintable(file)) << file << QStringList();
}

void TestShippedNodeSets::fileLoads()
{
    QFETCH(QString, file);
    QFETCH(QStringList, expectedErrors);
    const LoadResult result = m_results.value(file);
    // The error lines serve as the failure message, so a failed import shows its cause in the row
    // of its file.
    QVERIFY2(result.ok, qPrintable(result.errorLines.join(QLatin1Char('\n'))));
    // An import can succeed and still have reported errors, so the lines are compared apart from
    // ok.
    QCOMPARE(result.errorLines, expectedErrors);
    // Only the attributes and elements the model has no place for are lost.
    static const QSet<QString> allowed{QStringLiteral("AccessRestrictions"), QStringLiteral("RolePermissions"),
                                       QStringLiteral("ReleaseStatus"), QStringLiteral("Category"),
                                       QStringLiteral("UserAccessLevel"), QStringLiteral("DesignToolOnly"),
                                       // structure fields: the definition classes have no place for it
                                       QStringLiteral("Field@AllowSubTypes")};
    for (auto it = result.unheld.constBegin(); it != result.unheld.constEnd(); ++it)
        QVERIFY2(allowed.contains(it.key()), qPrintable(it.key()));
}

void TestShippedNodeSets::nodesAreInAddressSpace_data()
{
    fileLoads_data();
}

// Works in three passes: each node element is compared with its node while ids without a node are
// collected, then those ids must prove to be permitted losses, and last the registry is walked the
// other way for nodes the file does not have.
void TestShippedNodeSets::nodesAreInAddressSpace()
{
    QFETCH(QString, file);
    const NodeSetFileView view(shippedModelFile(file));
    const QList<QDomElement> elements = view.nodeElements();
    // Without this a file that gave no elements would pass, as the loops below would have nothing
    // to compare.
    QVERIFY(!elements.isEmpty());
    // Complete only when the element loop has ended; the walk over the registry at the end relies
    // on that.
    QSet<QString> fileIds;
    QList<UaNodeId> missing;
    for (const QDomElement& element : elements) {
        // A NodeSet2 file numbers namespaces by its own table, so ids from the file go through the
        // view before they are looked up or compared.
        const UaNodeId id = view.nodeId(element.attribute(QStringLiteral("NodeId")));
        fileIds.insert(id.toString());
        RoDidiNode* node = findNode(id);
        // Not a failure yet: whether the node may be missing is decided after the loop.
        if (!node) {
            missing.append(id);
            continue;
        }
        const QString where = id.toShortString();
        QCOMPARE(int(node->nodeClass()), NodeSetNames::nodeClassOfElement(element.localName()));
        QCOMPARE(node->browseName(), view.qualifiedName(element.attribute(QStringLiteral("BrowseName"))));
        QCOMPARE(node->displayName().text(), element.firstChildElement(QStringLiteral("DisplayName")).text());
        // An absent child gives a null element whose text is empty, so a node without a
        // Description must hold an empty one.
        QCOMPARE(node->description().text(), element.firstChildElement(QStringLiteral("Description")).text());
        if (element.hasAttribute(QStringLiteral("SymbolicName")))
            QCOMPARE(node->symbolicName(), element.attribute(QStringLiteral("SymbolicName")));
        // Here and below, the second argument of attribute() is the default the NodeSet2 schema
        // gives an absent attribute, so the node must hold that default too.
        QCOMPARE(node->writeMask(), element.attribute(QStringLiteral("WriteMask"), QStringLiteral("0")).toUInt());
        const int nodeClass = node->nodeClass();
        // Node classes are single bits, so one mask tests for several of them at once.
        if (nodeClass & (RoDidiNode::ObjectType | RoDidiNode::VariableType | RoDidiNode::DataType
                         | RoDidiNode::ReferenceType))
            QCOMPARE(node->isAbstract(), element.attribute(QStringLiteral("IsAbstract")) == QLatin1String("true"));
        if (nodeClass & (RoDidiNode::Variable | RoDidiNode::VariableType)) {
            // DataType may hold an alias name instead of an id, hence typeId() and not nodeId().
            QCOMPARE(node->dataType(), view.typeId(element.attribute(QStringLiteral("DataType"), QStringLiteral("i=24"))));
            QCOMPARE(node->valueRank(), element.attribute(QStringLiteral("ValueRank"), QStringLiteral("-1")).toInt());
            const QString dimensions = element.attribute(QStringLiteral("ArrayDimensions"));
            QStringList actual;
            for (quint32 d : node->arrayDimensions())
                actual.append(QString::number(d));
            // The dimensions are compared as text in the form of the attribute: 3 and 0 become
            // "3,0", and no dimensions become the empty string an absent attribute gives.
            QCOMPARE(actual.join(QLatin1Char(',')), dimensions);
        }
        if (nodeClass == RoDidiNode::Variable) {
            // The node splits the attribute: the low byte goes to accessLevel, the rest to
            // accessLevelEx with its bits left in place. A level of 259 (0x103) must give 3 and
            // 256.
            const quint32 level = element.attribute(QStringLiteral("AccessLevel"), QStringLiteral("1")).toUInt();
            QCOMPARE(quint32(node->accessLevel()), level & 0xFF);
            QCOMPARE(node->accessLevelEx(), level & ~0xFFu);
            QCOMPARE(node->historizing(), element.attribute(QStringLiteral("Historizing")) == QLatin1String("true"));
            QCOMPARE(node->minimumSamplingInterval(),
                     element.attribute(QStringLiteral("MinimumSamplingInterval"), QStringLiteral("0")).toDouble());
        }
        // Executable defaults to true, so only the literal "false" clears it, whereas the other
        // flags need a literal "true" to be set.
        if (nodeClass == RoDidiNode::Method)
            QCOMPARE(node->executable(), element.attribute(QStringLiteral("Executable")) != QLatin1String("false"));
        if (nodeClass == RoDidiNode::ReferenceType) {
            QCOMPARE(node->symmetric(), element.attribute(QStringLiteral("Symmetric")) == QLatin1String("true"));
            QCOMPARE(node->inverseName().text(), element.firstChildElement(QStringLiteral("InverseName")).text());
        }
        if (nodeClass == RoDidiNode::Object)
            QCOMPARE(int(node->eventNotifier()), element.attribute(QStringLiteral("EventNotifier"), QStringLiteral("0")).toInt());

        // Every reference the element lists is held by the node.
        for (QDomElement reference = element.firstChildElement(QStringLiteral("References")).firstChildElement();
             !reference.isNull(); reference = reference.nextSiblingElement()) {
            const UaNodeId type = view.typeId(reference.attribute(QStringLiteral("ReferenceType")));
            const UaNodeId other = view.nodeId(reference.text());
            // A reference without IsForward is a forward one; only "false" turns it round.
            const bool inverse = reference.attribute(QStringLiteral("IsForward")) == QLatin1String("false");
            if (type == StandardIds::hasModelParent())
                continue;
            // References to nodes that post-processing removed went with them.
            if (findNode(other) == nullptr && fileIds.contains(other.toString()))
                continue;
            QVERIFY2(node->findReference(other, type, inverse),
                     qPrintable(QStringLiteral("%1: %2 %3 %4").arg(where, type.toShortString(),
                                                                   inverse ? QStringLiteral("from") : QStringLiteral("to"),
                                                                   other.toShortString())));
        }

        // The value: its kind and its number of entries.
        const QDomElement valueElement = element.firstChildElement(QStringLiteral("Value"));
        // Without a Value element this chain ends in a null element, and the value is not checked
        // at all.
        const QDomElement content = valueElement.firstChildElement();
        if (!content.isNull()) {
            const UaValue value = node->value();
            QString kind = content.localName();
            // Array values are named after their entries: "ListOfInt32" without its six leading
            // characters is "Int32".
            const bool isArray = kind.startsWith(QLatin1String("ListOf"));
            if (isArray)
                kind = kind.mid(6);
            // A null value is tolerated for ExtensionObject only, for single ones and, since the
            // prefix is off by now, for lists.
            QVERIFY2(!value.isNull() || kind == QLatin1String("ExtensionObject"), qPrintable(where));
            QCOMPARE(value.arrayType(), isArray ? int(UaValue::Array) : int(UaValue::Scalar));
            if (isArray) {
                int items = 0;
                for (QDomElement item = content.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
                    ++items;
                // Arrays of ExtensionObjects are counted through extensionObjectsOf(), the others
                // by arrayLength(). The entries themselves are not compared.
                if (value.valueType() == UaValue::ExtensionObject) {
                    QCOMPARE(int(extensionObjectsOf(value).size()), items);
                } else {
                    QCOMPARE(value.arrayLength(), items);
                }
            }
        }
    }

    // Post-processing removes only the encoding objects of enumerations
    // (with their description variables).
    for (const UaNodeId& nodeId : std::as_const(missing)) {
        // Stays false unless the element with this id is found again and qualifies, either by a
        // browse name such as "Default XML" or by being a UAVariable.
        bool isEncoding = false;
        for (const QDomElement& element : elements) {
            if (view.nodeId(element.attribute(QStringLiteral("NodeId"))) != nodeId)
                continue;
            const QString name = view.qualifiedName(element.attribute(QStringLiteral("BrowseName"))).name();
            isEncoding = name.startsWith(QLatin1String("Default ")) || element.localName() == QLatin1String("UAVariable");
        }
        QVERIFY2(isEncoding, qPrintable(QStringLiteral("%1 of %2 is missing").arg(nodeId.toShortString(), file)));
    }
    // And it adds only the NamespaceUri properties of dictionaries.
    for (const QString& uri : view.models()) {
        const quint16 ns = quint16(namespaceIndex(uri));
        const NodeRegistry& registry = nodeRegistry();
        // Relies on the registry being sorted by namespace first, with numeric id 0 at the start
        // of each namespace: the walk begins there and ends at the first key of another namespace.
        for (auto it = registry.lowerBound(UaNodeId(0u, ns)); it != registry.constEnd() && it.key().namespaceIndex() == ns;
             ++it) {
            if (fileIds.contains(it.key().toString()) || !it.value())
                continue;
            QCOMPARE(it.value()->browseName(), UaQualifiedName(QStringLiteral("NamespaceUri"), 0));
        }
    }
}

QUORVELLE_TEST_MAIN(TestShippedNodeSets)
#include "tst_shippednodesets.moc"
