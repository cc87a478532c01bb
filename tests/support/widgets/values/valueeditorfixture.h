#pragma once

#include "core/values/uaextensionobject.h"
#include "core/values/uagenericvalue.h"
#include "core/values/uanodeid.h"
#include "core/values/uaunion.h"
#include "core/values/uavalue.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class UaDataType;

// DataTypes for the value-editor tests, on top of the generic-value fixture's
// base DataTypes: option sets based on integers, enumerations with their
// EnumStrings or EnumValues properties, and a scripted stand-in for the
// extension-object dialog.
namespace ValueEditorFixture {
inline UaNodeId ns0(quint32 id) { return UaNodeId(id, 0); }
inline UaNodeId ns1(quint32 id) { return UaNodeId(id, 1); }

// Extension-object values holding a structure or union body.
UaValue structureValue(const UaGenericValue& value);
UaValue unionValue(const UaUnion& value);

// The generic-value fixture's reset: base DataTypes in namespace 0 and an
// empty model namespace 1.
void reset();

// An option set below the integer DataType (Byte i=3 ... UInt64 i=9) with
// an enumeration definition naming the bits.
UaDataType* integerOptionSet(const UaNodeId& id, const QString& name, quint32 integerType, const QStringList& bits);
// An enumeration with an EnumStrings property (ids id + 1).
UaDataType* enumWithStrings(const UaNodeId& id, const QString& name, const QStringList& texts);
// An enumeration with an EnumValues property of (value, display name).
UaDataType* enumWithValues(const UaNodeId& id, const QString& name, const QList<QPair<qint64, QString>>& entries);

// EnumValueType (i=7594) gets its structure definition (Value, DisplayName,
// Description) and its Default Binary encoding i=8251.
void defineEnumValueType();

// The extension-object dialog as the tests script it: it answers Accepted
// with `result` or Rejected, and counts how often it was opened.
struct ScriptedDialog
{
    bool accept = true;
    QList<UaExtensionObject> result;
    QList<UaExtensionObject> lastShown;
    int opened = 0;
};
// Registers the stand-in for the dialog; it reads `script` while it lives.
void installScriptedDialog(ScriptedDialog* script);
void removeScriptedDialog();
} // namespace ValueEditorFixture
