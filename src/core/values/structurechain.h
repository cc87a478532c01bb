#pragma once

#include "core/values/uanodeid.h"

#include <QList>

class DaAbstractEncoding;
class DaField;
class DaStructure;
class QDomElement;
class QDomNode;
class QObject;

// One DataType of the chain a structure value is laid out along: the
// DataType itself and its supertypes below Structure (i=22).
struct StructureLevel
{
    const QObject* node = nullptr;
    UaNodeId id;
    // Null for a level without a structure definition: it takes no fields.
    const DaStructure* structure = nullptr;
};

// The chain of the DataType node, deepest supertype first. Structure itself
// ends it; a supertype met twice (a corrupt model) ends it too, with an
// error line.
QList<StructureLevel> structureChain(const QObject* dataType);

// The definition of the DataType under the id, asked of its node each time
// so that a replaced definition is never read through an old pointer.
const DaAbstractEncoding* definitionOfDataType(const UaNodeId& dataTypeId);
// The definition when it is a structure or a union.
const DaStructure* structureOfDataType(const UaNodeId& dataTypeId);
const DaStructure* structureOfNode(const QObject* dataType);

// The UaValue kind of the DataType; Null while the model layer has not
// registered the question.
int valueKindOfDataType(const UaNodeId& dataTypeId);

// Whether a value of the structure DataType holds, by value (non-optional
// scalar fields along the supertype chains), a value of its own type: such
// a value has no finite default and cannot be written from nothing.
bool structureContainsItself(const UaNodeId& dataTypeId);

// The position table of the process: namespace index i maps to itself.
// Raw bodies kept in memory are decoded against it.
QList<quint16> identityNamespaceTable();

// The standard structures that have their own value classes.
bool isStandardStructureType(const UaNodeId& dataTypeId);

// Nesting depth of structure and union values being written: only the
// outermost one checks beforehand whether the whole value can be written.
int& structureWriteDepth();

class StructureWriteScope
{
public:
    StructureWriteScope() { ++structureWriteDepth(); }
    ~StructureWriteScope() { --structureWriteDepth(); }
    StructureWriteScope(const StructureWriteScope&) = delete;
    StructureWriteScope& operator=(const StructureWriteScope&) = delete;
};

// Structures nested in a body deeper than this are not read: a structure
// that holds itself would otherwise recurse as deep as its bytes go.
const int MaximumStructureNesting = 100;

// Nesting depth of structure and union values being read.
int& structureReadDepth();

class StructureReadScope
{
public:
    StructureReadScope() { ++structureReadDepth(); }
    ~StructureReadScope() { --structureReadDepth(); }
    StructureReadScope(const StructureReadScope&) = delete;
    StructureReadScope& operator=(const StructureReadScope&) = delete;
    bool tooDeep() const { return structureReadDepth() > MaximumStructureNesting; }
};

// The element of an XML body that holds the structure's fields: the body's
// own element, also when it comes wrapped in the extension object's "Body".
QDomElement structureFieldsElement(const QDomNode& body);
