/*
 * Holds, compares, hashes and converts node identifiers, each a namespace index with a numeric,
 * string, GUID or opaque identifier. Numbers are stored directly; the other kinds live in a
 * counted box around a QVariant, which ids can share. Two text forms exist: the long one names the
 * identifier type, while the short one leaves it out and has to be guessed when read back.
 */
#include "core/values/uanodeid.h"

#include <QHashFunctions>
#include <QStringList>

#include <cstring>

namespace {

// Plain decimal digits only: QString::toUInt would also take signs and
// surrounding blanks, which would turn string identifiers into numbers.
quint64 parseDecimal(const QString& text, quint64 max, bool* ok)
{
    *ok = false;
    // The largest 64-bit number, 18446744073709551615, has 20 digits. Longer texts are refused
    // even when leading zeros make them long, and a 20-digit overflow is caught by the conversion.
    if (text.isEmpty() || text.size() > 20)
        return 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    bool converted = false;
    const quint64 value = text.toULongLong(&converted);
    if (!converted || value > max)
        return 0;
    *ok = true;
    return value;
}

quint32 toUInt32(const QString& text, bool* ok)
{
    return quint32(parseDecimal(text, 0xffffffffu, ok));
}

} // namespace

UaNodeId::UaNodeId(const QString& id, quint16 ns)
    : m_namespaceIndex(ns), m_identifierType(String)
{
    const QVariant value = QVariant::fromValue(id);
    setVariant(&value);
}

UaNodeId::UaNodeId(const QByteArray& id, quint16 ns)
    : m_namespaceIndex(ns), m_identifierType(Opaque)
{
    const QVariant value = QVariant::fromValue(id);
    setVariant(&value);
}

UaNodeId::UaNodeId(const QUuid& id, quint16 ns)
    : m_namespaceIndex(ns), m_identifierType(Guid)
{
    const QVariant value = QVariant::fromValue(id);
    setVariant(&value);
}

// Lets go of the current box and starts a new one with a count of 1, so ids sharing the old box
// keep their identifier. A null pointer leaves no box. The type and the number are left for the
// caller to set.
void UaNodeId::setVariant(const QVariant* value)
{
    release();
    if (value)
        m_box = new Box{QAtomicInt(1), *value};
}

// Needs a box, which a numeric identifier does not have.
quint32 UaNodeId::otherNumericIdentifier() const
{
    return m_box->value.toUInt();
}

QString UaNodeId::stringIdentifier() const
{
    if (m_identifierType == Numeric)
        return QString::number(m_numeric);
    // Reads the string in place when the box holds one; other contents go through QVariant's
    // conversion.
    if (m_box->value.metaType().id() == QMetaType::QString)
        return *static_cast<const QString*>(m_box->value.constData());
    return m_box->value.toString();
}

QByteArray UaNodeId::opaqueIdentifier() const
{
    if (m_identifierType == Numeric)
        return QByteArray::number(m_numeric);
    return m_box->value.toByteArray();
}

// Gives a null GUID for any other identifier type instead of converting.
QUuid UaNodeId::guidIdentifier() const
{
    if (m_identifierType != Numeric && m_box->value.metaType() == QMetaType::fromType<QUuid>())
        return m_box->value.value<QUuid>();
    return QUuid();
}

void UaNodeId::setNumericIdentifier(quint32 id)
{
    setVariant(nullptr);
    m_identifierType = Numeric;
    m_numeric = id;
}

void UaNodeId::setStringIdentifier(const QString& id)
{
    const QVariant value = QVariant::fromValue(id);
    setVariant(&value);
    m_identifierType = String;
    m_numeric = 0;
}

void UaNodeId::setGuidIdentifier(const QUuid& id)
{
    const QVariant value = QVariant::fromValue(id);
    setVariant(&value);
    m_identifierType = Guid;
    m_numeric = 0;
}

void UaNodeId::setOpaqueIdentifier(const QByteArray& id)
{
    const QVariant value = QVariant::fromValue(id);
    setVariant(&value);
    m_identifierType = Opaque;
    m_numeric = 0;
}

// Only number 0 in namespace 0 is null; number 0 in namespace 1 and an empty string identifier are
// not.
bool UaNodeId::isNull() const
{
    return m_namespaceIndex == 0 && m_identifierType == Numeric && numericIdentifier() == 0;
}

// Compares by this id's type, so both ids should have the same one. Numbers are not ordered here
// and give false.
bool UaNodeId::lessIdentifier(const UaNodeId& other) const
{
    switch (m_identifierType) {
    case String:
        return stringIdentifier() < other.stringIdentifier();
    case Guid:
        return guidIdentifier() < other.guidIdentifier();
    case Opaque: {
        const QByteArray a = opaqueIdentifier();
        const QByteArray b = other.opaqueIdentifier();
        const qsizetype common = qMin(a.size(), b.size());
        // Bytes compare as unsigned values, and on a common prefix the shorter one comes first: 01
        // sorts before 01 00.
        const int c = common > 0 ? std::memcmp(a.constData(), b.constData(), size_t(common)) : 0;
        if (c != 0)
            return c < 0;
        return a.size() < b.size();
    }
    default:
        return false;
    }
}

