// Model rows and the list of them: the URIs read from model files without
// importing them, the variable editors and their value texts, completeness,
// the row's signals and the removal of additional rows.

#include "askrecorder.h"
#include "core/model/noderegistry.h"
#include "core/values/namespacetable.h"
#include "formats/binary/binaryexporter.h"
#include "projectfixture.h"
#include "shippedmodels.h"
#include "testmain.h"
#include "wizardfixture.h"
#include "wizards/wizardmodelswidget.h"
#include "wizards/wizardwidgetmodel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString baseUri = QStringLiteral("http://opcfoundation.org/UA/");
const QString diUri = QStringLiteral("http://opcfoundation.org/UA/DI/");

// Builds the tool tip from the name, such as "Prefix tip", which stringEditorRefuses looks for in
// the editor's help text.
TemplateVariable variable(const QString& name, TemplateVariableType type, const QStringList& choices = {},
                          const QString& label = QString())
{
    TemplateVariable result(name, type);
    result.setChoices(choices);
    result.setLabel(label);
    result.setToolTip(name + QStringLiteral(" tip"));
    return result;
}

QList<TemplateVariable> allKinds()
{
    // The order is part of the tests, which reach the editors by index: 0 is Prefix, 1 Flag, 2
    // Mode and 3 Count.
    return {variable(QStringLiteral("Prefix"), TemplateVariableType::String),
            variable(QStringLiteral("Flag"), TemplateVariableType::Bool),
            variable(QStringLiteral("Mode"), TemplateVariableType::Radio, {"A", "B", "C"}),
            variable(QStringLiteral("Count"), TemplateVariableType::UInt8)};
}

} // namespace

// Tests single model rows and the list that holds them, without a wizard around them. initTestCase
// prepares a folder with a binary DI file and a damaged file, then clears the imported models.
// From there on the tests create rows directly, set files or values and compare the row's texts,
// signals and widths. The namespace count has to stay 0 throughout the file tests, since a row may
// read a model's URIs but not import it.
class TestWizardWidgetModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void setFileName_data();
    void setFileName();
    void truncatedFiles();
    void variableValues_data();
    void variableValues();
    void completeness();
    void signalsOfTheTick();
    void stringEditorRefuses();
    void fixedAndNoCheck();
    void widths();
    void removeAdditionalRow();

private:
    // Deleted with all its files when the test object goes.
    QTemporaryDir m_folder;
    QString m_diBinary;
};

void TestWizardWidgetModel::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // DI as a binary file of its own, written from an import.
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"))));
    // DI needs the base namespace, so it is imported second.
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("DI/Opc.Ua.Di.NodeSet2.xml"))));
    m_diBinary = m_folder.filePath(QStringLiteral("Opc.Ua.Di.NodeSet2.ua"));
    BinaryExporter exporter;
    QVERIFY(exporter.exportModel(m_diBinary, diUri));
    ProjectFixture::reset();
    // The starting point for the later checks: a count above 0 after this can only come from a row
    // that imported something.
    QCOMPARE(namespaceCount(), 0);
    // The suffix says binary model but the content is plain text, which gives the "damaged header"
    // case.
    QVERIFY(WizardFixture::writeText(m_folder.filePath(QStringLiteral("damaged.ua")), "no model file here"));
}

void TestWizardWidgetModel::setFileName_data()
{
    // "<folder>" in a file name is replaced by the temporary folder in the test. An empty message
    // means that the user must not be asked anything; otherwise %1 takes the file's path.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QStringList>("required");
    QTest::addColumn<QString>("message");

    QTest::newRow("DI as XML") << shippedModelFile(QStringLiteral("DI/Opc.Ua.Di.NodeSet2.xml")) << true << diUri
                               << QStringList{baseUri} << "";
    QTest::newRow("DI as binary") << QStringLiteral("<folder>/Opc.Ua.Di.NodeSet2.ua") << true << diUri
                                  << QStringList{baseUri} << "";
    // Known by its name: the file is never opened.
    QTest::newRow("base model, missing") << QStringLiteral("/nowhere/Opc.Ua.NodeSet2.xml") << true << baseUri
                                         << QStringList() << "";
    // A row stands for one namespace, so a file that defines two is refused with a message and the
    // URI stays empty.
    QTest::newRow("two namespaces") << WizardFixture::dataFile(QStringLiteral("models/twonamespaces.xml")) << false
                                    << "" << QStringList() << "File %1 is defining more than one namespace.";
    // Refused without a message, unlike the unreadable files below: the row returns false and asks
    // nothing.
    QTest::newRow("damaged header") << QStringLiteral("<folder>/damaged.ua") << false << "" << QStringList() << "";
    QTest::newRow("no model file") << QStringLiteral("<folder>/notes.txt") << false << "" << QStringList()
                                   << "Could not read file %1";
    // This file is never written, so the read itself fails and the user is told.
    QTest::newRow("missing binary") << QStringLiteral("<folder>/missing.ua") << false << "" << QStringList()
                                    << "Could not read file %1";
}

