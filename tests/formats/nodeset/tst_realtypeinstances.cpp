// Instances of the published types: the base model and DI are loaded from
// their NodeSet2 files, instances of DeviceType, ConfigurableObjectType and
// FileDirectoryType are created, and DI's DeviceType is changed under them.

#include "instancefixture.h"
#include "namespacefixture.h"
#include "tracecapture.h"

#include "core/model/declarationlookups.h"
#include "core/model/declarationreferences.h"
#include "core/model/istantiator.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/namespaceediting.h"
#include "core/model/noderegistry.h"
#include "core/model/placeholderqueries.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/xmlmodelinput.h"
#include "shippedmodels.h"

#include "testmain.h"

#include <QtTest>

#include <algorithm>
#include <memory>

using InstanceFixture::child;
using InstanceFixture::childAt;
using InstanceFixture::childNames;
using InstanceFixture::linkType;
using NamespaceFixture::ns0;

namespace {

// The index of this namespace depends on the load order, so the cases look it up through m_di and
// never write it as a number.
const QString DiUri = QStringLiteral("http://opcfoundation.org/UA/DI/");
const QString TestUri = QStringLiteral("urn:test:devices");
// Registered by deviceTypeChangedUnderInstances() alone, whose edit hook refuses changes in it.
const QString LockedUri = QStringLiteral("urn:test:locked");

// DI NodeIds (namespace 1 of the file).
const quint32 TopologyElementType = 1001;
// These are bare numbers without a namespace; diId() and di() pair them with the m_di of the
// current load.
const quint32 DeviceType = 1002;
const quint32 ConfigurableObjectType = 1004;
const quint32 FunctionalGroupType = 1005;
const quint32 ConnectionPointType = 6308;
const quint32 ComponentType = 15063;

// The numbers from here on belong to namespace 0 and go through ns0(), not through diId().
const quint32 ObjectsFolder = 85;
const quint32 FileDirectoryType = 13353;
const quint32 FileType = 11575;

// Takes its list by value, so the caller's list keeps its order. It serves the checks in which the
// order of the children does not matter.
QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// One line per node below the instance (and the instance itself): BrowseName
// path, NodeId, TypeDefinition, link to the parent, Value and the forward
// references; for comparing a whole tree before and after an operation.
void describe(const RoDidiNode* node, const QString& path, QStringList& lines)
{
    // The strings go into one arg() call, which fills the places in a single pass. With chained
    // calls, a value that itself contains text such as "%3" would be filled in again by the next
    // call.
    lines.append(QStringLiteral("%1 %2 td=%3 dt=%4 v=%5 refs=%6")
                     .arg(path, node->nodeId().toString(), node->typeDefinitionId().toString(),
                          node->dataType().toString(), node->value().toString(),
                          InstanceFixture::forwardReferences(node).join(QLatin1Char(','))));
    // A node's line comes before those of its children, and the children follow in the order of
    // childNames(). A mere change of order therefore also makes two descriptions differ.
    for (const QString& name : childNames(node)) {
        const RoDidiNode* c = child(node, name);
        describe(c, path + QLatin1Char('/') + name, lines);
    }
}

// Targets of the node's forward references of that type, by BrowseName name.
QStringList targetsOf(const RoDidiNode* node, quint32 referenceType)
{
    // Keeps the order of the references and any duplicates, so comparing with a one-element list
    // also proves that the link was not made twice.
    QStringList result;
    for (const QPointer<UaReference>& r : node->references()) {
        // The list also holds references that arrive at the node, hence the test of the source.
        // Entries whose reference is gone or whose target is not resolved are passed over.
        if (r && r->source().data() == node && r->referenceTypeId() == ns0(referenceType) && r->target())
            result.append(r->target()->browseName().name());
    }
    return result;
}

// The paths start at the node's own BrowseName, and each line carries the NodeId. A child that was
// deleted and made again under another number therefore shows up, even if everything else about it
// is equal.
QStringList tree(const RoDidiNode* node)
{
    QStringList lines;
    describe(node, node->browseName().name(), lines);
    return lines;
}

} // namespace

// Qt Test runs the private slots in order of declaration, with init() before each case and before
// each data row. The cases share the loaded models, so init() normally reloads them, and a case
// can change types and instances freely without undoing it.
class TestRealTypeInstances : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void mandatoryChildrenOfDevice_data();
    void mandatoryChildrenOfDevice();
    void allChildrenOfDevice();
    void declarationsInsideAType();
    void configurableObjectPlaceholders_data();
    void configurableObjectPlaceholders();
    void placeholderQueries_data();
    void placeholderQueries();
    void organizedPlaceholdersAreNotCreated();
    void declarationReferencesOfAnAlarm();
    void deviceTypeChangedUnderInstances();
    void retypedToSupertype();

private:
    // Replaces everything that is loaded and sets m_ns and m_di anew. Nodes and NodeIds have to be
    // looked up again after it.
    void load(bool testNamespaceFirst);
    RoDidiNode* di(quint32 id) const { return findNode(UaNodeId(id, m_di)); }
    UaNodeId diId(quint32 id) const { return UaNodeId(id, m_di); }
    // The declaration of the DI type with that BrowseName name.
    RoDidiNode* declaration(quint32 typeId, const QString& name) const { return child(di(typeId), name); }

    // Index of TestUri, in which most cases create their instances; m_di is the index of DiUri.
    // Both belong to the last load(), and which of them is larger depends on its argument.
    quint16 m_ns = 0;
    quint16 m_di = 0;
    // True until the first init(), which then uses the models that initTestCase() has already
    // loaded instead of loading them twice.
    bool m_firstLoad = true;
    // Whether the case before this one left the models untouched, so that the next row of the same
    // kind can go on using them.
    bool m_lastOnlyAsked = false;
    bool m_testNamespaceFirst = false;
};

