/*
 * Checks that the binary writer still produces the same bytes, by writing a model and comparing
 * the result with a stored reference file. The models come from two sources: realModels imports
 * the stored files themselves and writes the last one again, while fixtures builds a model in
 * memory. Both paths end in compareWrittenBytes, which gets its reference from expectedBytes and
 * exports into the shared temporary directory m_dir. The namespace table and the node registry are
 * global, so each test resets them before it loads or builds anything.
 */
#include "binarymodelfixture.h"

#include "core/model/modelinformation.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/ualocalizedtext.h"
#include "core/values/uavalue.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/importentry.h"

#include "namespacefixture.h"

#include "testmain.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <functional>
#include <memory>

using namespace BinaryModelFixture;

namespace {

// Model files as the writer wrote them before it encoded into memory: the
// standard models and the sample model (each read from such a file and
// written again, which gives the same bytes), and the fixtures below.
// Stored compressed (qCompress).
QString writtenFile(const QString& name)
{
    return QStringLiteral(QUORVELLE_TEST_DATA "/binary/written/") + name + QStringLiteral(".z");
}

// In the order they depend on each other.
const QStringList& realModelFiles()
{
    // The position in this list is also the row number of realModels, which imports the files from
    // 0 up to that row. Moving a name therefore changes which models are loaded before it.
    static const QStringList names{
        QStringLiteral("Opc.Ua.NodeSet2.ua"),       QStringLiteral("Opc.Ua.Di.NodeSet2.ua"),
        QStringLiteral("Opc.Ua.Machinery.NodeSet2.ua"), QStringLiteral("SampleModel.ua"),
        QStringLiteral("Opc.Ua.IA.NodeSet2.ua"),    QStringLiteral("Opc.Ua.Robotics.NodeSet2.ua"),
        QStringLiteral("Opc.Ua.PackML.NodeSet2.ua"), QStringLiteral("Opc.Ua.AutoID.NodeSet2.ua"),
        QStringLiteral("Opc.Ua.Adi.NodeSet2.ua"),   QStringLiteral("Opc.Ua.Gds.NodeSet2.ua")};
    return names;
}

// Three big-endian 32-bit numbers, the form in which a record holds a version: 1.6.3 becomes
// 00000001 00000006 00000003. The array starts uninitialized, so the three writes at offsets 0, 4
// and 8 have to cover its 12 bytes completely.
QByteArray versionBytes(const VersionNumber& version)
{
    QByteArray bytes(12, Qt::Uninitialized);
    qToBigEndian<qint32>(version.major(), bytes.data());
    qToBigEndian<qint32>(version.minor(), bytes.data() + 4);
    qToBigEndian<qint32>(version.patch(), bytes.data() + 8);
    return bytes;
}

// The writer stamps its own version into the model information, the last
// 49 bytes of a file (three versions, a date-time, the creation mode).
QByteArray expectedBytes(const QString& name)
{
    // A file that can't be opened gives an empty array, and so does data that qUncompress can't
    // unpack. compareWrittenBytes reports that case with the path of the file instead of a byte
    // difference.
    QFile file(writtenFile(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes = qUncompress(file.readAll());
    // The three versions take 36 bytes, the date-time 9 and the creation mode 4. The second
    // version starts 12 bytes into that block, thus 49 - 12 = 37 bytes before the end. The first
    // and third version and the date stay as stored, so the models built below have to reproduce
    // them.
    if (bytes.size() >= 49)
        bytes.replace(bytes.size() - 37, 12, versionBytes(modelerVersion()));
    return bytes;
}

// Where the first difference lies, for a failure message that helps.
QByteArray firstDifference(const QByteArray& actual, const QByteArray& expected)
{
    // If one array is the beginning of the other, the loop stops at the shorter size: "abc"
    // against "abcd" gives sizes 3 and 4 and a first difference at byte 3.
    const qsizetype common = qMin(actual.size(), expected.size());
    qsizetype at = 0;
    while (at < common && actual.at(at) == expected.at(at))
        ++at;
    return QByteArray("sizes ") + QByteArray::number(actual.size()) + " and " + QByteArray::number(expected.size())
           + ", first difference at byte " + QByteArray::number(at);
}

// Identifiers of every kind, texts beyond ASCII and values that the
// standard models hold seldom or never.
quint16 buildOddModel(const QString& uri)
{
    const quint16 ns = quint16(addNamespace(uri));
    using NamespaceFixture::makeNode;
    using NamespaceFixture::ns0;
    RoDidiNode* valve = makeNode(RoDidiNode::Object, UaNodeId(QStringLiteral("Ventil-\u00e4/1"), ns),
                                 QStringLiteral("Ventil \u00e4\u20ac"));
    valve->addForwardReference(ns0(NamespaceFixture::BaseObjectType), StandardIds::hasTypeDefinition());
    valve->setSymbolicName(QStringLiteral("Ventil_1"));
    valve->setDescription(UaLocalizedText(QStringLiteral("Gr\u00fc\u00dfe \U0001F600"), QStringLiteral("de-DE")));

    RoDidiNode* guidNode = makeNode(RoDidiNode::Variable,
                                    UaNodeId(QUuid(QStringLiteral("{6f1c2a3b-4d5e-4f60-8172-93a4b5c6d7e8}")), ns),
                                    QStringLiteral("Stamp"));
    valve->addForwardReference(guidNode->nodeId(), StandardIds::hasProperty());
    guidNode->setModelParent(valve);
    guidNode->setDataType(UaNodeId(13u, 0));
    guidNode->setValue(UaValue(QDateTime(QDate(2023, 7, 14), QTime(12, 0, 1, 250), Qt::UTC)));

    // The length is passed along because the data begins with a zero byte; built from the bare
    // literal, the array would end there and be empty. The same holds for the byte string value
    // below.
    RoDidiNode* opaqueNode =
        makeNode(RoDidiNode::Variable, UaNodeId(QByteArray("\x00\x01\xFE", 3), ns), QStringLiteral("Raw"));
    valve->addForwardReference(opaqueNode->nodeId(), StandardIds::hasProperty());
    opaqueNode->setModelParent(valve);
    opaqueNode->setDataType(UaNodeId(15u, 0));
    UaValue raw;
    raw.setByteString(QByteArray("\x00\x7F\x80\xFF", 4));
    opaqueNode->setValue(raw);

    // Each row pairs a data type number with a value of the matching C++ type, for example 3 with
    // a quint8 and 8 with a qint64. -5000000000 doesn't fit into 32 bits, so a writer that narrows
    // the number changes the bytes.
    const struct {
        quint32 id;
        const char* name;
        quint32 dataType;
        UaValue value;
    } values[] = {
        {6101, "Text", 12, UaValue(QStringLiteral("caf\u00e9"))},
        {6102, "Empty", 12, UaValue(QStringLiteral(""))},
        {6103, "Id", 14, UaValue(QUuid(QStringLiteral("{00112233-4455-6677-8899-aabbccddeeff}")))},
        {6104, "Small", 3, UaValue(quint8(200))},
        {6105, "Wide", 8, UaValue(qint64(-5000000000LL))},
        {6106, "Ratio", 10, UaValue(1.25f)},
        {6107, "Flag", 1, UaValue(true)},
        {6108, "Name", 20, UaValue(UaQualifiedName(QStringLiteral("Z\u00fcge"), ns))},
    };
    for (const auto& entry : values) {
        RoDidiNode* variable =
            makeNode(RoDidiNode::Variable, UaNodeId(entry.id, ns), QString::fromLatin1(entry.name));
        valve->addForwardReference(variable->nodeId(), StandardIds::hasComponent());
        variable->setModelParent(valve);
        variable->setDataType(UaNodeId(entry.dataType, 0));
        variable->setValue(entry.value);
    }
    RoDidiNode* list = makeNode(RoDidiNode::Variable, UaNodeId(6110u, ns), QStringLiteral("Times"));
    valve->addForwardReference(list->nodeId(), StandardIds::hasComponent());
    list->setModelParent(valve);
    list->setDataType(UaNodeId(13u, 0));
    list->setValueRank(1);
    UaValue times;
    // The second element is a null date-time, so the array also covers how a missing time is
    // written next to a real one.
    times.setDateTimeArray({QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC), QDateTime()});
    list->setValue(times);
    // The result of findNode is used unchecked: the base model has to be loaded before this
    // builder runs, which fixtures does with resetToBase.
    findNode(ns0(2253))->addForwardReference(valve->nodeId(), StandardIds::organizes());

    // The date and the creation version are fixed because they end up in the compared bytes.
    // Without a stored record, modelInformation would create one with the current time and the
    // output would differ on each run.
    ModelInformation information;
    information.setModelerVersionOfCreation(VersionNumber(1, 0, 0));
    information.setModelerVersionXmlImport(VersionNumber(0, 0, 0));
    information.setCreationDate(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC));
    information.setCreationMode(ModelInformation::CreatedNew);
    setModelInformation(ns, information);
    return ns;
}

// Namespaces that the list made before writing misses and the writer meets:
// one in a value of the second node, one in the internal reference of the
// first, which comes later in the file.
quint16 buildLateNamespacesModel(const QString& uri)
{
    // Registered in the order r, q, but met by the writer in the order q, r: the value of Second
    // comes before the internal reference of First. The two orders differ on purpose of the test,
    // so a table filled in the wrong order shows in the bytes.
    const quint16 r = quint16(addNamespace(QStringLiteral("urn:test:r")));
    const quint16 q = quint16(addNamespace(QStringLiteral("urn:test:q")));
    const quint16 ns = quint16(addNamespace(uri));
    using NamespaceFixture::makeNode;
    using NamespaceFixture::ns0;
    RoDidiNode* outside = makeNode(RoDidiNode::Object, UaNodeId(1u, r), QStringLiteral("Outside"));
    RoDidiNode* first = makeNode(RoDidiNode::Variable, UaNodeId(6001u, ns), QStringLiteral("First"));
    findNode(ns0(2253))->addForwardReference(first->nodeId(), StandardIds::organizes());
    first->setDataType(UaNodeId(11u, 0));
    first->setModelParent(outside);
    RoDidiNode* second = makeNode(RoDidiNode::Variable, UaNodeId(6002u, ns), QStringLiteral("Second"));
    first->addForwardReference(second->nodeId(), StandardIds::hasComponent());
    second->setDataType(UaNodeId(17u, 0));
    second->setValue(UaValue(UaNodeId(5u, q)));

    ModelInformation information;
    information.setModelerVersionOfCreation(VersionNumber(1, 1, 0));
    information.setCreationDate(QDateTime(QDate(2024, 8, 9), QTime(10, 11, 12), Qt::UTC));
    setModelInformation(ns, information);
    return ns;
}

// The same behind a few thousand records, so that the writer is far into
// the file when it meets the namespaces and starts again.
quint16 buildLargeLateNamespacesModel(const QString& uri)
{
    const quint16 ns = buildLateNamespacesModel(uri);
    const QString padding(100, QLatin1Char('p'));
    // The ids 1 to 3000 stay clear of 6001 and 6002, which are already taken in this namespace.
    // The padding alone adds 3000 * 100 = 300000 characters of names.
    for (quint32 id = 1; id <= 3000; ++id) {
        RoDidiNode* node = NamespaceFixture::makeNode(RoDidiNode::Variable, UaNodeId(id, ns),
                                                      padding + QString::number(id));
        node->setDataType(UaNodeId(11u, 0));
        node->setValue(UaValue(double(id)));
    }
    return ns;
}

} // namespace

