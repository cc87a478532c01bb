// The attribute panel's rebuild, as each click in the window runs it.
//
// Prints, with the sizes they ran at:
// - a Variable whose Value is an Int32 array of 10 000, 100 000 and
//   1 000 000 elements (one row per element): the rebuild, and its growth
//   from one size to the next;
// - an ordinary Variable (a Double with its attributes, a description and a
//   category) with the base model alone and again with a user model of
//   50 000 nodes loaded beside it, without a view and with the panel's tree
//   view attached, and the ratio of the two.
// Each figure is the best of a few runs.

#include "quietapplication.h"
#include "besttime.h"
#include "addressspacereset.h"
#include "folderedmodel.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "core/values/uavalue.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "views/attributeitem.h"
#include "views/attributesmodel.h"
#include "views/treeviewattributes.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

void runArrays(quint16 ns)
{
    std::printf("Int32 array values (rebuild of every row):\n");
    double previous = 0;
    double previousPlain = 0;
    for (int size : {10000, 100000, 1000000}) {
        RoDidiNode* variable = makeBenchNode(RoDidiNode::Variable, UaNodeId(quint32(100 + size), ns),
                                             QStringLiteral("Array%1").arg(size));
        variable->setDataType(UaNodeId(StandardNodeIds::Int32, 0));
        variable->setValueRank(1);
        QList<qint32> elements;
        elements.reserve(size);
        for (int i = 0; i < size; ++i)
            elements.append(i * 7 - 1000);
        UaValue value;
        value.setInt32Array(elements);
        variable->setValue(value);
        AttributesModel model;
        const double ns = bestNs(5, 1, [&] { model.sltSetNodeData(variable, true); });
        // The same elements' texts alone, kept in a list that is dropped
        // before the next run as the panel's rows are.
        QList<QString> texts;
        const double plain = bestNs(5, 1, [&] {
            texts = QList<QString>();
            const QList<qint32> numbers = variable->value().toInt32Array();
            texts.reserve(numbers.size());
            for (qint32 number : numbers)
                texts.append(QString::number(number));
        });
        std::printf("  %8d elements: %9.2f ms (the texts alone %8.2f ms)", size, ns / 1e6, plain / 1e6);
        if (previous > 0)
            std::printf("  x%.2f for x10 elements (the texts alone x%.2f)", ns / previous, plain / previousPlain);
        std::printf("\n");
        previous = ns;
        previousPlain = plain;
        model.sltSetNodeData(nullptr, false);
        delete variable;
    }
}

struct OrdinaryTimes
{
    double model = 0;
    double withView = 0;
};

OrdinaryTimes timeOrdinary(RoDidiNode* variable)
{
    OrdinaryTimes times;
    AttributesModel model;
    times.model = bestNs(9, 5000, [&] { model.sltSetNodeData(variable, true); });
    TreeViewAttributes view;
    view.setModel(&model);
    // A user who opened these rows before.
    model.sltSetNodeData(variable, true);
    view.expand(model.indexOfKind(AttributeItem::NodeIdKind));
    view.expand(model.indexOfKind(AttributeItem::DataTypeKind));
    times.withView = bestNs(9, 5000, [&] { model.sltSetNodeData(variable, true); });
    return times;
}

void runOrdinary(quint16 ns)
{
    RoDidiNode* variable = makeBenchNode(RoDidiNode::Variable, UaNodeId(1u, ns), QStringLiteral("Speed"));
    variable->setDescription(UaLocalizedText(QStringLiteral("The pump's speed"), QStringLiteral("en")));
    variable->setDataType(UaNodeId(StandardNodeIds::Double, 0));
    variable->setValueRank(-1);
    variable->setValue(UaValue(1450.5));
    variable->setAccessLevel(3);
    variable->setAccessLevelEx(0x300);
    variable->setMinimumSamplingInterval(250);
    variable->addCategory(UaQualifiedName(QStringLiteral("Pumps"), ns));

    const OrdinaryTimes alone = timeOrdinary(variable);
    std::printf("Ordinary Variable, base model alone (%d nodes):\n", int(nodeRegistry().size()));
    std::printf("  rebuild %8.2f us, with the tree view %8.2f us\n", alone.model / 1e3, alone.withView / 1e3);
    buildFolderedModel(QStringLiteral("urn:bench:attributepanel:user"), 50000);
    const OrdinaryTimes loaded = timeOrdinary(variable);
    std::printf("Ordinary Variable, with a user model of 50 000 nodes (%d nodes):\n", int(nodeRegistry().size()));
    std::printf("  rebuild %8.2f us, with the tree view %8.2f us\n", loaded.model / 1e3, loaded.withView / 1e3);
    std::printf("  ratio to the base model alone: x%.2f, with the tree view x%.2f\n", loaded.model / alone.model,
                loaded.withView / alone.withView);
}

} // namespace

int main(int argc, char** argv)
{
    QuietBenchApplication application(argc, argv);
    if (!importSourceFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml")))
        return 1;
    const quint16 ns = quint16(addNamespace(QStringLiteral("urn:bench:attributepanel")));
    runArrays(ns);
    runOrdinary(ns);
    resetAddressSpace();
    return 0;
}
