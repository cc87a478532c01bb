/*
 * Builds an address space node by node and reads item models back as text, rows and counts.
 * Construction is layered: node() creates and names, child() adds a reference and a type
 * definition, declaration() adds a modelling rule and the model parent, and structure() makes a
 * data type with fields. All of them work on the global registry and namespace table, so a test
 * starts from reset() and then buildBase(). The model helpers differ in whether they fetch:
 * childRow(), pathRow() and expandAll() do, rowTexts() and itemCount() see just what is already
 * there.
 */
#include "treefixture.h"

#include "graphfixture.h"
#include "namespacefixture.h"

#include "core/model/internalreference.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/daunion.h"
#include "core/values/namespacetable.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"

#include <QAbstractItemModel>
#include <QStringList>

namespace TreeFixture {

void reset()
{
    NamespaceFixture::reset();
}

// On an empty table, ensureNamespace(2) adds the OPC UA URI at 0, then "urn:test:1" and
// "urn:test:2". The count is read before each append, so the number in the URI equals the index it
// gets. A table that is long enough stays as it is.
void ensureNamespace(quint16 ns)
{
    if (namespaceCount() == 0)
        addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
    while (namespaceCount() <= ns)
        addNamespace(QStringLiteral("urn:test:%1").arg(namespaceCount()));
}

RoDidiNode* node(int nodeClass, const UaNodeId& id, const QString& name)
{
    RoDidiNode* n = createNode(nodeClass, id);
    Q_ASSERT(n);
    // The browse name takes its namespace from the node id, so a node in namespace 2 also has a
    // browse name in namespace 2.
    n->setBrowseName(UaQualifiedName(name, id.namespaceIndex()));
    n->setDisplayName(UaLocalizedText(name, QString()));
    return n;
}

void reference(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId)
{
    // One reference object is entered at both ends, so it can be found from the source as well as
    // from the target.
    auto* r = new UaReference(source, target, referenceTypeId);
    // The call stays outside the assertion, because Q_ASSERT does not evaluate its argument in a
    // release build and the reference would then be missing at the source.
    const bool kept = source->addReference(r);
    target->addReference(r);
    Q_ASSERT(kept);
    Q_UNUSED(kept);
}

RoDidiNode* child(RoDidiNode* parent, int nodeClass, const UaNodeId& id, const QString& name,
                  const UaNodeId& referenceTypeId, const UaNodeId& typeDefinitionId)
{
    RoDidiNode* n = node(nodeClass, id, name);
    // With a null parent the node stands alone and the reference type is not used; Root and the
    // modelling rules are made this way.
    if (parent)
        reference(parent, n, referenceTypeId);
    if (!typeDefinitionId.isNull())
        n->setTypeDefinitionId(typeDefinitionId);
    return n;
}

// The parent may be null in child() but is expected here, since it also becomes the model parent.
// A null modelling rule leaves the rule unset.
RoDidiNode* declaration(RoDidiNode* parent, int nodeClass, const UaNodeId& id, const QString& name,
                        const UaNodeId& referenceTypeId, const UaNodeId& typeDefinitionId,
                        const UaNodeId& modellingRuleId)
{
    RoDidiNode* n = child(parent, nodeClass, id, name, referenceTypeId, typeDefinitionId);
    if (!modellingRuleId.isNull())
        n->setModellingRule(modellingRuleId);
    n->setModelParent(parent);
    return n;
}

void subtype(const UaNodeId& supertype, RoDidiNode* sub)
{
    // The supertype is looked up in the registry, so it has to be created before its subtypes.
    reference(findNode(supertype), sub, StandardIds::hasSubtype());
}

// Creates the ModelParent link directly and enters the same object at both nodes. Going around
// setModelParent() leaves the existing record in place, so the node ends up with two.
void extraModelParent(RoDidiNode* node, RoDidiNode* parent)
{
    InternalReference* link = createInternalReference(node, node->nodeId(), parent, parent->nodeId(), ModelParent);
    node->addInternalReference(link);
    parent->addInternalReference(link);
}

void setFields(UaDataType* type, const QList<Field>& fields, bool isUnion)
{
    DaStructure* definition = isUnion ? new DaUnion : new DaStructure;
    // The definition is named after the type's browse name, so the type must be named before its
    // fields are set.
    definition->setName(type->browseName());
    for (const Field& field : fields) {
        auto* f = new DaField(field.name);
        f->setDataTypeId(field.dataType);
        f->setValueRank(field.valueRank);
        f->setOptional(field.optional);
        definition->addChild(f);
    }
    // Frees the definition of an earlier call before the new one takes its place; on a type
    // without one this deletes null, which does nothing.
    delete type->definition();
    type->setDefinition(definition);
}

UaDataType* structure(const UaNodeId& id, const QString& name, const UaNodeId& supertype,
                      const QList<Field>& fields, bool isUnion)
{
    auto* type = asDataType(node(RoDidiNode::DataType, id, name));
    subtype(supertype, type);
    setFields(type, fields, isUnion);
    return type;
}

// Creates nodes under fixed standard ids, so it expects a registry that does not hold them yet.
// The sequence follows the lookups: a node must exist before subtype() or findNode() asks for it.
void buildBase()
{
    ensureNamespace(0);
    // Supplies the reference types that the next lines and the later references build on, such as
    // 31, 32 and 44.
    GraphFixture::buildReferenceTypes();
    node(RoDidiNode::ReferenceType, ns0(39), QStringLiteral("HasDescription"));
    subtype(ns0(32), findNode(ns0(39)));
    node(RoDidiNode::ReferenceType, ns0(56), QStringLiteral("HasHistoricalConfiguration"));
    subtype(ns0(44), findNode(ns0(56)));

    const UaNodeId organizes = StandardIds::organizes();
    RoDidiNode* baseObjectType = node(RoDidiNode::ObjectType, ns0(58), QStringLiteral("BaseObjectType"));
    RoDidiNode* folderType = node(RoDidiNode::ObjectType, ns0(61), QStringLiteral("FolderType"));
    subtype(ns0(58), folderType);
    for (auto type : {std::pair<quint32, const char*>{75, "DataTypeSystemType"},
                      {76, "DataTypeEncodingType"},
                      {77, "ModellingRuleType"}})
        subtype(ns0(58), node(RoDidiNode::ObjectType, ns0(type.first), QString::fromLatin1(type.second)));

    RoDidiNode* root = child(nullptr, RoDidiNode::Object, ns0(84), QStringLiteral("Root"), UaNodeId(), ns0(61));
    child(root, RoDidiNode::Object, ns0(85), QStringLiteral("Objects"), organizes, ns0(61));
    RoDidiNode* types = child(root, RoDidiNode::Object, ns0(86), QStringLiteral("Types"), organizes, ns0(61));
    child(root, RoDidiNode::Object, ns0(87), QStringLiteral("Views"), organizes, ns0(61));
    RoDidiNode* objectTypes =
        child(types, RoDidiNode::Object, ns0(88), QStringLiteral("ObjectTypes"), organizes, ns0(61));
    RoDidiNode* variableTypes =
        child(types, RoDidiNode::Object, ns0(89), QStringLiteral("VariableTypes"), organizes, ns0(61));
    RoDidiNode* dataTypes = child(types, RoDidiNode::Object, ns0(90), QStringLiteral("DataTypes"), organizes, ns0(61));
    RoDidiNode* referenceTypes =
        child(types, RoDidiNode::Object, ns0(91), QStringLiteral("ReferenceTypes"), organizes, ns0(61));
    reference(objectTypes, baseObjectType, organizes);
    reference(referenceTypes, findNode(ns0(31)), organizes);

    RoDidiNode* baseVariableType = node(RoDidiNode::VariableType, ns0(62), QStringLiteral("BaseVariableType"));
    reference(variableTypes, baseVariableType, organizes);
    // 63 is created before 69 and 72, which are placed below it; 68 goes directly below 62.
    subtype(ns0(62), node(RoDidiNode::VariableType, ns0(63), QStringLiteral("BaseDataVariableType")));
    subtype(ns0(62), node(RoDidiNode::VariableType, ns0(68), QStringLiteral("PropertyType")));
    subtype(ns0(63), node(RoDidiNode::VariableType, ns0(69), QStringLiteral("DataTypeDescriptionType")));
    subtype(ns0(63), node(RoDidiNode::VariableType, ns0(72), QStringLiteral("DataTypeDictionaryType")));

    // The rules have no parent: no reference leads to them from Root, and they are reached by id,
    // as declaration() does with its modelling rule.
    for (auto rule : {std::pair<quint32, const char*>{78, "Mandatory"},
                      {80, "Optional"},
                      {11508, "OptionalPlaceholder"},
                      {11510, "MandatoryPlaceholder"}})
        child(nullptr, RoDidiNode::Object, ns0(rule.first), QString::fromLatin1(rule.second), UaNodeId(), ns0(77));

    RoDidiNode* baseDataType = node(RoDidiNode::DataType, ns0(24), QStringLiteral("BaseDataType"));
    reference(dataTypes, baseDataType, organizes);
    // Each supertype stands before its subtypes, because the loop below creates and links one row
    // at a time. Byte, for example, needs UInteger (28), which needs Number (26), which needs
    // BaseDataType (24), created above. A new row goes after the row of its supertype.
    const struct
    {
        quint32 id;
        const char* name;
        quint32 supertype;
    } dataTypeList[] = {
        {22, "Structure", 24},   {29, "Enumeration", 24}, {1, "Boolean", 24},        {26, "Number", 24},
        {28, "UInteger", 26},    {27, "Integer", 26},     {3, "Byte", 28},           {5, "UInt16", 28},
        {7, "UInt32", 28},       {9, "UInt64", 28},       {6, "Int32", 27},          {12, "String", 24},
        {15, "ByteString", 24},  {30, "Image", 15},       {2000, "ImageBMP", 30},    {2001, "ImageGIF", 30},
        {2002, "ImageJPG", 30},  {2003, "ImagePNG", 30},  {12756, "Union", 22},      {12755, "OptionSet", 22},
    };
    for (const auto& type : dataTypeList)
        subtype(ns0(type.supertype), node(RoDidiNode::DataType, ns0(type.id), QString::fromLatin1(type.name)));
}

QStringList rowTexts(const QAbstractItemModel& model, const QModelIndex& parent)
{
    QStringList texts;
    // Does not fetch, so a parent whose children are still pending gives an empty list.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QString text = model.index(row, 0, parent).data().toString();
        texts.append(text.isEmpty() ? QStringLiteral("-") : text);
    }
    return texts;
}

