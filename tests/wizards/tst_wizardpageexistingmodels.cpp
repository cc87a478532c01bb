// The base-models page over a fixture models folder: its three kinds of
// rows, the offer of the models a ticked one needs, the dependency order,
// remembered and browsed models with their values, and the rebuild when the
// template set changes.

#include "askrecorder.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "formats/binary/binaryexporter.h"
#include "projectfixture.h"
#include "shippedmodels.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "wizardfixture.h"
#include "wizards/wizardmodelswidget.h"
#include "wizards/wizardpageexistingmodels.h"
#include "wizards/wizardproject.h"
#include "wizards/wizardwidgetmodel.h"
#include "wizards/wizardwidgettemplateset.h"
#include "wizards/wizardpagecode.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString baseUri = QStringLiteral("http://opcfoundation.org/UA/");
const QString diUri = QStringLiteral("http://opcfoundation.org/UA/DI/");
const QString machineryUri = QStringLiteral("http://opcfoundation.org/UA/Machinery/");

QStringList fileNames(const QList<WizardWidgetModel*>& rows)
{
    // Keeps the order of the rows, so a comparison checks the order as well; "mine/two.ua" gives
    // "two.ua".
    QStringList names;
    for (const WizardWidgetModel* row : rows)
        names.append(row->fileName().split(QLatin1Char('/')).last());
    return names;
}

WizardWidgetModel* rowOf(WizardPageExistingModels* page, const QString& fileName)
{
    for (WizardWidgetModel* row : page->rows()) {
        // The slash in front makes the whole name count: "one.xml" does not match a file called
        // "someone.xml". The first match wins.
        if (row->fileName().endsWith(QLatin1Char('/') + fileName))
            return row;
    }
    // Tests use the result without a check, so they may ask only for rows they know to be shown.
    return nullptr;
}

// A tick as the user gives it: the release of the check box.
void tick(WizardWidgetModel* row)
{
    // A click toggles, so a second call unticks the row, as requiredModels() does at its end. It
    // also runs the check for needed models, which may ask a question; have a recorder ready.
    QTest::mouseClick(row->checkBox(), Qt::LeftButton);
}

} // namespace

// The cases share one WizardProgram, so files put into its "mine" folder stay for later cases,
// while the user's settings are removed before each. A case walks a wizard to the base-models page
// with a set chosen for its standard models, then works on the rows through clicks or setters.
// What the page remembers is read from the settings after the wizard has been destroyed.
class TestWizardPageExistingModels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void standardRows();
    void missingStandardModel();
    void requiredModels_data();
    void requiredModels();
    void dependencyOrder();
    void rememberedModels_data();
    void rememberedModels();
    void browsedModels();
    void rebuildOnOtherSet();

private:
    // Made once in initTestCase(); helpers that copy into it must allow for files that are already
    // there.
    std::unique_ptr<WizardProgram> m_program;
    // DI in the binary format, the source of the .ua files that rememberedModels() sets up.
    QString m_diBinary;
};

void TestWizardPageExistingModels::initTestCase()
{
    // Before anything else, so that the settings removed in init() are the isolated ones.
    QVERIFY(UserSettingsFile::isolate());
    m_program = std::make_unique<WizardProgram>();
    QVERIFY(m_program->isValid());
    // The base model goes in before DI, which builds on it.
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"))));
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("DI/Opc.Ua.Di.NodeSet2.xml"))));
    m_diBinary = m_program->path(QStringLiteral("mine/di.ua"));
    QVERIFY(QDir().mkpath(m_program->path(QStringLiteral("mine"))));
    BinaryExporter exporter;
    // Writes only the DI namespace, out of the two that are loaded.
    QVERIFY(exporter.exportModel(m_diBinary, diUri));
    // The exports needed the models in memory; the cases start without them, and standardRows()
    // checks that the count is still 0.
    ProjectFixture::reset();
}

void TestWizardPageExistingModels::init()
{
    // Remembered models would add rows to the page and remembered values would fill them, so each
    // case and data row begins without any.
    UserSettingsFile::remove();
}

void TestWizardPageExistingModels::cleanup()
{
    ProjectFixture::reset();
}

