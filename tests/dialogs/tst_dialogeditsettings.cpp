/*
 * Tests the settings dialog as a round trip: an INI text is written to the user settings file, the
 * dialog is built from it, its widgets are changed, and after accept or reject the file or the
 * current project is read back. The helpers find widgets by label text or by position in the
 * object tree, as the dialog is searched from outside. The settings file and the current project
 * are shared by all tests, so both are reset before each one. An AskRecorder collects the
 * questions the dialog raises, where a test counts them or expects none.
 */
#include "dialogs/dialogeditsettings.h"

#include "askrecorder.h"
#include "core/values/settingsaccessors.h"
#include "fieldprobe.h"
#include "modaldriver.h"
#include "project/projectmodel.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/dialogwidgeturl.h"
#include "widgets/fields/lumotoolbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Matches the whole label text, case included. A missing box ends the run through qFatal, so
// callers use the result without a null check.
QCheckBox* box(const DialogEditSettings& dialog, const QString& text)
{
    for (QCheckBox* candidate : dialog.findChildren<QCheckBox*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    qFatal("no check box %s", qPrintable(text));
}

// In the order of the pages: overwrite, dictionaries, access mode.
QComboBox* combo(const DialogEditSettings& dialog, int position)
{
    // The search covers all descendants in object tree order, so a combo box inserted ahead of an
    // existing one shifts the positions used by the tests.
    return dialog.findChildren<QComboBox*>().at(position);
}

QSpinBox* interval(const DialogEditSettings& dialog)
{
    // Relies on the dialog having a spin box, as callers dereference the result directly; a second
    // one could make this pick the wrong field.
    return dialog.findChild<QSpinBox*>();
}

// Zentrel, Vastrin, Oblaro, Kwendel.
DialogWidgetDirectory* sdk(const DialogEditSettings& dialog, int position)
{
    return dialog.findChildren<DialogWidgetDirectory*>().at(position);
}

// Position 0 is the author's name: text set there ends up under Author/AuthorName.
QLineEdit* author(const DialogEditSettings& dialog, int position)
{
    QList<QLineEdit*> plain;
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        // The recursive search also returns the line edits inside file name fields, URL fields,
        // spin boxes and editable combo boxes. Looking at the parent leaves the free-standing
        // ones, and only those are counted by position.
        if (!qobject_cast<DialogWidgetFilename*>(edit->parentWidget())
            && !qobject_cast<DialogWidgetUrl*>(edit->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget())
            && !qobject_cast<QComboBox*>(edit->parentWidget()))
            plain.append(edit);
    }
    return plain.at(position);
}

// Turns the variants into plain bools, one per page and true for an expanded page, so that a test
// can compare the whole list at once.
QList<bool> pageStates(const DialogEditSettings& dialog)
{
    QList<bool> states;
    for (const QVariant& state : dialog.toolBox()->pageVisibilities())
        states.append(state.toBool());
    return states;
}

// Every key of the file with its value as text, group/key=value, sorted.
QStringList storedKeys()
{
    // Opens the INI file directly, so the check covers the keys and values as stored and not how
    // an accessor would interpret them.
    QSettings settings(UserSettingsFile::path(), QSettings::IniFormat);
    QStringList lines;
    for (const QString& key : settings.allKeys()) {
        const QVariant value = settings.value(key);
        // QSettings returns an INI value with unquoted commas as a string list, and toString()
        // gives an empty text for a list of several entries. Joining keeps such a value visible:
        // "false, true" becomes "false,true".
        lines.append(key + QLatin1Char('=')
                     + (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList
                            ? value.toStringList().join(QLatin1Char(','))
                            : value.toString()));
    }
    lines.sort();
    return lines;
}

// The dialog stores its page states and geometry under EditSettings/ even when no setting changes,
// so a comparison of the real settings has to leave those lines out. The list is taken by value,
// and the caller's copy stays whole.
QStringList withoutWindowKeys(QStringList lines)
{
    lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("EditSettings/")); });
    return lines;
}

} // namespace

class TestDialogEditSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void defaults();
    void acceptingUnchangedWritesWhatWasRead();
    void overwriteMapping_data();
    void overwriteMapping();
    void storedPageStates_data();
    void storedPageStates();
    void cancelWritesOnlyTheWindowState();
    void couplings();
    void warnings_data();
    void warnings();
    void extensionNamespace();
    void invalidExtensionNamespaceIsRefused_data();
    void invalidExtensionNamespaceIsRefused();
    void sdkFolders_data();
    void sdkFolders();

private:
    // Lives as long as the test object and removes its folder from disk when destroyed.
    QTemporaryDir m_folders;
};

void TestDialogEditSettings::initTestCase()
{
    // When a check in initTestCase() fails, Qt Test runs none of the test functions, so no test
    // writes settings unless the isolation succeeded.
    QVERIFY(UserSettingsFile::isolate());
    // Takes a machine-dependent variable out of the environment; defaults() expects all four SDK
    // folders to be empty wherever it runs.
    qunsetenv("ProgramFiles(x86)");
    QVERIFY(QDir().mkpath(m_folders.filePath(QStringLiteral("zentrel"))));
}

// Qt Test calls this before every test function and again before every data row, so no row sees
// what an earlier one stored.
void TestDialogEditSettings::init()
{
    UserSettingsFile::write("");
    ProjectModel::setCurrentProject(nullptr);
}

void TestDialogEditSettings::cleanup()
{
    // Some tests register a ProjectModel that lives on their own stack. Dropping the registration
    // here also covers a test that returned early from a failed check.
    ProjectModel::setCurrentProject(nullptr);
}

void TestDialogEditSettings::defaults()
{
    AskRecorder recorder;
    DialogEditSettings dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Settings"));
    QCOMPARE(dialog.size(), QSize(460, 600));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    LumoToolBox* pages = dialog.toolBox();
    QStringList shape;
    // Page positions and ids differ: the page at position 2 has id 4, and "Modeling", at position
    // 4, has id 2. Code that calls page(4) means the position.
    for (int i = 0; i < pages->count(); ++i)
        shape.append(QStringLiteral("%1 %2").arg(pages->page(i)->header()->text()).arg(pages->page(i)->id()));
    QCOMPARE(shape, (QStringList{"Quorvelle 0", "Code Generation 1", "Brennholt 4", "Export 3", "Modeling 2"}));
    QCOMPARE(pages->tags(), (QList<int>{3, 2, 4, 5, 1}));
    // With no stored states only the last page starts expanded.
    QCOMPARE(pageStates(dialog), (QList<bool>{false, false, false, false, true}));
    QStringList sections;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        // The class is matched by its name through the meta object, which needs no declaration of
        // it here.
        if (label->inherits("DarkLabel"))
            sections.append(label->text());
    }
    QCOMPARE(sections, (QStringList{"Automatic Check for Updates", "General", "Author", "Location",
                                    "Export NodeSet XML files", "Edit NodeIds",
                                    "Encoding nodes and DataType dictionaries", "Editing of NodeAccessInfo",
                                    "Editing of User Defined Extensions", "Information Model Documentation",
                                    "Multiple Namespace Support"}));

    QStringList boxes;
    for (const QCheckBox* check : dialog.findChildren<QCheckBox*>())
        boxes.append(QStringLiteral("%1 %2%3").arg(check->text()).arg(check->isChecked()).arg(check->isEnabled() ? "" : " off"));
    QCOMPARE(boxes, (QStringList{"Check for Updates 1", "Generate Date 1", "Disable Export of AccessLevelEx 0",
                                 "Export UserAccessLevel and UserExecutable 0", "Enable editing of NodeIds 0",
                                 "Enable editing of Encoding NodeIds 0 off", "Add JSON encoding nodes for new models 1",
                                 "Add dictionary nodes for new models 1", "NodeAccessInfo enabled 0",
                                 "Add Default Roles 1 off", "User defined extensions enabled 0",
                                 "Documentation enabled 0", "Table and List Support 1 off",
                                 "Disable Code Generation 0 off", "Support multiple namespaces in one XML file 0"}));
    QCOMPARE(interval(dialog)->value(), 7);
    QCOMPARE(interval(dialog)->maximum(), 99);
    QVERIFY(interval(dialog)->isEnabled());
    QCOMPARE(combo(dialog, 0)->currentText(), QStringLiteral("Ask for overwriting"));
    QCOMPARE(combo(dialog, 1)->currentText(), QStringLiteral("Keep"));
    QCOMPARE(combo(dialog, 2)->currentText(), QStringLiteral("Role - Role"));
    QVERIFY(!combo(dialog, 2)->isEnabled());
    QCOMPARE(author(dialog, 0)->text(), QString());
    QCOMPARE(author(dialog, 1)->text(), QString());
    for (int i = 0; i < 4; ++i)
        QCOMPARE(sdk(dialog, i)->lineEdit()->text(), QString());
    QCOMPARE(dialog.findChild<DialogWidgetUrl*>()->text(), QString());
    QVERIFY(!dialog.findChild<DialogWidgetUrl*>()->isEnabled());
    // Boxes that are set while the dialog is being built must not raise the warnings that
    // switching them on by hand does.
    QVERIFY(recorder.asked.isEmpty());
    QVERIFY(box(dialog, QStringLiteral("Generate Date"))->whatsThis().startsWith(QLatin1String("The date will be added")));
    QVERIFY(box(dialog, QStringLiteral("Add dictionary nodes for new models"))
                ->whatsThis()
                .contains(QLatin1String("more detail.This setting is evaluated")));
    QVERIFY(box(dialog, QStringLiteral("Add dictionary nodes for new models"))->whatsThis().contains(QLatin1String("dictionay nodes")));
}

