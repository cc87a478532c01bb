/*
 * Calls TemplateProcessor and TemplateLexer directly, mostly without running a template. The loop
 * tests fill the processor's loop stacks by hand and then expand names against them; the lexer
 * test turns tokens into a short notation that can be compared as one string. Two tests run whole
 * templates, to see that loops leave nothing on the stacks and where the debug markers end up. The
 * tests that need a processor make their own TemplateSandbox, so no variables or loops pass
 * between them.
 */
#include "templates/engine/templatelexer.h"
#include "templates/engine/templateprocessor.h"

#include "templatesandbox.h"
#include "testmain.h"

// The lookup helpers where a template cannot reach them directly: the two
// loop-name expansions, the output-name expression of one token, and names
// that the caller sets with dots in them.
class TestTemplateLookup : public QObject
{
    Q_OBJECT

private:
    // Two loops as FOREACH leaves them while its body runs: outer x at L.1,
    // inner at M.2.
    static void enterLoops(TemplateProcessor& processor, const QString& inner)
    {
        // A loop is three pushes, placeholder, variable and value, and the entries at the same
        // depth belong together. The loop pushed last is the innermost one.
        processor.pushLoopPlaceholder(QStringLiteral("L"));
        processor.pushLoopVariable(QStringLiteral("x"));
        processor.pushLoopValue(QStringLiteral("L.1"));
        processor.pushLoopPlaceholder(QStringLiteral("M"));
        processor.pushLoopVariable(inner);
        processor.pushLoopValue(QStringLiteral("M.2"));
    }

private slots:
    void initTestCase() { QVERIFY(loadTemplateTestModels()); }