void TestWizardPageExistingModels::standardRows()
{
    AskRecorder recorder;
    WizardProject wizard;
    // "Full" lists more than can be shown, so one walk covers entries that are left out as well as
    // the rows.
    walkToPage(wizard, *m_program, QStringLiteral("Full"), WizardProject::ExistingModelsPage);
    WizardPageExistingModels* page = wizard.existingModelsPage();
    QCOMPARE(page->title(), QStringLiteral("Choose Base Models"));
    // Not shown: the missing PLCopen file (silently) and the entry that is no
    // model file; the folder's base model and DI are the standard rows.
    QCOMPARE(fileNames(page->rows()),
             (QStringList{"Opc.Ua.NodeSet2.xml", "Opc.Ua.Di.NodeSet2.xml", "Opc.Ua.Machinery.NodeSet2.xml"}));
    // Passing the recorded lines makes a failure show which message came up.
    QVERIFY2(recorder.asked.isEmpty(), qPrintable(recorder.lines().join(QLatin1Char('\n'))));

    WizardWidgetModel* base = page->rows().at(0);
    // A model the set requires: ticked, its values given, and the row disabled so the user cannot
    // take it away.
    QVERIFY(base->isChecked());
    QVERIFY(base->isFixed());
    QVERIFY(!base->isEnabled());
    QCOMPARE(base->namespaceUri(), baseUri);
    // The options that name model variables; Unknown names none.
    QCOMPARE(base->variableValues(),
             (QMap<QString, QString>{{"Prefix", "Ua"}, {"Flag", "true"}, {"Mode", "A"}, {"Count", "0"}}));
    WizardWidgetModel* di = page->rows().at(1);
    QVERIFY(!di->isChecked());
    // Fixed here speaks of the values, not the tick: the box can be used, while the editors stay
    // disabled because the set provides what they show.
    QVERIFY(di->isFixed());
    QVERIFY(di->isEnabled());
    QVERIFY(di->checkBox()->isEnabled());
    for (QWidget* editor : di->editors())
        QVERIFY(!editor->isEnabled());
    QCOMPARE(di->variableValue(QStringLiteral("Prefix")), QStringLiteral("Di"));
    QCOMPARE(di->variableValue(QStringLiteral("Mode")), QStringLiteral("B"));
    WizardWidgetModel* machinery = page->rows().at(2);
    QVERIFY(!machinery->isChecked());
    // Found in the models folder but not among the set's standard models, so its values are left
    // to the user.
    QVERIFY(!machinery->isFixed());
    QCOMPARE(machinery->namespaceUri(), machineryUri);
    QStringList required = machinery->requiredNamespaceUris();
    // The order of the required URIs is no part of the check; sorted, the base URI comes first,
    // being the beginning of the DI one.
    required.sort();
    QCOMPARE(required, (QStringList{baseUri, diUri}));

    QCOMPARE(page->selectedModels(), (QList<WizardWidgetModel*>{base}));
    QCOMPARE(page->selectedAdditionalCount(), 0);
    tick(machinery);
    // The base model is ticked already, so the one question is about DI.
    QCOMPARE(recorder.asked.size(), 1);
    // DI, a standard model, counts as none.
    QCOMPARE(page->selectedAdditionalCount(), 1);
    // DI was never clicked: it got selected through the question that ticking Machinery raised.
    QVERIFY(wizard.isNamespaceUriSelected(diUri));
    // The comparison respects case: "/UA/di/" is another namespace than "/UA/DI/".
    QVERIFY(!wizard.isNamespaceUriSelected(QStringLiteral("http://opcfoundation.org/UA/di/")));
    // Nothing is imported while the page is built.
    QCOMPARE(namespaceCount(), 0);
}

