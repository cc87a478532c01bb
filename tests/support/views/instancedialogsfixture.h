#pragma once

#include "core/values/uanodeid.h"

class RoDidiNode;

// The address space of the tests of the instance dialogs and their models:
// the shipped base model with DI and Machinery, and a user namespace that
// each test fills with its own small model (through TreeFixture's node
// helpers), plus the two loops a foreign file can hold.
namespace InstanceDialogsFixture {

// Loads the models once per process and makes the user namespace; false
// when one fails.
[[nodiscard]] bool loadModels();
quint16 userNamespace();
quint16 diNamespace();
UaNodeId user(quint32 id);
UaNodeId di(quint32 id);
inline UaNodeId ns0(quint32 id) { return UaNodeId(id, 0); }
RoDidiNode* userNode(quint32 id);
RoDidiNode* diNode(quint32 id);
RoDidiNode* baseNode(quint32 id);

// Deletes every node of the user namespace.
void clearUserModel();

// Empties the user namespace and builds the family of the reference tests:
// Plant (5101, in the Objects folder) with the model children Line (5102),
// Pump (5103) and Valve (5104); Line with the model children Motor (5105),
// Belt (5106), Cover (5107) and Speed (6101, a property). Line has the
// component Motor, the component and organized Belt, the organized Cover,
// the property Speed, the component Pump (whose model parent is Plant) and
// the event source Motor. Far (5108) is organized by Line but has no model
// parent. MachineType (1101) has the component Drive (5110) with the
// variable Torque (6110).
void buildReferenceFamily();

// The ObjectTypes LoopA (1901) and LoopB (1902), each the other's subtype,
// each with an Optional Object declaration (Alpha 5901 below LoopA, Beta
// 5902 below LoopB, both with a Mandatory Variable "Value", 6901 and
// 6902), and an instance LoopThing (5903) of LoopA in the Objects folder
// with its Alpha (5904).
void buildSubtypeLoop();

// The Objects X (5911) and Y (5912), each the other's model parent and
// component, X organized by the Objects folder and typed BaseObjectType.
void buildModelParentLoop();

} // namespace InstanceDialogsFixture
