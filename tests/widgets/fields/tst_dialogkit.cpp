/*
 * Runs the dialog base class and the question dialog as real windows, shown or executed modally.
 * GeometryDialog supplies contents and a settings group, while the base class adds the button row
 * and restores the stored geometry. As exec() blocks until the dialog closes, a ModalDriver is
 * always set up beforehand and acts from within the modal loop. Settings are isolated once and
 * removed before each function, so a dialog's first opening finds no stored geometry.
 */
#include "fieldprobe.h"
#include "modaldriver.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogaskagain.h"
#include "widgets/fields/dialogbase.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using FieldProbe::settingsText;

namespace {

// A dialog of the kit with fixed contents, storing under its own group.
class GeometryDialog : public DialogBase
{
public:
    GeometryDialog(const QString& group, bool keepsGeometry)
        : m_group(group), m_keepsGeometry(keepsGeometry)
    {
        // Called here rather than left to the base constructor, where the overrides below would
        // not be reached yet and m_group would not be set.
        setupDialog();
    }
    ~GeometryDialog() override
    {
        // Saving belongs in this destructor: by the time the base one runs, geometrySettings() no
        // longer resolves to this class and m_group is gone.
        if (m_keepsGeometry)
            saveWindowGeometry();
    }

    // Counts calls of accept(), to tell a confirmed dialog from a cancelled one.
    int accepts = 0;

    void accept() override
    {
        ++accepts;
        DialogBase::accept();
    }

protected:
    void createContents(QVBoxLayout* layout) override
    {
        auto* area = new QLabel(QStringLiteral("contents"), this);
        // Gives the layout a known lower bound; storedGeometry() relies on the width of 220.
        area->setMinimumSize(220, 90);
        layout->addWidget(area);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("a"), this));
        layout->addLayout(row);
        layout->addStretch();
    }
    void geometrySettings(QString& group, QString& key) override
    {
        group = m_group;
        key = QStringLiteral("WindowGeometry");
    }

private:
    QString m_group;
    bool m_keepsGeometry;
};

} // namespace

class TestDialogKit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void storedGeometry();
    void buttonRowLast();
    void askAgain_data();
    void askAgain();
    void askAgainForm();
};

void TestDialogKit::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
}

void TestDialogKit::init()
{
    UserSettingsFile::remove();
}

void TestDialogKit::storedGeometry()
{
    QSize layoutSize;
    {
        GeometryDialog first(QStringLiteral("FirstDialog"), true);
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        // Read once the window is exposed and with nothing stored, so this is the size the layout
        // itself asks for.
        layoutSize = first.size();
        QVERIFY(layoutSize.width() >= 220);
        // Differs from the layout size both ways, so a dialog that merely opened at its default
        // could not pass for a restored one.
        first.setGeometry(130, 140, layoutSize.width() + 200, layoutSize.height() + 100);
    }
    // The first dialog was destroyed at the end of the scope, which is what wrote the file.
    QVERIFY(settingsText().contains("[FirstDialog]"));
    QVERIFY(settingsText().contains("WindowGeometry="));

    GeometryDialog again(QStringLiteral("FirstDialog"), true);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.size(), QSize(layoutSize.width() + 200, layoutSize.height() + 100));
    QCOMPARE(again.geometry().topLeft(), QPoint(130, 140));

    // Another group keeps its own geometry, and a dialog that never saves
    // opens at its layout size every time.
    for (int run = 0; run < 2; ++run) {
        // Two runs are needed: the second would open at another size if the first had left
        // something behind.
        GeometryDialog other(QStringLiteral("SecondDialog"), false);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QCOMPARE(other.size(), layoutSize);
    }
    QVERIFY(!settingsText().contains("[SecondDialog]"));
}