void TestRealTypeInstances::initTestCase()
{
    // m_firstLoad stays true here, which is what makes the first init() skip its own load.
    load(false);
}

void TestRealTypeInstances::cleanupTestCase()
{
    // init() clears the hook before each case, but none follows the last one. If
    // deviceTypeChangedUnderInstances() is run alone, its hook would otherwise still be set while
    // the models are reset.
    setCanEditNamespaceHook(nullptr);
    NamespaceFixture::reset();
}

void TestRealTypeInstances::init()
{
    // Every case starts from freshly loaded models; the type-change cases
    // change DI itself. The rows of a case that only asks share one load.
    const bool onlyAsks = qstrcmp(QTest::currentTestFunction(), "placeholderQueries") == 0;
    // The first row of placeholderQueries() loads, since the case before it was of another kind.
    // The second row finds both flags true and skips the load, and the case after the last row
    // loads again because onlyAsks is false.
    if (!m_firstLoad && !(onlyAsks && m_lastOnlyAsked))
        load(false);
    m_firstLoad = false;
    // Set after the decision above, which needs the value of the previous case; this one is for
    // the next init().
    m_lastOnlyAsked = onlyAsks;
    setCanEditNamespaceHook(nullptr);
}

void TestRealTypeInstances::load(bool testNamespaceFirst)
{
    // Without the reset, the namespaces of the previous load would keep their indices, and
    // testNamespaceFirst could not change the order.
    NamespaceFixture::reset();
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"))));
    // A namespace gets its index when it is added, so adding TestUri before the DI import makes
    // m_ns smaller than m_di. Adding it afterwards makes it larger.
    if (testNamespaceFirst)
        addNamespace(TestUri);
    // DI comes after the base model because its types derive from types in namespace 0 and refer
    // to them.
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("DI/Opc.Ua.Di.NodeSet2.xml"))));
    if (!testNamespaceFirst)
        addNamespace(TestUri);
    // Read once both namespaces are registered; neither index is settled before that.
    m_ns = quint16(namespaceIndex(TestUri));
    m_di = quint16(namespaceIndex(DiUri));
    m_testNamespaceFirst = testNamespaceFirst;
    // Shows that the import succeeded and that m_di is the right index; the cases use di() and
    // declaration() without a null check in many places.
    QVERIFY(di(DeviceType));
}

void TestRealTypeInstances::mandatoryChildrenOfDevice_data()
{
    // The ids stand in the order of the expected child names in the case, so the first belongs to
    // DeviceManual and the last to SoftwareRevision.
    QTest::addColumn<bool>("testNamespaceFirst");
    QTest::addColumn<QList<quint32>>("childIds");

    // Above DI the children take the instance's namespace, counted from the
    // Variable start; below it they take DI's, and its first free numbers.
    QTest::newRow("instance namespace above DI's")
        << false << QList<quint32>{6001, 6002, 6003, 6004, 6005, 6006, 6007, 6008};
    // The list jumps from 6016 to 6018 because a number already in use in DI is passed over. These
    // ids therefore depend on the content of the shipped DI file and may shift when that file is
    // replaced.
    QTest::newRow("instance namespace below DI's")
        << true << QList<quint32>{6015, 6016, 6018, 6019, 6020, 6021, 6022, 6023};
}

void TestRealTypeInstances::mandatoryChildrenOfDevice()
{
    QFETCH(bool, testNamespaceFirst);
    QFETCH(QList<quint32>, childIds);
    // init() has loaded with DI first, which suits the first row. The second row needs the other
    // order and has to reload before any node pointer is fetched.
    if (testNamespaceFirst)
        load(true);

    RoDidiNode* objects = findNode(ns0(ObjectsFolder));
    RoDidiNode* device = nullptr;
    {
        // The block ends the Istantiator's life before the checks, so they see the state after its
        // destructor has run. The other cases do the same.
        Istantiator istantiator;
        // The flag false leaves out Optional declarations. The null NodeId leaves the choice of
        // the reference type to createInstance(), which links the device to the Objects folder
        // with Organizes, as checked below.
        device = istantiator.createInstance(objects, diId(DeviceType), m_ns, false, UaNodeId());
    }
    QVERIFY(device);
    // The instance itself gets a number in m_ns in both rows; just the namespace of its properties
    // changes between them.
    QCOMPARE(device->nodeId(), UaNodeId(5001u, m_ns));
    QCOMPARE(device->nodeClass(), RoDidiNode::Object);
    QCOMPARE(device->browseName(), UaQualifiedName(QStringLiteral("DeviceType"), m_di));
    QCOMPARE(device->displayName().text(), QStringLiteral("DeviceType"));
    QCOMPARE(device->typeDefinitionId(), diId(DeviceType));
    QCOMPARE(linkType(objects, device), StandardIds::organizes());
    // The folder organizes the device but does not own it. The properties, in contrast, have the
    // device as their model parent.
    QVERIFY(!device->hasModelParent());

    // Only DeviceType's Mandatory properties; ComponentType and
    // TopologyElementType declare nothing Mandatory. Forward references stand
    // in DisplayName order, and the NodeIds are handed out in that order.
    const QStringList expected{"DeviceManual", "DeviceRevision", "HardwareRevision", "Manufacturer",
                               "Model",        "RevisionCounter", "SerialNumber",    "SoftwareRevision"};
    QCOMPARE(childNames(device), expected);
    // With DI loaded first, m_ns is larger and the children are numbered from 6001 in it. With
    // TestUri first, m_di is larger and they take 6015 and the following free numbers in DI.
    const quint16 childNs = qMax(m_ns, m_di);
    for (int i = 0; i < expected.size(); ++i) {
        RoDidiNode* c = child(device, expected.at(i));
        // declaration() looks among the children of DeviceType itself, so a non-null result also
        // shows that the property is declared there and not just inherited.
        RoDidiNode* d = declaration(DeviceType, expected.at(i));
        QVERIFY(d);
        QCOMPARE(c->nodeId(), UaNodeId(childIds.at(i), childNs));
        QCOMPARE(c->nodeClass(), RoDidiNode::Variable);
        QCOMPARE(c->browseName(), UaQualifiedName(expected.at(i), m_di));
        QCOMPARE(c->displayName().text(), expected.at(i));
        QCOMPARE(linkType(device, c), StandardIds::hasProperty());
        QCOMPARE(c->typeDefinitionId(), ns0(NamespaceFixture::PropertyType));
        QCOMPARE(c->dataType(), d->dataType());
        // A modelling rule belongs to a declaration inside a type. The instance gets no copy of it
        // and keeps the connection through instanceDeclaration() instead.
        QVERIFY2(!c->hasModellingRule(), qPrintable(expected.at(i)));
        QCOMPARE(c->instanceDeclaration().data(), d);
        // The two links point different ways: instanceDeclaration() leads to the node in the type,
        // modelParent() to the owner within the instance.
        QCOMPARE(c->modelParent().data(), device);
        QVERIFY(childNames(c).isEmpty());
    }
}

