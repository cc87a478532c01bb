#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "formats/nodeset/nodesettexts.h"
#include "shippedmodels.h"
#include "testmain.h"
#include "tracecapture.h"
#include "widgets/fields/dialogwidgetxmleditor.h"
#include "widgets/fields/xmleditor.h"
#include "widgets/fields/xmlhighlighter.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Attributes that are not namespace declarations, sorted by name.
QStringList attributeTexts(const QDomElement& element)
{
    QStringList texts;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        if (attribute.name() == QLatin1String("xmlns") || attribute.name().startsWith(QLatin1String("xmlns:"))
            || attribute.prefix() == QLatin1String("xmlns"))
            continue;
        texts.append(QStringLiteral("{%1}%2=%3")
                         .arg(attribute.namespaceURI(), attribute.localName().isEmpty() ? attribute.name()
                                                                                        : attribute.localName(),
                              attribute.value()));
    }
    texts.sort();
    return texts;
}

// The namespace an element stands in once written out: one made without
// namespace processing takes its parent's, as the serializer leaves it to
// inherit the declaration in scope.
QString effectiveNamespace(const QDomElement& element, const QString& parentNamespace)
{
    return element.localName().isEmpty() ? parentNamespace : element.namespaceURI();
}

// Equal names, namespaces, attributes, texts and children, in order; why not
// when they differ.
QString difference(const QDomNode& a, const QDomNode& b, const QString& where = QStringLiteral("/"),
                   const QString& aParent = QString(), const QString& bParent = QString())
{
    if (a.nodeType() != b.nodeType())
        return where + QStringLiteral(": node kinds differ");
    if (a.isText() || a.isCDATASection())
        return a.nodeValue() == b.nodeValue() ? QString() : where + QStringLiteral(": texts differ");
    const QDomElement x = a.toElement();
    const QDomElement y = b.toElement();
    const QString here = where + x.tagName();
    const QString xNamespace = effectiveNamespace(x, aParent);
    const QString yNamespace = effectiveNamespace(y, bParent);
    if (x.tagName() != y.tagName() || xNamespace != yNamespace)
        return here + QStringLiteral(": {%1}%2 against {%3}%4").arg(xNamespace, x.tagName(), yNamespace, y.tagName());
    if (attributeTexts(x) != attributeTexts(y))
        return here + QStringLiteral(": attributes ") + attributeTexts(x).join(QLatin1Char(' '))
               + QStringLiteral(" against ") + attributeTexts(y).join(QLatin1Char(' '));
    QDomNode p = x.firstChild();
    QDomNode q = y.firstChild();
    for (; !p.isNull() && !q.isNull(); p = p.nextSibling(), q = q.nextSibling()) {
        const QString inner = difference(p, q, here + QLatin1Char('/'), xNamespace, yNamespace);
        if (!inner.isEmpty())
            return inner;
    }
    return p.isNull() && q.isNull() ? QString() : here + QStringLiteral(": child counts differ");
}

// A listening socket on the loopback interface; tells whether anybody came.
class LoopbackListener
{
public:
    LoopbackListener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0
            && ::listen(m_socket, 4) == 0
            && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~LoopbackListener()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    int port() const { return m_port; }
    bool wasContacted() const
    {
        pollfd entry{m_socket, POLLIN, 0};
        return ::poll(&entry, 1, 50) > 0;
    }

private:
    int m_socket = -1;
    int m_port = 0;
};

QString billionLaughs()
{
    QString text = QStringLiteral("<!DOCTYPE lolz [<!ENTITY lol0 \"lol\">");
    for (int i = 1; i <= 9; ++i) {
        text += QStringLiteral("<!ENTITY lol%1 \"").arg(i);
        for (int j = 0; j < 10; ++j)
            text += QStringLiteral("&lol%1;").arg(i - 1);
        text += QStringLiteral("\">");
    }
    return text + QStringLiteral("]><lolz>&lol9;</lolz>");
}

} // namespace

class TestXmlEditor : public QObject
{
    Q_OBJECT
private slots:
    void completion_data();
    void completion();
    void defaultNamespace_data();
    void defaultNamespace();
    void highlighting_data();
    void highlighting();
    void parseErrors_data();
    void parseErrors();
    void oneReadingForAll_data();
    void oneReadingForAll();
    void importedExtensionsRoundTrip();
    void writerStoresExtensionsAsRead();
    void outsideEntitiesStayOutside();
};

