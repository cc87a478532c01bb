/*
 * Edits one number, boolean or string, or a comma-separated list of them, in a single line.
 * setValue() stores the value and shows its text; value() returns the stored one until the text is
 * changed from elsewhere, and from then on the parsed text. Each change runs through
 * sltTextChanged(), which tests the text for the current kind and rank and marks the field. While
 * the text fails, value() keeps returning the stored value and problem() says why.
 */
#include "widgets/values/dialogwidgetnumericvalues.h"

#include "widgets/fields/fieldpalette.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

template<typename T>
QString joined(const QList<T>& values, QString (*text)(T))
{
    QString result;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // The comma goes between elements and not behind the last, because splitElements() would
        // read a trailing one as a further, empty element.
        if (i)
            result += QLatin1Char(',');
        result += text(values.at(i));
    }
    return result;
}

QString boolText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
// The 8-bit types are promoted to int here and so appear as numbers, not as characters.
template<typename T>
QString integerText(T v) { return QString::number(v); }
QString doubleElementText(double v) { return DialogWidgetNumericValues::doubleText(v); }
QString floatElementText(float v) { return DialogWidgetNumericValues::floatText(v); }

// Base-10 integer reading within the limits of the target type.
template<typename T>
bool readInteger(const QString& text, T& out)
{
    bool ok = false;
    if constexpr (std::numeric_limits<T>::is_signed) {
        const qlonglong v = text.toLongLong(&ok, 10);
        // Read wide first and then compared with the limits: "200" parses as a 64-bit number but
        // exceeds the 127 of qint8, so out stays untouched.
        if (!ok || v < qlonglong(std::numeric_limits<T>::min()) || v > qlonglong(std::numeric_limits<T>::max()))
            return false;
        out = T(v);
    } else {
        const qulonglong v = text.toULongLong(&ok, 10);
        // A leading minus is refused for the unsigned kinds whatever follows it, so "-0" fails
        // too.
        if (!ok || v > qulonglong(std::numeric_limits<T>::max()) || text.trimmed().startsWith(QLatin1Char('-')))
            return false;
        out = T(v);
    }
    return true;
}

template<typename T>
T integerOrZero(const QString& text)
{
    T v = 0;
    return readInteger(text, v) ? v : T(0);
}

// The helpers here are no members of the class, so its translation context has to be given by
// name.
QString tr(const char* text)
{
    return QCoreApplication::translate("DialogWidgetNumericValues", text);
}

// The names are those of the OPC UA types, hence SByte for Int8.
QString kindName(UaValue::ValueType kind)
{
    switch (kind) {
    case UaValue::Bool: return QStringLiteral("Boolean");
    case UaValue::Double: return QStringLiteral("Double");
    case UaValue::Float: return QStringLiteral("Float");
    case UaValue::Int8: return QStringLiteral("SByte");
    case UaValue::Int16: return QStringLiteral("Int16");
    case UaValue::Int32: return QStringLiteral("Int32");
    case UaValue::Int64: return QStringLiteral("Int64");
    case UaValue::String: return QStringLiteral("String");
    case UaValue::Byte: return QStringLiteral("Byte");
    case UaValue::UInt16: return QStringLiteral("UInt16");
    case UaValue::UInt32: return QStringLiteral("UInt32");
    case UaValue::UInt64: return QStringLiteral("UInt64");
    default: return QString();
    }
}

// The element as the message quotes it: a pasted page is cut short.
QString quoted(const QString& element)
{
    constexpr qsizetype shown = 40;
    if (element.size() <= shown)
        return QLatin1Char('"') + element + QLatin1Char('"');
    // 37 characters and three dots make up the same 40 that a whole element may have, not counting
    // the quotes.
    return QLatin1Char('"') + element.left(shown - 3) + QStringLiteral("...\"");
}

