/*
 * Turns numeric attribute values into display texts, and one kind of text back into its number.
 * The bit mask functions pass a table of bits and names through setBitNames, and two of them put
 * the number in front; the enumerations use plain switches. Nothing is stored, so the functions
 * can be called in any order.
 */
#include "core/model/attributetexts.h"

#include <QStringList>

namespace {

QString bitNames(quint32 value, std::initializer_list<AttributeBitName> names)
{
    return setBitNames(value, names, QStringLiteral("|"));
}

// Zero is handled here because no bit is set then and the names would be empty.
QString numberWithNames(quint32 value, const QString& names)
{
    return QStringLiteral("%1 (%2)").arg(value).arg(value == 0 ? QStringLiteral("None") : names);
}

} // namespace

QString setBitNames(quint32 value, std::initializer_list<AttributeBitName> names, const QString& separator)
{
    QStringList set;
    for (const AttributeBitName& bit : names) {
        // Bits without an entry in the table are dropped silently. With the access level table,
        // 0x05 gives CurrentRead and HistoryRead.
        if (value & bit.first)
            set << QLatin1String(bit.second);
    }
    return set.join(separator);
}

QString accessLevelText(quint8 accessLevel)
{
    return numberWithNames(accessLevel, bitNames(accessLevel, {{0x01, "CurrentRead"},
                                                               {0x02, "CurrentWrite"},
                                                               {0x04, "HistoryRead"},
                                                               {0x08, "HistoryWrite"},
                                                               {0x10, "SemanticChange"},
                                                               {0x20, "StatusWrite"},
                                                               {0x40, "TimestampWrite"}}));
}

QString accessLevelExText(quint32 accessLevelEx)
{
    // The low eight bits have no entry in this table, so 0x101 gives just "NonatomicRead".
    const QString names = bitNames(accessLevelEx, {{0x100, "NonatomicRead"},
                                                   {0x200, "NonatomicWrite"},
                                                   {0x400, "WriteFullArrayOnly"}});
    return names.isEmpty() ? QStringLiteral("None") : names;
}

QString eventNotifierText(quint8 eventNotifier)
{
    return numberWithNames(eventNotifier, bitNames(eventNotifier, {{0x01, "EventNotifierSubscribeToEvents"},
                                                                   {0x04, "EventNotifierHistoryRead"},
                                                                   {0x08, "EventNotifierHistoryWrite"}}));
}

QString nodeClassText(int nodeClass)
{
    // The values are single bits, so a combination such as 3 matches no case and gives the empty
    // text.
    switch (nodeClass) {
    case 1: return QStringLiteral("Object");
    case 2: return QStringLiteral("Variable");
    case 4: return QStringLiteral("Method");
    case 8: return QStringLiteral("ObjectType");
    case 16: return QStringLiteral("VariableType");
    case 32: return QStringLiteral("ReferenceType");
    case 64: return QStringLiteral("DataType");
    case 128: return QStringLiteral("View");
    default: return QString();
    }
}

QString valueRankText(int valueRank)
{
    switch (valueRank) {
    case -3: return QStringLiteral("ScalarOrOneDimension");
    case -2: return QStringLiteral("Any");
    case -1: return QStringLiteral("Scalar");
    case 0: return QStringLiteral("OneOrMoreDimensions");
    case 1: return QStringLiteral("OneDimension");
    // Reached by ranks of 2 and more, for example "2 Dimensions" for 2.
    default: return QStringLiteral("%1 Dimensions").arg(valueRank);
    }
}

QString valueHandlingText(int valueHandling)
{
    switch (valueHandling) {
    case 0: return QStringLiteral("ABC");
    case 1: return QStringLiteral("asb");
    default: return QString();
    }
}

int valueHandlingFromText(const QString& text)
{
    // The comparison is exact and case-sensitive. Any other text gives 0, also the empty one that
    // valueHandlingText returns for an unknown number.
    return text == QLatin1String("asb") ? 1 : 0;
}
