/*
 * Runs the XML validator over bad, good and shipped NodeSet documents and over schemas that must
 * not load. Most tests write a file into a temporary folder, call validateXmlFile() and then
 * compare three things: the result, the lines caught by TraceCapture and the questions that
 * reached the ask handler. A listener on the loopback interface and a file with known content show
 * whether the validator followed a reference out of the document or schema. init() clears the
 * recorded questions and installs the handler, so the counts hold for one data row at a time.
 */
#include "core/values/askuser.h"
#include "formats/nodeset/messagehandler.h"
#include "formats/nodeset/xmlschemas.h"
#include "formats/nodeset/xmlvalidation.h"

#include "tracecapture.h"

#include "testmain.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#ifdef Q_OS_UNIX
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// The declaration, the root's start tag and its end tag each take exactly one line. The line
// numbers expected in the data rows rest on this, so a line feed added here would shift them.
const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
// Besides the default namespace, the root binds uax for values and ua for the vendor extensions;
// the bodies in the rows use both prefixes without declaring them.
const QByteArray rootStart =
    "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\""
    " xmlns:uax=\"http://opcfoundation.org/UA/2008/02/Types.xsd\""
    " xmlns:ua=\"http://brennholt.com/quorvelle/nodeset/\">\n";
const QByteArray rootEnd = "</UANodeSet>\n";

// A UANodeSet document: the declaration on line 1, the root's start tag on
// line 2, the body from line 3.
QByteArray document(const QByteArray& body)
{
    return declaration + rootStart + body + rootEnd;
}

// The text is taken by value because replace() changes it in place. It must hold bare line feeds
// only, since an existing CR LF would become CR CR LF.
QByteArray withCrLf(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

// A listening socket on the loopback interface that counts the connections
// made to it. It answers each one by closing it at once, so that a parser
// that tried to fetch a URL fails fast instead of waiting for a reply.
class LoopbackListener
{
public:
    LoopbackListener()
    {
#ifdef Q_OS_UNIX
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, so parallel runs do not collide;
        // getsockname() then tells which one it was.
        address.sin_port = 0;
        socklen_t length = sizeof address;
        // The calls run in this order and stop at the first failure. The socket is then closed and
        // set back to -1, and m_port stays 0, so isListening() is false and the destructor has
        // nothing left to close.
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_socket, 8) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            if (m_socket >= 0)
                ::close(m_socket);
            m_socket = -1;
            return;
        }
        m_port = ntohs(address.sin_port);
        // The thread starts last, once socket and port are set, as it reads m_socket without a
        // lock.
        m_thread = std::thread([this] {
            while (!m_stop) {
                pollfd waiting{m_socket, POLLIN, 0};
                // The wait ends after 20 ms at the latest, so the loop sees m_stop soon; a plain
                // accept() could block for good and hang the join in the destructor.
                if (::poll(&waiting, 1, 20) > 0) {
                    const int connection = ::accept(m_socket, nullptr, nullptr);
                    if (connection >= 0) {
                        // Counting comes before closing, so a client that sees its connection end
                        // is already included in the count.
                        ++m_connections;
                        ::close(connection);
                    }
                }
            }
        });
#endif
    }
    ~LoopbackListener()
    {
#ifdef Q_OS_UNIX
        // The order matters: stop the loop, wait for the thread, then close the socket. Closing
        // first would leave the thread polling a descriptor that the system may have given to
        // something else.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_socket >= 0)
            ::close(m_socket);
#endif
    }
    // The object owns a socket and a thread that captured this, so a copy would close the socket
    // twice and the thread would still use the first object.
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // A port of 0 stands for not listening. That is also the state on platforms other than Unix,
    // where the constructor opens nothing.
    bool isListening() const { return m_port != 0; }
    int port() const { return m_port; }
    int connections() const { return m_connections; }

private:
    int m_socket = -1;
    int m_port = 0;
    // The flag and the counter are shared between the test thread and the listener thread, hence
    // atomic.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

// One question passed to the ask handler, kept so that a test can compare its wording and the
// number of questions.
struct HookCall
{
    QString title;
    QString text;
};

} // namespace

