/*
 * Checks the dialog form for model settings through ModelDialog, a small subclass that supplies
 * the completeness rule and counts Ok calls. The form builds its extra fields from the template
 * variables of the project while it is constructed, so a test sets those variables before it
 * creates a dialog. The tests then type, click or press keys and read back values, focus and
 * button state. In the test that clicks the file button, an installed function answers in place of
 * a file dialog.
 */
#include "core/values/namespacetable.h"
#include "modaldriver.h"
#include "project/projectmodel.h"
#include "project/templatevariable.h"
#include "testmain.h"
#include "widgets/fields/abstractdialogmodel.h"
#include "widgets/fields/darklabel.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/dialogwidgeturl.h"
#include "widgets/fields/filedialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Complete with a name, a valid NamespaceUri and every String variable set.
class ModelDialog : public AbstractDialogModel
{
public:
    using AbstractDialogModel::AbstractDialogModel;

    // The override counts and does not close the dialog, so returnKey() can still look at focus
    // and visibility after Return was handled.
    int oks = 0;
    void sltOkButtonClicked() override { ++oks; }
    bool isComplete() const override
    {
        return !modelNameEdit->text().isEmpty() && namespaceUriField->isValid() && areModelVariablesComplete();
    }

    // These accessors open up the inherited members to the tests, so that they can act on the real
    // widgets.
    QLineEdit* nameEdit() const { return modelNameEdit; }
    QLineEdit* fileEdit() const { return fileNameEdit; }
    DialogWidgetDirectory* location() const { return locationField; }
    DialogWidgetUrl* uri() const { return namespaceUriField; }
    QList<QWidget*> variables() const { return variableWidgets; }
    QSpinBox* indexBox() const { return namespaceIndexSpinBox; }
    QPushButton* ok() const { return okButton; }
    QPushButton* fileButton() const { return fileDialogButton; }
};

// Without a label the form falls back to the name of the variable. The tool tip gets a text
// derived from the name, which variableKinds() expects again as the "What's this" text of the
// field.
TemplateVariable variable(const QString& name, TemplateVariableType type, const QString& example = QString(),
                          const QString& label = QString(), const QStringList& choices = {})
{
    TemplateVariable result(name, type);
    result.setExample(example);
    result.setLabel(label);
    result.setChoices(choices);
    result.setToolTip(QStringLiteral("tip of ") + name);
    return result;
}

QStringList headers(const QDialog& dialog)
{
    QStringList texts;
    for (const DarkLabel* label : dialog.findChildren<DarkLabel*>())
        texts.append(label->text());
    return texts;
}

// Accepts a line edit or a field that contains one, such as the URI field. Real key events are
// sent, so the form reacts as it does to a user.
void typeInto(QWidget* widget, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (!edit)
        edit = widget->findChild<QLineEdit*>();
    // Selecting first makes the typed text replace the old one. An empty text sends no key at all:
    // the old content stays, selected.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

class TestAbstractDialogModel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void withoutVariables();
    void variableKinds();
    void namespaceIndexRange();
    void modelFilePath_data();
    void modelFilePath();
    void escapeRejects();
    void returnKey_data();
    void returnKey();

private:
    ProjectModel m_project;
};

// The project is shared by the tests of this class, so variables set by one test would show up as
// extra fields in the next.
void TestAbstractDialogModel::init()
{
    m_project.setTemplateVariables({});
    // Drops the function installed by modelFilePath(), which refers to local variables of a call
    // that has ended.
    setFileDialogFunction(FileDialogFunction());
}

void TestAbstractDialogModel::withoutVariables()
{
    ModelDialog dialog(&m_project);
    QCOMPARE(headers(dialog), QStringList{"Model specific settings"});
    QVERIFY(dialog.variables().isEmpty());
    QVERIFY(dialog.modelVariableValues().isEmpty());
    // With no variables there is nothing to fill in, so this part counts as complete. Ok is still
    // disabled because name and URI are empty.
    QVERIFY(dialog.areModelVariablesComplete());
    QVERIFY(!dialog.ok()->isEnabled());
    QVERIFY(dialog.fileButton()->maximumWidth() <= 40);
    // The same form without any project.
    ModelDialog bare(nullptr);
    QVERIFY(bare.variables().isEmpty());
}