void TestDialogEditSettings::acceptingUnchangedWritesWhatWasRead()
{
    const QByteArray zentrel = m_folders.filePath(QStringLiteral("zentrel")).toUtf8();
    // Three of these values cannot survive the round trip: the interval 120, the encoding switch
    // without its master switch, and the implementation files flag next to OverwriteFiles=0. The
    // others must come back as they are.
    UserSettingsFile::write("[AutomaticUpdate]\nCheckForUpdates=false\nUpdateInterval=120\n"
                            "[Codegeneration]\nGenerateDate=false\nOverwriteFiles=0\nOverwriteImplementationFiles=true\n"
                            "[Author]\nAuthorName=Ada\nAuthorEMail=ada@example.com\n"
                            "[UASDKs]\nCpp=" + zentrel + "\nNet=\nAnsiC=\nHP=\n"
                            "[XmlExport]\nDisableAccessLevelEx=true\nUserAccessLevel=true\n"
                            "[NodeDocument]\nNodeIdEditable=false\nEncodingIdsEditable=true\n"
                            "[DataTypes]\nJson=false\nDictionaryNew=false\nDictionaryImport=1\n"
                            "[NodeAccessInfo]\nEnabled=true\nMode=1\nAddDefaultRoles=false\n"
                            "[SimpleExtensionsView]\nEnabled=true\n"
                            "[Documentation]\nEnabled=true\nMarkdown=false\nDisableCodegeneration=true\n"
                            "[MultipleNamespaces]\nImportEnabled=true\nExportEnabled=true\n");
    // Taken through the same reader as the final state, so both sides have the same text form and
    // order.
    const QStringList before = storedKeys();
    AskRecorder recorder;
    {
        DialogEditSettings dialog;
        // The stored 120 exceeds the spin box maximum of 99 and is cut to it.
        QCOMPARE(interval(dialog)->value(), 99);
        // The file says true, but NodeIdEditable=false wins and clears the dependent box.
        QVERIFY(!box(dialog, QStringLiteral("Enable editing of Encoding NodeIds"))->isChecked());
        // No item stands for 0, so nothing is selected. The 0 is nevertheless kept on saving, as
        // it is not among the replacements below.
        QCOMPARE(combo(dialog, 0)->currentIndex(), -1);
        ModalDriver driver(ModalDriver::accept());
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    }
    // Building and storing show no warning, whatever is switched on.
    QVERIFY(recorder.asked.isEmpty());
    // Replacing the lines in place keeps the list sorted, since only the part after the key
    // changes. Each indexOf() has to find its exact line; otherwise it yields -1, which is no
    // valid position.
    QStringList expected = before;
    expected.replace(expected.indexOf("AutomaticUpdate/UpdateInterval=120"), "AutomaticUpdate/UpdateInterval=99");
    expected.replace(expected.indexOf("NodeDocument/EncodingIdsEditable=true"), "NodeDocument/EncodingIdsEditable=false");
    expected.replace(expected.indexOf("Codegeneration/OverwriteImplementationFiles=true"),
                     "Codegeneration/OverwriteImplementationFiles=false");
    // Comparing whole lists also fails when a key is dropped or a new one appears.
    QCOMPARE(withoutWindowKeys(storedKeys()), expected);
}

