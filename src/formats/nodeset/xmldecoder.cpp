#include "formats/nodeset/xmldecoder.h"

#include "core/values/genericvaluehooks.h"
#include "core/values/iencodeable.h"
#include "core/values/namespacetable.h"
#include "core/values/structurebodycodec.h"
#include "core/values/traceoutput.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uagenericvalue.h"
#include "core/values/ualocalizedtext.h"
#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uastatuscode.h"
#include "core/values/uaunion.h"

#include <QDateTime>
#include <QUuid>
#include <QVariant>

#include <cmath>
#include <limits>

namespace {

QString typesNamespace()
{
    return typesSchemaNamespace(0);
}

// Elements parsed without namespace processing have no local name; their
// tag name then carries an optional prefix.
QString localNameOf(const QDomElement& element)
{
    const QString local = element.localName();
    if (!local.isEmpty())
        return local;
    const QString tag = element.tagName();
    const int colon = tag.indexOf(QLatin1Char(':'));
    return colon < 0 ? tag : tag.mid(colon + 1);
}

bool inNamespace(const QDomElement& element, const QString& uri)
{
    // Without namespace processing the namespace is unknown: take the
    // element by its name alone.
    if (element.localName().isEmpty())
        return true;
    return element.namespaceURI() == uri;
}

bool parseBoolean(const QString& text, bool& value)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("true") || t == QLatin1String("1")) {
        value = true;
        return true;
    }
    if (t == QLatin1String("false") || t == QLatin1String("0")) {
        value = false;
        return true;
    }
    return false;
}

template<typename T>
bool parseSigned(const QString& text, T& value)
{
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    if (!ok || number < qlonglong(std::numeric_limits<T>::min()) || number > qlonglong(std::numeric_limits<T>::max()))
        return false;
    value = T(number);
    return true;
}

template<typename T>
bool parseUnsigned(const QString& text, T& value)
{
    bool ok = false;
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('-')))
        return false;
    const qulonglong number = t.toULongLong(&ok);
    if (!ok || number > qulonglong(std::numeric_limits<T>::max()))
        return false;
    value = T(number);
    return true;
}

bool parseDouble(const QString& text, double& value)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("INF")) {
        value = std::numeric_limits<double>::infinity();
        return true;
    }
    if (t == QLatin1String("-INF")) {
        value = -std::numeric_limits<double>::infinity();
        return true;
    }
    if (t == QLatin1String("NaN")) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (!ok)
        return false;
    value = number;
    return true;
}

bool parseFloat(const QString& text, float& value)
{
    double number = 0;
    if (!parseDouble(text, number))
        return false;
    value = float(number);
    return true;
}

// "Name_5" as the XML encoder writes entries, or the plain number.
bool parseEnumeration(const QString& text, qint32& value)
{
    const QString t = text.trimmed();
    const int underscore = t.lastIndexOf(QLatin1Char('_'));
    return parseSigned(underscore < 0 ? t : t.mid(underscore + 1), value);
}

bool parseByteString(const QString& text, QByteArray& value)
{
    QByteArray bytes = text.toLatin1();
    bytes.replace(' ', QByteArray()).replace('\n', QByteArray()).replace('\r', QByteArray()).replace('\t', QByteArray());
    if (bytes.isEmpty()) {
        value = QByteArray("");
        return true;
    }
    const QByteArray::FromBase64Result result =
        QByteArray::fromBase64Encoding(bytes, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    value = *result;
    return true;
}

bool parseDateTime(const QString& text, QDateTime& value)
{
    const QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!time.isValid())
        return false;
    value = time;
    return true;
}

UaNodeId withNamespace(const UaNodeId& id, quint16 ns)
{
    switch (id.identifierType()) {
    case UaNodeId::String: return UaNodeId(id.stringIdentifier(), ns);
    case UaNodeId::Guid: return UaNodeId(id.guidIdentifier(), ns);
    case UaNodeId::Opaque: return UaNodeId(id.opaqueIdentifier(), ns);
    default: return UaNodeId(id.numericIdentifier(), ns);
    }
}

} // namespace

XmlDecoder::XmlDecoder(const QDomNode& element)
{
    QDomElement root = element.isDocument() ? element.toDocument().documentElement() : element.toElement();
    enter(root);
}