void TestAbstractDialogModel::variableKinds()
{
    m_project.setTemplateVariables({
        variable(QStringLiteral("Prefix"), TemplateVariableType::String, QStringLiteral("Abc"), QStringLiteral("Name prefix")),
        variable(QStringLiteral("Flag"), TemplateVariableType::Bool),
        variable(QStringLiteral("Choice"), TemplateVariableType::Radio, QStringLiteral("b"), QString(),
                 {QStringLiteral("a"), QStringLiteral("b")}),
        variable(QStringLiteral("Count"), TemplateVariableType::UInt8, QStringLiteral("5")),
    });
    ModelDialog dialog(&m_project);
    QCOMPARE(headers(dialog), (QStringList{"Model specific settings", "Template specific settings"}));
    QStringList labels;
    // The form's own label that starts with "Namespace" also carries an example, so it is left out
    // to keep just those of the variables.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().contains(QLatin1String("(e.g.")) && !label->text().startsWith(QLatin1String("Namespace")))
            labels.append(label->text());
    }
    QCOMPARE(labels, (QStringList{"Name prefix (e.g. Abc)", "Flag (e.g. )", "Choice (e.g. b)", "Count (e.g. 5)"}));

    const QList<QWidget*> fields = dialog.variables();
    QCOMPARE(fields.size(), 4);
    QVERIFY(qobject_cast<QLineEdit*>(fields.at(0)));
    QCOMPARE(fields.at(0)->whatsThis(), QStringLiteral("tip of Prefix"));
    // Examples appear in the labels but do not preset the fields: Choice starts at its first entry
    // "a" although its example is "b", and Count starts at 0 and not at 5.
    const QMap<QString, QString> initial{
        {"Prefix", ""}, {"Flag", "false"}, {"Choice", "a"}, {"Count", "0"}};
    QCOMPARE(dialog.modelVariableValues(), initial);
    QVERIFY(!dialog.areModelVariablesComplete());

    typeInto(fields.at(0), QStringLiteral("Xy"));
    qobject_cast<QCheckBox*>(fields.at(1))->setChecked(true);
    qobject_cast<QComboBox*>(fields.at(2))->setCurrentIndex(1);
    auto* count = qobject_cast<QSpinBox*>(fields.at(3));
    count->setValue(200);
    QCOMPARE(count->value(), 127);
    const QMap<QString, QString> edited{
        {"Prefix", "Xy"}, {"Flag", "true"}, {"Choice", "b"}, {"Count", "127"}};
    QCOMPARE(dialog.modelVariableValues(), edited);
    QVERIFY(dialog.areModelVariablesComplete());

    // The Ok button follows every edit of the form.
    typeInto(dialog.nameEdit(), QStringLiteral("Model"));
    QVERIFY(!dialog.ok()->isEnabled());
    typeInto(dialog.uri(), QStringLiteral("urn:example:model"));
    QVERIFY(dialog.ok()->isEnabled());
    // Typing an empty text merely selects "Xy"; the Backspace after it deletes the selection and
    // so empties the field.
    typeInto(fields.at(0), QString());
    QTest::keyClick(qobject_cast<QLineEdit*>(fields.at(0)), Qt::Key_Backspace);
    QVERIFY(!dialog.ok()->isEnabled());
}

void TestAbstractDialogModel::namespaceIndexRange()
{
    // The namespace table is global, so it is emptied before the test for a known start and again
    // at the end for the tests that follow.
    clearNamespaces();
    for (const char* uri : {"http://opcfoundation.org/UA/", "urn:one", "urn:two"})
        addNamespace(QString::fromLatin1(uri));
    ModelDialog dialog(&m_project);
    // Three registered namespaces occupy the indexes 0 to 2. The range runs from 1 to 3, and the
    // next free index, 3, is preselected.
    QCOMPARE(dialog.indexBox()->minimum(), 1);
    QCOMPARE(dialog.indexBox()->maximum(), 3);
    QCOMPARE(dialog.namespaceIndex(), 3);
    dialog.setMinimumNamespaceIndex(2);
    // The raised minimum makes the spin box clamp this value to 2.
    dialog.indexBox()->setValue(1);
    QCOMPARE(dialog.namespaceIndex(), 2);
    clearNamespaces();
}

void TestAbstractDialogModel::modelFilePath_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("chosen"); // answer of the file dialog; null: not asked
    QTest::addColumn<QString>("path");

    const QString cwd = QDir::currentPath();
    QTest::newRow("relative location") << "models/user" << "m.ua" << QString() << cwd + "/models/user/m.ua";
    QTest::newRow("absolute location") << "/data/models" << "m.ua" << QString() << "/data/models/m.ua";
    QTest::newRow("location ending in /") << "/data/models/" << "m.ua" << QString() << "/data/models/m.ua";
    // The path is normalised: "." is dropped and "models/.." cancels out, which leaves /data/user.
    QTest::newRow("dot segments") << "/data/./models/../user" << "m.ua" << QString() << "/data/user/m.ua";
    QTest::newRow("nothing typed or chosen") << "/data/models" << "" << QString() << "";
    // The "" in the chosen column is empty but not null, so the dialog is asked and answers as if
    // cancelled. The row above passes a null string and does not click the button.
    QTest::newRow("a cancelled dialog changes nothing") << "/data/models" << "" << "" << "";
    // The chosen name goes into the file field; the folder stays the location.
    QTest::newRow("chosen file") << "/data/models" << "" << "/elsewhere/chosen.ua" << "/data/models/chosen.ua";
}