void TestXmlEditor::completion_data()
{
    QTest::addColumn<QString>("before"); // text already there, cursor at its end
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");

    QTest::newRow("start tag") << "" << "<a>" << "<a></a>" << 3;
    QTest::newRow("tag with attribute") << "" << "<item id=\"1\">" << "<item id=\"1\"></item>" << 13;
    QTest::newRow("nested") << "" << "<a><b>" << "<a><b></b></a>" << 6;
    QTest::newRow("empty-element tag") << "" << "<e/>" << "<e/>" << 4;
    QTest::newRow("end tag") << "<a>" << "</a>" << "<a></a>" << 7;
    QTest::newRow("no '<'") << "" << "a>" << "a>" << 2;
    QTest::newRow("'<' closed before") << "<a/>" << "x>" << "<a/>x>" << 6;
    QTest::newRow("XML declaration") << "" << "<?xml version=\"1.0\"?>" << "<?xml version=\"1.0\"?>" << 21;
    QTest::newRow("comment") << "" << "<!-- c -->" << "<!-- c -->" << 10;
    QTest::newRow("CDATA") << "<a>" << "<![CDATA[x<y]]>" << "<a><![CDATA[x<y]]>" << 18;
    QTest::newRow("document type") << "" << "<!DOCTYPE a>" << "<!DOCTYPE a>" << 12;
    QTest::newRow("tag after declaration") << "<?xml version=\"1.0\"?>" << "<r>" << "<?xml version=\"1.0\"?><r></r>"
                                           << 24;
}

void TestXmlEditor::completion()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    XmlEditor editor;
    editor.setPlainText(before);
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, typed);
    QTEST(editor.toPlainText(), "text");
    QTEST(editor.textCursor().position(), "cursor");
}

void TestXmlEditor::defaultNamespace_data()
{
    QTest::addColumn<QString>("defaultNamespace");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");

    QTest::newRow("first tag") << "urn:x" << "<Config>" << "<Config xmlns=\"urn:x\"></Config>";
    QTest::newRow("only the first tag") << "urn:x" << "<a><b>" << "<a xmlns=\"urn:x\"><b></b></a>";
    QTest::newRow("declared already") << "urn:x" << "<a xmlns=\"urn:y\">" << "<a xmlns=\"urn:y\"></a>";
    QTest::newRow("no default namespace") << "" << "<a>" << "<a></a>";
}

void TestXmlEditor::defaultNamespace()
{
    QFETCH(QString, defaultNamespace);
    QFETCH(QString, typed);
    DialogWidgetXmlEditor field(defaultNamespace);
    QTest::keyClicks(field.editor(), typed);
    QFETCH(QString, text);
    QCOMPARE(field.editor()->toPlainText(), text);
    // The cursor stays where the user typed, before the end tags.
    const QString after = text.mid(field.editor()->textCursor().position());
    QVERIFY2(after.startsWith(QLatin1String("</")), qPrintable(after));
    bool ok = false;
    const QDomNode node = field.node(ok);
    QVERIFY(ok);
    QCOMPARE(node.toDocument().documentElement().namespaceURI(),
             text.contains(QLatin1String("urn:y")) ? QStringLiteral("urn:y") : defaultNamespace);
}

void TestXmlEditor::highlighting_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("part");  // the first occurrence of it is looked at
    QTest::addColumn<QColor>("colour"); // invalid: not coloured

    const QString tag = QStringLiteral("<item id=\"7\" flag=\"x\"/>");
    QTest::newRow("bracket") << tag << "<" << QColor(Qt::blue);
    QTest::newRow("element name") << tag << "item" << QColor(Qt::blue);
    QTest::newRow("attribute name") << tag << "flag" << QColor(Qt::red);
    QTest::newRow("attribute value") << tag << "\"7\"" << QColor(Qt::darkMagenta);
    QTest::newRow("empty-element end") << tag << "/>" << QColor(Qt::blue);
    QTest::newRow("text") << "<a>plain</a>" << "plain" << QColor();
    QTest::newRow("comment") << "<!-- note -->" << "note" << QColor(Qt::gray);
    QTest::newRow("value inside a comment") << "<!-- \"v\" -->" << "\"v\"" << QColor(Qt::darkMagenta);
}

