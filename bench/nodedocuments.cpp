// A node document on a large model, as a user meets it: opening a Modify
// document on a type with 500 declarations, typing into its Name field and
// into a child row's BrowseName, and the type-name check before OK.
//
// Prints, for the base model and DI with a generated user model of 20 000
// and of 50 000 nodes:
// - the opening time of the document (form and 500 child rows);
// - the time per key of 50 characters typed into Name, and into the
//   BrowseName of a child row, each key stored in the row as the delegate
//   stores an edit;
// - checkTypeNameUnique beside a plain pass over every type node, and
//   beside a walk over the whole registry;
// and the growth of each from 20 000 to 50 000 nodes.
// Each figure is the best of a few runs.

#include "quietapplication.h"
#include "eachsize.h"
#include "besttime.h"
#include "addressspacereset.h"
#include "folderedmodel.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/typenameindex.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "documents/abstractnodedocument.h"
#include "documents/nodedocumentmodel.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "views/abstractnodedelegate.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// The Modify document of a type as the type documents will fill it: the
// names, the NodeId and one row per child.
class TypeDocument : public AbstractNodeDocument
{
public:
    explicit TypeDocument(RoDidiNode* type)
    {
        m_node = guardOf(type);
        loadFromNode();
    }
    bool validate() override
    {
        commitPendingEdits();
        return checkNames() && checkTypeNameUnique() && checkNodeId();
    }

protected:
    void loadFromNode() override
    {
        RoDidiNode* type = m_node.data();
        disconnectFieldSignals();
        sltNodeClassChanged(type->nodeClass());
        m_form.namespaceField->setNamespaceIndex(type->nodeId().namespaceIndex());
        m_form.nodeId->setNodeId(type->nodeId());
        m_form.name->setText(type->symbolicName());
        m_form.displayName->setLocalizedText(type->displayName());
        m_form.browseName->setQualifiedName(type->browseName());
        auto* model = new NodeDocumentModel(type->nodeId().namespaceIndex(), this);
        for (const QPointer<UaReference>& reference : type->references()) {
            if (reference && referenceFilter(type, reference.data()) == 0)
                model->appendNodeRow(reference->target().data(), false);
        }
        model->setParentNode(type);
        setChildModel(model);
        model->setModified(false);
        connectNameCoupling();
        setModified(false);
    }
};

void typeKey(QWidget* target, QChar character)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(character));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString(character));
    QApplication::sendEvent(target, &release);
}

const QString typed = QStringLiteral("TheQuickBrownFoxJumpsOverTheLazyDogAndRunsAwayFast");

struct Figures
{
    int nodes = 0;
    double open = 0;
    double nameKey = 0;
    double browseNameKey = 0;
    double check = 0;
    double typesPass = 0;
    double registryWalk = 0;
};

// The user model: a type with 500 declarations, a type per hundred nodes,
// and folders of variables for the rest.
RoDidiNode* buildUserModel(int nodeCount)
{
    const quint16 ns = quint16(addNamespace(QStringLiteral("urn:bench:nodedocuments:types:%1").arg(nodeCount)));
    RoDidiNode* type = makeBenchNode(RoDidiNode::ObjectType, UaNodeId(1u, ns), QStringLiteral("MachineType"));
    addReferenceChecked(findNode(ns0(StandardNodeIds::BaseObjectType)), type, StandardIds::hasSubtype());
    quint32 next = 2;
    for (int i = 0; i < 500; ++i) {
        RoDidiNode* child = makeBenchNode(RoDidiNode::Variable, UaNodeId(next++, ns), QStringLiteral("Signal%1").arg(i));
        addReferenceChecked(type, child, StandardIds::hasComponent());
        addReferenceChecked(child, findNode(ns0(StandardNodeIds::BaseDataVariableType)), StandardIds::hasTypeDefinition());
        child->setModellingRule(ns0(StandardNodeIds::ModellingRule_Mandatory));
        child->setModelParent(type);
        child->setDataType(ns0(StandardNodeIds::Double));
    }
    const int types = nodeCount / 100;
    for (int i = 0; i < types; ++i) {
        RoDidiNode* other = makeBenchNode(RoDidiNode::ObjectType, UaNodeId(next++, ns), QStringLiteral("Kind%1Type").arg(i));
        addReferenceChecked(findNode(ns0(StandardNodeIds::BaseObjectType)), other, StandardIds::hasSubtype());
    }
    buildFolderedModel(QStringLiteral("urn:bench:nodedocuments:instances:%1").arg(nodeCount), nodeCount - 501 - types);
    return type;
}

