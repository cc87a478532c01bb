// One declaration added to a type with 2 000 instances, in the window: a
// user model of about 10 000 nodes (the type with four Mandatory
// declarations, 2 000 instances of it in a folder, each with its four
// children) on the base model, opened as a project in a shown window. The
// type's document is opened in the types view, a Mandatory Variable is added
// to its child table and OK is pressed: the instance update, the tree and
// picker refresh, the recovery copy and the Output lines ("Effect on ..."
// and "... modified", two per instance) until the window has painted them,
// with the instances' folder open in the tree. Then the processor time the
// window's events take in the 20 s after OK (layouts and animations left
// behind), Cancel in the document that OK leaves open, which applies
// nothing, and the same 20 s after it.
// Goal: OK at most 2 s on this machine; Cancel returns at once and leaves
// the window idle.
//
// Usage: bench_typeinstanceswindow [program folder] [runs]   (default: the build folder, 3)
//        QT_QPA_PLATFORM=xcb xvfb-run -a bench_typeinstanceswindow   (on a display)

#include "benchmain.h"
#include "folderedmodel.h"
#include "projectbench.h"
#include "codegenerator/mainwindow.h"
#include "codegenerator/mainwindowform.h"
#include "codegenerator/outputedit.h"
#include "codegenerator/treeview.h"
#include "core/model/checkedreferences.h"
#include "core/model/istantiator.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "documents/modelnode.h"
#include "documents/modifynodedocument.h"
#include "documents/nodedocumentform.h"
#include "documents/nodedocumentmodel.h"
#include "formats/binary/binaryexporter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

const int kInstances = 2000;
const QString kUri = QStringLiteral("urn:bench:typeinstances");

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// PumpType with two Variables and two Properties, all Mandatory, and its
// instances in the folder Pumps below Objects. The type's NodeId.
UaNodeId buildModel()
{
    const quint16 ns = quint16(addNamespace(kUri));
    quint32 next = 1;
    RoDidiNode* type = makeBenchNode(RoDidiNode::ObjectType, UaNodeId(next++, ns), QStringLiteral("PumpType"));
    addReferenceChecked(findNode(ns0(StandardNodeIds::BaseObjectType)), type, StandardIds::hasSubtype());
    const struct
    {
        const char* name;
        bool property;
    } declarations[] = {{"Speed", false}, {"Load", false}, {"Serial", true}, {"Maker", true}};
    for (const auto& declared : declarations) {
        RoDidiNode* child =
            makeBenchNode(RoDidiNode::Variable, UaNodeId(next++, ns), QString::fromLatin1(declared.name));
        addReferenceChecked(type, child, declared.property ? StandardIds::hasProperty() : StandardIds::hasComponent());
        addReferenceChecked(child,
                            findNode(ns0(declared.property ? StandardNodeIds::PropertyType
                                                           : StandardNodeIds::BaseDataVariableType)),
                            StandardIds::hasTypeDefinition());
        addReferenceChecked(child, findNode(ns0(StandardNodeIds::ModellingRule_Mandatory)),
                            StandardIds::hasModellingRule());
        child->setModelParent(type);
        child->setDataType(ns0(StandardNodeIds::Double));
        child->setValue(UaValue(1.5));
    }
    RoDidiNode* folder = makeBenchNode(RoDidiNode::Object, UaNodeId(next++, ns), QStringLiteral("Pumps"));
    addReferenceChecked(findNode(ns0(StandardNodeIds::ObjectsFolder)), folder, StandardIds::organizes());
    addReferenceChecked(folder, findNode(ns0(StandardNodeIds::FolderType)), StandardIds::hasTypeDefinition());
    Istantiator istantiator;
    for (int i = 0; i < kInstances; ++i) {
        RoDidiNode* pump = istantiator.createInstance(folder, type->nodeId(), ns, false, StandardIds::organizes());
        const QString name = QStringLiteral("Pump%1").arg(i, 4, 10, QLatin1Char('0'));
        pump->setBrowseName(UaQualifiedName(name, ns));
        pump->setDisplayName(UaLocalizedText(name, QString()));
    }
    return type->nodeId();
}