void TestXmlEditor::highlighting()
{
    QFETCH(QString, line);
    QFETCH(QString, part);
    QFETCH(QColor, colour);
    QTextDocument document;
    XmlHighlighter highlighter;
    highlighter.setDocument(&document);
    document.setPlainText(line);
    highlighter.rehighlight();
    const int start = int(line.indexOf(part));
    QVERIFY(start >= 0);
    const QList<QTextLayout::FormatRange> formats = document.firstBlock().layout()->formats();
    for (int position = start; position < start + part.size(); ++position) {
        QColor found;
        for (const QTextLayout::FormatRange& range : formats) {
            if (position >= range.start && position < range.start + range.length
                && range.format.hasProperty(QTextFormat::ForegroundBrush))
                found = range.format.foreground().color();
        }
        QCOMPARE(found, colour);
    }
}

void TestXmlEditor::parseErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");

    QTest::newRow("empty") << "" << 1;
    QTest::newRow("two top-level elements") << "<a/><b/>" << 1;
    QTest::newRow("unclosed on line 3") << "<a>\n  <b>\n</a>" << 3;
    QTest::newRow("doubled attribute") << "<a\n x='1' x='2'/>" << 2;
    QTest::newRow("undeclared prefix") << "<p:a/>" << 1;
}

void TestXmlEditor::parseErrors()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    DialogWidgetXmlEditor field;
    field.editor()->setPlainText(text);
    QCOMPARE(field.isEmpty(), text.isEmpty());

    TraceCapture trace;
    QVERIFY(!field.isWellFormed());
    QVERIFY(trace.entries().isEmpty());

    QString message;
    QVERIFY(!field.validate(message));
    const QRegularExpression form(QStringLiteral("^(.+) in line (\\d+) and column (\\d+)$"));
    const QRegularExpressionMatch match = form.match(message);
    QVERIFY2(match.hasMatch(), qPrintable(message));
    QCOMPARE(match.captured(2).toInt(), line);
    QCOMPARE(trace.entries(), (QList<TraceCapture::Line>{{message + QLatin1Char('\n'), 1}}));

    trace.clear();
    bool ok = true;
    QVERIFY(field.node(ok).isNull());
    QVERIFY(!ok);
    QCOMPARE(trace.lines(1), QStringList{QStringLiteral("Extension content not valid: ") + message});
}

void TestXmlEditor::oneReadingForAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("content");

    QTest::newRow("declares Latin-1") << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>Größe € 𝄞</a>"
                                      << "Größe € 𝄞";
    QTest::newRow("declares UTF-16") << "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>Füllstand</a>"
                                     << "Füllstand";
    QTest::newRow("no declaration") << "<a>ä</a>" << "ä";
}

void TestXmlEditor::oneReadingForAll()
{
    QFETCH(QString, text);
    DialogWidgetXmlEditor field;
    field.editor()->setPlainText(text);
    QString message;
    QVERIFY(field.isWellFormed());
    QVERIFY2(field.validate(message), qPrintable(message));
    bool ok = false;
    const QDomNode node = field.node(ok);
    QVERIFY(ok);
    QTEST(node.toDocument().documentElement().text(), "content");
}

