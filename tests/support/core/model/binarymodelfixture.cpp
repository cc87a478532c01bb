/*
 * Builds a small address space with one rich model namespace, takes that namespace away again, and
 * reads and writes raw files, so that a test can build, store, unload and compare. The functions
 * work on process-wide state: the node registry, the namespace table, the users and groups and the
 * records kept per namespace index. A reset comes first, because the model hangs its nodes under
 * base nodes that must already exist. The index buildRichModel returns is the one unloadNamespace
 * takes.
 */
#include "binarymodelfixture.h"

#include "namespacefixture.h"

#include "core/model/modelcontentinformation.h"
#include "core/model/modelinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodeaccessinfo.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/usermanagerment.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/namespacetable.h"
#include "documentation/nodedocumentation.h"

#include <QDomDocument>
#include <QFile>

namespace BinaryModelFixture {

// Nodes are only part of the shared state. Model information, extensions, default access, users,
// groups and dictionary namespaces live outside them and are cleared one by one, or a test would
// see what an earlier one left.
void resetToEmpty()
{
    NamespaceFixture::reset();
    clearModelInformation();
    clearModelExtensionsAndDefaultAccessInfo();
    UserManagerment::deleteInstances();
    dictionaryNamespaces().clear();
}

void resetToBase()
{
    resetToEmpty();
    NamespaceFixture::buildBaseModel();
    // The built-in DataTypes the models name, so that no repair touches them.
    const struct {
        quint32 id;
        const char* name;
    } dataTypes[] = {{6, "Int32"}, {11, "Double"}, {12, "String"}, {17, "NodeId"}, {21, "LocalizedText"}};
    // Each entry becomes a DataType node that is then linked below ns0(24). For example {6,
    // "Int32"} gives the node ns0(6), which the Counters variable later names as its DataType.
    for (const auto& type : dataTypes) {
        NamespaceFixture::makeNode(RoDidiNode::DataType, NamespaceFixture::ns0(type.id), QString::fromLatin1(type.name));
        NamespaceFixture::addSubtype(NamespaceFixture::ns0(24), NamespaceFixture::ns0(type.id));
    }
}

namespace {

// Parses with namespace processing on, so an xmlns attribute becomes the element's namespace. The
// returned node is the document itself, not its root element, and it keeps the parsed tree alive
// after the local variable is gone. The parse result is not checked, so the text must be well
// formed.
QDomNode fragment(const QString& text)
{
    QDomDocument document;
    document.setContent(text, true);
    return document;
}

RoDidiNode* make(int nodeClass, quint16 ns, quint32 id, const QString& name)
{
    return NamespaceFixture::makeNode(nodeClass, UaNodeId(id, ns), name);
}

} // namespace

// Fills the namespace of this URI with one example of many node classes, value kinds and
// model-level records, and returns its index. The base nodes must be in place before the call.
quint16 buildRichModel(const QString& uri)
{
    // A URI already in the table keeps its index, so building again after an unload lands in the
    // same namespace. Only an unknown URI is added.
    int index = namespaceIndex(uri);
    if (index < 0)
        index = addNamespace(uri);
    const quint16 ns = quint16(index);
    using NamespaceFixture::ns0;

    RoDidiNode* type = make(RoDidiNode::ObjectType, ns, 1001, QStringLiteral("MachineType"));
    NamespaceFixture::addSubtype(ns0(NamespaceFixture::BaseObjectType), type->nodeId());
    type->setIsAbstract(true);
    RoDidiNode* speedDeclaration = NamespaceFixture::addDeclaration(
        type, RoDidiNode::Variable, UaNodeId(6001u, ns), QStringLiteral("Speed"), StandardIds::hasComponent(),
        ns0(NamespaceFixture::BaseDataVariableType), ns0(NamespaceFixture::Mandatory));
    speedDeclaration->setDataType(UaNodeId(11u, 0));
    speedDeclaration->setValueRank(-1);
    // The declaration holds 2.5 while the machine's own Speed below holds 12.5, so a mix-up of the
    // two values shows in a comparison.
    speedDeclaration->setValue(UaValue(2.5));
    RoDidiNode* start = NamespaceFixture::addDeclaration(type, RoDidiNode::Method, UaNodeId(7001u, ns),
                                                         QStringLiteral("Start"), StandardIds::hasComponent(),
                                                         ns0(NamespaceFixture::BaseObjectType),
                                                         ns0(NamespaceFixture::Mandatory));
    start->setExecutable(true);

    RoDidiNode* machine = make(RoDidiNode::Object, ns, 5001, QStringLiteral("Machine1"));
    machine->addForwardReference(type->nodeId(), StandardIds::hasTypeDefinition());
    // The result of findNode is used without a null check, so ns0(2253) must exist by now.
    findNode(ns0(2253))->addForwardReference(machine->nodeId(), StandardIds::organizes());
    machine->setEventNotifier(1);
    machine->setDescription(UaLocalizedText(QStringLiteral("The first machine"), QStringLiteral("en")));
    auto* documentation = new NodeDocumentation();
    documentation->setBrief(QStringLiteral("A machine."));
    documentation->setDetails({QStringLiteral("It runs."), QStringLiteral("It stops.")});
    machine->setDocumentation(documentation);
    machine->setExtensions({fragment(QStringLiteral("<Note xmlns=\"urn:notes\">kept</Note>"))});

    RoDidiNode* speed = NamespaceFixture::addDeclaration(machine, RoDidiNode::Variable, UaNodeId(6002u, ns),
                                                         QStringLiteral("Speed"), StandardIds::hasComponent(),
                                                         ns0(NamespaceFixture::BaseDataVariableType), UaNodeId());
    // Ties the instance to the type's Speed, which is why the type is built before the machine.
    speed->setInstanceDeclaration(speedDeclaration);
    speed->setDataType(UaNodeId(11u, 0));
    speed->setValueRank(-1);
    speed->setValue(UaValue(12.5));
    speed->setAccessLevel(3);
    // 3 sets bits 0 and 1, 0x300 sets bits 8 and 9, so the two access levels share no bit and stay
    // distinguishable.
    speed->setAccessLevelEx(0x300);
    speed->setMinimumSamplingInterval(250.0);
    speed->setHistorizing(true);

    // The ids come from the lists at run time and the permissions below store them, so the names
    // must be added first. Another process may hand out other ids for the same names.
    const quint16 operatorId = UserManagerment::users()->add(QStringLiteral("operator"));
    const quint16 adminId = UserManagerment::users()->add(QStringLiteral("admin"));
    const quint16 engineersId = UserManagerment::groups()->add(QStringLiteral("engineers"));
    NodeAccessInfo access;
    access.setSigningRequired(true);
    access.setUserPermissions({AssignedPermissions(Permissions::Readable | Permissions::Writable, operatorId)});
    access.setGroupPermissions({AssignedPermissions(Permissions::Readable, engineersId)});
    access.setOtherPermissions(Permissions(Permissions::Browseable));
    speed->setNodeAccessInfo(access);
    NodeAccessInfo defaultAccess;
    defaultAccess.setUserPermissions({AssignedPermissions(Permissions::All, adminId)});
    setDefaultNodeAccessInfo(ns, defaultAccess);

    // Built with make instead of addDeclaration, so the reference from the machine, the type
    // definition and the model parent are each set by hand.
    RoDidiNode* names = make(RoDidiNode::Variable, ns, 6003, QStringLiteral("Names"));
    machine->addForwardReference(names->nodeId(), StandardIds::hasProperty());
    names->addForwardReference(ns0(NamespaceFixture::PropertyType), StandardIds::hasTypeDefinition());
    names->setModelParent(machine);
    names->setDataType(UaNodeId(12u, 0));
    names->setValueRank(1);
    // Matches the two strings of the value below.
    names->setArrayDimensions({2});
    UaValue texts;
    texts.setStringArray({QStringLiteral("north"), QStringLiteral("south")});
    names->setValue(texts);

    RoDidiNode* label = make(RoDidiNode::Variable, ns, 6004, QStringLiteral("Label"));
    machine->addForwardReference(label->nodeId(), StandardIds::hasProperty());
    label->addForwardReference(ns0(NamespaceFixture::PropertyType), StandardIds::hasTypeDefinition());
    label->setModelParent(machine);
    label->setDataType(UaNodeId(21u, 0));
    label->setValue(UaValue(UaLocalizedText(QStringLiteral("Presse"), QStringLiteral("de"))));

    RoDidiNode* target = make(RoDidiNode::Variable, ns, 6005, QStringLiteral("Target"));
    machine->addForwardReference(target->nodeId(), StandardIds::hasProperty());
    target->addForwardReference(ns0(NamespaceFixture::PropertyType), StandardIds::hasTypeDefinition());
    target->setModelParent(machine);
    target->setDataType(UaNodeId(17u, 0));
    // The value itself carries this namespace's index, so it points at the machine only as long as
    // that index is right for the table in use.
    target->setValue(UaValue(UaNodeId(5001u, ns)));
    UaValue counts;
    counts.setInt32Array({1, -2, 3});

    RoDidiNode* counters = make(RoDidiNode::Variable, ns, 6006, QStringLiteral("Counters"));
    machine->addForwardReference(counters->nodeId(), StandardIds::hasComponent());
    counters->addForwardReference(ns0(NamespaceFixture::BaseDataVariableType), StandardIds::hasTypeDefinition());
    counters->setModelParent(machine);
    counters->setDataType(UaNodeId(6u, 0));
    counters->setValueRank(1);
    counters->setValue(counts);

    RoDidiNode* feeds = make(RoDidiNode::ReferenceType, ns, 4001, QStringLiteral("FeedsInto"));
    NamespaceFixture::addSubtype(ns0(32), feeds->nodeId());
    feeds->setInverseName(UaLocalizedText(QStringLiteral("IsFedBy"), QString()));
    // A second reference from the machine to Counters, beside hasComponent. Its type is a node of
    // this same model, so the two references differ only by type.
    machine->addForwardReference(counters->nodeId(), feeds->nodeId());

    // The cast is unchecked and relies on makeNode creating a UaDataType for this node class.
    auto* structure = static_cast<UaDataType*>(make(RoDidiNode::DataType, ns, 3001, QStringLiteral("Setpoint")));
    NamespaceFixture::addSubtype(ns0(22), structure->nodeId());
    auto* definition = new DaStructure();
    definition->setName(UaQualifiedName(QStringLiteral("Setpoint"), ns));
    auto* value = new DaField(QStringLiteral("Value"));
    value->setDataTypeId(UaNodeId(11u, 0));
    definition->addChild(value);
    auto* unit = new DaField(QStringLiteral("Unit"));
    unit->setDataTypeId(UaNodeId(12u, 0));
    // Value stays as created and only Unit is marked optional, so the definition covers both kinds
    // of field.
    unit->setOptional(true);
    definition->addChild(unit);
    structure->setDefinition(definition);

    RoDidiNode* view = make(RoDidiNode::View, ns, 8001, QStringLiteral("Overview"));
    view->setContainsNoLoops(true);
    view->addForwardReference(machine->nodeId(), StandardIds::organizes());

    addModelExtensions(ns, {fragment(QStringLiteral("<ModelNote xmlns=\"urn:notes\">whole model</ModelNote>"))});
    ModelInformation information;
    // The three versions differ (1.2.3, 1.5.0, 1.4.1), so swapped fields cannot go unnoticed.
    information.setModelerVersionOfCreation(VersionNumber(1, 2, 3));
    information.setModelerVersionCurrent(VersionNumber(1, 5, 0));
    information.setModelerVersionXmlImport(VersionNumber(1, 4, 1));
    // Given in UTC, so the moment does not depend on the time zone of the machine running the
    // test.
    information.setCreationDate(QDateTime(QDate(2024, 3, 1), QTime(8, 30), Qt::UTC));
    information.setCreationMode(ModelInformation::XmlForeign);
    setModelInformation(ns, information);
    return ns;
}

// Removes the nodes of one namespace and its model-level records. It makes no call that drops the
// URI from the namespace table or removes users and groups.
void unloadNamespace(quint16 ns)
{
    // Nodes are collected before any is deleted, since deletion may change the registry under the
    // iterator. QPointer turns null when its node is destroyed, so one that went along with an
    // earlier node is skipped below instead of being deleted twice.
    QList<QPointer<RoDidiNode>> nodes;
    const NodeRegistry& registry = nodeRegistry();
    // Relies on keys being sorted by namespace first: the walk starts at the numeric id 0 of ns
    // and stops at the first key of another namespace.
    for (auto it = registry.lowerBound(UaNodeId(0u, ns)); it != registry.constEnd(); ++it) {
        if (it.key().namespaceIndex() != ns)
            break;
        nodes.append(it.value());
    }
    for (const QPointer<RoDidiNode>& node : std::as_const(nodes)) {
        if (node)
            delete node.data();
    }
    removeModelExtensions(ns);
    removeDefaultNodeAccessInfo(ns);
    removeModelInformation(ns);
}

// A file that cannot be opened gives an empty array, the same result as an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Replaces the old content: 3 bytes written over a 10-byte file leave 3. True needs both a
// successful open and a full-length write, so an empty array also succeeds, with 0 equal to 0.
bool writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace BinaryModelFixture