void TestWizardPageExistingModels::missingStandardModel()
{
    AskRecorder recorder;
    WizardProject wizard;
    walkToPage(wizard, *m_program, QStringLiteral("Missing"), WizardProject::ExistingModelsPage);
    const QString gone = m_program->modelsFolder() + QStringLiteral("/Gone.NodeSet2.xml");
    // Exactly one message, with the full path, raised while the page is filled; a missing standard
    // model does not stop the wizard from reaching it.
    QCOMPARE(recorder.lines(), QStringList{QStringLiteral("Missing Model|The model %1 does not exist||400").arg(gone)});
    QCOMPARE(fileNames(wizard.existingModelsPage()->rows()),
             (QStringList{"Opc.Ua.NodeSet2.xml", "Opc.Ua.Di.NodeSet2.xml", "Opc.Ua.Machinery.NodeSet2.xml"}));
}

void TestWizardPageExistingModels::requiredModels_data()
{
    QTest::addColumn<int>("answer");
    // The rows expected to be ticked once the question has been answered, in the order that
    // selectedModels() gives them.
    QTest::addColumn<QStringList>("ticked");
    QTest::newRow("yes") << int(AskButton::Yes)
                         << QStringList{"Opc.Ua.NodeSet2.xml", "Opc.Ua.Di.NodeSet2.xml", "Opc.Ua.Machinery.NodeSet2.xml"};
    QTest::newRow("no") << int(AskButton::No) << QStringList{"Opc.Ua.Machinery.NodeSet2.xml"};
}

void TestWizardPageExistingModels::requiredModels()
{
    QFETCH(int, answer);
    QFETCH(QStringList, ticked);
    AskRecorder recorder;
    // Set before the click, as the question comes up while the click is handled.
    recorder.answers = {answer};
    WizardProject wizard;
    walkToPage(wizard, *m_program, QStringLiteral("NoStandard"), WizardProject::ExistingModelsPage);
    WizardPageExistingModels* page = wizard.existingModelsPage();
    // The same three files as with the other sets, but none of them ticked or given values by the
    // set.
    QCOMPARE(page->rows().size(), 3);
    tick(rowOf(page, QStringLiteral("Opc.Ua.Machinery.NodeSet2.xml")));
    QCOMPARE(recorder.lines(),
             QStringList{"Warning|The selected model is based on more models|Do you want to select them?|14000"});
    // With "yes" the base model and DI come first although Machinery was ticked before them: the
    // selection is sorted by dependency.
    QCOMPARE(fileNames(page->selectedModels()), ticked);
    // A ticked row needs its String variable; the checks themselves only
    // advise.
    QVERIFY(!page->isComplete());
    // Prefix is empty in this set, and one ticked row without it keeps the page incomplete. With
    // "yes" three rows have to be filled, with "no" just one.
    for (WizardWidgetModel* row : page->selectedModels())
        row->setVariableValue(QStringLiteral("Prefix"), QStringLiteral("P"));
    // Holds for "no" too, where Machinery is selected without the models it needs.
    QVERIFY(page->isComplete());
    // Unticking runs no check.
    tick(rowOf(page, QStringLiteral("Opc.Ua.Machinery.NodeSet2.xml")));
    // Still the one question from the first tick.
    QCOMPARE(recorder.asked.size(), 1);
}

void TestWizardPageExistingModels::dependencyOrder()
{
    WizardProject wizard;
    walkToPage(wizard, *m_program, QStringLiteral("NoStandard"), WizardProject::ExistingModelsPage);
    WizardPageExistingModels* page = wizard.existingModelsPage();
    WizardWidgetModel* base = rowOf(page, QStringLiteral("Opc.Ua.NodeSet2.xml"));
    WizardWidgetModel* di = rowOf(page, QStringLiteral("Opc.Ua.Di.NodeSet2.xml"));
    WizardWidgetModel* machinery = rowOf(page, QStringLiteral("Opc.Ua.Machinery.NodeSet2.xml"));
    // The only valid order: DI needs the base model, and Machinery needs both.
    const QList<WizardWidgetModel*> expected{base, di, machinery};
    // Fully reversed, already sorted, and mixed: a sort that only turns the list round, or leaves
    // it alone, fails on one of them.
    for (const QList<WizardWidgetModel*>& order :
         {QList<WizardWidgetModel*>{machinery, di, base}, QList<WizardWidgetModel*>{base, di, machinery},
          QList<WizardWidgetModel*>{di, machinery, base}}) {
        // The sort works in place and the loop variable is const, so it gets a copy.
        QList<WizardWidgetModel*> sorted = order;
        WizardPageExistingModels::sortByDependencies(sorted);
        QCOMPARE(sorted, expected);
    }
    // Set from the code and not by click, in the reverse order, so that the sorting shows in the
    // result.
    for (WizardWidgetModel* row : {machinery, di, base})
        row->setChecked(true);
    QCOMPARE(page->selectedModels(), expected);
    QStringList missing;
    QVERIFY(page->checkSelection(missing));
    QVERIFY(missing.isEmpty());
    // Machinery stays ticked and the base model is still there, so DI is the one URI reported.
    di->setChecked(false);
    QVERIFY(!page->checkSelection(missing));
    QCOMPARE(missing, QStringList{diUri});
}

