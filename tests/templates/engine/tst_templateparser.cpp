#include "core/values/askuser.h"
#include "templates/engine/templateparser.h"
#include "templates/engine/templateprocessor.h"

#include "templatesandbox.h"
#include "testmain.h"
#include "tracecapture.h"

#include <QRandomGenerator>
#include <QTextStream>

// What the parser makes of a template's text: the whitespace of statement
// lines, the tree it builds, and what it reports for text it cannot read.
class TestTemplateParser : public QObject
{
    Q_OBJECT

private:
    // The bytes a PROCESSed template writes (copied as they are).
    static QByteArray processed(TemplateSandbox& sandbox, const QByteArray& body)
    {
        // The OUTPUTNAME line holds nothing but a statement, so it vanishes and the file starts
        // with the first byte of body. Going through a PROCESSed template and not the master keeps
        // carriage returns, which the CRLF row depends on.
        sandbox.write(QStringLiteral("sub.vo2"), "[% OUTPUTNAME OutputPath + \"/w.txt\" %]\n" + body);
        sandbox.write(QStringLiteral("master.vo2"), "[% PROCESS \"sub.vo2\" %]\n");
        sandbox.processor().generate(sandbox.path(QStringLiteral("master.vo2")));
        return sandbox.read(QStringLiteral("out/w.txt"));
    }

private slots:
    void initTestCase() { QVERIFY(loadTemplateTestModels()); }

    void whitespace_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected");

