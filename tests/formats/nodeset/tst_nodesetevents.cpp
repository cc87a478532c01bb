// The parse events recorded during validation stand in for a second parse:
// walked with NodeSetStream they must give what QXmlStreamReader gives for
// the same bytes (names, namespaces, attributes in order, text), and the
// reader must read the same model from them.

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/nodesetevents.h"
#include "formats/nodeset/xmlmodelinput.h"
#include "namespacefixture.h"

#include "testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

namespace {

// Opens the root that document() closes. The default namespace covers the unprefixed elements and
// uax the typed value, while the single Uri is what ns=1 stands for in the bodies. The end of the
// declaration, one line feed and the root tag have to stay adjacent, because the row with the long
// comment finds its place by exactly that text.
const char* const header =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\" "
    "xmlns:uax=\"http://opcfoundation.org/UA/2008/02/Types.xsd\">\n"
    "<NamespaceUris><Uri>http://example.com/events/</Uri></NamespaceUris>\n";

QByteArray document(const QByteArray& body)
{
    return QByteArray(header) + body + "\n</UANodeSet>\n";
}

// Texts that a second parser has to see as the first did: escapes in
// attributes and text, CDATA, character references, empty attributes,
// white space inside a value, a prefixed foreign fragment.
QByteArray trickyDocument()
{
    // Several values show whether text is decoded exactly once. The kind attribute contains an
    // escaped ampersand followed by #38; and must come out as x&y&#38;z, where a second pass would
    // leave x&y&z. The NodeId becomes ns=1;s=a&b<c&d in the same way. The tests below compare with
    // these decoded forms, so a change here needs one there.
    return document(
        "<!-- a comment -->\n"
        "<UAObject NodeId=\"ns=1;s=a&amp;b&lt;c&#38;d\" BrowseName=\"1:A &amp; B\">\n"
        "  <DisplayName Locale=\"en\">Tom &amp; Jerry &lt;&#x41;&gt;</DisplayName>\n"
        "  <Description><![CDATA[raw <text> & more]]> tail</Description>\n"
        "  <References><Reference ReferenceType=\"i=40\">i=58</Reference></References>\n"
        "  <Extensions><Extension><f:Note xmlns:f=\"urn:foreign\" f:kind=\"x&amp;y&amp;#38;z\" f:empty=\"\">  keep   this  "
        "<f:Inner/>\n  </f:Note></Extension></Extensions>\n"
        "</UAObject>\n"
        "<UAVariable NodeId=\"ns=1;i=2\" BrowseName=\"1:V\" DataType=\"i=12\">\n"
        "  <DisplayName>V</DisplayName>\n"
        "  <References><Reference ReferenceType=\"i=40\">i=63</Reference></References>\n"
        "  <Value>\n    <uax:String>  spaced &amp; &quot;quoted&quot;  </uax:String>\n  </Value>\n"
        "</UAVariable>");
}

struct Token
{
    // 1 is a start element, 2 an end element and 3 text. The numbers belong to this test, so
    // tokens from two readers with separate enums can be compared.
    int type;
    QString name;
    QString namespaceUri;
    QString qualifiedName;
    // One entry per attribute in document order: qualified name, namespace in braces, value. For
    // example f:kind{urn:foreign}=x&y&#38;z; an attribute without a prefix has empty braces.
    QStringList attributes;
    QString text;
    // True only for text made up of white space; element tokens leave it false.
    bool whitespace;
    bool operator==(const Token& other) const
    {
        return type == other.type && name == other.name && namespaceUri == other.namespaceUri
            && qualifiedName == other.qualifiedName && attributes == other.attributes && text == other.text
            && whitespace == other.whitespace;
    }
};

// Text is cut to 60 characters and the white space flag is not printed, so two tokens can compare
// unequal and still read alike in the message. The strings go into one arg call, which keeps a
// percent sign and digit inside a value from being taken for a placeholder.
QString describe(const Token& token)
{
    return QStringLiteral("%1 %2 {%3} [%4] \"%5\"")
        .arg(token.type)
        .arg(token.qualifiedName, token.namespaceUri, token.attributes.join(QLatin1Char('|')), token.text.left(60));
}

// QXmlStreamReader's tokens as the reader sees them: elements and text,
// adjacent text (CDATA included) as one.
QList<Token> streamTokens(const QByteArray& bytes)
{
    QList<Token> tokens;
    QXmlStreamReader xml(bytes);
    bool whitespace = true;
    while (!xml.atEnd()) {
        // Comments and the document start end in the default branch and add no token, so they do
        // not break a run of text. The line feeds before and after the comment in trickyDocument()
        // thus become one text token with two line feeds.
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            // The names are copied because the reader's views hold only until the next readNext().
            Token token{1, xml.name().toString(), xml.namespaceUri().toString(), xml.qualifiedName().toString(),
                        {}, {}, false};
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                token.attributes.append(attribute.qualifiedName().toString() + QLatin1Char('{')
                                        + attribute.namespaceUri().toString() + QLatin1String("}=")
                                        + attribute.value().toString());
            tokens.append(token);
            break;
        }
        case QXmlStreamReader::EndElement:
            tokens.append(Token{2, xml.name().toString(), xml.namespaceUri().toString(),
                                xml.qualifiedName().toString(), {}, {}, false});
            break;
        case QXmlStreamReader::Characters:
            if (!tokens.isEmpty() && tokens.last().type == 3) {
                tokens.last().text += xml.text();
            } else {
                tokens.append(Token{3, {}, {}, {}, {}, xml.text().toString(), false});
                whitespace = true;
            }
            // A joined run is white space only if each of its pieces is. For a blank piece
            // followed by a word the flag goes from true to false and stays there until a new run
            // sets it back.
            whitespace = whitespace && xml.isWhitespace();
            tokens.last().whitespace = whitespace;
            break;
        default:
            break;
        }
    }
    return tokens;
}

