// A whole model made the way a user makes it, in a real window on a
// (virtual) display: a new project from the new-project wizard, then from
// the information-model tree's context menu an enumeration, a structure, an
// ObjectType with a Variable, a Method with arguments and an optional
// Variable, an instance of the type with the optional child picked in its
// dialog, a mandatory Variable added to the existing type, which reaches
// the instance, and last a subtype that the instance is given as its Type
// Definition, keeping its children. Every node comes from a document's
// fields and tables and its OK. Then every consistency test passes, ticked in the
// window's "Check Consistency" dialog, and the model, saved, closed and
// opened again, equals node by node the one that was saved.

#include "codegenerator/mainwindow.h"
#include "codegenerator/outputedit.h"
#include "codegenerator/treeview.h"
#include "codegenerator/treeviewproject.h"

#include "core/model/consistencytests.h"
#include "core/model/hierarchyqueries.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/values/askuser.h"
#include "core/values/daenumeration.h"
#include "core/values/dastructure.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"
#include "dialogs/dialogaddoptional.h"
#include "dialogs/dialogconsistencycheck.h"
#include "documents/abstractnodedocument.h"
#include "documents/addenumerateddatatypedocument.h"
#include "documents/addinstancedocument.h"
#include "documents/addnodedocument.h"
#include "documents/addstructuredocument.h"
#include "documents/modifyinstancedocument.h"
#include "documents/modifynodedocument.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "views/uainformationmodel.h"
#include "widgets/fields/dialogwidgettype.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/values/dialogwidgetvalue2.h"
#include "wizards/wizardproject.h"

#include "addressspacecomparison.h"
#include "fieldprobe.h"
#include "modaldriver.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"
#include "usertable.h"
#include "windowfixture.h"
#include "wizardfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>
#include <tuple>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

const QString ObjectTypesPath = QStringLiteral("Types/ObjectTypes/BaseObjectType");
const QString DataTypesPath = QStringLiteral("Types/DataTypes/BaseDataType");

// The row below the parent whose column-0 text is the text, searched in
// depth; invalid when none.
QModelIndex findRow(QAbstractItemModel* model, const QModelIndex& parent, const QString& text)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data().toString() == text)
            return index;
        const QModelIndex below = findRow(model, index, text);
        if (below.isValid())
            return below;
    }
    return QModelIndex();
}

// A child added in the trailing row: the class chosen in its first cell, the
// name typed into the next; the row it became.
int addChild(UserTable& table, const QString& nodeClass, const QString& name)
{
    const int trailing = table.rows() - 1;
    QWidget* editor = table.openCell(table.cell(trailing, 0));
    if (!editor)
        return -1;
    table.choose(editor->findChild<QComboBox*>(), nodeClass);
    table.leave(Leave::Tab);
    if (table.text(trailing, 0) != nodeClass)
        return -1;
    table.typeInto(table.cell(trailing, 1), name);
    return table.text(trailing, 1) == name ? trailing : -1;
}

// The Value attribute row of a Variable row given a value typed into its
// editor; the composite editor stores it once the focus leaves it.
void typeValue(UserTable& table, int row, const QString& text)
{
    const QModelIndex child = table.cell(row, 0);
    table.view()->expand(child);
    const QModelIndex value = findRow(table.model(), child, QStringLiteral("Value"));
    QVERIFY(value.isValid());
    const QModelIndex cell = value.sibling(value.row(), 1);
    QWidget* editor = table.openCell(cell);
    auto* field = qobject_cast<DialogWidgetValue2*>(editor);
    QVERIFY(field);
    auto* line = qobject_cast<QLineEdit*>(field->editor());
    QVERIFY(line);
    line->setFocus();
    line->selectAll();
    table.type(text);
    table.leave(Leave::ClickTable);
    QTRY_VERIFY(table.view()->indexWidget(cell) == nullptr);
    // The cell shows the DataType above the value.
    QVERIFY2(cell.data().toString().endsWith(QLatin1Char('\n') + text), qPrintable(cell.data().toString()));
    table.view()->collapse(child);
}

// The rule chosen in the row's ModellingRule cell.
void chooseRule(UserTable& table, int row, const QString& rule)
{
    auto* editor = qobject_cast<QComboBox*>(table.openCell(table.cell(row, 3)));
    QVERIFY(editor);
    table.choose(editor, rule);
    table.leave(Leave::Enter);
    QTRY_COMPARE(table.text(row, 3), rule);
}

