// The extension-object list dialog as the value editors reach it, through
// DialogWidgetListExtensionObjects: paging, appending past the end, elements
// it stores or drops, kinds it passes through, and the list the caller keeps
// after OK and after Cancel.

#include "core/values/standardnodeids.h"
#include "core/values/uaargument.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uarange.h"
#include "dialogs/dialogextensionobject.h"
#include "documentation/nodedocumentation.h"
#include "instancedialogsfixture.h"
#include "modaldriver.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgettype.h"
#include "widgets/values/dialogwidgetargument.h"
#include "widgets/values/dialogwidgeteuinformation.h"
#include "widgets/values/dialogwidgetlistextensionobjects.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "widgets/values/dialogwidgetrange.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace InstanceDialogsFixture;

namespace {

// The data type is part of the test data: appendPastTheEnd checks that a new element takes over
// the Int32 of the one before it.
UaExtensionObject argument(const QString& name)
{
    return UaExtensionObject(UaArgument(name, UaLocalizedText(), ns0(StandardNodeIds::Int32), -1, {}));
}

QList<UaExtensionObject> threeArguments()
{
    return {argument(QStringLiteral("A")), argument(QStringLiteral("B")), argument(QStringLiteral("C"))};
}

// "A", "B", ... for Arguments, "r1..2" for a Range, "eu<id>" for an
// EUInformation, "?" for any other body.
QStringList texts(const QList<UaExtensionObject>& list)
{
    QStringList result;
    for (const UaExtensionObject& object : list) {
        switch (object.bodyType()) {
        case UaExtensionObject::ArgumentBody:
            result.append(object.toArgument().name());
            break;
        case UaExtensionObject::RangeBody:
            result.append(QStringLiteral("r%1..%2").arg(object.toRange().low()).arg(object.toRange().high()));
            break;
        case UaExtensionObject::EUInformationBody:
            result.append(QStringLiteral("eu%1").arg(object.toEUInformation().unitId()));
            break;
        default:
            result.append(QStringLiteral("?"));
        }
    }
    return result;
}

// The state of the shown dialog: "label previous-enabled kind".
QString shown(const DialogExtensionObject* dialog)
{
    // A current index below 0 means that no kind is selected, shown as "-". This is the case for a
    // body none of the three editors handles.
    return QStringLiteral("%1 %2 %3")
        .arg(dialog->positionLabel()->text(), dialog->previousButton()->isEnabled() ? "prev" : "noprev",
             dialog->kindBox()->currentIndex() < 0 ? QStringLiteral("-") : dialog->kindBox()->currentText());
}

void typeName(DialogExtensionObject* dialog, const QString& name)
{
    dialog->argumentEditor()->nameEdit()->setText(name);
}

// Opens the list editor's dialog on the list, lets the step act on it and
// answers the editor's list afterwards; what the dialog showed along the way
// goes to `seen`.
QList<UaExtensionObject> edit(const QList<UaExtensionObject>& list,
                              const std::function<void(DialogExtensionObject*, QStringList&)>& steps,
                              QStringList* seen = nullptr)
{
    // A new editor for each call, so nothing carries over between two edits in the same test.
    DialogWidgetListExtensionObjects editor;
    editor.setExtensionObjects(list);
    QStringList states;
    // The driver has to be in place before sltOpenDialog(), which returns only after the dialog is
    // closed. The steps must therefore end with OK or another way out.
    ModalDriver driver([&steps, &states](QWidget* modal) {
        auto* dialog = qobject_cast<DialogExtensionObject*>(modal);
        if (!dialog)
            return;
        // The first entry is the state on opening, before the steps act. The steps may append more
        // to the same list.
        states.append(shown(dialog));
        steps(dialog, states);
    });
    editor.sltOpenDialog();
    // The list is replaced, not extended, so a test can reuse one variable for a second edit.
    if (seen)
        *seen = states;
    // If no dialog came up, the unchanged list would satisfy tests that expect no change. The
    // marker "not run" makes them fail instead.
    return driver.ran() ? editor.extensionObjects() : QList<UaExtensionObject>{argument(QStringLiteral("not run"))};
}

} // namespace

// Apart from form(), the tests go through edit(), so they check the list the editor holds after
// the dialog has closed and not the dialog's inner state.
class TestDialogExtensionObject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void emptyList();
    void appendPastTheEnd();
    void emptyNames();
    void previousDisabledAtTheStart();
    void previousAtTheEndAppends();
    void otherBodiesPassThrough();
    void rangeElements();
    void euInformationRoundTrips();
    void untouchedArgumentKeepsItsDocumentation();
    void waysOutKeepTheList();
};