void TestWizardPageExistingModels::rememberedModels_data()
{
    // Text rather than a number, so that an empty value can mean that the setting is not written
    // at all; "0" is written and lifts the limit.
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QStringList>("shown");
    // Five existing models (one unreadable), one deleted: the first three
    // readable ones; the deleted one is dropped, the rest stay remembered.
    QTest::newRow("default limit") << "" << QStringList{"one.xml", "two.ua", "four.ua"};
    QTest::newRow("limit one") << "1" << QStringList{"one.xml"};
    QTest::newRow("no limit") << "0" << QStringList{"one.xml", "two.ua", "four.ua", "five.ua"};
}

void TestWizardPageExistingModels::rememberedModels()
{
    QFETCH(QString, limit);
    QFETCH(QStringList, shown);
    const QString mine = m_program->path(QStringLiteral("mine"));
    // The folder outlives a data row and QFile::copy() does not overwrite, so from the second row
    // on it fails and the existing file has to do.
    QVERIFY(QFile::copy(m_program->modelsFolder() + QStringLiteral("/Opc.Ua.Di.NodeSet2.xml"),
                        mine + QStringLiteral("/one.xml"))
            || QFileInfo::exists(mine + QStringLiteral("/one.xml")));
    for (const char* name : {"two.ua", "four.ua", "five.ua"}) {
        const QString copy = mine + QLatin1Char('/') + QLatin1String(name);
        QVERIFY(QFileInfo::exists(copy) || QFile::copy(m_diBinary, copy));
    }
    // Has the right ending but cannot be read as a model. It is passed over and takes no place in
    // the limit: with the default, four.ua still comes up as the third row.
    QVERIFY(WizardFixture::writeText(mine + QStringLiteral("/three.ua"), "not a model file"));
    // The order matters: gone.ua stands right behind the first readable model, so "limit one"
    // stops before reaching it.
    const QStringList remembered{mine + "/one.xml",  mine + "/gone.ua",  mine + "/two.ua", mine + "/three.ua",
                                 mine + "/four.ua", mine + "/five.ua", mine + "/notes.txt"};
    {
        // Kept in a block of its own, so the settings are done with before the wizard opens them.
        const auto settings = openUserSettings();
        settings->setValue(QStringLiteral("LastUserDefinedModels"), remembered);
        // For the default case the key stays absent, which is not the same as storing 0.
        if (!limit.isEmpty())
            settings->setValue(QStringLiteral("Wizard/MaxAdditionalModels"), limit.toInt());
        // Values for a remembered row: missing names become empty.
        settings->setValue(QStringLiteral("ModelVariables"),
                           QVariantMap{{mine + "/two.ua", QVariantMap{{QStringLiteral("Prefix"), QStringLiteral("Two")}}},
                                       {m_program->modelsFolder() + "/Opc.Ua.Di.NodeSet2.xml",
                                        QVariantMap{{QStringLiteral("Prefix"), QStringLiteral("Folder")}}}});
    }
    {
        // The block destroys the wizard before the stored list is compared.
        WizardProject wizard;
        walkToPage(wizard, *m_program, QStringLiteral("NoStandard"), WizardProject::ExistingModelsPage);
        WizardPageExistingModels* page = wizard.existingModelsPage();
        // The first three rows are those of the models folder; the remembered ones follow.
        QStringList additional = fileNames(page->rows()).mid(3);
        QCOMPARE(additional, shown);
        // The property marks rows that were added beyond the folder's own.
        for (WizardWidgetModel* row : page->rows().mid(3))
            QCOMPARE(row->property("AdditionalAdded").toBool(), true);
        // Remembered values also reach a row of the models folder, as this set gives DI none of
        // its own.
        QCOMPARE(rowOf(page, QStringLiteral("Opc.Ua.Di.NodeSet2.xml"))->variableValue(QStringLiteral("Prefix")),
                 QStringLiteral("Folder"));
        // With "limit one" the row is not shown, and rowOf() would return null.
        if (shown.contains(QStringLiteral("two.ua")))
            QCOMPARE(rowOf(page, QStringLiteral("two.ua"))->variableValue(QStringLiteral("Prefix")),
                     QStringLiteral("Two"));
        // Nothing was stored for this file, so its value is empty and not taken from another row.
        QCOMPARE(rowOf(page, QStringLiteral("one.xml"))->variableValue(QStringLiteral("Prefix")), QString());
    }
    QStringList stored = remembered;
    // With the default limit and with none the page gets past gone.ua, finds it missing and drops
    // it. With "limit one" it stops at one.xml, so the later entries, gone.ua among them, stay
    // unexamined and are kept.
    if (shown.size() > 1)
        stored.removeAll(mine + "/gone.ua");
    // A model shown from an XML file is stored under its binary name. Index 0 is right in both
    // cases, because gone.ua stood behind it.
    stored.replace(0, mine + "/one.ua");
    QCOMPARE(openUserSettings()->value(QStringLiteral("LastUserDefinedModels")).toStringList(), stored);
}