// An argument added in the trailing row of the group: the name typed, then
// the DataType.
void addArgument(UserTable& table, const QModelIndex& group, const QString& name, const QString& dataType)
{
    const int trailing = table.model()->rowCount(group) - 1;
    table.typeInto(table.model()->index(trailing, 1, group), name);
    QTRY_COMPARE(table.model()->index(trailing, 1, group).data().toString(), name);
    table.typeInto(table.model()->index(trailing, 4, group), dataType);
    QCOMPARE(table.model()->index(trailing, 4, group).data().toString(), dataType);
}

void clickButton(QWidget* dialog, const QString& text)
{
    QPushButton* button = FieldProbe::button(dialog, text);
    QVERIFY2(button, qPrintable(text));
    QTest::mouseClick(button, Qt::LeftButton);
}

RoDidiNode* childNamed(RoDidiNode* parent, const QString& name)
{
    return findModelChildByPath(parent, {UaQualifiedName(name, parent->nodeId().namespaceIndex())});
}

} // namespace

class TestWindowWholeModel : public QObject
{
    Q_OBJECT

private:
    QString m_buildFolder;
    QTemporaryDir m_folder;
    std::unique_ptr<MainWindow> m_window;
    QString m_projectFile;
    QString m_uri;
    // Error lines and questions: a model made as a user makes it meets none.
    QStringList m_errors;
    QStringList m_asked;
    bool m_stepFailed = false;

    WindowProbe probe() const { return WindowProbe(m_window.get()); }
    ProjectModel* project() const { return MainWindow::currentProject(); }
    quint16 ns() const { return quint16(namespaceIndex(m_uri)); }
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QModelIndex treeRow(const QString& path) const
    {
        return TreeFixture::pathRow(*probe().informationModel(), path);
    }
    // Opens the context menu of the tree row and takes the entry; the
    // document it showed, which keys and clicks reach in the active window.
    AbstractNodeDocument* fromContextMenu(const QString& path, const QString& entry)
    {
        const QModelIndex index = treeRow(path);
        if (!index.isValid())
            return nullptr;
        WindowFixture::chooseInContextMenu(m_window->form()->tvInformationModel, index, entry);
        flushDeletes();
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window.get());
        return qobject_cast<AbstractNodeDocument*>(probe().nodeDocument());
    }
    // OK clicked; true when the document said ok().
    static bool clickOk(AbstractNodeDocument* document)
    {
        QSignalSpy done(document, &NodeDocumentPane::ok);
        QTest::mouseClick(document->form().ok, Qt::LeftButton);
        const bool accepted = done.count() == 1;
        flushDeletes();
        return accepted;
    }
    RoDidiNode* userNode(const QString& name) const
    {
        for (RoDidiNode* node : plainNamespaceNodes(ns())) {
            if (node->browseName().name() == name && !node->hasModelParent())
                return node;
        }
        return nullptr;
    }
    QString output() const { return probe().outputEdit()->toPlainText(); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void newProject();
    void addEnumeration();
    void addStructure();
    void addType();
    void addInstance();
    void addMandatoryVariable();
    void retypeInstance();
    void checkConsistency();
    void savedModelReopensEqual();
};

void TestWindowWholeModel::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a display (ctest runs this test under xvfb-run)");
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    m_buildFolder = QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
    setProgramFolder(m_buildFolder);
    QVERIFY(m_folder.isValid());
    m_window = WindowFixture::showWindowWithDialogs();
    QVERIFY(m_window);
    // Every error line the window is given is kept, and still shown.
    const TraceSink shown = traceOutput();
    setTraceOutput(
        [this, shown](const QString& text, int level) {
            if (level == 0)
                m_errors.append(text);
            if (shown)
                shown(text, level);
        },
        traceLevel());
    setAskHandler([this](const UserQuestion& question) {
        m_asked.append(question.title + QLatin1String(": ") + question.text);
        return UserAnswer{defaultAnswer(question), false};
    });
}

// Each step builds on the ones before it.
void TestWindowWholeModel::init()
{
    if (m_stepFailed)
        QFAIL("an earlier step failed: this step builds on it");
}