void TestWizardWidgetModel::setFileName()
{
    QFETCH(QString, file);
    QFETCH(bool, ok);
    QFETCH(QString, uri);
    QFETCH(QStringList, required);
    QFETCH(QString, message);
    file.replace(QStringLiteral("<folder>"), m_folder.path());

    // Stands before the row, so that a message raised by setFileName is recorded.
    AskRecorder recorder;
    WizardWidgetModel row(allKinds());
    QCOMPARE(row.setFileName(file), ok);
    // The path and the shown name are kept even when the file is refused; only the URIs stay
    // empty.
    QCOMPARE(row.fileName(), file);
    QCOMPARE(row.nameField()->text(), file.split(QLatin1Char('/')).last());
    QCOMPARE(row.namespaceUri(), uri);
    QCOMPARE(row.requiredNamespaceUris(), required);
    if (message.isEmpty()) {
        // On failure the recorded questions are printed, which tells what was asked unexpectedly.
        QVERIFY2(recorder.asked.isEmpty(), qPrintable(recorder.lines().join(QLatin1Char('\n'))));
    } else {
        QCOMPARE(recorder.asked.size(), 1);
        QCOMPARE(recorder.asked.first().title, QStringLiteral("Invalid File"));
        QCOMPARE(recorder.asked.first().text, message.arg(file));
    }
    if (ok) {
        // One heading line, then one line for each required URI. For DI that is the heading and
        // the base URI; for the base model the heading stands alone.
        QString toolTip = QStringLiteral("Namespace URIs needed for this model:");
        for (const QString& needed : required)
            toolTip += QLatin1Char('\n') + needed;
        QCOMPARE(row.toolTip(), toolTip);
    }
    // Reading URIs imports nothing.
    QCOMPARE(namespaceCount(), 0);
}

// Cuts each file at many lengths and lets a new row read the result. A cut may be refused or
// accepted, but an accepted one must give the complete DI URI and not a part of it.
void TestWizardWidgetModel::truncatedFiles()
{
    // Every cut of DI's binary file and of its XML header reads without
    // harm: either nothing, or DI itself.
    AskRecorder recorder;
    const QString xml = shippedModelFile(QStringLiteral("DI/Opc.Ua.Di.NodeSet2.xml"));
    for (const QString& source : {m_diBinary, xml}) {
        const QByteArray whole = ProjectFixture::fileContents(source);
        // The cut file keeps the suffix of its source, "cut.ua" or "cut.xml", so it is offered as
        // the same kind of file.
        const QString cut = m_folder.filePath(QStringLiteral("cut.") + QFileInfo(source).suffix());
        // The binary file is cut over its whole length, the XML file only within its first 4096
        // bytes.
        const qsizetype limit = source == xml ? qsizetype(4096) : whole.size();
        // Takes about 97 steps whatever the size: for 4096 the step is 42, giving the lengths 0,
        // 42 and so on up to 4074. The lower limit of 1 keeps the loop moving when a file is
        // shorter than 97 bytes.
        for (qsizetype length = 0; length < limit; length += qMax<qsizetype>(1, limit / 97)) {
            QVERIFY(WizardFixture::writeText(cut, whole.left(length)));
            // A new row for each cut, so that no URI from an earlier length can be left in it.
            WizardWidgetModel row(allKinds());
            if (row.setFileName(cut))
                QCOMPARE(row.namespaceUri(), diUri);
        }
    }
    QCOMPARE(namespaceCount(), 0);
}

void TestWizardWidgetModel::variableValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("string") << "Prefix" << "My_Model1" << "My_Model1";
    QTest::newRow("bool true") << "Flag" << "true" << "true";
    // As on the project page, only the exact lower-case "true" ticks the box.
    QTest::newRow("bool capital True") << "Flag" << "True" << "false";
    QTest::newRow("radio choice") << "Mode" << "C" << "C";
    // An unknown choice clears the selection and doesn't fall back to "A". The next row shows that
    // the comparison respects case: "b" is not "B".
    QTest::newRow("radio not a choice") << "Mode" << "D" << "";
    QTest::newRow("radio other case") << "Mode" << "b" << "";
    QTest::newRow("uint8") << "Count" << "42" << "42";
    QTest::newRow("uint8 not a number") << "Count" << "x" << "0";
    // Cut down to the editor's limit of 127.
    QTest::newRow("uint8 above the range") << "Count" << "200" << "127";
    // A name without an editor is ignored: setting it has no effect and reading it gives an empty
    // text.
    QTest::newRow("unknown name") << "Other" << "1" << "";
}