XmlDecoder::~XmlDecoder() = default;

void XmlDecoder::setNamespaceTable(const QList<quint16>& table)
{
    m_namespaceTable = table;
}

bool XmlDecoder::readHeader()
{
    return true;
}

QStringList XmlDecoder::unreadElements() const
{
    QStringList names;
    for (const Level& level : m_levels) {
        for (int i = 0; i < level.children.size(); ++i) {
            if (level.taken.at(i))
                continue;
            const QDomElement& child = level.children.at(i);
            const QString prefix = child.prefix();
            names.append(prefix.isEmpty() ? child.tagName()
                                          : prefix + QLatin1Char(':') + localNameOf(child));
        }
    }
    return names;
}

int XmlDecoder::encodingType() const
{
    return 2;
}

void XmlDecoder::pushNamespace(const QString& uri)
{
    m_namespaces.append(uri);
}

void XmlDecoder::popNamespace()
{
    if (!m_namespaces.isEmpty())
        m_namespaces.removeLast();
}

void XmlDecoder::setFailed()
{
    m_failed = true;
}

void XmlDecoder::enter(const QDomElement& element)
{
    Level level;
    level.element = element;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        level.children.append(child);
        level.taken.append(false);
    }
    m_levels.append(level);
    m_path.append(int(m_levels.size()) - 1);
}

void XmlDecoder::leave()
{
    if (m_path.size() > 1)
        m_path.removeLast();
}

QDomElement XmlDecoder::take(const QString& name)
{
    if (m_namespaces.isEmpty())
        return takeMatching(name, nullptr);
    const QString top = m_namespaces.last();
    return takeMatching(name, &top);
}

QDomElement XmlDecoder::takeMatching(const QString& name, const QString* namespaceUri)
{
    if (m_failed || m_path.isEmpty())
        return QDomElement();
    Level& level = m_levels[m_path.last()];
    for (int i = 0; i < level.children.size(); ++i) {
        if (level.taken.at(i))
            continue;
        const QDomElement& child = level.children.at(i);
        if (!name.isEmpty() && localNameOf(child) != name)
            continue;
        if (namespaceUri && !inNamespace(child, *namespaceUri))
            continue;
        level.taken[i] = true;
        return child;
    }
    return QDomElement();
}

bool XmlDecoder::mapNamespace(int documentIndex, quint16& processIndex) const
{
    if (m_namespaceTable.isEmpty()) {
        processIndex = quint16(documentIndex);
        return documentIndex >= 0 && documentIndex <= 0xffff;
    }
    if (documentIndex < 0 || documentIndex >= m_namespaceTable.size()) {
        tracePrintLine(QStringLiteral("Reading invalid namespace index"), 1);
        return false;
    }
    processIndex = m_namespaceTable.at(documentIndex);
    return true;
}

template<typename T, typename Parse>
bool XmlDecoder::readScalar(const QString& name, T& value, Parse parse)
{
    const QDomElement element = take(name);
    if (element.isNull())
        return false;
    T read{};
    if (!parse(element.text(), read))
        return false;
    value = read;
    return true;
}

template<typename T, typename Parse>
bool XmlDecoder::readArray(const QString& name, const QString& itemName, QList<T>& values, bool clear, Parse parse)
{
    const QDomElement list = take(name);
    if (list.isNull())
        return false;
    if (clear)
        values.clear();
    enter(list);
    const QString types = typesNamespace();
    bool ok = true;
    for (QDomElement item = takeMatching(itemName, &types); !item.isNull(); item = takeMatching(itemName, &types)) {
        T read{};
        if (!parse(item, read)) {
            ok = false;
            break;
        }
        values.append(read);
    }
    leave();
    return ok;
}

