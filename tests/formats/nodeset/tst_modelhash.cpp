// The model hash that the reader checks comes from the parse events of the
// one validating read of a file. It must be the hash that the parsed
// document gives once the "Hash" attribute of its ModelInfo is removed, for
// every file: the stored models and test files, the program's own exports of
// them, and documents that put comments, CDATA sections, elements of no
// namespace and odd white space where a text is.

#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "formats/nodeset/nodesetevents.h"
#include "formats/nodeset/nodesetnames.h"
#include "formats/nodeset/xmlmodelinput.h"
#include "namespacefixture.h"
#include "shippedmodels.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// The test data lies two folders below the root, in tests/data, so going up twice and cleaning the
// path gives the root itself.
QString sourceRoot()
{
    return QDir::cleanPath(QStringLiteral(QUORVELLE_TEST_DATA "/../.."));
}

// The check as the reader made it before: the file parsed a second time
// into a DOM, the Hash of the ModelInfo that is the first element child of
// an element of the root's first Extensions removed.
QString hashOfParsedDocument(const QByteArray& bytes)
{
    QDomDocument document;
    // The marker differs from the one hashOfEvents returns, so a document that both sides refuse
    // does not pass as equal hashes.
    if (!document.setContent(bytes, true))
        return QStringLiteral("<not parsed>");
    for (QDomElement section = document.documentElement().firstChildElement(); !section.isNull();
         section = section.nextSiblingElement()) {
        if (section.localName() != NodeSetNames::extensionsElement())
            continue;
        for (QDomElement extension = section.firstChildElement(); !extension.isNull();
             extension = extension.nextSiblingElement()) {
            // Only the first element child of an extension counts. For an extension with no
            // element child this is a null element, whose empty local name matches nothing.
            QDomElement child = extension.firstChildElement();
            if (child.localName() == NodeSetNames::modelInfoElement()
                && child.namespaceURI() == NodeSetNames::vendorNamespace()) {
                // The stored hash cannot be part of what is hashed, so the attribute is taken out
                // before the hash is made.
                child.removeAttribute(QStringLiteral("Hash"));
                // Leaves the loop at the first match, so a second ModelInfo keeps its Hash and
                // that text counts towards the result.
                break;
            }
        }
        // Reached at the first Extensions section whether or not it held a ModelInfo; later
        // sections are not searched.
        break;
    }
    return modelHash(document);
}

// Hashes what the validating read recorded in events, with no second parse. A file that fails the
// check gives a marker in place of a hash, which then shows up in the failed comparison.
QString hashOfEvents(const QString& fileName, const QByteArray& bytes)
{
    NodeSetEvents events;
    if (!checkNodeSetDocument(fileName, bytes, NodeSetCheckMessages::Factory, &events))
        return QStringLiteral("<not valid>");
    return modelHash(events);
}

// Reads only as far as the first start element, the root, and judges by its namespace. A file that
// cannot be opened, or breaks off before its root, counts as no NodeSet document.
bool isNodeSetDocument(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return xml.namespaceUri() == NodeSetNames::uaNodeSetNamespace();
    }
    return false;
}