void TestRealTypeInstances::allChildrenOfDevice()
{
    RoDidiNode* device = nullptr;
    {
        Istantiator istantiator;
        // Without a parent node the device is linked to nothing above it. The flag true brings in
        // the Optional declarations and the placeholders as well.
        device = istantiator.createInstance(nullptr, diId(DeviceType), m_ns, true, UaNodeId());
    }
    QVERIFY(device);

    // Every aggregated declaration of the type and of its supertypes, once per
    // BrowseName, placeholders included at the top level.
    const QStringList own{"<CPIdentifier>", "DeviceClass", "DeviceHealth", "DeviceHealthAlarms",
                          "DeviceManual", "DeviceRevision", "DeviceTypeImage", "Documentation",
                          "HardwareRevision", "ImageSet", "Manufacturer", "ManufacturerUri",
                          "Model", "ProductCode", "ProductInstanceUri", "ProtocolSupport",
                          "RevisionCounter", "SerialNumber", "SoftwareRevision"};
    // ComponentType declares more than these two, but DeviceType redeclares the others,
    // Manufacturer among them, so they are counted under its own names.
    const QStringList fromComponentType{"AssetId", "ComponentName"};
    const QStringList fromTopologyElementType{"<GroupIdentifier>", "Identification", "Lock", "MethodSet",
                                              "ParameterSet"};
    // The lists hold 19, 2 and 5 names, together the 26 that placeholderQueries() expects for
    // DeviceType. A declaration made twice for one BrowseName would raise the number and fail
    // here.
    QCOMPARE(sorted(childNames(device)), sorted(own + fromComponentType + fromTopologyElementType));

    // A redeclared property is made from the nearest declaration.
    QCOMPARE(child(device, QStringLiteral("Manufacturer"))->instanceDeclaration().data(),
             declaration(DeviceType, QStringLiteral("Manufacturer")));
    QCOMPARE(child(device, QStringLiteral("AssetId"))->instanceDeclaration().data(),
             declaration(ComponentType, QStringLiteral("AssetId")));
    QCOMPARE(child(device, QStringLiteral("Lock"))->instanceDeclaration().data(),
             declaration(TopologyElementType, QStringLiteral("Lock")));

    // Objects are numbered depth first: the type's own declarations in
    // DisplayName order, then TopologyElementType's.
    const QList<QPair<QString, quint32>> objects{
        {"<CPIdentifier>", 5002},  {"<CPIdentifier>/NetworkAddress", 5003}, {"DeviceHealthAlarms", 5004},
        {"DeviceTypeImage", 5005}, {"Documentation", 5006},                  {"ImageSet", 5007},
        {"ProtocolSupport", 5008}, {"<GroupIdentifier>", 5009},              {"Identification", 5010},
        {"Lock", 5011},            {"MethodSet", 5012},                      {"ParameterSet", 5013}};
    // The device holds 5001, so "<CPIdentifier>" gets 5002 and its child NetworkAddress 5003
    // before the sibling DeviceHealthAlarms gets 5004. The placeholders checked further down, such
    // as DeviceTypeImage/<ImageIdentifier>, leave no gap in this sequence.
    for (const auto& [path, id] : objects) {
        RoDidiNode* c = childAt(device, path);
        QVERIFY2(c, qPrintable(path));
        QCOMPARE(c->nodeId(), UaNodeId(id, m_ns));
        QCOMPARE(c->nodeClass(), RoDidiNode::Object);
    }
    QCOMPARE(childAt(device, QStringLiteral("<CPIdentifier>"))->typeDefinitionId(), diId(ConnectionPointType));
    QCOMPARE(childAt(device, QStringLiteral("Lock"))->typeDefinitionId(), diId(6388));

    // Below the top level: Mandatory and, outside types, MandatoryPlaceholder
    // declarations are created; the Optional ones only with the flag, which is
    // set here.
    for (const QString& path : {QStringLiteral("DeviceTypeImage/<ImageIdentifier>"),
                                QStringLiteral("Documentation/<DocumentIdentifier>"),
                                QStringLiteral("ImageSet/<ImageIdentifier>"),
                                QStringLiteral("ProtocolSupport/<ProtocolSupportIdentifier>"),
                                QStringLiteral("ParameterSet/<ParameterIdentifier>")}) {
        RoDidiNode* c = childAt(device, path);
        QVERIFY2(c, qPrintable(path));
        // The node has no rule of its own, so isMandatoryPlaceholder() must find its answer beyond
        // the node. A version that read just the node's own rule would fail on the next line.
        QVERIFY(!c->hasModellingRule());
        QVERIFY(isMandatoryPlaceholder(c));
        QVERIFY(!isOptionalPlaceholder(c));
    }
    // The counterpart to the loop: "<CPIdentifier>" is declared with the rule OptionalPlaceholder,
    // and the instance made from it still counts as such.
    QVERIFY(isOptionalPlaceholder(child(device, QStringLiteral("<CPIdentifier>"))));

    // The lock's Mandatory properties and methods, numbered as Methods, each
    // with its argument lists taken over from the declaration.
    RoDidiNode* lock = child(device, QStringLiteral("Lock"));
    // Four of the eight are Methods. These are numbered in their own series, so RenewLock gets
    // 7004 although it is the eighth name.
    QCOMPARE(childNames(lock), (QStringList{"BreakLock", "ExitLock", "InitLock", "Locked", "LockingClient",
                                            "LockingUser", "RemainingLockTime", "RenewLock"}));
    const QList<QPair<QString, quint32>> methods{
        {"BreakLock", 7001}, {"ExitLock", 7002}, {"InitLock", 7003}, {"RenewLock", 7004}};
    for (const auto& [name, id] : methods) {
        RoDidiNode* method = child(lock, name);
        QCOMPARE(method->nodeClass(), RoDidiNode::Method);
        QCOMPARE(method->nodeId(), UaNodeId(id, m_ns));
        QCOMPARE(linkType(lock, method), StandardIds::hasComponent());
    }
    RoDidiNode* initLock = child(lock, QStringLiteral("InitLock"));
    QCOMPARE(childNames(initLock), (QStringList{"InputArguments", "OutputArguments"}));
    RoDidiNode* inputArguments = child(initLock, QStringLiteral("InputArguments"));
    // The path runs through the Lock declared in TopologyElementType, because the nested nodes of
    // that declaration are what the instance's nodes are made from.
    RoDidiNode* declared = childAt(di(TopologyElementType), QStringLiteral("Lock/InitLock/InputArguments"));
    QVERIFY(declared);
    // If the declaration had no value, the comparison below would hold for two null values and
    // prove nothing about copying.
    QVERIFY(!declared->value().isNull());
    QCOMPARE(inputArguments->value(), declared->value());
    // The BrowseName is taken over with its namespace 0, while the NodeId is new and lies in the
    // instance's namespace.
    QCOMPARE(inputArguments->browseName(), UaQualifiedName(QStringLiteral("InputArguments"), 0));
    QCOMPARE(inputArguments->nodeId().namespaceIndex(), m_ns);
    QCOMPARE(inputArguments->instanceDeclaration().data(), declared);
    QCOMPARE(inputArguments->modelParent().data(), initLock);
}