bool XmlDecoder::readNodeId(const QDomElement& element, UaNodeId& value)
{
    enter(element);
    const QString types = typesNamespace();
    const QDomElement identifier = takeMatching(QStringLiteral("Identifier"), &types);
    leave();
    QString text = identifier.isNull() ? QString() : identifier.text().trimmed();
    if (text.isEmpty()) {
        value = UaNodeId();
        return true;
    }
    int documentIndex = 0;
    if (text.startsWith(QLatin1String("ns="))) {
        const int semicolon = text.indexOf(QLatin1Char(';'));
        bool ok = false;
        documentIndex = semicolon < 0 ? -1 : text.mid(3, semicolon - 3).toInt(&ok);
        if (!ok)
            return false;
        text = text.mid(semicolon + 1);
    } else if (text.startsWith(QLatin1String("nsu="))) {
        const int semicolon = text.indexOf(QLatin1Char(';'));
        if (semicolon < 0)
            return false;
        const int index = namespaceIndex(text.mid(4, semicolon - 4));
        if (index < 0)
            return false;
        const QString rest = text.mid(semicolon + 1);
        const UaNodeId id = UaNodeId::fromString(rest);
        if (id.isNull() && rest != QLatin1String("i=0"))
            return false;
        value = withNamespace(id, quint16(index));
        return true;
    }
    const UaNodeId id = UaNodeId::fromString(text);
    if (id.isNull() && text != QLatin1String("i=0"))
        return false;
    quint16 ns = 0;
    if (!mapNamespace(documentIndex, ns))
        return false;
    value = withNamespace(id, ns);
    return true;
}

bool XmlDecoder::readQualifiedName(const QDomElement& element, UaQualifiedName& value)
{
    enter(element);
    const QString types = typesNamespace();
    const QDomElement index = takeMatching(QStringLiteral("NamespaceIndex"), &types);
    const QDomElement name = takeMatching(QStringLiteral("Name"), &types);
    leave();
    quint16 documentIndex = 0;
    if (!index.isNull() && !parseUnsigned(index.text(), documentIndex))
        return false;
    quint16 ns = 0;
    if (!mapNamespace(documentIndex, ns))
        return false;
    value = UaQualifiedName(name.isNull() ? QString() : name.text(), ns);
    return true;
}

bool XmlDecoder::readLocalizedText(const QDomElement& element, UaLocalizedText& value)
{
    enter(element);
    const QString types = typesNamespace();
    const QDomElement locale = takeMatching(QStringLiteral("Locale"), &types);
    const QDomElement text = takeMatching(QStringLiteral("Text"), &types);
    leave();
    value = UaLocalizedText(text.isNull() ? QString() : text.text(), locale.isNull() ? QString() : locale.text());
    return true;
}

bool XmlDecoder::readGuid(const QDomElement& element, QUuid& value)
{
    enter(element);
    const QString types = typesNamespace();
    const QDomElement string = takeMatching(QStringLiteral("String"), &types);
    leave();
    const QString text = (string.isNull() ? element.text() : string.text()).trimmed();
    const QUuid guid = QUuid::fromString(text);
    if (guid.isNull() && text != QLatin1String("00000000-0000-0000-0000-000000000000"))
        return false;
    value = guid;
    return true;
}

bool XmlDecoder::readStatusCode(const QDomElement& element, UaStatusCode& value)
{
    enter(element);
    const QString types = typesNamespace();
    const QDomElement code = takeMatching(QStringLiteral("Code"), &types);
    leave();
    quint32 number = 0;
    if (!code.isNull() && !parseUnsigned(code.text(), number))
        return false;
    value = UaStatusCode(number);
    return true;
}

bool XmlDecoder::readExtensionObject(const QDomElement& element, UaExtensionObject& value)
{
    enter(element);
    const QString types = typesNamespace();
    const QDomElement typeElement = takeMatching(QStringLiteral("TypeId"), &types);
    const QDomElement body = takeMatching(QStringLiteral("Body"), &types);
    leave();
    UaNodeId typeId;
    if (typeElement.isNull() || !readNodeId(typeElement, typeId))
        return false;
    UaExtensionObject object;
    object.setTypeId(typeId);
    const QDomElement content = body.firstChildElement();
    if (!content.isNull()) {
        QByteArray bytes;
        if (localNameOf(content) == QLatin1String("ByteString") && inNamespace(content, types)
            && parseByteString(content.text(), bytes))
            object.setByteStringBody(bytes);
        else
            object.setXmlBody(content);
    }
    value = object;
    return true;
}

bool XmlDecoder::decodeVariant(const QString& name, QVariant& /*value*/)
{
    return !take(name).isNull();
}

bool XmlDecoder::decodeBoolean(const QString& name, bool& value)
{
    return readScalar(name, value, parseBoolean);
}

