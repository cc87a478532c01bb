// What the Modify type document costs on models that are mostly instances of
// the one type it edits: a type with 200 Mandatory declarations and as many
// instances of it as the user model of 500, 5 000 or 50 000 nodes holds.
// - opening the type's Modify document (form, 200 rows, references table);
// - accepting one declaration's rename, with the window's instance update
//   that follows typeModified (every instance renames its child).
// Prints each figure per size, with the growth from one size to the next
// (a linear cost grows about ten times). Each figure is the best of a few
// runs.

#include "quietapplication.h"
#include "benchhelpers.h"
#include "besttime.h"
#include "addressspacereset.h"
#include "folderedmodel.h"
#include "core/model/istantiator.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "documents/modelnode.h"
#include "documents/modifynodedocument.h"
#include "documents/nodedocumentmodel.h"

#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <memory>

namespace {

// Builds a fresh model for each size, times the type's Modify document on it and clears the
// address space before the next size. measure makes the type first and then fills the size with
// instances, since every instance child is tied to one of the type's declarations. The same type
// then serves both timings: opening comes first, on untouched names, and the rename follows
// because it changes the model. The base model must be imported beforehand, as the builders look
// up standard nodes in it.
UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

constexpr int declarations = 200;

// One size's result; userNodes is the size asked for, and the two times are in nanoseconds until
// main divides them by 1e6.
struct Figures
{
    int userNodes = 0;
    int instances = 0;
    double open = 0;
    double rename = 0;
};

// Takes 201 ids from next, one for the type and 200 for its children, and hands the declarations
// back through children in creation order.
RoDidiNode* buildType(quint16 ns, quint32& next, QList<RoDidiNode*>& children)
{
    RoDidiNode* type = makeBenchNode(RoDidiNode::ObjectType, UaNodeId(next++, ns), QStringLiteral("StationType"));
    addReferenceChecked(findNode(ns0(StandardNodeIds::BaseObjectType)), type, StandardIds::hasSubtype());
    for (int i = 0; i < declarations; ++i) {
        RoDidiNode* child =
            makeBenchNode(RoDidiNode::Variable, UaNodeId(next++, ns), QStringLiteral("Signal%1").arg(i));
        addReferenceChecked(type, child, StandardIds::hasComponent());
        addReferenceChecked(child, findNode(ns0(StandardNodeIds::BaseDataVariableType)),
                            StandardIds::hasTypeDefinition());
        child->setModellingRule(ns0(StandardNodeIds::ModellingRule_Mandatory));
        child->setModelParent(type);
        child->setDataType(ns0(StandardNodeIds::Double));
        children.append(child);
    }
    return type;
}

// The parameter declarations hides the constant of the same name here, so the loop runs over the
// list that buildType filled. One call uses 201 ids.
void buildInstance(RoDidiNode* type, const QList<RoDidiNode*>& declarations, quint16 ns, quint32& next)
{
    // Kept because the id is used twice: the first instance gets id 202 and the name Station202.
    const quint32 id = next++;
    RoDidiNode* instance = makeBenchNode(RoDidiNode::Object, UaNodeId(id, ns), QStringLiteral("Station%1").arg(id));
    addReferenceChecked(findNode(ns0(StandardNodeIds::ObjectsFolder)), instance, StandardIds::organizes());
    addReferenceChecked(instance, type, StandardIds::hasTypeDefinition());
    for (RoDidiNode* declaration : declarations) {
        RoDidiNode* child = makeBenchNode(RoDidiNode::Variable, UaNodeId(next++, ns), declaration->browseName().name());
        addReferenceChecked(instance, child, StandardIds::hasComponent());
        addReferenceChecked(child, findNode(ns0(StandardNodeIds::BaseDataVariableType)),
                            StandardIds::hasTypeDefinition());
        child->setModelParent(instance);
        child->setDataType(ns0(StandardNodeIds::Double));
        // Each child carries its declaration's name and also points to it, so the link does not
        // rest on the name alone.
        child->setInstanceDeclaration(declaration);
    }
}

Figures measure(int userNodes)
{
    Figures figures;
    figures.userNodes = userNodes;
    const quint16 ns = quint16(addNamespace(QStringLiteral("urn:bench:typedocuments:%1").arg(userNodes)));
    quint32 next = 1;
    QList<RoDidiNode*> children;
    RoDidiNode* type = buildType(ns, next, children);
    // Adds an instance as long as a whole one still fits. After the type next is 202, so 500 gives
    // 1 instance (402 nodes), 5000 gives 23 and 50000 gives 247.
    while (int(next) + declarations + 1 <= userNodes) {
        buildInstance(type, children, ns, next);
        ++figures.instances;
    }

    figures.open = bestNs(3, 1, [&] { ModifyNodeDocument document(type); });

    std::unique_ptr<ModifyNodeDocument> document;
    int round = 0;
    // The first lambda prepares a new document with a pending rename, and the second does nothing
    // but press OK.
    figures.rename = bestNs(
        3,
        [&] {
            document = std::make_unique<ModifyNodeDocument>(type);
            // Stands in for the window's part of the work. The document is also the connection's
            // context, so the connection ends when the next round replaces it.
            QObject::connect(document.get(), &NodeDocumentPane::typeModified, document.get(),
                             [&document](RoDidiNode* modified) {
                                 Istantiator istantiator;
                                 istantiator.updateInstancesOfType(modified, document->removedDeclarationNames());
                             });
            auto* model = qobject_cast<NodeDocumentModel*>(document->childModel());
            auto* row = dynamic_cast<ModelNode*>(model->childNodes().first());
            // round goes on counting across the runs (Renamed0, Renamed1, ...), so each OK has a
            // real change to apply.
            row->setName(QStringLiteral("Renamed%1").arg(round++), model);
            model->setModified(true);
        },
        [&] { document->form().ok->click(); });
    document.reset();
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    QuietBenchApplication application(argc, argv);
    QList<Figures> all;
    for (int size : {500, 5000, 50000}) {
        // A failed import ends the program with 1, as the builders could not find their standard
        // nodes.
        if (!importSourceFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml")))
            return 1;
        all.append(measure(size));
        const Figures& f = all.last();
        std::printf("User model of %d nodes (%d instances of a type with %d declarations):\n", f.userNodes,
                    f.instances, declarations);
        std::printf("  open the type's Modify document:          %9.3f ms\n", f.open / 1e6);
        std::printf("  accept a declaration's rename (instances): %9.3f ms\n", f.rename / 1e6);
        // The first size has nothing to be compared with, so growth starts at the second.
        if (all.size() > 1) {
            const Figures& before = all.at(all.size() - 2);
            std::printf("  growth from %d nodes: open x%.2f, rename x%.2f\n", before.userNodes, f.open / before.open,
                        f.rename / before.rename);
        }
        resetAddressSpace();
    }
    return 0;
}