Figures measure(int userNodes)
{
    Figures figures;
    RoDidiNode* type = buildUserModel(userNodes);
    figures.nodes = int(nodeRegistry().size());

    figures.open = bestNs(3, 1, [&] { TypeDocument document(type); });

    TypeDocument document(type);
    QLineEdit* name = document.form().name;
    figures.nameKey = bestNs(3, 1, [&] {
                          name->clear();
                          for (QChar c : typed)
                              typeKey(name, c);
                      })
                      / typed.size();

    // The BrowseName row of the first child, edited as the delegate edits.
    NodeDocumentModel* model = qobject_cast<NodeDocumentModel*>(document.childModel());
    const QModelIndex child = model->index(0, 0, model->rootIndex());
    const QModelIndex browseName = model->index(3, 1, child);
    ChildDelegate* delegate = document.form().childrenDelegate;
    document.form().childrenView->expand(child);
    figures.browseNameKey = bestNs(3, 1, [&] {
                                QWidget* editor = delegate->createEditor(document.form().childrenView->viewport(),
                                                                         QStyleOptionViewItem(), browseName);
                                delegate->setEditorData(editor, browseName);
                                auto* field = qobject_cast<DialogWidgetQualifiedName*>(editor);
                                field->setName(QString());
                                auto* line = field->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
                                for (QChar c : typed) {
                                    typeKey(line, c);
                                    delegate->setModelData(editor, model, browseName);
                                }
                                delete editor;
                            })
                            / typed.size();

    name->setText(QStringLiteral("Kind7Type"));
    figures.check = bestNs(5, 200, [&] { document.checkTypeNameUnique(); });
    const QString wanted = QStringLiteral("Kind7Type");
    int found = 0;
    figures.typesPass = bestNs(5, 20, [&] {
        for (const RoDidiNode* node : TypeNameIndex::typeNodes()) {
            if (node->browseName().name() == wanted || node->symbolicName() == wanted)
                ++found;
        }
    });
    figures.registryWalk = bestNs(5, 5, [&] {
        const NodeRegistry& registry = nodeRegistry();
        for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
            const RoDidiNode* node = it.value().data();
            if (node && node->nodeClass() == RoDidiNode::ObjectType && node->browseName().name() == wanted)
                ++found;
        }
    });
    if (found < 0)
        std::printf("%d\n", found);
    return figures;
}

void print(const Figures& f, int userNodes)
{
    std::printf("User model of %d nodes (%d nodes in all):\n", userNodes, f.nodes);
    std::printf("  open the Modify document of a type with 500 declarations: %8.2f ms\n", f.open / 1e6);
    std::printf("  per key into Name:                  %8.2f us\n", f.nameKey / 1e3);
    std::printf("  per key into a child's BrowseName:  %8.2f us\n", f.browseNameKey / 1e3);
    std::printf("  checkTypeNameUnique:                %8.2f us\n", f.check / 1e3);
    std::printf("  a plain pass over the type nodes:   %8.2f us (the check x%.3f of it)\n", f.typesPass / 1e3,
                f.check / f.typesPass);
    std::printf("  a walk over the whole registry:     %8.2f us\n", f.registryWalk / 1e3);
}

} // namespace

int main(int argc, char** argv)
{
    QuietBenchApplication application(argc, argv);
    const QList<Figures> all =
        measureEachSize({20000, 50000},
                        {QStringLiteral("models/Opc.Ua.NodeSet2.xml"),
                         QStringLiteral("tests/data/nodesets/DI/Opc.Ua.Di.NodeSet2.xml")},
                        measure, print);
    if (all.isEmpty())
        return 1;
    const Figures& small = all.at(0);
    const Figures& large = all.at(1);
    std::printf("Growth from 20 000 to 50 000 user nodes: open x%.2f, Name key x%.2f, BrowseName key x%.2f, "
                "check x%.2f\n",
                large.open / small.open, large.nameKey / small.nameKey, large.browseNameKey / small.browseNameKey,
                large.check / small.check);
    return 0;
}