bool XmlDecoder::decodeSByte(const QString& name, qint8& value)
{
    return readScalar(name, value, parseSigned<qint8>);
}

bool XmlDecoder::decodeInt16(const QString& name, qint16& value)
{
    return readScalar(name, value, parseSigned<qint16>);
}

bool XmlDecoder::decodeInt32(const QString& name, qint32& value)
{
    return readScalar(name, value, parseSigned<qint32>);
}

bool XmlDecoder::decodeEnumeration(const QString& name, qint32& value, const UaNodeId& /*dataTypeId*/)
{
    return readScalar(name, value, parseEnumeration);
}

bool XmlDecoder::decodeInt64(const QString& name, qint64& value)
{
    return readScalar(name, value, parseSigned<qint64>);
}

bool XmlDecoder::decodeByte(const QString& name, quint8& value)
{
    return readScalar(name, value, parseUnsigned<quint8>);
}

bool XmlDecoder::decodeUInt16(const QString& name, quint16& value)
{
    return readScalar(name, value, parseUnsigned<quint16>);
}

bool XmlDecoder::decodeUInt32(const QString& name, quint32& value)
{
    return readScalar(name, value, parseUnsigned<quint32>);
}

bool XmlDecoder::decodeUInt64(const QString& name, quint64& value)
{
    return readScalar(name, value, parseUnsigned<quint64>);
}

bool XmlDecoder::decodeDouble(const QString& name, double& value)
{
    return readScalar(name, value, parseDouble);
}

bool XmlDecoder::decodeFloat(const QString& name, float& value)
{
    return readScalar(name, value, parseFloat);
}

bool XmlDecoder::decodeString(const QString& name, QString& value)
{
    return readScalar(name, value, [](const QString& text, QString& out) {
        out = text;
        return true;
    });
}

bool XmlDecoder::decodeByteString(const QString& name, QByteArray& value)
{
    return readScalar(name, value, parseByteString);
}

bool XmlDecoder::decodeGuid(const QString& name, QUuid& value)
{
    const QDomElement element = take(name);
    return !element.isNull() && readGuid(element, value);
}

bool XmlDecoder::decodeExtensionObject(const QString& name, UaExtensionObject& value)
{
    const QDomElement element = take(name);
    return !element.isNull() && readExtensionObject(element, value);
}

bool XmlDecoder::decodeEncodeable(const QString& name, IEncodeable* object)
{
    const QDomElement element = take(name);
    if (element.isNull())
        return false;
    enter(element);
    if (object)
        object->decode(this);
    leave();
    return !m_failed;
}

bool XmlDecoder::decodeGenericValue(const QString& name, UaGenericValue& value)
{
    const QDomElement element = take(name);
    if (element.isNull())
        return false;
    enter(element);
    value.decode(this);
    leave();
    return !m_failed;
}

bool XmlDecoder::decodeUnion(const QString& name, UaUnion& value)
{
    const QDomElement element = take(name);
    if (element.isNull())
        return false;
    enter(element);
    value.decode(this);
    leave();
    return !m_failed;
}

bool XmlDecoder::decodeNodeId(const QString& name, UaNodeId& value)
{
    const QDomElement element = take(name);
    return !element.isNull() && readNodeId(element, value);
}

bool XmlDecoder::decodeQualifiedName(const QString& name, UaQualifiedName& value)
{
    const QDomElement element = take(name);
    return !element.isNull() && readQualifiedName(element, value);
}

bool XmlDecoder::decodeLocalizedText(const QString& name, UaLocalizedText& value)
{
    const QDomElement element = take(name);
    return !element.isNull() && readLocalizedText(element, value);
}

bool XmlDecoder::decodeXmlElement(const QString& name, QDomNode& value)
{
    const QDomElement element = take(name);
    if (element.isNull())
        return false;
    value = element.firstChildElement();
    return true;
}

bool XmlDecoder::decodeDateTime(const QString& name, QDateTime& value)
{
    return readScalar(name, value, parseDateTime);
}

bool XmlDecoder::decodeStatusCode(const QString& name, UaStatusCode& value)
{
    const QDomElement element = take(name);
    return !element.isNull() && readStatusCode(element, value);
}