void TestDialogExtensionObject::initTestCase()
{
    // Comes first, so that dialogs opened later work on isolated settings.
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(loadModels());
}

void TestDialogExtensionObject::form()
{
    DialogExtensionObject dialog(threeArguments());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("ExtensionObjects"));
    // The kind box only shows the kind of the current element; the user cannot change it.
    QVERIFY(!dialog.kindBox()->isEnabled());
    QCOMPARE(dialog.kindBox()->count(), 3);
    QCOMPARE(dialog.kindBox()->itemData(0).toInt(), int(UaExtensionObject::ArgumentBody));
    QCOMPARE(dialog.kindBox()->itemData(1).toInt(), int(UaExtensionObject::RangeBody));
    QCOMPARE(dialog.kindBox()->itemData(2).toInt(), int(UaExtensionObject::EUInformationBody));
    QCOMPARE(dialog.previousButton()->maximumWidth(), 60);
    QCOMPARE(dialog.okButton()->maximumWidth(), 100);
    // The dialog opens on the last element, not on the first.
    QCOMPARE(dialog.argumentEditor()->nameEdit()->text(), QStringLiteral("C"));
    // isHidden() is used because this dialog is never shown: isVisible() would be false for the
    // visible editor as well.
    QVERIFY(dialog.rangeEditor()->isHidden());
    QVERIFY(dialog.euInformationEditor()->isHidden());
}

void TestDialogExtensionObject::emptyList()
{
    QStringList seen;
    const QList<UaExtensionObject> result = edit(
        {},
        [](DialogExtensionObject* dialog, QStringList&) {
            typeName(dialog, QStringLiteral("Speed"));
            dialog->argumentEditor()->dataTypeField()->setNodeId(ns0(StandardNodeIds::Double));
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        },
        &seen);
    // An empty list opens on a new Argument, counted as 1/1. Previous is off here, unlike for a
    // list that really holds one element.
    QCOMPARE(seen, QStringList({"Number 1/1 noprev Argument"}));
    QCOMPARE(texts(result), QStringList({"Speed"}));
    // Two types are meant here: the first is the type the Argument describes, the second, on the
    // next line, is the type of the extension object's own body.
    QCOMPARE(result.first().toArgument().dataTypeId(), ns0(StandardNodeIds::Double));
    QCOMPARE(result.first().dataTypeId(), ns0(StandardNodeIds::Argument));
}

void TestDialogExtensionObject::appendPastTheEnd()
{
    QStringList seen;
    const QList<UaExtensionObject> result = edit(
        threeArguments(),
        [](DialogExtensionObject* dialog, QStringList& states) {
            // Next on the last element moves past the end. The count grows from 3/3 to 4/4, and
            // the fields still show the values of C.
            QTest::mouseClick(dialog->nextButton(), Qt::LeftButton);
            states.append(shown(dialog) + QLatin1Char(' ') + dialog->argumentEditor()->nameEdit()->text());
            typeName(dialog, QStringLiteral("D"));
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        },
        &seen);
    QCOMPARE(seen, QStringList({"Number 3/3 prev Argument", "Number 4/4 prev Argument C"}));
    QCOMPARE(texts(result), QStringList({"A", "B", "C", "D"}));
    // Only the name was typed, so the data type is the one left in the fields from C.
    QCOMPARE(result.at(3).toArgument().dataTypeId(), ns0(StandardNodeIds::Int32));
}

void TestDialogExtensionObject::emptyNames()
{
    QStringList seen;
    const QList<UaExtensionObject> result = edit(
        threeArguments(),
        [](DialogExtensionObject* dialog, QStringList& states) {
            // An Argument without a name is not stored. Next then stays at 3/3 and appends
            // nothing.
            typeName(dialog, QString());
            QTest::mouseClick(dialog->nextButton(), Qt::LeftButton);
            states.append(shown(dialog));
            // Previous moves and drops the edit.
            QTest::mouseClick(dialog->previousButton(), Qt::LeftButton);
            states.append(shown(dialog) + QLatin1Char(' ') + dialog->argumentEditor()->nameEdit()->text());
            typeName(dialog, QString());
            // OK does close the dialog, but B keeps its name because the emptied one is not
            // stored.
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        },
        &seen);
    QCOMPARE(seen, QStringList({"Number 3/3 prev Argument", "Number 3/3 prev Argument",
                                "Number 2/3 prev Argument B"}));
    // Both attempts, at C and at B, leave the list as it was.
    QCOMPARE(texts(result), QStringList({"A", "B", "C"}));
}

