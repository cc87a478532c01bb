#include "testmain.h"

#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetvaluerank.h"
#include "redtext.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// The ArrayDimensions field and the ValueRank chooser.
class TestDialogWidgetArrayDimensions : public QObject
{
    Q_OBJECT

private slots:
    void valueRank();
    void check_data();
    void check();
    void failingTextKeepsTheListSet();
};

void TestDialogWidgetArrayDimensions::valueRank()
{
    DialogWidgetValueRank rank;
    QCOMPARE(rank.count(), 8);
    QCOMPARE(rank.valueRank(), -1);
    QCOMPARE(rank.currentText(), QStringLiteral("Scalar"));
    rank.setValueRank(0);
    QCOMPARE(rank.currentText(), QStringLiteral("OneOrMoreDimensions"));
    rank.setValueRank(7);
    QCOMPARE(rank.currentText(), QStringLiteral("7 Dimensions"));
    QCOMPARE(rank.count(), 9);
    rank.setValueRank(-1);
    rank.setValueRank(7);
    QCOMPARE(rank.count(), 9);
    QCOMPARE(rank.valueRank(), 7);
    rank.setValueRank(-5);
    QCOMPARE(rank.currentText(), QStringLiteral("-5 Dimensions"));
    QCOMPARE(rank.valueRank(), -5);
}

void TestDialogWidgetArrayDimensions::check_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QList<quint32>>("valueDimensions");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QList<quint32>>("dimensions");

    const QList<quint32> none;
    const QString many = QStringLiteral("ArrayDimensions invalid. Too many dimensions specified.");
    const QString few = QStringLiteral("ArrayDimensions invalid. Too few dimensions specified.");
    const QString parse = QStringLiteral("ArrayDimensions invalid. Input cannot be parsed to array of UInt32.");
    const QString smaller =
        QStringLiteral("ArrayDimensions invalid. Dimension 0 smaller than the length of dimension 0 of the value.");
    QTest::newRow("3;4") << 0 << 0 << none << "3;4" << true << "" << QList<quint32>{3, 4};
    QTest::newRow("3;4 with maximum 1") << 0 << 1 << none << "3;4" << false << many << none;
    QTest::newRow("empty with minimum 1") << 1 << 0 << none << "" << false << few << none;
    QTest::newRow("4;2 below the value") << 0 << 0 << QList<quint32>{5, 2} << "4;2" << false << smaller << none;
    QTest::newRow("0;2 leaves a dimension open") << 0 << 0 << QList<quint32>{5, 2} << "0;2" << true << ""
                                                 << QList<quint32>{0, 2};
    QTest::newRow("6;3") << 0 << 0 << QList<quint32>{5, 2} << "6;3" << true << "" << QList<quint32>{6, 3};
    QTest::newRow("3;x;4") << 0 << 0 << QList<quint32>{5, 2, 9} << "3;x;4" << false << parse << none;
    QTest::newRow("3;;4") << 0 << 0 << none << "3;;4" << true << "" << QList<quint32>{3, 4};
    QTest::newRow("3;;4 with maximum 2") << 0 << 2 << none << "3;;4" << false << many << none;
}

void TestDialogWidgetArrayDimensions::check()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QList<quint32>, valueDimensions);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, toolTip);
    QFETCH(QList<quint32>, dimensions);

    DialogWidgetArrayDimensions field;
    field.setMinimumDimensionCount(minimum);
    field.setMaximumDimensionCount(maximum);
    field.setValueDimensions(valueDimensions);
    QSignalSpy changed(&field, &DialogWidgetArrayDimensions::sigArrayDimensionsChanged);
    field.lineEdit()->setText(QStringLiteral("1"));
    field.lineEdit()->setText(text);
    QCOMPARE(field.isValid(), valid);
    QCOMPARE(field.toolTip(), toolTip);
    QCOMPARE(fieldShownInvalid(field.lineEdit()), !valid);
    if (valid) {
        QCOMPARE(field.arrayDimensions(), dimensions);
        QCOMPARE(changed.last().first().value<QList<quint32>>(), dimensions);
    }
}

void TestDialogWidgetArrayDimensions::failingTextKeepsTheListSet()
{
    DialogWidgetArrayDimensions field(QList<quint32>{3, 4});
    QCOMPARE(field.lineEdit()->text(), QStringLiteral("3;4"));
    QCOMPARE(field.arrayDimensions(), (QList<quint32>{3, 4}));
    QSignalSpy changed(&field, &DialogWidgetArrayDimensions::sigArrayDimensionsChanged);
    field.lineEdit()->setText(QStringLiteral("3;x"));
    QCOMPARE(field.arrayDimensions(), (QList<quint32>{3, 4}));
    field.lineEdit()->setText(QStringLiteral("3;y"));
    QCOMPARE(changed.count(), 0);
    field.lineEdit()->setText(QStringLiteral("5"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(field.arrayDimensions(), QList<quint32>{5});
}

QUORVELLE_TEST_MAIN(TestDialogWidgetArrayDimensions)
#include "tst_dialogwidgetarraydimensions.moc"