template<typename T>
QString integerProblem(const QString& element, UaValue::ValueType kind)
{
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    // Called for an element that has already failed, so digits alone mean a number that is too
    // large or too small. For a Byte, "300" is reported with the range 0 to 255, while "12a" is no
    // whole number.
    if (!digits.match(element.trimmed()).hasMatch())
        return tr("%1 is not a whole number").arg(quoted(element));
    const QString lowest = std::numeric_limits<T>::is_signed
                               ? QString::number(qlonglong(std::numeric_limits<T>::min()))
                               : QStringLiteral("0");
    // The upper limit goes through the unsigned type because the largest UInt64 does not fit a
    // signed 64-bit number.
    const QString highest = QString::number(qulonglong(std::numeric_limits<T>::max()));
    // All texts are put in by one call: with separate calls, a "%2" typed into the element would
    // itself be taken for a place marker.
    return tr("%1 lies outside the range of %2 (%3 to %4)").arg(quoted(element), kindName(kind), lowest, highest);
}

QString floatingProblem(const QString& element, UaValue::ValueType kind)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    // Well-formed text that was refused is out of range, for example "1e400" for a Double;
    // anything else is no number.
    if (!number.match(element.trimmed()).hasMatch())
        return tr("%1 is not a number").arg(quoted(element));
    return tr("%1 lies outside the range of %2").arg(quoted(element), kindName(kind));
}

template<typename T, typename Read>
QList<T> readAll(const QStringList& parts, Read read)
{
    QList<T> result;
    result.reserve(parts.size());
    for (const QString& part : parts)
        result.append(read(part));
    return result;
}

} // namespace

DialogWidgetNumericValues::DialogWidgetNumericValues(UaValue::ValueType kind, int valueRank, QWidget* parent)
    : QLineEdit(parent), m_kind(kind), m_valueRank(valueRank)
{
    // A line edit cuts text at 32767 characters, far shorter than a long list.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, &DialogWidgetNumericValues::sltTextChanged);
}

// A kind added here also needs its case in kindName(), elementPasses(), elementProblem(),
// scalarText(), listText() and parsed().
bool DialogWidgetNumericValues::handlesKind(int kind)
{
    switch (kind) {
    case UaValue::Bool:
    case UaValue::Double:
    case UaValue::Float:
    case UaValue::Int8:
    case UaValue::Int16:
    case UaValue::Int32:
    case UaValue::Int64:
    case UaValue::String:
    case UaValue::Byte:
    case UaValue::UInt16:
    case UaValue::UInt32:
    case UaValue::UInt64:
        return true;
    default:
        return false;
    }
}

