#pragma once

#include "core/values/uanodeid.h"

#include <QList>
#include <QString>

class DaField;
class QAbstractItemModel;
class QModelIndex;
class RoDidiNode;
class UaDataType;
class UaInformationModel;
class UaInformationModelNode;

// A small address space for the tree tests: the standard reference types,
// Root with Objects, Types and Views, the folder, property and
// dictionary types, the modelling rules and the data types the trees treat
// apart (Structure, Union, OptionSet, the image types). Further namespaces
// and nodes are added by the tests.
namespace TreeFixture {

inline UaNodeId ns0(quint32 id) { return UaNodeId(id, 0); }

// Deletes every node, empties the namespace table and the per-namespace state.
void reset();
void buildBase();
// Appends "urn:test:<n>" until the table holds namespace n.
void ensureNamespace(quint16 ns);

RoDidiNode* node(int nodeClass, const UaNodeId& id, const QString& name);
// A node of the class below the parent (the reference from the parent), with
// a type definition unless it is null.
RoDidiNode* child(RoDidiNode* parent, int nodeClass, const UaNodeId& id, const QString& name,
                  const UaNodeId& referenceTypeId, const UaNodeId& typeDefinitionId = UaNodeId());
// A declaration of a type: child() plus modelling rule and model parent.
RoDidiNode* declaration(RoDidiNode* parent, int nodeClass, const UaNodeId& id, const QString& name,
                        const UaNodeId& referenceTypeId, const UaNodeId& typeDefinitionId,
                        const UaNodeId& modellingRuleId);
void reference(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId);
void subtype(const UaNodeId& supertype, RoDidiNode* subtype);
// A further model-parent record of the node beside the one it has, as a
// loaded file may hold.
void extraModelParent(RoDidiNode* node, RoDidiNode* parent);

struct Field
{
    QString name;
    UaNodeId dataType;
    int valueRank = -1;
    bool optional = false;
};
// A DataType below the supertype with a structure (or union) definition of
// these fields.
UaDataType* structure(const UaNodeId& id, const QString& name, const UaNodeId& supertype,
                      const QList<Field>& fields, bool isUnion = false);
void setFields(UaDataType* type, const QList<Field>& fields, bool isUnion = false);

// The rows of a parent as "display text" entries; "-" for an empty one.
QStringList rowTexts(const QAbstractItemModel& model, const QModelIndex& parent);
// The row whose text is the name below the parent, fetching the parent first.
QModelIndex childRow(QAbstractItemModel& model, const QModelIndex& parent, const QString& name);
// Follows a "/"-separated path of display texts from the top, fetching each
// row on the way.
QModelIndex pathRow(QAbstractItemModel& model, const QString& path);
// Fetches every row below the parent as a view that expands them all would,
// up to the depth.
void expandAll(QAbstractItemModel& model, const QModelIndex& parent, int depth);
// Items the model holds, the top item included.
int itemCount(const UaInformationModel& model);

} // namespace TreeFixture
