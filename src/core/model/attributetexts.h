#pragma once

#include <QString>
#include <QtGlobal>

#include <initializer_list>
#include <utility>

// Texts of attribute values as the attribute panel, the field widgets, the
// code generator and the exports show them.

using AttributeBitName = std::pair<quint32, const char*>;
// The names of the bits set in the value, in the order given, joined by the
// separator; empty when none of them is set.
QString setBitNames(quint32 value, std::initializer_list<AttributeBitName> names, const QString& separator);

// "3 (CurrentRead|CurrentWrite)", "0 (None)"; 0x80 has no name.
QString accessLevelText(quint8 accessLevel);
// Only the extended bits 0x100, 0x200 and 0x400 count; "None" without them.
QString accessLevelExText(quint32 accessLevelEx);
QString eventNotifierText(quint8 eventNotifier);
// Empty for a value that is not one node class.
QString nodeClassText(int nodeClass);
QString valueRankText(int valueRank);
QString valueHandlingText(int valueHandling);
int valueHandlingFromText(const QString& text);
