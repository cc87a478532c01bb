#pragma once

#include "core/values/uanodeid.h"

#include <QString>

// The identifier of a NodeId as the NodeId fields show and read it: numeric
// in decimal, a GUID in braces, an opaque identifier in lower-case
// hexadecimal (or Base64 where a field offers it).
namespace NodeIdText {

enum class OpaqueForm { Hex, Base64 };

QString identifierText(const UaNodeId& id, OpaqueForm form = OpaqueForm::Hex);
// What the text gives for the identifier type; a text that does not read
// gives 0, the null GUID, or the bytes that could be decoded.
UaNodeId fromText(int identifierType, const QString& text, quint16 namespaceIndex,
                  OpaqueForm form = OpaqueForm::Hex);
// Whether the text reads as an identifier of the type. Empty numeric, GUID
// and opaque texts pass; the all-zero GUID does not.
bool reads(int identifierType, const QString& text, OpaqueForm form = OpaqueForm::Hex);

} // namespace NodeIdText