bool UaNodeId::sameIdentifier(const UaNodeId& other) const
{
    // Ids sharing a box are equal without looking at the content.
    if (m_box && m_box == other.m_box)
        return true;
    switch (m_identifierType) {
    case String:
        return stringIdentifier() == other.stringIdentifier();
    case Guid:
        return guidIdentifier() == other.guidIdentifier();
    case Opaque:
        return opaqueIdentifier() == other.opaqueIdentifier();
    default:
        return false;
    }
}

// The short text has no type letter; opaque bytes appear as hex and a GUID keeps its braces,
// unlike in toString.
QString UaNodeId::identifierToString() const
{
    switch (m_identifierType) {
    case Numeric:
        return QString::number(numericIdentifier());
    case String:
        return stringIdentifier();
    case Guid:
        return guidIdentifier().toString();
    case Opaque:
        return QString::fromLatin1(opaqueIdentifier().toHex());
    default:
        return QString();
    }
}

QString UaNodeId::toString() const
{
    QString prefix;
    if (m_namespaceIndex != 0)
        prefix = QStringLiteral("ns=%1;").arg(m_namespaceIndex);
    QString id;
    switch (m_identifierType) {
    case Numeric:
        id = QStringLiteral("i=") + QString::number(numericIdentifier());
        break;
    case String:
        id = QStringLiteral("s=") + stringIdentifier();
        break;
    case Guid: {
        // The standard form has no braces.
        const QString guid = guidIdentifier().toString(QUuid::WithoutBraces);
        id = QStringLiteral("g=") + guid;
        break;
    }
    case Opaque:
        id = QStringLiteral("b=") + QString::fromLatin1(opaqueIdentifier().toBase64());
        break;
    default:
        break;
    }
    return prefix + id;
}

QString UaNodeId::toShortString() const
{
    if (m_namespaceIndex != 0)
        return QString::number(m_namespaceIndex) + QLatin1Char(':') + identifierToString();
    return identifierToString();
}

UaNodeId UaNodeId::fromString(const QString& text)
{
    if (text.size() < 2)
        return UaNodeId();

    quint16 ns = 0;
    // A string identifier may itself contain semicolons, so the parts after the namespace are
    // joined again: "ns=2;s=a;b" gives namespace 2 and the string "a;b".
    QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() >= 2 && parts.first().startsWith(QLatin1String("ns="))) {
        bool ok = false;
        ns = quint16(parseDecimal(parts.first().mid(3), 0xffffu, &ok));
        // Read as 0, such a text would name a node of the base model.
        if (!ok)
            return UaNodeId();
        parts.removeFirst();
    }

    const QString idText = parts.join(QLatin1Char(';'));
    if (idText.isEmpty())
        return UaNodeId();
    const QChar kind = idText.at(0);
    const QString rest = idText.mid(2);
    if (kind == QLatin1Char('i')) {
        bool ok = false;
        return UaNodeId(toUInt32(rest, &ok), ns);
    }
    if (kind == QLatin1Char('s'))
        return UaNodeId(rest, ns);
    if (kind == QLatin1Char('g'))
        return UaNodeId(QUuid::fromString(rest), ns);
    if (kind == QLatin1Char('b'))
        return UaNodeId(QByteArray::fromBase64(rest.toUtf8()), ns);
    return UaNodeId();
}

UaNodeId UaNodeId::fromShortString(const QString& text)
{
    quint16 ns = 0;
    QString idText = text;
    QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() >= 2) {
        bool ok = false;
        ns = quint16(toUInt32(parts.first(), &ok) & 0xffffu);
        parts.removeFirst();
        idText = parts.join(QLatin1Char(':'));
    }

    // With no type letter to go by, the order decides: number first, then GUID, then string. A
    // string identifier "123" thus comes back as a number, and opaque hex as a string or number.
    bool ok = false;
    const quint32 number = toUInt32(idText, &ok);
    if (ok)
        return UaNodeId(number, ns);

    const QUuid guid = QUuid::fromString(idText);
    // Only the exact spelling that QUuid writes counts as a GUID, so a string that merely parses
    // as one keeps its text.
    if (!guid.isNull() && guid.toString() == idText)
        return UaNodeId(guid, ns);

    return UaNodeId(idText, ns);
}

size_t qHash(const UaNodeId& id, size_t seed)
{
    // Namespace and type go into the seed, so number 5 in two namespaces starts from different
    // seeds. The identifier is hashed through the same accessors that sameIdentifier compares,
    // which keeps equal ids at equal hashes.
    seed = qHashMulti(seed, id.namespaceIndex(), id.identifierType());
    switch (id.identifierType()) {
    case UaNodeId::Numeric:
        return ::qHash(id.numericIdentifier(), seed);
    case UaNodeId::String:
        return ::qHash(id.stringIdentifier(), seed);
    case UaNodeId::Guid:
        return ::qHash(id.guidIdentifier(), seed);
    default:
        return ::qHash(id.opaqueIdentifier(), seed);
    }
}