// Every stored NodeSet2 document of the repository, relative to its root.
QStringList storedNodeSets()
{
    QStringList files;
    const QString root = sourceRoot();
    // The namespace test comes first in the condition below, so the full validation runs only on
    // files that are NodeSet documents at all.
    for (const QString& folder : {QStringLiteral("models"), QStringLiteral("tests/data"), QStringLiteral("examples")}) {
        QDirIterator it(root + QLatin1Char('/') + folder, {QStringLiteral("*.xml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Only files the reader reads: broken ones stay out.
            if (isNodeSetDocument(path)
                && checkNodeSetDocument(path, fileContents(path), NodeSetCheckMessages::Factory))
                files.append(QDir(root).relativeFilePath(path));
        }
    }
    // QDirIterator promises no order, so sorting keeps the rows in the same order on every
    // machine.
    files.sort();
    return files;
}

// Leaves the UANodeSet element open; craftedDocument closes it. The prefixes ua and xsi are bound
// here for the rows that use them, while n is not, so a fragment using n declares it itself.
const char* const head =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\" "
    "xmlns:uax=\"http://opcfoundation.org/UA/2008/02/Types.xsd\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:ua=\"http://brennholt.com/quorvelle/nodeset/\">\n"
    "    <NamespaceUris>\n        <Uri>urn:hash</Uri>\n    </NamespaceUris>\n    <Aliases/>\n";

// The Hash is a plain word that no real hash equals. It must have no effect on the result when
// this extension stands among the model's extensions.
const char* const modelInfo =
    "<Extension><ua:ModelInfo Tool=\"Quorvelle\" Version=\"1.6.3\" Hash=\"stored\"/></Extension>";

// A document with model extensions and one object whose Documentation and
// node extensions the rows fill.
QByteArray craftedDocument(const QByteArray& modelExtensions, const QByteArray& documentation,
                           const QByteArray& nodeExtensions = QByteArray())
{
    QByteArray text = head;
    text += "    <Extensions>" + modelExtensions + "</Extensions>\n";
    text += "    <UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:O\">\n        <DisplayName>O</DisplayName>\n";
    // A null array leaves the element out, whereas an empty array that is not null would write an
    // empty element. The default of nodeExtensions is null.
    if (!documentation.isNull())
        text += "        <Documentation>" + documentation + "</Documentation>\n";
    if (!nodeExtensions.isNull())
        text += "        <Extensions>" + nodeExtensions + "</Extensions>\n";
    text += "    </UAObject>\n</UANodeSet>\n";
    return text;
}

} // namespace

class TestModelHash : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void eventsGiveTheParsedDocumentsHash_data();
    void eventsGiveTheParsedDocumentsHash();
    void storedFilesKeepTheirHash_data();
    void storedFilesKeepTheirHash();

private:
    // Holds the exported files until the test object goes, since the data function reads them
    // after initTestCase has ended.
    QTemporaryDir m_dir;
    QStringList m_exports;
};

void TestModelHash::initTestCase()
{
    // The program's own files: every shipped model exported.
    setBatchMode(true);
    NamespaceFixture::reset();
    TraceCapture capture;
    QStringList uris;
    for (const QString& file : shippedModelFiles()) {
        QString uri;
        // The URIs are collected in the order of the shipped files, and the exports are later
        // matched to names by position.
        QVERIFY2(importModelFile(file, &uri), qPrintable(file));
        uris.append(uri);
    }
    QVERIFY(writeNodeSets(m_dir.path(), uris, QStringLiteral("export"), m_exports));
    // The models are needed only for the export. The tests themselves work on the bytes of the
    // files.
    NamespaceFixture::reset();
}

void TestModelHash::cleanupTestCase()
{
    NamespaceFixture::reset();
    // Batch mode outlasts the test unless it is switched back, as initTestCase turned it on.
    setBatchMode(false);
}

