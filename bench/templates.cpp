// Code generation over a whole model: base, DI and Machinery loaded, one
// template walks every node ("allNodes") writing a dozen properties, an IF
// and modifiers each. Printed: nodes, milliseconds, microseconds per node,
// peak memory, the same text written by a plain walk over the registry, and
// the peak memory of a run that writes ten times the output.

#include "benchmain.h"
#include "peakmemory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "templates/engine/datamodelinterface.h"
#include "templates/engine/templateprocessor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

QString sourceRoot()
{
    // The macro must expand to a string literal, as QStringLiteral takes nothing else. Callers
    // append paths that begin with a slash.
    return QStringLiteral(QUORVELLE_SOURCE_DIR);
}

// Answers the one list the bench asks for.
class AllNodesModel : public DataModelInterface
{
public:
    QString value(const QString&) override { return QString(); }
    QStringList list(const QString&) override { return {}; }
    // The start node is ignored: whatever node the template browses from, "allNodes" answers the
    // whole registry and any other name an empty list.
    BrowseRecordList list(const UaNodeId&, const QString& listName) override
    {
        BrowseRecordList result;
        if (listName != QLatin1String("allNodes"))
            return result;
        const NodeRegistry& registry = nodeRegistry();
        result.reserve(registry.size());
        // writePlain's loop in main goes through the registry with the same iterators and skips
        // null entries the same way. The byte comparison of the two outputs rests on that shared
        // order.
        for (auto it = registry.constBegin(); it != registry.constEnd(); ++it) {
            if (RoDidiNode* node = it.value().data())
                result.append(BrowseRecordPointer::create(UaNodeId(), node, UaNodeId(), nullptr, true, UaNodeId(),
                                                          nullptr));
        }
        return result;
    }
    BrowseRecordList browse(const UaNodeId&, const QString&, const UaNodeId&, bool, int) override { return {}; }
};

// Thirteen fields parted by semicolons, in the order writePlain writes them. A field added, moved
// or formatted differently here needs the same change there, or the comparison fails and the bench
// exits with 1.
const char* const nodeLine =
    "[% GET r.NodeId %];[% GET r.NsIdx %];[% GET r.Identifier %];[% GET r.NodeClass %];[% GET r.BrowseName %];"
    "[% GET r.DisplayName FILTER upper %];[% GET r.SymbolicName REMOVELAST 1 %];[% GET r.IsAbstract %];"
    "[% GET r.ValueRank %];[% GET r.DataTypeId %];[% GET r.TypeDefinitionId %];[% GET r.SupertypeId %];"
    "[% IF r.NodeClass == NodeClassVariable %]variable[% ELSE %]other[% END %]\n";

// A null id becomes an empty field, so the separators around it still stand and the field count
// per line stays the same.
QString shortId(const UaNodeId& id)
{
    return id.isNull() ? QString() : id.toShortString();
}

