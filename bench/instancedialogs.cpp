// The instance dialogs on large types: generated object types with 200, 2 000
// and 20 000 instance declarations (5 levels deep, the type below 3
// supertypes of its model), over the base model.
//
// Prints, per size, the best of a few runs of:
// - a plain walk over every declaration, for comparison (each node's model
//   parent and model children read);
// - building the optional-children model of the type (every row at once);
// - toggling one top-level optional row of it on and off (the time of one);
// - building the rows of the children check for an instance of the type;
// - building the additional-reference model over a model-parent family of
//   that size whose source references every member, beside the same plain
//   walk over the family;
// and the growth of each figure from one size to the next.
//
// Usage: bench_instancedialogs [declarations ...]   (default 200 2000 20000)

#include "benchhelpers.h"
#include "benchmain.h"
#include "besttime.h"
#include "core/model/istantiator.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogcheckchildren.h"
#include "views/uainformationmodeladditionalreference.h"
#include "views/uainformationmodeloptional.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QSet>

#include <cstdio>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

const int Supertypes = 3;
// Each top-level declaration carries a subtree of ten nodes, five levels
// deep: three children, each with one child, two of those with one more,
// and one of those with a last.
const int SubtreeSize = 10;

struct Generator
{
    quint16 ns = 0;
    quint32 next = 100000;

    RoDidiNode* make(int nodeClass, const QString& name)
    {
        RoDidiNode* node = createNode(nodeClass, UaNodeId(next++, ns));
        node->setBrowseName(UaQualifiedName(name, ns));
        node->setDisplayName(UaLocalizedText(name, QString()));
        return node;
    }

    // A child of the parent; a rule of 0 makes a plain member of a family.
    RoDidiNode* child(RoDidiNode* parent, const QString& name, quint32 rule, bool variable)
    {
        RoDidiNode* node = make(variable ? RoDidiNode::Variable : RoDidiNode::Object, name);
        parent->addForwardReference(node->nodeId(), ns0(StandardNodeIds::HasComponent));
        node->addForwardReference(ns0(variable ? StandardNodeIds::BaseDataVariableType : StandardNodeIds::BaseObjectType),
                                  ns0(StandardNodeIds::HasTypeDefinition));
        if (rule)
            node->addForwardReference(ns0(rule), ns0(StandardNodeIds::HasModellingRule));
        node->setModelParent(parent);
        return node;
    }

    // `count` nodes below the parent in subtrees of ten; every other top
    // node and the first branch of each subtree Optional when `rules` is set.
    QList<RoDidiNode*> subtrees(RoDidiNode* parent, int count, bool rules, const QString& prefix)
    {
        const quint32 mandatory = rules ? StandardNodeIds::ModellingRule_Mandatory : 0;
        const quint32 optional = rules ? StandardNodeIds::ModellingRule_Optional : 0;
        QList<RoDidiNode*> members;
        for (int t = 0; t < count / SubtreeSize; ++t) {
            RoDidiNode* top = child(parent, QStringLiteral("%1Part%2").arg(prefix).arg(t), t % 2 ? mandatory : optional,
                                    false);
            members.append(top);
            for (int b = 0; b < 3; ++b) {
                RoDidiNode* branch = child(top, QStringLiteral("Branch%1").arg(b), b == 0 ? optional : mandatory, false);
                RoDidiNode* level3 = child(branch, QStringLiteral("Inner"), mandatory, b == 2);
                members << branch << level3;
                if (b < 2) {
                    RoDidiNode* level4 = child(level3, QStringLiteral("Deeper"), mandatory, b == 1);
                    members.append(level4);
                    if (b == 0)
                        members.append(child(level4, QStringLiteral("Value"), mandatory, true));
                }
            }
        }
        return members;
    }
};

// What any look at every declaration costs: the type and its supertypes,
// each node's model children in turn, a node entered once.
// With `supertypes` the type and its supertypes are the start, else the node
// alone.
int plainWalk(RoDidiNode* start, bool supertypes)
{
    int count = 0;
    QSet<const RoDidiNode*> seen;
    QList<RoDidiNode*> stack;
    for (RoDidiNode* current = start; current && !seen.contains(current);
         current = supertypes ? current->supertype() : nullptr) {
        seen.insert(current);
        stack.append(current);
    }
    while (!stack.isEmpty()) {
        RoDidiNode* node = stack.takeLast();
        count += node->modelParent() ? 1 : 0;
        for (const QPointer<RoDidiNode>& child : node->modelChildren()) {
            if (child && !seen.contains(child.data())) {
                seen.insert(child.data());
                stack.append(child.data());
            }
        }
    }
    return count;
}

struct Figures
{
    int declarations = 0;
    double walk = 0;
    double familyWalk = 0;
    double optionalModel = 0;
    double toggle = 0;
    double childrenRows = 0;
    double additionalModel = 0;
    qsizetype childRows = 0;
};