class TestXmlValidation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test calls init() and cleanup() around each data row, not just once per test function.
    void init();
    void cleanup();

    void rejectsBadDocument_data();
    void rejectsBadDocument();
    void acceptsValidDocument_data();
    void acceptsValidDocument();
    void shippedNodeSetsValidate_data();
    void shippedNodeSetsValidate();
    void schemaThatDoesNotLoad_data();
    void schemaThatDoesNotLoad();
    void embeddedImportsResolveForAnySchema();
    void compilesEachSchemaOnce();
    void unreadableInputFile();

private:
    QString writeFile(const QString& name, const QByteArray& content);
    QByteArray expand(QByteArray text) const;

    // One folder serves the whole run, so rows of a test overwrite each other's files of the same
    // name. The name absent.xml has to stay unused, as unreadableInputFile() relies on it.
    QTemporaryDir m_dir;
    QList<HookCall> m_hookCalls;
    LoopbackListener m_listener;
    // This text must not occur in any document or message of its own accord, because finding it in
    // a report is taken as proof that secret.txt was read.
    const QByteArray m_secret = "SECRET-CONTENT-7f3a";
};

void TestXmlValidation::initTestCase()
{
#ifdef Q_OS_UNIX
    // Without a working listener the later checks for zero connections would pass without having
    // tested anything.
    QVERIFY(m_listener.isListening());
#endif
}

void TestXmlValidation::init()
{
    QVERIFY(m_dir.isValid());
    m_hookCalls.clear();
    // The handler records each question and returns its default answer, so no test waits for a
    // user.
    setAskHandler([this](const UserQuestion& question) {
        m_hookCalls.append({question.title, question.text});
        UserAnswer answer;
        answer.button = defaultAnswer(question);
        return answer;
    });
}

void TestXmlValidation::cleanup()
{
    // The installed handler captured this, so it is replaced by an empty one before the test
    // object can go away.
    setAskHandler(AskHandler());
}

QString TestXmlValidation::writeFile(const QString& name, const QByteArray& content)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // A short write counts as a failure as well. Callers see it as an empty path, which they check
    // before using the file.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

// Fills in the places that depend on the run: the secret file, the loopback
// port and the temporary folder.
QByteArray TestXmlValidation::expand(QByteArray text) const
{
    // The URLs are built at run time because folder and port differ from run to run. Text without
    // any of the placeholders comes back unchanged.
    text.replace("@SECRETURL@", QUrl::fromLocalFile(m_dir.filePath("secret.txt")).toEncoded());
    text.replace("@PORT@", QByteArray::number(m_listener.port()));
    text.replace("@DIRURL@", QUrl::fromLocalFile(m_dir.path()).toEncoded());
    return text;
}

