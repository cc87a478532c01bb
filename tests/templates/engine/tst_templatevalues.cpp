/*
 * Puts conditions and integer expressions into tiny templates, runs them through a sandbox and
 * compares the text that comes out. A function ending in _data supplies the rows for the test of
 * the same name without that ending. Conditions usually show as T or F, one letter per evaluation,
 * so a text such as FFTF gives the results of the loop rounds in order, while integers are read
 * back with GETINT. A new sandbox is made for each row, so variables and maps of one row do not
 * reach the next.
 */
#include "templates/engine/templateprocessor.h"

#include "templatesandbox.h"
#include "testmain.h"

// Conditions and arithmetic as templates write them: each row sets what it
// needs and asks one IF (or one SETINT).
class TestTemplateValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(loadTemplateTestModels()); }

    // A variable's text takes part as a number if it reads as one, a quoted literal stays text,
    // and a text ranks above any number. Several rows use this ranking as a probe: x > 9 is true
    // for a text but false for a small number, and x < "a" is true for any number.
    void condition_data()
    {
        QTest::addColumn<QByteArray>("setup");
        QTest::addColumn<QByteArray>("condition");
        QTest::addColumn<bool>("expected");

        QTest::newRow("no condition") << QByteArray() << QByteArray() << true;
        QTest::newRow("true") << QByteArray() << QByteArray("true") << true;
        QTest::newRow("false") << QByteArray() << QByteArray("false") << false;
        QTest::newRow("text 5 equals number 5") << QByteArray("[% SET x \"5\" %]") << QByteArray("x == 5") << true;
        QTest::newRow("quoted 5 is no number") << QByteArray() << QByteArray("\"5\" == 5") << false;
        QTest::newRow("any text above any number") << QByteArray("[% SET x \"abc\" %]") << QByteArray("x > 5")
                                                   << true;
        QTest::newRow("text true equals 1") << QByteArray("[% SET t \"true\" %]") << QByteArray("t == 1") << true;
        QTest::newRow("text 0 is false") << QByteArray("[% SET z \"0\" %]") << QByteArray("z") << false;
        // The x at the end makes this a text that is not empty. Taken by its leading 0.0 alone it
        // would be false.
        QTest::newRow("text 0.0x is true") << QByteArray("[% SET z \"0.0x\" %]") << QByteArray("z") << true;
        QTest::newRow("text 007 equals 7") << QByteArray("[% SET x \"007\" %]") << QByteArray("x == 7") << true;
        // The two texts differ, so they can be equal only as numbers. Sixteen digits still fit:
        // the value lies below 2^53, up to which a double holds every integer exactly.
        QTest::newRow("16 digits read as a number")
            << QByteArray("[% SET x \"1234567890123456\" %][% SET y \"1234567890123456.0\" %]")
            << QByteArray("x == y") << true;
        // Read only as far as its digits this would be 5, and 5 > 9 is false. The result true
        // means that the whole text has to form a number.
        QTest::newRow("text 5x is no number") << QByteArray("[% SET x \"5x\" %]") << QByteArray("x > 9") << true;
        // As a text, inf would sort after a and the result would be false; the same holds for nan
        // in the next row. True shows that both rank as numbers.
        QTest::newRow("text inf is a number") << QByteArray("[% SET x \"inf\" %]") << QByteArray("x < \"a\"")
                                              << true;
        QTest::newRow("text nan is a number") << QByteArray("[% SET x \"nan\" %]") << QByteArray("x < \"a\"")
                                              << true;
        QTest::newRow("text INF with a blank is a number")
            << QByteArray("[% SET x \"INF \" %]") << QByteArray("x < \"a\"") << true;
        QTest::newRow("text ns=1;i=5 is no number")
            << QByteArray("[% SET x \"ns=1;i=5\" %]") << QByteArray("x > 9") << true;
        QTest::newRow("text info is no number") << QByteArray("[% SET x \"info\" %]") << QByteArray("x > 9")
                                                << true;
        QTest::newRow("text e5 is no number") << QByteArray("[% SET x \"e5\" %]") << QByteArray("x > 9") << true;
        QTest::newRow("text -2 is a number") << QByteArray("[% SET x \"-2\" %]") << QByteArray("x + 2 == 0")
                                             << true;
        // An undefined name acts as an empty text in these four rows: equal to the empty literal,
        // above 0 because texts rank above numbers, therefore not equal to 0, and false when it
        // stands alone.
        QTest::newRow("undefined equals empty literal") << QByteArray() << QByteArray("undefinedName == \"\"")
                                                        << true;
        QTest::newRow("undefined above 0") << QByteArray() << QByteArray("undefinedName > 0") << true;
        QTest::newRow("undefined is not 0") << QByteArray() << QByteArray("undefinedName == 0") << false;
        QTest::newRow("undefined is false") << QByteArray() << QByteArray("undefinedName") << false;
        // B is byte 0x42 and a is byte 0x61, so capitals come first; no dictionary order is
        // applied.
        QTest::newRow("byte order B before a") << QByteArray() << QByteArray("\"B\" < \"a\"") << true;
        QTest::newRow("prefix first") << QByteArray() << QByteArray("\"ab\" < \"abc\"") << true;
        // The first characters decide between texts, and 2 comes after 1. The next row has the
        // same digits without quotes and compares them as numbers.
        QTest::newRow("texts are not numbers") << QByteArray() << QByteArray("\"2\" < \"10\"") << false;
        QTest::newRow("numbers as doubles") << QByteArray() << QByteArray("2 < 10") << true;
        // The leading bytes decide, EF before F0. Comparing UTF-16 units, as QString does, would
        // turn the order round, because the second character becomes a surrogate pair that starts
        // with a lower unit.
        QTest::newRow("utf-8 byte order") << QByteArray() << QByteArray("\"\xef\xbc\xa1\" < \"\xf0\x9f\x98\x80\"")
                                          << true;
        // The && binds first: 1 || (0 && 0) is true, while plain left to right, (1 || 0) && 0,
        // would be false. The next row rules out the opposite ranking, since 0 && (1 || 1) would
        // be false.
        QTest::newRow("a || b && c") << QByteArray("[% SET a \"1\" %][% SET b \"0\" %][% SET c \"0\" %]")
                                     << QByteArray("a || b && c") << true;
        QTest::newRow("a && b || c") << QByteArray("[% SET a \"0\" %][% SET b \"1\" %][% SET c \"1\" %]")
                                     << QByteArray("a && b || c") << true;
        // XOR binds more loosely than ||: 1 XOR (0 || 1) is false, while (1 XOR 0) || 1 would be
        // true.
        QTest::newRow("a XOR b || c") << QByteArray("[% SET a \"1\" %][% SET b \"0\" %][% SET c \"1\" %]")
                                      << QByteArray("a XOR b || c") << false;
        QTest::newRow("arithmetic leaf") << QByteArray("[% SET x \"2\" %]") << QByteArray("x + 1") << true;
        QTest::newRow("arithmetic leaf zero") << QByteArray("[% SET x \"2\" %]") << QByteArray("x - 2") << false;
        QTest::newRow("sum compared") << QByteArray("[% SET x \"2\" %]") << QByteArray("x + 1 == 3") << true;
        QTest::newRow("product before sum") << QByteArray() << QByteArray("2 + 3 * 4 == 14") << true;
        QTest::newRow("division by 0") << QByteArray() << QByteArray("1 / 0") << false;
        QTest::newRow("1000001 ENDSWITH 1") << QByteArray() << QByteArray("1000001 ENDSWITH 1") << false;
        QTest::newRow("0.5 as text") << QByteArray("[% SET h \"0.5\" %]") << QByteArray("h ENDSWITH \".5\"") << true;
        QTest::newRow("STARTSWITH") << QByteArray("[% SET s \"abc\" %]") << QByteArray("s STARTSWITH \"ab\"")
                                    << true;
        // The right side is a regular expression: ^ ties Base to the start, so BaseType matches
        // and TheBase in the next row does not, although it contains the word.
        QTest::newRow("CONTAINS pattern") << QByteArray("[% SET Name \"BaseType\" %]")
                                          << QByteArray("Name CONTAINS \"^Base\"") << true;
        QTest::newRow("CONTAINS pattern no match") << QByteArray("[% SET Name \"TheBase\" %]")
                                                   << QByteArray("Name CONTAINS \"^Base\"") << false;
        QTest::newRow("CONTAINS pattern in a variable")
            << QByteArray("[% SET Name \"TheBase\" %][% SET p \"^The\" %]") << QByteArray("Name CONTAINS p") << true;
        // With a map on the left CONTAINS looks for a key. The map holds k1, so zz in the next row
        // is not found.
        QTest::newRow("CONTAINS map key")
            << QByteArray("[% MAPINSERT m \"k1\" \"v\" %][% SET k \"k1\" %]") << QByteArray("m CONTAINS k") << true;
        QTest::newRow("CONTAINS missing map key")
            << QByteArray("[% MAPINSERT m \"k1\" \"v\" %][% SET k \"zz\" %]") << QByteArray("m CONTAINS k") << false;
        // The name does contain an opening parenthesis, so false shows that a broken pattern is
        // not searched for as plain text instead.
        QTest::newRow("invalid pattern") << QByteArray("[% SET Name \"a(b\" %]") << QByteArray("Name CONTAINS \"(\"")
                                         << false;
        // In these rows a is 1, yet a missing operand makes the condition false, even for || where
        // the operand that is there would be enough.
        QTest::newRow("missing right operand") << QByteArray("[% SET a \"1\" %]") << QByteArray("a ==") << false;
        QTest::newRow("missing left operand") << QByteArray("[% SET a \"1\" %]") << QByteArray("!= a") << false;
        QTest::newRow("missing operand of &&") << QByteArray("[% SET a \"1\" %]") << QByteArray("a &&") << false;
        QTest::newRow("missing operand of ||") << QByteArray("[% SET a \"1\" %]") << QByteArray("|| a") << false;
        QTest::newRow("missing operand of XOR") << QByteArray("[% SET a \"1\" %]") << QByteArray("a XOR") << false;
        QTest::newRow("lone !") << QByteArray() << QByteArray("!") << false;
        QTest::newRow("(x) reads as x") << QByteArray("[% SET x \"1\" %]") << QByteArray("(x)") << true;
        QTest::newRow("(x) false") << QByteArray("[% SET x \"0\" %]") << QByteArray("(x)") << false;
        QTest::newRow("((x)) == 1") << QByteArray("[% SET x \"1\" %]") << QByteArray("((x)) == 1") << true;
        QTest::newRow("(5)") << QByteArray() << QByteArray("(5)") << true;
        // The ! takes only x here, and the result of that is then compared. In the next row the
        // parentheses make it negate the whole comparison: 1 is not equal to the empty text, so
        // the result is true.
        QTest::newRow("!x == y compares the empty negation")
            << QByteArray("[% SET x \"1\" %]") << QByteArray("!x == undefinedName") << false;
        QTest::newRow("!(x == y)") << QByteArray("[% SET x \"1\" %]") << QByteArray("!(x == undefinedName)") << true;
        // An even number of negations would leave true, and 1 in parentheses would be true as
        // well. Both rows expect false: nesting this deep is given up as a false condition and
        // must not exhaust the stack.
        QTest::newRow("deep negation") << QByteArray() << QByteArray(QByteArray(5000, '!') + " true") << false;
        QTest::newRow("deep parentheses") << QByteArray()
                                          << QByteArray(QByteArray(3000, '(') + "1" + QByteArray(3000, ')'))
                                          << false;
    }

    void condition()
    {
        QFETCH(QByteArray, setup);
        QFETCH(QByteArray, condition);
        QFETCH(bool, expected);
        TemplateSandbox sandbox;
        const QByteArray out = sandbox.run(setup + "[% IF " + condition + " %]T[% ELSE %]F[% END %]");
        QCOMPARE(out, QByteArray(expected ? "T" : "F"));
    }

    // One IF read again at each round: its leaves follow the round.
    void conditionInLoop_data()
    {
        QTest::addColumn<QByteArray>("condition");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("comparison") << QByteArray("i == 2") << QByteArray("FFTF");
        // The rounds give -2, -1, 0 and 1, and only 0 is false. Unlike the sum in a FOR condition,
        // the leaf of an IF has to be computed anew in every round.
        QTest::newRow("arithmetic leaf") << QByteArray("i - 2") << QByteArray("TTFT");
        QTest::newRow("parenthesised name") << QByteArray("(i)") << QByteArray("FTTT");
        QTest::newRow("negated comparison") << QByteArray("!(i < 2)") << QByteArray("FFTT");
        // Round 0 is true through i == 0 and round 2 through 2 + 1 == 3, so both sides of the ||
        // have to follow the counter.
        QTest::newRow("sum compared") << QByteArray("i + 1 == 3 || i == 0") << QByteArray("TFTF");
        // The map has the keys 1 and 3, so the counter's number has to be found as the text of a
        // key.
        QTest::newRow("map key of the round") << QByteArray("m CONTAINS i") << QByteArray("FTFT");
    }

    void conditionInLoop()
    {
        QFETCH(QByteArray, condition);
        QFETCH(QByteArray, expected);
        TemplateSandbox sandbox;
        // The loop runs for i = 0, 1, 2 and 3, which makes four letters per row. The map matters
        // only to the row with CONTAINS.
        const QByteArray out = sandbox.run("[% MAPINSERT m \"1\" \"v\" %][% MAPINSERT m \"3\" \"v\" %][% SETINT i 0 %]"
                                           "[% FOR a; i < 4; INC i %][% IF "
                                           + condition + " %]T[% ELSE %]F[% END %][% END %]");
        QCOMPARE(out, expected);
    }

    // A loop name inside a condition stands for the element of each round.
    void loopNameInCondition()
    {
        TemplateSandbox sandbox;
        // The elements come as a, b, c with the values 1, 0, 1. For b the first condition fails
        // and ELSEIF matches its key, which gives the b in the middle.
        const QByteArray out = sandbox.run("[% MAPINSERT m \"a\" \"1\" %][% MAPINSERT m \"b\" \"0\" %]"
                                           "[% MAPINSERT m \"c\" \"1\" %][% FOREACH e IN m %][% IF e.value == 1 %]T"
                                           "[% ELSEIF e.key == \"b\" %]b[% ELSE %]F[% END %][% END %]");
        QCOMPARE(out, QByteArray("TbT"));
    }

    // A condition reads its names with the loop names of the moment in them:
    // a leaf once expanded, an operand twice (an element may hold an outer
    // loop's name), only as far as the evaluation gets.
    void namesInLoops_data()
    {
        QTest::addColumn<QByteArray>("loops");
        QTest::addColumn<QByteArray>("expected");

        // The elements of m come in the order a, a.k, b with the values 1, deep, 0: a number other
        // than 0, a text that is not empty, and a 0.
        QTest::newRow("single-token leaf") << QByteArray("[% FOREACH e IN m %][% IF e.value %]T[% ELSE %]F[% END %]")
                                           << QByteArray("TTF");
        // Only the first element gives 1 + 1 = 2.
        QTest::newRow("arithmetic leaf")
            << QByteArray("[% FOREACH e IN m %][% IF e.value + 1 == 2 %]T[% ELSE %]F[% END %]") << QByteArray("TFF");
        // The name of a map is false when it stands alone, so no element can make the && true.
        // Compared with a text, as in the next row, the same name stands for itself.
        QTest::newRow("a map's name alone is false")
            << QByteArray("[% FOREACH e IN m %][% IF m && e.value %]T[% ELSE %]F[% END %]") << QByteArray("FFF");
        QTest::newRow("a map's name compared is the name")
            << QByteArray("[% FOREACH e IN m %][% IF m == \"m\" && e.key != \"b\" %]T[% ELSE %]F[% END %]")
            << QByteArray("TTF");
        // The map x has one element, so the inner loop runs once per outer round and the row still
        // has three letters.
        QTest::newRow("outer and inner loop")
            << QByteArray("[% FOREACH e IN m %][% FOREACH f IN x %][% IF e.value == 1 && f.value == \"v\" %]T"
                          "[% ELSE %]F[% END %][% END %]")
            << QByteArray("TFF");
        // The text deep is stored only under m's key a.k, so the D can come only from reading the
        // inner name through the element of the outer loop.
        QTest::newRow("element holding the outer loop's name")
            << QByteArray("[% FOREACH x IN m %][% FOREACH y IN x %][% IF y.value == \"deep\" %]D[% ELSEIF y.value %]"
                          "v[% ELSE %]F[% END %][% END %]")
            << QByteArray("Dvv");
    }

    void namesInLoops()
    {
        QFETCH(QByteArray, loops);
        QFETCH(QByteArray, expected);
        TemplateSandbox sandbox;
        // Two maps serve all rows: m with three elements and x with one. The END added after the
        // row closes its outermost loop, which the rows leave open.
        const QByteArray out = sandbox.run("[% MAPINSERT m \"a\" \"1\" %][% MAPINSERT m \"a.k\" \"deep\" %]"
                                           "[% MAPINSERT m \"b\" \"0\" %][% MAPINSERT x \"k\" \"v\" %]"
                                           + loops + "[% END %]");
        QCOMPARE(out, expected);
    }

    // A condition evaluated again reads what its names hold then: whatever
    // changed them in between (a command here or in an imported template, a
    // loop variable of the same name) is seen.
    void conditionAfterChanges_data()
    {
        QTest::addColumn<QByteArray>("statements");
        QTest::addColumn<QByteArray>("expected");

        // The map m has three elements, so the loops over it give three letters. A condition that
        // kept its first result would print TTT here.
        QTest::newRow("SET between rounds")
            << QByteArray("[% SET v \"1\" %][% FOREACH e IN m %][% IF v == 1 %]T[% ELSE %]F[% END %][% SET v \"0\" %]"
                          "[% END %]")
            << QByteArray("TFF");
        QTest::newRow("INC between rounds")
            << QByteArray("[% SETINT c 0 %][% FOREACH e IN m %][% IF c == 1 %]T[% ELSE %]F[% END %][% INC c %][% END %]")
            << QByteArray("FTF");
        // At the three checks v is empty, then x, then xx.
        QTest::newRow("APPEND between rounds")
            << QByteArray("[% SET v \"\" %][% FOREACH e IN m %][% IF v == \"xx\" %]T[% ELSE %]F[% END %]"
                          "[% APPEND v \"x\" %][% END %]")
            << QByteArray("FFT");
        // In the first round w is an empty text. MAPINSERT then makes it a map, and a map's name
        // compared with a text stands for itself, so the later rounds are true. The SET that
        // follows does not undo this.
        QTest::newRow("a map made meanwhile")
            << QByteArray("[% SET w \"\" %][% FOREACH e IN m %][% IF w == \"w\" %]T[% ELSE %]F[% END %]"
                          "[% MAPINSERT w \"k\" \"1\" %][% SET w \"\" %][% END %]")
            << QByteArray("FTT");
        // An imported template works on the same variables as the one importing it, so its SET has
        // to reach the condition of the next round.
        QTest::newRow("SET in an imported template")
            << QByteArray("[% SET v \"1\" %][% FOREACH e IN m %][% IF v == 1 %]T[% ELSE %]F[% END %]"
                          "[% IMPORT \"set.vo2\" %][% END %]")
            << QByteArray("TFF");
        // The same IF is used five times. Inside the loop v stands for an element of m and not for
        // the variable, so it is false three times; after the loop it has to find the variable
        // with its 1 again.
        QTest::newRow("one statement outside and inside a loop of its name")
            << QByteArray("[% SET v \"1\" %][% IMPORT \"if.vo2\" %][% FOREACH v IN m %][% IMPORT \"if.vo2\" %][% END %]"
                          "[% IMPORT \"if.vo2\" %]")
            << QByteArray("TFFFT");
        // The bound falls from 3 to 2 in the first round, so the body runs for i = 0 and 1. A
        // bound read only once would give three letters.
        QTest::newRow("FOR's bound changed by its body")
            << QByteArray("[% SETINT i 0 %][% SETINT n 3 %][% FOR a; i < n; INC i %]x[% SETINT n 2 %][% END %]")
            << QByteArray("xx");
    }

    void conditionAfterChanges()
    {
        QFETCH(QByteArray, statements);
        QFETCH(QByteArray, expected);
        TemplateSandbox sandbox;
        // Both files are written for every row, though only the rows with IMPORT use them.
        sandbox.write(QStringLiteral("set.vo2"), "[% SET v \"0\" %]");
        sandbox.write(QStringLiteral("if.vo2"), "[% IF v == 1 %]T[% ELSE %]F[% END %]");
        const QByteArray out = sandbox.run("[% MAPINSERT m \"a\" \"1\" %][% MAPINSERT m \"a.k\" \"deep\" %]"
                                           "[% MAPINSERT m \"b\" \"0\" %]"
                                           + statements);
        QCOMPARE(out, expected);
    }

    void integer_data()
    {
        QTest::addColumn<QByteArray>("statements");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("precedence") << QByteArray("[% SETINT a 2 + 3 * 4 %]") << QByteArray("14");
        QTest::newRow("parentheses") << QByteArray("[% SETINT a (2 + 3) * 4 %]") << QByteArray("20");
        // Grouped from the right it would be 20 / (2 / 5), which divides by 0.
        QTest::newRow("left to right") << QByteArray("[% SETINT a 20 / 2 / 5 %]") << QByteArray("2");
        // MOD ranks with the products: (7 MOD 3) + 1 is 2, while 7 MOD (3 + 1) would be 3.
        QTest::newRow("MOD") << QByteArray("[% SETINT a 7 MOD 3 + 1 %]") << QByteArray("2");
        // 7 / 2 is cut to 3 before the subtraction.
        QTest::newRow("division truncates") << QByteArray("[% SETINT a 0 - 7 / 2 %]") << QByteArray("-3");
        QTest::newRow("unary minus") << QByteArray("[% SETINT a - - 5 %]") << QByteArray("5");
        // Division and MOD by 0 are undefined in C++ and often end the program, so the evaluation
        // has to catch the 0 and return 0 itself.
        QTest::newRow("division by 0") << QByteArray("[% SETINT a 10 / 0 %]") << QByteArray("0");
        QTest::newRow("MOD by 0") << QByteArray("[% SETINT a 10 MOD 0 %]") << QByteArray("0");
        // A name that holds no number counts as 0, so the result is 0 + 1.
        QTest::newRow("name that is no number") << QByteArray("[% SETINT a foo + 1 %]") << QByteArray("1");
        QTest::newRow("counter in expression") << QByteArray("[% SETINT c 4 %][% SETINT a c * c %]")
                                               << QByteArray("16");
        // The exact product is 2^64 - 2^34 + 4. It wraps at 64 bits and leaves -2^34 + 4, which is
        // -17179869180.
        QTest::newRow("64-bit wrap")
            << QByteArray("[% SETINT big 2147483647 %][% SETINT a big * big * 4 %]") << QByteArray("-17179869180");
        // The quotient would be 2^63, one more than 64 bits can hold, and the machine instruction
        // may trap on it. The expected result is the wrapped value, the smallest number itself.
        // MOD by -1 in the next row needs the same care although its result is just 0.
        QTest::newRow("smallest divided by -1")
            << QByteArray("[% SETINT m 0 - 9223372036854775807 - 1 %][% SETINT a m / -1 %]")
            << QByteArray("-9223372036854775808");
        QTest::newRow("smallest MOD -1") << QByteArray("[% SETINT m 0 - 9223372036854775807 - 1 %][% SETINT a m MOD -1 %]")
                                         << QByteArray("0");
        // INC counts in 32 bits while SETINT computes in 64, so one step beyond 2147483647 lands
        // on the smallest 32-bit number.
        QTest::newRow("INC wraps in 32 bits") << QByteArray("[% SETINT a 2147483647 %][% INC a %]")
                                              << QByteArray("-2147483648");
        // A name not set before starts from 0.
        QTest::newRow("INC of a new name") << QByteArray("[% INC a %]") << QByteArray("1");
        // INC works on the copied 3 and makes it 4.
        QTest::newRow("SETINT copies a counter") << QByteArray("[% SETINT b 3 %][% SETINT a b %][% INC a %]")
                                                 << QByteArray("4");
        QTest::newRow("SETINT of a text") << QByteArray("[% SET t \"12\" %][% SETINT a t %]") << QByteArray("12");
    }

    void integer()
    {
        QFETCH(QByteArray, statements);
        QFETCH(QByteArray, expected);
        TemplateSandbox sandbox;
        // Every row leaves its result in a, which GETINT then writes out as the only text of the
        // template.
        QCOMPARE(sandbox.run(statements + "[% GETINT a %]"), expected);
    }
};

QUORVELLE_TEST_MAIN(TestTemplateValues)
#include "tst_templatevalues.moc"
