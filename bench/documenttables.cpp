// The value and field tables of the data-type documents and the scoped
// access information of the extensions pane, on sizes a user meets.
//
// Prints:
// - a repaint of an enumeration table, an option-set table and a structure
//   table of 100 and of 1 000 rows (data() of every cell for the display,
//   decoration, foreground and tool-tip roles), with a few duplicates, and
//   the growth between them;
// - "all hierarchically" from the Objects folder with the base model and a
//   user model of 20 000 and of 50 000 nodes, the growth, and how often
//   ModifiedNamespaces announced a change;
// - restrictNamespaceToUsers of a DataType of the user model, beside one
//   plain pass over the node registry.
// Each figure is the best of a few runs.

#include "quietapplication.h"
#include "benchhelpers.h"
#include "besttime.h"
#include "addressspacereset.h"
#include "folderedmodel.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodeaccessinfo.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "documents/abstractdatatypedocument.h"
#include "documents/enumerateddatatypemodel.h"
#include "documents/extensionsdocument.h"
#include "documents/structuredtypemodel.h"
#include "widgets/fields/dialogwidgetnamespace.h"

#include <QApplication>

#include <cstdio>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// data() of every cell of every row, as a view painting the whole table.
int repaint(const QAbstractItemModel& model)
{
    int valid = 0;
    const QModelIndex root = model.index(0, 0);
    const int rows = model.rowCount(root);
    const int columns = model.columnCount(root);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QModelIndex cell = model.index(r, c, root);
            for (int role : {int(Qt::DisplayRole), int(Qt::DecorationRole), int(Qt::ForegroundRole),
                             int(Qt::ToolTipRole)})
                valid += model.data(cell, role).isValid() ? 1 : 0;
        }
    }
    return valid;
}

void fillEnumeration(EnumeratedDataTypeModel& model, int rows)
{
    for (int i = 0; i < rows; ++i) {
        // Every tenth name repeats the one before.
        const QString name = QStringLiteral("Value%1").arg(i % 10 == 9 ? i - 1 : i);
        model.insertRootChild(new EnumeratedDataTypeModelNode(name, i), -1);
    }
}

void fillStructure(StructuredTypeModel& model, int rows)
{
    for (int i = 0; i < rows; ++i) {
        auto* field = new StructuredTypeModelNode(model.namespaceIndex());
        field->setFieldName(QStringLiteral("Field%1").arg(i % 10 == 9 ? i - 1 : i));
        field->setDataType(ns0(i % 2 ? StandardNodeIds::String : StandardNodeIds::Double));
        model.insertRootChild(field, -1);
    }
}

struct TableFigures
{
    double enumeration = 0;
    double options = 0;
    double structure = 0;
};

TableFigures measureTables(int rows)
{
    TableFigures f;
    EnumeratedDataTypeModel enumeration;
    fillEnumeration(enumeration, rows);
    OptionSetModel options(32);
    fillEnumeration(options, rows);
    StructuredTypeModel structure(0);
    fillStructure(structure, rows);
    int sink = 0;
    f.enumeration = bestNs(5, 1, [&] { sink += repaint(enumeration); });
    f.options = bestNs(5, 1, [&] { sink += repaint(options); });
    f.structure = bestNs(5, 1, [&] { sink += repaint(structure); });
    if (sink == 0)
        std::printf("(nothing painted)\n");
    return f;
}

struct ModelFigures
{
    double hierarchically = 0;
    int written = 0;
    int announcements = 0;
    double restrict = 0;
    double registryPass = 0;
};

// The user model, and above it a model with a DataType nobody uses: the
// namespace bound of that DataType looks at every node below it.
UaDataType* buildUserModel(int nodeCount)
{
    buildFolderedModel(QStringLiteral("urn:bench:documenttables:%1").arg(nodeCount), nodeCount);
    const quint16 top = quint16(addNamespace(QStringLiteral("urn:bench:documenttables:types:%1").arg(nodeCount)));
    auto* type =
        static_cast<UaDataType*>(makeBenchNode(RoDidiNode::DataType, UaNodeId(1u, top), QStringLiteral("Measured")));
    addReferenceChecked(findNode(ns0(StandardNodeIds::Double)), type, StandardIds::hasSubtype());
    return type;
}

