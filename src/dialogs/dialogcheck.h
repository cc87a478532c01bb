#pragma once

#include "core/values/uanodeid.h"

#include <QList>
#include <QString>

class RoDidiNode;

// The rules that every reference a user asks for in the node and reference
// dialogs passes: which reference types a node class may be the source of
// (and which only once), what source and target each standard type needs,
// and that no node becomes its own descendant through HasChild. A passing
// reference is created at both ends; a refused one leaves the address space
// as it was. Importers and the model's own operations do not come here.
class DialogCheck
{
public:
    DialogCheck();
    virtual ~DialogCheck();

    // Empty when the reference was created (or an equal one already links
    // the two nodes), else a text beginning "Failed: " that says why.
    QString addReference(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId);

    // The node-class and per-type rules; the reasons of a refusal are
    // appended to `reasons`.
    bool isReferenceAllowed(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId,
                            QString& reasons);

    // False when a reference of a HasChild type from source to target would
    // close a loop of HasChild references (a reference to the source itself
    // counts as one).
    bool hasNoHasChildLoop(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId);

    // The type is the base type itself or lies below it through HasSubtype.
    bool isSubtypeOf(const UaNodeId& typeId, const UaNodeId& baseTypeId);

private:
    bool isBelowTypeDefinition(const RoDidiNode* node, quint32 baseType);
    // The per-type rule of the type's numeric identifier; false with its
    // texts appended when a condition fails.
    bool checkTypeRule(RoDidiNode* source, RoDidiNode* target, quint32 number, QString& reasons);

    // Reference types that an Object, Variable or Method may be the source of
    // only once.
    QList<UaNodeId> objectSingleTypes;
    QList<UaNodeId> variableSingleTypes;
    QList<UaNodeId> methodSingleTypes;
    // The only reference types a ReferenceType, DataType or View may be the
    // source of. The View list is taken from the address space when the
    // checker is made.
    QList<UaNodeId> referenceTypeAllowedTypes;
    QList<UaNodeId> dataTypeAllowedTypes;
    QList<UaNodeId> viewAllowedTypes;
};