QModelIndex childRow(QAbstractItemModel& model, const QModelIndex& parent, const QString& text)
{
    if (model.canFetchMore(parent))
        model.fetchMore(parent);
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (index.data().toString() == text)
            return index;
    }
    return QModelIndex();
}

QModelIndex pathRow(QAbstractItemModel& model, const QString& path)
{
    QModelIndex current;
    for (const QString& name : path.split(QLatin1Char('/'))) {
        current = childRow(model, current, name);
        if (!current.isValid())
            break;
    }
    return current;
}

ModifyNodeDocument* shownTypeDocument(MainWindow& window)
{
    for (ModifyNodeDocument* document : window.findChildren<ModifyNodeDocument*>()) {
        if (document->isVisible())
            return document;
    }
    return nullptr;
}

// A Mandatory Double Variable typed into the trailing row of the child table.
void addDeclarationRow(ModifyNodeDocument& document, const QString& name, quint16 ns)
{
    auto* model = qobject_cast<NodeDocumentModel*>(document.childModel());
    auto* row = dynamic_cast<ModelNode*>(model->childNodes().last());
    row->setNodeClass(RoDidiNode::Variable);
    row->setName(name, model);
    row->setTypeDefinition(ns0(StandardNodeIds::BaseDataVariableType));
    row->setDataType(ns0(StandardNodeIds::Double));
    row->setModellingRule(ns0(StandardNodeIds::ModellingRule_Mandatory));
    row->setReferenceType(ns0(StandardNodeIds::HasComponent));
    model->insertRootChild(new ModelNode(RoDidiNode::ObjectType, ns, false), model->childCount());
    model->setModified(true);
}

int countLines(const OutputEdit& output, const QString& part)
{
    int count = 0;
    for (QTextBlock block = output.document()->begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(part))
            ++count;
    }
    return count;
}

