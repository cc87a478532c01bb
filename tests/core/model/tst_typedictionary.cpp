/*
 * Checks that createTypeDictionary makes one binary and one XML dictionary variable for namespace
 * 1, each below its type system node and with a NamespaceUri property of its own. The other cases
 * cover how the dictionaries get their name from model variables, that hasBinaryDictionaryNode
 * knows of them without a search, and that nothing is made when a type system node is absent. init
 * rebuilds the base model before each case, so the numbers handed out start at 6001 again, and
 * cleanup takes back the naming hook.
 */
#include "core/model/encodingnodes.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/typedictionary.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "encodingfixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QtTest>

using namespace EncodingFixture;

class TestTypeDictionary : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void createsBothDictionaries();
    void dictionaryName_data();
    void dictionaryName();
    void knownAtOnce();
    void missingBaseModel();
};

void TestTypeDictionary::init()
{
    reset();
    buildBaseModel();
    // Empties the record of modified namespaces, so that isModified(1) in createsBothDictionaries
    // speaks for createTypeDictionary and not for marks the setup may have left.
    ModifiedNamespaces::instance()->takeModified();
}

void TestTypeDictionary::cleanup()
{
    // An empty hook takes the place of the one dictionaryName sets; left there, it would go on
    // naming the dictionaries of later cases.
    setModelVariableHook(ModelVariableHook());
}

void TestTypeDictionary::createsBothDictionaries()
{
    RoDidiNode* binary = nullptr;
    RoDidiNode* xml = nullptr;
    createTypeDictionary(1, binary, xml);
    QVERIFY(binary && xml);

    const QString uri = QString::fromLatin1(ModelUri);
    // The numbers follow the order of creation: the binary dictionary takes 6001 and its property
    // 6002, then the XML pair takes 6003 and 6004.
    const struct
    {
        RoDidiNode* dictionary;
        quint32 system;
        const char* symbolicName;
        QString namespaceUriValue;
        quint32 dictionaryId;
        quint32 propertyId;
    } expected[] = {
        {binary, 93, "TypeDictionary_BinarySchema", uri, 6001, 6002},
        // The trailing "/" of the namespace URI is dropped.
        {xml, 92, "TypeDictionary_XmlSchema", QStringLiteral("http://example.com/Pump/Types.xsd"), 6003, 6004},
    };
    for (const auto& e : expected) {
        RoDidiNode* dictionary = e.dictionary;
        QCOMPARE(dictionary->nodeClass(), RoDidiNode::Variable);
        QCOMPARE(dictionary->nodeId(), ns1(e.dictionaryId));
        QCOMPARE(dictionary->browseName(), UaQualifiedName(QStringLiteral("TypeDictionary"), 1));
        QCOMPARE(dictionary->displayName(), UaLocalizedText(QStringLiteral("TypeDictionary"), QString()));
        QCOMPARE(dictionary->description(),
                 UaLocalizedText(QStringLiteral("Collects the data type descriptions of ") + uri, QString()));
        QCOMPARE(dictionary->symbolicName(), QString::fromLatin1(e.symbolicName));
        QCOMPARE(dictionary->typeDefinitionId(), ns0(72));
        QCOMPARE(dictionary->accessLevel(), quint8(1));
        QCOMPARE(dictionary->valueRank(), -1);
        QCOMPARE(dictionary->historizing(), false);
        QCOMPARE(dictionary->dataType(), ns0(15));
        // The type system refers to the dictionary through HasComponent, yet does not become its
        // model parent; the property further down does have the dictionary as model parent.
        QVERIFY(!dictionary->hasModelParent());
        QCOMPARE(targetNames(findNode(ns0(e.system)), StandardIds::hasComponent()),
                 QStringList{QStringLiteral("TypeDictionary")});

        // Only the NamespaceUri property: the Optional declarations are not made.
        QCOMPARE(targetNames(dictionary, StandardIds::hasProperty()), QStringList{QStringLiteral("NamespaceUri")});
        RoDidiNode* property = dictionary->property(UaQualifiedName(QStringLiteral("NamespaceUri"), 0)).data();
        QVERIFY(property);
        QCOMPARE(property->nodeId(), ns1(e.propertyId));
        QCOMPARE(property->typeDefinitionId(), ns0(68));
        QCOMPARE(property->value().toString(), e.namespaceUriValue);
        QCOMPARE(property->dataType(), ns0(12));
        QCOMPARE(property->valueRank(), -1);
        QCOMPARE(property->accessLevel(), quint8(1));
        QCOMPARE(property->description(), UaLocalizedText());
        QCOMPARE(property->modelParent().data(), dictionary);
        QCOMPARE(property->instanceDeclaration().data(), findNode(ns0(107)));
    }

    RoDidiNode* foundBinary = nullptr;
    RoDidiNode* foundXml = nullptr;
    findDictionaryNodes(1, foundBinary, foundXml);
    QCOMPARE(foundBinary, binary);
    QCOMPARE(foundXml, xml);
    QVERIFY(ModifiedNamespaces::instance()->isModified(1));
}