void TestDialogKit::buttonRowLast()
{
    GeometryDialog dialog(QStringLiteral("Rows"), false);
    QLayout* layout = dialog.layout();
    QVERIFY(qobject_cast<QVBoxLayout*>(layout));
    // Three items come from createContents(), the label, the row and the stretch; the fourth is
    // the button row, added after them.
    QCOMPARE(layout->count(), 4);
    auto* row = qobject_cast<QHBoxLayout*>(layout->itemAt(layout->count() - 1)->layout());
    QVERIFY(row);
    QCOMPARE(row->count(), 3);
    // The leading spacer takes up the spare width and keeps both buttons at the right.
    QVERIFY(row->itemAt(0)->spacerItem());
    auto* ok = qobject_cast<QPushButton*>(row->itemAt(1)->widget());
    auto* cancel = qobject_cast<QPushButton*>(row->itemAt(2)->widget());
    QVERIFY(ok && cancel);
    QCOMPARE(ok->text(), QStringLiteral("&Ok"));
    QCOMPARE(cancel->text(), QStringLiteral("&Cancel"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));

    ModalDriver okDriver([ok](QWidget*) { ok->click(); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(okDriver.ran());
    QCOMPARE(dialog.accepts, 1);
    // The same dialog is run a second time. The count staying at 1 shows that cancelling does not
    // pass through accept().
    ModalDriver cancelDriver([cancel](QWidget*) { cancel->click(); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(dialog.accepts, 1);
}

void TestDialogKit::askAgain_data()
{
    QTest::addColumn<bool>("check");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("askAgain");

    // Held as int to match the type of the "result" column.
    const int accepted = QDialog::Accepted;
    const int rejected = QDialog::Rejected;
    QTest::newRow("enter accepts") << false << "enter" << accepted << true;
    QTest::newRow("escape rejects") << false << "escape" << rejected << true;
    // The check box counts even when the answer is no: the dialog is rejected, yet askAgain() is
    // false.
    QTest::newRow("don't ask again, no") << true << "no" << rejected << false;
    QTest::newRow("don't ask again, yes") << true << "yes" << accepted << false;
    QTest::newRow("window closed") << false << "close" << rejected << true;
}

void TestDialogKit::askAgain()
{
    QFETCH(bool, check);
    QFETCH(QString, answer);
    QFETCH(int, result);
    QFETCH(bool, askAgain);

    DialogAskAgain dialog(QStringLiteral("Template Set"), QStringLiteral("Use the newer one?"));
    // Found in the order they were created, so index 0 is yes and index 1 is no.
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 2);
    // Runs inside exec() below, while everything captured by reference is still alive. The box is
    // ticked first, because each answer closes the dialog.
    ModalDriver driver([&](QWidget* modal) {
        if (check)
            dialog.findChild<QCheckBox*>()->setChecked(true);
        if (answer == QLatin1String("enter"))
            ModalDriver::key(Qt::Key_Return)(modal);
        else if (answer == QLatin1String("escape"))
            ModalDriver::key(Qt::Key_Escape)(modal);
        else if (answer == QLatin1String("close"))
            modal->close();
        else
            buttons.at(answer == QLatin1String("yes") ? 0 : 1)->click();
    });
    QCOMPARE(dialog.exec(), result);
    QVERIFY(driver.ran());
    // Makes sure the driver acted on this dialog and not on some other modal window.
    QCOMPARE(driver.modal(), &dialog);
    QCOMPARE(dialog.askAgain(), askAgain);
}

void TestDialogKit::askAgainForm()
{
    DialogAskAgain plain(QStringLiteral("Title"), QStringLiteral("Question?"));
    QCOMPARE(plain.windowTitle(), QStringLiteral("Title"));
    const QList<QPushButton*> buttons = plain.findChildren<QPushButton*>();
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("&Yes"));
    QCOMPARE(buttons.at(1)->text(), QStringLiteral("&No"));
    // Yes holds the focus before the dialog is even shown, in keeping with Return counting as
    // acceptance.
    QCOMPARE(plain.focusWidget(), buttons.at(0));
    // askAgain() is the opposite of the check box: unticked means the question may come again.
    QVERIFY(plain.askAgain());
    QVERIFY(!plain.findChild<QCheckBox*>()->isChecked());

    DialogAskAgain chosen(QStringLiteral("Rename"), QStringLiteral("Copy the file?"), QStringLiteral("&OK"),
                          QStringLiteral("&Cancel"), QStyle::SP_MessageBoxInformation);
    const QList<QPushButton*> chosenButtons = chosen.findChildren<QPushButton*>();
    QCOMPARE(chosenButtons.at(0)->text(), QStringLiteral("&OK"));
    QCOMPARE(chosenButtons.at(1)->text(), QStringLiteral("&Cancel"));
    bool iconShown = false;
    bool questionShown = false;
    // Icon and question are both plain labels, so all are searched and either may come first.
    for (QLabel* label : chosen.findChildren<QLabel*>()) {
        iconShown = iconShown || !label->pixmap().isNull();
        questionShown = questionShown || label->text() == QLatin1String("Copy the file?");
    }
    QVERIFY(questionShown);
    // A style may have no such icon. The dialog is expected to show one exactly when the style
    // provides it.
    QCOMPARE(iconShown, !chosen.style()->standardIcon(QStyle::SP_MessageBoxInformation).isNull());
}

QUORVELLE_TEST_MAIN(TestDialogKit)
#include "tst_dialogkit.moc"
