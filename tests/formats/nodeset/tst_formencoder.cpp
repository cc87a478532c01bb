/*
 * Writes lists of values with the binary and the XML encoder, checks the bytes and elements that
 * come out, and reads them back with the matching decoder. lists_data() uses row() to wrap a typed
 * call of checkList() in a Check, so that the single slot lists() can run rows of different
 * element types. Lists of IEncodeable pointers go through encodeableLists() instead, because there
 * the caller supplies the objects to read into. XML output passes through xmlBody(), which turns
 * it into text and parses it again before anything looks at it.
 */
#include "core/values/iencodeable.h"
#include "core/values/namespacetable.h"
#include "core/values/uaextensionobject.h"
#include "core/values/ualocalizedtext.h"
#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uastatuscode.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"
#include "formats/nodeset/nodesetnames.h"
#include "formats/nodeset/xmldecoder.h"
#include "formats/nodeset/xmlencoder.h"

#include "testmain.h"

#include <QDataStream>
#include <QDateTime>
#include <QDomDocument>
#include <QTest>
#include <QUuid>

#include <functional>
#include <type_traits>

// The list operations of both forms, each written by the form's one list
// template: in the binary form the count and then every element as its
// scalar operation writes it (String elements in UTF-16, not UTF-8); in the
// XML form a list element holding one item per element, named after the
// built-in type, in the Types namespace. Either decoder gives the list back;
// lists of numbers, strings and byte strings replace what the target held,
// the others are appended to it.
using Check = std::function<void()>;
// Test data columns and QFETCH carry values through Qt's meta-type system, so the type must be
// declared here, at global scope and ahead of addColumn<Check>().
Q_DECLARE_METATYPE(Check)

namespace {

// The encoder in xmlBody() and every XML decoder must push this same namespace, or the decoder
// would look for the list under another name than the one written.
const char fieldsNs[] = "urn:fields";

// What the XML encoder writes into a body, in the fields' namespace, as a
// reader parses it.
QDomDocument xmlBody(const std::function<void(XmlEncoder&)>& write)
{
    QDomDocument document;
    QDomElement body = document.createElement(QStringLiteral("Body"));
    document.appendChild(body);
    {
        // The encoder writes straight into the body, which already hangs in the document; the
        // block ends the encoder before the document is turned into text.
        XmlEncoder encoder(body);
        encoder.pushNamespace(QString(fieldsNs));
        write(encoder);
        encoder.popNamespace();
    }
    // A document that does not parse stays empty, and the checks on it fail.
    QDomDocument parsed;
    // The second argument turns on namespace processing. Without it localName() and namespaceURI()
    // would be empty on every parsed element.
    const bool read = bool(parsed.setContent(document.toByteArray(), true));
    Q_UNUSED(read);
    return parsed;
}

// T follows from the list operations, while Scalar stays free because a scalar operation may take
// its value by copy or by reference. A failing QCOMPARE or QVERIFY returns from this function, so
// the steps after it are skipped.
template<typename T, typename Scalar>
void checkList(void (AbstractEncoder::*encodeList)(const QString&, const QList<T>&), Scalar encodeScalar,
               bool (AbstractDecoder::*decodeList)(const QString&, QList<T>&), const QList<T>& values,
               const QString& itemName)
{
    constexpr bool replaces = std::is_arithmetic_v<T> || std::is_same_v<T, QString> || std::is_same_v<T, QByteArray>;
    // The target starts with one element, which tells replacing from appending: the NodeId row
    // {85, "s"} must read back as {"s", 85, "s"}, the Boolean row {true, false} as just {true,
    // false}. The values must not be empty, since last() needs an element.
    const QList<T> held {values.last()};
    const QList<T> expected = replaces ? values : held + values;
    const QString name = QStringLiteral("L");

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        BinaryEncoder encoder(&out, {0});
        (encoder.*encodeList)(name, values);
    }
    // The list and scalar operations write strings differently, so for them only the round trip
    // below is checked.
    if constexpr (!std::is_same_v<T, QString>) {
        BinaryEncoder scalars(QList<quint16> {0});
        scalars.encodeUInt32(QString(), quint32(values.size()));
        for (const T& value : values)
            (scalars.*encodeScalar)(QString(), value);
        QCOMPARE(bytes.toHex(' '), scalars.takeBytes().toHex(' '));
    }
    {
        QDataStream in(bytes);
        BinaryDecoder decoder(&in);
        decoder.setNamespaceTable({0});
        QList<T> read = held;
        QVERIFY((decoder.*decodeList)(name, read));
        QCOMPARE(read, expected);
        // A decoder that stops early could still return the right values; the stream must be used
        // up as well.
        QVERIFY(in.atEnd());
    }