void TestWindowWholeModel::cleanup()
{
    const bool clean = m_errors.isEmpty() && m_asked.isEmpty();
    if (QTest::currentTestFailed() || !clean) {
        m_stepFailed = true;
        if (NodeDocumentPane* document = probe().nodeDocument())
            document->discard();
    }
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QString())));
    QVERIFY2(m_asked.isEmpty(), qPrintable(m_asked.join(QLatin1Char('\n'))));
}

void TestWindowWholeModel::cleanupTestCase()
{
    WindowFixture::closeSample(m_window);
}

// "&New Project..." from the File menu, the wizard walked to Finish: the
// project with the base model and a new, empty model of its own.
void TestWindowWholeModel::newProject()
{
    ModalDriver driver([this](QWidget* modal) {
        auto* wizard = qobject_cast<WizardProject*>(modal);
        QVERIFY(wizard);
        walkToPage(*wizard, m_folder.path(), QStringLiteral("cpp-types"), WizardProject::NewModelPage,
                   QStringLiteral("Waterworks"));
        QVERIFY(pressWizardButton(*wizard, QWizard::FinishButton));
    });
    WindowFixture::chooseFromMenuBar(m_window->menuBar(), m_window->form()->menu_File,
                                     QStringLiteral("&New Project..."));
    QTRY_VERIFY_WITH_TIMEOUT(driver.ran(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(project() && !QApplication::activeModalWidget(), 60000);
    QCOMPARE(project()->models().size(), 2);
    m_projectFile = project()->fileName();
    m_uri = project()->models().last()->namespaceUri();
    QVERIFY(namespaceIndex(m_uri) > 0);
    QVERIFY(QFileInfo::exists(m_projectFile));
    QVERIFY(plainNamespaceNodes(ns()).isEmpty());
    QVERIFY(treeRow(ObjectTypesPath).isValid());
}

// "Add New Enumerated DataType" on Enumeration: the name, three values typed
// into the value table.
void TestWindowWholeModel::addEnumeration()
{
    auto* document = qobject_cast<AddEnumeratedDataTypeDocument*>(
        fromContextMenu(DataTypesPath + QStringLiteral("/Enumeration"), QStringLiteral("Add New Enumerated DataType")));
    QVERIFY(document);
    QTest::keyClicks(document->form().name, QStringLiteral("PumpModeEnum"));
    UserTable table(*document);
    for (const QString& name : {QStringLiteral("Off"), QStringLiteral("Manual"), QStringLiteral("Automatic")}) {
        const int trailing = table.rows() - 1;
        table.typeInto(table.cell(trailing, 0), name);
        QTRY_COMPARE(table.text(trailing, 0), name);
    }
    QVERIFY(clickOk(document));
    RoDidiNode* added = userNode(QStringLiteral("PumpModeEnum"));
    QVERIFY(added);
    const auto* definition = dynamic_cast<const DaEnumeration*>(asDataType(added)->definition());
    QVERIFY(definition);
    QCOMPARE(definition->childCount(), 3);
}

// "Add New Structured DataType" on Structure: the name, two fields typed into
// the field table, the second of the new enumeration.
void TestWindowWholeModel::addStructure()
{
    auto* document = qobject_cast<AddStructureDocument*>(
        fromContextMenu(DataTypesPath + QStringLiteral("/Structure"), QStringLiteral("Add New Structured DataType")));
    QVERIFY(document);
    QTest::keyClicks(document->form().name, QStringLiteral("PumpSettingsDataType"));
    UserTable table(*document);
    const struct
    {
        const char* name;
        const char* dataType;
    } fields[] = {{"Rate", "Double"}, {"Mode", "PumpModeEnum"}};
    for (const auto& field : fields) {
        const int trailing = table.rows() - 1;
        table.typeInto(table.cell(trailing, 0), QString::fromLatin1(field.name));
        QTRY_COMPARE(table.text(trailing, 0), QString::fromLatin1(field.name));
        table.typeInto(table.cell(trailing, 2), QString::fromLatin1(field.dataType));
        QCOMPARE(table.text(trailing, 2), QString::fromLatin1(field.dataType));
    }
    WindowFixture::verifyScreenGrab(*document, m_buildFolder, QStringLiteral("window-whole-model-structure"));
    QVERIFY(clickOk(document));
    RoDidiNode* added = userNode(QStringLiteral("PumpSettingsDataType"));
    QVERIFY(added);
    const auto* definition = dynamic_cast<const DaStructure*>(asDataType(added)->definition());
    QVERIFY(definition);
    QCOMPARE(definition->childCount(), 2);
}

// "Add New Type" on BaseObjectType: PumpType with a Double Speed that has a
// value, a Start method with an input and an output argument, and an
// optional Temperature.
void TestWindowWholeModel::addType()
{
    auto* document =
        qobject_cast<AddNodeDocument*>(fromContextMenu(ObjectTypesPath, QStringLiteral("Add New Type")));
    QVERIFY(document);
    QTest::keyClicks(document->form().name, QStringLiteral("PumpType"));
    UserTable table(*document);

    const int speed = addChild(table, QStringLiteral("Variable"), QStringLiteral("Speed"));
    QVERIFY(speed >= 0);
    QCOMPARE(table.text(speed, 4), QStringLiteral("Double"));
    typeValue(table, speed, QStringLiteral("1500"));
    if (QTest::currentTestFailed())
        return;

    const int start = addChild(table, QStringLiteral("Method"), QStringLiteral("Start"));
    QVERIFY(start >= 0);
    // The arguments icon opens both groups.
    table.click(table.view()->viewport(), table.view()->visualRect(table.cell(start, 7)).center());
    const QModelIndex inputs = table.model()->index(0, 0, table.cell(start, 0));
    const QModelIndex outputs = table.model()->index(1, 0, table.cell(start, 0));
    QTRY_VERIFY(table.view()->isExpanded(inputs));
    addArgument(table, inputs, QStringLiteral("Settings"), QStringLiteral("PumpSettingsDataType"));
    addArgument(table, outputs, QStringLiteral("Accepted"), QStringLiteral("Boolean"));
    if (QTest::currentTestFailed())
        return;
    table.click(table.view()->viewport(), table.view()->visualRect(table.cell(start, 7)).center());

    const int temperature = addChild(table, QStringLiteral("Variable"), QStringLiteral("Temperature"));
    QVERIFY(temperature >= 0);
    chooseRule(table, temperature, QStringLiteral("Optional"));
    table.typeInto(table.cell(temperature, 4), QStringLiteral("Double"));
    typeValue(table, temperature, QStringLiteral("20.5"));
    if (QTest::currentTestFailed())
        return;

    WindowFixture::verifyScreenGrab(*document, m_buildFolder, QStringLiteral("window-whole-model-type"));
    QVERIFY(clickOk(document));
    RoDidiNode* type = userNode(QStringLiteral("PumpType"));
    QVERIFY(type);
    RoDidiNode* speedNode = childNamed(type, QStringLiteral("Speed"));
    QVERIFY(speedNode);
    QCOMPARE(speedNode->modellingRuleId(), ns0(StandardNodeIds::ModellingRule_Mandatory));
    QCOMPARE(speedNode->value().toDouble(), 1500.0);
    RoDidiNode* startNode = childNamed(type, QStringLiteral("Start"));
    QVERIFY(startNode);
    for (const auto& [group, name, dataType] :
         {std::tuple{"InputArguments", "Settings", userNode(QStringLiteral("PumpSettingsDataType"))->nodeId()},
          std::tuple{"OutputArguments", "Accepted", ns0(StandardNodeIds::Boolean)}}) {
        RoDidiNode* property = findModelChildByPath(startNode, {UaQualifiedName(QString::fromLatin1(group), 0)});
        QVERIFY2(property, group);
        const QList<UaExtensionObject> arguments = property->value().extensionObjects();
        QCOMPARE(arguments.size(), 1);
        QCOMPARE(arguments.first().toArgument().name(), QString::fromLatin1(name));
        QCOMPARE(arguments.first().toArgument().dataTypeId(), dataType);
    }
    RoDidiNode* temperatureNode = childNamed(type, QStringLiteral("Temperature"));
    QVERIFY(temperatureNode);
    QCOMPARE(temperatureNode->modellingRuleId(), ns0(StandardNodeIds::ModellingRule_Optional));
}

// "Add Instance" on Objects: the type typed into Type Definition, the name,
// and the optional Temperature ticked in "Select optional components".
void TestWindowWholeModel::addInstance()
{
    auto* document = qobject_cast<AddInstanceDocument*>(fromContextMenu(QStringLiteral("Objects"), QStringLiteral("Add Instance")));
    QVERIFY(document);
    auto* typeLine = document->form().typeDefinition->findChild<QLineEdit*>();
    QVERIFY(typeLine);
    typeLine->setFocus();
    typeLine->selectAll();
    QTest::keyClicks(typeLine, QStringLiteral("PumpType"));
    QTest::keyClick(typeLine, Qt::Key_Return);
    RoDidiNode* type = userNode(QStringLiteral("PumpType"));
    QVERIFY(type);
    QTRY_COMPARE(document->form().typeDefinition->nodeId(), type->nodeId());
    document->form().name->selectAll();
    QTest::keyClicks(document->form().name, QStringLiteral("Pump1"));
    QVERIFY(document->form().selectOptional->isVisible());

    bool ticked = false;
    ModalDriver driver([&ticked](QWidget* modal) {
        auto* dialog = qobject_cast<DialogAddOptional*>(modal);
        QVERIFY(dialog);
        auto* view = dialog->findChild<QTreeView*>();
        QVERIFY(view);
        view->expandAll();
        const QModelIndex row = findRow(view->model(), QModelIndex(), QStringLiteral("Temperature"));
        QVERIFY(row.isValid());
        view->setCurrentIndex(row);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Space);
        ticked = row.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        clickButton(dialog, QStringLiteral("OK"));
    });
    QTest::mouseClick(document->form().selectOptional, Qt::LeftButton);
    QTRY_VERIFY(driver.ran());
    QVERIFY(ticked);

    QVERIFY(clickOk(document));
    RoDidiNode* pump = userNode(QStringLiteral("Pump1"));
    QVERIFY(pump);
    QCOMPARE(pump->typeDefinitionId(), type->nodeId());
    RoDidiNode* speed = childNamed(pump, QStringLiteral("Speed"));
    QVERIFY(speed);
    QCOMPARE(speed->value().toDouble(), 1500.0);
    RoDidiNode* start = childNamed(pump, QStringLiteral("Start"));
    QVERIFY(start);
    RoDidiNode* inputs = findModelChildByPath(start, {UaQualifiedName(QStringLiteral("InputArguments"), 0)});
    QVERIFY(inputs);
    QCOMPARE(inputs->value().extensionObjects().size(), 1);
    QCOMPARE(inputs->value().extensionObjects().first().toArgument().name(), QStringLiteral("Settings"));
    RoDidiNode* temperature = childNamed(pump, QStringLiteral("Temperature"));
    QVERIFY(temperature);
    QCOMPARE(temperature->value().toDouble(), 20.5);
}

// "Modify Type" on PumpType: a mandatory Pressure with a value added in the
// children table reaches the instance on OK.
void TestWindowWholeModel::addMandatoryVariable()
{
    auto* document = qobject_cast<ModifyNodeDocument*>(
        fromContextMenu(ObjectTypesPath + QStringLiteral("/PumpType"), QStringLiteral("Modify Type")));
    QVERIFY(document);
    UserTable table(*document);
    const int pressure = addChild(table, QStringLiteral("Variable"), QStringLiteral("Pressure"));
    QVERIFY(pressure >= 0);
    // The new row is a copy of the row above, the optional Temperature.
    chooseRule(table, pressure, QStringLiteral("Mandatory"));
    table.typeInto(table.cell(pressure, 4), QStringLiteral("Double"));
    typeValue(table, pressure, QStringLiteral("2.5"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(clickOk(document));
    RoDidiNode* type = userNode(QStringLiteral("PumpType"));
    QVERIFY(type);
    RoDidiNode* declaration = childNamed(type, QStringLiteral("Pressure"));
    QVERIFY(declaration);
    QCOMPARE(declaration->modellingRuleId(), ns0(StandardNodeIds::ModellingRule_Mandatory));
    RoDidiNode* pump = userNode(QStringLiteral("Pump1"));
    QVERIFY(pump);
    RoDidiNode* reached = childNamed(pump, QStringLiteral("Pressure"));
    QVERIFY(reached);
    QCOMPARE(reached->nodeClass(), int(RoDidiNode::Variable));
    QCOMPARE(reached->value().toDouble(), 2.5);
    WindowFixture::verifyScreenGrab(*m_window, m_buildFolder, QStringLiteral("window-whole-model"));
}

// "Add New Type" on PumpType: BigPumpType with a mandatory Flow. Then
// "Modify Instance" on Pump1 with BigPumpType typed into Type Definition:
// every child keeps its NodeId and Value and Flow is added, nothing asked.
// Another TypeDefinition that declares none of them names the children that
// would go; its question cancelled and the document cancelled, the model is
// as it was.
void TestWindowWholeModel::retypeInstance()
{
    auto* subtype = qobject_cast<AddNodeDocument*>(
        fromContextMenu(ObjectTypesPath + QStringLiteral("/PumpType"), QStringLiteral("Add New Type")));
    QVERIFY(subtype);
    QTest::keyClicks(subtype->form().name, QStringLiteral("BigPumpType"));
    UserTable types(*subtype);
    const int flowRow = addChild(types, QStringLiteral("Variable"), QStringLiteral("Flow"));
    QVERIFY(flowRow >= 0);
    typeValue(types, flowRow, QStringLiteral("3.5"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(clickOk(subtype));
    RoDidiNode* bigPumpType = userNode(QStringLiteral("BigPumpType"));
    QVERIFY(bigPumpType);

    RoDidiNode* pump = userNode(QStringLiteral("Pump1"));
    QVERIFY(pump);
    const QStringList kept{QStringLiteral("Speed"), QStringLiteral("Start"), QStringLiteral("Temperature"),
                           QStringLiteral("Pressure")};
    QMap<QString, UaNodeId> ids;
    for (const QString& name : kept) {
        RoDidiNode* child = childNamed(pump, name);
        QVERIFY2(child, qPrintable(name));
        ids.insert(name, child->nodeId());
    }
    const auto chooseType = [this](const QString& typeName) -> ModifyInstanceDocument* {
        auto* document = qobject_cast<ModifyInstanceDocument*>(
            fromContextMenu(QStringLiteral("Objects/Pump1"), QStringLiteral("Modify Instance")));
        if (!document)
            return nullptr;
        auto* typeLine = document->form().typeDefinition->findChild<QLineEdit*>();
        if (!typeLine)
            return nullptr;
        typeLine->setFocus();
        typeLine->selectAll();
        QTest::keyClicks(typeLine, typeName);
        QTest::keyClick(typeLine, Qt::Key_Return);
        return document;
    };

    ModifyInstanceDocument* document = chooseType(QStringLiteral("BigPumpType"));
    QVERIFY(document);
    QTRY_COMPARE(document->form().typeDefinition->nodeId(), bigPumpType->nodeId());
    QVERIFY(clickOk(document));
    QCOMPARE(pump->typeDefinitionId(), bigPumpType->nodeId());
    for (const QString& name : kept)
        QCOMPARE(childNamed(pump, name)->nodeId(), ids.value(name));
    QCOMPARE(childNamed(pump, QStringLiteral("Speed"))->value().toDouble(), 1500.0);
    QCOMPARE(childNamed(pump, QStringLiteral("Temperature"))->value().toDouble(), 20.5);
    QCOMPARE(childNamed(pump, QStringLiteral("Pressure"))->value().toDouble(), 2.5);
    RoDidiNode* flow = childNamed(pump, QStringLiteral("Flow"));
    QVERIFY(flow);
    QCOMPARE(flow->value().toDouble(), 3.5);
    QCOMPARE(flow->instanceDeclaration()->modelParent().data(), bigPumpType);

    const AddressSpaceSnapshot before = snapshotNamespaces({m_uri}, binaryModelFileLosses());
    document = chooseType(QStringLiteral("BaseObjectType"));
    QVERIFY(document);
    QTRY_COMPARE(document->form().typeDefinition->nodeId(), ns0(StandardNodeIds::BaseObjectType));
    QVERIFY(!clickOk(document));
    QCOMPARE(m_asked.size(), 1);
    QVERIFY2(m_asked.first().startsWith(QLatin1String("Change TypeDefinition: ")), qPrintable(m_asked.first()));
    for (const QString& name : kept + QStringList{QStringLiteral("Flow")})
        QVERIFY2(m_asked.first().contains(QStringLiteral("- %1 (").arg(name)), qPrintable(m_asked.first()));
    // Asked on purpose: the cleanup counts only unexpected questions.
    m_asked.clear();
    QTest::mouseClick(document->form().cancel, Qt::LeftButton);
    flushDeletes();
    const QStringList differences =
        compareSnapshots(before, snapshotNamespaces({m_uri}, binaryModelFileLosses()));
    QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 10).join(QLatin1Char('\n'))));
    QCOMPARE(pump->typeDefinitionId(), bigPumpType->nodeId());
}

// "Check Consistency..." from the model's context menu in the project tree,
// every box ticked: each test writes its success line. The tests no box
// offers pass over the model as well.
void TestWindowWholeModel::checkConsistency()
{
    probe().outputEdit()->clear();
    QStringList names;
    ModalDriver driver([this, &names](QWidget* modal) {
        auto* dialog = qobject_cast<DialogConsistencyCheck*>(modal);
        QVERIFY(dialog);
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
            if (!box->isChecked())
                QTest::mouseClick(box, Qt::LeftButton);
            QVERIFY(box->isChecked());
            names.append(box->property("Name").toString());
        }
        WindowFixture::verifyScreenGrab(*dialog, m_buildFolder, QStringLiteral("window-whole-model-check"));
        clickButton(dialog, QStringLiteral("&Ok"));
    });
    WindowFixture::chooseInContextMenu(m_window->form()->tvProject,
                                       project()->index(1, 0, project()->modelsIndex()),
                                       QStringLiteral("Check Consistency..."));
    QTRY_VERIFY(driver.ran());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(names.size(), 9);
    const QString shown = output();
    QVERIFY2(!shown.contains(QLatin1String("failed")), qPrintable(shown));
    QCOMPARE(shown.count(QLatin1String("succeeded.")), names.size());
    for (const QString& name : std::as_const(names))
        QVERIFY2(shown.contains(QStringLiteral("Test %1 succeeded.").arg(name)), qPrintable(name));
    for (const int test : {7, 12, 13, 14, 15}) {
        QString report;
        QVERIFY2(runConsistencyTest(ns(), test, report), qPrintable(QString::number(test) + QLatin1Char(' ') + report));
    }
}

// "Save" from the File menu writes the model; the project closed and opened
// again with "Open..." holds the same nodes, attributes, references and
// values, and every consistency test still passes.
void TestWindowWholeModel::savedModelReopensEqual()
{
    QVERIFY(ModifiedNamespaces::instance()->isModified(ns()));
    QSignalSpy saving(m_window->form()->actSaveAll, &QAction::triggered);
    WindowFixture::chooseFromMenuBar(m_window->menuBar(), m_window->form()->menu_File, QStringLiteral("Save"));
    QTRY_COMPARE(saving.count(), 1);
    QVERIFY(!ModifiedNamespaces::instance()->isModified(ns()));
    const AddressSpaceSnapshot saved = snapshotNamespaces({m_uri}, binaryModelFileLosses());
    QVERIFY(saved.nodes.size() > 20);

    QVERIFY(m_window->closeProject(true));
    QVERIFY(!project());
    QCOMPARE(namespaceIndex(m_uri), -1);
    FileDialogScript files({m_projectFile});
    WindowFixture::chooseFromMenuBar(m_window->menuBar(), m_window->form()->menu_File, QStringLiteral("Open..."));
    QTRY_VERIFY_WITH_TIMEOUT(project() && !QApplication::activeModalWidget(), 60000);
    QCOMPARE(files.requests().size(), 1);
    QVERIFY(namespaceIndex(m_uri) > 0);

    const AddressSpaceSnapshot reopened = snapshotNamespaces({m_uri}, binaryModelFileLosses());
    const QStringList differences = compareSnapshots(saved, reopened);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    for (const int test : {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) {
        QString report;
        QVERIFY2(runConsistencyTest(ns(), test, report), qPrintable(QString::number(test) + QLatin1Char(' ') + report));
    }
}

QUORVELLE_TEST_MAIN(TestWindowWholeModel)
#include "tst_windowwholemodel.moc"