void TestWizardWidgetModel::variableValues()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    WizardWidgetModel row(allKinds());
    // Starting values: an empty text, unchecked, the first choice, 0.
    const QMap<QString, QString> initial{{"Prefix", ""}, {"Flag", "false"}, {"Mode", "A"}, {"Count", "0"}};
    QCOMPARE(row.variableValues(), initial);
    row.setVariableValue(name, value);
    QCOMPARE(row.variableValue(name), expected);
    // An empty value must come from a box with nothing selected, index -1, and not from a box
    // still standing on "A".
    if (name == QLatin1String("Mode") && expected.isEmpty())
        QCOMPARE(qobject_cast<QComboBox*>(row.editors().at(2))->currentIndex(), -1);
    QMap<QString, QString> values = initial;
    // Only the changed variable may differ from the starting values. The check for the name
    // matters, because writing with [] would add "Other" to the expected map.
    if (values.contains(name))
        values[name] = expected;
    QCOMPARE(row.variableValues(), values);
}

void TestWizardWidgetModel::completeness()
{
    WizardWidgetModel row(allKinds());
    // A row without a tick counts as complete even though its Prefix is empty. Once ticked, it
    // needs a text there.
    QVERIFY(row.isComplete());
    row.setChecked(true);
    QVERIFY(!row.isComplete());
    row.setVariableValue(QStringLiteral("Prefix"), QStringLiteral("p"));
    QVERIFY(row.isComplete());

    // Only String variables can hold a row back. Here Mode has no choices at all and the ticked
    // row is complete all the same.
    WizardWidgetModel noString({variable(QStringLiteral("Flag"), TemplateVariableType::Bool),
                                variable(QStringLiteral("Mode"), TemplateVariableType::Radio)});
    noString.setChecked(true);
    QVERIFY(noString.isComplete());
}

void TestWizardWidgetModel::signalsOfTheTick()
{
    WizardWidgetModel row(allKinds());
    row.show();
    // The first signal reports every click on the tick, the second only a click that sets it. Two
    // clicks therefore give counts of 2 and 1.
    QSignalSpy changed(&row, &WizardWidgetModel::sigChanged);
    QSignalSpy selected(&row, &WizardWidgetModel::sigNowSelcted);
    QTest::mouseClick(row.checkBox(), Qt::LeftButton);
    QVERIFY(row.isChecked());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(selected.size(), 1);
    QTest::mouseClick(row.checkBox(), Qt::LeftButton);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(selected.size(), 1);
    // Setting the tick from code says nothing; a typed String value does,
    // the other editors do not.
    row.setChecked(true);
    QCOMPARE(changed.size(), 2);
    // One key means one signal, which takes the count from 2 to 3.
    QTest::keyClicks(qobject_cast<QLineEdit*>(row.editors().at(0)), QStringLiteral("a"));
    QCOMPARE(changed.size(), 3);
    // The click on Flag and the new number in Count must leave the count at 3.
    QTest::mouseClick(row.editors().at(1), Qt::LeftButton);
    qobject_cast<QSpinBox*>(row.editors().at(3))->setValue(5);
    QCOMPARE(changed.size(), 3);
}

void TestWizardWidgetModel::stringEditorRefuses()
{
    WizardWidgetModel row(allKinds());
    auto* edit = qobject_cast<QLineEdit*>(row.editors().at(0));
    QVERIFY(edit);
    // The text is typed key by key, and each unfit key is dropped: "1" because a digit can't come
    // first, then "-" and the space. The later "2" is accepted since letters stand before it,
    // which leaves "ab_2c".
    QTest::keyClicks(edit, QStringLiteral("1a-b_2 c"));
    QCOMPARE(edit->text(), QStringLiteral("ab_2c"));
    QCOMPARE(edit->whatsThis(), QStringLiteral("Prefix tip"));
}

void TestWizardWidgetModel::fixedAndNoCheck()
{
    WizardWidgetModel row(allKinds());
    // A new row starts with its name field disabled, yet setFixed(false) enables it further down.
    // Calling it is therefore not the same as leaving a new row alone.
    QVERIFY(!row.nameField()->isEnabled());
    row.setFixed(true);
    QVERIFY(row.isFixed());
    QVERIFY(!row.namespaceField()->isEnabled());
    for (QWidget* editor : row.editors())
        QVERIFY(!editor->isEnabled());
    // Fixing locks the values but not the tick, so the user can still choose the row or leave it
    // out.
    QVERIFY(row.checkBox()->isEnabled());
    row.setFixed(false);
    QVERIFY(row.nameField()->isEnabled());
    for (QWidget* editor : row.editors())
        QVERIFY(editor->isEnabled());

    // The opposite case: the user can't change the tick, but setChecked from code still works.
    WizardWidgetModelNoCheck fixedTick(allKinds());
    QVERIFY(!fixedTick.checkBox()->isEnabled());
    fixedTick.setChecked(true);
    QVERIFY(fixedTick.isChecked());
}

