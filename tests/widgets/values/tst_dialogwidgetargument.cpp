#include "testmain.h"
#include "genericvaluefixture.h"

#include "widgets/fields/dialogwidgettype.h"
#include "widgets/fields/typecompletermodel.h"
#include "widgets/values/argumentlineowner.h"
#include "widgets/values/dialogwidgetargument.h"
#include "widgets/values/dialogwidgetarraydimensions.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace GenericValueFixture;

namespace {

// The arguments dialog as far as a line reaches it.
class Owner : public QWidget, public ArgumentLineOwner
{
public:
    void addArgumentLine(DialogWidgetArgumentLine* line) override { inserted.append(line); }
    void removeArgumentLine(DialogWidgetArgumentLine* line) override { removed.append(line); }
    QList<DialogWidgetArgumentLine*> inserted;
    QList<DialogWidgetArgumentLine*> removed;
};

UaArgument sample()
{
    return UaArgument(QStringLiteral("Speed"), UaLocalizedText(QStringLiteral("Tempo"), QStringLiteral("de")),
                      ns0(11), 2, {3, 4});
}

void compareArguments(const UaArgument& actual, const UaArgument& expected)
{
    QCOMPARE(actual.name(), expected.name());
    QCOMPARE(actual.description(), expected.description());
    QCOMPARE(actual.dataTypeId(), expected.dataTypeId());
    QCOMPARE(actual.valueRank(), expected.valueRank());
    QCOMPARE(actual.arrayDimensions(), expected.arrayDimensions());
}

} // namespace

class TestDialogWidgetArgument : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset(); }
    void form();
    void lineKeepsAndEditsDimensions();
    void lineWithoutName();
    void linesAndOwner();
};

void TestDialogWidgetArgument::form()
{
    DialogWidgetArgument form;
    QVERIFY(!form.isValid());
    form.nameEdit()->setText(QStringLiteral("x"));
    QVERIFY(!form.isValid());
    form.setArgument(sample());
    QVERIFY(form.isValid());
    compareArguments(form.argument(), sample());
}

void TestDialogWidgetArgument::lineKeepsAndEditsDimensions()
{
    Owner owner;
    auto* grid = new QGridLayout(&owner);
    auto* line = new DialogWidgetArgumentLine(grid, sample(), &owner);
    QCOMPARE(line->arrayDimensions(), QStringLiteral("3;4"));
    compareArguments(line->argument(), sample());

    line->setArrayDimensions(QStringLiteral("5;6"));
    QCOMPARE(line->argument().arrayDimensions(), (QList<quint32>{5, 6}));
    // Text that is no list of dimensions keeps the dimensions last given.
    line->setArrayDimensions(QStringLiteral("5;x"));
    QCOMPARE(line->argument().arrayDimensions(), (QList<quint32>{3, 4}));
}

void TestDialogWidgetArgument::lineWithoutName()
{
    Owner owner;
    auto* grid = new QGridLayout(&owner);
    auto* line = new DialogWidgetArgumentLine(grid, sample(), &owner);
    line->setName(QString());
    line->setDataType(ns0(6));
    compareArguments(line->argument(), sample());
}

void TestDialogWidgetArgument::linesAndOwner()
{
    Owner owner;
    auto* grid = new QGridLayout(&owner);
    auto* first = new DialogWidgetArgumentLine(grid, sample(), &owner);
    auto* second = new DialogWidgetArgumentLine(grid, UaArgument(), &owner);
    QCOMPARE(second->gridRow(), first->gridRow() + 1);
    QCOMPARE(grid->itemAtPosition(second->gridRow(), 0)->widget(), second->fields().first());
    QCOMPARE(first->fields().size(), 7);

    static_cast<QPushButton*>(first->fields().at(5))->click();
    static_cast<QPushButton*>(second->fields().at(6))->click();
    QCOMPARE(owner.inserted, QList<DialogWidgetArgumentLine*>{first});
    QCOMPARE(owner.removed, QList<DialogWidgetArgumentLine*>{second});
}

QUORVELLE_TEST_MAIN(TestDialogWidgetArgument)
#include "tst_dialogwidgetargument.moc"
