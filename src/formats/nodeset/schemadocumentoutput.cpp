/*
 * Turns a DOM tree into text by a recursive walk that sorts an element's attributes before handing
 * them to the stream writer. Saving runs that walk twice over the same document, once per layout.
 * The bytes for the variable are made first and wait in memory; the file is written and committed
 * next, and the variable is set last, so it cannot get ahead of the file.
 */
#include "formats/nodeset/schemadocumentoutput.h"

#include "core/model/rodidinode.h"
#include "core/values/savefilecommit.h"
#include "core/values/traceoutput.h"
#include "core/values/uavalue.h"

#include <QDomDocument>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

// Namespace declarations come first, then the attributes in this order; a
// name not listed follows them by name. The DOM keeps attributes in a hash
// whose order changes from run to run, so the order is set here.
const QStringList& rankedAttributes()
{
    static const QStringList names{
        QStringLiteral("xmlns:xs"),         QStringLiteral("xmlns:opc"),        QStringLiteral("xmlns:ua"),
        QStringLiteral("xmlns:xsi"),        QStringLiteral("xmlns:tns"),        QStringLiteral("Name"),
        QStringLiteral("name"),             QStringLiteral("TypeName"),         QStringLiteral("type"),
        QStringLiteral("BaseType"),         QStringLiteral("base"),             QStringLiteral("LengthInBits"),
        QStringLiteral("Length"),           QStringLiteral("LengthField"),      QStringLiteral("SwitchField"),
        QStringLiteral("SwitchValue"),      QStringLiteral("SourceType"),       QStringLiteral("Value"),
        QStringLiteral("value"),            QStringLiteral("minOccurs"),        QStringLiteral("maxOccurs"),
        QStringLiteral("nillable"),         QStringLiteral("mixed"),            QStringLiteral("DefaultByteOrder"),
        QStringLiteral("TargetNamespace"),  QStringLiteral("targetNamespace"),  QStringLiteral("elementFormDefault"),
        QStringLiteral("Namespace"),        QStringLiteral("namespace")};
    return names;
}

// Ordering for std::sort, decided by the first key that differs: declaration or not, rank, length,
// text. A plain "xmlns" is not in the list, yet it still comes before "Name", because the
// declaration test runs before the ranks; among the declarations it follows "xmlns:tns".
bool attributeBefore(const QDomAttr& first, const QDomAttr& second)
{
    const QStringList& ranked = rankedAttributes();
    const QString a = first.name();
    const QString b = second.name();
    const bool aDeclaration = a.startsWith(QLatin1String("xmlns"));
    const bool bDeclaration = b.startsWith(QLatin1String("xmlns"));
    if (aDeclaration != bDeclaration)
        return aDeclaration;
    qsizetype aRank = ranked.indexOf(a);
    qsizetype bRank = ranked.indexOf(b);
    // indexOf answers -1 for an unlisted name, which would sort it to the front; the list's size
    // puts it behind the listed ones.
    if (aRank < 0)
        aRank = ranked.size();
    if (bRank < 0)
        bRank = ranked.size();
    if (aRank != bRank)
        return aRank < bRank;
    // Unlisted names: ns2 before ns10.
    if (a.size() != b.size())
        return a.size() < b.size();
    // Equal lengths compare as text, so two different names never tie and the sorted order is
    // fully determined.
    return a < b;
}

void writeChildren(QXmlStreamWriter& out, const QDomNode& parent)
{
    for (QDomNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText()) {
            out.writeCharacters(child.toText().data());
            continue;
        }
        // Comments and processing instructions are dropped here; elements and text go on.
        if (!child.isElement())
            continue;
        const QDomElement element = child.toElement();
        const QDomNamedNodeMap map = element.attributes();
        QList<QDomAttr> attributes;
        for (int i = 0; i < map.count(); ++i)
            attributes.append(map.item(i).toAttr());
        std::sort(attributes.begin(), attributes.end(), attributeBefore);
        // writeEmptyElement opens no level, so such an element must not get a writeEndElement. Its
        // attributes still have to follow at once, before any other output.
        const bool empty = !element.hasChildNodes();
        if (empty)
            out.writeEmptyElement(element.tagName());
        else
            out.writeStartElement(element.tagName());
        for (const QDomAttr& attribute : std::as_const(attributes))
            out.writeAttribute(attribute.name(), attribute.value());
        if (!empty) {
            writeChildren(out, element);
            out.writeEndElement();
        }
    }
}

// The document as UTF-8 text without an XML declaration, each level indented
// by `indent` blanks.
QByteArray documentBytes(const QDomDocument& document, int indent)
{
    QByteArray bytes;
    QXmlStreamWriter out(&bytes);
    out.setAutoFormatting(true);
    out.setAutoFormattingIndent(indent);
    // The walk starts at the document node, so the root element is written as its child, by the
    // same code as the others.
    writeChildren(out, document);
    out.writeEndDocument();
    // The writer sets the root on a line of its own; the text starts with it.
    if (bytes.startsWith('\n'))
        bytes.remove(0, 1);
    return bytes;
}

} // namespace

bool saveSchemaDocument(const QDomDocument& document, const QString& fileName, RoDidiNode* dictionaryVariable)
{
    const QByteArray stored = documentBytes(document, 1);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        tracePrintLine(QStringLiteral("Cannot open file %1: %2").arg(fileName, file.errorString()), 0);
        return false;
    }
    const QByteArray text = documentBytes(document, 4);
    // A short write skips the commit. QSaveFile then discards its temporary file when it goes out
    // of scope, and a file already under that name keeps its content.
    if (file.write(text) != text.size() || !commitWhole(file)) {
        tracePrintLine(QStringLiteral("Cannot write file %1: %2").arg(fileName, file.errorString()), 0);
        return false;
    }
    if (dictionaryVariable)
        dictionaryVariable->setValue(UaValue(stored));
    return true;
}