void TestWizardWidgetModel::widths()
{
    const QString longLabel = QStringLiteral("A label far longer than the narrowest column of the list can hold");
    const QList<TemplateVariable> variables{variable(QStringLiteral("Short"), TemplateVariableType::String),
                                            variable(QStringLiteral("Long"), TemplateVariableType::Bool, {}, longLabel)};
    // The list and the row get the same variables, because the list's header labels and the row's
    // editors have to form matching columns.
    WizardModelsWidget list(variables);
    auto* row = new WizardWidgetModel(variables);
    list.addModel(row);
    const QList<QLabel*> labels = list.findChildren<QLabel*>();
    // Two more labels than variables; those of the variables come last, so last() is the label of
    // "Long".
    QCOMPARE(labels.size(), 4);
    for (const QLabel* label : labels) {
        // Equal limits mean a fixed width, which keeps the columns from drifting apart when the
        // list is resized.
        QCOMPARE(label->minimumWidth(), label->maximumWidth());
        QVERIFY(label->minimumWidth() >= 150);
    }
    const int longWidth = list.fontMetrics().horizontalAdvance(longLabel);
    // Makes sure that the label really is wider than the minimum of 150 in the font at hand.
    // Otherwise the checks below would say nothing about widening.
    QVERIFY(longWidth > 150);
    QCOMPARE(labels.last()->text(), longLabel);
    QCOMPARE(labels.last()->minimumWidth(), longWidth);
    // The editor takes the width of its label, although a check box needs far less. The other
    // columns stay at 150.
    QCOMPARE(row->editors().at(1)->minimumWidth(), longWidth);
    QCOMPARE(row->editors().at(0)->minimumWidth(), 150);
    QCOMPARE(row->namespaceField()->minimumWidth(), 150);
}

void TestWizardWidgetModel::removeAdditionalRow()
{
    WizardModelsWidget list(allKinds());
    auto* before = new WizardWidgetModel(allKinds());
    // Neither this file nor the one under "/b" has to exist, since the base model is known by its
    // file name. The different folders tell the two rows apart in the signal.
    before->setFileName(QStringLiteral("/a/Opc.Ua.NodeSet2.xml"));
    list.addModel(before);
    // Divides the list: rows added after this call are marked as additional, and only those can be
    // removed through the menu.
    list.addAdditionalSection();
    auto* after = new WizardWidgetModel(allKinds());
    after->setFileName(QStringLiteral("/b/Opc.Ua.NodeSet2.xml"));
    list.addModel(after);
    // The clicks below need real positions, so the list gets its full size and is on screen before
    // they are sent.
    list.resize(list.sizeHint());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(before->property("AdditionalAdded").toBool(), false);
    QCOMPARE(after->property("AdditionalAdded").toBool(), true);

    QSignalSpy removed(&list, &WizardModelsWidget::modelRemoved);
    // Right clicks: on a field of the first row, on the empty area of the
    // second, then on one of its fields, whose menu removes it.
    const auto rightClick = [&list](QWidget* target, QPoint at) { return rightClickMenu(list, target, at); };
    QVERIFY(!rightClick(before->nameField(), QPoint(5, 5)));
    // A point just right of the tick and one pixel from the top, meant to fall between the fields.
    // If the layout puts a child there after all, this click is left out.
    const QPoint gap(after->checkBox()->geometry().right() + 1, 1);
    if (!after->childAt(gap))
        QVERIFY(!rightClick(after, gap));
    QCOMPARE(removed.size(), 0);
    QVERIFY(rightClick(after->namespaceField(), QPoint(5, 5)));
    QCOMPARE(removed.size(), 1);
    // The menu is still a child of the list after it has closed, so its text can be read now.
    const QMenu* menu = list.findChild<QMenu*>();
    QVERIFY(menu);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Remove model."));
    // The signal carries the full path and not just the file name, which is the same for both
    // rows.
    QCOMPARE(removed.first().at(0).toString(), QStringLiteral("/b/Opc.Ua.NodeSet2.xml"));
    QCOMPARE(list.models(), (QList<QWidget*>{before}));
    // Removing a row takes it out of the list but doesn't delete it. The test still holds the
    // pointer and has to delete the row itself.
    delete after;
}

QUORVELLE_TEST_MAIN(TestWizardWidgetModel)
#include "tst_wizardwidgetmodel.moc"
