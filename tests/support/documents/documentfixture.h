#pragma once

#include "core/values/uanodeid.h"

#include <QString>

class ProjectModel;
class RoDidiNode;

// The address space of the document tests: the shipped base model (and, when
// asked, DI) imported as the base models of an open project, and one user
// model, "urn:test:documents", the project's current one. Types and children
// of the user model are made with TreeFixture's helpers.
namespace DocumentFixture {

// Puts the process-wide state back first (ProjectFixture::reset).
bool load(bool withDi = false);
// Closes the project and empties everything.
void unload();

ProjectModel* project();
quint16 userNamespace();
quint16 diNamespace();
inline UaNodeId ns0(quint32 id) { return UaNodeId(id, 0); }
UaNodeId user(quint32 id);

// An ObjectType (or VariableType for the class) of the user model below the
// supertype.
RoDidiNode* type(int nodeClass, quint32 id, const QString& name, const UaNodeId& supertype);
// A declaration of the type: linked by the reference type, typed, with the
// rule and the type as model parent.
RoDidiNode* declaration(RoDidiNode* parent, int nodeClass, quint32 id, const QString& name,
                        const UaNodeId& referenceType, const UaNodeId& typeDefinition, const UaNodeId& rule);

} // namespace DocumentFixture
