// Value editors on large values: a structure nested ten deep whose every
// level holds an array of a three-field structure, as a node tree, an item
// model, the generic widget's value shown and read back; and the numeric
// field's check per keystroke on long lists. Prints figures only; the growth
// from each size to the next (ten times larger) should stay near ten.

#include "benchmain.h"
#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/namespacetable.h"
#include "core/values/uagenericvalue.h"
#include "widgets/values/dialogwidgetgenericvalue.h"
#include "widgets/values/dialogwidgetnumericvalues.h"
#include "widgets/values/genericvaluemodel.h"
#include "widgets/values/genericvaluenodes.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Times how structured values and long number lists pass through the editors, with sizes growing
// tenfold so that the ratios show the growth. buildTypes must run first: it registers the data
// types whose ids and field order nestedValue relies on. main then feeds the same value to the
// node tree, the item model and the widget, and checks that the widget gives it back unchanged.
// The second half does the like for an Int32 list in the numeric field. bestOf supplies each time
// and printGrowth judges the series.
const int Depth = 10;
const quint32 ElementType = 1000;
// Level k has the id 1001 + k, so the ten levels take 1001 to 1010 and stay clear of the element
// type's 1000.
const quint32 FirstLevelType = 1001;

// A value rank of -1 makes a scalar field, and 1 a one-dimensional array.
DaField* field(const QString& name, const UaNodeId& type, int valueRank = -1)
{
    auto* f = new DaField(name);
    f->setDataTypeId(type);
    f->setValueRank(valueRank);
    return f;
}

// The order of fields becomes the order of the definition's children, which nestedValue later
// addresses by position.
UaDataType* structureType(const UaNodeId& id, const QString& name, const QList<DaField*>& fields)
{
    auto* type = new UaDataType(id);
    type->setBrowseName(UaQualifiedName(name, id.namespaceIndex()));
    type->setDisplayName(UaLocalizedText(name, QString()));
    // The supertype is recorded from the subtype's side, as an inverse reference to node 22, which
    // buildTypes creates before it calls this.
    type->addInverseReference(UaNodeId(22, 0), StandardIds::hasSubtype());
    auto* definition = new DaStructure;
    definition->setName(type->browseName());
    for (DaField* f : fields)
        definition->addChild(f);
    type->setDefinition(definition);
    return type;
}

// Element (a Int32, b Double, c String); level k holds an Element array and,
// but for the last, level k + 1.
void buildTypes()
{
    clearInformationModel();
    clearNamespaces();
    // The order of these two calls matters: the ids below write the namespace indexes out as 0 and
    // 1.
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
    addNamespace(QStringLiteral("urn:bench:values"));
    for (quint32 id : {24u, 22u, 6u, 11u, 12u}) {
        auto* type = new UaDataType(UaNodeId(id, 0));
        type->setBrowseName(UaQualifiedName(QStringLiteral("T%1").arg(id), 0));
        // Node 24 is the root of this small type tree and gets no supertype; the other four are
        // placed below it.
        if (id != 24)
            type->addInverseReference(UaNodeId(id == 22 ? 24 : 24, 0), StandardIds::hasSubtype());
    }
    structureType(UaNodeId(ElementType, 1), QStringLiteral("Element"),
                  {field(QStringLiteral("a"), UaNodeId(6, 0)), field(QStringLiteral("b"), UaNodeId(11, 0)),
                   field(QStringLiteral("c"), UaNodeId(12, 0))});
    // Runs from the deepest level up, so the type that a child field names already exists: level 8
    // refers to 1010, the id of level 9.
    for (int level = Depth - 1; level >= 0; --level) {
        QList<DaField*> fields{field(QStringLiteral("items"), UaNodeId(ElementType, 1), 1)};
        if (level < Depth - 1)
            fields.append(field(QStringLiteral("child"), UaNodeId(FirstLevelType + quint32(level) + 1, 1)));
        structureType(UaNodeId(FirstLevelType + quint32(level), 1), QStringLiteral("Level%1").arg(level), fields);
    }
}

// A nested structure is held in a field as an extension object, so the generic value is wrapped
// before it becomes a field value.
UaValue structureValue(const UaGenericValue& value)
{
    UaExtensionObject object;
    object.setGenericValue(value);
    return extensionObjectValue(object);
}