void TestAbstractDialogModel::modelFilePath()
{
    QFETCH(QString, location);
    QFETCH(QString, fileName);
    QFETCH(QString, chosen);
    ModelDialog dialog(&m_project);
    dialog.location()->setText(location);
    dialog.fileEdit()->setText(fileName);
    if (!chosen.isNull()) {
        QList<FileDialogRequest> requests;
        // Captures by reference, which works because click() calls it while both locals are still
        // alive. It records the request for the checks below and returns the prepared answer.
        setFileDialogFunction([&](const FileDialogRequest& request) {
            requests.append(request);
            return chosen;
        });
        dialog.fileButton()->click();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().kind, FileDialogRequest::SaveFile);
        QCOMPARE(requests.first().caption, QStringLiteral("Model FileName"));
        QCOMPARE(requests.first().filter, QStringLiteral("Quorvelle File *.ua"));
        QCOMPARE(requests.first().startPath, dialog.location()->text());
    }
    QTEST(dialog.modelFilePath(), "path");
}

void TestAbstractDialogModel::escapeRejects()
{
    ModelDialog dialog(&m_project);
    // Name and URI are filled in so that the form is complete, and the rejection can come from
    // Escape alone.
    typeInto(dialog.nameEdit(), QStringLiteral("Model"));
    typeInto(dialog.uri(), QStringLiteral("urn:example:model"));
    // Created before exec(), which blocks until the dialog closes. Checking ran() afterwards shows
    // that the driver did its part.
    ModalDriver driver(ModalDriver::key(Qt::Key_Escape));
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(driver.ran());
    QCOMPARE(dialog.oks, 0);
}

void TestAbstractDialogModel::returnKey_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QStringList>("strings"); // texts of the String variables, in order
    QTest::addColumn<int>("oks");
    QTest::addColumn<QString>("focus"); // "uri", "var<i>" or "" (unchanged)

    const QStringList three{"a", "b", "c"};
    // In the rows with a gap, Return moves the focus to the field after the first one not filled
    // in properly: no name leads to the URI, an empty V0 to var1. With V2 empty there is no
    // further field, so the focus is on var2 itself.
    QTest::newRow("complete") << "M" << "urn:m" << three << 1 << "";
    QTest::newRow("no name") << "" << "urn:m" << three << 0 << "uri";
    QTest::newRow("no uri") << "M" << "" << three << 0 << "var0";
    QTest::newRow("relative uri") << "M" << "m/n" << three << 0 << "var0";
    QTest::newRow("first variable empty") << "M" << "urn:m" << QStringList{"", "b", "c"} << 0 << "var1";
    QTest::newRow("second variable empty") << "M" << "urn:m" << QStringList{"a", "", "c"} << 0 << "var2";
    QTest::newRow("last variable empty") << "M" << "urn:m" << QStringList{"a", "b", ""} << 0 << "var2";
    QTest::newRow("no variables, no uri") << "M" << "" << QStringList() << 0 << "";
}

void TestAbstractDialogModel::returnKey()
{
    QFETCH(QString, name);
    QFETCH(QString, uri);
    QFETCH(QStringList, strings);
    QList<TemplateVariable> variables;
    for (int i = 0; i < strings.size(); ++i)
        variables.append(variable(QStringLiteral("V%1").arg(i), TemplateVariableType::String));
    m_project.setTemplateVariables(variables);

    ModelDialog dialog(&m_project);
    dialog.show();
    dialog.nameEdit()->setText(name);
    dialog.uri()->setText(uri);
    for (int i = 0; i < strings.size(); ++i)
        qobject_cast<QLineEdit*>(dialog.variables().at(i))->setText(strings.at(i));
    // The file name plays no part in isComplete(), so starting from its field leaves the
    // completeness of each row untouched and makes a focus change visible.
    dialog.fileEdit()->setFocus();
    QTest::keyClick(dialog.fileEdit(), Qt::Key_Return);

    QTEST(dialog.oks, "oks");
    QFETCH(QString, focus);
    // An empty focus column means that the focus stays here. For "var1", mid(3) leaves "1", the
    // position in the list of variable fields.
    QWidget* expected = dialog.fileEdit();
    if (focus == QLatin1String("uri"))
        expected = dialog.uri()->lineEdit();
    else if (focus.startsWith(QLatin1String("var")))
        expected = dialog.variables().at(focus.mid(3).toInt());
    QCOMPARE(dialog.focusWidget(), expected);
    // Return must not close the dialog by itself, neither with a complete form nor with gaps.
    QVERIFY(dialog.isVisible());
}

QUORVELLE_TEST_MAIN(TestAbstractDialogModel)
#include "tst_abstractdialogmodel.moc"