namespace {

const QString extensionsUri = QStringLiteral("http://quorvelle.example/tests/extensions/");

// The node of the fixture model that carries the extensions.
RoDidiNode* extensionsNode()
{
    if (namespaceIndex(extensionsUri) < 0
        && (!importModelFile(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml")))
            || !importModelFile(QStringLiteral(QUORVELLE_TEST_DATA "/xmlextensions/extensions.NodeSet2.xml"))))
        return nullptr;
    return findNode(UaNodeId(5001, quint16(namespaceIndex(extensionsUri))));
}

} // namespace

void TestXmlEditor::importedExtensionsRoundTrip()
{
    RoDidiNode* tank = extensionsNode();
    QVERIFY(tank);
    const QList<QDomNode> extensions = tank->extensions();
    QCOMPARE(extensions.size(), 3);

    for (const QDomNode& extension : extensions) {
        DialogWidgetXmlEditor field;
        QSignalSpy modified(&field, &DialogWidgetXmlEditor::modified);
        field.setNode(extension);
        QCOMPARE(modified.size(), 1);
        const QString text = field.editor()->toPlainText();
        QVERIFY(!text.endsWith(QLatin1Char('\n')));

        QDomDocument document;
        const QDomNode stored = cloneIntoNodeSetNamespace(document, extension);
        bool ok = false;
        const QDomNode read = field.node(ok);
        QVERIFY2(ok, qPrintable(text));
        const QString why = difference(stored, read.toDocument().documentElement());
        QVERIFY2(why.isEmpty(), qPrintable(why + QStringLiteral("\n") + text));
    }

    // Elements of other namespaces keep theirs; those of the UANodeSet
    // namespace are shown as the NodeSet file writes them, without one.
    bool ok = false;
    DialogWidgetXmlEditor audit;
    audit.setNode(extensions.at(2));
    const QDomElement auditRead = audit.node(ok).toDocument().documentElement();
    QCOMPARE(auditRead.namespaceURI(), QStringLiteral("urn:quorvelle:test:vendor"));
    QCOMPARE(auditRead.attributeNS(QStringLiteral("urn:quorvelle:test:vendor"), QStringLiteral("By")),
             QStringLiteral("tester"));
    QCOMPARE(auditRead.lastChildElement().namespaceURI(), QStringLiteral("urn:quorvelle:test:other"));
    DialogWidgetXmlEditor note;
    note.setNode(extensions.at(1));
    QCOMPARE(note.editor()->toPlainText(), QStringLiteral("<Note>Kept as written</Note>"));

    // Shown indented by two blanks, with the text as it was written.
    DialogWidgetXmlEditor layout;
    layout.setNode(extensions.first());
    const QString text = layout.editor()->toPlainText();
    QVERIFY2(text.contains(QLatin1String("\n  <Position")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Füllstand ≥ 90 %")));
    QVERIFY(text.contains(QLatin1String("a&amp;b")));
}

void TestXmlEditor::outsideEntitiesStayOutside()
{
    QTemporaryDir dir;
    const QString secretPath = dir.filePath(QStringLiteral("secret.txt"));
    QFile secret(secretPath);
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("MARKER-7f3a");
    secret.close();
    LoopbackListener listener;
    QVERIFY(listener.port() > 0);
    const QString web = QStringLiteral("http://127.0.0.1:%1").arg(listener.port());

    const QStringList texts{
        QStringLiteral("<!DOCTYPE a [<!ENTITY s SYSTEM \"file://%1\">]><a>&s;</a>").arg(secretPath),
        QStringLiteral("<!DOCTYPE a [<!ENTITY s SYSTEM \"%1\">]><a>x&s;</a>").arg(secretPath),
        QStringLiteral("<!DOCTYPE a [<!ENTITY w SYSTEM \"%1/entity\">]><a>&w;</a>").arg(web),
        QStringLiteral("<!DOCTYPE a SYSTEM \"%1/outside.dtd\"><a>y</a>").arg(web),
        billionLaughs(),
    };
    for (const QString& text : texts) {
        DialogWidgetXmlEditor field;
        field.editor()->setPlainText(text);
        bool ok = false;
        const QDomNode node = field.node(ok);
        QString message;
        QCOMPARE(field.validate(message), ok);
        QCOMPARE(field.isWellFormed(), ok);
        if (ok) {
            const QString content = node.toDocument().toString();
            QVERIFY2(!content.contains(QLatin1String("MARKER")), qPrintable(content));
            QVERIFY(content.size() < 10000);
        }
    }
    QVERIFY(!listener.wasContacted());
}

void TestXmlEditor::writerStoresExtensionsAsRead()
{
    RoDidiNode* tank = extensionsNode();
    QVERIFY(tank);
    QTemporaryDir dir;
    QStringList files;
    QVERIFY(writeNodeSets(dir.path(), {extensionsUri}, QStringLiteral("extensions"), files));
    QFile file(files.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument written;
    QVERIFY(written.setContent(&file, true));
    QList<QDomElement> stored;
    for (QDomElement object = written.documentElement().firstChildElement(QStringLiteral("UAObject"));
         !object.isNull(); object = object.nextSiblingElement(QStringLiteral("UAObject"))) {
        const QDomElement extensions = object.firstChildElement(QStringLiteral("Extensions"));
        for (QDomElement extension = extensions.firstChildElement(); !extension.isNull();
             extension = extension.nextSiblingElement())
            stored.append(extension.firstChildElement());
    }
    const QList<QDomNode> kept = tank->extensions();
    QCOMPARE(stored.size(), kept.size());
    for (int i = 0; i < kept.size(); ++i) {
        const QDomNode original = kept.at(i).isDocument() ? kept.at(i).toDocument().documentElement() : kept.at(i);
        const QString why = difference(original, stored.at(i));
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
}

QUORVELLE_TEST_MAIN(TestXmlEditor)
#include "tst_xmleditor.moc"
