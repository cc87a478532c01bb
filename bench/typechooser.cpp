// The type chooser over large type trees: the base model with DI and
// Machinery, plus a generated model of DataTypes and ObjectTypes (up to 8
// levels deep, one ObjectType hub holding a tenth of them). For the roots
// BaseDataType and BaseObjectType it prints the plain subtype walk, building a
// chooser (fill and completion list), the time until the completer counts
// the matches of typed prefixes of one to four letters, and resolving a full
// browse name, each the best of several runs; then the goals: building at
// most 5x and each prefix at most 3x the plain walk, and growth between the
// sizes no more than 12x per tenfold size. The sizes are swept several times
// and each figure keeps its best: on a shared machine a slow spell lasting
// seconds would otherwise fall on one size only and show as growth.
//
// Usage: bench_typechooser [runs [size [sweeps]]] (3 runs at 2 000, 20 000
// and 200 000 types, 3 sweeps by default)

#include "addressspacereset.h"
#include "benchmain.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "widgets/fields/dialogwidgettype.h"
#include "widgets/fields/typecompletermodel.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <limits>
#include <memory>

namespace {

int g_runs = 3;

double bestMilliseconds(const std::function<void()>& work, const std::function<void()>& prepare = {})
{
    double best = std::numeric_limits<double>::max();
    for (int run = 0; run < g_runs; ++run) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        best = qMin(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

bool loadModels()
{
    const QDir models(QStringLiteral(QUORVELLE_SOURCE_DIR "/models"));
    for (const char* name : {"Opc.Ua.NodeSet2.xml", "Opc.Ua.Di.NodeSet2.xml", "Opc.Ua.Machinery.NodeSet2.xml"}) {
        const QString file = models.absoluteFilePath(QString::fromLatin1(name));
        std::unique_ptr<AbstractImporter> importer(createImporter(file));
        if (!importer || !importer->import(file)) {
            std::fprintf(stderr, "cannot load %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

const char* const syllables[] = {"Pump", "Valve", "Motor", "Mixer", "Sensor", "Tank", "Heater", "Filter"};

// `count` types of the class below the root: a hub of `hubCount` direct
// subtypes, the rest a tree of five children per type, at most 8 levels.
void generateTypes(int nodeClass, const UaNodeId& root, quint16 ns, quint32& next, int count, int hubCount)
{
    const UaNodeId hasSubtype = StandardIds::hasSubtype();
    auto make = [&](const UaNodeId& supertype, int index) {
        const UaNodeId id(next++, ns);
        RoDidiNode* node = createNode(nodeClass, id);
        const QString name = QString::fromLatin1(syllables[index % 8]) + QString::number(id.numericIdentifier());
        node->setBrowseName(UaQualifiedName(name, ns));
        node->setDisplayName(UaLocalizedText(name, QString()));
        node->setIsAbstract(index % 7 == 0);
        findNode(supertype)->addForwardReference(id, hasSubtype);
        return id;
    };
    int made = 0;
    if (hubCount > 0) {
        const UaNodeId hub = make(root, made++);
        for (int i = 0; i < hubCount && made < count; ++i)
            make(hub, made++);
    }
    QList<UaNodeId> tree;
    QList<int> depth;
    while (made < count) {
        const int k = int(tree.size());
        int level = 1;
        UaNodeId supertype = root;
        if (k > 0) {
            const int parent = (k - 1) / 5;
            if (depth.at(parent) < 8) {
                supertype = tree.at(parent);
                level = depth.at(parent) + 1;
            }
        }
        tree.append(make(supertype, made++));
        depth.append(level);
    }
}

struct Figures
{
    double plain = 0;
    double build = 0;
    double prefix[4] = {0, 0, 0, 0};
    int matches[4] = {0, 0, 0, 0};
    double resolve = 0;
    int types = 0;

    void keepBest(const Figures& other)
    {
        plain = qMin(plain, other.plain);
        build = qMin(build, other.build);
        for (int p = 0; p < 4; ++p)
            prefix[p] = qMin(prefix[p], other.prefix[p]);
        resolve = qMin(resolve, other.resolve);
    }
};

Figures measure(const UaNodeId& rootId)
{
    Figures figures;
    RoDidiNode* root = findNode(rootId);
    QList<UaNodeId> ids;
    figures.plain = bestMilliseconds([&] { ids = RoDidiNode::subtypeIds(rootId, true); });
    figures.types = int(ids.size());

    std::unique_ptr<DialogWidgetType> chooser;
    figures.build = bestMilliseconds([&] { chooser = std::make_unique<DialogWidgetType>(root); },
                                     [&] { chooser.reset(); });

    QComboBox* combo = chooser->findChild<QComboBox*>();
    const QCompleter* installed = combo->completer();
    const QString prefix = QStringLiteral("Moto");
    for (int letters = 1; letters <= 4; ++letters) {
        const QString typed = prefix.left(letters);
        int count = 0;
        // A completer made as the chooser makes its own, new for every run so
        // that no earlier match is cached.
        std::unique_ptr<QCompleter> completer;
        figures.prefix[letters - 1] = bestMilliseconds(
            [&] {
                completer->setCompletionPrefix(typed);
                count = completer->completionCount();
            },
            [&] {
                completer = std::make_unique<QCompleter>(chooser->completerModel());
                completer->setCaseSensitivity(installed->caseSensitivity());
                completer->setCompletionMode(installed->completionMode());
            });
        figures.matches[letters - 1] = count;
    }

    // The type listed last: its name is compared with every other first.
    TypeCompleterModel* model = chooser->completerModel();
    const QModelIndex last = model->index(model->rowCount() - 1, 0);
    const QString fullName = static_cast<TypeCompleterItem*>(last.internalPointer())->text();
    QLineEdit* edit = combo->lineEdit();
    figures.resolve = bestMilliseconds(
        [&] {
            edit->setText(fullName);
            emit edit->editingFinished();
        },
        [&] { chooser->setNodeId(rootId); });
    RoDidiNode* resolved = findNode(chooser->nodeId());
    if (!resolved || resolved->browseName().name() != fullName)
        std::fprintf(stderr, "%s did not resolve\n", qPrintable(fullName));
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The recent lists go to a folder of this run, not to the user's settings.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    QApplication application(argc, argv);
    installLayers();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    if (argc > 1)
        g_runs = qMax(1, QByteArray(argv[1]).toInt());

    QList<int> sizes{2000, 20000, 200000};
    if (argc > 2 && QByteArray(argv[2]).toInt() > 0)
        sizes = {qMax(10, QByteArray(argv[2]).toInt())};
    const int sweeps = argc > 3 ? qMax(1, QByteArray(argv[3]).toInt()) : 3;
    const QList<UaNodeId> roots{UaNodeId(24, 0), UaNodeId(58, 0)};
    QList<QList<Figures>> all(roots.size());
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        for (int s = 0; s < sizes.size(); ++s) {
            const int size = sizes.at(s);
            resetAddressSpace();
            if (!loadModels())
                return 2;
            const quint16 ns = quint16(addNamespace(QStringLiteral("urn:bench:types:%1").arg(size)));
            quint32 next = 1;
            generateTypes(RoDidiNode::DataType, UaNodeId(24, 0), ns, next, size / 2, 0);
            generateTypes(RoDidiNode::ObjectType, UaNodeId(58, 0), ns, next, size - size / 2, size / 10);
            for (int r = 0; r < roots.size(); ++r) {
                const Figures f = measure(roots.at(r));
                if (sweep == 0)
                    all[r].append(f);
                else
                    all[r][s].keepBest(f);
            }
        }
    }
    std::printf("best of %d runs in each of %d sweeps\n", g_runs, sweeps);
    std::printf("%8s %-15s %7s %9s %9s %6s %9s %9s %9s %9s %6s %9s\n", "size", "root", "types", "walk ms", "build ms",
                "xwalk", "1 ms", "2 ms", "3 ms", "4 ms", "xwalk", "name ms");
    for (int s = 0; s < sizes.size(); ++s) {
        for (int r = 0; r < roots.size(); ++r) {
            const Figures& f = all[r][s];
            double worstPrefix = 0;
            for (double p : f.prefix)
                worstPrefix = qMax(worstPrefix, p);
            std::printf("%8d %-15s %7d %9.2f %9.2f %6.2f %9.2f %9.2f %9.2f %9.2f %6.2f %9.3f\n", sizes.at(s),
                        r == 0 ? "BaseDataType" : "BaseObjectType", f.types, f.plain, f.build, f.build / f.plain,
                        f.prefix[0], f.prefix[1], f.prefix[2], f.prefix[3], worstPrefix / f.plain, f.resolve);
            std::printf("%8s %-15s matches of M, Mo, Mot, Moto: %d, %d, %d, %d\n", "", "", f.matches[0], f.matches[1],
                        f.matches[2], f.matches[3]);
        }
    }

    // The walk is the yardstick; its own growth is printed beside.
    bool walkGrowthMet = true;
    bool growthMet = true;
    for (int r = 0; r < roots.size(); ++r) {
        const char* rootName = r == 0 ? "BaseDataType" : "BaseObjectType";
        for (int s = 0; s < sizes.size(); ++s) {
            const Figures& f = all[r][s];
            bool ratios = f.build <= 5 * f.plain;
            for (double p : f.prefix)
                ratios = ratios && p <= 3 * f.plain;
            std::printf("goal at %6d types, %-15s build at most 5x and each prefix at most 3x the walk: %s\n",
                        sizes[s], rootName, ratios ? "met" : "missed");
            if (s == 0)
                continue;
            const Figures& smaller = all[r][s - 1];
            auto grows = [&](double now, double before, const char* what, bool& met) {
                const double step = now / qMax(before, 1e-3);
                std::printf("growth %-15s %-9s %6d -> %6d: %6.2fx\n", rootName, what, sizes[s - 1], sizes[s], step);
                met = met && step <= 12;
            };
            grows(f.plain, smaller.plain, "walk", walkGrowthMet);
            grows(f.build, smaller.build, "build", growthMet);
            const char* const letters[] = {"1 letter", "2 letters", "3 letters", "4 letters"};
            for (int p = 0; p < 4; ++p)
                grows(f.prefix[p], smaller.prefix[p], letters[p], growthMet);
            grows(f.resolve, smaller.resolve, "name", growthMet);
        }
    }
    if (sizes.size() > 1) {
        std::printf("goal: the chooser's figures grow no more than 12x per tenfold size: %s\n",
                    growthMet ? "met" : "missed");
        std::printf("the plain walk grows no more than 12x per tenfold size: %s\n", walkGrowthMet ? "yes" : "no");
    }
    return 0;
}
