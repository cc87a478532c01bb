/*
 * Runs each printer through the common interface and compares the text it has gathered. Printing
 * adds to that text, a null documentation adds nothing, and clear empties it. The plain and
 * Doxygen forms separate paragraphs by an empty line, while the .NET form wraps brief and details
 * in XML elements on comment lines. One table drives all three, with the printer chosen by a
 * string.
 */
#include "documentation/argumentdocumentationprinter.h"
#include "documentation/attributesprinter.h"
#include "documentation/nodedocumentation.h"

#include "testmain.h"

#include <QtTest>

#include <memory>

// Every printer behind the one printer interface: what one print gives, that
// prints accumulate and that clear starts again.
class TestDocumentationPrinters : public QObject
{
    Q_OBJECT

private:
    // Any other string gives the .NET printer, so a misspelt kind in the table would test that one
    // instead of failing.
    static std::unique_ptr<NodeDocumentation::AbstractPrinter> printer(const QString& kind)
    {
        if (kind == QLatin1String("attributes"))
            return std::make_unique<NodeDocumentation::AttributesPrinter>();
        if (kind == QLatin1String("doxygen"))
            return std::make_unique<DoxygenArgumentPrinter>();
        return std::make_unique<DotNetArgumentPrinter>();
    }

private slots:
    void print_data()
    {
        // Kind and texts are given as plain literals below; QTest stores those as QString, which
        // is what these columns need.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("brief");
        QTest::addColumn<QStringList>("details");
        QTest::addColumn<QString>("expected");

        const QStringList none;
        // The first paragraph has a line break of its own. It must stay a single break, while the
        // paragraphs are set apart by an empty line.
        const QStringList two{QStringLiteral("First.\nSecond line."), QStringLiteral("Third.")};
        QTest::newRow("attributes: brief") << "attributes" << "The speed." << none << "The speed.";
        QTest::newRow("attributes: brief and details")
            << "attributes" << "The speed." << two << "The speed.\n\nFirst.\nSecond line.\n\nThird.";
        QTest::newRow("attributes: empty") << "attributes" << "" << none << "";
        // Without a brief the text starts with the first paragraph, with no empty lines in front.
        QTest::newRow("attributes: details only") << "attributes" << "" << two << "First.\nSecond line.\n\nThird.";
        QTest::newRow("doxygen: brief") << "doxygen" << "The speed." << none << "The speed.";
        QTest::newRow("doxygen: brief and details")
            << "doxygen" << "The speed." << two << "The speed.\n\nFirst.\nSecond line.\n\nThird.";
        QTest::newRow("doxygen: empty") << "doxygen" << "" << none << "";
        QTest::newRow(".net: brief") << ".net" << "The speed." << none
                                     << "        /// <summary>\n        /// The speed.\n        /// </summary>";
        // The remarks element appears only when there are details; the row before has none and
        // ends after the summary.
        QTest::newRow(".net: brief and details")
            << ".net" << "The speed." << QStringList{QStringLiteral("More.")}
            << "        /// <summary>\n        /// The speed.\n        /// </summary>\n"
               "        /// <remarks>\n        /// More.\n        /// </remarks>";
        // The .NET printer keeps its summary frame even for an empty brief, and the line within is
        // a bare "///" with no blank at its end. The other two printers give an empty text here.
        QTest::newRow(".net: empty") << ".net" << "" << none
                                     << "        /// <summary>\n        ///\n        /// </summary>";
    }

    void print()
    {
        QFETCH(QString, kind);
        QFETCH(QString, brief);
        QFETCH(QStringList, details);
        QFETCH(QString, expected);

        NodeDocumentation documentation;
        documentation.setBrief(brief);
        documentation.setDetails(details);
        const auto p = printer(kind);
        p->print(&documentation);
        QCOMPARE(p->text(), expected);
        // Printing null must neither crash nor add a separator to the text already there.
        p->print(nullptr);
        QCOMPARE(p->text(), expected);
        // After clear the printer is as empty as a new one, frame lines included.
        p->clear();
        QCOMPARE(p->text(), QString());
    }

    void attributesPrintsAccumulate()
    {
        NodeDocumentation first;
        first.setBrief(QStringLiteral("One."));
        NodeDocumentation second;
        second.setBrief(QStringLiteral("Two."));
        second.setDetails({QStringLiteral("Three.")});
        NodeDocumentation::AttributesPrinter p;
        // The same printer is used twice without clear in between. The second brief is set off
        // from the first by an empty line, just as paragraphs within one documentation are, so the
        // result does not show where one print ended.
        p.print(&first);
        p.print(&second);
        QCOMPARE(p.text(), QStringLiteral("One.\n\nTwo.\n\nThree."));
    }
};

QUORVELLE_TEST_MAIN(TestDocumentationPrinters)
#include "tst_documentationprinters.moc"