// A DataType document of the DataType, for restrictNamespaceToUsers.
class DataTypeDocument : public AbstractDataTypeDocument
{
public:
    explicit DataTypeDocument(RoDidiNode* node)
    {
        m_node = guardOf(node);
        m_form.namespaceField->setNamespaceIndex(node->nodeId().namespaceIndex());
    }
    bool validate() override { return true; }
};

ModelFigures measureModel(int nodeCount)
{
    ModelFigures f;
    UaDataType* type = buildUserModel(nodeCount);
    RoDidiNode* objects = findNode(ns0(StandardNodeIds::ObjectsFolder));
    NodeAccessInfo info;
    info.setSigningRequired(true);
    ModifiedNamespaces* modified = ModifiedNamespaces::instance();
    int announcements = 0;
    // Connected for this measurement only.
    QObject counter;
    QObject::connect(modified, &ModifiedNamespaces::modificationStateChanged, &counter,
                     [&announcements] { ++announcements; });
    f.hierarchically = bestNs(
        5, [&] { modified->takeModified(); announcements = 0; },
        [&] { ExtensionsDocument::applyNodeAccessInfo(objects, info, ExtensionsDocument::AllHierarchically); });
    // takeModified announces too: only the apply's own are kept.
    f.announcements = announcements;
    for (RoDidiNode* node : objects->hierarchicalDescendants())
        f.written += node->nodeAccessInfo() == info ? 1 : 0;

    DataTypeDocument document(type);
    if (document.form().namespaceField->count() < 2)
        std::printf("  (the Namespace field offers one namespace: nothing to bound)\n");
    f.restrict = bestNs(5, 1, [&] { document.restrictNamespaceToUsers(); });
    int sink = 0;
    f.registryPass = bestNs(5, 1, [&] {
        const NodeRegistry& registry = nodeRegistry();
        for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
            const RoDidiNode* node = it.value().data();
            sink += node && node->nodeClass() == RoDidiNode::Variable && node->dataType() == type->nodeId() ? 1 : 0;
        }
    });
    if (sink < 0)
        std::printf("-\n");
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    QuietBenchApplication application(argc, argv);

    if (!importSourceFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml")))
        return 1;
    const TableFigures small = measureTables(100);
    const TableFigures large = measureTables(1000);
    std::printf("Repaint (every cell, four roles):\n");
    std::printf("  enumeration   100 rows %9.2f us, 1 000 rows %9.2f us, growth x%.2f\n", small.enumeration / 1e3,
                large.enumeration / 1e3, large.enumeration / small.enumeration);
    std::printf("  option set    100 rows %9.2f us, 1 000 rows %9.2f us, growth x%.2f\n", small.options / 1e3,
                large.options / 1e3, large.options / small.options);
    std::printf("  structure     100 rows %9.2f us, 1 000 rows %9.2f us, growth x%.2f\n", small.structure / 1e3,
                large.structure / 1e3, large.structure / small.structure);
    resetAddressSpace();

    QList<ModelFigures> all;
    for (int size : {20000, 50000}) {
        if (!importSourceFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml")))
            return 1;
        all.append(measureModel(size));
        const ModelFigures& f = all.last();
        std::printf("Base model and %d user nodes:\n", size);
        std::printf("  all hierarchically from Objects: %9.2f ms, %d nodes written, %d announcements\n",
                    f.hierarchically / 1e6, f.written, f.announcements);
        std::printf("  restrictNamespaceToUsers:        %9.2f ms, one registry pass %9.2f ms (x%.2f)\n",
                    f.restrict / 1e6, f.registryPass / 1e6, f.restrict / f.registryPass);
        resetAddressSpace();
    }
    std::printf("Growth from 20 000 to 50 000 user nodes: all hierarchically x%.2f\n",
                all.at(1).hierarchically / all.at(0).hierarchically);
    return 0;
}
