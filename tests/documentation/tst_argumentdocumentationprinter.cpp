/*
 * Checks that the file name of the template set decides which printer formats the documentation of
 * an argument, and that the argument's property gives out that printer's text. The path comes from
 * a hook that the tests install. This hook is shared state, so it is reset before each row, and it
 * has to be in place before a printer is created or the property is read.
 */
#include "core/values/uaargument.h"
#include "documentation/argumentdocumentationprinter.h"
#include "documentation/nodedocumentation.h"

#include "testmain.h"

#include <QtTest>

#include <memory>

class TestArgumentDocumentationPrinter : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void choice_data();
    void choice();
    void argumentDocumentation_data();
    void argumentDocumentation();
};

namespace {

// Returns a bare heap object. The test passes it straight to setDocumentation and does not delete
// it.
NodeDocumentation* documentation(const QString& brief, const QStringList& details)
{
    auto* doc = new NodeDocumentation;
    doc->setBrief(brief);
    doc->setDetails(details);
    return doc;
}

} // namespace

void TestArgumentDocumentationPrinter::init()
{
    // Runs before each row, so the hook of an earlier row cannot decide the printer of this one.
    setTemplateSetPathHook(nullptr);
}

void TestArgumentDocumentationPrinter::choice_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("dotNet");

    // An empty path falls back to the Doxygen printer.
    QTest::newRow("no project") << QString() << false;
    // Only the part after the last slash counts, and "net" may stand anywhere in it:
    // "dotnet.vo2set" matches, while the folder "/net/" in the next row does not.
    QTest::newRow("net in the file name") << QStringLiteral("/sdk/templates/dotnet.vo2set") << true;
    QTest::newRow("net only in a folder") << QStringLiteral("/net/templates/cpp.vo2set") << false;
    QTest::newRow("case-sensitive") << QStringLiteral("/templates/DotNET.vo2set") << false;
    // Without a slash the whole path is the file name.
    QTest::newRow("no slash") << QStringLiteral("ansic_net.vo2set") << true;
}

void TestArgumentDocumentationPrinter::choice()
{
    QFETCH(QString, path);
    QFETCH(bool, dotNet);
    // The path is captured by value because the hook stays installed after this function has
    // returned.
    setTemplateSetPathHook([path] { return path; });
    std::unique_ptr<ArgumentDocumentationPrinter> printer(createArgumentDocumentationPrinter());
    // Both casts are checked, so a printer of some third type fails the test as well.
    QCOMPARE(dynamic_cast<DotNetArgumentPrinter*>(printer.get()) != nullptr, dotNet);
    QCOMPARE(dynamic_cast<DoxygenArgumentPrinter*>(printer.get()) != nullptr, !dotNet);
}

void TestArgumentDocumentationPrinter::argumentDocumentation_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("brief");
    QTest::addColumn<QStringList>("details");
    QTest::addColumn<QString>("expected");

    QTest::newRow("doxygen") << QStringLiteral("/t/cpp.vo2set") << QStringLiteral("The speed.")
                             << QStringList{QStringLiteral("In m/s.")} << QStringLiteral("The speed.\n\nIn m/s.");
    QTest::newRow("doxygen comment end") << QStringLiteral("/t/cpp.vo2set") << QStringLiteral("Ends */ here")
                                         << QStringList() << QStringLiteral("Ends * / here");
    // The frame lines of the .NET comment are dropped, the text lines stay.
    QTest::newRow(".net") << QStringLiteral("/t/net.vo2set") << QStringLiteral("The speed.")
                          << QStringList{QStringLiteral("In m/s."), QStringLiteral("Never negative.")}
                          << QStringLiteral("        /// The speed.\n        /// In m/s.\n        /// Never negative.");
}

void TestArgumentDocumentationPrinter::argumentDocumentation()
{
    QFETCH(QString, path);
    QFETCH(QString, brief);
    QFETCH(QStringList, details);
    QFETCH(QString, expected);

    setTemplateSetPathHook([path] { return path; });
    UaArgument argument(QStringLiteral("Speed"), UaLocalizedText(), UaNodeId(11u, 0), -1, {});
    // Without documentation the property is empty, whichever printer the hook selects.
    QCOMPARE(argument.property(QStringLiteral("documentation")), QString());
    argument.setDocumentation(documentation(brief, details));
    QCOMPARE(argument.property(QStringLiteral("documentation")), expected);
    // The name of the property works with a small or a capital first letter.
    QCOMPARE(argument.property(QStringLiteral("Documentation")), expected);
}

QUORVELLE_TEST_MAIN(TestArgumentDocumentationPrinter)
#include "tst_argumentdocumentationprinter.moc"
