// NodeSet2 export of a generated model: milliseconds, nodes per second and
// peak resident memory for models of growing size. The model: object types
// with five variables each (values, data types, modelling rules) and one
// instance of each type below the Objects folder.
//
// Arguments: the type counts to run (default 200 1000 4000).

#include "benchmain.h"
#include "peakmemory.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/uavalue.h"
#include "formats/nodeset/xmlwriternewschema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The fixed index 0 holds only because buildModel() registers the base namespace before the other
// one.
UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// The browse name takes its namespace index from the id, so a node made with ns0() gets an
// unqualified standard name and a model node one in the model's namespace.
RoDidiNode* makeNode(int nodeClass, const UaNodeId& id, const QString& name)
{
    RoDidiNode* node = createNode(nodeClass, id);
    node->setBrowseName(UaQualifiedName(name, id.namespaceIndex()));
    node->setDisplayName(UaLocalizedText(name, QString()));
    return node;
}

// One UaReference object serves both ends. It is deleted only when both ends refuse it; if just
// one accepted it, that node still holds the pointer.
void link(RoDidiNode* source, RoDidiNode* target, const UaNodeId& type)
{
    auto* reference = new UaReference(source, target, type);
    const bool a = source->addReference(reference);
    const bool b = target->addReference(reference);
    if (!a && !b)
        delete reference;
}

// The few standard nodes the walks start from, then the model.
void buildModel(int types)
{
    // Each size starts from an empty address space, so ids can start at 1 again and no nodes of
    // the size before are exported.
    clearInformationModel();
    clearNamespaces();
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
    const quint16 ns = quint16(addNamespace(QStringLiteral("urn:bench:export")));
    struct Standard
    {
        int nodeClass;
        quint32 id;
        const char* name;
    };
    const Standard standards[] = {
        {RoDidiNode::ReferenceType, 31, "References"},   {RoDidiNode::ReferenceType, 33, "HierarchicalReferences"},
        {RoDidiNode::ReferenceType, 34, "HasChild"},     {RoDidiNode::ReferenceType, 35, "Organizes"},
        {RoDidiNode::ReferenceType, 44, "Aggregates"},   {RoDidiNode::ReferenceType, 45, "HasSubtype"},
        {RoDidiNode::ReferenceType, 47, "HasComponent"}, {RoDidiNode::ReferenceType, 40, "HasTypeDefinition"},
        {RoDidiNode::ReferenceType, 37, "HasModellingRule"}, {RoDidiNode::ObjectType, 58, "BaseObjectType"},
        {RoDidiNode::VariableType, 63, "BaseDataVariableType"}, {RoDidiNode::Object, 85, "Objects"},
        {RoDidiNode::Object, 78, "Mandatory"},           {RoDidiNode::DataType, 24, "BaseDataType"},
        {RoDidiNode::DataType, 11, "Double"},
    };
    // All standard nodes must exist before the links below, which look them up by id.
    for (const Standard& s : standards)
        makeNode(s.nodeClass, ns0(s.id), QString::fromLatin1(s.name));
    // Builds the reference type tree below 31, so that 47 is reached through 33, 34 and 44. Node
    // 45 is itself a subtype of 34, linked with its own type.
    link(findNode(ns0(31)), findNode(ns0(33)), ns0(45));
    link(findNode(ns0(33)), findNode(ns0(34)), ns0(45));
    link(findNode(ns0(33)), findNode(ns0(35)), ns0(45));
    link(findNode(ns0(34)), findNode(ns0(44)), ns0(45));
    link(findNode(ns0(34)), findNode(ns0(45)), ns0(45));
    link(findNode(ns0(44)), findNode(ns0(47)), ns0(45));
    link(findNode(ns0(24)), findNode(ns0(11)), ns0(45));

    // Ids run on without gaps, twelve per round: type 0 gets 1, its instance 2 and their variables
    // 3 to 12, so type 1 starts at 13.
    quint32 next = 1;
    for (int t = 0; t < types; ++t) {
        RoDidiNode* type = makeNode(RoDidiNode::ObjectType, UaNodeId(next++, ns), QStringLiteral("Type%1").arg(t));
        link(findNode(ns0(58)), type, ns0(45));
        RoDidiNode* instance = makeNode(RoDidiNode::Object, UaNodeId(next++, ns), QStringLiteral("Instance%1").arg(t));
        link(findNode(ns0(85)), instance, ns0(35));
        link(instance, type, ns0(40));
        for (int v = 0; v < 5; ++v) {
            // Type and instance each get their own variable of the same name: Value0 of the first
            // round is id 3 below the type and 4 below the instance.
            for (RoDidiNode* parent : {type, instance}) {
                RoDidiNode* variable =
                    makeNode(RoDidiNode::Variable, UaNodeId(next++, ns), QStringLiteral("Value%1").arg(v));
                variable->setDataType(ns0(11));
                variable->setValueRank(-1);
                variable->setAccessLevel(3);
                // The divisor must stay a double: t = 2 and v = 3 give 2.428..., while an integer
                // division would give 0 for every v and equal values within a type.
                variable->setValue(UaValue(double(t) + v / 7.0));
                link(parent, variable, ns0(47));
                link(variable, findNode(ns0(63)), ns0(40));
                // Only the type's variables are declarations, so the instance's copies carry no
                // modelling rule.
                if (parent == type)
                    link(variable, findNode(ns0(78)), ns0(37));
                variable->setModelParent(parent);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    installLayers();
    QList<int> sizes;
    // Text that is not a number becomes 0, which builds the standard nodes alone and prints a row
    // with 0 nodes.
    for (int i = 1; i < argc; ++i)
        sizes.append(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.isEmpty())
        sizes = {200, 1000, 4000};
    QTemporaryDir folder;
    std::printf("%-8s %8s %10s %12s %12s %12s %10s\n", "types", "nodes", "export ms", "nodes/s", "bytes",
                "model kB", "peak kB");
    for (int types : sizes) {
        buildModel(types);
        // Read before the writer exists, so the gap to the last column shows what the export adds
        // to the peak.
        const long modelKb = peakResidentKb();
        // One type, one instance and five variables for each of them; the standard nodes are not
        // counted. 200 types give 2400.
        const int nodes = types * 12;
        const QString fileName = folder.filePath(QStringLiteral("export.xml"));
        QElapsedTimer timer;
        timer.start();
        XmlWriterNewSchema writer;
        const bool ok = writer.write(fileName, QStringLiteral("urn:bench:export"));
        const qint64 ms = timer.elapsed();
        // The timer counts whole milliseconds, so a very short export can read 0 and then prints a
        // rate of 0 instead of dividing by it. 2400 nodes in 40 ms print 60000.
        std::printf("%-8d %8d %10lld %12.0f %12lld %12ld %10ld%s\n", types, nodes, static_cast<long long>(ms),
                    ms > 0 ? nodes * 1000.0 / double(ms) : 0.0, static_cast<long long>(QFile(fileName).size()),
                    modelKb, peakResidentKb(), ok ? "" : "  (not saved)");
    }
    clearInformationModel();
    return 0;
}
