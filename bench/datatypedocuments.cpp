// The Modify document of a structure on user models that are mostly its
// values: opening it (the Namespace field bounded by the structure's users
// included) and accepting one added field, which clears every value of the
// structure and gives each a default of the new definition.
//
// Prints, for the base model with user models of 500, 5 000 and 50 000
// nodes (nine in ten of them Variables of the structure):
// - the opening time of the document;
// - the time of OK after one field was added;
// and the growth of each per tenfold size. Each figure is the best of a
// few runs.

#include "benchhelpers.h"
#include "quietapplication.h"
#include "eachsize.h"
#include "besttime.h"
#include "addressspacereset.h"
#include "core/model/encodingnodes.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/structurefieldchanges.h"
#include "core/model/uadatatype.h"
#include "core/model/checkedreferences.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "documents/modifystructuredocument.h"
#include "documents/structuredtypemodel.h"

#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <memory>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

RoDidiNode* named(int nodeClass, const UaNodeId& id, const QString& name)
{
    RoDidiNode* node = createNode(nodeClass, id);
    node->setBrowseName(UaQualifiedName(name, id.namespaceIndex()));
    node->setDisplayName(UaLocalizedText(name, QString()));
    return node;
}

// The structure with two fields and its encodings, nine in ten of the
// other nodes Variables of it (below folders of 100), the rest Objects.
RoDidiNode* buildModel(int nodeCount)
{
    const quint16 ns = quint16(addNamespace(QStringLiteral("urn:bench:datatypedocuments:%1").arg(nodeCount)));
    quint32 next = 1000;
    auto* structure = asDataType(named(RoDidiNode::DataType, UaNodeId(next++, ns), QStringLiteral("BenchPoint")));
    addReferenceChecked(findNode(ns0(StandardNodeIds::Structure)), structure, ns0(StandardNodeIds::HasSubtype));
    auto* definition = new DaStructure;
    definition->setName(structure->browseName());
    for (const char* name : {"x", "y"}) {
        auto* field = new DaField(QLatin1String(name));
        field->setDataTypeId(ns0(StandardNodeIds::Double));
        definition->addChild(field);
    }
    structure->setDefinition(definition);
    createEncodingNodes(structure, EncodingIds());

    RoDidiNode* objects = findNode(ns0(StandardNodeIds::ObjectsFolder));
    RoDidiNode* folder = nullptr;
    for (int i = 0; i < nodeCount; ++i) {
        if (i % 100 == 0) {
            folder = named(RoDidiNode::Object, UaNodeId(next++, ns), QStringLiteral("Folder%1").arg(i));
            folder->setTypeDefinitionId(ns0(StandardNodeIds::FolderType));
            addReferenceChecked(objects, folder, ns0(StandardNodeIds::Organizes));
            continue;
        }
        if (i % 10 == 1) {
            RoDidiNode* object = named(RoDidiNode::Object, UaNodeId(next++, ns), QStringLiteral("Object%1").arg(i));
            object->setTypeDefinitionId(ns0(StandardNodeIds::BaseObjectType));
            addReferenceChecked(folder, object, ns0(StandardNodeIds::Organizes));
            continue;
        }
        RoDidiNode* variable = named(RoDidiNode::Variable, UaNodeId(next++, ns), QStringLiteral("Point%1").arg(i));
        variable->setDataType(structure->nodeId());
        variable->setValueRank(-1);
        variable->setTypeDefinitionId(ns0(StandardNodeIds::BaseDataVariableType));
        addReferenceChecked(folder, variable, ns0(StandardNodeIds::Organizes));
    }
    resetStructureValues(structure);
    return structure;
}

struct Figures
{
    double open = 0;
    double accept = 0;
};

Figures measure(int nodeCount)
{
    RoDidiNode* structure = buildModel(nodeCount);
    Figures figures;
    figures.open = bestNs(5, std::function<void()>(), [&] { ModifyStructureDocument document(structure); });

    std::unique_ptr<ModifyStructureDocument> document;
    int added = 0;
    figures.accept = bestNs(
        5,
        [&] {
            document = std::make_unique<ModifyStructureDocument>(structure);
            StructuredTypeModel* model = document->fieldModel();
            auto* row = new StructuredTypeModelNode(model->namespaceIndex());
            row->setFieldName(QStringLiteral("extra%1").arg(++added));
            row->setDataType(ns0(StandardNodeIds::Int32));
            model->insertRootChild(row, -1);
            model->setModified(true);
        },
        [&] { document->form().ok->click(); });
    document.reset();
    return figures;
}

void print(const Figures& figures, int nodeCount)
{
    std::printf("%6d user nodes: open %9.3f ms, OK after one added field %9.3f ms\n", nodeCount, figures.open / 1e6,
                figures.accept / 1e6);
}

} // namespace

int main(int argc, char** argv)
{
    QuietBenchApplication application(argc, argv);
    const QList<int> sizes{500, 5000, 50000};
    const QList<Figures> all = measureEachSize(sizes, {QStringLiteral("models/Opc.Ua.NodeSet2.xml")}, measure, print);
    if (all.isEmpty())
        return 1;
    for (int i = 1; i < all.size(); ++i) {
        std::printf("Growth from %d to %d user nodes: open x%.2f, OK x%.2f\n", sizes.at(i - 1), sizes.at(i),
                    all.at(i).open / all.at(i - 1).open, all.at(i).accept / all.at(i - 1).accept);
    }
    return 0;
}