void TestRealTypeInstances::declarationsInsideAType()
{
    RoDidiNode* pumpType = NamespaceFixture::makeNode(RoDidiNode::ObjectType, UaNodeId(1001u, m_ns),
                                                      QStringLiteral("PumpType"));
    // As a subtype of DeviceType, PumpType inherits the declarations that are copied into it
    // below.
    NamespaceFixture::addSubtype(diId(DeviceType), pumpType->nodeId());
    RoDidiNode* device = nullptr;
    RoDidiNode* image = declaration(DeviceType, QStringLiteral("DeviceTypeImage"));
    RoDidiNode* lock = declaration(TopologyElementType, QStringLiteral("Lock"));
    {
        Istantiator istantiator;
        // The fourth argument is true where the parent is a type and false where it is an
        // instance. It decides whether the copy keeps its modelling rule and whether a
        // MandatoryPlaceholder below it is created.
        istantiator.createChild(pumpType, image, StandardIds::hasComponent(), true, false);
        istantiator.createChild(pumpType, lock, StandardIds::hasComponent(), true, false);
        // Created without the optional flag, so the Optional DeviceTypeImage is missing until the
        // next call adds it.
        device = istantiator.createInstance(nullptr, diId(DeviceType), m_ns, false, UaNodeId());
        // The children-check dialog's call for a ticked declaration.
        istantiator.createChild(device, image, StandardIds::hasComponent(), false, false);
    }

    // Inside the type the copies are declarations themselves: they carry the
    // rule, and the MandatoryPlaceholder below is not instantiated.
    RoDidiNode* typeImage = child(pumpType, QStringLiteral("DeviceTypeImage"));
    QVERIFY(typeImage);
    // The rule is copied as it is: Optional for DeviceTypeImage, and Mandatory for the children of
    // Lock checked below.
    QCOMPARE(typeImage->modellingRuleId(), ns0(NamespaceFixture::Optional));
    QCOMPARE(typeImage->typeDefinitionId(), ns0(InstanceFixture::FolderType));
    QVERIFY(childNames(typeImage).isEmpty());
    RoDidiNode* typeLock = child(pumpType, QStringLiteral("Lock"));
    QCOMPARE(childNames(typeLock).size(), 8);
    for (const QString& name : childNames(typeLock))
        QCOMPARE(child(typeLock, name)->modellingRuleId(), ns0(NamespaceFixture::Mandatory));
    // Goes one level deeper than the loop, to show that the rule is also copied for the arguments
    // of a method.
    QCOMPARE(child(child(typeLock, QStringLiteral("RenewLock")), QStringLiteral("OutputArguments"))
                 ->modellingRuleId(),
             ns0(NamespaceFixture::Mandatory));

    // Outside types the placeholder below is made, and no rule is copied.
    RoDidiNode* instanceImage = child(device, QStringLiteral("DeviceTypeImage"));
    QVERIFY(instanceImage);
    QVERIFY(!instanceImage->hasModellingRule());
    // The same declaration gave no children inside PumpType; here its MandatoryPlaceholder is
    // created, even though the optional flag was not set.
    QCOMPARE(childNames(instanceImage), QStringList{"<ImageIdentifier>"});
    QCOMPARE(instanceImage->modelParent().data(), device);

    // Asking again for a declaration that is there creates nothing.
    const int count = InstanceFixture::nodeCount();
    {
        // A new Istantiator keeps nothing from the first one, so the existing children have to be
        // recognised from the model itself.
        Istantiator istantiator;
        istantiator.createChild(device, image, StandardIds::hasComponent(), false, false);
        istantiator.createChild(pumpType, lock, StandardIds::hasComponent(), true, false);
    }
    // The total also catches a node that was created but linked to nothing, which the check of the
    // child names would miss.
    QCOMPARE(InstanceFixture::nodeCount(), count);
    QCOMPARE(childNames(device).count(QStringLiteral("DeviceTypeImage")), 1);

    // The copy inside the type is in line with LockingServicesType already;
    // its rule-less DefaultInstanceBrowseName is no declaration to make.
    const QStringList lockBefore = tree(typeLock);
    {
        Istantiator istantiator;
        istantiator.updateInstanceDeclaration(typeLock, {});
    }
    // The tree holds NodeIds and references, so children that were deleted and rebuilt under new
    // numbers would fail here even with the count unchanged.
    QCOMPARE(tree(typeLock), lockBefore);
    QCOMPARE(InstanceFixture::nodeCount(), count);
}