// An empty "chosen" leaves the selection alone. "written" joins the two stored keys,
// OverwriteFiles and OverwriteImplementationFiles, so "1 true" means 1 in the first and true in
// the second.
void TestDialogEditSettings::overwriteMapping_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("absent") << QByteArray() << "Ask for overwriting" << "" << "3 false";
    QTest::newRow("all") << QByteArray("OverwriteFiles=1\n") << "Overwrite all" << "" << "1 false";
    QTest::newRow("all, implementation files false")
        << QByteArray("OverwriteFiles=1\nOverwriteImplementationFiles=false\n") << "Overwrite all" << "" << "1 false";
    QTest::newRow("all with implementation files")
        << QByteArray("OverwriteFiles=1\nOverwriteImplementationFiles=true\n")
        << "Overwrite all including implementation files" << "" << "1 true";
    // The value 2 is understood when read but is written as 1 plus the flag, the same pair the row
    // above produces.
    QTest::newRow("a stored 2") << QByteArray("OverwriteFiles=2\n") << "Overwrite all including implementation files"
                                << "" << "1 true";
    // The flag counts only together with 1: here it is ignored on reading and reset to false on
    // saving.
    QTest::newRow("none") << QByteArray("OverwriteFiles=4\nOverwriteImplementationFiles=true\n") << "Overwrite none"
                          << "" << "4 false";
    QTest::newRow("0 shows nothing") << QByteArray("OverwriteFiles=0\n") << "" << "" << "0 false";
    QTest::newRow("chosen: with implementation files")
        << QByteArray("OverwriteFiles=3\n") << "Ask for overwriting" << "Overwrite all including implementation files"
        << "1 true";
    QTest::newRow("chosen: none") << QByteArray("OverwriteFiles=1\nOverwriteImplementationFiles=true\n")
                                  << "Overwrite all including implementation files" << "Overwrite none" << "4 false";
}

void TestDialogEditSettings::overwriteMapping()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, chosen);
    UserSettingsFile::write("[Codegeneration]\n" + stored);
    {
        DialogEditSettings dialog;
        QComboBox* overwrite = combo(dialog, 0);
        QTEST(overwrite->currentText(), "shown");
        QStringList items;
        // The item data are the dialog's own numbers. Item 2 has no number of its own in the saved
        // file, where it becomes OverwriteFiles=1 with the flag set.
        for (int i = 0; i < overwrite->count(); ++i)
            items.append(QStringLiteral("%1=%2").arg(overwrite->itemText(i)).arg(overwrite->itemData(i).toInt()));
        QCOMPARE(items, (QStringList{"Ask for overwriting=3", "Overwrite all=1",
                                     "Overwrite all including implementation files=2", "Overwrite none=4"}));
        if (!chosen.isEmpty())
            overwrite->setCurrentText(chosen);
        // Storing hangs on accept() itself, so the dialog need not be shown or run with exec().
        dialog.accept();
    }
    const std::unique_ptr<QSettings> settings = openUserSettings();
    QTEST(QStringLiteral("%1 %2")
              .arg(settings->value(QStringLiteral("Codegeneration/OverwriteFiles")).toString(),
                   settings->value(QStringLiteral("Codegeneration/OverwriteImplementationFiles")).toString()),
          "written");
}

