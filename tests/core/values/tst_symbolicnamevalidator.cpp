/*
 * Runs the symbolic name validator against tables of names, once for judging a name and once for
 * repairing it. Each _data method fills a table, and Qt Test calls the method of the same base
 * name once for every row. The check answers 0 for a usable name, 1 for bad characters or a bad
 * start, 2 for a reserved word and 3 for an empty name. Repaired names go back through the check,
 * because a repair can still end in a name that fails.
 */
#include "core/values/symbolicnamevalidator.h"

#include "testmain.h"

#include <QtTest>

class TestSymbolicNameValidator : public QObject
{
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void makeValid_data();
    void makeValid();
    void reservedWords_data();
    void reservedWords();
};

void TestSymbolicNameValidator::check_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected");

    // A null and an empty string must both give 3, so emptiness is decided before the character
    // rules could answer 1.
    QTest::newRow("empty") << QString() << 3;
    QTest::newRow("empty, not null") << QStringLiteral("") << 3;
    QTest::newRow("leading digit") << QStringLiteral("1abc") << 1;
    QTest::newRow("leading underscore") << QStringLiteral("_abc") << 1;
    QTest::newRow("minus") << QStringLiteral("a-b") << 1;
    QTest::newRow("blank") << QStringLiteral("a b") << 1;
    QTest::newRow("umlaut and sharp s") << QStringLiteral("Größe") << 1;
    QTest::newRow("accent at end") << QStringLiteral("café") << 1;
    QTest::newRow("accent at start") << QStringLiteral("élan") << 1;
    QTest::newRow("greek") << QStringLiteral("αβ") << 1;
    // The second character is a digit in Unicode but not in ASCII. A digit or word class that
    // covers all of Unicode would wrongly accept it.
    QTest::newRow("non-ASCII digit") << QStringLiteral("a٣") << 1;
    QTest::newRow("angle brackets") << QStringLiteral("<class>") << 1;
    // The whole text must match, not a part of it.
    QTest::newRow("valid prefix, bad tail") << QStringLiteral("abc!") << 1;
    QTest::newRow("bad head, valid tail") << QStringLiteral("!abc") << 1;
    // In many regular expression dialects "$" also matches before a final line break. This row
    // fails if the end of the text is anchored that way.
    QTest::newRow("line break at end") << QStringLiteral("abc\n") << 1;
    QTest::newRow("reserved class") << QStringLiteral("class") << 2;
    QTest::newRow("reserved volatile") << QStringLiteral("volatile") << 2;
    // This word and "xor_eq" sit at the two ends of the sorted list, where a search by halves with
    // a wrong bound would miss them.
    QTest::newRow("reserved first") << QStringLiteral("abstract") << 2;
    QTest::newRow("reserved last") << QStringLiteral("xor_eq") << 2;
    QTest::newRow("reserved C#") << QStringLiteral("readonly") << 2;
    // Reserved words are compared with case. The repair depends on this: it turns "class" into
    // "Class", which must then pass.
    QTest::newRow("case matters") << QStringLiteral("Class") << 0;
    QTest::newRow("prefix of reserved") << QStringLiteral("clas") << 0;
    QTest::newRow("reserved plus suffix") << QStringLiteral("class_") << 0;
    QTest::newRow("digits and underscore") << QStringLiteral("a_1") << 0;
    QTest::newRow("single letter") << QStringLiteral("x") << 0;
}

void TestSymbolicNameValidator::check()
{
    QFETCH(QString, name);
    QFETCH(int, expected);
    // A fresh validator and the shared instance must agree on every row.
    QCOMPARE(SymbolicNameValidator().check(name), expected);
    QCOMPARE(SymbolicNameValidator::instance().check(name), expected);
}

