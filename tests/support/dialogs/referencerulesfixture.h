#pragma once

#include "core/values/uanodeid.h"

#include <QString>
#include <QStringList>

class RoDidiNode;

// The base model read from the shipped NodeSet and a small user namespace
// with a node of each kind the reference rules tell apart, for the tests of
// the rule checker and of the dialogs that add references through it.
namespace ReferenceRulesFixture {

// Imports the base model once per process; false when it cannot be read.
bool loadBaseModel();

// Deletes the user namespace's nodes and builds them again; answers its index.
// Plant (a folder below Objects) organizes Pump, which has the data variable
// Speed, the property Serial and the method Start (Mandatory); Valve stands
// alone; Untyped and Level have no type definition; PumpType, MotorType,
// DriveType (no supertype), AlarmType (an event type), SpeedType, Feeds (a
// reference type), Settings (a structure), Encoding, Description, Notifier
// and Overview (a view) subscribing to events, the reference type 46 of the
// user namespace; A has the component B, B the property C (a folder); X and
// Y are each other's component.
quint16 buildUserModel();

// The user node of that name; a number names the base node of that identifier.
RoDidiNode* node(const QString& name);

// "47" names a base reference type, "u:46" one of the user namespace.
UaNodeId referenceType(const QString& text);

// One line per reference in the node's list ("-> type other" or "<- type
// other"), sorted.
QStringList referenceDump(const RoDidiNode* node);

} // namespace ReferenceRulesFixture