QList<Token> recordedTokens(const std::shared_ptr<const NodeSetEvents>& events)
{
    QList<Token> tokens;
    NodeSetStream xml;
    xml.setEvents(events);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case NodeSetStream::StartElement: {
            Token token{1, xml.name().toString(), xml.namespaceUri().toString(), xml.qualifiedName().toString(),
                        {}, {}, false};
            for (const auto attribute : xml.attributes())
                token.attributes.append(attribute.qualifiedName().toString() + QLatin1Char('{')
                                        + attribute.namespaceUri().toString() + QLatin1String("}=")
                                        + attribute.value().toString());
            tokens.append(token);
            break;
        }
        case NodeSetStream::EndElement:
            tokens.append(Token{2, xml.name().toString(), xml.namespaceUri().toString(),
                                xml.qualifiedName().toString(), {}, {}, false});
            break;
        case NodeSetStream::Characters:
            // Text is not joined here, unlike in streamTokens(): the recorded stream itself has to
            // give neighbouring text and CDATA as one token. Two tokens for "raw <text> & more
            // tail" would already differ from the expected list.
            tokens.append(Token{3, {}, {}, {}, {}, xml.text().toString(), xml.isWhitespace()});
            break;
        default:
            break;
        }
    }
    return tokens;
}

QByteArray fileBytes(const QString& fileName)
{
    QFile file(fileName);
    // A file that cannot be opened gives empty bytes, which sameTokensAsStreamReader() rejects
    // before it compares anything.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The first three tests record events directly with checkNodeSetDocument() and walk them with
// NodeSetStream. The last one goes through an importer and looks at the nodes that come out.
class TestNodeSetEvents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameTokensAsStreamReader_data();
    void sameTokensAsStreamReader();
    void attributeLookups();
    void elementText();
    void readFromRecordedEvents();
};

void TestNodeSetEvents::initTestCase()
{
    NamespaceFixture::reset();
}