QString DialogWidgetNumericValues::doubleText(double value)
{
    // The shortest form drops the sign of -0.0.
    if (value == 0 && std::signbit(value))
        return QStringLiteral("-0");
    // Gives the fewest digits that read back as the same double, so 0.1 appears as 0.1.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString DialogWidgetNumericValues::floatText(float value)
{
    // NaN alone differs from itself. It has to be caught here because the comparison after reading
    // back would fail for it.
    if (value != value)
        return QStringLiteral("nan");
    if (value == std::numeric_limits<float>::infinity())
        return QStringLiteral("inf");
    if (value == -std::numeric_limits<float>::infinity())
        return QStringLiteral("-inf");
    char buffer[64];
    // Formats as a float, not as a double: 0.1f becomes "0.1", whereas its double form would show
    // the digits 0.10000000149011612.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The buffer gets no terminating zero, so the length comes from the returned end pointer.
    const QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // The reader goes through double and refuses a rounded text just above
    // the largest float: then the float's exact double form is shown.
    bool ok = false;
    const float back = text.toFloat(&ok);
    if (ok && back == value)
        return text;
    return doubleText(double(value));
}

QStringList DialogWidgetNumericValues::splitElements(const QString& text)
{
    // Splitting empty text would give one empty part; here it means a list of no elements. "1,,2"
    // gives three parts, the middle one empty.
    if (text.isEmpty())
        return QStringList();
    return text.split(QLatin1Char(','), Qt::KeepEmptyParts);
}

void DialogWidgetNumericValues::setMaxStringLength(quint32 length)
{
    m_maxStringLength = length;
}

void DialogWidgetNumericValues::setType(UaValue::ValueType kind)
{
    m_kind = kind;
    // Tests the present text against the new kind: "12" survives the step from Int32 to Double,
    // while "1.5" is cleared on the way back. The call also makes value() parse the text from now
    // on, instead of returning a stored value of the former kind.
    sltTextChanged(text());
    if (!m_valid) {
        clear();
        m_valid = true;
    }
}

void DialogWidgetNumericValues::setValueRank(int valueRank)
{
    m_valueRank = valueRank;
    // The same text is read anew under the new rank: "1,2" is fine as a list of Int32 but no
    // single number, and is cleared when the field leaves list mode.
    sltTextChanged(text());
    if (!m_valid) {
        clear();
        m_valid = true;
    }
}

bool DialogWidgetNumericValues::elementPasses(const QString& element) const
{
    bool ok = false;
    switch (m_kind) {
    case UaValue::Bool:
        // The spelling has to match exactly; capitals or blanks around the word are refused.
        return element == QLatin1String("true") || element == QLatin1String("false");
    case UaValue::Double:
        element.toDouble(&ok);
        return ok;
    case UaValue::Float:
        element.toFloat(&ok);
        return ok;
    case UaValue::Int8: { qint8 v; return readInteger(element, v); }
    case UaValue::Int16: { qint16 v; return readInteger(element, v); }
    case UaValue::Int32: { qint32 v; return readInteger(element, v); }
    case UaValue::Int64: { qint64 v; return readInteger(element, v); }
    case UaValue::Byte: { quint8 v; return readInteger(element, v); }
    case UaValue::UInt16: { quint16 v; return readInteger(element, v); }
    case UaValue::UInt32: { quint32 v; return readInteger(element, v); }
    case UaValue::UInt64: { quint64 v; return readInteger(element, v); }
    case UaValue::String:
        // A limit of 0 means none. In a list it applies to each element, not to the whole line.
        return m_maxStringLength == 0 || quint32(element.size()) <= m_maxStringLength;
    default:
        return m_valid;
    }
}

QString DialogWidgetNumericValues::elementProblem(const QString& element) const
{
    if (elementPasses(element))
        return QString();
    switch (m_kind) {
    case UaValue::Bool: return tr("%1 is neither \"true\" nor \"false\"").arg(quoted(element));
    case UaValue::Double:
    case UaValue::Float: return floatingProblem(element, m_kind);
    case UaValue::Int8: return integerProblem<qint8>(element, m_kind);
    case UaValue::Int16: return integerProblem<qint16>(element, m_kind);
    case UaValue::Int32: return integerProblem<qint32>(element, m_kind);
    case UaValue::Int64: return integerProblem<qint64>(element, m_kind);
    case UaValue::Byte: return integerProblem<quint8>(element, m_kind);
    case UaValue::UInt16: return integerProblem<quint16>(element, m_kind);
    case UaValue::UInt32: return integerProblem<quint32>(element, m_kind);
    case UaValue::UInt64: return integerProblem<quint64>(element, m_kind);
    case UaValue::String:
        return tr("%1 is longer than %2 characters").arg(quoted(element), QString::number(m_maxStringLength));
    default: return tr("the text cannot be read");
    }
}

QString DialogWidgetNumericValues::problem() const
{
    const QString current = text();
    // A false flag is not enough to report a problem: the text is tested once more under the
    // current kind, rank and length limit.
    if (m_valid || textPasses(current))
        return QString();
    if (!listMode())
        return elementProblem(current);
    const QStringList parts = splitElements(current);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString reason = elementProblem(parts.at(i));
        // Reports the first failing element, counted from 1: for Int32, "1,x,3" names element 2.
        if (!reason.isEmpty())
            return tr("element %1 of the list: %2").arg(QString::number(i + 1), reason);
    }
    return tr("the text cannot be read");
}