void TestSymbolicNameValidator::makeValid_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // Holds the code that the check gives for the repaired name, which is not 0 in every row.
    QTest::addColumn<int>("checkOfResult");

    QTest::newRow("empty") << QString() << QString() << 3;
    QTest::newRow("valid unchanged") << QStringLiteral("Speed_2") << QStringLiteral("Speed_2") << 0;
    QTest::newRow("reserved") << QStringLiteral("class") << QStringLiteral("Class") << 0;
    QTest::newRow("reserved with underscore") << QStringLiteral("static_cast") << QStringLiteral("Static_cast") << 0;
    // The digit cannot start a name, so "S" goes in front, and the blank then becomes "_": "1st
    // value", "S1st value", "S1st_value".
    QTest::newRow("leading digit and blank") << QStringLiteral("1st value") << QStringLiteral("S1st_value") << 0;
    // A pair of enclosing brackets is removed rather than replaced, so no "_" is left at either
    // end.
    QTest::newRow("angle brackets") << QStringLiteral("<Foo Bar>") << QStringLiteral("Foo_Bar") << 0;
    QTest::newRow("leading underscore") << QStringLiteral("_x") << QStringLiteral("S_x") << 0;
    QTest::newRow("umlaut and sharp s") << QStringLiteral("Größe") << QStringLiteral("Groesse") << 0;
    QTest::newRow("all umlauts") << QStringLiteral("ÄÖÜäöüß") << QStringLiteral("AeOeUeaeoeuess") << 0;
    // Unlike the umlauts and the sharp s, this letter has no spelling of its own in the repair and
    // becomes a single "_".
    QTest::newRow("accent at end") << QStringLiteral("café") << QStringLiteral("caf_") << 0;
    // The reserved-word test looks at the name as given.
    QTest::newRow("bracketed reserved") << QStringLiteral("<class>") << QStringLiteral("class") << 2;
    // A letter outside A to Z at the start is kept by the "S" rule, then
    // replaced: the result still fails the check.
    QTest::newRow("accent at start") << QStringLiteral("élan") << QStringLiteral("_lan") << 1;
    QTest::newRow("greek") << QStringLiteral("αβγ") << QStringLiteral("___") << 1;
    // Digits of other scripts are numbers but no letters.
    QTest::newRow("arabic-indic digit first") << QStringLiteral("٣x") << QStringLiteral("S_x") << 0;
    // The accent in the first half is a separate combining character and gets its own "_", while
    // the "e" before it stays. The precomposed letter at the end is replaced as a whole.
    QTest::newRow("combining mark") << QStringLiteral("e\u0301t\u00e9") << QStringLiteral("e_t_") << 0;
    QTest::newRow("punctuation") << QStringLiteral("a.b-c/d(e)") << QStringLiteral("a_b_c_d_e_") << 0;
    QTest::newRow("only a blank") << QStringLiteral(" ") << QStringLiteral("S_") << 0;
    // Removing the brackets leaves nothing, and no "S" is added to an empty rest, so the check
    // answers 3.
    QTest::newRow("only brackets") << QStringLiteral("<>") << QString() << 3;
    // One character cannot be both the opening and the closing bracket. It is treated as
    // punctuation: "S" in front, then "_" in its place.
    QTest::newRow("lone bracket") << QStringLiteral("<") << QStringLiteral("S_") << 0;
    QTest::newRow("bracket at one end only") << QStringLiteral("<a") << QStringLiteral("S_a") << 0;
    // One "_" per character, also for one outside the basic plane.
    QTest::newRow("emoji") << QStringLiteral("a\U0001F600b") << QStringLiteral("a_b") << 0;
    // This letter takes two UTF-16 units. It must be recognised as one letter, which keeps the "S"
    // away, and must give one "_" rather than two.
    QTest::newRow("letter outside the basic plane first") << QStringLiteral("\U0001D49Cx") << QStringLiteral("_x")
                                                          << 1;
    // Only a name that is a reserved word as a whole gets a capital, so "int" keeps its small
    // letter here.
    QTest::newRow("reserved word not on its own") << QStringLiteral("int value") << QStringLiteral("int_value") << 0;
}

void TestSymbolicNameValidator::makeValid()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QFETCH(int, checkOfResult);

    const SymbolicNameValidator validator;
    const QString result = validator.makeValid(name);
    QCOMPARE(result, expected);
    QCOMPARE(validator.check(result), checkOfResult);
    // The validator keeps no state between calls.
    QCOMPARE(validator.makeValid(name), expected);
}

void TestSymbolicNameValidator::reservedWords_data()
{
    QTest::addColumn<QString>("word");
    // The list is searched by halves: every word must be found, wherever it
    // sits in the sorted order.
    const QStringList words = QStringLiteral(
        "abstract alignas alignof and and_eq as asm auto base bitand bitor bool break byte case catch char "
        "char16_t char32_t class compl const const_cast constexpr continue decimal decltype default delete do "
        "double dynamic_cast else enum explicit export extern false final finally float for foreach friend goto "
        "if implicit in inline int interface internal lock long mutable namespace new noexcept not not_eq null "
        "nullptr object operator or or_eq out override params private protected public readonly ref register "
        "reinterpret_cast return sealed short signed sizeof static static_assert static_cast string struct super "
        "switch template this thread_local throw true try typedef typeid typename typeof uint ulong unchecked "
        "union unsigned ushort using virtual void volatile wchar_t while xor xor_eq")
                                  .split(QLatin1Char(' '));
    // Guards the literal above: a blank lost at the end of one of its lines would join two words
    // and give 111.
    QCOMPARE(words.size(), 112);
    for (const QString& word : words)
        QTest::newRow(qPrintable(word)) << word;
}

void TestSymbolicNameValidator::reservedWords()
{
    QFETCH(QString, word);
    const SymbolicNameValidator& validator = SymbolicNameValidator::instance();
    QCOMPARE(validator.check(word), 2);
    QVERIFY(validator.isReservedWord(word));
    // In upper case each word is an ordinary name, which shows that the search does not ignore
    // case.
    QCOMPARE(validator.check(word.toUpper()), 0);
    // The expected repair raises just the first letter, for example "xor_eq" to "Xor_eq".
    QString repaired = word;
    repaired[0] = repaired.at(0).toUpper();
    QCOMPARE(validator.makeValid(word), repaired);
}

QUORVELLE_TEST_MAIN(TestSymbolicNameValidator)
#include "tst_symbolicnamevalidator.moc"