// Until nothing is left to paint or deliver.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The processor time the window's own events take while it runs its event
// loop for the span: the work that an edit leaves behind it (layouts,
// animations), which keeps the window from answering the user at once.
double busyMs(int spanMs)
{
    const std::clock_t start = std::clock();
    QEventLoop loop;
    QTimer::singleShot(spanMs, &loop, &QEventLoop::quit);
    loop.exec();
    return 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("cache"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("config"))));
    QApplication application(argc, argv);
    installLayers();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    setTraceOutput([](const QString&, int) {}, 1);
    const QString program = benchProgramFolder(application);
    const int runs = argc > 2 ? qMax(1, QString::fromLocal8Bit(argv[2]).toInt()) : 3;
    const QString base = program + QStringLiteral("/models/Opc.Ua.NodeSet2.ua");

    // The model written once as the user's model file of a project.
    resetAll();
    if (!loadAlone({base})) {
        std::printf("the base model %s could not be loaded\n", qPrintable(base));
        return 1;
    }
    const UaNodeId typeId = buildModel();
    const qsizetype userNodes = namespaceNodes(typeId.namespaceIndex()).size();
    const QString user = scratch.filePath(QStringLiteral("User.ua"));
    BinaryExporter exporter;
    if (!exporter.exportModel(user, kUri)) {
        std::printf("the user model could not be written\n");
        return 1;
    }
    const QString project = scratch.filePath(QStringLiteral("user.vo2pro"));
    QFile file(project);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QStringLiteral("PROJECTNAME = user\n\nMODELS += %1 \\\n    User.ua\n").arg(base).toUtf8());
    file.close();
    resetAll();

    MainWindow window;
    window.resize(1200, 800);
    window.show();
    setAskHandler([](const UserQuestion& question) { return UserAnswer{defaultAnswer(question), false}; });
    if (!window.loadProject(project)) {
        std::printf("the project could not be opened\n");
        return 1;
    }
    settle();
    const quint16 ns = quint16(namespaceIndex(kUri));
    QAbstractItemModel* tree = window.form()->tvInformationModel->model();
    const QModelIndex typeRow = pathRow(*tree, QStringLiteral("Types/ObjectTypes/BaseObjectType/PumpType"));
    if (!typeRow.isValid()) {
        std::printf("PumpType is not in the tree\n");
        return 1;
    }
    // The instances are shown in the tree, as a user who made them sees them.
    const QModelIndex pumpsRow = pathRow(*tree, QStringLiteral("Objects/Pumps"));
    if (!pumpsRow.isValid()) {
        std::printf("Pumps is not in the tree\n");
        return 1;
    }
    window.form()->tvInformationModel->expand(pumpsRow);
    settle();
    window.form()->tvInformationModel->setCurrentIndex(typeRow);
    QMetaObject::invokeMethod(&window, "sltViewTypes");
    settle();
    auto* output = window.findChild<OutputEdit*>();

    std::printf("user model: %lld nodes, %d instances of PumpType, %s\n", static_cast<long long>(userNodes),
                kInstances, qPrintable(QGuiApplication::platformName()));
    QList<double> oks;
    QList<double> cancels;
    bool complete = true;
    for (int run = 0; run < runs; ++run) {
        ModifyNodeDocument* document = shownTypeDocument(window);
        if (!document) {
            std::printf("no type document is shown\n");
            return 1;
        }
        output->clear();
        addDeclarationRow(*document, QStringLiteral("Added%1").arg(run), ns);
        QElapsedTimer timer;
        timer.start();
        document->form().ok->click();
        const double clicked = elapsedMs(timer);
        settle();
        oks.append(elapsedMs(timer));
        const int effects = countLines(*output, QStringLiteral("by modifying type"));
        const int modified = countLines(*output, QStringLiteral(") modified"));
        const int reached = [&] {
            int count = 0;
            for (RoDidiNode* instance : Istantiator::instancesOfType(findNode(typeId))) {
                for (const QPointer<RoDidiNode>& child : instance->modelChildren()) {
                    if (child && child->browseName().name() == QStringLiteral("Added%1").arg(run))
                        ++count;
                }
            }
            return count;
        }();
        if (effects < kInstances || modified < kInstances || reached != kInstances)
            complete = false;
        std::printf("  run %d: OK %.0f ms (%.0f ms until it returned), %d \"Effect on\" and %d \"modified\" "
                    "lines, %d instances reached\n",
                    run + 1, oks.last(), clicked, effects, modified, reached);
        std::printf("  run %d: busy %.0f ms of the 20 s after OK\n", run + 1, busyMs(20000));
        std::fflush(stdout);

        document = shownTypeDocument(window);
        if (!document) {
            std::printf("OK left no type document\n");
            return 1;
        }
        output->clear();
        timer.restart();
        document->form().cancel->click();
        const double cancelled = elapsedMs(timer);
        settle();
        cancels.append(elapsedMs(timer));
        std::printf("  run %d: Cancel %.0f ms (%.0f ms until it returned), %d Output lines\n", run + 1,
                    cancels.last(), cancelled, output->document()->blockCount() - 1);
        std::printf("  run %d: busy %.0f ms of the 20 s after Cancel\n", run + 1, busyMs(20000));
        std::fflush(stdout);
    }
    printTimes("OK (update, trees, Output, painted):", oks);
    printTimes("Cancel after it:", cancels);
    std::printf("  OK best %.0f ms against the goal of 2000 ms: %s%s\n", best(oks),
                best(oks) <= 2000 ? "met" : "NOT met", complete ? "" : " (Output or instances INCOMPLETE)");
    (void)window.closeProject(false);
    return 0;
}