    const QDomDocument parsed = xmlBody([&](XmlEncoder& encoder) { (encoder.*encodeList)(name, values); });
    const QDomElement list = parsed.documentElement().firstChildElement();
    QCOMPARE(list.localName(), name);
    QCOMPARE(list.namespaceURI(), QString(fieldsNs));
    int items = 0;
    for (QDomElement item = list.firstChildElement(); !item.isNull(); item = item.nextSiblingElement(), ++items) {
        QCOMPARE(item.localName(), itemName);
        QCOMPARE(item.namespaceURI(), NodeSetNames::typesNamespace());
    }
    // The loop alone would accept a list element without items, so the count is compared too.
    QCOMPARE(items, values.size());
    XmlDecoder decoder(parsed.documentElement());
    decoder.pushNamespace(QString(fieldsNs));
    QList<T> read = held;
    QVERIFY((decoder.*decodeList)(name, read));
    QCOMPARE(read, expected);
}

template<typename T, typename Scalar>
void row(const char* itemName, void (AbstractEncoder::*encodeList)(const QString&, const QList<T>&),
         Scalar encodeScalar, bool (AbstractDecoder::*decodeList)(const QString&, QList<T>&), const QList<T>& values)
{
    const QString item = QString::fromLatin1(itemName);
    // The closure runs after lists_data() has returned, so it captures copies, including one of
    // the list behind the reference.
    QTest::newRow(itemName) << Check([=] { checkList(encodeList, encodeScalar, decodeList, values, item); });
}

// An object of two fields, which the lists of encodeables hold.
class Point : public IEncodeable
{
public:
    Point(qint32 x = 0, const QString& label = QString()) : x(x), label(label) {}
    void encode(AbstractEncoder* encoder) override
    {
        // The binary form holds no field names, so decode() must read the fields in exactly this
        // order.
        encoder->encodeInt32(QStringLiteral("X"), x);
        encoder->encodeString(QStringLiteral("Label"), label);
    }
    void decode(AbstractDecoder* decoder) override
    {
        decoder->decodeInt32(QStringLiteral("X"), x);
        decoder->decodeString(QStringLiteral("Label"), label);
    }
    qint32 x;
    QString label;
};

} // namespace

// Qt Test calls initTestCase() first, then lists() once for each row that lists_data() adds.
class TestFormEncoder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lists_data();
    void lists();
    void encodeableLists();
};

void TestFormEncoder::initTestCase()
{
    // The namespace table is shared state; clearing it keeps earlier entries from shifting the
    // index of the URI added next.
    clearNamespaces();
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
}

void TestFormEncoder::lists_data()
{
    QTest::addColumn<Check>("check");
    using E = AbstractEncoder;
    using D = AbstractDecoder;
    // The 6 milliseconds make a form that cuts to whole seconds fail.
    const QDateTime time(QDate(2020, 1, 2), QTime(3, 4, 5, 6), Qt::UTC);
    UaExtensionObject object;
    object.setTypeId(UaNodeId(77u, 0));
    object.setByteStringBody(QByteArray("\x01\x02", 2));

    row("Boolean", &E::encodeBooleanArray, &E::encodeBoolean, &D::decodeBooleanArray, QList<bool> {true, false});
    row("SByte", &E::encodeSByteArray, &E::encodeSByte, &D::decodeSByteArray, QList<qint8> {-128, 127});
    row("Byte", &E::encodeByteArray, &E::encodeByte, &D::decodeByteArray, QList<quint8> {0, 255});
    row("Int16", &E::encodeInt16Array, &E::encodeInt16, &D::decodeInt16Array, QList<qint16> {-32768, 7});
    row("UInt16", &E::encodeUInt16Array, &E::encodeUInt16, &D::decodeUInt16Array, QList<quint16> {65535, 0});
    row("Int32", &E::encodeInt32Array, &E::encodeInt32, &D::decodeInt32Array, QList<qint32> {-1, 1 << 30});
    row("UInt32", &E::encodeUInt32Array, &E::encodeUInt32, &D::decodeUInt32Array, QList<quint32> {0xFFFFFFFFu});
    row("Int64", &E::encodeInt64Array, &E::encodeInt64, &D::decodeInt64Array, QList<qint64> {-(qint64(1) << 62), 3});
    // All 64 bits are set, a value above the largest qint64, so a detour through a signed number
    // would show.
    row("UInt64", &E::encodeUInt64Array, &E::encodeUInt64, &D::decodeUInt64Array, QList<quint64> {~quint64(0)});
    row("Double", &E::encodeDoubleArray, &E::encodeDouble, &D::decodeDoubleArray, QList<double> {0.1, -2.5e300});
    row("Float", &E::encodeFloatArray, &E::encodeFloat, &D::decodeFloatArray, QList<float> {1.5f, -0.25f});
    row("String", &E::encodeStringArray, &E::encodeString, &D::decodeStringArray,
        QList<QString> {QStringLiteral("Gr\u00f6\u00dfe"), QStringLiteral("")});
    // The explicit length 2 keeps the leading zero byte; without it the array would end there and
    // be empty.
    row("ByteString", &E::encodeByteStringArray, &E::encodeByteString, &D::decodeByteStringArray,
        QList<QByteArray> {QByteArray("\0a", 2), QByteArray("")});
    row("DateTime", &E::encodeDateTimeArray, &E::encodeDateTime, &D::decodeDateTimeArray, QList<QDateTime> {time});
    // The sixteen bytes all differ, so any swapped order shows.
    row("Guid", &E::encodeGuidArray, &E::encodeGuid, &D::decodeGuidArray,
        QList<QUuid> {QUuid("{01020304-0506-0708-090a-0b0c0d0e0f10}"), QUuid()});
    // A numeric and a string identifier, since the two kinds are encoded differently.
    row("NodeId", &E::encodeNodeIdArray, &E::encodeNodeId, &D::decodeNodeIdArray,
        QList<UaNodeId> {UaNodeId(85u, 0), UaNodeId(QStringLiteral("s"), 0)});
    row("QualifiedName", &E::encodeQualifiedNameArray, &E::encodeQualifiedName, &D::decodeQualifiedNameArray,
        QList<UaQualifiedName> {UaQualifiedName(QStringLiteral("Name"), 0)});
    row("LocalizedText", &E::encodeLocalizedTextArray, &E::encodeLocalizedText, &D::decodeLocalizedTextArray,
        QList<UaLocalizedText> {UaLocalizedText(QStringLiteral("Text"), QStringLiteral("en"))});
    row("StatusCode", &E::encodeStatusCodeArray, &E::encodeStatusCode, &D::decodeStatusCodeArray,
        QList<UaStatusCode> {UaStatusCode(0x80340000u), UaStatusCode(0)});
    row("ExtensionObject", &E::encodeExtensionObjectArray, &E::encodeExtensionObject,
        &D::decodeExtensionObjectArray, QList<UaExtensionObject> {object});
}