void TestDialogEditSettings::storedPageStates_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QList<bool>>("states");
    // A list that is too short leaves the remaining pages expanded: two entries give false, true
    // and then true three times. That differs from a missing key, where only the last page is
    // expanded.
    QTest::newRow("two entries") << QByteArray("false, true") << QList<bool>{false, true, true, true, true};
    QTest::newRow("five entries") << QByteArray("true, false, true, false, false")
                                  << QList<bool>{true, false, true, false, false};
    // The sixth entry has no page and is dropped, so its true shows up nowhere.
    QTest::newRow("more than the pages") << QByteArray("false, false, false, false, false, true")
                                         << QList<bool>{false, false, false, false, false};
}

void TestDialogEditSettings::storedPageStates()
{
    QFETCH(QByteArray, stored);
    UserSettingsFile::write("[EditSettings]\nActiveTabs=" + stored + "\n");
    DialogEditSettings dialog;
    QTEST(pageStates(dialog), "states");
}

void TestDialogEditSettings::cancelWritesOnlyTheWindowState()
{
    {
        DialogEditSettings dialog;
        // Three changes of two kinds: a check box and a text that cancelling must discard, and a
        // page state that must be kept.
        box(dialog, QStringLiteral("Generate Date"))->setChecked(false);
        author(dialog, 0)->setText(QStringLiteral("Ada"));
        dialog.toolBox()->page(0)->toggleVisibility(true);
        ModalDriver driver(ModalDriver::reject());
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
    QStringList keys;
    // Only the keys are compared, because the geometry value depends on the window. The file was
    // empty at the start, so these two keys are all that cancelling wrote.
    for (const QString& line : storedKeys())
        keys.append(line.section(QLatin1Char('='), 0, 0));
    QCOMPARE(keys, (QStringList{"EditSettings/ActiveTabs", "EditSettings/WindowGeometry"}));
    DialogEditSettings next;
    // Page 0 is collapsed by default, so its true can only come from the state saved by the
    // cancelled dialog.
    QCOMPARE(pageStates(next), (QList<bool>{true, false, false, false, true}));
    QVERIFY(box(next, QStringLiteral("Generate Date"))->isChecked());
}

void TestDialogEditSettings::couplings()
{
    AskRecorder recorder;
    DialogEditSettings dialog;
    QCheckBox* nodeIds = box(dialog, QStringLiteral("Enable editing of NodeIds"));
    QCheckBox* encoding = box(dialog, QStringLiteral("Enable editing of Encoding NodeIds"));
    nodeIds->setChecked(true);
    QVERIFY(encoding->isEnabled());
    encoding->setChecked(true);
    // Switching the master off also unchecks the dependent box, and switching it on again enables
    // the box without restoring the check. Editing of encoding ids has to be chosen anew.
    nodeIds->setChecked(false);
    QVERIFY(!encoding->isEnabled() && !encoding->isChecked());
    nodeIds->setChecked(true);
    QVERIFY(encoding->isEnabled() && !encoding->isChecked());

    QCheckBox* updates = box(dialog, QStringLiteral("Check for Updates"));
    updates->setChecked(false);
    QVERIFY(!interval(dialog)->isEnabled());
    updates->setChecked(true);
    QVERIFY(interval(dialog)->isEnabled());

    QCheckBox* documentation = box(dialog, QStringLiteral("Documentation enabled"));
    documentation->setChecked(true);
    QVERIFY(box(dialog, QStringLiteral("Table and List Support"))->isEnabled());
    QVERIFY(box(dialog, QStringLiteral("Disable Code Generation"))->isEnabled());
    documentation->setChecked(false);
    QVERIFY(!box(dialog, QStringLiteral("Table and List Support"))->isEnabled());

    QCheckBox* access = box(dialog, QStringLiteral("NodeAccessInfo enabled"));
    access->setChecked(true);
    QVERIFY(combo(dialog, 2)->isEnabled() && box(dialog, QStringLiteral("Add Default Roles"))->isEnabled());
    access->setChecked(false);
    QVERIFY(!combo(dialog, 2)->isEnabled() && !box(dialog, QStringLiteral("Add Default Roles"))->isEnabled());
    // Of all the switches toggled above only "NodeAccessInfo enabled" asks, and only when it is
    // turned on; turning it off adds nothing.
    QCOMPARE(recorder.asked.size(), 1);
}

void TestDialogEditSettings::warnings_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("title");
    QTest::newRow("access information") << "NodeAccessInfo enabled" << "NodeAccessInfo";
    QTest::newRow("extensions") << "User defined extensions enabled" << "User Defined Extensions";
    QTest::newRow("multiple namespaces") << "Support multiple namespaces in one XML file"
                                         << "NodeSet2 XML files with multiple namespaces";
}

