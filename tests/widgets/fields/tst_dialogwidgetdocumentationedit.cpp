/*
 * Checks the documentation editor: which changes count as modifications, and how its text turns
 * into a NodeDocumentation and back. Documentation set by the program must load silently, while a
 * typed key must emit modified() and set isModified(). Reading goes through documentation(), which
 * hands the caller a new object to own, or null when the text holds nothing but white space.
 */
#include "core/values/featureswitches.h"
#include "documentation/nodedocumentation.h"
#include "testmain.h"
#include "widgets/fields/dialogwidgetdocumentationedit.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestDialogWidgetDocumentationEdit : public QObject
{
    Q_OBJECT
private slots:
    void setWithoutModifying();
    void typedCharacter();
    void emptyIsNull_data();
    void emptyIsNull();
    void roundTrip();
};

void TestDialogWidgetDocumentationEdit::setWithoutModifying()
{
    DialogWidgetDocumentationEdit field;
    QCOMPARE(field.textEdit()->isReadOnly(), !documentationAvailable());
    QCOMPARE(field.sizeHint().height(), 1000);
    QSignalSpy modified(&field, &DialogWidgetDocumentationEdit::modified);
    NodeDocumentation documentation;
    // This object lives on the stack, so it stays the test's own; the field gets a pointer to it
    // three times.
    documentation.setBrief(QStringLiteral("A tank."));
    documentation.setDetails({QStringLiteral("It holds water.")});
    field.setDocumentation(&documentation);
    QCOMPARE(field.textEdit()->toPlainText(), documentation.toText());
    field.setDocumentation(nullptr);
    QVERIFY(field.textEdit()->toPlainText().isEmpty());
    // Neither loading nor clearing by the program may look like an edit.
    QVERIFY(modified.isEmpty());
    QVERIFY(!field.isModified());

    // Set again after an edit, the shown documentation replaces the edit.
    field.setDocumentation(&documentation);
    QTest::keyClicks(field.textEdit(), QStringLiteral("x"));
    QVERIFY(field.isModified());
    field.setDocumentation(&documentation);
    QVERIFY(!field.isModified());
    QCOMPARE(field.textEdit()->toPlainText(), documentation.toText());
    // The single emission is the typed "x"; the setDocumentation() calls before and after it add
    // none.
    QCOMPARE(modified.size(), 1);
}

void TestDialogWidgetDocumentationEdit::typedCharacter()
{
    DialogWidgetDocumentationEdit field;
    QSignalSpy modified(&field, &DialogWidgetDocumentationEdit::modified);
    // Keys take effect only in a writable editor, which the first test ties to
    // documentationAvailable().
    QTest::keyClick(field.textEdit(), Qt::Key_A);
    QCOMPARE(modified.size(), 1);
    QVERIFY(field.isModified());
}

void TestDialogWidgetDocumentationEdit::emptyIsNull_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    // Spaces between the line breaks do not make it a documentation either.
    QTest::newRow("blank lines") << "\n\n  \n";
}

void TestDialogWidgetDocumentationEdit::emptyIsNull()
{
    QFETCH(QString, text);
    DialogWidgetDocumentationEdit field;
    field.textEdit()->setPlainText(text);
    // The unique_ptr takes over the returned object and deletes it at the end of the test.
    const std::unique_ptr<NodeDocumentation> documentation(field.documentation());
    QVERIFY(!documentation);
}

void TestDialogWidgetDocumentationEdit::roundTrip()
{
    NodeDocumentation original;
    original.setBrief(QStringLiteral("Brief text with ümlauts."));
    // Each list entry is one paragraph, and the reading has to split the text at the same places.
    original.setDetails({QStringLiteral("First paragraph."), QStringLiteral("Second one, a little longer.")});
    DialogWidgetDocumentationEdit field;
    field.setDocumentation(&original);
    const std::unique_ptr<NodeDocumentation> read(field.documentation());
    // Stops here on null, before the pointer is used below.
    QVERIFY(read);
    QCOMPARE(read->brief(), original.brief());
    QCOMPARE(read->details(), original.details());

    // An edited text is parsed as the user wrote it.
    field.textEdit()->setPlainText(QStringLiteral("New brief.\n\nNew details."));
    // The blank line ends the brief, and what follows becomes the one paragraph of details.
    const std::unique_ptr<NodeDocumentation> edited(field.documentation());
    QCOMPARE(edited->brief(), QStringLiteral("New brief."));
    QCOMPARE(edited->details(), QStringList{QStringLiteral("New details.")});
}

QUORVELLE_TEST_MAIN(TestDialogWidgetDocumentationEdit)
#include "tst_dialogwidgetdocumentationedit.moc"