// The same text as one line of the template, straight from the nodes.
void writePlain(QTextStream& out, RoDidiNode* node)
{
    // A copy, so that chop shortens only the text printed and not the node's name. It mirrors
    // REMOVELAST 1: "Speed" becomes "Spee", and an empty name stays empty.
    QString symbolic = node->symbolicName();
    symbolic.chop(1);
    RoDidiNode* supertype = node->supertype();
    out << node->nodeId().toShortString() << ';' << node->nodeId().namespaceIndex() << ';'
        << node->nodeId().identifierToString() << ';' << int(node->nodeClass()) << ';' << node->browseName().name()
        << ';' << node->displayName().text().toUpper() << ';' << symbolic << ';'
        << (node->isAbstract() ? "true" : "false") << ';' << node->valueRank() << ';' << shortId(node->dataType())
        << ';' << shortId(node->typeDefinitionId()) << ';'
        << (supertype ? supertype->nodeId().toShortString() : QString()) << ';'
        << (node->nodeClass() == RoDidiNode::Variable ? "variable" : "other") << '\n';
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers milliseconds, so 2 500 000 ns give 2.5. Failure does not show in the result; main asks
// the processor for it at the end.
double generate(TemplateProcessor& processor, const QString& master)
{
    QElapsedTimer timer;
    timer.start();
    processor.generate(master);
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    installLayers();
    // Debug lines written during a run would be counted in its time.
    QLoggingCategory::setFilterRules(QStringLiteral("quorvelle.*.debug=false"));

    const QString data = sourceRoot() + QStringLiteral("/tests/data/nodesets/");
    // The order matters: DI builds on the base model, and Machinery on both.
    const QStringList models{sourceRoot() + QStringLiteral("/models/Opc.Ua.NodeSet2.xml"),
                             data + QStringLiteral("DI/Opc.Ua.Di.NodeSet2.xml"),
                             data + QStringLiteral("Machinery/Opc.Ua.Machinery.NodeSet2.xml")};
    for (const QString& model : models) {
        std::unique_ptr<AbstractImporter> importer(createImporter(model));
        if (!importer || !importer->import(model)) {
            std::fprintf(stderr, "cannot load %s\n", qPrintable(model));
            return 1;
        }
    }
    const qsizetype nodes = nodeRegistry().size();
    // A peak never falls again, so each reading must be taken before the next, heavier step
    // starts.
    const long loadedKb = peakResidentKb();

    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("out"));
    QDir().mkpath(output);
    // Writes a template named after the output it produces and answers its path. With repeats at
    // 10 the list is still walked once, but every node gives ten lines.
    auto writeTemplate = [&](const QString& name, int repeats) {
        // The plain text has no blank lines, so the two outputs match only when the engine drops
        // the line ends after these directives.
        QByteArray text = "[% OUTPUTNAME OutputPath + \"/" + name.toUtf8() + ".txt\" %]\n"
                          "[% SETBROWSELIST all BROWSE 0 allNodes %]\n[% FOREACH r IN all %]\n";
        for (int i = 0; i < repeats; ++i)
            text += nodeLine;
        text += "[% END %]\n";
        // The file is closed, and its buffer written out, when the lambda returns, so the template
        // is complete before the processor reads it.
        QFile file(folder.filePath(name + QStringLiteral(".vo2")));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return file.fileName();
    };
    const QString once = writeTemplate(QStringLiteral("once"), 1);
    const QString tenfold = writeTemplate(QStringLiteral("tenfold"), 10);

    // Declared before the processor, which gets a bare pointer to it, and so destroyed after it.
    AllNodesModel model;
    TemplateProcessor processor(&model, output);
    // A first run warms the caches and creates the output file.
    generate(processor, once);
    double best = 1e300;
    // Other load on the machine can only lengthen a run, so the shortest is the closest to the
    // real cost.
    for (int run = 0; run < 3; ++run)
        best = qMin(best, generate(processor, once));
    const long onceKb = peakResidentKb();

    double plainBest = 1e300;
    const QString plainFile = folder.filePath(QStringLiteral("plain.txt"));
    for (int run = 0; run < 3; ++run) {
        // Opening, writing and closing the file are all inside the timed part, since the template
        // run also has to produce its file.
        QElapsedTimer timer;
        timer.start();
        QFile file(plainFile);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QTextStream out(&file);
        const NodeRegistry& registry = nodeRegistry();
        for (auto it = registry.constBegin(); it != registry.constEnd(); ++it) {
            if (RoDidiNode* node = it.value().data())
                writePlain(out, node);
        }
        // The stream holds text in a buffer of its own; closing the file first would lose the last
        // part.
        out.flush();
        file.close();
        plainBest = qMin(plainBest, double(timer.nsecsElapsed()) / 1e6);
    }
    // Compares the files left by the last run of each kind. The tenfold run writes to tenfold.txt
    // and leaves once.txt as it is.
    const bool same = contents(plainFile) == contents(output + QStringLiteral("/once.txt"));

    const double tenfoldMs = generate(processor, tenfold);
    const long tenfoldKb = peakResidentKb();
    const qint64 onceBytes = QFileInfo(output + QStringLiteral("/once.txt")).size();
    const qint64 tenfoldBytes = QFileInfo(output + QStringLiteral("/tenfold.txt")).size();

    std::printf("nodes (base + DI + Machinery): %lld\n", static_cast<long long>(nodes));
    // Milliseconds times 1000 over the node count: 500 ms for 10 000 nodes print as 50.00 us.
    std::printf("template run: %.1f ms, %.2f us per node, output %lld bytes%s\n", best, 1000.0 * best / double(nodes),
                static_cast<long long>(onceBytes), processor.isSuccessful() ? "" : " (FAILED)");
    std::printf("plain registry walk writing the same: %.1f ms, %.2f us per node, same text: %s\n", plainBest,
                1000.0 * plainBest / double(nodes), same ? "yes" : "no");
    std::printf("template run / plain walk: %.1f (goal: at most 10)\n", best / plainBest);
    std::printf("peak memory: %ld kB after loading, %ld kB after the template run\n", loadedKb, onceKb);
    // Growth relative to the peak after the single-line runs: from 200 000 kB to 210 000 kB prints
    // as +5.0 %.
    std::printf("ten times the output (%lld bytes, %.1f ms): peak %ld kB, %+.1f %% (goal: under 10 %%)\n",
                static_cast<long long>(tenfoldBytes), tenfoldMs, tenfoldKb,
                100.0 * double(tenfoldKb - onceKb) / double(onceKb));
    // Only differing text or a failed processor makes the exit code 1. The time and memory goals
    // are printed for the reader and do not affect it.
    return same && processor.isSuccessful() ? 0 : 1;
}
