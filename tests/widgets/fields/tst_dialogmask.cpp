/*
 * Drives the mask dialogs from outside and checks what they show while open and which mask they
 * send. edits() runs once per row of edits_data(): it builds a dialog with makeDialog(), gives
 * ModalDriver a callback and blocks in exec(). Inside that callback the text is typed, look()
 * copies the visible state into a Shown, and a button is pressed. The comparisons follow after
 * exec() returns, on that copy and on the recorded signals. eventNotifierReserved() inspects a
 * dialog that is never opened.
 */
#include "modaldriver.h"
#include "testmain.h"
#include "widgets/fields/dialogmask.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The limit reaches just the two user dialogs; for other kinds the value in the data row is
// ignored. A kind that matches no test falls through to the user write mask dialog.
std::unique_ptr<DialogMask> makeDialog(const QString& kind, quint32 mask, quint32 limit)
{
    if (kind == QLatin1String("AccessLevel"))
        return std::make_unique<DialogAccessLevel>(mask);
    if (kind == QLatin1String("AccessLevelEx"))
        return std::make_unique<DialogAccessLevelEx>(mask);
    if (kind == QLatin1String("EventNotifier"))
        return std::make_unique<DialogEventNotifier>(mask);
    if (kind == QLatin1String("WriteMask"))
        return std::make_unique<DialogWriteMask>(mask);
    if (kind == QLatin1String("UserAccessLevel"))
        return std::make_unique<DialogUserAccessLevel>(mask, limit);
    return std::make_unique<DialogUserWriteMask>(mask, limit);
}

// What the open dialog showed just before its button was pressed.
struct Shown
{
    QString text;
    QString error; // empty while the error line is hidden
    // Labels of ticked boxes, hidden ones included, in grid row order.
    QStringList checked;
    QStringList visibleNames;
    QString windowTitle;
    bool blackOnRed = false;
};

// Must run while the dialog is open: once it is closed, isVisible() is false for its children, and
// the names and the error would come back empty.
Shown look(QDialog* dialog)
{
    Shown shown;
    shown.text = dialog->findChild<QLineEdit*>()->text();
    shown.windowTitle = dialog->windowTitle();
    auto* grid = qobject_cast<QGridLayout*>(dialog->layout());
    // Box rows start at 1. A row lacking a checkbox in column 0 or a label in column 1 is skipped.
    for (int row = 1; row < grid->rowCount(); ++row) {
        QLayoutItem* boxItem = grid->itemAtPosition(row, 0);
        QLayoutItem* labelItem = grid->itemAtPosition(row, 1);
        auto* box = boxItem ? qobject_cast<QCheckBox*>(boxItem->widget()) : nullptr;
        auto* label = labelItem ? qobject_cast<QLabel*>(labelItem->widget()) : nullptr;
        if (!box || !label)
            continue;
        // Visibility is not asked here, so a hidden box that is set still counts; the
        // SemanticChange row relies on that.
        if (box->isChecked())
            shown.checked.append(label->text());
        if (box->isVisible() && label->isVisible())
            shown.visibleNames.append(label->text());
    }
    // The error line is recognised by its filled background. While it is hidden, error stays a
    // null string, which QString compares equal to the "" in the data rows.
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->autoFillBackground() && label->isVisible()) {
            shown.error = label->text();
            shown.blackOnRed = label->palette().color(QPalette::Window) == QColor(Qt::red)
                               && label->palette().color(QPalette::WindowText) == QColor(Qt::black);
        }
    }
    return shown;
}