void TestDialogEditSettings::warnings()
{
    QFETCH(QString, box);
    QFETCH(QString, title);
    AskRecorder recorder;
    DialogEditSettings dialog;
    // The fetched variable named box hides the helper function, so the leading :: is needed to
    // reach it.
    QCheckBox* check = ::box(dialog, box);
    check->setChecked(true);
    // Still one question after switching off, and a second after switching on again: the warning
    // comes at each activation, not once per dialog.
    check->setChecked(false);
    QCOMPARE(recorder.asked.size(), 1);
    check->setChecked(true);
    QCOMPARE(recorder.asked.size(), 2);
    for (const UserQuestion& question : std::as_const(recorder.asked)) {
        QCOMPARE(question.title, title);
        QCOMPARE(question.kind, QuestionKind::Warning);
        QCOMPARE(question.buttons, int(AskButton::Ok));
        // The text carries <br> as markup, so the question must not be flagged as plain text, or
        // the tag would be shown literally.
        QVERIFY(question.text.contains(QLatin1String("<br>")));
        QVERIFY(!question.plainText);
    }
}

void TestDialogEditSettings::extensionNamespace()
{
    AskRecorder recorder;
    {
        // Without a project the editor stays empty and off.
        DialogEditSettings dialog;
        box(dialog, QStringLiteral("User defined extensions enabled"))->setChecked(true);
        // The switch alone is not enough: the namespace belongs to a project, and none is set
        // here.
        QVERIFY(!dialog.findChild<DialogWidgetUrl*>()->isEnabled());
        dialog.accept();
    }
    // Declared ahead of the dialog, so it is destroyed after it and the registered pointer stays
    // valid for the dialog's whole life.
    ProjectModel project;
    project.setDefaultExtensionNamespace(QStringLiteral("urn:extensions:old"));
    ProjectModel::setCurrentProject(&project);
    DialogEditSettings dialog;
    DialogWidgetUrl* uri = dialog.findChild<DialogWidgetUrl*>();
    QCOMPARE(uri->text(), QStringLiteral("urn:extensions:old"));
    // The stored switch is on since the acceptance above.
    QVERIFY(uri->isEnabled());
    // Turning the switch off only disables the field. Its text is still handed to the project on
    // accept, which is why the new URI is expected there.
    box(dialog, QStringLiteral("User defined extensions enabled"))->setChecked(false);
    QVERIFY(!uri->isEnabled());
    uri->lineEdit()->setText(QStringLiteral("urn:extensions:new"));
    dialog.accept();
    QCOMPARE(project.defaultExtensionNamespace(), QStringLiteral("urn:extensions:new"));
}

void TestDialogEditSettings::invalidExtensionNamespaceIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("not a uri") << "not a uri" << false;
    // This text has no scheme, while the next row has a scheme with nothing after it; both halves
    // are required.
    QTest::newRow("a relative one") << "ext/" << false;
    QTest::newRow("a scheme alone") << "urn:" << false;
    QTest::newRow("a web address") << "http://example.org/Ext/" << true;
    QTest::newRow("a URN") << "urn:example:ext" << true;
    // An empty text is no error: it is accepted and leaves the project with an empty default
    // namespace.
    QTest::newRow("none") << "" << true;
}

