#include "testmain.h"
#include "widgets/fields/comboboxdisableitems.h"
#include "widgets/fields/darklabel.h"
#include "widgets/fields/dialogwidgetlineedit.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

class TestSmallWidgets : public QObject
{
    Q_OBJECT
private slots:
    void disableItems_data();
    void disableItems();
    void greyedEntryIsSkipped();
    void darkBand();
    void focusSignal_data();
    void focusSignal();
};

// Each step of `steps` is "d<i>" (disable entry i), "e<i>" (enable it),
// "a0"/"a1" (all disabled/enabled); the combo holds four entries with entry
// 1 current.
void TestSmallWidgets::disableItems_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("greyed");

    QTest::newRow("one disabled") << "d2" << QList<int>{2};
    QTest::newRow("enabled again") << "d2 e2" << QList<int>{};
    QTest::newRow("index -1 ignored") << "d-1" << QList<int>{};
    QTest::newRow("index count ignored") << "d4" << QList<int>{};
    QTest::newRow("all disabled") << "a0" << QList<int>{0, 1, 2, 3};
    QTest::newRow("all enabled, then one") << "a0 a1 d2" << QList<int>{2};
    QTest::newRow("current entry greyed") << "d1" << QList<int>{1};
}

void TestSmallWidgets::disableItems()
{
    QFETCH(QString, steps);
    QFETCH(QList<int>, greyed);

    ComboBoxDisableItems combo;
    combo.addItems({QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    combo.setCurrentIndex(1);
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        const int number = step.mid(1).toInt();
        if (step.startsWith(QLatin1Char('d')))
            combo.setItemEnabled(number, false);
        else if (step.startsWith(QLatin1Char('e')))
            combo.setItemEnabled(number, true);
        else
            combo.setAllItemsEnabled(number != 0);
    }

    QCOMPARE(combo.currentIndex(), 1);
    const QColor disabledText = combo.palette().color(QPalette::Disabled, QPalette::Text);
    auto* model = qobject_cast<QStandardItemModel*>(combo.model());
    QVERIFY(model);
    for (int row = 0; row < combo.count(); ++row) {
        const bool isGreyed = greyed.contains(row);
        const Qt::ItemFlags flags = model->item(row)->flags();
        QCOMPARE(bool(flags & Qt::ItemIsEnabled), !isGreyed);
        QCOMPARE(bool(flags & Qt::ItemIsSelectable), !isGreyed);
        const QVariant foreground = model->item(row)->data(Qt::ForegroundRole);
        if (isGreyed)
            QCOMPARE(foreground.value<QColor>(), disabledText);
        else
            QVERIFY(!foreground.isValid());
    }
}

void TestSmallWidgets::greyedEntryIsSkipped()
{
    ComboBoxDisableItems combo;
    combo.addItems({QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two")});
    combo.setItemEnabled(1, false);
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(combo.currentIndex(), 2);
    combo.setItemEnabled(1, true);
    QTest::keyClick(&combo, Qt::Key_Up);
    QCOMPARE(combo.currentIndex(), 1);
}

void TestSmallWidgets::darkBand()
{
    DarkLabel label("Access");
    QCOMPARE(label.text(), QStringLiteral("Access"));
    QCOMPARE(label.margin(), 2);
    label.resize(400, label.sizeHint().height());
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    label.render(&image);
    const QColor band = label.palette().color(QPalette::Dark);
    QCOMPARE(image.pixelColor(image.width() - 2, image.height() / 2).rgb(), band.rgb());
    QCOMPARE(image.pixelColor(1, 1).rgb(), band.rgb());
}

void TestSmallWidgets::focusSignal_data()
{
    QTest::addColumn<bool>("byTab");
    QTest::newRow("click") << false;
    QTest::newRow("tab") << true;
}

void TestSmallWidgets::focusSignal()
{
    QFETCH(bool, byTab);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* edit = new DialogWidgetLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(edit);
    edit->setText(QStringLiteral("Server"));
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy spy(edit, &DialogWidgetLineEdit::sigFocus);

    for (int round = 1; round <= 2; ++round) {
        before->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return before->hasFocus(); }));
        if (byTab)
            QTest::keyClick(before, Qt::Key_Tab);
        else
            QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, edit->height() / 2));
        QVERIFY(QTest::qWaitFor([&] { return edit->hasFocus(); }));
        QCOMPARE(spy.count(), round);
        // The line edit's own focus handling still runs: a tab selects all.
        if (byTab)
            QCOMPARE(edit->selectedText(), QStringLiteral("Server"));
    }
}

QUORVELLE_TEST_MAIN(TestSmallWidgets)
#include "tst_smallwidgets.moc"