    void expandLoopNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inner variable") << "y.Value" << "M.2.Value";
        QTest::newRow("outer variable") << "x.Value" << "L.1.Value";
        // One replacement per name, searched from the end: the second y becomes M.2 and the first
        // stays.
        QTest::newRow("the last equal part") << "y.y" << "y.M.2";
        // Both parts are loop variables, but the inner loop is tried first and ends the search, so
        // x stays as it is.
        QTest::newRow("inner before outer") << "x.y" << "x.M.2";
        QTest::newRow("no loop variable") << "z.Value" << "z.Value";
        QTest::newRow("substring is no part") << "xy.Value" << "xy.Value";
    }

    void expandLoopNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        TemplateSandbox sandbox;
        TemplateProcessor& processor = sandbox.processor();
        enterLoops(processor, QStringLiteral("y"));
        // The number token stands beside the name to show that tokens of other kinds are left
        // alone.
        TemplateTokens tokens{TemplateToken::name(name), TemplateToken::numberToken(3)};
        processor.expandLoopNames(tokens);
        QCOMPARE(tokens.first().text, expected);
        QCOMPARE(tokens.at(1).number, 3);
    }

    // expandLoopName decides by substring: the innermost loop whose name
    // occurs anywhere, even when no part equals it.
    void expandLoopName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The inner variable is "a" here, and "Value" contains an a. That picks the inner loop,
        // but no part equals "a", so nothing is replaced, and the outer x is not tried any more.
        QTest::newRow("inner name inside a part hides the outer") << "x.Value" << "x.Value";
        QTest::newRow("outer name alone") << "x" << "L.1";
        // The inner loop replaces its part a by M.2; the x that is left is not expanded by the
        // outer loop.
        QTest::newRow("inner name as a part") << "a.x" << "M.2.x";
        QTest::newRow("no loop name") << "zzz" << "zzz";
    }

    void expandLoopName()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TemplateSandbox sandbox;
        TemplateProcessor& processor = sandbox.processor();
        enterLoops(processor, QStringLiteral("a"));
        QCOMPARE(processor.expandLoopName(text), expected);
    }

    void loopStacksEmptyAfterLoops()
    {
        TemplateSandbox sandbox;
        // One loop inside another and one after them. Both GET statements run after their loops
        // have ended and must add nothing to "after ".
        QCOMPARE(sandbox.run("[% FOREACH a IN NamespaceUris %][% FOREACH b IN NamespaceUris %][% END %][% END %]"
                             "[% FOREACH c IN NamespaceUris %][% END %]after [% GET a %][% GET c %]"),
                 QByteArray("after "));
        // A loop over a still on the stacks would replace the first part of this name.
        TemplateTokens tokens{TemplateToken::name(QStringLiteral("a.x"))};
        sandbox.processor().expandLoopNames(tokens);
        QCOMPARE(tokens.first().text, QStringLiteral("a.x"));
    }

    void readNameExpression()
    {
        TemplateSandbox sandbox;
        TemplateProcessor& processor = sandbox.processor();
        processor.setVariable(QStringLiteral("Name"), QStringLiteral("pump"));
        // Each name token is a whole expression joined by +. The first gives "Base", "PUMP" and
        // ".cpp"; the second gives "pump" and "X", since firstupper drops the leading blank of its
        // argument.
        TemplateTokens tokens{TemplateToken::name(QStringLiteral("\"Base\"+upper(Name)+\".cpp\"")),
                              TemplateToken::name(QStringLiteral("Name+firstupper( \" x\" )")),
                              TemplateToken::keyword(TemplateKeyword::Filter), TemplateToken::name(QStringLiteral("upper"))};
        QString result = QStringLiteral(">");
        // Appends to the result, which is why it starts as ">", and takes the tokens it has read
        // off the list. It stops at the keyword, so FILTER and its name are left.
        processor.readNameExpression(result, tokens);
        QCOMPARE(result, QStringLiteral(">BasePUMP.cpppumpX"));
        QCOMPARE(tokens.size(), 2);
        QVERIFY(tokens.first().isKeyword(TemplateKeyword::Filter));
    }

    void namesWithDots()
    {
        TemplateSandbox sandbox;
        TemplateProcessor& processor = sandbox.processor();
        // A name set with its dot is found as a whole before it is taken apart, although a
        // variable "a" exists as well. "a.name" is not set as a whole, so it is read as the name
        // of what "a" holds.
        processor.setVariable(QStringLiteral("a.b"), QStringLiteral("whole"));
        processor.setVariable(QStringLiteral("a"), QStringLiteral("Objects"));
        QCOMPARE(processor.variable(QStringLiteral("a.b")), QStringLiteral("whole"));
        QCOMPARE(processor.variable(QStringLiteral("a.name")), QStringLiteral("Objects"));
        QCOMPARE(processor.variable(QStringLiteral("a")), QStringLiteral("Objects"));
    }

    void lexer_data()
    {
        QTest::addColumn<QString>("statement");
        // The notation of lexer(): a letter for the kind, then the text or number. n: is a name, #
        // a number, k a keyword, o an operator, b a boolean and p a parenthesis.
        QTest::addColumn<QString>("tokens");
        QTest::addColumn<bool>("ok");
        // No blanks at all: the operators alone part the names. The longer one has to be tried
        // first, or "<=" (o3) would be read as "<" (o2) and a lone "=".
        QTest::newRow("operators") << "a==b!=c<=d>=e<f>g&&h||!i" << "n:a o0 n:b o1 n:c o3 n:d o5 n:e o2 n:f o4 n:g o6 n:h o7 o8 n:i"
                                   << true;
        // The minus is an operator of its own, and the number after it stays positive.
        QTest::newRow("minus before a number") << "-5" << "o14 #5" << true;
        // The comma parts words and leaves no token, while dot and colon stay inside a name.
        // 2147483647 is the largest 32-bit int; one more no longer fits and becomes a name.
        QTest::newRow("words") << "IF x.y, 1:2 XOR MOD true false 2147483647 2147483648"
                               << "k6 n:x.y, n:1:2 o9 o17 b1 b0 #2147483647 n:2147483648" << true;
        // The quotes stay in the token's text, and the c right behind the closing one belongs to
        // the same name. Only the blank outside the quotes ends it.
        QTest::newRow("quotes keep everything") << "\"a %] b\"c d" << "n:\"a %] b\"c n:d" << true;
        QTest::newRow("percent and tab separate") << "a%b\tc" << "n:a n:b n:c" << true;
        QTest::newRow("parentheses") << "(a)" << "p0 n:a p1" << true;
        // The lone = is dropped and reported through the flag, but the tokens around it are still
        // delivered. The unclosed quote in the next row runs to the end of the statement.
        QTest::newRow("lone =") << "a = b" << "n:a n:b" << false;
        QTest::newRow("unclosed quote") << "a \"b c" << "n:a n:\"b c" << false;
    }

    void lexer()
    {
        QFETCH(QString, statement);
        QFETCH(QString, tokens);
        QFETCH(bool, ok);
        // Starts as true, so the rows that expect false show that the lexer itself sets it.
        bool lexed = true;
        QStringList shown;
        for (const TemplateToken& token : TemplateLexer::tokenize(statement, &lexed)) {
            switch (token.kind) {
            case TemplateToken::Name:
                shown.append(QStringLiteral("n:") + token.text);
                break;
            case TemplateToken::Number:
                shown.append(QStringLiteral("#%1").arg(token.number));
                break;
            case TemplateToken::Keyword:
                shown.append(QStringLiteral("k%1").arg(token.number));
                break;
            case TemplateToken::Operator:
                shown.append(QStringLiteral("o%1").arg(token.number));
                break;
            case TemplateToken::Boolean:
                shown.append(QStringLiteral("b%1").arg(token.number));
                break;
            default:
                shown.append(QStringLiteral("p%1").arg(token.number));
                break;
            }
        }
        QCOMPARE(shown.join(QLatin1Char(' ')), tokens);
        QCOMPARE(lexed, ok);
    }

    // Debug markers name the statement's file and line in the output.
    void debugMarkers()
    {
        TemplateSandbox sandbox;
        sandbox.write(QStringLiteral("sub.vo2"), "[% OUTPUTNAME OutputPath + \"/s.txt\" %][% IMPORT \"i.vo2\" %]");
        sandbox.write(QStringLiteral("i.vo2"), "i");
        const QString master = sandbox.write(QStringLiteral("master.vo2"),
                                             "[% FOREACH n IN NamespaceUris %][% END %]\n[% SETINT i 0 %][% FOR a; i < 1; INC i %][% END %]"
                                             "[% PROCESS \"sub.vo2\" %][% OUTPUTNAME OutputPath + \"/m.txt\" %]");
        TemplateProcessor& processor = sandbox.newProcessor();
        processor.setDebug(true);
        QVERIFY(processor.isDebug());
        processor.generate(master);
        // The markers end their own lines, and the line break between the statements adds no empty
        // one. Nothing of sub.vo2 is in here, since that template names its own output file.
        QCOMPARE(QString::fromUtf8(sandbox.read(QStringLiteral("out/m.txt"))),
                 QStringLiteral("//FOREACH %1 1\n//FOR %1 2\n//Calling PROCESS in line 2\n").arg(master));
        const QString sub = sandbox.path(QStringLiteral("sub.vo2"));
        // The first marker is put out before the OUTPUTNAME statement of sub.vo2 is reached and
        // still lands in s.txt. The final "i" is the imported file's whole content.
        QCOMPARE(QString::fromUtf8(sandbox.read(QStringLiteral("out/s.txt"))),
                 QStringLiteral("//PROCESSING Template %1\n//IMPORT %1 1\n//IMPORTING Template %2\ni")
                     .arg(sub, sandbox.path(QStringLiteral("i.vo2"))));
    }
};

QUORVELLE_TEST_MAIN(TestTemplateLookup)
#include "tst_templatelookup.moc"