// OK refuses what no project file could hold as a namespace, says why under
// the field and stores nothing, so that what the window reports as saved is
// what the dialog showed.
void TestDialogEditSettings::invalidExtensionNamespaceIsRefused()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    // The extension switch is on so that the field can be edited, and every page is stored as
    // collapsed so that the later expansion must come from the refusal.
    UserSettingsFile::write("[SimpleExtensionsView]\nEnabled=true\n[EditSettings]\nActiveTabs=false, false, false, "
                            "false, false\n");
    ProjectModel project;
    project.setDefaultExtensionNamespace(QStringLiteral("urn:extensions:old"));
    ProjectModel::setCurrentProject(&project);
    AskRecorder recorder;
    DialogEditSettings dialog;
    LumoToolBoxPage* modeling = dialog.toolBox()->page(4);
    QVERIFY(!modeling->isExpanded());
    // A valid change on another field. If it is missing from the file after a refusal, the check
    // ran before anything was stored.
    author(dialog, 0)->setText(QStringLiteral("Ada"));
    DialogWidgetUrl* uri = dialog.findChild<DialogWidgetUrl*>();
    QVERIFY(uri->isEnabled());
    uri->lineEdit()->setText(typed);
    auto* reason = dialog.findChild<QLabel*>(QStringLiteral("problems"));
    QVERIFY(reason);
    // The dialog is never shown, so isVisible() would be false in any case; isHidden() tells
    // whether the label itself is hidden.
    QVERIFY(reason->isHidden());
    dialog.accept();
    // A refused accept() leaves result() at its initial 0, the value of Rejected, so the
    // comparison is with Accepted in both cases.
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QVERIFY(recorder.asked.isEmpty());
    if (accepted) {
        QCOMPARE(project.defaultExtensionNamespace(), typed);
        QCOMPARE(openUserSettings()->value(QStringLiteral("Author/AuthorName")).toString(), QStringLiteral("Ada"));
        return;
    }
    QCOMPARE(reason->text(), QStringLiteral("The namespace URI \"%1\" is refused: it must be an absolute URI with a "
                                            "scheme, such as http://example.org/Model/ or urn:example:model.")
                                 .arg(typed));
    QVERIFY(!reason->isHidden());
    QVERIFY(modeling->isExpanded());
    // focusWidget() on the dialog names the child that would have the focus, which works without
    // an active window.
    QCOMPARE(dialog.focusWidget(), uri->lineEdit());
    QCOMPARE(project.defaultExtensionNamespace(), QStringLiteral("urn:extensions:old"));
    QVERIFY(!openUserSettings()->contains(QStringLiteral("Author/AuthorName")));
    // Mended, the reason goes, and OK takes it.
    uri->lineEdit()->setText(QStringLiteral("urn:example:ext"));
    // The edit itself hides the reason, before OK is pressed again.
    QVERIFY(reason->isHidden());
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(project.defaultExtensionNamespace(), QStringLiteral("urn:example:ext"));
}

void TestDialogEditSettings::sdkFolders_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("backslashes and a closing separator") << "C:\\x\\y\\" << "C:/x/y";
    // The double slash collapses, "sdk/.." cancels out and the closing slash goes, which leaves
    // /opt/zentrel.
    QTest::newRow("dots and doubled separators") << "/opt//sdk/../zentrel/" << "/opt/zentrel";
    // An empty field has to stay empty and must not turn into a path such as ".".
    QTest::newRow("empty") << "" << "";
}

void TestDialogEditSettings::sdkFolders()
{
    QFETCH(QString, typed);
    {
        DialogEditSettings dialog;
        QLineEdit* edit = sdk(dialog, 0)->lineEdit();
        edit->clear();
        // Sends real key events, so the text passes through the field as if typed. For the empty
        // row no key is sent, and the cleared field is what gets saved.
        QTest::keyClicks(edit, typed);
        dialog.accept();
    }
    const std::unique_ptr<QSettings> settings = openUserSettings();
    QTEST(settings->value(QStringLiteral("UASDKs/Cpp")).toString(), "stored");
}

// The test class is declared in this source file, so the moc output for it has to be included at
// the end, after the declaration.
QUORVELLE_TEST_MAIN(TestDialogEditSettings)
#include "tst_dialogeditsettings.moc"