void TestXmlValidation::rejectsBadDocument_data()
{
    // Expected positions count from 1. For a fault in a start tag the column is that of its
    // closing > or, in an empty element, of the slash: in "    <Bogus/>" the slash is character
    // 11. For wrong element content it is the column just after the end tag.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("description");

    const QString doctype = QStringLiteral("Document type declarations (DOCTYPE) are not allowed in model files.");

    QTest::newRow("not well-formed: unclosed element")
        << document("    <NamespaceUris>\n        <Uri>http://example.com/</Uri>\n") << 6 << 1
        << QStringLiteral("Premature end of data in tag UANodeSet line 2");
    // Four spaces and the ten characters of the end tag make 14, so the position just after the
    // tag is column 15.
    QTest::newRow("not well-formed: mismatched tag")
        << document("    <NamespaceUris>\n    </Aliases>\n") << 4 << 15
        << QStringLiteral("Opening and ending tag mismatch: NamespaceUris line 3 and Aliases");
    QTest::newRow("not well-formed: text after the root")
        << document("") + "trailing" << 4 << 1 << QStringLiteral("Extra content at the end of the document");
    // The local name is right and only the namespace differs, so this row shows that the root is
    // matched by its full name.
    QTest::newRow("root in another namespace")
        << declaration + "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2008/02/Types.xsd\">\n" + rootEnd << 2 << 65
        << QStringLiteral("Element '{http://opcfoundation.org/UA/2008/02/Types.xsd}UANodeSet': "
                          "No matching global declaration available for the validation root.");
    QTest::newRow("root without namespace")
        << declaration + "<UANodeSet>\n" + rootEnd << 2 << 11
        << QStringLiteral("Element 'UANodeSet': No matching global declaration available for the validation root.");
    QTest::newRow("element the schema does not allow")
        << document("    <NamespaceUris/>\n    <Bogus/>\n") << 4 << 11
        << QStringLiteral("Element '{http://opcfoundation.org/UA/2011/03/UANodeSet.xsd}Bogus': This element is not expected.");
    QTest::newRow("required attribute missing")
        << document("    <UAObject BrowseName=\"Thing\">\n        <DisplayName>Thing</DisplayName>\n    </UAObject>\n")
        << 3 << 33
        << QStringLiteral("Element '{http://opcfoundation.org/UA/2011/03/UANodeSet.xsd}UAObject': "
                          "The attribute 'NodeId' is required but missing.");
    // The attribute is refused on a type although instances may carry it;
    // acceptsValidDocument_data() holds the other half of this rule.
    QTest::newRow("DesignToolOnly on a type")
        << document("    <UAObjectType NodeId=\"i=1\" BrowseName=\"T\" DesignToolOnly=\"true\">\n"
                    "        <DisplayName>T</DisplayName>\n    </UAObjectType>\n")
        << 3 << 68 << QStringLiteral("The attribute 'DesignToolOnly' is not allowed.");
    QTest::newRow("DesignToolOnly not a boolean")
        << document("    <UAObject NodeId=\"i=1\" BrowseName=\"A\" DesignToolOnly=\"yes\">\n"
                    "        <DisplayName>A</DisplayName>\n    </UAObject>\n")
        << 3 << 63 << QStringLiteral("'yes' is not a valid value");
    // Only the last report is kept: the second fault names the line.
    QTest::newRow("two faults, the last is reported")
        << document("    <UAObject NodeId=\"i=1\" BrowseName=\"A\" EventNotifier=\"x\">\n"
                    "        <DisplayName>A</DisplayName>\n    </UAObject>\n"
                    "    <UAObject NodeId=\"i=2\" BrowseName=\"B\" EventNotifier=\"y\">\n"
                    "        <DisplayName>B</DisplayName>\n    </UAObject>\n")
        << 6 << 60 << QStringLiteral("'y' is not a valid value");
    // The Types schema takes part: values are checked.
    QTest::newRow("value that is not an Int32")
        << document("    <UAVariable NodeId=\"i=1\" BrowseName=\"A\" DataType=\"i=6\">\n"
                    "        <DisplayName>A</DisplayName>\n"
                    "        <Value><uax:Int32>twelve</uax:Int32></Value>\n    </UAVariable>\n")
        << 5 << 45
        << QStringLiteral("Element '{http://opcfoundation.org/UA/2008/02/Types.xsd}Int32': "
                          "'twelve' is not a valid value of the atomic type 'xs:int'.");
    // A text that reaches the validator in pieces is judged whole.
    QTest::newRow("value in pieces that is not an Int32")
        << document("    <UAVariable NodeId=\"i=1\" BrowseName=\"A\" DataType=\"i=6\">\n"
                    "        <DisplayName>A</DisplayName>\n"
                    "        <Value><uax:Int32>1&#50;<![CDATA[3]]>&#x20;x</uax:Int32></Value>\n    </UAVariable>\n")
        << 5 << 65 << QStringLiteral("'123 x' is not a valid value of the atomic type 'xs:int'.");
    // The report is plain text: it is neither stripped of markup nor taken
    // as a pattern for the line and column.
    QTest::newRow("report quotes markup and %1 from the file")
        << document("    <UAVariable NodeId=\"i=1\" BrowseName=\"A\" DataType=\"i=6\">\n"
                    "        <DisplayName>A</DisplayName>\n"
                    "        <Value><uax:Int32>&lt;b&gt;%1</uax:Int32></Value>\n    </UAVariable>\n")
        << 5 << 50 << QStringLiteral("'<b>%1' is not a valid value of the atomic type 'xs:int'.");
    // The vendor extension schema takes part.
    QTest::newRow("model information without version")
        << document("    <Extensions>\n        <Extension>\n            <ua:ModelInfo Tool=\"Quorvelle\" Hash=\"x\"/>\n"
                    "        </Extension>\n    </Extensions>\n")
        << 5 << 52
        << QStringLiteral("Element '{http://brennholt.com/quorvelle/nodeset/}ModelInfo': "
                          "The attribute 'Version' is required but missing.");
    // Both child elements are known to the schema. Only their order is wrong, with Other ahead of
    // User, so the report falls on User.
    QTest::newRow("access information out of order")
        << document("    <Extensions>\n        <Extension>\n"
                    "            <ua:DefaultNodeAccessInfo><ua:Other>R</ua:Other><ua:User ID=\"a\">R</ua:User>"
                    "</ua:DefaultNodeAccessInfo>\n        </Extension>\n    </Extensions>\n")
        << 5 << 76
        << QStringLiteral("Element '{http://brennholt.com/quorvelle/nodeset/}User': This element is not expected.");
    QTest::newRow("access information with a flag that is no boolean")
        << document("    <Extensions>\n        <Extension>\n"
                    "            <ua:NodeAccessInfo SigningRequired=\"maybe\"/>\n        </Extension>\n    </Extensions>\n")
        << 5 << 55 << QStringLiteral("'maybe' is not a valid value of the atomic type 'xs:boolean'.");

    // Line ends as stored: a CR LF pair is one line end, so the line is the
    // same as with LF alone.
    QTest::newRow("CR LF line ends")
        << withCrLf(document("    <NamespaceUris/>\n\n    <Aliases/>\n    <Bogus/>\n")) << 6 << 11
        << QStringLiteral("Element '{http://opcfoundation.org/UA/2011/03/UANodeSet.xsd}Bogus': This element is not expected.");

    // DTDs and entities: nothing is declared, loaded or expanded.
    QTest::newRow("external entity naming a local file")
        << declaration + "<!DOCTYPE UANodeSet [\n<!ENTITY secret SYSTEM \"@SECRETURL@\">\n]>\n" + rootStart
               + "    <NamespaceUris><Uri>&secret;</Uri></NamespaceUris>\n" + rootEnd
        << 2 << 21 << doctype;
    // The loopback port stands in the URL, so an attempt to fetch the entity would show up in the
    // listener's connection count.
    QTest::newRow("external entity naming an http URL")
        << declaration + "<!DOCTYPE UANodeSet [\n<!ENTITY remote SYSTEM \"http://127.0.0.1:@PORT@/entity\">\n]>\n"
               + rootStart + "    <NamespaceUris><Uri>&remote;</Uri></NamespaceUris>\n" + rootEnd
        << 2 << 21 << doctype;
    // There is no bracket in this declaration, so the column is that of the closing >: 28
    // characters up to the opening quote, 17 up to the port, a port of five digits, 12 for the
    // path and the two closing characters make 64.
    QTest::newRow("external DTD subset")
        << declaration + "<!DOCTYPE UANodeSet SYSTEM \"http://127.0.0.1:@PORT@/nodeset.dtd\">\n" + rootStart
               + "    <NamespaceUris/>\n" + rootEnd
        << 2 << 64 << doctype;
    // A parameter entity is used inside the DTD itself, so a parser could load the file even
    // though the document body has no reference to it.
    QTest::newRow("parameter entity naming a local file")
        << declaration + "<!DOCTYPE UANodeSet [\n<!ENTITY % secret SYSTEM \"@SECRETURL@\">\n%secret;\n]>\n" + rootStart
               + "    <NamespaceUris/>\n" + rootEnd
        << 2 << 21 << doctype;
    // This entity would load nothing from outside; the DOCTYPE alone is enough for the refusal.
    QTest::newRow("internal entity")
        << declaration + "<!DOCTYPE UANodeSet [\n<!ENTITY uri \"http://example.com/\">\n]>\n" + rootStart
               + "    <NamespaceUris><Uri>&uri;</Uri></NamespaceUris>\n" + rootEnd
        << 2 << 21 << doctype;
    QByteArray laughs = "<!DOCTYPE UANodeSet [\n<!ENTITY lol0 \"lol\">\n";
    // Each level refers ten times to the one below, so lol9 would grow to 10^9 copies of "lol",
    // about 3 GB of text.
    for (int level = 1; level <= 9; ++level) {
        laughs += "<!ENTITY lol" + QByteArray::number(level) + " \"";
        for (int copy = 0; copy < 10; ++copy)
            laughs += "&lol" + QByteArray::number(level - 1) + ";";
        laughs += "\">\n";
    }
    laughs += "]>\n";
    // The expected position is the opening bracket at column 21, ahead of the first entity
    // declaration, so the refusal does not depend on how far the entities would expand.
    QTest::newRow("entity expansion bomb")
        << declaration + laughs + rootStart + "    <NamespaceUris><Uri>&lol9;</Uri></NamespaceUris>\n" + rootEnd << 2
        << 21 << doctype;
    QTest::newRow("entity reference without DTD")
        << document("    <NamespaceUris><Uri>&undeclared;</Uri></NamespaceUris>\n") << 3 << 37
        << QStringLiteral("Entity 'undeclared' not defined");
}