void TestDialogExtensionObject::previousDisabledAtTheStart()
{
    QStringList seen;
    const QList<UaExtensionObject> result = edit(
        threeArguments(),
        [](DialogExtensionObject* dialog, QStringList& states) {
            // Two steps lead from 3/3 to 1/3, where Previous is turned off.
            QTest::mouseClick(dialog->previousButton(), Qt::LeftButton);
            QTest::mouseClick(dialog->previousButton(), Qt::LeftButton);
            states.append(shown(dialog) + QLatin1Char(' ') + dialog->argumentEditor()->nameEdit()->text());
            typeName(dialog, QStringLiteral("First"));
            // Next stores the edit before it moves, so "First" is in the list although OK is
            // pressed on the second element.
            QTest::mouseClick(dialog->nextButton(), Qt::LeftButton);
            states.append(shown(dialog));
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        },
        &seen);
    QCOMPARE(seen, QStringList({"Number 3/3 prev Argument", "Number 1/3 noprev Argument A",
                                "Number 2/3 prev Argument"}));
    QCOMPARE(texts(result), QStringList({"First", "B", "C"}));

    // A list of one: Previous is enabled and does nothing.
    edit({argument(QStringLiteral("Only"))},
         [](DialogExtensionObject* dialog, QStringList& states) {
             QTest::mouseClick(dialog->previousButton(), Qt::LeftButton);
             states.append(shown(dialog));
             // The dialog has to be closed for edit() to return; the list does not matter in this
             // part.
             dialog->reject();
         },
         &seen);
    // The button counts as enabled at 1/1, in contrast to the 1/3 reached by paging above.
    QCOMPARE(seen, QStringList({"Number 1/1 prev Argument", "Number 1/1 prev Argument"}));
}