void TestModelHash::eventsGiveTheParsedDocumentsHash_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");

    TraceCapture capture;
    for (const QString& relative : storedNodeSets())
        QTest::newRow(qPrintable(relative)) << relative << fileContents(sourceRoot() + QLatin1Char('/') + relative);
    // Relies on writeNodeSets filling m_exports in the order of shippedModelNames, as entry i of
    // one list names entry i of the other.
    for (int i = 0; i < m_exports.size(); ++i) {
        const QString name = QStringLiteral("export of %1").arg(QFileInfo(shippedModelNames().at(i)).fileName());
        QTest::newRow(qPrintable(name)) << m_exports.at(i) << fileContents(m_exports.at(i));
    }

    // Made a QByteArray so that the rows can join further fragments with +, which two character
    // pointers do not allow.
    const QByteArray info = modelInfo;
    const QByteArray note = "<Extension><n:Note xmlns:n=\"urn:notes\">kept</n:Note></Extension>";
    // The row's name also serves as the file name, such as "plain text.xml". No such file is
    // written here; the content comes from the bytes.
    auto crafted = [](const char* name, const QByteArray& bytes) {
        QTest::newRow(name) << QStringLiteral("%1.xml").arg(QLatin1String(name)) << bytes;
    };
    crafted("plain text", craftedDocument(info, "A text."));
    crafted("no ModelInfo", craftedDocument(note, "A text."));
    // QDomDocument drops text nodes that are only white space, while parse events report them, so
    // the event side has to leave out the same ones.
    crafted("white space only", craftedDocument(info, "   \n\t  "));
    // A comment cuts the character data in two. Here the first piece is blank although the text as
    // a whole is not, so it matters whether blankness is judged by piece or by text.
    crafted("comment before a text", craftedDocument(info, "  <!-- note -->text"));
    crafted("comment after a text", craftedDocument(info, "text<!-- note -->  "));
    crafted("comment between texts", craftedDocument(info, "a <!-- note --> b"));
    crafted("processing instruction before a text", craftedDocument(info, "  <?keep this?>x"));
    // CDATA sections next to ordinary text raise the same question again: blanks around a section,
    // a section that is itself blank, and an empty section between blanks and a text.
    crafted("CDATA between blanks", craftedDocument(info, " <![CDATA[x]]> "));
    crafted("blank CDATA before CDATA", craftedDocument(info, "<![CDATA[ ]]><![CDATA[b]]>"));
    crafted("empty CDATA after blanks", craftedDocument(info, "  <![CDATA[]]>x"));
    crafted("CDATA of markup", craftedDocument(info, "<![CDATA[<a>&amp;</a> \"q\"]]>"));
    // A no-break space is not white space in XML, but QChar::isSpace accepts it, so a test by Qt's
    // rule would drop a text that has to stay.
    crafted("no-break space only", craftedDocument(info, "&#160;"));
    crafted("no-break space before a comment", craftedDocument(info, "&#160;<!-- note -->x"));
    // By XML's rules a carriage return with line feed, or one alone, becomes a line feed, while
    // the reference &#13; remains a carriage return.
    crafted("line ends", craftedDocument(info, "a\r\nb&#13;c\rd\n"));
    // The four bytes are the UTF-8 form of U+1D11E, the same character as the reference after
    // them. In a QString it takes two code units.
    crafted("escapes and a character beyond the BMP",
            craftedDocument(info, "&lt;&gt;&amp;&quot;&apos; \xf0\x9d\x84\x9e &#x1D11E;"));
    // A literal tab or line break in an attribute value becomes a blank, while &#9; and &#10; keep
    // their characters. &#38;#38; gives the text &#38; and is not resolved again. The attributes
    // stand out of alphabetical order on purpose of the comparison: both sides must order them
    // alike.
    crafted("attribute values",
            craftedDocument(info + "<Extension><n:Note xmlns:n=\"urn:notes\" b=\"t&#9;u&#10;v\tw\nx\r\ny\" "
                                   "a=\"&amp;&lt;&gt;&quot;&#38;#38;\" n:z=\"1\" Z=\"2\" c=\"\"/></Extension>",
                            "x"));
    crafted("xml:lang and xsi attributes",
            craftedDocument(info + "<Extension><n:Note xmlns:n=\"urn:notes\" xml:lang=\"de\" xsi:nil=\"false\"/>"
                                   "</Extension>",
                            "x"));
    // An empty xmlns undoes the default namespace of the root, so Plain and Inner lie in no
    // namespace. The next rows do the same below a prefixed element and below another default
    // namespace.
    crafted("fragment of no namespace",
            craftedDocument(info + "<Extension><Plain xmlns=\"\">x<Inner a=\"1\"/></Plain></Extension>", "x"));
    crafted("no namespace inside a prefixed fragment",
            craftedDocument(info + "<Extension><n:Note xmlns:n=\"urn:notes\"><Plain xmlns=\"\">x</Plain></n:Note>"
                                   "</Extension>",
                            "x"));
    crafted("no namespace inside a default namespace of its own",
            craftedDocument(info + "<Extension><Note xmlns=\"urn:notes\"><Plain xmlns=\"\">x<Deeper/></Plain>"
                                   "</Note></Extension>",
                            "x"));
    crafted("mixed content",
            craftedDocument(info, "x",
                            "<Extension><n:Note xmlns:n=\"urn:notes\">a<n:b/>  <!-- c --> <n:c>x</n:c>tail "
                            "<![CDATA[ ]]></n:Note></Extension>"));
    // Only the first ModelInfo loses its Hash; the value "later" stays part of the hashed content.
    crafted("two ModelInfo extensions",
            craftedDocument(info + "<Extension><ua:ModelInfo Tool=\"Quorvelle\" Version=\"1.6.3\" Hash=\"later\"/>"
                                   "</Extension>",
                            "x"));
    // This ModelInfo belongs to a node's Extensions and not to the model's, so its Hash attribute
    // stays in.
    crafted("ModelInfo of a node", craftedDocument(note, "x", info));
    crafted("ModelInfo after another extension", craftedDocument(note + info, "x"));
}