void TestRealTypeInstances::configurableObjectPlaceholders_data()
{
    QTest::addColumn<bool>("includeOptional");
    QTest::addColumn<QStringList>("children");
    QTest::addColumn<QList<quint32>>("ids");

    // SupportedTypes gets 5002 here, but 5003 in the next row, where "<ObjectIdentifier>" sorts
    // before it and is numbered first.
    QTest::newRow("Mandatory only") << false << QStringList{"SupportedTypes"} << QList<quint32>{5002};
    QTest::newRow("with the optional flag")
        << true << QStringList{"<ObjectIdentifier>", "SupportedTypes"} << QList<quint32>{5002, 5003};
}

void TestRealTypeInstances::configurableObjectPlaceholders()
{
    QFETCH(bool, includeOptional);
    QFETCH(QStringList, children);
    QFETCH(QList<quint32>, ids);

    RoDidiNode* objects = findNode(ns0(ObjectsFolder));
    RoDidiNode* modules = nullptr;
    {
        Istantiator istantiator;
        // Here the reference type is given, and it replaces the Organizes that
        // mandatoryChildrenOfDevice() gets with a null NodeId.
        modules = istantiator.createInstance(objects, diId(ConfigurableObjectType), m_ns, includeOptional,
                                             StandardIds::hasComponent());
    }
    QVERIFY(modules);
    QCOMPARE(linkType(objects, modules), StandardIds::hasComponent());
    // Compared without sorting, since the ids below are matched to the children by position.
    QCOMPARE(childNames(modules), children);
    for (int i = 0; i < children.size(); ++i)
        QCOMPARE(child(modules, children.at(i))->nodeId(), UaNodeId(ids.at(i), m_ns));
    RoDidiNode* supported = child(modules, QStringLiteral("SupportedTypes"));
    QCOMPARE(supported->typeDefinitionId(), ns0(InstanceFixture::FolderType));
    QCOMPARE(linkType(modules, supported), StandardIds::hasComponent());

    // A module the user adds for the placeholder, under a name of its own and
    // without a link to the declaration, still stands for the placeholder: its
    // type lies below the placeholder's BaseObjectType.
    RoDidiNode* module = nullptr;
    {
        Istantiator istantiator;
        module = istantiator.createInstance(modules, diId(FunctionalGroupType), m_ns, false,
                                            StandardIds::hasComponent());
    }
    // With this name the module can no longer be matched to "<ObjectIdentifier>" by BrowseName,
    // which leaves its type as the clue.
    module->setBrowseName(UaQualifiedName(QStringLiteral("Module1"), m_ns));
    // Sets the owner by hand; through it the module belongs to an instance whose type declares the
    // placeholder.
    module->setModelParent(modules);
    // A precondition of the next check: with a link to the declaration, the type would not have to
    // be looked at.
    QVERIFY(!module->instanceDeclaration());
    QVERIFY(isOptionalPlaceholder(module));
    QVERIFY(!isMandatoryPlaceholder(module));
    // FolderType derives from BaseObjectType too, so a fitting type is not enough. SupportedTypes
    // has a declaration of its own and must not be taken for the placeholder.
    QVERIFY(!isOptionalPlaceholder(supported));
}

void TestRealTypeInstances::placeholderQueries_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<bool>("inDi");
    // The expected result of checkInstanceChildren(); the column after it is that of
    // typeHasOptionalDeclarations().
    QTest::addColumn<bool>("placeholderChildren");
    QTest::addColumn<bool>("optional");
    // "BrowseName name -> TypeDefinition number/rule", sorted.
    QTest::addColumn<QStringList>("placeholders");
    // Aggregated children of the type with the inherited ones.
    QTest::addColumn<int>("aggregated");

    // 11508 is the rule OptionalPlaceholder. The 26 children are the ones that
    // allChildrenOfDevice() finds on an instance, the two placeholders included.
    QTest::newRow("DeviceType") << DeviceType << true << true << true
                                << QStringList{"<CPIdentifier> -> 6308/11508", "<GroupIdentifier> -> 1005/11508"}
                                << 26;
    // "<CPIdentifier>" is declared by DeviceType and is missing here, while "<GroupIdentifier>"
    // comes from the common supertype TopologyElementType.
    QTest::newRow("ComponentType") << ComponentType << true << true << true
                                   << QStringList{"<GroupIdentifier> -> 1005/11508"} << 19;
    // The two children are "<ObjectIdentifier>" and SupportedTypes. A placeholder with an optional
    // rule does not count as an Optional declaration, so the last flag is false.
    QTest::newRow("ConfigurableObjectType") << ConfigurableObjectType << true << true << false
                                            << QStringList{"<ObjectIdentifier> -> 58/11508"} << 2;
    // The four aggregated children are the methods. The two placeholders are organized, so they
    // are reported as placeholders but are not part of that number.
    QTest::newRow("FileDirectoryType") << FileDirectoryType << false << true << false
                                       << QStringList{"<FileDirectoryName> -> 13353/11508",
                                                      "<FileName> -> 11575/11508"}
                                       << 4;
    // The negative case, with neither placeholders nor children. The cast gives the value exactly
    // the type of the column, which Qt Test demands for each value of a row.
    QTest::newRow("FolderType") << quint32(InstanceFixture::FolderType) << false << false << false
                                << QStringList() << 0;
}