void TestWizardPageExistingModels::browsedModels()
{
    AskRecorder recorder;
    const QString mine = m_program->path(QStringLiteral("mine"));
    const QString browsed = mine + QStringLiteral("/browsed.xml");
    QVERIFY(QFileInfo::exists(browsed) || QFile::copy(shippedModelFile(QStringLiteral("Machinery/Opc.Ua.Machinery.NodeSet2.xml")), browsed));
    {
        WizardProject wizard;
        walkToPage(wizard, *m_program, QStringLiteral("Simple"), WizardProject::ExistingModelsPage);
        WizardPageExistingModels* page = wizard.existingModelsPage();
        // Created before the first click, so the later count of 1 also shows that the cancelled
        // dialog sent no signal.
        QSignalSpy complete(page, &QWizardPage::completeChanged);
        // One answer for each find() below, in this order: a cancelled dialog, the model, the same
        // model again, a file that the page refuses, and notes.txt. A click added or removed
        // shifts all the answers after it.
        FileDialogScript script({QString(), browsed, browsed,
                                 WizardFixture::dataFile(QStringLiteral("models/twonamespaces.xml")),
                                 mine + QStringLiteral("/notes.txt")});
        const auto find = [page] { QTest::mouseClick(page->findButton(), Qt::LeftButton); };
        find();
        // An empty file name is a cancelled dialog and adds no row.
        QCOMPARE(page->rows().size(), 3);
        QCOMPARE(script.requests().first().caption, QStringLiteral("Add Information Model"));
        QCOMPARE(script.requests().first().filter,
                 QStringLiteral("Information Model (*.ua);;Information Model (*.xml)"));
        // With nothing remembered there is no folder to start from.
        QVERIFY(script.requests().first().startPath.isEmpty());

        // Browsed: ticked, remembered first; its needs are offered (DI, No).
        recorder.answers = {AskButton::No};
        find();
        QCOMPARE(page->rows().size(), 4);
        // Browsed models are appended, whatever they depend on.
        WizardWidgetModel* row = page->rows().last();
        QVERIFY(row->isChecked());
        QCOMPARE(row->namespaceUri(), machineryUri);
        // Listed under its XML name while the page is open; the binary name appears only in the
        // stored list.
        QCOMPARE(page->userModels().first(), browsed);
        QCOMPARE(recorder.asked.size(), 1);
        QCOMPARE(complete.size(), 1);
        // The request behind the second click: the cancelled first one left no folder to reopen.
        QCOMPARE(script.requests().at(1).startPath, QString());
        // The same file again adds nothing; the dialog opens in its folder.
        find();
        QCOMPARE(page->rows().size(), 4);
        // The third request starts in the folder of the model picked by the second.
        QCOMPARE(script.requests().at(2).startPath, mine);
        // Removes the question about DI, so that the refusal is compared alone.
        recorder.asked.clear();
        find();
        QCOMPARE(recorder.lines(),
                 QStringList{"Invalid Input|Chosen model file is not a valid input file for the Quorvelle.||400"});
        find();
        QCOMPARE(page->rows().size(), 4);

        // Removed through its menu: gone from the page and from what is
        // remembered.
        QVERIFY(rightClickMenu(*page->modelsWidget(), row->namespaceField(), QPoint(5, 5)));
        QCOMPARE(page->rows().size(), 3);
        QVERIFY(!page->userModels().contains(browsed));
    }
    // Read after the wizard is gone, to see that the removed model was not stored on its way out.
    QVERIFY(!openUserSettings()->value(QStringLiteral("LastUserDefinedModels")).toStringList().contains(browsed));

    // Browsed again and kept: remembered with its binary name.
    {
        WizardProject wizard;
        walkToPage(wizard, *m_program, QStringLiteral("Simple"), WizardProject::ExistingModelsPage);
        FileDialogScript script({browsed});
        // Adding the model to a new page raises the same question about DI again.
        recorder.answers = {AskButton::No};
        QTest::mouseClick(wizard.existingModelsPage()->findButton(), Qt::LeftButton);
    }
    // Stored although the wizard was only destroyed, not finished, and placed first in the list as
    // the latest one browsed.
    QCOMPARE(openUserSettings()->value(QStringLiteral("LastUserDefinedModels")).toStringList().first(),
             mine + QStringLiteral("/browsed.ua"));
}