void TestNodeSetEvents::sameTokensAsStreamReader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("escapes, CDATA, fragments") << trickyDocument();
    // XML parsing turns each CR LF into a single line feed, so the recorded text must hold no
    // carriage return either. The copy is needed because replace() changes the array it is called
    // on.
    QTest::newRow("CR LF line ends") << QByteArray(trickyDocument()).replace("\n", "\r\n");
    // The check before validation reads up to the root in pieces.
    QTest::newRow("root after a long comment")
        << QByteArray(trickyDocument()).replace("?>\n<UANodeSet", "?>\n<!--" + QByteArray(40000, 'x') + "-->\n<UANodeSet");
    QTest::newRow("base model") << fileBytes(QStringLiteral(QUORVELLE_TEST_DATA "/../../models/Opc.Ua.NodeSet2.xml"));
    QTest::newRow("ADI") << fileBytes(QStringLiteral(QUORVELLE_TEST_DATA "/nodesets/ADI/Opc.Ua.Adi.NodeSet2.xml"));
}

void TestNodeSetEvents::sameTokensAsStreamReader()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!bytes.isEmpty());
    auto events = std::make_shared<NodeSetEvents>();
    // The check fills the events through the raw pointer, so they are complete only after it
    // returns true. The shared pointer then keeps them alive for the stream.
    QVERIFY(checkNodeSetDocument(QStringLiteral("events.xml"), bytes, NodeSetCheckMessages::Factory, events.get()));
    const QList<Token> expected = streamTokens(bytes);
    const QList<Token> recorded = recordedTokens(events);
    // The common part is compared first, so a failure names the first token that differs. The size
    // check after the loop catches tokens missing or left over at the end.
    for (qsizetype i = 0; i < qMin(expected.size(), recorded.size()); ++i) {
        if (!(expected.at(i) == recorded.at(i)))
            QFAIL(qPrintable(QStringLiteral("token %1: %2 | %3").arg(i).arg(describe(expected.at(i)),
                                                                          describe(recorded.at(i)))));
    }
    QCOMPARE(recorded.size(), expected.size());
}

void TestNodeSetEvents::attributeLookups()
{
    auto events = std::make_shared<NodeSetEvents>();
    QVERIFY(checkNodeSetDocument(QStringLiteral("events.xml"), trickyDocument(), NodeSetCheckMessages::Factory,
                                 events.get()));
    NodeSetStream xml;
    xml.setEvents(events);
    // The root must be entered, not skipped, or the whole document would be passed over. Here
    // UANodeSet is entered, NamespaceUris is skipped as a whole and the loop stops on UAObject.
    while (xml.readNextStartElement() && xml.name() != QLatin1String("UAObject")) {
        if (xml.name() != QLatin1String("UANodeSet"))
            xml.skipCurrentElement();
    }
    // The loop also ends when no start element is left, so the position is checked before the
    // attributes are read.
    QCOMPARE(xml.name(), QLatin1String("UAObject"));
    const NodeSetAttributes attributes = xml.attributes();
    QCOMPARE(attributes.value(QLatin1String("NodeId")), QLatin1String("ns=1;s=a&b<c&d"));
    QCOMPARE(attributes.value(QLatin1String("BrowseName")), QLatin1String("1:A & B"));
    QVERIFY(attributes.value(QLatin1String("WriteMask")).isNull());
    // Walks token by token at any depth, since Note lies below Extensions and Extension. The check
    // inside ends the test at the end of the events instead of looping on.
    while (xml.readNext() != NodeSetStream::StartElement || xml.name() != QLatin1String("Note")) {
        QVERIFY(!xml.atEnd());
    }
    const NodeSetAttributes note = xml.attributes();
    QCOMPARE(note.value(QLatin1String("f:kind")), QLatin1String("x&y&#38;z"));
    // Present but empty differs from absent.
    QVERIFY(!note.value(QLatin1String("f:empty")).isNull());
    QVERIFY(note.value(QLatin1String("f:empty")).isEmpty());
    // The lookup goes by qualified name, so the local name without its prefix finds nothing.
    QVERIFY(note.value(QLatin1String("empty")).isNull());
}