void TestXmlValidation::rejectsBadDocument()
{
    QFETCH(QByteArray, content);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, description);

    // The secret file has to exist before validation; otherwise its text would be missing from the
    // reports even if the parser had tried to read it.
    QVERIFY(!writeFile(QStringLiteral("secret.txt"), m_secret).isEmpty());
    const QString path = writeFile(QStringLiteral("bad.xml"), expand(content));
    QVERIFY(!path.isEmpty());
    QFile input(path);
    QVERIFY(input.open(QIODevice::ReadOnly));

    TraceCapture trace;
    QVERIFY(!validateXmlFile(nodeSetEntrySchema(), input));

    const QStringList lines = trace.lines();
    // A rejected document leaves two lines: one that names the file and one with position and
    // message. The number stays two for documents with several faults.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(trace.lines(0).size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("Error in xml file %1.").arg(path));
    const QString position = QStringLiteral("line %1, column %2: ").arg(line).arg(column);
    // The position must match exactly at the start, while the description may be just a part of
    // the message, so rows can leave out the longer wording around it.
    QVERIFY2(lines.at(1).startsWith(position), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(1).contains(description), qPrintable(lines.at(1)));

    // One question is asked for each document, not one for each fault.
    QCOMPARE(m_hookCalls.size(), 1);
    QCOMPARE(m_hookCalls.at(0).title, QStringLiteral("Error in XML file %1").arg(path));
    // The message is filled in last. An earlier arg() would take a %1 quoted from the file for its
    // own placeholder, which the row with %1 in its value would show.
    QCOMPARE(m_hookCalls.at(0).text,
             QStringLiteral("Error in line %1 column %2:%3").arg(line).arg(column).arg(lines.at(1).mid(position.size())));

    // Nothing was read from outside the document.
    QVERIFY(!trace.texts().join(QString()).contains(QString::fromLatin1(m_secret)));
    // The question is checked apart from the trace, as either could quote the content of the file.
    QVERIFY(!m_hookCalls.at(0).text.contains(QString::fromLatin1(m_secret)));
    QCOMPARE(m_listener.connections(), 0);
}

