// Times the roads a NodeSet2 file can take through parsing and schema
// validation, so that the NodeSet reader can pick the fastest one, and sets
// them against the floor of xmllint validating the same file in its own
// process.
//
// Usage: bench_xmlvalidation [NodeSet2 files...]   (default: the base model)
//
// Then one small model with a single long Description of 1, 4 and 16 MB:
// validation must grow with the input, each step at most 5 times the one
// before (4 times the text).

#include "benchmain.h"
#include "formats/nodeset/messagehandler.h"
#include "formats/nodeset/nodesetevents.h"
#include "formats/nodeset/xmlschemas.h"
#include "formats/nodeset/xmlvalidation.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Odd, so that the sorted times have a true middle: index 7 / 2 = 3, with three runs on either
// side.
constexpr int runs = 7;

// Median of the runs after one warm-up run, in milliseconds.
double medianMs(const std::function<bool()>& work, bool* ok = nullptr, int count = runs)
{
    // The warm-up run is left out of the times, but its result still counts towards ok.
    bool allOk = work();
    std::vector<double> times;
    for (int run = 0; run < count; ++run) {
        QElapsedTimer timer;
        timer.start();
        // work() stands on the left of && so that it runs even after an earlier failure. The other
        // way round, the remaining runs would be skipped and time next to nothing.
        allOk = work() && allOk;
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    if (ok)
        *ok = allOk;
    return times[times.size() / 2];
}

// Whole process, as a user would run it; negative when it could not run.
double processMs(const QString& program, const QStringList& arguments)
{
    // Unlike medianMs() there is no warm-up run, and the times include starting the process. The
    // median of the five is index 2.
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(program, arguments);
        // waitForFinished() is also false when the program could not start or is still running
        // after 60 seconds. In the latter case the QProcess destructor kills it on return.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        // xmllint exits with a nonzero code for a malformed or invalid document, so such a file
        // yields no time at all, even if earlier runs succeeded.
        if (process.exitCode() != 0)
            return -1;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool libxmlTreeParse(const QByteArray& data)
{
    // NONET keeps the parser off the network, and NOERROR and NOWARNING keep its reports from
    // being printed within the timed work. Building and freeing the tree are both part of the
    // measured time.
    xmlDocPtr document = xmlReadMemory(data.constData(), int(data.size()), nullptr, nullptr,
                                       XML_PARSE_NONET | XML_PARSE_BIG_LINES | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const bool ok = document != nullptr;
    // xmlFreeDoc() accepts null, so a failed parse needs no branch of its own.
    xmlFreeDoc(document);
    return ok;
}

bool libxmlStreamParse(const QByteArray& data)
{
    // With every callback null, libxml2 still reads the document and checks that it is well
    // formed, but delivers no events and builds no tree. The magic number marks the handler as
    // SAX2, the namespace-aware interface.
    xmlSAXHandler sax;
    memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    return xmlSAXUserParseMemory(&sax, nullptr, data.constData(), int(data.size())) == 0;
}

bool libxmlTreeParseAndValidate(xmlSchemaPtr schema, const QByteArray& data)
{
    xmlDocPtr document = xmlReadMemory(data.constData(), int(data.size()), nullptr, nullptr,
                                       XML_PARSE_NONET | XML_PARSE_BIG_LINES | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!document)
        return false;
    // The compiled schema is shared by all runs, while the validation context holds the state of
    // one pass and is made anew each time. Its cost is therefore part of the figure.
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidErrors(validator, nullptr, nullptr, nullptr);
    // 0 means valid. Both a positive error code and the -1 of an internal failure count as not ok.
    const bool ok = xmlSchemaValidateDoc(validator, document) == 0;
    xmlSchemaFreeValidCtxt(validator);
    xmlFreeDoc(document);
    return ok;
}

bool domParse(const QByteArray& data)
{
    QDomDocument document;
    // The second argument turns on namespace processing, which matches the setting in
    // streamReaderPass().
    return bool(document.setContent(data, true));
}

bool streamReaderPass(const QByteArray& data)
{
    QXmlStreamReader reader(data);
    reader.setNamespaceProcessing(true);
    // atEnd() also becomes true on an error, so a malformed document ends the loop and only
    // hasError() tells it from a complete pass.
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// A valid model whose one variable carries a Description of `bytes` bytes.
QByteArray longTextModel(int bytes)
{
    QByteArray text;
    text.reserve(bytes);
    // Entities split a text into many pieces on its way through the parser.
    const QByteArray words("A long description &amp; of a pump, its parts &lt; their states. ");
    // Only whole copies of the phrase are added, so no entity is cut in two. For 1 MB, 16131
    // copies of 65 bytes make 1048515, and the 61 bytes left are filled with x. The size counts
    // the escaped text, not the shorter text after parsing.
    while (text.size() + words.size() <= bytes)
        text += words;
    text += QByteArray(bytes - int(text.size()), 'x');
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\">\n"
                      "<NamespaceUris><Uri>http://example.com/long/</Uri></NamespaceUris>\n<Aliases/>\n"
                      "<UAVariable NodeId=\"ns=1;i=1\" BrowseName=\"1:Long\"><DisplayName>Long</DisplayName>"
                      "<Description>")
        + text + "</Description></UAVariable>\n</UANodeSet>\n";
}

// The schema comes in already compiled, so the ratios between sizes reflect parsing, validation
// and recording only. The limit of 5 is printed beside each ratio and not enforced.
void longTexts(xmlSchemaPtr schema)
{
    const int longRuns = 3;
    std::printf("\nOne long Description (validateXmlBytes recording the events, as the reader does), median of %d "
                "runs\n",
                longRuns);
    // Negative until the first size is measured, so the 1 MB line prints no ratio. With 20 ms for
    // 1 MB and 90 ms for 4 MB, the second line shows 4.50.
    double previous = -1;
    for (int megabytes : {1, 4, 16}) {
        const QByteArray data = longTextModel(megabytes * 1024 * 1024);
        bool ok = false;
        const double ms = medianMs(
            [&] {
                // Both objects are made inside the timed work, so each run starts with no messages
                // or events from the one before, and filling and destroying them is counted.
                MessageHandler messages;
                NodeSetEvents events;
                return validateXmlBytes(schema, data, messages, &events);
            },
            &ok, longRuns);
        std::printf("  %2d MB text %10.1f ms%s", megabytes, ms, ok ? "" : "  (FAILED)");
        if (previous > 0)
            std::printf("  %5.2f x the step before (at most 5)", ms / previous);
        std::printf("\n");
        previous = ms;
    }
}

void printRow(const char* what, double ms, bool ok, double floorMs)
{
    // Without a positive floor there is nothing to divide by, so the ratio is left out. With a
    // floor of 200 ms, a row of 300 ms shows 1.50.
    if (floorMs > 0)
        std::printf("  %-52s %8.1f ms  %5.2f x floor%s\n", what, ms, ms / floorMs, ok ? "" : "  (FAILED)");
    else
        std::printf("  %-52s %8.1f ms%s\n", what, ms, ok ? "" : "  (FAILED)");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    installLayers();
    QStringList files = application.arguments().mid(1);
    if (files.isEmpty())
        files.append(QStringLiteral(QUORVELLE_SOURCE_DIR "/models/Opc.Ua.NodeSet2.xml"));

    QElapsedTimer compileTimer;
    compileTimer.start();
    MessageHandler handler;
    // Compiled once and handed to every in-process validation below, so those rows hold no schema
    // compilation, whereas each xmllint run with --schema loads its schema again.
    xmlSchemaPtr schema = compiledXmlSchema(nodeSetEntrySchema(), handler);
    const double compileMs = double(compileTimer.nsecsElapsed()) / 1e6;
    if (!schema) {
        std::printf("The embedded schema does not load: %s\n", qPrintable(handler.description()));
        return 0;
    }
    std::printf("Embedded schemas compiled once in %.1f ms\n", compileMs);

    // xmllint gets the standard UANodeSet schema alone, as the published
    // figures of the floor do.
    QTemporaryDir scratch;
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    const QString floorSchema = scratch.filePath(QStringLiteral("UANodeSet.xsd"));
    // xmllint is a separate process and cannot open a Qt resource path, so the schema is copied to
    // a real file. The scratch folder must live until the last xmllint run, as its destructor
    // removes it.
    QFile::copy(QStringLiteral(":/ressources/UANodeSet.xsd"), floorSchema);

    for (const QString& path : std::as_const(files)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::printf("%s: cannot open\n", qPrintable(path));
            continue;
        }
        // The file is read before any timing, so the in-process rows work from memory, while
        // xmllint opens and reads the file itself in each run.
        const QByteArray data = file.readAll();
        std::printf("\n%s (%.2f MB), median of %d runs\n", qPrintable(QFileInfo(path).fileName()),
                    double(data.size()) / (1024.0 * 1024.0), runs);

        // Both stay at -1 when xmllint is missing, and a negative floor makes printRow() drop its
        // ratio.
        double floorMs = -1;
        double lintParseMs = -1;
        if (!xmllint.isEmpty()) {
            floorMs = processMs(xmllint, {QStringLiteral("--noout"), QStringLiteral("--schema"), floorSchema, path});
            lintParseMs = processMs(xmllint, {QStringLiteral("--noout"), path});
        }
        if (floorMs > 0) {
            printRow("floor: xmllint --noout --schema UANodeSet.xsd (process)", floorMs, true, floorMs);
            printRow("xmllint --noout (process, no schema)", lintParseMs, lintParseMs > 0, floorMs);
        } else {
            std::printf("  xmllint not found: no floor measured\n");
        }

        // Each medianMs() call overwrites ok, so a row has to be printed before the next
        // measurement starts.
        bool ok = false;
        double ms = medianMs([&] { return libxmlTreeParse(data); }, &ok);
        printRow("libxml2 parse alone (tree)", ms, ok, floorMs);
        ms = medianMs([&] { return libxmlStreamParse(data); }, &ok);
        printRow("libxml2 parse alone (stream, no tree)", ms, ok, floorMs);
        // Kept under its own name, like domMs below, because the two medians are added up for the
        // row that parses twice. That row is a sum, not a measurement of its own.
        const double validateMs = medianMs(
            [&] {
                MessageHandler messages;
                return validateXmlBytes(schema, data, messages);
            },
            &ok);
        printRow("libxml2 parse+validate, stream (validateXmlBytes)", validateMs, ok, floorMs);
        ms = medianMs([&] { return libxmlTreeParseAndValidate(schema, data); }, &ok);
        printRow("libxml2 parse+validate, tree (xmlSchemaValidateDoc)", ms, ok, floorMs);
        const double domMs = medianMs([&] { return domParse(data); }, &ok);
        printRow("QDomDocument::setContent, namespace processing", domMs, ok, floorMs);
        ms = medianMs([&] { return streamReaderPass(data); }, &ok);
        printRow("QXmlStreamReader pass, namespace processing", ms, ok, floorMs);
        printRow("validateXmlBytes + QDomDocument (parsed twice)", validateMs + domMs, true, floorMs);
        // A floor of 200 ms gives a budget of 700 ms.
        if (floorMs > 0)
            std::printf("  budget of the whole validated import (3.5 x floor): %.1f ms\n", 3.5 * floorMs);
    }
    // Needs only the schema, so it runs once, even when none of the files could be opened.
    longTexts(schema);
    return 0;
}