void TestRealTypeInstances::placeholderQueries()
{
    QFETCH(quint32, type);
    QFETCH(bool, inDi);
    QFETCH(bool, placeholderChildren);
    QFETCH(bool, optional);
    QFETCH(QStringList, placeholders);
    QFETCH(int, aggregated);

    RoDidiNode* typeNode = inDi ? di(type) : findNode(ns0(type));
    QVERIFY(typeNode);
    QCOMPARE(collectAggregatedChildren(typeNode).size(), aggregated);
    QCOMPARE(checkInstanceChildren(typeNode), placeholderChildren);
    QCOMPARE(typeHasOptionalDeclarations(typeNode), optional);
    // Each key holds a placeholder's declaration and its modelling rule, and the value is the type
    // node it stands for. "<CPIdentifier>" becomes "<CPIdentifier> -> 6308/11508".
    const DeclarationMap map = collectDeclarationChildren(typeNode);
    QStringList found;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QVERIFY(it.key().declaration);
        QVERIFY(it.value());
        found.append(QStringLiteral("%1 -> %2/%3")
                         .arg(it.key().declaration->browseName().name())
                         .arg(it.value()->nodeId().numericIdentifier())
                         .arg(it.key().modellingRule.numericIdentifier()));
    }
    // The map has an order of its own, so the lines found are sorted to match the rows, which are
    // written in sorted order.
    QCOMPARE(sorted(found), placeholders);

    if (type == DeviceType) {
        // Redeclared from ComponentType, and DeviceType's own.
        QVERIFY(hasInheritedDeclaration(typeNode, UaQualifiedName(QStringLiteral("Manufacturer"), m_di)));
        // DeviceHealth is first declared by DeviceType itself, so no supertype offers a
        // declaration of that name.
        QVERIFY(!hasInheritedDeclaration(typeNode, UaQualifiedName(QStringLiteral("DeviceHealth"), m_di)));
        // The map has one entry per BrowseName. For the redeclared Manufacturer it must be
        // DeviceType's node and not the one of ComponentType.
        QCOMPARE(collectAggregatedChildren(typeNode).value(UaQualifiedName(QStringLiteral("Manufacturer"), m_di)),
                 declaration(DeviceType, QStringLiteral("Manufacturer")));
    }
}

void TestRealTypeInstances::organizedPlaceholdersAreNotCreated()
{
    // FileDirectoryType organizes its placeholders; Organizes does not
    // aggregate, so even the optional flag creates only the methods.
    RoDidiNode* directory = nullptr;
    {
        Istantiator istantiator;
        directory = istantiator.createInstance(nullptr, ns0(FileDirectoryType), m_ns, true, UaNodeId());
    }
    QVERIFY(directory);
    QCOMPARE(childNames(directory), (QStringList{"CreateDirectory", "CreateFile", "Delete", "MoveOrCopy"}));
    // Methods and their arguments are counted in separate series, and the arguments run on from
    // one method to the next. Delete has no OutputArguments and takes just 6005, so MoveOrCopy
    // goes on with 6006.
    const QList<QPair<QString, quint32>> ids{{"CreateDirectory", 7001},
                                             {"CreateDirectory/InputArguments", 6001},
                                             {"CreateDirectory/OutputArguments", 6002},
                                             {"CreateFile", 7002},
                                             {"CreateFile/InputArguments", 6003},
                                             {"CreateFile/OutputArguments", 6004},
                                             {"Delete", 7003},
                                             {"Delete/InputArguments", 6005},
                                             {"MoveOrCopy", 7004},
                                             {"MoveOrCopy/InputArguments", 6006},
                                             {"MoveOrCopy/OutputArguments", 6007}};
    for (const auto& [path, id] : ids) {
        RoDidiNode* c = childAt(directory, path);
        QVERIFY2(c, qPrintable(path));
        QCOMPARE(c->nodeId(), UaNodeId(id, m_ns));
        // Checked first because the next line dereferences the declaration to compare the argument
        // lists.
        QVERIFY(c->instanceDeclaration());
        QCOMPARE(c->value(), c->instanceDeclaration()->value());
    }
    QCOMPARE(directory->nodeId(), UaNodeId(5001u, m_ns));
    QCOMPARE(linkType(directory, child(directory, QStringLiteral("Delete"))), StandardIds::hasComponent());
}