void TestModelHash::eventsGiveTheParsedDocumentsHash()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QVERIFY(!bytes.isEmpty());
    TraceCapture capture;
    const QString parsed = hashOfParsedDocument(bytes);
    // The hash is Base64 text of 16 bytes: five groups for 15 bytes and a padded one for the last,
    // 6 times 4 characters. This also stops the 12-character marker of a failed parse before the
    // two sides are compared.
    QCOMPARE(parsed.size(), 24);
    QCOMPARE(hashOfEvents(fileName, bytes), parsed);
}

void TestModelHash::storedFilesKeepTheirHash_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("hash");

    // Taken from the parsed documents when the reader stopped parsing files
    // a second time; a stored file's verdict must not change. The export
    // this program wrote carries its own.
    const QList<QPair<const char*, const char*>> golden{
        {"models/Opc.Ua.Adi.NodeSet2.xml", "oxiN8Ui6bDBYVkuVyYx1aw=="},
        {"models/Opc.Ua.AutoID.NodeSet2.xml", "C0YrwF25bnsTYVDgVRcO8w=="},
        {"models/Opc.Ua.Di.NodeSet2.xml", "rFNsTHErfmLGq6Ls7EnmSg=="},
        {"models/Opc.Ua.Gds.NodeSet2.xml", "q1YPPNM8tsx99ip8cz1AWA=="},
        {"models/Opc.Ua.IA.NodeSet2.xml", "Et5QiV/wgQhD+c6xgbAfsQ=="},
        {"models/Opc.Ua.Machinery.NodeSet2.xml", "7Tlb7ra8pisQWjEdwysk+Q=="},
        {"models/Opc.Ua.NodeSet2.xml", "jqBPTtjeaC6vuLibujbs2w=="},
        {"models/Opc.Ua.PackML.NodeSet2.xml", "CLVbOKstZaHQoANkDU9gJQ=="},
        {"models/Opc.Ua.Robotics.NodeSet2.xml", "7DovnLfmTMXFd330NeNzvg=="},
        {"tests/data/nodesets/IA/Opc.Ua.IA.NodeSet2.examples.xml", "ZDQ5uqCiaFGFskCl9gXxsQ=="},
        {"tests/data/nodesets/Machinery/Opc.Ua.Machinery.Examples.NodeSet2.xml", "JEqXBGW7sZZbdj3zEy3Fbg=="},
        {"tests/data/modelhash/ownexport.xml", "RuYtxkp/EPhzJ+bnlmQzFg=="},
    };
    // The path serves as the row name too. A listed file whose hashed content is edited fails its
    // row until the entry is renewed.
    for (const auto& entry : golden)
        QTest::newRow(entry.first) << QString::fromLatin1(entry.first) << QString::fromLatin1(entry.second);
}

void TestModelHash::storedFilesKeepTheirHash()
{
    QFETCH(QString, fileName);
    QFETCH(QString, hash);
    TraceCapture capture;
    const QString path = sourceRoot() + QLatin1Char('/') + fileName;
    // Only the event side is compared here, as the other test sets it against the parsed document.
    // A file that fails validation shows its marker in place of the hash.
    QCOMPARE(hashOfEvents(path, fileContents(path)), hash);
}

QUORVELLE_TEST_MAIN(TestModelHash)
#include "tst_modelhash.moc"