bool DialogWidgetNumericValues::textPasses(const QString& text) const
{
    // Empty text passes for each kind and rank, although an empty element inside a number list
    // does not.
    if (text.isEmpty())
        return true;
    if (!listMode())
        return elementPasses(text);
    // Every part is an element: an empty part is an empty String and no
    // number at all, so it is not skipped.
    const QStringList parts = splitElements(text);
    for (const QString& part : parts) {
        if (!elementPasses(part))
            return false;
    }
    return true;
}

void DialogWidgetNumericValues::sltTextChanged(const QString& text)
{
    // A change made by setValue() itself leaves the flag alone; one from elsewhere, typed or set,
    // makes the text count instead of the stored value.
    if (!m_settingText)
        m_showsStored = false;
    m_valid = textPasses(text);
    markValid(this, m_valid);
}

QString DialogWidgetNumericValues::scalarText(const UaValue& value) const
{
    switch (m_kind) {
    case UaValue::Bool: return boolText(value.toBoolean());
    case UaValue::Double: return doubleText(value.toDouble());
    case UaValue::Float: return floatText(value.toFloat());
    case UaValue::String: return value.toString();
    case UaValue::Int8:
    case UaValue::Int16:
    case UaValue::Int32: return QString::number(value.toInt());
    case UaValue::Byte:
    case UaValue::UInt16:
    case UaValue::UInt32: return QString::number(value.toUInt());
    case UaValue::Int64: return QString::number(value.toInt64());
    case UaValue::UInt64: return QString::number(value.toUInt64());
    // A kind with no text form leaves the line as it stands.
    default: return text();
    }
}

QString DialogWidgetNumericValues::listText(const UaValue& value) const
{
    switch (m_kind) {
    case UaValue::Bool: return joined(value.toBoolArray(), boolText);
    case UaValue::Double: return joined(value.toDoubleArray(), doubleElementText);
    case UaValue::Float: return joined(value.toFloatArray(), floatElementText);
    case UaValue::Int8: return joined(value.toInt8Array(), integerText<qint8>);
    case UaValue::Int16: return joined(value.toInt16Array(), integerText<qint16>);
    case UaValue::Int32: return joined(value.toInt32Array(), integerText<qint32>);
    case UaValue::Int64: return joined(value.toInt64Array(), integerText<qint64>);
    case UaValue::Byte: return joined(value.toByteArray(), integerText<quint8>);
    case UaValue::UInt16: return joined(value.toUInt16Array(), integerText<quint16>);
    case UaValue::UInt32: return joined(value.toUInt32Array(), integerText<quint32>);
    case UaValue::UInt64: return joined(value.toUInt64Array(), integerText<quint64>);
    // Commas inside a string are not escaped: the strings "a,b" and "c" appear as "a,b,c", which
    // would read back as three. value() therefore returns the stored list as long as the text is
    // untouched.
    case UaValue::String: return value.toStringArray().join(QLatin1Char(','));
    default: return QString();
    }
}

void DialogWidgetNumericValues::setValue(const UaValue& value)
{
    m_stored = value;
    m_valid = true;
    const QString shown = m_valueRank == -1 ? scalarText(value) : listText(value);
    m_settingText = true;
    // Setting an equal text raises no textChanged, so the slot is called directly to renew the
    // validity and the marking.
    if (shown != text())
        setText(shown);
    else
        sltTextChanged(shown);
    m_settingText = false;
    // Set last, after the text is in place, so that value() returns exactly what was given,
    // including what the text cannot express.
    m_showsStored = true;
}

UaValue DialogWidgetNumericValues::value() const
{
    // Text that fails the test does not reach parsed(), so the conversions there work on elements
    // that have already passed.
    if (!m_valid || m_showsStored)
        return m_stored;
    return parsed();
}