void TestRealTypeInstances::declarationReferencesOfAnAlarm()
{
    const quint32 AlarmConditionType = 2915;
    const quint32 HasTrueSubState = 9004;
    const quint32 AlwaysGeneratesEvent = 3065;
    RoDidiNode* alarm = nullptr;
    {
        Istantiator istantiator;
        alarm = istantiator.createInstance(nullptr, ns0(AlarmConditionType), m_ns, false, UaNodeId());
    }
    QVERIFY(alarm);
    // Called after createInstance() has returned, when both ends of a link between two children of
    // the alarm exist.
    propagateInstanceDeclaration(alarm);

    // AlarmConditionType redeclares EnabledState with sub-state links to its
    // own ActiveState (Mandatory) and to SuppressedState and ShelvingState
    // (Optional, not created): the instance links its own ActiveState only.
    RoDidiNode* enabled = child(alarm, QStringLiteral("EnabledState"));
    // 9118 is the EnabledState redeclared by AlarmConditionType. The instance has to be made from
    // it and not from a supertype's declaration, which lacks these sub-state links.
    QCOMPARE(enabled->instanceDeclaration().data(), findNode(ns0(9118)));
    QCOMPARE(targetsOf(enabled, HasTrueSubState), QStringList{"ActiveState"});
    QCOMPARE(child(alarm, QStringLiteral("ActiveState"))->modelParent().data(), alarm);
    // targetsOf() compares names, and the ActiveState in the type has the same name. This loop
    // compares the nodes, so a link that still led to the type's node would fail.
    for (const QPointer<UaReference>& r : enabled->references()) {
        if (r && r->referenceTypeId() == ns0(HasTrueSubState))
            QCOMPARE(r->target().data(), child(alarm, QStringLiteral("ActiveState")));
    }

    // Methods reference the same event types as their declarations.
    const QList<QPair<QString, QString>> events{{"Disable", "AuditConditionEnableEventType"},
                                                {"Enable", "AuditConditionEnableEventType"},
                                                {"AddComment", "AuditConditionCommentEventType"},
                                                {"Acknowledge", "AuditConditionAcknowledgeEventType"}};
    for (const auto& [method, event] : events) {
        RoDidiNode* m = child(alarm, method);
        QVERIFY2(m, qPrintable(method));
        QCOMPARE(targetsOf(m, AlwaysGeneratesEvent), QStringList{event});
    }
    // Enable, Disable and AddComment come from the same supertype and are created, but
    // ConditionRefresh must not appear on the instance.
    QVERIFY(!child(alarm, QStringLiteral("ConditionRefresh")));

    // Propagating again and reapplying the type change nothing.
    const QStringList before = tree(alarm);
    const int count = InstanceFixture::nodeCount();
    // The references were already propagated above, so a second pass that added them again would
    // show up as doubled entries in the tree.
    propagateInstanceDeclaration(alarm);
    {
        Istantiator istantiator;
        istantiator.reapplyTypeDefinition(alarm, {});
    }
    QCOMPARE(tree(alarm), before);
    QCOMPARE(InstanceFixture::nodeCount(), count);
}

void TestRealTypeInstances::deviceTypeChangedUnderInstances()
{
    const quint16 locked = quint16(addNamespace(LockedUri));
    RoDidiNode* device = nullptr;
    RoDidiNode* frozen = nullptr;
    RoDidiNode* port = nullptr;
    {
        Istantiator istantiator;
        // device and frozen are equal instances of one type in two namespaces. The edit hook set
        // below then accounts for any difference in how they are treated.
        device = istantiator.createInstance(nullptr, diId(DeviceType), m_ns, false, UaNodeId());
        frozen = istantiator.createInstance(nullptr, diId(DeviceType), locked, false, UaNodeId());
        // The placeholder is optional and was not created with the flag false, so it is added on
        // its own, as a user would do.
        istantiator.createChild(device, declaration(DeviceType, QStringLiteral("<CPIdentifier>")),
                                StandardIds::hasComponent(), false, false);
    }
    port = child(device, QStringLiteral("<CPIdentifier>"));
    QVERIFY(port);
    // The BrowseName no longer matches the declaration's. A comparison of children and
    // declarations by name alone would take the port for an orphan and delete it.
    port->setBrowseName(UaQualifiedName(QStringLiteral("Port1"), m_ns));
    RoDidiNode* serial = child(device, QStringLiteral("SerialNumber"));
    // A value set by hand shows whether the node was kept, because a re-created one would have the
    // declaration's value.
    serial->setValue(UaValue(QStringLiteral("SN-0042")));
    // A QPointer because this node is expected to be deleted; it turns null then, where a raw
    // pointer would dangle. The nodes that should survive are held by raw pointers.
    QPointer<RoDidiNode> revisionCounter = child(device, QStringLiteral("RevisionCounter"));
    // RevisionCounter is the sixth of the eight Mandatory properties, hence 6006. The number is
    // checked again after the update.
    QCOMPARE(revisionCounter->nodeId(), UaNodeId(6006u, m_ns));
    RoDidiNode* manual = child(device, QStringLiteral("DeviceManual"));
    const QStringList frozenBefore = tree(frozen);

    // DeviceType changes: DeviceClass becomes Mandatory, RevisionCounter gets
    // an unrelated type, DeviceManual is linked as a component, Manufacturer's
    // DataType becomes String.
    RoDidiNode* type = di(DeviceType);
    declaration(DeviceType, QStringLiteral("DeviceClass"))->setModellingRule(ns0(NamespaceFixture::Mandatory));
    RoDidiNode* counterDeclaration = declaration(DeviceType, QStringLiteral("RevisionCounter"));
    counterDeclaration->setTypeDefinitionId(ns0(NamespaceFixture::BaseDataVariableType));
    RoDidiNode* manualDeclaration = declaration(DeviceType, QStringLiteral("DeviceManual"));
    for (const QPointer<UaReference>& r : type->references()) {
        if (r && r->target().data() == manualDeclaration && r->referenceTypeId() == StandardIds::hasProperty())
            delete r.data();
    }
    // The HasProperty reference was removed first, so the declaration is linked by HasComponent
    // alone when the instances are brought in line.
    type->addForwardReference(manualDeclaration->nodeId(), StandardIds::hasComponent());
    declaration(DeviceType, QStringLiteral("Manufacturer"))->setDataType(ns0(InstanceFixture::String));

    // Refuses the locked namespace and allows the others. The index is captured by value, because
    // the hook outlives this function and stays set until init() or cleanupTestCase() clears it.
    setCanEditNamespaceHook([locked](quint16 ns) { return ns != locked; });
    // Clears the marks left by the preparation, so that the checks below show what
    // updateAllInstances() itself has modified.
    ModifiedNamespaces::instance()->setSaved(m_ns);
    ModifiedNamespaces::instance()->setSaved(locked);
    {
        Istantiator istantiator;
        istantiator.updateAllInstances();
    }

    QVERIFY(ModifiedNamespaces::instance()->isModified(m_ns));
    QVERIFY(!ModifiedNamespaces::instance()->isModified(locked));
    // The frozen device keeps its old children although its type has changed: it gets no
    // DeviceClass and holds on to the old RevisionCounter.
    QCOMPARE(tree(frozen), frozenBefore);

    // The new Mandatory child takes the first free Variable number; the
    // re-created one takes the number its deleted forerunner left free.
    RoDidiNode* deviceClass = child(device, QStringLiteral("DeviceClass"));
    QVERIFY(deviceClass);
    // The eight first properties hold 6001 to 6008. That DeviceClass gets 6009 and not 6006 means
    // it is numbered while the old RevisionCounter still has its number.
    QCOMPARE(deviceClass->nodeId(), UaNodeId(6009u, m_ns));
    QCOMPARE(deviceClass->instanceDeclaration().data(), declaration(DeviceType, QStringLiteral("DeviceClass")));
    QCOMPARE(deviceClass->modelParent().data(), device);
    QCOMPARE(linkType(device, deviceClass), StandardIds::hasProperty());

    // The new node has the same NodeId as the old one, so comparing ids could not tell them apart.
    // The null pointer proves that the old node was deleted and not just retyped.
    QVERIFY(revisionCounter.isNull());
    RoDidiNode* counter = child(device, QStringLiteral("RevisionCounter"));
    QVERIFY(counter);
    QCOMPARE(counter->nodeId(), UaNodeId(6006u, m_ns));
    QCOMPARE(counter->typeDefinitionId(), ns0(NamespaceFixture::BaseDataVariableType));
    QCOMPARE(counter->instanceDeclaration().data(), counterDeclaration);

    // Compares pointers: a changed reference type replaces the link and leaves the node itself in
    // place.
    QCOMPARE(child(device, QStringLiteral("DeviceManual")), manual);
    QCOMPARE(linkType(device, manual), StandardIds::hasComponent());
    QCOMPARE(child(device, QStringLiteral("SerialNumber")), serial);
    QCOMPARE(serial->value(), UaValue(QStringLiteral("SN-0042")));
    // A changed DataType is taken over by the existing node, unlike the unrelated type definition,
    // which forced a new one.
    QCOMPARE(child(device, QStringLiteral("Manufacturer"))->dataType(), ns0(InstanceFixture::String));

    // The placeholder child keeps its declaration's BrowseName among the
    // type's declarations, so it is no orphan.
    QCOMPARE(child(device, QStringLiteral("Port1")), port);
    // The child below the renamed port has to survive as well, not just the port.
    QVERIFY(child(port, QStringLiteral("NetworkAddress")));

    // A second run finds everything in line.
    const QStringList after = tree(device);
    const int count = InstanceFixture::nodeCount();
    {
        Istantiator istantiator;
        istantiator.updateAllInstances();
        propagateInstanceDeclaration(device);
    }
    // Nothing may be created, deleted, renumbered or linked again once the instance matches its
    // type.
    QCOMPARE(tree(device), after);
    QCOMPARE(InstanceFixture::nodeCount(), count);
}