namespace {

template<typename T, typename Parse>
auto textItems(Parse parse)
{
    return [parse](const QDomElement& item, T& value) { return parse(item.text(), value); };
}

} // namespace

bool XmlDecoder::decodeBooleanArray(const QString& name, QList<bool>& values)
{
    return readArray(name, QStringLiteral("Boolean"), values, true, textItems<bool>(parseBoolean));
}

bool XmlDecoder::decodeSByteArray(const QString& name, QList<qint8>& values)
{
    return readArray(name, QStringLiteral("SByte"), values, true, textItems<qint8>(parseSigned<qint8>));
}

bool XmlDecoder::decodeInt16Array(const QString& name, QList<qint16>& values)
{
    return readArray(name, QStringLiteral("Int16"), values, true, textItems<qint16>(parseSigned<qint16>));
}

bool XmlDecoder::decodeInt32Array(const QString& name, QList<qint32>& values)
{
    return readArray(name, QStringLiteral("Int32"), values, true, textItems<qint32>(parseSigned<qint32>));
}

bool XmlDecoder::decodeEnumerationArray(const QString& name, QList<qint32>& values, const UaNodeId& /*dataTypeId*/)
{
    // Items are named after the enumeration (or "Int32" without one).
    const QDomElement list = take(name);
    if (list.isNull())
        return false;
    values.clear();
    enter(list);
    bool ok = true;
    for (QDomElement item = takeMatching(QString(), nullptr); !item.isNull(); item = takeMatching(QString(), nullptr)) {
        qint32 value = 0;
        if (!parseEnumeration(item.text(), value)) {
            ok = false;
            break;
        }
        values.append(value);
    }
    leave();
    return ok;
}

bool XmlDecoder::decodeInt64Array(const QString& name, QList<qint64>& values)
{
    return readArray(name, QStringLiteral("Int64"), values, true, textItems<qint64>(parseSigned<qint64>));
}

bool XmlDecoder::decodeByteArray(const QString& name, QList<quint8>& values)
{
    return readArray(name, QStringLiteral("Byte"), values, true, textItems<quint8>(parseUnsigned<quint8>));
}

bool XmlDecoder::decodeUInt16Array(const QString& name, QList<quint16>& values)
{
    return readArray(name, QStringLiteral("UInt16"), values, true, textItems<quint16>(parseUnsigned<quint16>));
}

bool XmlDecoder::decodeUInt32Array(const QString& name, QList<quint32>& values)
{
    return readArray(name, QStringLiteral("UInt32"), values, true, textItems<quint32>(parseUnsigned<quint32>));
}

bool XmlDecoder::decodeUInt64Array(const QString& name, QList<quint64>& values)
{
    return readArray(name, QStringLiteral("UInt64"), values, true, textItems<quint64>(parseUnsigned<quint64>));
}

bool XmlDecoder::decodeDoubleArray(const QString& name, QList<double>& values)
{
    return readArray(name, QStringLiteral("Double"), values, true, textItems<double>(parseDouble));
}

bool XmlDecoder::decodeFloatArray(const QString& name, QList<float>& values)
{
    return readArray(name, QStringLiteral("Float"), values, true, textItems<float>(parseFloat));
}

bool XmlDecoder::decodeStringArray(const QString& name, QList<QString>& values)
{
    return readArray(name, QStringLiteral("String"), values, true, [](const QDomElement& item, QString& value) {
        value = item.text();
        return true;
    });
}

bool XmlDecoder::decodeByteStringArray(const QString& name, QList<QByteArray>& values)
{
    return readArray(name, QStringLiteral("ByteString"), values, true, textItems<QByteArray>(parseByteString));
}

bool XmlDecoder::decodeGuidArray(const QString& name, QList<QUuid>& values)
{
    return readArray(name, QStringLiteral("Guid"), values, false,
                     [this](const QDomElement& item, QUuid& value) { return readGuid(item, value); });
}

bool XmlDecoder::decodeExtensionObjectArray(const QString& name, QList<UaExtensionObject>& values)
{
    return readArray(name, QStringLiteral("ExtensionObject"), values, false,
                     [this](const QDomElement& item, UaExtensionObject& value) {
                         return readExtensionObject(item, value);
                     });
}

