/*
 * Exercises a field that keeps one XML editor per extension: nodes are loaded into editors,
 * further editors are added by button, and the texts are read back as nodes or reported as
 * malformed. A report travels as a question through the process-wide ask handler, which
 * ScriptedAnswers replaces by a recorder for the length of a scope; with no handler set, the
 * report is expected in the trace. Handler and trace capture must therefore be in place before the
 * validate button is clicked.
 */
#include "core/values/askuser.h"
#include "testmain.h"
#include "tracecapture.h"
#include "widgets/fields/dialogwidgetsimpleextensions.h"
#include "widgets/fields/dialogwidgetxmleditor.h"
#include "widgets/fields/xmleditor.h"

#include <QDomDocument>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

QDomNode fragment(const QString& text)
{
    QDomDocument document;
    // The second argument turns on namespace processing, without which namespaceURI() would be
    // empty on the nodes. Text that does not parse gives a null node.
    if (!document.setContent(text, true))
        return QDomNode();
    // QDom nodes share their data by reference count, so the element outlives the local document.
    return document.documentElement();
}

// Compares the whole caption, so the captions used by the tests must match the field's own to the
// letter. Without a match the result is null.
QPushButton* button(const DialogWidgetSimpleExtensions& field, const QString& text)
{
    for (QPushButton* candidate : field.findChildren<QPushButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

QString textOf(const QDomNode& node)
{
    QString text;
    QTextStream stream(&text);
    // An indent of -1 makes QDom add no white space, so two nodes compare by content and not by
    // layout.
    node.save(stream, -1);
    return text;
}

// Collects the questions put to the user; answers each with its default.
struct ScriptedAnswers
{
    ScriptedAnswers()
    {
        // The handler captures a copy of the shared pointer and not this object, so the list stays
        // alive for as long as the handler itself does.
        auto asked = questions;
        setAskHandler([asked](const UserQuestion& question) {
            asked->append(question);
            return UserAnswer{defaultAnswer(question), false};
        });
    }
    // Leaves no handler at all behind; one that was set before the constructor ran is not brought
    // back.
    ~ScriptedAnswers() { setAskHandler(AskHandler()); }

    std::shared_ptr<QList<UserQuestion>> questions = std::make_shared<QList<UserQuestion>>();
};

} // namespace

class TestDialogWidgetSimpleExtensions : public QObject
{
    Q_OBJECT
private slots:
    void loadedExtensions();
    void addedExtensions();
    void malformedExtension_data();
    void malformedExtension();
    void reportWithoutHandler();
};

void TestDialogWidgetSimpleExtensions::loadedExtensions()
{
    DialogWidgetSimpleExtensions field;
    const int emptyHeight = field.sizeHint().height();
    QVERIFY(emptyHeight < 1000);
    QSignalSpy modified(&field, &DialogWidgetSimpleExtensions::modified);
    const QList<QDomNode> nodes{fragment("<a xmlns=\"urn:a\"><b x=\"1\"/></a>"), fragment("<c xmlns=\"urn:c\">ç</c>"),
                                fragment("<d xmlns=\"urn:d\"/>")};
    field.setExtensions(nodes);
    QCOMPARE(field.editors().size(), 3);
    // Loading lays the text out anew, with the nested element on its own line and indented by two
    // blanks. This must not count as a modification, and the comparison further down shows that
    // the added white space is gone again when the nodes are read.
    QCOMPARE(field.editors().at(0)->editor()->toPlainText(),
             QStringLiteral("<a xmlns=\"urn:a\">\n  <b x=\"1\"/>\n</a>"));
    QVERIFY(!field.isModified());
    QVERIFY(modified.isEmpty());
    QCOMPARE(field.sizeHint().height(), 1000);

    bool ok = false;
    const QList<QDomNode> read = field.extensions(ok);
    QVERIFY(ok);
    QCOMPARE(read.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(textOf(read.at(i).toDocument().documentElement()), textOf(nodes.at(i)));

    // A single blank is enough to raise the flag, even where it does not alter the meaning of the
    // XML.
    QTest::keyClicks(field.editors().at(1)->editor(), QStringLiteral(" "));
    QVERIFY(field.isModified());
    QCOMPARE(modified.size(), 1);

    // Loading again replaces the editors and clears the flag.
    field.setExtensions({nodes.first()});
    QCOMPARE(field.editors().size(), 1);
    QVERIFY(!field.isModified());
}

void TestDialogWidgetSimpleExtensions::addedExtensions()
{
    DialogWidgetSimpleExtensions field(QStringLiteral("urn:first"));
    QSignalSpy modified(&field, &DialogWidgetSimpleExtensions::modified);
    button(field, QStringLiteral("Add Extension"))->click();
    // The change falls between the two clicks, so the first editor is made under "urn:first" and
    // the second under "urn:second".
    field.setDefaultNamespace(QStringLiteral("urn:second"));
    button(field, QStringLiteral("Add Extension"))->click();
    QCOMPARE(field.editors().size(), 2);
    QVERIFY(modified.isEmpty());
    QVERIFY(!field.isModified());
    bool ok = false;
    // Untouched editors contribute no node, yet this is a success: ok starts out false and has to
    // be set to true.
    QVERIFY(field.extensions(ok).isEmpty());
    QVERIFY(ok);
    QVERIFY(field.isValid());

    // Each editor keeps the namespace it was made with.
    QTest::keyClicks(field.editors().at(0)->editor(), QStringLiteral("<x>"));
    QTest::keyClicks(field.editors().at(1)->editor(), QStringLiteral("<y>"));
    // Three typed characters grow into a complete element: the closing bracket brings in the
    // namespace declaration and the end tag.
    QCOMPARE(field.editors().at(0)->editor()->toPlainText(), QStringLiteral("<x xmlns=\"urn:first\"></x>"));
    QCOMPARE(field.editors().at(1)->editor()->toPlainText(), QStringLiteral("<y xmlns=\"urn:second\"></y>"));
    QVERIFY(field.isModified());
    const QList<QDomNode> read = field.extensions(ok);
    QVERIFY(ok);
    QCOMPARE(read.size(), 2);
    QCOMPARE(read.at(1).toDocument().documentElement().namespaceURI(), QStringLiteral("urn:second"));
    // Loaded editors get no namespace of their own.
    field.setExtensions({fragment("<z/>")});
    field.editors().first()->editor()->clear();
    QTest::keyClicks(field.editors().first()->editor(), QStringLiteral("<w>"));
    QCOMPARE(field.editors().first()->editor()->toPlainText(), QStringLiteral("<w></w>"));
}

void TestDialogWidgetSimpleExtensions::malformedExtension_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("kept");
    // Positions count from 1 and include editors that were left empty.
    QTest::addColumn<QList<int>>("reported");

    QTest::newRow("second malformed") << QStringList{"<a/>", "<b>", "<c/>"} << 2 << QList<int>{2};
    QTest::newRow("first and third malformed") << QStringList{"<a", "<b/>", "<c></d>"} << 1 << QList<int>{1, 3};
    // The empty first editor is neither kept nor reported, but it keeps its number, so the second
    // one is reported as 2. That one fails because "<b/><c/>" has two root elements.
    QTest::newRow("an emptied editor is skipped") << QStringList{"", "<b/><c/>"} << 0 << QList<int>{2};
    QTest::newRow("all well-formed") << QStringList{"<a/>", "", "<c/>"} << 2 << QList<int>{};
}

void TestDialogWidgetSimpleExtensions::malformedExtension()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, reported);
    DialogWidgetSimpleExtensions field;
    for (int i = 0; i < texts.size(); ++i) {
        button(field, QStringLiteral("Add Extension"))->click();
        field.editors().last()->editor()->setPlainText(texts.at(i));
    }
    QCOMPARE(field.isValid(), reported.isEmpty());
    // Starts out true, so that a false can only come from the call below.
    bool ok = true;
    // QTEST looks up the "kept" column by itself, which is why it is not fetched above.
    QTEST(int(field.extensions(ok).size()), "kept");
    QCOMPARE(ok, reported.isEmpty());

    // Has to exist before the click, and lives until the function returns, so the early return
    // below also takes the handler out.
    ScriptedAnswers answers;
    button(field, QStringLiteral("Validate Extensions"))->click();
    if (reported.isEmpty()) {
        QVERIFY(answers.questions->isEmpty());
        return;
    }
    QCOMPARE(answers.questions->size(), 1);
    const UserQuestion question = answers.questions->first();
    QCOMPARE(question.title, QStringLiteral("Extension not valid"));
    QCOMPARE(question.kind, QuestionKind::Warning);
    QCOMPARE(question.buttons, int(AskButton::Ok));
    // One entry per malformed editor, run together, each with the parser's
    // message and where it stopped.
    QString expected;
    for (int number : reported) {
        QString message;
        // The reported number counts from 1, the editor list from 0. Asking the editor for its
        // message keeps the parser's wording out of the expected text.
        QVERIFY(!field.editors().at(number - 1)->validate(message));
        expected += QStringLiteral("Invalid XML Content in Extension %1: %2").arg(number).arg(message);
    }
    QCOMPARE(question.text, expected);
    QVERIFY(!question.text.contains(QLatin1Char('\n')));
}

void TestDialogWidgetSimpleExtensions::reportWithoutHandler()
{
    // Set here as well, so the test does not depend on an earlier one having cleared the handler.
    setAskHandler(AskHandler());
    DialogWidgetSimpleExtensions field;
    button(field, QStringLiteral("Add Extension"))->click();
    field.editors().first()->editor()->setPlainText(QStringLiteral("<open>"));
    TraceCapture trace;
    button(field, QStringLiteral("Validate Extensions"))->click();
    bool reported = false;
    for (const QString& line : trace.lines())
        reported = reported || line.contains(QLatin1String("Invalid XML Content in Extension 1: "));
    QVERIFY2(reported, qPrintable(trace.lines().join(QLatin1Char('\n'))));
}

QUORVELLE_TEST_MAIN(TestDialogWidgetSimpleExtensions)
#include "tst_dialogwidgetsimpleextensions.moc"