class TestModelFileBytes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void realModels_data();
    void realModels();
    void fixtures_data();
    void fixtures();

private:
    void compareWrittenBytes(const QString& uri, const QString& name);

    QTemporaryDir m_dir;
};

void TestModelFileBytes::init()
{
    BinaryExporter::setBaseModelCheck(nullptr);
}

void TestModelFileBytes::compareWrittenBytes(const QString& uri, const QString& name)
{
    // A failed check returns only from this helper and not from the test that called it. Both
    // callers make this call their last statement, so nothing runs on after a failure.
    const QByteArray expected = expectedBytes(name);
    QVERIFY2(!expected.isEmpty(), qPrintable(writtenFile(name)));
    // The prefix keeps the output apart from the input that realModels stores in the same
    // directory under the plain name.
    const QString path = m_dir.filePath(QStringLiteral("out-") + name);
    BinaryExporter exporter;
    QVERIFY(exporter.exportModel(path, uri));
    const QByteArray actual = fileBytes(path);
    QVERIFY2(actual == expected, firstDifference(actual, expected).constData());
}

void TestModelFileBytes::realModels_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < realModelFiles().size(); ++i)
        QTest::newRow(qPrintable(realModelFiles().at(i))) << i;
}

void TestModelFileBytes::realModels()
{
    QFETCH(int, index);
    // Starts without the base model, unlike fixtures, because the first file of the list brings
    // it.
    resetToEmpty();
    QString uri;
    // Row 3 imports files 0, 1, 2 and 3. After the loop uri belongs to the last one, which is the
    // model that gets written again.
    for (int i = 0; i <= index; ++i) {
        const QString input = m_dir.filePath(realModelFiles().at(i));
        QVERIFY(writeFileBytes(input, expectedBytes(realModelFiles().at(i))));
        std::unique_ptr<AbstractImporter> importer(createImporter(input));
        QVERIFY(importer);
        QVERIFY2(importer->import(input), qPrintable(input));
        uri = importer->namespaceUri();
    }
    compareWrittenBytes(uri, realModelFiles().at(index));
}

void TestModelFileBytes::fixtures_data()
{
    QTest::addColumn<int>("fixture");
    QTest::addColumn<QString>("file");
    QTest::newRow("rich model") << 0 << QStringLiteral("rich.ua");
    QTest::newRow("identifiers and values of every kind") << 1 << QStringLiteral("odd.ua");
    QTest::newRow("namespaces that only the writer meets") << 2 << QStringLiteral("late.ua");
    QTest::newRow("the same after many records") << 3 << QStringLiteral("latelarge.ua");
}

void TestModelFileBytes::fixtures()
{
    QFETCH(int, fixture);
    QFETCH(QString, file);
    resetToBase();
    // The fixture number of a data row is the index into this array, so rows and builders have to
    // keep the same order.
    const std::function<quint16(const QString&)> builders[] = {buildRichModel, buildOddModel,
                                                               buildLateNamespacesModel,
                                                               buildLargeLateNamespacesModel};
    const quint16 ns = builders[fixture](fixture == 0 ? uriA() : uriB());
    compareWrittenBytes(namespaceUri(ns), file);
}

QUORVELLE_TEST_MAIN(TestModelFileBytes)
#include "tst_modelfilebytes.moc"