bool XmlDecoder::decodeEncodeableArray(const QString& name, QList<IEncodeable*>& objects)
{
    // The elements' classes are not stored: each given object reads the
    // next item.
    const QDomElement list = take(name);
    if (list.isNull())
        return false;
    enter(list);
    bool ok = true;
    for (IEncodeable* object : objects) {
        const QDomElement item = takeMatching(QString(), nullptr);
        if (item.isNull()) {
            ok = false;
            break;
        }
        enter(item);
        if (object)
            object->decode(this);
        leave();
    }
    leave();
    return ok && !m_failed;
}

bool XmlDecoder::decodeGenericValueArray(const QString& name, QList<UaGenericValue>& values,
                                         const UaNodeId& dataTypeId)
{
    // Items are named after their structure.
    const QDomElement list = take(name);
    if (list.isNull())
        return false;
    enter(list);
    for (QDomElement item = takeMatching(QString(), nullptr); !item.isNull(); item = takeMatching(QString(), nullptr)) {
        UaGenericValue value;
        value.setDataTypeId(dataTypeId);
        enter(item);
        value.decode(this);
        leave();
        values.append(value);
    }
    leave();
    return !m_failed;
}

bool XmlDecoder::decodeUnionArray(const QString& name, QList<UaUnion>& values, const UaNodeId& dataTypeId)
{
    const QDomElement list = take(name);
    if (list.isNull())
        return false;
    enter(list);
    for (QDomElement item = takeMatching(QString(), nullptr); !item.isNull(); item = takeMatching(QString(), nullptr)) {
        UaUnion value;
        value.setDataTypeId(dataTypeId);
        enter(item);
        value.decode(this);
        leave();
        values.append(value);
    }
    leave();
    return !m_failed;
}

bool XmlDecoder::decodeNodeIdArray(const QString& name, QList<UaNodeId>& values)
{
    return readArray(name, QStringLiteral("NodeId"), values, false,
                     [this](const QDomElement& item, UaNodeId& value) { return readNodeId(item, value); });
}

bool XmlDecoder::decodeQualifiedNameArray(const QString& name, QList<UaQualifiedName>& values)
{
    return readArray(name, QStringLiteral("QualifiedName"), values, false,
                     [this](const QDomElement& item, UaQualifiedName& value) {
                         return readQualifiedName(item, value);
                     });
}

bool XmlDecoder::decodeLocalizedTextArray(const QString& name, QList<UaLocalizedText>& values)
{
    return readArray(name, QStringLiteral("LocalizedText"), values, false,
                     [this](const QDomElement& item, UaLocalizedText& value) {
                         return readLocalizedText(item, value);
                     });
}

bool XmlDecoder::decodeXmlElementArray(const QString& name, QList<QDomNode>& values)
{
    const QDomElement list = take(name);
    if (list.isNull())
        return false;
    enter(list);
    for (QDomElement item = takeMatching(QString(), nullptr); !item.isNull(); item = takeMatching(QString(), nullptr))
        values.append(item);
    leave();
    return true;
}

bool XmlDecoder::decodeDateTimeArray(const QString& name, QList<QDateTime>& values)
{
    return readArray(name, QStringLiteral("DateTime"), values, false, textItems<QDateTime>(parseDateTime));
}

bool XmlDecoder::decodeStatusCodeArray(const QString& name, QList<UaStatusCode>& values)
{
    return readArray(name, QStringLiteral("StatusCode"), values, false,
                     [this](const QDomElement& item, UaStatusCode& value) { return readStatusCode(item, value); });
}

void installXmlBodyDecoder()
{
    if (!xmlBodyDecoderFactory()) {
        setXmlBodyDecoderFactory([](const QDomElement& element, const QList<quint16>& namespaceTable) {
            auto* decoder = new XmlDecoder(element);
            decoder->setNamespaceTable(namespaceTable);
            return std::unique_ptr<AbstractDecoder>(decoder);
        });
    }
    GenericValueHooks& hooks = genericValueHooks();
    if (!hooks.unreadElements) {
        hooks.unreadElements = [](const AbstractDecoder* decoder) {
            const auto* xml = dynamic_cast<const XmlDecoder*>(decoder);
            return xml ? xml->unreadElements() : QStringList();
        };
    }
}