QModelIndex childRow(QAbstractItemModel& model, const QModelIndex& parent, const QString& name)
{
    // A lazy model reports no rows for a parent until it is fetched, and the search would miss the
    // name. If several rows share the text, the first one wins.
    if (model.canFetchMore(parent))
        model.fetchMore(parent);
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (index.data().toString() == name)
            return index;
    }
    return QModelIndex();
}

QModelIndex pathRow(QAbstractItemModel& model, const QString& path)
{
    QModelIndex current;
    for (const QString& name : path.split(QLatin1Char('/'))) {
        current = childRow(model, current, name);
        if (!current.isValid())
            return current;
    }
    // The loop fetches the parents on the way but not the row it ends at. For "Root/Types" it
    // fetches the top and Root; this call loads the children of Types, so that the caller can read
    // them at once.
    if (model.canFetchMore(current))
        model.fetchMore(current);
    return current;
}

void expandAll(QAbstractItemModel& model, const QModelIndex& parent, int depth)
{
    struct Pending
    {
        QModelIndex index;
        int depth;
    };
    QList<Pending> stack{{parent, 0}};
    while (!stack.isEmpty()) {
        const Pending pending = stack.takeLast();
        // The starting parent has depth 0. A depth of 1 fetches its rows but not theirs, and 0
        // fetches nothing. The limit also ends the walk in a model whose rows repeat without end.
        if (pending.depth >= depth)
            continue;
        if (model.canFetchMore(pending.index))
            model.fetchMore(pending.index);
        for (int row = 0; row < model.rowCount(pending.index); ++row)
            stack.append({model.index(row, 0, pending.index), pending.depth + 1});
    }
}

int itemCount(const UaInformationModel& model)
{
    int count = 0;
    // Walks the items themselves and not the model's rows, so nothing is fetched and the count
    // shows how much has been loaded so far.
    QList<const UaInformationModelNode*> stack{model.rootItem()};
    while (!stack.isEmpty()) {
        const UaInformationModelNode* item = stack.takeLast();
        ++count;
        for (const UaInformationModelNode* c : item->children())
            stack.append(c);
    }
    return count;
}

} // namespace TreeFixture
