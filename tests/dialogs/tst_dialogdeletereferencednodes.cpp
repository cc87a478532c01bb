/*
 * Builds the delete confirmation dialog and checks its wording and its answers. The labels and
 * buttons are read back with findChildren and compared as whole lists, so an extra, missing or
 * reordered one fails the test. The answers are tried through a real exec(), with a ModalDriver
 * callback acting on the open dialog.
 */
#include "dialogs/dialogdeletereferencednodes.h"

#include "modaldriver.h"
#include "testmain.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestDialogDeleteReferencedNodes : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void changesBeyondTheNode_data();
    void changesBeyondTheNode();
    void answers_data();
    void answers();
};

void TestDialogDeleteReferencedNodes::form()
{
    DialogDeleteReferencedNodes dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Delete Node"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts.append(label->text());
    QCOMPARE(texts, (QStringList{"Selected node has hierarchically referenced nodes.", "Do you want to delete all nodes?"}));
    QStringList buttons;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        buttons.append(button->text());
    QCOMPARE(buttons, (QStringList{"&Ok", "&Cancel"}));
}

void TestDialogDeleteReferencedNodes::changesBeyondTheNode_data()
{
    QTest::addColumn<bool>("hasChildren");
    QTest::addColumn<QStringList>("texts");
    // Both changes are expected in a single label, joined by a line break, although the dialog
    // receives them as two list entries.
    const QString changes = QStringLiteral("Values cleared: 2\nVariables given BaseDataType: 2");
    QTest::newRow("with children: the question as it stands, then what else changes")
        << true
        << QStringList{QStringLiteral("Selected node has hierarchically referenced nodes."),
                       QStringLiteral("Do you want to delete all nodes?"), changes};
    QTest::newRow("without children: why it is asked")
        << false
        << QStringList{QStringLiteral("Deleting the selected node changes other nodes."),
                       QStringLiteral("Do you want to delete it?"), changes};
}

void TestDialogDeleteReferencedNodes::changesBeyondTheNode()
{
    QFETCH(bool, hasChildren);
    QFETCH(QStringList, texts);
    // The same two changes go in for both rows; only hasChildren differs, and it switches the
    // first two labels while the third stays the same.
    DialogDeleteReferencedNodes dialog(nullptr, {}, hasChildren,
                                       {QStringLiteral("Values cleared: 2"), QStringLiteral("Variables given BaseDataType: 2")});
    QStringList shown;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        shown.append(label->text());
    QCOMPARE(shown, texts);
    // A text of a model (a URI, a name) is never read as markup.
    QCOMPARE(dialog.findChildren<QLabel*>().last()->textFormat(), Qt::PlainText);
}

void TestDialogDeleteReferencedNodes::answers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("Ok") << "ok" << int(QDialog::Accepted);
    QTest::newRow("Cancel") << "cancel" << int(QDialog::Rejected);
    QTest::newRow("Escape") << "escape" << int(QDialog::Rejected);
    QTest::newRow("the close button") << "close" << int(QDialog::Rejected);
}

void TestDialogDeleteReferencedNodes::answers()
{
    QFETCH(QString, how);
    DialogDeleteReferencedNodes dialog;
    // The driver has to exist before exec(), which blocks in its own event loop until something
    // closes the dialog.
    ModalDriver driver([how](QWidget* modal) {
        // Buttons are picked by position: form() pins Ok as the first and Cancel as the last, so a
        // new button after Cancel would break the "cancel" row.
        const QList<QPushButton*> buttons = modal->findChildren<QPushButton*>();
        if (how == QLatin1String("ok"))
            buttons.first()->click();
        else if (how == QLatin1String("cancel"))
            buttons.last()->click();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(modal, Qt::Key_Escape);
        else
            modal->close();
    });
    QTEST(dialog.exec(), "result");
    // Confirms that the callback took part, so the result compared above comes from the action
    // under test.
    QVERIFY(driver.ran());
}

QUORVELLE_TEST_MAIN(TestDialogDeleteReferencedNodes)
#include "tst_dialogdeletereferencednodes.moc"