// Compares the whole caption, so "&OK" would not match "OK". Returns null when no button fits.
QPushButton* button(QDialog* dialog, const QString& text)
{
    for (QPushButton* candidate : dialog->findChildren<QPushButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

} // namespace

class TestDialogMask : public QObject
{
    Q_OBJECT
private slots:
    void edits_data();
    void edits();
    void eventNotifierReserved();
};

void TestDialogMask::edits_data()
{
    // Each row must stream its values in this column order and with these types.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<quint32>("limit");
    QTest::addColumn<QString>("typed"); // null: nothing typed
    QTest::addColumn<bool>("ok");       // false: Cancel
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QList<quint32>>("sent");

    using L = QList<quint32>;
    // Null means that nothing is typed, while "" replaces the text with an empty one; edits()
    // tells them apart with isNull().
    const QString none;
    // 769 is 512 + 256 + 1. The 1 has no box, so when the boxes write their sum back it becomes
    // 768.
    QTest::newRow("boxes drop the bit below the first") << "AccessLevelEx" << 769u << 0u << none << true << "768"
                                                        << "" << QStringList{"NonatomicRead", "NonatomicWrite"}
                                                        << L{768};
    QTest::newRow("no box changes, the bit stays")
        << "AccessLevelEx" << 1u << 0u << none << true << "1" << "" << QStringList() << L{1};
    QTest::newRow("typed 1 below the limit")
        << "AccessLevelEx" << 0u << 0u << "1" << true << "1" << "" << QStringList() << L{1};
    // The refused 2048 stays in the text, but the box and the sent mask are still those of 256.
    QTest::newRow("2048 too large")
        << "AccessLevelEx" << 256u << 0u << "2048" << true << "2048" << "AccessLevelEx Too Large"
        << QStringList{"NonatomicRead"} << L{256};
    // The boxes that change write their sum back into the text.
    QTest::newRow("empty is 0") << "AccessLevel" << 5u << 0u << "" << true << "0" << "" << QStringList() << L{0};
    // Going from 0 to 0 changes no box, so nothing writes "0" into the text, yet OK still sends 0.
    QTest::newRow("empty with no box set") << "AccessLevel" << 0u << 0u << "" << true << "" << "" << QStringList()
                                           << L{0};
    QTest::newRow("128 too large") << "AccessLevel" << 3u << 0u << "128" << true << "128" << "AccessLevel Too Large"
                                   << QStringList{"CurrentRead", "CurrentWrite"} << L{3};
    // setText() delivers the text in one piece, so the 12 is never seen alone and the mask stays
    // 3.
    QTest::newRow("letter after a number") << "AccessLevel" << 3u << 0u << "12a" << true << "12a"
                                           << "AccessLevel not an Integer"
                                           << QStringList{"CurrentRead", "CurrentWrite"} << L{3};
    // The message is the one for text that is no number, not the one for size: -1 is not wrapped
    // to a large unsigned value.
    QTest::newRow("negative refused") << "AccessLevel" << 3u << 0u << "-1" << true << "-1"
                                      << "AccessLevel not an Integer" << QStringList{"CurrentRead", "CurrentWrite"}
                                      << L{3};
    QTest::newRow("negative refused in WriteMask") << "WriteMask" << 4u << 0u << "-4194305" << true << "-4194305"
                                                   << "WriteMask not an Integer" << QStringList{"BrowseName"} << L{4};
    QTest::newRow("2^22 too large in WriteMask") << "WriteMask" << 1u << 0u << "4194304" << true << "4194304"
                                                 << "WriteMask Too Large" << QStringList{"AccessLevel"} << L{1};
    // 6 is 2 + 4, so CurrentRead, the 1 of the old mask, loses its tick.
    QTest::newRow("accepted text sets the boxes")
        << "AccessLevel" << 3u << 0u << "6" << true << "6" << "" << QStringList{"CurrentWrite", "HistoryRead"} << L{6};
    // 7 & 3 is 3: the bit outside the limit is gone before the user does anything.
    QTest::newRow("user write mask keeps the limit's bits")
        << "UserWriteMask" << 7u << 3u << none << true << "3" << "" << QStringList{"AccessLevel", "ArrayDimensions"}
        << L{3};
    QTest::newRow("hidden SemanticChange still typed")
        << "UserAccessLevel" << 0u << 255u << "16" << true << "16" << "" << QStringList{"SemanticChange"} << L{16};
    // 5 is 1 + 4 and already shows in text and boxes, but without OK it is not sent.
    QTest::newRow("cancel sends nothing") << "AccessLevel" << 3u << 0u << "5" << false << "5" << ""
                                          << QStringList{"CurrentRead", "HistoryRead"} << L{};
}

void TestDialogMask::edits()
{
    QFETCH(QString, kind);
    QFETCH(quint32, mask);
    QFETCH(quint32, limit);
    QFETCH(QString, typed);
    QFETCH(bool, ok);

    std::unique_ptr<DialogMask> dialog = makeDialog(kind, mask, limit);
    QSignalSpy sent(dialog.get(), &DialogMask::sigSendMask);
    auto shown = std::make_shared<Shown>();
    // The driver has to exist before exec(), which does not return until the callback has closed
    // the dialog.
    ModalDriver driver([&](QWidget* modal) {
        auto* open = qobject_cast<QDialog*>(modal);
        if (!typed.isNull())
            open->findChild<QLineEdit*>()->setText(typed);
        *shown = look(open);
        button(open, ok ? QStringLiteral("OK") : QStringLiteral("Cancel"))->click();
    });
    const int result = dialog->exec();
    QVERIFY(driver.ran());
    // Both buttons close the dialog the same way; only the signal tells.
    QCOMPARE(result, int(QDialog::Rejected));

    QTEST(shown->text, "text");
    QTEST(shown->error, "error");
    // Checks both directions: an error must be black on red, and without an error no such label
    // may be visible.
    QCOMPARE(shown->blackOnRed, !shown->error.isEmpty());
    QTEST(shown->checked, "checked");
    // The whole list is compared, so a second emission would fail the row just as a wrong mask
    // would.
    QList<quint32> masks;
    for (const QList<QVariant>& arguments : sent)
        masks.append(arguments.at(0).value<quint32>());
    QTEST(masks, "sent");

    if (kind == QLatin1String("UserAccessLevel")) {
        QVERIFY(!shown->visibleNames.contains(QStringLiteral("SemanticChange")));
        QCOMPARE(shown->visibleNames.size(), 6);
    }
    if (kind == QLatin1String("UserWriteMask")) {
        QCOMPARE(shown->windowTitle, QStringLiteral("UserWriteMask"));
        // The limit of 3 hides no box; it affects the bits, not the rows on show.
        QCOMPARE(shown->visibleNames.size(), 22);
    }
}

void TestDialogMask::eventNotifierReserved()
{
    DialogEventNotifier dialog(0);
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    QStringList disabled;
    // Rows 1 to 4 must each hold a checkbox and its label.
    for (int row = 1; row <= 4; ++row) {
        auto* box = qobject_cast<QCheckBox*>(grid->itemAtPosition(row, 0)->widget());
        if (!box->isEnabled())
            disabled.append(qobject_cast<QLabel*>(grid->itemAtPosition(row, 1)->widget())->text());
    }
    QCOMPARE(disabled, QStringList{QStringLiteral("Reserved")});
    // Only the boxes are restricted: a typed value may still set the bit.
    dialog.findChild<QLineEdit*>()->setText(QStringLiteral("2"));
    QCOMPARE(dialog.mask(), 2u);
    dialog.findChild<QLineEdit*>()->setText(QStringLiteral("16"));
    // 16 is 2^4, beyond the four boxes; it is refused and the mask keeps the 2 accepted before.
    QCOMPARE(dialog.mask(), 2u);
}

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included here as
// well.
QUORVELLE_TEST_MAIN(TestDialogMask)
#include "tst_dialogmask.moc"