void TestRealTypeInstances::retypedToSupertype()
{
    RoDidiNode* device = nullptr;
    {
        Istantiator istantiator;
        // The optional flag gives the device the full set of 26 children, so there is something to
        // remove when the type changes.
        device = istantiator.createInstance(nullptr, diId(DeviceType), m_ns, true, UaNodeId());
    }
    child(device, QStringLiteral("Model"))->setValue(UaValue(QStringLiteral("P-100")));
    // DeviceHealth should be deleted and Lock should stay; QPointers let both outcomes be checked
    // without touching a deleted node.
    QPointer<RoDidiNode> health = child(device, QStringLiteral("DeviceHealth"));
    QPointer<RoDidiNode> lock = child(device, QStringLiteral("Lock"));
    // Without this, the isNull() check further down would also pass if DeviceHealth had never been
    // created.
    QVERIFY(health);

    // Retyped to ComponentType: every property DeviceType declares is
    // declared there too (Optional) and stays with its value; DeviceType's
    // own objects and variables are orphans now; TopologyElementType's stay.
    for (const QPointer<UaReference>& r : device->references()) {
        if (r && r->source().data() == device && r->referenceTypeId() == StandardIds::hasTypeDefinition())
            delete r.data();
    }
    // The reference is exchanged before setTypeDefinition() is called, so that call starts from a
    // device that already points to ComponentType and has its children to sort out.
    device->addForwardReference(diId(ComponentType), StandardIds::hasTypeDefinition());
    {
        Istantiator istantiator;
        istantiator.setTypeDefinition(device, diId(ComponentType), false, {});
    }
    QVERIFY(health.isNull());
    QVERIFY(!lock.isNull());
    // Seven of the 26 children are gone: "<CPIdentifier>", DeviceHealth, DeviceHealthAlarms,
    // DeviceTypeImage, Documentation, ImageSet and ProtocolSupport. The 19 left equal the number
    // that placeholderQueries() expects for ComponentType.
    QCOMPARE(sorted(childNames(device)),
             sorted(QStringList{"<GroupIdentifier>", "AssetId", "ComponentName", "DeviceClass", "DeviceManual",
                                "DeviceRevision", "HardwareRevision", "Identification", "Lock", "Manufacturer",
                                "ManufacturerUri", "MethodSet", "Model", "ParameterSet", "ProductCode",
                                "ProductInstanceUri", "RevisionCounter", "SerialNumber", "SoftwareRevision"}));
    QCOMPARE(child(device, QStringLiteral("Model"))->value(), UaValue(QStringLiteral("P-100")));
    // Lock was not just kept as a node; its properties and methods are still below it.
    QCOMPARE(childNames(lock).size(), 8);
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc file has to be included after it
// for the slots to be found.
QUORVELLE_TEST_MAIN(TestRealTypeInstances)
#include "tst_realtypeinstances.moc"