void TestTypeDictionary::dictionaryName_data()
{
    QTest::addColumn<QString>("namespaceName");
    QTest::addColumn<QString>("namespaceVariable");
    QTest::addColumn<QString>("name");
    QTest::newRow("neither set") << QString() << QString() << "TypeDictionary";
    QTest::newRow("NamespaceName first") << "PumpTypes" << "Pump" << "PumpTypes";
    QTest::newRow("Namespace next") << QString() << "Pump" << "Pump";
}

void TestTypeDictionary::dictionaryName()
{
    QFETCH(QString, namespaceName);
    QFETCH(QString, namespaceVariable);
    QFETCH(QString, name);
    // The lambda copies the fetched strings because the hook stays set until cleanup, after the
    // locals of this function are gone.
    setModelVariableHook([=](quint16 ns, const QString& variable) {
        if (ns != 1)
            return QString();
        return variable == QLatin1String("NamespaceName") ? namespaceName
               : variable == QLatin1String("Namespace")   ? namespaceVariable
                                                          : QString();
    });
    RoDidiNode* binary = nullptr;
    RoDidiNode* xml = nullptr;
    createTypeDictionary(1, binary, xml);
    QCOMPARE(binary->browseName(), UaQualifiedName(name, 1));
    QCOMPARE(xml->browseName(), UaQualifiedName(name, 1));
    QCOMPARE(binary->symbolicName(), name + QStringLiteral("_BinarySchema"));
    QCOMPARE(xml->symbolicName(), name + QStringLiteral("_XmlSchema"));
}

void TestTypeDictionary::knownAtOnce()
{
    // Asking before the creation makes sure that an earlier no is replaced, not kept.
    QVERIFY(!hasBinaryDictionaryNode(1));
    RoDidiNode* binary = nullptr;
    RoDidiNode* xml = nullptr;
    createTypeDictionary(1, binary, xml);
    QVERIFY(dictionaryNamespaces().contains(QString::fromLatin1(ModelUri)));
    // Without searching the nodes: the answer stands with the nodes gone.
    delete binary;
    QVERIFY(hasBinaryDictionaryNode(1));
}

void TestTypeDictionary::missingBaseModel()
{
    // Only the binary type system goes; node 92 is still there, yet the XML dictionary must not be
    // made on its own.
    delete findNode(ns0(93));
    const int count = nodeCount(1);
    TraceCapture trace;
    // Non-null dummies, never dereferenced: they show that the function itself writes null to both
    // pointers when it gives up.
    RoDidiNode* binary = reinterpret_cast<RoDidiNode*>(1);
    RoDidiNode* xml = reinterpret_cast<RoDidiNode*>(1);
    createTypeDictionary(1, binary, xml);
    QVERIFY(!binary && !xml);
    // An unchanged count means that no dictionary or property stays behind half made.
    QCOMPARE(nodeCount(1), count);
    QCOMPARE(trace.lines(0).size(), 1);
    QVERIFY(!hasBinaryDictionaryNode(1));

    // The namespace-wide update then leaves the dictionaries out.
    structure(3001, QStringLiteral("Pump"));
    QVERIFY(updateEncodingNodes(1, EncodingNodeOptions(0, 2)).isEmpty());
}

QUORVELLE_TEST_MAIN(TestTypeDictionary)
#include "tst_typedictionary.moc"
