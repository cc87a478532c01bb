// Internal references between two models, stored in the file of the model
// with the higher namespace, loaded in every order: the relation survives
// whichever end arrives first, and goes with a line only when an end never
// arrives.

#include "binarymodelfixture.h"
#include "namespacefixture.h"
#include "tracecapture.h"

#include "core/model/internalreference.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/binaryimporter.h"
#include "formats/binary/referencecompleteness.h"

#include "testmain.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace BinaryModelFixture;

namespace {

// The namespaces get their indices in the order the files are read.
UaNodeId valveId()
{
    return UaNodeId(1u, quint16(namespaceIndex(uriA())));
}

UaNodeId pumpId()
{
    return UaNodeId(1u, quint16(namespaceIndex(uriB())));
}

// The relations of the node of that kind whose source is the node.
QList<InternalReference*> outgoing(const RoDidiNode* node, int kind)
{
    QList<InternalReference*> result;
    for (const QPointer<InternalReference>& r : node->internalReferences()) {
        if (r && r->kind() == kind && r->source().data() == node)
            result.append(r.data());
    }
    return result;
}

} // namespace

class TestInternalReferenceArrival : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase() { NamespaceFixture::reset(); }
    void arrivalOrders_data();
    void arrivalOrders();

private:
    // Valve in model A (lower namespace when written), Pump in model B; the
    // relation goes from Valve to Pump, so model B's file holds it.
    void writeModels(int kind, bool asReference);
    bool load(const QString& file);

    QTemporaryDir m_dir;
    QString m_fileA;
    QString m_fileB;
};

void TestInternalReferenceArrival::init()
{
    resetToBase();
    QVERIFY(m_dir.isValid());
    m_fileA = m_dir.filePath(QStringLiteral("a.ua"));
    m_fileB = m_dir.filePath(QStringLiteral("b.ua"));
}

void TestInternalReferenceArrival::writeModels(int kind, bool asReference)
{
    QCOMPARE(addNamespace(uriA()), 1);
    QCOMPARE(addNamespace(uriB()), 2);
    RoDidiNode* valve = NamespaceFixture::makeNode(RoDidiNode::Object, valveId(), QStringLiteral("Valve"));
    RoDidiNode* pump = NamespaceFixture::makeNode(RoDidiNode::Object, pumpId(), QStringLiteral("Pump"));
    if (asReference) {
        valve->addForwardReference(pumpId(), StandardIds::hasModelParent());
    } else if (kind == ModelParent) {
        valve->setModelParent(pump);
    } else if (kind == InstanceDeclaration) {
        valve->setInstanceDeclaration(pump);
    } else {
        valve->setOverriddenNode(pump);
    }
    BinaryExporter exporter;
    QVERIFY(exporter.exportModel(m_fileA, uriA()));
    QVERIFY(exporter.exportModel(m_fileB, uriB()));
    resetToBase();
}

bool TestInternalReferenceArrival::load(const QString& file)
{
    BinaryImporter importer;
    return importer.import(file);
}

void TestInternalReferenceArrival::arrivalOrders_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("asReference");
    QTest::addColumn<QString>("order");

    const QList<QPair<const char*, int>> kinds{
        {"model parent", ModelParent}, {"instance declaration", InstanceDeclaration}, {"override", Override}};
    for (const auto& [name, kind] : kinds) {
        for (const QString& order : {QStringLiteral("A,B"), QStringLiteral("B,A"), QStringLiteral("B")})
            QTest::addRow("%s, %s", name, qPrintable(order)) << kind << false << order;
    }
    for (const QString& order : {QStringLiteral("A,B"), QStringLiteral("B,A"), QStringLiteral("B")})
        QTest::addRow("HasModelParent reference, %s", qPrintable(order)) << int(ModelParent) << true << order;
}

void TestInternalReferenceArrival::arrivalOrders()
{
    QFETCH(int, kind);
    QFETCH(bool, asReference);
    QFETCH(QString, order);
    writeModels(kind, asReference);

    const QStringList files = order.split(QLatin1Char(','));
    for (const QString& model : files)
        QVERIFY(load(model == QLatin1String("A") ? m_fileA : m_fileB));

    RoDidiNode* pump = findNode(pumpId());
    QVERIFY(pump);
    // Model B's nodes hold the relation whether or not Valve is there; it
    // knows its source by NodeId.
    QCOMPARE(pump->internalReferences().size(), 1);
    QCOMPARE(pump->internalReferences().first()->sourceId(), valveId());
    QCOMPARE(pump->internalReferences().first()->kind(), kind);

    QList<quint16> loaded;
    for (const QString& model : files)
        loaded.append(quint16(namespaceIndex(model == QLatin1String("A") ? uriA() : uriB())));
    TraceCapture trace;
    const bool complete = removeIncompleteReferences(loaded);
    RoDidiNode* valve = findNode(valveId());
    if (files.size() == 1) {
        QVERIFY(!complete);
        QCOMPARE(trace.lines(), QStringList{QStringLiteral("Incomplete internal reference detected: Pump (%1)")
                                                .arg(pumpId().toShortString())});
        QVERIFY(pump->internalReferences().isEmpty());
        return;
    }
    QVERIFY(complete);
    QCOMPARE(trace.lines(), QStringList());
    QVERIFY(valve);
    const QList<InternalReference*> relations = outgoing(valve, kind);
    QCOMPARE(relations.size(), 1);
    QCOMPARE(relations.first()->target().data(), pump);
    QCOMPARE(pump->internalReferences().size(), 1);
    QCOMPARE(pump->internalReferences().first(), relations.first());
    if (kind == ModelParent)
        QCOMPARE(pump->modelChildren(), QList<QPointer<RoDidiNode>>{QPointer<RoDidiNode>(valve)});

    // Saved again (by the namespace order of this load) and read back, the
    // models still carry the relation.
    const QString againA = m_dir.filePath(QStringLiteral("a-again.ua"));
    const QString againB = m_dir.filePath(QStringLiteral("b-again.ua"));
    {
        BinaryExporter exporter;
        QVERIFY(exporter.exportModel(againA, uriA()));
        QVERIFY(exporter.exportModel(againB, uriB()));
    }
    resetToBase();
    QVERIFY(load(againA));
    QVERIFY(load(againB));
    QVERIFY(removeIncompleteReferences(QList<quint16>{quint16(namespaceIndex(uriA())),
                                                      quint16(namespaceIndex(uriB()))}));
    QCOMPARE(outgoing(findNode(valveId()), kind).size(), 1);
    QCOMPARE(outgoing(findNode(valveId()), kind).first()->target().data(), findNode(pumpId()));
}

QUORVELLE_TEST_MAIN(TestInternalReferenceArrival)
#include "tst_internalreferencearrival.moc"
