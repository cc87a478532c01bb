/*
 * Checks the field that shows a list of extension objects as a short summary and opens a dialog to
 * edit them. A scripted dialog stands in for the real one: it records what it was shown and
 * returns a prepared list, accepted or cancelled. Only an accepted dialog may change the list, the
 * summary and the signal count.
 */
#include "testmain.h"
#include "valueeditorfixture.h"

#include "core/values/uaargument.h"
#include "widgets/values/dialogwidgetlistextensionobjects.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace ValueEditorFixture;

class TestDialogWidgetListExtensionObjects : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset(); }
    // Runs after each row, so the next one starts without the scripted dialog.
    void cleanup() { removeScriptedDialog(); }
    void dialog_data();
    void dialog();
};

void TestDialogWidgetListExtensionObjects::dialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("elements");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<int>("expectedSignals");

    QTest::newRow("accepted with three") << true << 3 << "296;296;296;" << 1;
    // Accepting an empty list is a real change: the one object is removed and the signal still
    // comes.
    QTest::newRow("accepted with none") << true << 0 << "" << 1;
    // The script holds three objects here too, so a field that ignored the cancel would show three
    // numbers instead of one.
    QTest::newRow("cancelled") << false << 3 << "296;" << 0;
}

void TestDialogWidgetListExtensionObjects::dialog()
{
    QFETCH(bool, accept);
    QFETCH(int, elements);
    QFETCH(QString, summary);
    QFETCH(int, expectedSignals);

    DialogWidgetListExtensionObjects field;
    QCOMPARE(field.summaryEdit()->text(), QString());
    QVERIFY(field.extensionObjects().isEmpty());
    const QList<UaExtensionObject> start{UaExtensionObject(UaArgument())};
    field.setExtensionObjects(start);
    // The summary gives each object its number and a semicolon, so three of them read
    // "296;296;296;".
    QCOMPARE(field.summaryEdit()->text(), QStringLiteral("296;"));

    ScriptedDialog script;
    script.accept = accept;
    for (int i = 0; i < elements; ++i)
        script.result.append(UaExtensionObject(UaArgument()));
    // The dialog works through a pointer to the local script, which therefore has to live until
    // the click is done.
    installScriptedDialog(&script);
    QSignalSpy edited(&field, &DialogWidgetListExtensionObjects::edited);
    field.button()->click();
    QCOMPARE(script.opened, 1);
    // The dialog must open with the field's present list, or accepting it untouched would lose
    // objects.
    QCOMPARE(script.lastShown, start);
    QCOMPARE(edited.count(), expectedSignals);
    QCOMPARE(field.summaryEdit()->text(), summary);
    QCOMPARE(field.extensionObjects().size(), accept ? elements : 1);
}

QUORVELLE_TEST_MAIN(TestDialogWidgetListExtensionObjects)
#include "tst_dialogwidgetlistextensionobjects.moc"