UaValue DialogWidgetNumericValues::parsed() const
{
    UaValue result;
    const QString current = text();
    if (!handlesKind(m_kind))
        return result;
    if (current.isEmpty()) {
        // An emptied field keeps its kind, and in list mode its array form, rather than turning
        // into a value without a type.
        result.setValueType(m_kind);
        if (listMode())
            result.setArrayType(UaValue::Array);
        return result;
    }
    if (!listMode()) {
        switch (m_kind) {
        case UaValue::Bool: result.setBool(current == QLatin1String("true")); break;
        case UaValue::Double: result.setDouble(current.toDouble()); break;
        case UaValue::Float: result.setFloat(current.toFloat()); break;
        case UaValue::Int8: result.setInt8(integerOrZero<qint8>(current)); break;
        case UaValue::Int16: result.setInt16(integerOrZero<qint16>(current)); break;
        case UaValue::Int32: result.setInt32(integerOrZero<qint32>(current)); break;
        case UaValue::Int64: result.setInt64(integerOrZero<qint64>(current)); break;
        case UaValue::Byte: result.setByte(integerOrZero<quint8>(current)); break;
        case UaValue::UInt16: result.setUInt16(integerOrZero<quint16>(current)); break;
        case UaValue::UInt32: result.setUInt32(integerOrZero<quint32>(current)); break;
        case UaValue::UInt64: result.setUInt64(integerOrZero<quint64>(current)); break;
        case UaValue::String: result.setString(current); break;
        default: break;
        }
        return result;
    }
    const QStringList parts = splitElements(current);
    switch (m_kind) {
    case UaValue::Bool:
        // Elements have passed the test before, so whatever is not "true" is "false".
        result.setBoolArray(readAll<bool>(parts, [](const QString& s) { return s == QLatin1String("true"); }));
        break;
    case UaValue::Double:
        result.setDoubleArray(readAll<double>(parts, [](const QString& s) { return s.toDouble(); }));
        break;
    case UaValue::Float:
        result.setFloatArray(readAll<float>(parts, [](const QString& s) { return s.toFloat(); }));
        break;
    case UaValue::Int8: result.setInt8Array(readAll<qint8>(parts, integerOrZero<qint8>)); break;
    case UaValue::Int16: result.setInt16Array(readAll<qint16>(parts, integerOrZero<qint16>)); break;
    case UaValue::Int32: result.setInt32Array(readAll<qint32>(parts, integerOrZero<qint32>)); break;
    case UaValue::Int64: result.setInt64Array(readAll<qint64>(parts, integerOrZero<qint64>)); break;
    case UaValue::Byte: result.setByteArray(readAll<quint8>(parts, integerOrZero<quint8>)); break;
    case UaValue::UInt16: result.setUInt16Array(readAll<quint16>(parts, integerOrZero<quint16>)); break;
    case UaValue::UInt32: result.setUInt32Array(readAll<quint32>(parts, integerOrZero<quint32>)); break;
    case UaValue::UInt64: result.setUInt64Array(readAll<quint64>(parts, integerOrZero<quint64>)); break;
    // The parts are the strings themselves, with blanks and empty parts kept.
    case UaValue::String: result.setStringArray(parts); break;
    default: break;
    }
    return result;
}

QList<quint32> DialogWidgetNumericValues::arrayDimensions() const
{
    // A single value has no dimensions, and text that fails the test gives none either.
    if (m_valueRank <= 0 || !m_valid)
        return QList<quint32>();
    // The stored length counts while its text is untouched: the strings "a,b" and "c" give 2,
    // where splitting the line would give 3.
    if (m_showsStored && m_stored.arrayType() == UaValue::Array)
        return QList<quint32>{quint32(m_stored.arrayLength())};
    // The list has one dimension, its number of parts: "4,5,6" gives 3 and empty text gives 0.
    return QList<quint32>{quint32(splitElements(text()).size())};
}
