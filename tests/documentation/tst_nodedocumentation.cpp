/*
 * Checks that documentation survives the way from an object to text and back. The first paragraph
 * of a text is the brief and the others are the details; on writing, long lines are wrapped at a
 * fixed width, and reading has to undo those wraps without touching the line breaks that belong to
 * the text. The round trips therefore run in both directions, with inputs placed around the width.
 */
#include "documentation/nodedocumentation.h"

#include "testmain.h"

#include <QtTest>

#include <memory>

namespace {

// Words of the given length separated by single blanks, totalling about
// `length` characters.
QString words(int length, int wordLength = 9)
{
    QString text;
    // Counts the words so that the letters run from a to z and around again, which makes
    // neighbouring words differ.
    int n = 0;
    // Stops once the length is reached, so the last word may overshoot it. With 10001 and words of
    // 5000 the size goes 5000, then 10001, and two words result. wordLength must be positive, or
    // the text would never grow.
    while (text.size() < length) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QString(wordLength, QChar('a' + (n++ % 26)));
    }
    return text;
}

} // namespace

class TestNodeDocumentation : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void textRoundTrip_data();
    void textRoundTrip();
    void objectRoundTrip_data();
    void objectRoundTrip();
    void wrapsAtLineWidth();
    void deletesThroughBase();
};

void TestNodeDocumentation::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<QString>("brief");
    QTest::addColumn<QStringList>("details");

    // A text without any content gives no object at all, and blanks, tabs and breaks alone count
    // as none.
    QTest::newRow("empty") << QString() << true << QString() << QStringList();
    QTest::newRow("blanks and breaks") << QString(" \n\n\t \n") << true << QString() << QStringList();
    QTest::newRow("brief only") << QString("The pump.") << false << QString("The pump.") << QStringList();
    QTest::newRow("brief and details")
        << QString("The pump.\n\nIt moves water.\n\nIt has two speeds.") << false << QString("The pump.")
        << QStringList{"It moves water.", "It has two speeds."};
    // A single line break stays inside the paragraph; it takes an empty line to start a new one.
    QTest::newRow("line break inside a paragraph")
        << QString("First line\nsecond line\n\nDetails") << false << QString("First line\nsecond line")
        << QStringList{"Details"};
    // Extra empty lines are lost on reading, so such a text could not pass the text round trip
    // below.
    QTest::newRow("several empty lines and outer ones")
        << QString("\n\nBrief\n\n\n\nDetail\n\n") << false << QString("Brief") << QStringList{"Detail"};
}

void TestNodeDocumentation::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, isNull);
    QFETCH(QString, brief);
    QFETCH(QStringList, details);
    std::unique_ptr<NodeDocumentation> doc(parseDocumentationText(text));
    // The null rows end here, before the object is used.
    QCOMPARE(doc == nullptr, isNull);
    if (!doc)
        return;
    QCOMPARE(doc->brief(), brief);
    QCOMPARE(doc->details(), details);
    // Plain text carries no category, so the name stays empty.
    QVERIFY(doc->name().name().isEmpty());
}

void TestNodeDocumentation::textRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("brief") << QString("Brief.");
    QTest::newRow("paragraphs") << QString("Brief.\n\nOne.\nStill one.\n\nTwo.");
    QTest::newRow("non-ASCII") << QString::fromUtf8("Größe der Pumpe.\n\nÉlan café — 测试");
    // Blanks at the start and end of a paragraph belong to it and are not trimmed.
    QTest::newRow("blanks kept") << QString("  indented\n\ntrailing  ");
    // A wrapped paragraph as the writer leaves it.
    const QString longParagraph = words(25000);
    std::unique_ptr<NodeDocumentation> doc(new NodeDocumentation);
    doc->setBrief(longParagraph);
    // The text is the writer's own output, so reading and writing it again must put the wraps in
    // the same places.
    QTest::newRow("wrapped") << doc->toText();
}

void TestNodeDocumentation::textRoundTrip()
{
    QFETCH(QString, text);
    std::unique_ptr<NodeDocumentation> doc(parseDocumentationText(text));
    QVERIFY(doc);
    QCOMPARE(doc->toText(), text);
}

void TestNodeDocumentation::objectRoundTrip_data()
{
    QTest::addColumn<QString>("brief");
    QTest::addColumn<QStringList>("details");

    QTest::newRow("brief") << QString("Brief") << QStringList();
    QTest::newRow("details") << QString("Brief") << QStringList{"a\nb", "c"};
    // Covers words that make a line end well short of the width, and a single word of 12000
    // characters that offers no place to break.
    QTest::newRow("long words") << words(30000, 30) << QStringList{words(10001, 5000), QString(12000, 'x')};
    // The two blanks sit at offsets 9999 and 10000. A wrap that falls there may use up one of
    // them, but both have to be back after reading.
    QTest::newRow("double blanks at the width")
        << (QString(9999, 'a') + "  b " + QString(10000, 'c') + " d") << QStringList();
    // The breaks around "short" are part of the text and must come back, while those that wrapping
    // adds to the long lines on either side must vanish.
    QTest::newRow("hard breaks around long lines")
        << (words(20000) + "\nshort\n" + words(15000)) << QStringList{words(10000)};
}

void TestNodeDocumentation::objectRoundTrip()
{
    QFETCH(QString, brief);
    QFETCH(QStringList, details);
    NodeDocumentation doc;
    doc.setBrief(brief);
    doc.setDetails(details);
    const QString text = doc.toText();
    // A break at the end would be text that the brief and details do not contain.
    QVERIFY(!text.endsWith('\n'));
    std::unique_ptr<NodeDocumentation> read(parseDocumentationText(text));
    QVERIFY(read);
    QCOMPARE(read->brief(), brief);
    QCOMPARE(read->details(), details);
}

void TestNodeDocumentation::wrapsAtLineWidth()
{
    NodeDocumentation doc;
    doc.setBrief(words(35000));
    const QStringList lines = doc.toText().split('\n');
    QVERIFY(lines.size() >= 4);
    for (const QString& line : lines) {
        QVERIFY(line.size() <= NodeDocumentation::LineWidth);
        // A word of nine letters and its blank take ten characters, so a line that ends ten or
        // more short of the width had room for another word. The last line may be short; it is
        // recognised by its address, which works because the loop binds references into the list
        // itself.
        QVERIFY(line.size() > NodeDocumentation::LineWidth - 10 || &line == &lines.last());
    }

    // A word longer than the width stays whole.
    doc.setBrief(QString(10500, 'x') + " tail");
    // The break takes the place of the blank, so "tail" starts its line without one.
    QCOMPARE(doc.toText(), QString(10500, 'x') + "\ntail");
}

void TestNodeDocumentation::deletesThroughBase()
{
    struct Tracked : NodeDocumentation
    {
        explicit Tracked(bool* flag) : deleted(flag) {}
        // The override compiles only because the base destructor is virtual; the flag then shows
        // that it really runs.
        ~Tracked() override { *deleted = true; }
        bool* deleted;
    };
    bool deleted = false;
    // Held through the base type on purpose, so that delete has to find the derived destructor.
    NodeDocumentation* doc = new Tracked(&deleted);
    delete doc;
    QVERIFY(deleted);
}

QUORVELLE_TEST_MAIN(TestNodeDocumentation)
#include "tst_nodedocumentation.moc"
