/*
 * Builds pieces of generated C text: escapes for string literals and comments, case changes and a
 * list of access masks. The single escapes look for something to replace first and hand the text
 * back as it is when they find nothing. escapeForCString chains them in a fixed order, because the
 * steps add backslashes of their own.
 */
#include "templates/engine/textescapes.h"

#include "core/model/nodeaccessinfo.h"

#include <QRegularExpression>

QString escapeNonAsciiOctal(const QString& text)
{
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() >= 128) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return text;
    const QByteArray bytes = text.toUtf8();
    QString result;
    result.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value < 128) {
            result += QLatin1Char(byte);
        } else {
            // C reads at most three octal digits after a backslash, so writing all three keeps a
            // digit that follows from joining the escape. U+00E9 is the bytes C3 A9 and comes out
            // as \303\251.
            result += QLatin1Char('\\');
            result += QLatin1Char(char('0' + ((value >> 6) & 7)));
            result += QLatin1Char(char('0' + ((value >> 3) & 7)));
            result += QLatin1Char(char('0' + (value & 7)));
        }
    }
    return result;
}

QString escapeQuotes(const QString& text)
{
    if (!text.contains(QLatin1Char('"')))
        return text;
    QString result = text;
    result.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return result;
}

QString escapeLineBreaks(const QString& text)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    // CR LF stands first in the pattern, so the pair matches once; tried after the lone CR it
    // would give two line breaks.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    QString result = text;
    result.replace(lineBreak, QStringLiteral("\\n"));
    return result;
}

QString escapeCommentEnd(const QString& text)
{
    if (!text.contains(QLatin1String("*/")))
        return text;
    QString result = text;
    result.replace(QLatin1String("*/"), QLatin1String("* /"));
    return result;
}

QString escapeForCString(const QString& text)
{
    QString result = text;
    // Backslashes go first: the later steps add their own, which would be doubled if this ran
    // after them.
    result.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return escapeLineBreaks(escapeQuotes(escapeNonAsciiOctal(result)));
}

namespace {

QString decamelCase(const QString& text)
{
    if (text.size() < 2)
        return text.toLower();
    QString result;
    result.reserve(text.size() + 8);
    bool lowerSeen = !text.at(0).isUpper();
    for (const QChar c : text) {
        // An underscore goes only before the first capital after a lowercase letter, so runs of
        // capitals stay together: NodeClassID gives node_class_id, XMLFile gives xmlfile.
        if (c.isLetter() && !c.isLower()) {
            if (lowerSeen) {
                result += QLatin1Char('_');
                lowerSeen = false;
            }
        } else if (c.isLower()) {
            lowerSeen = true;
        }
        result += c;
    }
    result = result.toLower();
    // Only a whole result is swapped: Float becomes fl, but FloatValue stays float_value.
    if (result == QLatin1String("float"))
        return QStringLiteral("fl");
    if (result == QLatin1String("double"))
        return QStringLiteral("dl");
    return result;
}

} // namespace

QString applyTextModifier(const QString& text, const QString& modifier)
{
    if (modifier == QLatin1String("upper") || modifier == QLatin1String("toupper"))
        return text.toUpper();
    if (modifier == QLatin1String("lower") || modifier == QLatin1String("tolower"))
        return text.toLower();
    if (modifier == QLatin1String("firstupper") && !text.isEmpty())
        return text.at(0).toUpper() + text.mid(1);
    if (modifier == QLatin1String("firstlower") && !text.isEmpty())
        return text.at(0).toLower() + text.mid(1);
    if (modifier == QLatin1String("decamelcase"))
        return decamelCase(text);
    return text;
}

QString nodeAccessFlagExpression(const NodeAccessInfo& info)
{
    auto mask = [](quint32 value) {
        // Padding fills up to four digits and cuts nothing: 0x1F gives 0x001F, while a wider value
        // keeps all its digits.
        return QLatin1String("0x") + QString::number(value, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    };
    return QStringLiteral("%1, %2, %3")
        .arg(mask(info.userPermission().permissions()), mask(info.groupPermission().permissions()),
             mask(info.otherPermissions().permissions()));
}