Figures run(int declarations)
{
    Generator generate;
    generate.ns = quint16(addNamespace(QStringLiteral("urn:bench:instancedialogs")));

    // The type below its three supertypes, the declarations shared out.
    RoDidiNode* type = nullptr;
    UaNodeId supertype = ns0(StandardNodeIds::BaseObjectType);
    for (int level = 0; level <= Supertypes; ++level) {
        type = generate.make(RoDidiNode::ObjectType, QStringLiteral("Level%1Type").arg(level));
        findNode(supertype)->addForwardReference(type->nodeId(), ns0(StandardNodeIds::HasSubtype));
        generate.subtrees(type, declarations / (Supertypes + 1), true, QStringLiteral("L%1").arg(level));
        supertype = type->nodeId();
    }

    Figures figures;
    figures.declarations = declarations;

    figures.walk = bestNs(3, 1, [type] { plainWalk(type, true); }) / 1e6;
    figures.optionalModel = bestNs(3, 1, [type] { UaInformationModelOptional model(type, {}); }) / 1e6;

    UaInformationModelOptional model(type, {});
    const QModelIndex typeRow = model.index(model.rowCount() - 1, 0);
    QModelIndex optionalRow;
    for (int row = 0; row < model.rowCount(typeRow) && !optionalRow.isValid(); ++row) {
        const QModelIndex at = model.index(row, 0, typeRow);
        if (model.flags(at) & Qt::ItemIsUserCheckable)
            optionalRow = at;
    }
    figures.toggle = bestNs(5, 10,
                            [&model, optionalRow] {
                                model.setData(optionalRow, int(Qt::Checked), Qt::CheckStateRole);
                                model.setData(optionalRow, int(Qt::Unchecked), Qt::CheckStateRole);
                            })
        / 2e6;

    RoDidiNode* objects = findNode(ns0(StandardNodeIds::ObjectsFolder));
    RoDidiNode* instance = nullptr;
    {
        Istantiator istantiator;
        instance = istantiator.createInstance(objects, type->nodeId(), generate.ns, false, UaNodeId());
    }
    // Only the building counts: the widgets' posted events are delivered
    // before they go, as the dialog's own event loop would.
    figures.childrenRows = -1;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto* dialog = new DialogCheckChildren(instance);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        figures.childRows = dialog->checkBoxes().size();
        QCoreApplication::sendPostedEvents();
        delete dialog;
        if (figures.childrenRows < 0 || ms < figures.childrenRows)
            figures.childrenRows = ms;
    }

    // A family of that size; its hub references every member.
    RoDidiNode* plant = generate.make(RoDidiNode::Object, QStringLiteral("Plant"));
    objects->addForwardReference(plant->nodeId(), ns0(StandardNodeIds::Organizes));
    plant->addForwardReference(ns0(StandardNodeIds::BaseObjectType), ns0(StandardNodeIds::HasTypeDefinition));
    RoDidiNode* hub = generate.child(plant, QStringLiteral("Hub"), 0, false);
    for (RoDidiNode* member : generate.subtrees(plant, declarations, false, QStringLiteral("Unit")))
        hub->addForwardReference(member->nodeId(), ns0(StandardNodeIds::Organizes));
    figures.familyWalk = bestNs(3, 1, [plant] { plainWalk(plant, false); }) / 1e6;
    figures.additionalModel =
        bestNs(3, 1, [hub] { UaInformationModelAdditionalReference tree(hub, ns0(StandardNodeIds::Organizes)); }) / 1e6;
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installLayers();
    qInstallMessageHandler(dropDebugMessages);
    QList<int> sizes;
    for (const QString& argument : app.arguments().mid(1)) {
        bool ok = false;
        const int size = argument.toInt(&ok);
        if (ok && size > 0)
            sizes.append(size);
    }
    if (sizes.isEmpty())
        sizes = {200, 2000, 20000};

    QList<Figures> all;
    std::printf("%12s %10s %14s %12s %10s %14s %16s %14s\n", "declarations", "walk ms", "optional ms", "toggle ms",
                "child rows", "children ms", "family walk ms", "additional ms");
    for (int size : sizes) {
        // The base model again for every size, so that no run sees another's nodes.
        clearInformationModel();
        clearNamespaces();
        if (!importSourceFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml")))
            return 1;
        const Figures figures = run(size);
        all.append(figures);
        std::printf("%12d %10.3f %14.3f %12.4f %10lld %14.3f %16.3f %14.3f\n", figures.declarations, figures.walk,
                    figures.optionalModel, figures.toggle, static_cast<long long>(figures.childRows),
                    figures.childrenRows, figures.familyWalk, figures.additionalModel);
        std::fflush(stdout);
    }
    std::printf("\ngrowth per step (at most 12x)\n");
    for (qsizetype i = 1; i < all.size(); ++i) {
        const Figures& a = all.at(i - 1);
        const Figures& b = all.at(i);
        std::printf("%5d -> %5d %9.1fx %13.1fx %11.1fx %25.1fx %15.1fx %13.1fx\n", a.declarations, b.declarations,
                    b.walk / a.walk, b.optionalModel / a.optionalModel, b.toggle / a.toggle, b.childrenRows / a.childrenRows,
                    b.familyWalk / a.familyWalk, b.additionalModel / a.additionalModel);
    }
    return 0;
}