void TestXmlValidation::acceptsValidDocument_data()
{
    QTest::addColumn<QByteArray>("content");

    // Everything the NodeSet writer puts into a file, vendor extensions
    // included.
    const QByteArray full = document(
        "    <NamespaceUris>\n        <Uri>http://example.com/model/</Uri>\n    </NamespaceUris>\n"
        "    <Aliases>\n        <Alias Alias=\"HasComponent\">i=47</Alias>\n        <Alias Alias=\"Int32\">i=6</Alias>\n"
        "    </Aliases>\n"
        "    <Extensions>\n"
        "        <Extension>\n"
        "            <Users xmlns=\"http://brennholt.com/quorvelle/nodeset/\">\n"
        "                <User>alice</User>\n                <User>bob</User>\n"
        "            </Users>\n"
        "        </Extension>\n"
        "        <Extension>\n"
        "            <Groups xmlns=\"http://brennholt.com/quorvelle/nodeset/\">\n"
        "                <Group>operators</Group>\n"
        "            </Groups>\n"
        "        </Extension>\n"
        "        <Extension>\n"
        "            <DefaultNodeAccessInfo xmlns=\"http://brennholt.com/quorvelle/nodeset/\" SigningRequired=\"true\">\n"
        "                <User ID=\"alice\">AR;R;W</User>\n"
        "                <Group ID=\"operators\">R;B;HR;E</Group>\n"
        "                <Other>R</Other>\n"
        "            </DefaultNodeAccessInfo>\n"
        "        </Extension>\n"
        "        <Extension>\n"
        "            <ua:ModelInfo Tool=\"Quorvelle\" Version=\"1.6.3\" Hash=\"1B2M2Y8AsgTpgAmY7PhCfg==\"/>\n"
        "        </Extension>\n"
        "    </Extensions>\n"
        "    <UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:Thing\">\n"
        "        <DisplayName>Thing</DisplayName>\n"
        "        <Documentation>Made by hand.</Documentation>\n"
        "        <References>\n"
        "            <Reference ReferenceType=\"HasComponent\" IsForward=\"false\">i=85</Reference>\n"
        "        </References>\n"
        "        <Extensions>\n"
        "            <Extension>\n"
        "                <NodeAccessInfo xmlns=\"http://brennholt.com/quorvelle/nodeset/\" EncryptionRequired=\"true\">\n"
        "                    <User ID=\"bob\">AR;R;W;B;HR;HI;HM;HD;E;X;AW</User>\n"
        "                </NodeAccessInfo>\n"
        "            </Extension>\n"
        "        </Extensions>\n"
        "    </UAObject>\n"
        "    <UAVariable NodeId=\"ns=1;i=2\" BrowseName=\"1:Level\" ParentNodeId=\"ns=1;i=1\" DataType=\"Int32\">\n"
        "        <DisplayName>Level</DisplayName>\n"
        "        <Value>\n            <uax:Int32>-5</uax:Int32>\n        </Value>\n"
        "    </UAVariable>\n");
    QTest::newRow("writer's vendor extensions") << full;
    QTest::newRow("CR LF line ends") << withCrLf(full);
    // A root without children is valid. schemaThatDoesNotLoad() uses the same document, so that
    // only the schema can be the reason for its failure.
    QTest::newRow("empty node set") << document("");
    // Character reference, CDATA section and comment split the text, yet it has to be judged as
    // the one number -1234.
    QTest::newRow("value in pieces")
        << document("    <UAVariable NodeId=\"i=1\" BrowseName=\"A\" DataType=\"i=6\">\n"
                    "        <DisplayName>A&amp;B</DisplayName>\n"
                    "        <Value><uax:Int32>-1&#50;<![CDATA[3]]><!-- c -->4</uax:Int32></Value>\n"
                    "    </UAVariable>\n");
    // Current editions of the base model and DI mark instances so.
    QTest::newRow("DesignToolOnly on every instance element")
        << document("    <UAObject NodeId=\"i=1\" BrowseName=\"A\" DesignToolOnly=\"true\">\n"
                    "        <DisplayName>A</DisplayName>\n    </UAObject>\n"
                    "    <UAVariable NodeId=\"i=2\" BrowseName=\"B\" DesignToolOnly=\"false\">\n"
                    "        <DisplayName>B</DisplayName>\n    </UAVariable>\n"
                    "    <UAMethod NodeId=\"i=3\" BrowseName=\"C\" DesignToolOnly=\"1\">\n"
                    "        <DisplayName>C</DisplayName>\n    </UAMethod>\n");
    // Extensions of other tools are checked only where a schema is known.
    QTest::newRow("foreign extension")
        << document("    <Extensions>\n        <Extension>\n            <x:Note xmlns:x=\"urn:other\">free</x:Note>\n"
                    "        </Extension>\n    </Extensions>\n");
}

