/*
 * Puts the overwrite question on screen and checks what it hands back for button clicks and key
 * presses. The form test inspects a dialog that is never run, while the other two build a
 * ModalDriver first and then call exec(), because exec() blocks until something inside the dialog
 * closes it. The dialog object outlives exec(), so its answer and the state of its boxes are read
 * from it afterwards.
 */
#include "dialogs/dialogoverwritefiles.h"

#include "modaldriver.h"
#include "fieldprobe.h"
#include "testmain.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>


// The overwrite question: its form, the answer of each button with the
// implementation box, and Enter and Escape at once.
class TestDialogOverwriteFiles : public QObject
{
    Q_OBJECT

private slots:
    void form_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("absolute") << "/home/user/out/src/pump.cpp" << "Do you want to overwrite the file pump.cpp?";
        QTest::newRow("no folder") << "pump.h" << "Do you want to overwrite the file pump.h?";
        // A name is shown as it stands, never as markup.
        QTest::newRow("markup") << "out/<b>x<br>.h" << "Do you want to overwrite the file <b>x<br>.h?";
    }

    void form()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        DialogOverwriteFiles dialog(path);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("File already exists"));
        QStringList texts;
        // Labels without text are passed over, so the list has to end up holding the question
        // alone. The plain text format keeps a name such as <b>x<br>.h literal; with Qt's
        // automatic detection the tags could be rendered and the user would read another name.
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                texts.append(label->text());
                QCOMPARE(label->textFormat(), Qt::PlainText);
            }
        }
        QCOMPARE(texts, QStringList{shown});
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        QStringList buttons;
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            buttons.append(button->text());
        QCOMPARE(buttons, (QStringList{"&Yes", "YesTo&All", "&No", "NoToAll"}));
        QVERIFY(FieldProbe::checkBox(&dialog, "Overwrite Implementation Files"));
        QVERIFY(!dialog.overwriteImplementationFiles());
        QVERIFY(!dialog.dontAskAgain());
        dialog.setOverwriteImplementationFiles(true);
        QVERIFY(dialog.overwriteImplementationFiles());
    }

    void answers_data()
    {
        // The implementation box splits YesToAll into two codes, 1 when clear and 2 when ticked,
        // but leaves Yes at 0. The other box does not shift the code: YesToAll with the
        // implementation box ticked gives 2 with or without it.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("implementation");
        QTest::addColumn<bool>("dontAsk");
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << "&Yes" << false << false << 0;
        QTest::newRow("Yes, both boxes") << "&Yes" << true << true << 0;
        QTest::newRow("YesToAll") << "YesTo&All" << false << false << 1;
        QTest::newRow("YesToAll, implementation files") << "YesTo&All" << true << false << 2;
        QTest::newRow("YesToAll, both boxes") << "YesTo&All" << true << true << 2;
        QTest::newRow("No") << "&No" << false << true << 3;
        QTest::newRow("NoToAll") << "NoToAll" << true << true << 4;
    }

    void answers()
    {
        QFETCH(QString, button);
        QFETCH(bool, implementation);
        QFETCH(bool, dontAsk);
        QFETCH(int, answer);
        DialogOverwriteFiles dialog(QStringLiteral("out/f.txt"));
        // The callback sets both boxes before it clicks, since the click ends the dialog. It
        // captures by reference, which holds because the fetched values live until the end of the
        // test.
        ModalDriver driver([&](QWidget* modal) {
            FieldProbe::checkBox(modal, "Overwrite Implementation Files")->setChecked(implementation);
            FieldProbe::checkBox(modal, "Don't ask again")->setChecked(dontAsk);
            FieldProbe::button(modal, button)->click();
        });
        // No and NoToAll end with Accepted too, so the result of exec() cannot tell a yes from a
        // no; that takes answer().
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(driver.ran());
        QCOMPARE(dialog.answer(), answer);
        QCOMPARE(dialog.dontAskAgain(), dontAsk);
        QCOMPARE(dialog.overwriteImplementationFiles(), implementation);
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("answer");
        QTest::newRow("Enter answers YesToAll") << int(Qt::Key_Return) << int(QDialog::Accepted) << 1;
        // The -1 means that answer() is not compared after Escape; only the Rejected result is
        // checked.
        QTest::newRow("Escape closes it") << int(Qt::Key_Escape) << int(QDialog::Rejected) << -1;
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, result);
        QFETCH(int, answer);
        DialogOverwriteFiles dialog(QStringLiteral("out/f.txt"));
        ModalDriver driver(ModalDriver::key(key));
        QCOMPARE(dialog.exec(), result);
        QVERIFY(driver.ran());
        if (answer >= 0)
            QCOMPARE(dialog.answer(), answer);
    }
};

QUORVELLE_TEST_MAIN(TestDialogOverwriteFiles)
#include "tst_dialogoverwritefiles.moc"