void TestFormEncoder::lists()
{
    QFETCH(Check, check);
    // A failure inside the closure is recorded against the current row, although it returns only
    // from checkList().
    check();
}

// The objects' classes are not stored: the binary form writes the count and
// each object's fields and reads nothing back; the XML form names each item
// after the list without its "ListOf", in the namespace around the list, and
// lets each given object read the next item.
void TestFormEncoder::encodeableLists()
{
    // The lists hold plain pointers to these local objects, which stay owned by this function.
    Point first(1, QStringLiteral("a"));
    Point second(-2, QStringLiteral("b"));
    const QList<IEncodeable*> objects {&first, &second};
    const QString name = QStringLiteral("ListOfPoint");

    BinaryEncoder binary(QList<quint16> {0});
    binary.encodeEncodeableArray(name, objects);
    const QByteArray bytes = binary.takeBytes();
    BinaryEncoder fields(QList<quint16> {0});
    fields.encodeUInt32(QString(), 2);
    first.encode(&fields);
    second.encode(&fields);
    QCOMPARE(bytes.toHex(' '), fields.takeBytes().toHex(' '));
    QDataStream in(bytes);
    BinaryDecoder binaryReader(&in);
    QList<IEncodeable*> none;
    QVERIFY(binaryReader.decodeEncodeableArray(name, none));
    QVERIFY(none.isEmpty());

    const QDomDocument parsed = xmlBody([&](XmlEncoder& encoder) { encoder.encodeEncodeableArray(name, objects); });
    const QDomElement list = parsed.documentElement().firstChildElement();
    QCOMPARE(list.localName(), name);
    QStringList items;
    for (QDomElement item = list.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        QCOMPARE(item.namespaceURI(), QString(fieldsNs));
        items.append(item.localName() + QLatin1Char('=') + item.firstChildElement(QStringLiteral("X")).text());
    }
    // One comparison covers the item names, their number and their order.
    QCOMPARE(items, (QStringList {QStringLiteral("Point=1"), QStringLiteral("Point=-2")}));

    Point readFirst;
    Point readSecond;
    Point readThird;
    XmlDecoder decoder(parsed.documentElement());
    decoder.pushNamespace(QString(fieldsNs));
    QList<IEncodeable*> targets {&readFirst, &readSecond};
    QVERIFY(decoder.decodeEncodeableArray(name, targets));
    // The second object is the telling one: a decoder that read the first item twice would leave 1
    // here.
    QCOMPARE(readSecond.x, -2);
    QCOMPARE(readSecond.label, QStringLiteral("b"));
    // More objects than items: the list does not read.
    XmlDecoder again(parsed.documentElement());
    again.pushNamespace(QString(fieldsNs));
    // Three targets now face two items, so the third object finds nothing to read and the call
    // must return false.
    targets.append(&readThird);
    QVERIFY(!again.decodeEncodeableArray(name, targets));
}

QUORVELLE_TEST_MAIN(TestFormEncoder)
#include "tst_formencoder.moc"
