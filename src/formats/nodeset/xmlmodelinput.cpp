/*
 * Decides whether a NodeSet file may be read and hands out the reader for it. The cheap checks
 * come first: checkNodeSetDocument streams up to the root element and tests its namespace, then
 * validates the bytes against the compiled schema, which also records the parse events.
 * createXmlReader passes bytes and events on to the new reader, so that the import needs neither a
 * second read nor a second validation. Refusals are traced before false or null is returned.
 */
#include "formats/nodeset/xmlmodelinput.h"

#include "core/values/traceoutput.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/messagehandler.h"
#include "formats/nodeset/nodesetevents.h"
#include "formats/nodeset/xmlreader.h"
#include "formats/nodeset/xmlreadernewschema.h"
#include "formats/nodeset/xmlschemas.h"
#include "formats/nodeset/xmlvalidation.h"

#include <QFile>
#include <QXmlStreamReader>

#include <memory>
#include <new>

namespace {

QString doctypeRefusal()
{
    return QStringLiteral("Document type declarations (DOCTYPE) are not allowed in model files.");
}

// Both callers get the first line with the reason; the second is added for a reader that checks a
// file itself.
void reportNotLoaded(const QString& fileName, const QString& reason, NodeSetCheckMessages messages)
{
    tracePrintLine(QStringLiteral("Input file %1 could not be loaded. %2").arg(fileName, reason), 0);
    if (messages == NodeSetCheckMessages::Reader)
        tracePrintLine(QStringLiteral("Cannot set XML content of file %1").arg(fileName), 0);
}

} // namespace

bool checkNodeSetDocument(const QString& fileName, const QByteArray& bytes, NodeSetCheckMessages messages)
{
    return checkNodeSetDocument(fileName, bytes, messages, nullptr);
}

bool checkNodeSetDocument(const QString& fileName, const QByteArray& bytes, NodeSetCheckMessages messages,
                          NodeSetEvents* events)
{
    // Up to the root element only: enough for the namespace test, and a
    // DOCTYPE is refused before anything of it is read.
    // The bytes go in by pieces: the root comes soon, and the reader would
    // otherwise decode the whole document first.
    QXmlStreamReader xml;
    // With 40000 bytes, fed goes to 16384, 32768 and 49152. mid() cuts the last piece at the end
    // of the bytes, and fed reaching bytes.size() says that nothing is left to feed.
    const qsizetype piece = 16384;
    qsizetype fed = 0;
    auto feed = [&] {
        xml.addData(bytes.mid(fed, piece));
        fed += piece;
    };
    feed();
    for (;;) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::Invalid) {
            // Running out of data is an error from which QXmlStreamReader recovers once more is
            // added, so it ends the loop only when the bytes are used up. Another error ends it at
            // once.
            if (xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || fed >= bytes.size())
                break;
            feed();
            continue;
        }
        if (token == QXmlStreamReader::EndDocument)
            break;
        // The DTD token comes before the root element, so this test has to stay inside the loop.
        if (token == QXmlStreamReader::DTD) {
            reportNotLoaded(fileName, doctypeRefusal(), messages);
            return false;
        }
        if (token == QXmlStreamReader::StartElement)
            break;
    }
    // The loop ends on an error, on a document without an element, or on the root itself; only the
    // last passes.
    if (xml.hasError() || xml.tokenType() != QXmlStreamReader::StartElement) {
        const QString reason = xml.hasError()
            ? QStringLiteral("line %1, column %2: %3").arg(xml.lineNumber()).arg(xml.columnNumber()).arg(xml.errorString())
            : QStringLiteral("The file holds no element.");
        reportNotLoaded(fileName, reason, messages);
        return false;
    }
    // Tested before the schema, so that a file in another format gets this advice and not a schema
    // refusal.
    if (xml.namespaceUri() != uaNodeSetNamespaceUri()) {
        tracePrintLine(QStringLiteral("The specified model %1 is does not support the schema %2. If the model is "
                                      "saved in the old XML format of the OPC foundation, you can import the model "
                                      "with Quorvelle 1.3.")
                           .arg(fileName, uaNodeSetNamespaceUri()),
                       1);
        return false;
    }

    MessageHandler handler;
    _xmlSchema* schema = compiledXmlSchema(nodeSetEntrySchema(), handler);
    if (!schema) {
        tracePrintLine(QStringLiteral("Schema is not valid."), 1);
        return false;
    }
    if (validateXmlBytes(schema, bytes, handler, events))
        return true;
    if (handler.type() == QtFatalMsg) {
        // Not well-formed (or a DOCTYPE further on): no schema question.
        reportNotLoaded(fileName,
                        QStringLiteral("line %1, column %2: %3")
                            .arg(handler.line())
                            .arg(handler.column())
                            .arg(handler.description()),
                        messages);
        return false;
    }
    // The report of validateXmlData, which validates the same bytes again
    // only on this failure path.
    if (validateXmlData(nodeSetEntrySchema(), bytes, fileName))
        return true;
    if (messages == NodeSetCheckMessages::Reader)
        tracePrintLine(QStringLiteral("File %1 does not match the schema").arg(fileName), 0);
    return false;
}

AbstractXmlReader* createXmlReader(const QString& fileName)
{
    // The comparison is case-sensitive and takes the part after the last slash:
    // "models/Opc.Ua.NodeSet.xml" matches, "Opc.Ua.NodeSet2.xml" does not. The file is not opened
    // here.
    if (fileName.split(QLatin1Char('/')).last() == QLatin1String("Opc.Ua.NodeSet.xml"))
        return new XmlReader();

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        tracePrintLine(QStringLiteral("Could not open input file %1").arg(fileName), 0);
        return nullptr;
    }
    QByteArray bytes;
    try {
        bytes = file.readAll();
    } catch (const std::bad_alloc&) {
        tracePrintLine(QStringLiteral("Input file %1 could not be loaded. %2")
                           .arg(fileName, QStringLiteral("Input file is too large.")),
                       0);
        return nullptr;
    }
    file.close();
    try {
        // The validating parse records what the reader needs: the document
        // is parsed once.
        auto events = std::make_shared<NodeSetEvents>();
        if (!checkNodeSetDocument(fileName, bytes, NodeSetCheckMessages::Factory, events.get()))
            return nullptr;
        auto* reader = new XmlReaderNewSchema();
        // The name is held with the bytes, because the reader uses them only when it is later
        // asked for that same file.
        reader->holdFile(fileName, bytes);
        reader->holdEvents(std::move(events));
        return reader;
    } catch (const std::bad_alloc&) {
        tracePrintLine(QStringLiteral("Input file %1 could not be validated. %2")
                           .arg(fileName, QStringLiteral("Input file is too large.")),
                       0);
    } catch (const std::exception& exception) {
        tracePrintLine(QStringLiteral("Input file %1 could not be validated. %2")
                           .arg(fileName, QString::fromLocal8Bit(exception.what())),
                       0);
    }
    return nullptr;
}

void installXmlReaderFactory()
{
    // A function-local static is initialised once, even with several threads, so the lambda runs
    // on the first call and later calls skip it.
    static const bool installed = [] {
        setXmlImporterFactory([](const QString& fileName) -> AbstractImporter* { return createXmlReader(fileName); });
        return true;
    }();
    Q_UNUSED(installed);
}