void TestWizardPageExistingModels::rebuildOnOtherSet()
{
    WizardProject wizard;
    walkToPage(wizard, *m_program, QStringLiteral("NoStandard"), WizardProject::ExistingModelsPage);
    WizardPageExistingModels* page = wizard.existingModelsPage();
    // The pointer is used across Back and Next below, which works only as long as the same set
    // keeps its rows.
    WizardWidgetModel* di = rowOf(page, QStringLiteral("Opc.Ua.Di.NodeSet2.xml"));
    di->setChecked(true);
    di->setVariableValue(QStringLiteral("Prefix"), QStringLiteral("Kept"));
    // The same set again keeps ticks and values.
    QVERIFY(pressWizardButton(wizard, QWizard::BackButton));
    // Entering the page again with an unchanged set must not rebuild it: the checks below go
    // through the same row object.
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    QCOMPARE(page->rows().size(), 3);
    QVERIFY(di->isChecked());
    QCOMPARE(di->variableValue(QStringLiteral("Prefix")), QStringLiteral("Kept"));
    // Another set rebuilds the list.
    QVERIFY(pressWizardButton(wizard, QWizard::BackButton));
    // Back has led to the page with the set chooser; the new choice takes effect on the
    // base-models page at the next Next.
    QVERIFY(chooseTemplateFolder(wizard.codePage()->chooser(), QStringLiteral("Simple")));
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    QCOMPARE(fileNames(page->rows()),
             (QStringList{"Opc.Ua.NodeSet2.xml", "Opc.Ua.Di.NodeSet2.xml", "Opc.Ua.Machinery.NodeSet2.xml"}));
    // "Simple" makes the base model a standard one, while it was an ordinary row under
    // "NoStandard".
    QVERIFY(page->rows().first()->isFixed());
    // Looked up afresh, since the old `di` row belonged to the list that was replaced.
    QVERIFY(!rowOf(page, QStringLiteral("Opc.Ua.Di.NodeSet2.xml"))->isChecked());
    // The value "Kept" is gone together with the old rows.
    QVERIFY(page->modelVariables().isEmpty());
}

QUORVELLE_TEST_MAIN(TestWizardPageExistingModels)
#include "tst_wizardpageexistingmodels.moc"