void TestXmlValidation::acceptsValidDocument()
{
    QFETCH(QByteArray, content);
    const QString path = writeFile(QStringLiteral("good.xml"), content);
    QVERIFY(!path.isEmpty());
    QFile input(path);
    QVERIFY(input.open(QIODevice::ReadOnly));
    // The validator reads from the start, wherever the file stands.
    input.seek(input.size() / 2);

    TraceCapture trace;
    QVERIFY(validateXmlFile(nodeSetEntrySchema(), input));
    // A valid document leaves no trace at all, not even a note of success, and asks no question.
    QCOMPARE(trace.lines(), QStringList());
    QCOMPARE(m_hookCalls.size(), 0);
}

void TestXmlValidation::shippedNodeSetsValidate_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("Opc.Ua.NodeSet2.xml") << QStringLiteral(QUORVELLE_TEST_DATA "/../../models/Opc.Ua.NodeSet2.xml");
    // QUORVELLE_TEST_DATA has to be a string literal, as it is joined with the rest of the path at
    // compile time.
    QDirIterator files(QStringLiteral(QUORVELLE_TEST_DATA "/nodesets"), {QStringLiteral("*.xml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    QStringList paths;
    while (files.hasNext())
        paths.append(files.next());
    // QDirIterator gives no fixed order, so the paths are sorted to keep the rows the same on
    // every machine.
    paths.sort();
    // DI, IA, Machinery, Robotics, PackML, AutoID, ADI, GDS and the two
    // example files.
    QCOMPARE(paths.size(), 10);
    for (const QString& path : std::as_const(paths))
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
}

void TestXmlValidation::shippedNodeSetsValidate()
{
    QFETCH(QString, path);
    QFile input(path);
    QVERIFY2(input.open(QIODevice::ReadOnly), qPrintable(path));
    TraceCapture trace;
    QVERIFY(validateXmlFile(nodeSetEntrySchema(), input));
    QCOMPARE(trace.lines(), QStringList());
    QCOMPARE(m_hookCalls.size(), 0);
}

void TestXmlValidation::schemaThatDoesNotLoad_data()
{
    QTest::addColumn<QString>("schemaName");
    QTest::addColumn<QByteArray>("schema");

    const QByteArray head = "<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\""
                            " targetNamespace=\"urn:test\">\n";
    const QByteArray tail = "</xs:schema>\n";
    // A name that starts with a colon is a resource path and is passed on as it is, so the schema
    // bytes of this row stay unused.
    QTest::newRow("missing resource") << QStringLiteral(":ressources/missing.xsd") << QByteArray();
    QTest::newRow("not a schema") << QStringLiteral("broken.xsd") << QByteArray("<xs:schema");
    // Imports of anything but the embedded schemas are refused, even of a
    // valid schema next to the importing one.
    QTest::newRow("import of a local file by relative URL")
        << QStringLiteral("relative.xsd")
        << head + "  <xs:import namespace=\"urn:other\" schemaLocation=\"other.xsd\"/>\n" + tail;
    // The file named here does exist, as the test writes other.xsd into the same folder; the
    // refusal must come from the location.
    QTest::newRow("import of a local file by file URL")
        << QStringLiteral("fileurl.xsd")
        << head + "  <xs:import namespace=\"urn:other\" schemaLocation=\"@DIRURL@/other.xsd\"/>\n" + tail;
    QTest::newRow("import by http URL")
        << QStringLiteral("http.xsd")
        << head + "  <xs:import namespace=\"urn:other\" schemaLocation=\"http://127.0.0.1:@PORT@/other.xsd\"/>\n" + tail;
    // The path begins in the embedded folder but leaves it through the two dots, so comparing only
    // the beginning of the URL would let it pass.
    QTest::newRow("import leaving the embedded folder")
        << QStringLiteral("escape.xsd")
        << head + "  <xs:import namespace=\"urn:other\" schemaLocation=\"qrc:///ressources/../other.xsd\"/>\n" + tail;
    // An include, unlike an import, needs the same target namespace, which is why same.xsd is
    // written with urn:test.
    QTest::newRow("include of a local file")
        << QStringLiteral("include.xsd") << head + "  <xs:include schemaLocation=\"@DIRURL@/same.xsd\"/>\n" + tail;
}

void TestXmlValidation::schemaThatDoesNotLoad()
{
    QFETCH(QString, schemaName);
    QFETCH(QByteArray, schema);

    // Both neighbouring schemas are complete and valid. If an import were followed it would
    // succeed, and the expected failure would not appear.
    QVERIFY(!writeFile(QStringLiteral("other.xsd"),
                       "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:other\">"
                       "<xs:element name=\"Other\"/></xs:schema>")
                 .isEmpty());
    QVERIFY(!writeFile(QStringLiteral("same.xsd"),
                       "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:test\">"
                       "<xs:element name=\"Same\"/></xs:schema>")
                 .isEmpty());
    QString schemaFile = schemaName;
    if (!schemaName.startsWith(QLatin1Char(':'))) {
        schemaFile = writeFile(schemaName, expand(schema));
        QVERIFY(!schemaFile.isEmpty());
    }
    const QString path = writeFile(QStringLiteral("good.xml"), document(""));
    QFile input(path);
    QVERIFY(input.open(QIODevice::ReadOnly));

    TraceCapture trace;
    QVERIFY(!validateXmlFile(schemaFile, input));
    // A schema failure gives this single line, found with lines(1), whereas the reports on
    // documents are found with lines(0). No question is asked, since the document itself was not
    // judged.
    QCOMPARE(trace.lines(), QStringList{QStringLiteral("Schema is not valid.")});
    QCOMPARE(trace.lines(1), QStringList{QStringLiteral("Schema is not valid.")});
    QCOMPARE(m_hookCalls.size(), 0);
    QCOMPARE(m_listener.connections(), 0);
}

void TestXmlValidation::embeddedImportsResolveForAnySchema()
{
    // A schema of another location may import the embedded ones too.
    const QString schema = writeFile(
        QStringLiteral("own.xsd"),
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:own\">\n"
        "  <xs:import namespace=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\""
        " schemaLocation=\"qrc:///ressources/UANodeSet.xsd\"/>\n"
        "</xs:schema>\n");
    QVERIFY(!schema.isEmpty());
    const QString path = writeFile(QStringLiteral("good.xml"), document("    <NamespaceUris/>\n"));
    QFile input(path);
    QVERIFY(input.open(QIODevice::ReadOnly));
    TraceCapture trace;
    QVERIFY(validateXmlFile(schema, input));
    QCOMPARE(trace.lines(), QStringList());
}

void TestXmlValidation::compilesEachSchemaOnce()
{
    MessageHandler handler;
    // The test keeps the pointer without freeing it. Getting the same pointer from the second call
    // shows that the compiled schema was reused.
    _xmlSchema* const first = compiledXmlSchema(nodeSetEntrySchema(), handler);
    QVERIFY(first);
    QCOMPARE(compiledXmlSchema(nodeSetEntrySchema(), handler), first);
    QVERIFY(!handler.hasMessage());

    // The compiled schema serves documents in memory without any report.
    QVERIFY(validateXmlBytes(first, document("    <NamespaceUris/>\n"), handler));
    QVERIFY(!handler.hasMessage());
    // The invalid document comes last because the handler is shared: the checks before it need a
    // handler without messages, and the error count of 1 covers all calls so far.
    QVERIFY(!validateXmlBytes(first, document("    <Bogus/>\n"), handler));
    QCOMPARE(handler.type(), QtCriticalMsg);
    QCOMPARE(handler.line(), 3);
    QCOMPARE(handler.errorCount(), 1);
}

void TestXmlValidation::unreadableInputFile()
{
    // The file is neither created nor opened. It must be reported in the same form as a bad
    // document: a line naming the file, one more line and one question.
    QFile input(m_dir.filePath(QStringLiteral("absent.xml")));
    TraceCapture trace;
    QVERIFY(!validateXmlFile(nodeSetEntrySchema(), input));
    QCOMPARE(trace.lines(0).size(), 2);
    QCOMPARE(trace.lines(0).at(0), QStringLiteral("Error in xml file %1.").arg(input.fileName()));
    QCOMPARE(m_hookCalls.size(), 1);
}

QUORVELLE_TEST_MAIN(TestXmlValidation)
#include "tst_xmlvalidation.moc"