void TestDialogExtensionObject::previousAtTheEndAppends()
{
    const QList<UaExtensionObject> result =
        edit(threeArguments(), [](DialogExtensionObject* dialog, QStringList&) {
            // Moves to the new fourth position, which so far holds only the values left in the
            // fields.
            QTest::mouseClick(dialog->nextButton(), Qt::LeftButton);
            typeName(dialog, QStringLiteral("D"));
            // Previous stores a valid edit too: D is appended although the dialog then goes back
            // and OK is pressed on another element. Only an edit that cannot be stored is dropped.
            QTest::mouseClick(dialog->previousButton(), Qt::LeftButton);
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
    QCOMPARE(texts(result), QStringList({"A", "B", "C", "D"}));
}

void TestDialogExtensionObject::otherBodiesPassThrough()
{
    UaExtensionObject raw;
    // The type lies in the user's namespace and the body is raw bytes, so none of the three
    // editors fits it.
    raw.setTypeId(UaNodeId(QStringLiteral("Raw"), userNamespace()));
    // The length is given explicitly, so the byte array does not depend on a terminating zero.
    raw.setBinaryBody(QByteArray("\x01\x02", 2));
    QStringList seen;
    const QList<UaExtensionObject> result = edit(
        {argument(QStringLiteral("A")), raw},
        [](DialogExtensionObject* dialog, QStringList& states) {
            // One digit per editor, 1 for hidden. "111" means that no editor is shown for this
            // element.
            states.append(QString::number(int(dialog->argumentEditor()->isHidden()))
                          + QString::number(int(dialog->rangeEditor()->isHidden()))
                          + QString::number(int(dialog->euInformationEditor()->isHidden())));
            // Paging away from the raw element must work without any editor to read from.
            QTest::mouseClick(dialog->previousButton(), Qt::LeftButton);
            states.append(shown(dialog));
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        },
        &seen);
    QCOMPARE(seen, QStringList({"Number 2/2 prev -", "111", "Number 1/2 noprev Argument"}));
    QCOMPARE(result.size(), 2);
    // The whole object is compared, so type and body both have to come through unchanged.
    QCOMPARE(result.at(1), raw);
}

void TestDialogExtensionObject::rangeElements()
{
    QStringList seen;
    const QList<UaExtensionObject> result = edit(
        {UaExtensionObject(UaRange(1, 2)), UaExtensionObject(UaRange(3, 4))},
        [](DialogExtensionObject* dialog, QStringList& states) {
            // "0" means the Range editor is shown, as the element is a Range.
            states.append(QString::number(int(dialog->rangeEditor()->isHidden())));
            dialog->rangeEditor()->highEdit()->setText(QStringLiteral("9"));
            // The valid edit 3..9 is stored on the way to the first element, where the next edit
            // is made.
            QTest::mouseClick(dialog->previousButton(), Qt::LeftButton);
            // An invalid range is not stored.
            dialog->rangeEditor()->lowEdit()->setText(QStringLiteral("5"));
            dialog->rangeEditor()->highEdit()->setText(QStringLiteral("0"));
            // Low 5 is above high 0, so OK leaves the first element at 1..2 and still keeps the
            // 3..9 of the second.
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        },
        &seen);
    QCOMPARE(seen, QStringList({"Number 2/2 prev Range", "0"}));
    QCOMPARE(texts(result), QStringList({"r1..2", "r3..9"}));
}

void TestDialogExtensionObject::euInformationRoundTrips()
{
    // All parts are filled in, so the comparison after the round trip would notice if one of them
    // were lost.
    const UaEUInformation metre(DialogWidgetEUInformation::unitsNamespaceUri(), 5067859,
                                UaLocalizedText(QStringLiteral("m"), QString()),
                                UaLocalizedText(QStringLiteral("metre"), QString()));
    QStringList seen;
    QList<UaExtensionObject> result = edit(
        {UaExtensionObject(metre)},
        [](DialogExtensionObject* dialog, QStringList& states) {
            states.append(dialog->euInformationEditor()->unitIdEdit()->text());
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        },
        &seen);
    QCOMPARE(seen, QStringList({"Number 1/1 prev EUInformation", "5067859"}));
    QCOMPARE(result.size(), 1);
    // OK without an edit gives back an equal unit, including its namespace, display name and
    // description.
    QCOMPARE(result.first().toEUInformation(), metre);

    result = edit({UaExtensionObject(metre)}, [](DialogExtensionObject* dialog, QStringList&) {
        dialog->euInformationEditor()->unitIdEdit()->setText(QStringLiteral("4405297"));
        dialog->euInformationEditor()->descriptionEdit()->setText(QStringLiteral("millimetre"));
        // Next stores the edited unit and moves on to a new element whose fields still hold the
        // same values. OK then stores that one as well.
        QTest::mouseClick(dialog->nextButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    // Hence two equal units from a list of one.
    QCOMPARE(texts(result), QStringList({"eu4405297", "eu4405297"}));
    QCOMPARE(result.first().toEUInformation().description().text(), QStringLiteral("millimetre"));
}

void TestDialogExtensionObject::untouchedArgumentKeepsItsDocumentation()
{
    UaArgument documented(QStringLiteral("Speed"), UaLocalizedText(), ns0(StandardNodeIds::Double), -1, {});
    auto* documentation = new NodeDocumentation();
    documentation->setBrief(QStringLiteral("How fast"));
    documented.setDocumentation(documentation);
    const QList<UaExtensionObject> result =
        edit({UaExtensionObject(documented)}, [](DialogExtensionObject* dialog, QStringList&) {
            // OK is pressed without an edit. Storing the shown element must not cost it the
            // documentation attached to the Argument.
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
    QCOMPARE(texts(result), QStringList({"Speed"}));
    // Checked before the next line follows the pointer, so a lost documentation is reported as a
    // failure and not as a crash.
    QVERIFY(result.first().toArgument().documentation());
    QCOMPARE(result.first().toArgument().documentation()->brief(), QStringLiteral("How fast"));
}

void TestDialogExtensionObject::waysOutKeepTheList()
{
    // Three ways of leaving the dialog other than OK, numbered as ModalDriver::leave() takes them.
    for (int way = 0; way < 3; ++way) {
        const QList<UaExtensionObject> result =
            edit(threeArguments(), [way](DialogExtensionObject* dialog, QStringList&) {
                // The edit is followed by Next, so the dialog has already taken it over and moved
                // past the end before it is left.
                typeName(dialog, QStringLiteral("Changed"));
                QTest::mouseClick(dialog->nextButton(), Qt::LeftButton);
                ModalDriver::leave(way)(dialog);
            });
        // Neither the stored edit nor the new position reaches the caller: the editor takes the
        // dialog's list over only after OK.
        QCOMPARE(texts(result), QStringList({"A", "B", "C"}));
    }
}

// As the test class has Q_OBJECT in this source file, the moc output must follow after it.
QUORVELLE_TEST_MAIN(TestDialogExtensionObject)
#include "tst_dialogextensionobject.moc"