// Returns the level 0 value, of type 1001. Each of the ten levels holds the given number of
// elements, so 100 means 1000 elements in all.
UaGenericValue nestedValue(int elements)
{
    QList<UaExtensionObject> items;
    items.reserve(elements);
    for (int i = 0; i < elements; ++i) {
        UaGenericValue element(UaNodeId(ElementType, 1));
        // Positions 0, 1 and 2 are a, b and c of the element type; element 3 becomes 3, 1.5 and
        // "s3".
        element.setFieldValueAt(0, UaValue(qint32(i)));
        element.setFieldValueAt(1, UaValue(double(i) * 0.5));
        element.setFieldValueAt(2, UaValue(QStringLiteral("s%1").arg(i)));
        UaExtensionObject object;
        object.setGenericValue(element);
        items.append(object);
    }
    UaValue array;
    array.setExtensionObjectArray(items);
    UaGenericValue inner;
    // Built from the inside out, since a level needs the finished value of the one below it. At
    // the deepest level inner is still empty and is not used.
    for (int level = Depth - 1; level >= 0; --level) {
        UaGenericValue value(UaNodeId(FirstLevelType + quint32(level), 1));
        value.setFieldValueAt(0, array);
        if (level < Depth - 1)
            value.setFieldValueAt(1, structureValue(inner));
        inner = value;
    }
    return inner;
}

// The best of a few runs, in milliseconds.
double bestOf(int runs, const std::function<void()>& work)
{
    // Larger than any real time, so the first run replaces it; runs must be at least 1 for a
    // meaningful result.
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// Expects one time for each size, in the same order. A single step above 12 turns the verdict:
// times of 1, 9 and 117 ms give x9.0 and x13.0, so NOT LINEAR.
void printGrowth(const char* what, const QList<int>& sizes, const QList<double>& times)
{
    std::printf("%-26s", what);
    for (int i = 0; i < sizes.size(); ++i)
        std::printf("  %7d: %9.3f ms", sizes.at(i), times.at(i));
    bool linear = true;
    for (int i = 1; i < times.size(); ++i) {
        // The floor of 1e-6 ms keeps a time of zero from becoming a divisor.
        const double ratio = times.at(i) / std::max(times.at(i - 1), 1e-6);
        std::printf("  x%.1f", ratio);
        linear = linear && ratio <= 12.0;
    }
    std::printf("  %s\n", linear ? "linear" : "NOT LINEAR");
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    installLayers();
    buildTypes();

    const QList<int> sizes{100, 1000, 10000};
    QList<double> tree, model, show, back;
    for (int size : sizes) {
        const UaGenericValue value = nestedValue(size);
        const int runs = size >= 10000 ? 3 : 5;
        // The root is destroyed inside the timed work, so the figure covers building and freeing
        // the tree; the same holds for the model below.
        tree.append(bestOf(runs, [&] { std::unique_ptr<GenericValueRootNode> root(new GenericValueRootNode(value)); }));
        model.append(bestOf(runs, [&] { GenericValueModel m(value); }));
        // Made outside the timing and used for all runs, so from the second run on setGenericValue
        // replaces a value already shown.
        DialogWidgetGenericValue widget(UaNodeId(FirstLevelType, 1), -1, -1);
        show.append(bestOf(runs, [&] { widget.setGenericValue(value); }));
        UaGenericValue read;
        back.append(bestOf(runs, [&] { read = widget.genericValue(); }));
        // read holds the result of the last timed run. A difference is reported but does not stop
        // the figures or change the exit code.
        if (read != value)
            std::printf("warning: the value read back differs at %d elements a level\n", size);
    }
    std::printf("Structure nested %d deep, N elements of a three-field structure on each level:\n", Depth);
    printGrowth("node tree", sizes, tree);
    printGrowth("item model", sizes, model);
    printGrowth("widget setGenericValue", sizes, show);
    printGrowth("widget genericValue", sizes, back);

    const QList<int> lengths{1000, 10000, 100000};
    QList<double> check, setValue, unedited;
    for (int length : lengths) {
        QList<qint32> numbers;
        numbers.reserve(length);
        for (int i = 0; i < length; ++i)
            numbers.append(i);
        UaValue list;
        list.setInt32Array(numbers);
        DialogWidgetNumericValues field(UaValue::Int32, 1);
        setValue.append(bestOf(5, [&] { field.setValue(list); }));
        UaValue read;
        // Read before any call of sltTextChanged, so this is the value as setValue left it.
        unedited.append(bestOf(5, [&] { read = field.value(); }));
        // The shown list with one more number at its end, as if the user had just typed it.
        const QString text = field.text() + QStringLiteral(",7");
        const int keystrokes = 20;
        // The slot is called directly, 20 times a run, and the best run is divided by 20 to give
        // the time of one check.
        check.append(bestOf(3, [&] {
                         for (int k = 0; k < keystrokes; ++k)
                             field.sltTextChanged(text);
                     })
                     / keystrokes);
    }
    std::printf("Int32 list in the numeric field:\n");
    printGrowth("check per keystroke", lengths, check);
    printGrowth("setValue", lengths, setValue);
    printGrowth("unedited value()", lengths, unedited);
    // Compares the two at the longest list: 0.4 ms against 8 ms is a share of 0.05, which counts
    // as within a tenth.
    const double share = unedited.last() / std::max(setValue.last(), 1e-6);
    std::printf("unedited value() of %d elements: %.4f ms = %.5f of its setValue (%s)\n", lengths.last(),
                unedited.last(), share, share <= 0.1 ? "within a tenth" : "ABOVE A TENTH");
    return 0;
}