void TestNodeSetEvents::elementText()
{
    auto events = std::make_shared<NodeSetEvents>();
    QVERIFY(checkNodeSetDocument(QStringLiteral("events.xml"), trickyDocument(), NodeSetCheckMessages::Factory,
                                 events.get()));
    NodeSetStream xml;
    xml.setEvents(events);
    QStringList texts;
    while (!xml.atEnd()) {
        if (xml.readNext() != NodeSetStream::StartElement)
            continue;
        // readElementText() consumes everything up to the end of its element, and the outer loop
        // goes on behind it. Note has a child element and therefore needs the option that includes
        // children.
        if (xml.name() == QLatin1String("DisplayName") || xml.name() == QLatin1String("Description"))
            texts.append(xml.readElementText());
        else if (xml.name() == QLatin1String("Note"))
            texts.append(xml.readElementText(NodeSetStream::IncludeChildElements));
    }
    // Four texts in document order: name and description of the object, the note, the name of the
    // variable. Inner is empty, so the note's text is the part before it and the line feed with
    // two spaces after it, with no white space trimmed.
    QCOMPARE(texts, (QStringList{QStringLiteral("Tom & Jerry <A>"), QStringLiteral("raw <text> & more tail"),
                                 QStringLiteral("  keep   this  \n  "), QStringLiteral("V")}));
    QVERIFY(!xml.hasError());

    // A child element where text is expected is an error, as for the
    // stream reader.
    xml.setEvents(events);
    // Setting the events again starts from the beginning. The first start element is the root and
    // the second its first child, NamespaceUris, whose Uri child causes the error.
    QVERIFY(xml.readNextStartElement());
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), QLatin1String("NamespaceUris"));
    xml.readElementText();
    QVERIFY(xml.hasError());
}

void TestNodeSetEvents::readFromRecordedEvents()
{
    NamespaceFixture::reset();
    QTemporaryDir dir;
    const QString base = QStringLiteral(QUORVELLE_TEST_DATA "/../../models/Opc.Ua.NodeSet2.xml");
    std::unique_ptr<AbstractImporter> baseImporter(createImporter(base));
    // The base model goes in first because the document refers to its nodes, such as i=58 and
    // i=63.
    QVERIFY(baseImporter && baseImporter->import(base));
    const QString path = dir.filePath(QStringLiteral("events.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(trickyDocument());
    // Closing writes out what is still buffered, so the importer finds the whole document on disk.
    file.close();
    std::unique_ptr<AbstractImporter> importer(createImporter(path));
    QVERIFY(importer);
    QVERIFY(importer->import(path));
    // The 1 in the file's node ids counts in the file's own namespace list. The index in this
    // process is looked up by URI, as it may differ.
    const quint16 ns = quint16(namespaceIndex(importer->namespaceUri()));
    RoDidiNode* object = findNode(UaNodeId(QStringLiteral("a&b<c&d"), ns));
    QVERIFY(object);
    QCOMPARE(object->browseName().name(), QStringLiteral("A & B"));
    QCOMPARE(object->displayName().text(), QStringLiteral("Tom & Jerry <A>"));
    QCOMPARE(object->description().text(), QStringLiteral("raw <text> & more tail"));
    RoDidiNode* variable = findNode(UaNodeId(2u, ns));
    QVERIFY(variable);
    // The line feeds and indentation around the String element are not part of the value, but the
    // two spaces at each end inside it are.
    QCOMPARE(variable->value().toString(), QStringLiteral("  spaced & \"quoted\"  "));
    // The events are read once; asked again, the reader checks the held
    // bytes anew.
    QStringList models;
    QStringList others;
    importer->readNamespaceUris(path, models, others);
    // The document has no Models element, so its model URI can only come from NamespaceUris.
    QCOMPARE(models, QStringList{QStringLiteral("http://example.com/events/")});
    NamespaceFixture::reset();
}

QUORVELLE_TEST_MAIN(TestNodeSetEvents)
#include "tst_nodesetevents.moc"