        // A line of nothing but statements and blanks goes away whole, line break included. Other
        // text on the line saves both the blanks and the break, as the "text and statement" row
        // shows with its blank after the a.
        QTest::newRow("statement-only line") << QByteArray("a\n[% SET x \"1\" %]\nb\n") << QByteArray("a\nb\n");
        QTest::newRow("blanks around a statement") << QByteArray("a\n  [% SET x \"1\" %]\t\nb\n")
                                                   << QByteArray("a\nb\n");
        QTest::newRow("two statements") << QByteArray("[% SET x \"1\" %] [% SET y \"2\" %]\nb")
                                        << QByteArray("b");
        // GET writes output, so its line stays. The next row shows that the kind of statement
        // decides and not its value: an undefined name writes nothing, yet the line break is kept.
        QTest::newRow("GET-only line") << QByteArray("[% SET x \"v\" %]\n[% GET x %]\nb\n") << QByteArray("v\nb\n");
        QTest::newRow("GET of nothing keeps its line") << QByteArray("[% GET undefinedName %]\nb")
                                                       << QByteArray("\nb");
        QTest::newRow("text and statement") << QByteArray("a [% SET x \"1\" %]\n") << QByteArray("a \n");
        QTest::newRow("blank line") << QByteArray("a\n\n  \nb\n") << QByteArray("a\n\n  \nb\n");
        QTest::newRow("CRLF") << QByteArray("a\r\n[% SET x \"1\" %]\r\nb\r\n") << QByteArray("a\r\nb\r\n");
        // The statement contains a line break of its own. Both lines hold nothing else, so both
        // go.
        QTest::newRow("two-line statement") << QByteArray("a\n[% SET x\n  \"1\" %]\nb\n") << QByteArray("a\nb\n");
        // The blanks on either side go at the end of the text too, where no line break follows
        // them.
        QTest::newRow("no final line break") << QByteArray("a\n  [% SET x \"1\" %]  ") << QByteArray("a\n");
        QTest::newRow("block lines") << QByteArray("[% IF true %]\nyes\n[% ELSE %]\nno\n[% END %]\nb\n")
                                     << QByteArray("yes\nb\n");
        QTest::newRow("comment line") << QByteArray("[% # a note %]\nb") << QByteArray("b");
        QTest::newRow("statement inside text") << QByteArray("x[% SET y \"1\" %]z\n") << QByteArray("xz\n");
    }

    void whitespace()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);
        TemplateSandbox sandbox;
        QCOMPARE(processed(sandbox, body), expected);
    }

    // The master's own output is copied as text: its line ends become "\n".
    void masterOutputLineEnds()
    {
        TemplateSandbox sandbox;
        // The same text as in the CRLF row of whitespace_data, where the carriage returns are
        // kept.
        QCOMPARE(sandbox.run("a\r\n[% SET x \"1\" %]\r\nb\r\n"), QByteArray("a\nb\n"));
    }

    // The statement each first token gives, by its type id (9 getter, 10
    // setter, 13 import, the blocks their own), or none at all: every first
    // token is read, none is a mistake.
    void firstToken_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QList<int>>("types");

        const QList<int> getter{9};
        const QList<int> setter{10};
        const QList<int> none;
        QTest::newRow("GET") << "[% GET x %]" << getter;
        QTest::newRow("COUNTER") << "[% COUNTER %]" << getter;
        QTest::newRow("GETINT") << "[% GETINT c %]" << getter;
        QTest::newRow("FOREACH") << "[% FOREACH n IN NamespaceUris %][% END %]" << QList<int>{3};
        QTest::newRow("FOR") << "[% FOR SETINT i 0; i < 2; INC i %][% END %]" << QList<int>{4};
        // The branches of a block are siblings in the tree, so this gives three nodes at the top
        // level, and END gives none. SWITCH, CASE and DEFAULT below give the same ids 5, 6 and 7.
        QTest::newRow("IF, ELSEIF, ELSE, END") << "[% IF a %][% ELSEIF b %][% ELSE %][% END %]" << QList<int>{5, 6, 7};
        QTest::newRow("UNLESS") << "[% UNLESS a %][% END %]" << QList<int>{8};
        QTest::newRow("SWITCH, CASE, DEFAULT") << "[% SWITCH a %][% CASE 1 %][% DEFAULT %][% END %]"
                                               << QList<int>{5, 6, 7};
        QTest::newRow("#") << "[% # a note %]" << none;
        // IMPORT has an id of its own, while PROCESS and INCLUDE are among the setters below.
        QTest::newRow("IMPORT") << "[% IMPORT \"f.vo2\" %]" << QList<int>{13};
        // Words of other statements, and two list commands, begin none.
        for (const char* words : {"IN x", "REMOVE 1 2", "REMOVELAST 2", "REMOVEPREFIX", "FILTER upper", "FUNCTION f",
                                  "REPLACE \"a->b\"", "BROWSE x y", "BROWSEFLAT x y", "CLEARARRAYDIMENSIONSLIST x",
                                  "CLEAREXTENSIONOBJECTSLIST x"})
            QTest::newRow(words) << QStringLiteral("[% %1 %]").arg(QLatin1String(words)) << none;
        for (const char* words :
             {"OUTPUTNAME x", "SET x \"1\"", "SETINT i 1", "SETNEWGUID g", "INC i", "PROCESS \"f.vo2\"",
              "INCLUDE \"f.vo2\"", "APPEND x \"1\"", "SETBROWSELIST l BROWSE 85 allNodes", "MAPINSERT m k v",
              "LISTINSERT l v", "SETOBJECTSLIST l x", "SETEXTENSIONOBJECTSLIST l x", "SETARGUMENTLIST l x",
              "SETARRAYDIMENSIONSLIST l x", "SETLOCALIZEDTEXTLIST l x", "CLEARLOCALIEDTEXTLIST l",
              "SETENUMVALUELIST l x", "CLEARENUMVALUELIST l", "SETENUMLIST l x", "CLEARENUMLIST l", "DEFINE d 1",
              "DONOTOVERWRITE", "CLEARARGUMENTLIST l", "CLEARBROWSELIST l", "CLEARMAP m", "CLEARLIST l",
              "SETFIELDLIST l x", "SETFULLFIELDLIST l x", "CLEARFIELDLIST l", "SETVALUE v 85", "CREATEDIR d"})
            QTest::newRow(words) << QStringLiteral("[% %1 %]").arg(QLatin1String(words)) << setter;
        // A first token that is no keyword gives a getter, whatever follows.
        QTest::newRow("a bare name") << "[% x %]" << getter;
        QTest::newRow("a bare name with modifiers") << "[% v02_mod FILTER lower %]" << getter;
        QTest::newRow("a misspelt keyword") << "[% SETT x \"1\" %]" << getter;
        QTest::newRow("a quoted literal with modifiers") << "[% \"a\" FILTER upper %]" << getter;
        QTest::newRow("a number") << "[% 5 6 %]" << getter;
        QTest::newRow("a boolean") << "[% true %]" << getter;
        QTest::newRow("an operator") << "[% + x %]" << getter;
        QTest::newRow("a parenthesis") << "[% ( x ) %]" << getter;
    }

    void firstToken()
    {
        QFETCH(QString, statement);
        QFETCH(QList<int>, types);
        TraceCapture trace;
        TemplateSandbox sandbox;
        // The text is parsed and not run, so the names and files in the statements need not exist.
        TemplateParser parser(&sandbox.processor(), nullptr);
        bool ok = false;
        bool flag = true;
        const auto tree = parser.parse(QStringLiteral("a\n") + statement + QStringLiteral("\nb"),
                                       QStringLiteral("t.vo2"), &ok, &flag);
        QVERIFY(ok);
        QCOMPARE(trace.lines(0), QStringList());
        QList<int> made;
        // Looks at the top level of the tree alone. Id 2 is plain text, here the a and b lines
        // around the statement; it is left out so that a row has to list nothing but statements.
        for (const auto& child : tree->children()) {
            if (child->typeId() != 2)
                made.append(child->typeId());
        }
        QCOMPARE(made, types);
    }

    // What those statements write when they run: a bare name its value,
    // octal escapes in place of non-ASCII bytes and no modifier applied;
    // a statement that is none nothing, its line gone with it.
    void bareNamesAndNoStatements_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected");

        // The same variable is written on both sides of the bar: the bare name ignores FILTER
        // lower and gives AbC, GET applies it and gives abc.
        QTest::newRow("modifiers after a bare name are not applied")
            << QByteArray("[% SET v02_mod \"AbC\" %][% v02_mod FILTER lower %]|[% GET v02_mod FILTER lower %]")
            << QByteArray("AbC|abc");
        // Each byte above ASCII becomes a backslash and three octal digits: c3 bc turns into
        // \303\274 and c3 9f into \303\237. REMOVE 0 2 has no effect on the bare name, so the
        // leading Gr stays.
        QTest::newRow("a bare name escapes, GET does not")
            << QByteArray("[% SET x \"Gr\xc3\xbc\xc3\x9f\" %][% x REMOVE 0 2 %]|[% GET x %]")
            << QByteArray("Gr\\303\\274\\303\\237|Gr\xc3\xbc\xc3\x9f");
        // SETT is read as a name, so x is not set and both lookups write nothing. The SETT line
        // keeps its break, as a GET of nothing does, and that is the blank line in the result.
        QTest::newRow("a misspelt keyword reads a name nothing answers")
            << QByteArray("a\n[% SETT x \"1\" %]\n[% x %]b") << QByteArray("a\n\nb");
        QTest::newRow("a quoted literal") << QByteArray("[% \"Quoted\" FILTER upper %]") << QByteArray("Quoted");
        QTest::newRow("other first tokens write nothing") << QByteArray("[% 5 %][% true %][% ( x ) %][% + x %]end")
                                                          << QByteArray("end");
        // The first line has the letters a and b and keeps its break. The next two lines hold
        // nothing but a statement that is none, so they go, and c follows directly on the line
        // after ab.
        QTest::newRow("statements that are none")
            << QByteArray("a[% REMOVE 1 2 %][% IN x %][% FILTER upper %][% REPLACE \"a->b\" %][% BROWSE x y %]b\n"
                          "[% FUNCTION f %]\n[% CLEARARRAYDIMENSIONSLIST x %]\nc")
            << QByteArray("ab\nc");
    }

    void bareNamesAndNoStatements()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);
        TraceCapture trace;
        TemplateSandbox sandbox;
        QCOMPARE(sandbox.run(body), expected);
        QVERIFY(sandbox.processor().isSuccessful());
        QCOMPARE(trace.lines(0), QStringList());
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QStringList>("messages");

        auto line = [](int number, const char* content) {
            return QStringLiteral("Line %1 in file master.vo2 invalid. Ignoring content %2.")
                .arg(number)
                .arg(QString::fromUtf8(content));
        };
        // The master's first line names its output. A template with a
        // mistake does not run: it writes nothing, and the run fails.
        QTest::newRow("unclosed [%") << QByteArray("a[% GET x") << QByteArray() << QStringList{line(2, "GET x")};
        QTest::newRow("unclosed quote") << QByteArray("a[% SET x \"abc %]b") << QByteArray()
                                        << QStringList{line(2, "SET x \"abc")};
        // The rejected IF opens no block, so its END has nothing to close and is reported as well.
        QTest::newRow("lone =") << QByteArray("[% IF a = b %]x[% END %]") << QByteArray()
                                << QStringList{line(2, "IF a = b"), line(2, "END")};
        QTest::newRow("lone &") << QByteArray("[% SET x a & b %]y") << QByteArray() << QStringList{line(2, "SET x a & b")};
        QTest::newRow("lone |") << QByteArray("[% SET x a | b %]y") << QByteArray() << QStringList{line(2, "SET x a | b")};
        QTest::newRow("END without block") << QByteArray("a\n[% END %]\nb") << QByteArray()
                                           << QStringList{line(3, "END")};
        QTest::newRow("ELSEIF without block") << QByteArray("[% ELSEIF true %]a") << QByteArray()
                                              << QStringList{line(2, "ELSEIF true")};
        QTest::newRow("ELSE without block") << QByteArray("[% ELSE %]a") << QByteArray() << QStringList{line(2, "ELSE")};
        QTest::newRow("CASE without block") << QByteArray("[% CASE 1 %]a") << QByteArray() << QStringList{line(2, "CASE 1")};
        // Here the IF is good, but after the misplaced CASE the END is reported too.
        QTest::newRow("CASE outside a SWITCH") << QByteArray("[% IF true %]a[% CASE 1 %]b[% END %]")
                                               << QByteArray() << QStringList{line(2, "CASE 1"), line(2, "END")};
        QTest::newRow("DEFAULT without block") << QByteArray("[% DEFAULT %]a") << QByteArray()
                                               << QStringList{line(2, "DEFAULT")};
        // Each block still open is reported with the line it was opened on, the outer one first.
        QTest::newRow("block open at the end") << QByteArray("[% IF true %]x\n[% FOREACH n IN NamespaceUris %]")
                                               << QByteArray()
                                               << QStringList{line(2, "IF true"), line(3, "FOREACH n IN NamespaceUris")};
        QTest::newRow("an unclosed statement after good ones")
            << QByteArray("[% SET x \"1\" %][% x FILTER lower %]\n[% REMOVE 1 2 %][% GET x") << QByteArray()
            << QStringList{line(3, "GET x")};
        QTest::newRow("a lone = after a bare name") << QByteArray("[% x = 1 %]") << QByteArray()
                                                    << QStringList{line(2, "x = 1")};
        // A name that nothing answers is no mistake: it reads as empty text.
        QTest::newRow("a property no node has")
            << QByteArray("[% SETBROWSELIST l BROWSE 85 allNodes %][% FOREACH r IN l %][% r.NoSuchProperty %][% END %]|"
                          "[% undefinedName %]|")
            << QByteArray("||") << QStringList();
        // This row and those below it parse without a mistake, so the run succeeds. A loop head
        // with too little in it skips its body: x is missing and y is written. The message it does
        // leave begins differently, so malformed filters it out and settledWrongUseIsReported
        // checks it.
        QTest::newRow("FOREACH under four tokens") << QByteArray("[% FOREACH n IN %]x[% END %]y") << QByteArray("y")
                                                   << QStringList();
        QTest::newRow("FOR without end of its condition") << QByteArray("[% FOR a; b %]x[% END %]y") << QByteArray("y")
                                                          << QStringList();
        // Statements without their arguments do nothing and the run goes on to the end. The 0 is
        // from GETINT, which writes a number even without a name, while GET writes nothing.
        QTest::newRow("missing arguments")
            << QByteArray("[% SET x %][% SETINT %][% MAPINSERT m %][% LISTINSERT l %][% APPEND %][% INC %][% DEFINE d %]"
                          "[% PROCESS %][% IMPORT %][% SETVALUE v %][% CREATEDIR %][% SETBROWSELIST %][% SETNEWGUID %]"
                          "[% OUTPUTNAME %][% SETFIELDLIST f %][% CLEARMAP %][% GET %][% GETINT %]end")
            << QByteArray("0end") << QStringList();
        QTest::newRow("wrong kinds of arguments")
            << QByteArray("[% SETFIELDLIST 5 6 %][% SETENUMLIST true false %][% SETBROWSELIST l 5 %][% CLEARLIST 3 %]"
                          "[% SETVALUE v 7 %][% CREATEDIR ( %][% SETNEWGUID 1 %][% SET ( ) %]end")
            << QByteArray("end") << QStringList();
    }

    void malformed()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);
        QFETCH(QStringList, messages);
        TraceCapture trace;
        TemplateSandbox sandbox;
        QCOMPARE(sandbox.run(body), expected);
        // The messages column also decides success: a row that expects a message expects a failed
        // run, and an empty list stands for a good one.
        QCOMPARE(sandbox.processor().isSuccessful(), messages.isEmpty());
        QStringList reported = trace.lines(0);
        reported.removeIf([](const QString& text) { return !text.startsWith(QLatin1String("Line ")); });
        // The report names the file with its sandbox path, which the table cannot know, so it is
        // shortened to the bare name.
        for (QString& text : reported)
            text.replace(sandbox.path(QStringLiteral("master.vo2")), QStringLiteral("master.vo2"));
        QCOMPARE(reported, messages);
    }

    // The box goes through the ask handler when someone can answer.
    void invalidContentBox()
    {
        QList<UserQuestion> asked;
        setAskHandler([&](const UserQuestion& question) {
            asked.append(question);
            return UserAnswer{AskButton::Ok, false};
        });
        TemplateSandbox sandbox;
        sandbox.run("[% END %]");
        // The handler refers to the local list, and this class has no cleanup slot. It is taken
        // out before the checks because a failed check returns at once and would leave it
        // installed for the tests that follow.
        setAskHandler(nullptr);
        // Then the run's own: the template did not run.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.first().title, QStringLiteral("Invalid content"));
        QCOMPARE(asked.first().kind, QuestionKind::Critical);
        QVERIFY(asked.first().text.endsWith(QLatin1String("invalid. Ignoring content END.")));
        QVERIFY(asked.last().text.endsWith(QLatin1String("could not be parsed.\nAborted.. Codegeneration aborted.")));
    }

    void settledWrongUseIsReported_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("start");
        // The loop heads that malformed_data lets run. The message has to begin with the keyword
        // and the line, and it has to be the single one at level 0.
        QTest::newRow("FOREACH") << QByteArray("[% FOREACH n IN %][% END %]") << QStringLiteral("FOREACH in line 2");
        QTest::newRow("FOR") << QByteArray("[% FOR a; b %][% END %]") << QStringLiteral("FOR in line 2");
    }

    void settledWrongUseIsReported()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, start);
        TraceCapture trace;
        TemplateSandbox sandbox;
        sandbox.run(body);
        const QStringList errors = trace.lines(0);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(start), qPrintable(errors.first()));
    }

    void nesting_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("runs");
        // The limit lies at 256 open blocks: that many still run, and one more stops the template.
        // The 300 row is 44 past the limit and must still give a single message.
        QTest::newRow("256 blocks") << 256 << true;
        QTest::newRow("257 blocks") << 257 << false;
        QTest::newRow("300 nested IFs") << 300 << false;
    }

    void nesting()
    {
        QFETCH(int, depth);
        QFETCH(bool, runs);
        QByteArray body = "before\n";
        for (int i = 0; i < depth; ++i)
            body += "[% IF true %]";
        body += "inner";
        for (int i = 0; i < depth; ++i)
            body += "[% END %]";
        body += "\nafter";
        TraceCapture trace;
        TemplateSandbox sandbox;
        sandbox.processor();
        const QByteArray out = sandbox.run(body);
        QCOMPARE(sandbox.processor().isSuccessful(), runs);
        if (runs) {
            QCOMPARE(out, QByteArray("before\ninner\nafter"));
            QVERIFY(trace.lines(0).isEmpty());
        } else {
            // Reported once, with its line; the template does not run.
            QCOMPARE(out, QByteArray());
            QCOMPARE(trace.lines(0).size(), 1);
            QVERIFY2(trace.lines(0).first().startsWith(QLatin1String("Line 3 in file ")), qPrintable(trace.lines(0).first()));
        }
    }

    void longLiteral()
    {
        // These 102400 characters go through a variable on one side of the bar and straight from a
        // GET literal on the other, so a length limit in either path would show as a shortened
        // half.
        const QByteArray literal(100 * 1024, 'x');
        TemplateSandbox sandbox;
        QCOMPARE(sandbox.run("[% SET v \"" + literal + "\" %][% GET v %]|[% GET \"" + literal + "\" %]"),
                 literal + "|" + literal);
    }

    void randomBytes()
    {
        // The fixed seed gives the same texts on every run, so a failure can be repeated.
        QRandomGenerator random(1805);
        const char* pieces[] = {"[%", "%]", "\"", " ", "IF", "END", "FOREACH", "GET", "(", ")", "==", "!", "SET",
                                "\n", "PROCESS", "IMPORT", "SETINT", "+", "REMOVE", "-", "FOR", ";", "x.y", "ELSE"};
        for (int round = 0; round < 20; ++round) {
            QByteArray body;
            for (int i = 0; i < 2000; ++i) {
                // About one piece in three is a raw byte, zero included. The others are
                // delimiters, keywords and operators, so that the text forms statements and blocks
                // often enough to reach the code behind the tokens.
                if (random.bounded(3) == 0)
                    body += char(random.bounded(256));
                else
                    body += pieces[random.bounded(int(std::size(pieces)))];
            }
            TraceCapture trace;
            TemplateSandbox sandbox;
            // No result is compared: a round passes when the run comes back at all, whatever it
            // reports.
            sandbox.run(body);
        }
    }

    void dump()
    {
        TemplateSandbox sandbox;
        TemplateParser parser(&sandbox.processor(), nullptr);
        bool ok = false;
        // Starts as true so that the check after parse shows that parse itself cleared it.
        bool flag = true;
        const auto tree = parser.parse(QStringLiteral("Text\n[% IF a == 1 && b %]x[% GET y %][% ELSE %][% SET z \"1\" %][% END %]"
                                                      "[% FOREACH e IN L %][% IMPORT \"f.vo2\" %][% END %]"),
                                       QStringLiteral("t.vo2"), &ok, &flag);
        QVERIFY(ok);
        QVERIFY(!flag);
        QString text;
        QTextStream out(&text);
        tree->dump(0, out);
        // QTextStream buffers its output, so text may be incomplete before this.
        out.flush();
        // Each level adds one blank of indent. ELSE stands level with IF as its sibling, END
        // leaves no line, GET and SET appear without their arguments, and IMPORT is printed as
        // INCLUDE.
        QCOMPARE(text, QStringLiteral("Text\nIF a == 1 && b\n x\n GET\nELSE\n SET\nFOREACH e IN L\n INCLUDE\n"));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
QUORVELLE_TEST_MAIN(TestTemplateParser)
#include "tst_templateparser.moc"
