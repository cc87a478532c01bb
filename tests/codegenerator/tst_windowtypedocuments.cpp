// The type, instance and history documents as a user meets them, in a real
// window on a (virtual) display over the build's sample: each is opened from
// the information-model tree's context menu, accepted once and cancelled
// once, and a screen grab of each shows something. A child added to a type
// in its children table reaches the type's instances on OK, and what the
// user put into an instance beyond its type stays through type edits, saving,
// generation and Apply Type Changes; what an edit deletes is named.

#include "codegenerator/mainwindow.h"
#include "codegenerator/mainwindowdialogs.h"
#include "codegenerator/treeview.h"

#include "core/model/checkedreferences.h"
#include "core/model/hierarchyqueries.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogdeletereferencednodes.h"
#include "codegenerator/outputedit.h"
#include "documents/abstractnodedocument.h"
#include "formats/binary/binaryexporter.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"

#include "modaldriver.h"
#include "processrun.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"
#include "usertable.h"
#include "windowfixture.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestWindowTypeDocuments : public QObject
{
    Q_OBJECT

private:
    QString m_buildFolder;
    QTemporaryDir m_copy;
    QString m_project;
    std::unique_ptr<MainWindow> m_window;
    int m_exports = 0;

    UaInformationModel* tree() const
    {
        return WindowFixture::informationTree(m_window.get());
    }
    UaNodeId sampleId(const QString& id) const
    {
        const quint16 ns = quint16(namespaceIndex(MainWindow::currentProject()->models().last()->namespaceUri()));
        return UaNodeId::fromString(QStringLiteral("ns=%1;%2").arg(ns).arg(id));
    }
    void fromContextMenu(const UaNodeId& id, const QString& entry)
    {
        TreeFixture::expandAll(*tree(), QModelIndex(), 5);
        const QList<UaInformationModelNode*> items = tree()->findItems(id);
        QVERIFY2(!items.isEmpty(), qPrintable(id.toString()));
        WindowFixture::chooseInContextMenu(m_window->form()->tvInformationModel, tree()->indexFromItem(items.first()),
                                           entry);
    }
    QString sampleUri() const { return MainWindow::currentProject()->models().last()->namespaceUri(); }
    QString sampleFile() const { return QFileInfo(m_project).absolutePath() + QStringLiteral("/SampleModel.ua"); }
    // The sample model as its binary model file holds it.
    QByteArray sampleBytes()
    {
        const QString path = m_copy.filePath(QStringLiteral("export-%1.ua").arg(++m_exports));
        BinaryExporter exporter;
        if (!exporter.exportModel(path, sampleUri()))
            return QByteArray();
        return fileBytes(path);
    }
    QString output() const { return WindowProbe(m_window.get()).outputEdit()->toPlainText(); }
    // The Output lines written since the text had `from` characters.
    QStringList outputSince(qsizetype from) const
    {
        return output().mid(from).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void activate()
    {
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window.get());
        QTRY_COMPARE(QApplication::activeWindow(), m_window.get());
    }
    // Ctrl+S, as a user saves; true when the sample's model file changed.
    bool saveWithShortcut()
    {
        const QByteArray before = fileBytes(sampleFile());
        activate();
        QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
        return fileBytes(sampleFile()) != before;
    }
    static QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Rows of the tree that show no node (a node gone behind the tree's back).
    int emptyRows(const QModelIndex& parent = QModelIndex()) const
    {
        int count = 0;
        for (int row = 0; row < tree()->rowCount(parent); ++row) {
            const QModelIndex index = tree()->index(row, 0, parent);
            auto* item = static_cast<UaInformationModelNode*>(index.internalPointer());
            if (item && !item->node() && !item->isFieldEntry())
                ++count;
            count += emptyRows(index);
        }
        return count;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void openedAcceptedAndCancelled_data();
    void openedAcceptedAndCancelled();
    void childAddedInTheTableReachesTheInstances_data();
    void childAddedInTheTableReachesTheInstances();
    void savedAndGeneratedWithTheOwnChild();
    void retypedDeclarationKeepsTheInstancesNodeIds();
    void deletedDeclarationIsNamedInEachInstance();
    void applyTypeChangesKeepsOwnChildrenAndSaves();
};

void TestWindowTypeDocuments::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a display (ctest runs this test under xvfb-run)");
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    m_buildFolder = QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
    setProgramFolder(m_buildFolder);
    QVERIFY(m_copy.isValid());
    const QString project = WindowFixture::copySample(m_buildFolder, m_copy, QStringLiteral("sample"));
    m_project = project;
    setWindowDialogs(std::make_unique<MainWindowDialogs>());
    setAskHandler([](const UserQuestion& question) { return UserAnswer{defaultAnswer(question), false}; });
    m_window = std::make_unique<MainWindow>();
    m_window->resize(1200, 900);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(m_window->loadProject(project));
}

void TestWindowTypeDocuments::cleanupTestCase()
{
    m_window.reset();
    setWindowDialogs(nullptr);
    setAskHandler({});
    setProgramFolder(QString());
}

void TestWindowTypeDocuments::openedAcceptedAndCancelled_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accept");
    const struct
    {
        const char* node;
        const char* entry;
        const char* document;
        const char* name;
    } cases[] = {
        {"i=1001", "Add New Type", "AddNodeDocument", "LatheComponentsType"},
        {"i=1001", "Modify Type", "ModifyNodeDocument", ""},
        {"i=5002", "Add Instance", "AddInstanceDocument", "Chuck"},
        {"i=5002", "Modify Instance", "ModifyInstanceDocument", ""},
        {"s=SampleMill.Temperature", "Add HistoricalConfiguration", "AddHistoryDocument", "Archive"},
    };
    // Each accepted first (with its screen grab), then opened again and
    // cancelled.
    for (const auto& c : cases) {
        for (const bool accept : {true, false}) {
            QTest::addRow("%s, %s", c.entry, accept ? "OK" : "Cancel")
                << QString::fromLatin1(c.node) << QString::fromLatin1(c.entry) << QString::fromLatin1(c.document)
                << QString::fromLatin1(c.name) << accept;
        }
    }
}

void TestWindowTypeDocuments::openedAcceptedAndCancelled()
{
    QFETCH(QString, node);
    QFETCH(QString, entry);
    QFETCH(QString, document);
    QFETCH(QString, name);
    QFETCH(bool, accept);
    const UaNodeId id = sampleId(node);
    QVERIFY(findNode(id));
    fromContextMenu(id, entry);
    auto* shown = qobject_cast<AbstractNodeDocument*>(WindowProbe(m_window.get()).nodeDocument());
    QVERIFY2(shown, qPrintable(entry));
    QCOMPARE(QString::fromLatin1(shown->metaObject()->className()), document);
    QVERIFY(shown->isVisible());
    if (accept) {
        const QString grab = QStringLiteral("/window-%1.png").arg(document);
        const int colours = WindowFixture::saveScreenGrab(*shown, m_buildFolder + grab);
        QVERIFY2(colours > 20, qPrintable(QString::number(colours)));
    }
    if (!name.isEmpty())
        shown->form().name->setText(accept ? name : name + QLatin1String("Dropped"));
    QSignalSpy done(shown, accept ? &NodeDocumentPane::ok : &NodeDocumentPane::cancel);
    QTest::mouseClick(accept ? shown->form().ok : shown->form().cancel, Qt::LeftButton);
    QCOMPARE(done.count(), 1);
    QCoreApplication::processEvents();
    if (name.isEmpty())
        return;
    // OK made the named node; Cancel made nothing.
    const QString expected = accept ? name : name + QLatin1String("Dropped");
    bool made = false;
    for (RoDidiNode* added : plainNamespaceNodes(id.namespaceIndex()))
        made = made || added->displayName().text() == expected;
    QVERIFY2(made == accept, qPrintable(expected));
}

void TestWindowTypeDocuments::childAddedInTheTableReachesTheInstances_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("Cancel") << false;
    QTest::newRow("OK") << true;
}

// SpindleComponentsType, a type of the sample with children and instances:
// a mandatory Variable added in its children table, with the class chosen
// in the trailing row and the name typed into the next cell, reaches every
// instance on OK; Cancel leaves the type and its instances as they were.
void TestWindowTypeDocuments::childAddedInTheTableReachesTheInstances()
{
    QFETCH(bool, accept);
    const UaNodeId id = sampleId(QStringLiteral("i=1001"));
    RoDidiNode* type = findNode(id);
    QVERIFY(type);
    QList<QPointer<RoDidiNode>> instances;
    for (RoDidiNode* node : plainNamespaceNodes(id.namespaceIndex())) {
        if (node->nodeClass() == RoDidiNode::Object && node->typeDefinitionId() == id)
            instances.append(guardOf(node));
    }
    QVERIFY(instances.size() >= 2);
    const UaQualifiedName coolant(QStringLiteral("Coolant"), id.namespaceIndex());
    // SampleMill's own Variable, which its type does not declare.
    const QPointer<RoDidiNode> temperature = guardOf(findNode(sampleId(QStringLiteral("s=SampleMill.Temperature"))));
    const QPointer<RoDidiNode> mill = guardOf(findNode(sampleId(QStringLiteral("i=5002"))));
    QVERIFY(temperature && mill);
    QCOMPARE(temperature->modelParent().data(), mill.data());
    const QByteArray before = sampleBytes();
    QVERIFY(!before.isEmpty());
    QCOMPARE(sampleBytes(), before);
    const qsizetype outputBefore = output().size();

    fromContextMenu(id, QStringLiteral("Modify Type"));
    auto* shown = qobject_cast<AbstractNodeDocument*>(WindowProbe(m_window.get()).nodeDocument());
    QVERIFY(shown);
    // Keys go to the active window; a display without a window manager
    // activates none by itself.
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window.get());
    QTRY_COMPARE(QApplication::activeWindow(), m_window.get());
    UserTable table(*shown);
    const int trailing = table.rows() - 1;
    QWidget* editor = table.openCell(table.cell(trailing, 0));
    QVERIFY(editor);
    table.choose(editor->findChild<QComboBox*>(), QStringLiteral("Variable"));
    table.leave(Leave::Tab);
    QTRY_COMPARE(table.text(trailing, 0), QStringLiteral("Variable"));
    auto* name = qobject_cast<QLineEdit*>(table.openCell(table.cell(trailing, 1)));
    QVERIFY(name);
    name->selectAll();
    table.type(coolant.name());
    table.leave(Leave::Enter);
    QTRY_COMPARE(table.text(trailing, 1), coolant.name());
    QCOMPARE(table.text(trailing, 3), QStringLiteral("Mandatory"));

    QSignalSpy done(shown, accept ? &NodeDocumentPane::ok : &NodeDocumentPane::cancel);
    QTest::mouseClick(accept ? shown->form().ok : shown->form().cancel, Qt::LeftButton);
    QCOMPARE(done.count(), 1);
    QCoreApplication::processEvents();

    RoDidiNode* declaration = findModelChildByPath(type, {coolant});
    QCOMPARE(declaration != nullptr, accept);
    if (declaration)
        QCOMPARE(declaration->modellingRuleId(), UaNodeId(StandardNodeIds::ModellingRule_Mandatory, 0));
    for (const QPointer<RoDidiNode>& instance : std::as_const(instances)) {
        QVERIFY(instance);
        RoDidiNode* child = findModelChildByPath(instance, {coolant});
        QVERIFY2((child != nullptr) == accept, qPrintable(instance->displayName().text()));
        if (child)
            QCOMPARE(child->nodeClass(), int(RoDidiNode::Variable));
    }
    QVERIFY(temperature);
    QCOMPARE(temperature->modelParent().data(), mill.data());
    const QStringList lines = outputSince(outputBefore);
    const QString text = lines.join(QLatin1Char('\n'));
    if (!accept) {
        // Cancel applied nothing: the model's file would hold the same bytes.
        QCOMPARE(sampleBytes(), before);
        QCOMPARE(lines, QStringList());
        return;
    }
    QVERIFY2(lines.contains(QStringLiteral("SampleMill (%1) modified").arg(mill->nodeId().toShortString())),
             qPrintable(text));
    QVERIFY2(lines.filter(QStringLiteral(" deleted")).isEmpty(), qPrintable(text));
    QVERIFY(m_window->form()->actSaveAll->isEnabled());
}

// The edit above saved with Ctrl+S and generated with "-g": the saved model
// and its NodeSet export hold SampleMill's own Variable beside the new child.
void TestWindowTypeDocuments::savedAndGeneratedWithTheOwnChild()
{
    QVERIFY(findNode(sampleId(QStringLiteral("s=SampleMill.Temperature"))));
    QVERIFY(saveWithShortcut());
    QVERIFY(!m_window->form()->actSaveAll->isEnabled());
    const QString folder = QFileInfo(m_project).absolutePath();
    QVERIFY(QDir(folder).mkpath(QStringLiteral("generated")));
    const ProcessRun run = runProcess(QStringLiteral(QUORVELLE_PROGRAM), {QStringLiteral("-g"), m_project});
    QVERIFY2(run.exitCode == 1, run.err.constData());
    const QByteArray exported = fileBytes(folder + QStringLiteral("/generated/SampleModel.xml"));
    QVERIFY(!exported.isEmpty());
    QVERIFY(exported.contains("NodeId=\"ns=1;s=SampleMill.Temperature\""));
    QVERIFY(exported.contains("BrowseName=\"1:Coolant\""));
}

// OperatingMode of SpindleComponentsType becomes a BaseDataVariableType in
// the type's children table: each instance's OperatingMode is made again of
// that type under its NodeId, with its own Value; nothing is deleted.
void TestWindowTypeDocuments::retypedDeclarationKeepsTheInstancesNodeIds()
{
    const UaNodeId typeId = sampleId(QStringLiteral("i=1001"));
    const UaNodeId baseDataVariable(StandardNodeIds::BaseDataVariableType, 0);
    const QList<UaNodeId> children{sampleId(QStringLiteral("i=6005")), sampleId(QStringLiteral("i=6013")),
                                   sampleId(QStringLiteral("i=6015"))};
    QMap<UaNodeId, UaValue> values;
    for (const UaNodeId& id : children) {
        RoDidiNode* child = findNode(id);
        QVERIFY2(child, qPrintable(id.toString()));
        QCOMPARE(child->browseName().name(), QStringLiteral("OperatingMode"));
        values.insert(id, child->value());
    }
    QVERIFY(!values.value(children.first()).isNull());
    const qsizetype outputBefore = output().size();

    fromContextMenu(typeId, QStringLiteral("Modify Type"));
    auto* shown = qobject_cast<AbstractNodeDocument*>(WindowProbe(m_window.get()).nodeDocument());
    QVERIFY(shown);
    activate();
    UserTable table(*shown);
    int row = -1;
    for (int i = 0; i < table.rows(); ++i) {
        if (table.text(i, 1) == QLatin1String("OperatingMode"))
            row = i;
    }
    QVERIFY(row >= 0);
    QCOMPARE(table.text(row, 2), QStringLiteral("PropertyType"));
    table.typeInto(table.cell(row, 2), QStringLiteral("BaseDataVariableType"));
    QTRY_COMPARE(table.text(row, 2), QStringLiteral("BaseDataVariableType"));

    QSignalSpy done(shown, &NodeDocumentPane::ok);
    QTest::mouseClick(shown->form().ok, Qt::LeftButton);
    QCOMPARE(done.count(), 1);
    QCoreApplication::processEvents();

    RoDidiNode* declaration = findModelChildByPath(
        findNode(typeId), {UaQualifiedName(QStringLiteral("OperatingMode"), typeId.namespaceIndex())});
    QVERIFY(declaration);
    QCOMPARE(declaration->typeDefinitionId(), baseDataVariable);
    for (const UaNodeId& id : children) {
        RoDidiNode* child = findNode(id);
        QVERIFY2(child, qPrintable(id.toString()));
        QCOMPARE(child->typeDefinitionId(), baseDataVariable);
        QCOMPARE(child->instanceDeclaration().data(), declaration);
        QCOMPARE(child->value(), values.value(id));
    }
    const QStringList lines = outputSince(outputBefore);
    QVERIFY2(lines.filter(QStringLiteral(" deleted")).isEmpty(), qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY(findNode(sampleId(QStringLiteral("s=SampleMill.Temperature"))));
}

// Delete Node on the declaration SpindleSettings: each instance's
// SpindleSettings goes with one Output line naming it, after the line of the
// declaration; SampleMill's own Variable stays; the tree keeps no row of
// them.
void TestWindowTypeDocuments::deletedDeclarationIsNamedInEachInstance()
{
    const UaNodeId declarationId = sampleId(QStringLiteral("i=6002"));
    const QList<UaNodeId> children{sampleId(QStringLiteral("i=6004")), sampleId(QStringLiteral("i=6012")),
                                   sampleId(QStringLiteral("i=6014"))};
    for (const UaNodeId& id : children)
        QVERIFY2(findNode(id), qPrintable(id.toString()));
    TreeFixture::expandAll(*tree(), QModelIndex(), 5);
    QVERIFY(!tree()->findItems(children.first()).isEmpty());
    const qsizetype outputBefore = output().size();
    // Whatever the deletion asks is answered as a user who means it.
    setAskHandler([](const UserQuestion& question) {
        for (int yes : {int(AskButton::Yes), int(AskButton::Ok)}) {
            if (question.buttons & yes)
                return UserAnswer{yes, false};
        }
        return UserAnswer{defaultAnswer(question), false};
    });
    // The Delete question says how many instance nodes go with it, before
    // anything goes; Ok means it.
    QStringList questionTexts;
    ModalDriver driver([&questionTexts](QWidget* modal) {
        auto* dialog = qobject_cast<DialogDeleteReferencedNodes*>(modal);
        if (!dialog)
            return;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            questionTexts.append(label->text());
        dialog->accept();
    });
    fromContextMenu(declarationId, QStringLiteral("Delete Node"));
    QCoreApplication::processEvents();
    setAskHandler([](const UserQuestion& question) { return UserAnswer{defaultAnswer(question), false}; });
    QVERIFY(driver.ran());
    QVERIFY2(questionTexts.contains(QStringLiteral("Instance nodes made from it deleted: 3")),
             qPrintable(questionTexts.join(QLatin1Char('|'))));

    QVERIFY(!findNode(declarationId));
    const QStringList lines = outputSince(outputBefore);
    const QString text = lines.join(QLatin1Char('\n'));
    const qsizetype declarationLine = lines.indexOf(
        QStringLiteral("NodeId %1, SpindleSettings deleted.").arg(declarationId.toShortString()));
    QVERIFY2(declarationLine >= 0, qPrintable(text));
    for (const UaNodeId& id : children) {
        QVERIFY2(!findNode(id), qPrintable(id.toString()));
        QVERIFY2(lines.indexOf(QStringLiteral("    SpindleSettings (%1) deleted").arg(id.toShortString()))
                     > declarationLine,
                 qPrintable(text));
        QVERIFY(tree()->findItems(id).isEmpty());
    }
    QCOMPARE(emptyRows(), 0);
    QVERIFY(findNode(sampleId(QStringLiteral("s=SampleMill.Temperature"))));
    QVERIFY(m_window->form()->actSaveAll->isEnabled());
}

// 3D Printer, an instance of a type of the base model, holds a child added
// with it as model parent (as Add Node does) and one left from a declaration
// that its type does not have. Apply Type Changes keeps the first, deletes
// the second with a line naming it, leaves no row of it in the tree, and the
// change can be saved.
void TestWindowTypeDocuments::applyTypeChangesKeepsOwnChildrenAndSaves()
{
    RoDidiNode* printer = findNode(sampleId(QStringLiteral("i=5005")));
    QVERIFY(printer);
    const quint16 ns = printer->nodeId().namespaceIndex();
    const UaNodeId variableType(StandardNodeIds::BaseDataVariableType, 0);
    auto addVariable = [&](quint32 id, const QString& name) {
        RoDidiNode* node = createNode(RoDidiNode::Variable, UaNodeId(id, ns));
        node->setBrowseName(UaQualifiedName(name, ns));
        node->setDisplayName(UaLocalizedText(name, QString()));
        addReferenceChecked(node, findNode(variableType), StandardIds::hasTypeDefinition());
        addReferenceChecked(printer, node, StandardIds::hasComponent());
        node->setModelParent(printer);
        return node;
    };
    const QPointer<RoDidiNode> bed = guardOf(addVariable(6901, QStringLiteral("Bed")));
    RoDidiNode* left = addVariable(6902, QStringLiteral("Nozzle"));
    RoDidiNode* mill = findNode(sampleId(QStringLiteral("i=5002")));
    QVERIFY(mill);
    left->setInstanceDeclaration(mill);
    ModifiedNamespaces::instance()->setModified(ns);
    // Reported as the node dialog reports what it added.
    WindowInterface* window = m_window.get();
    window->nodeChanged(printer, bed, false);
    window->nodeChanged(printer, left, false);
    QVERIFY(saveWithShortcut());
    QVERIFY(!m_window->form()->actSaveAll->isEnabled());
    TreeFixture::expandAll(*tree(), QModelIndex(), 5);
    QVERIFY(!tree()->findItems(left->nodeId()).isEmpty());
    const UaNodeId leftId = left->nodeId();
    const qsizetype outputBefore = output().size();

    activate();
    WindowFixture::chooseFromMenuBar(m_window->menuBar(), m_window->form()->menu_Edit,
                                     QStringLiteral("Apply Type Changes to Instances"));
    QCoreApplication::processEvents();

    QVERIFY(bed);
    QCOMPARE(bed->modelParent().data(), printer);
    QVERIFY(!findNode(leftId));
    const QStringList lines = outputSince(outputBefore);
    const QString text = lines.join(QLatin1Char('\n'));
    QVERIFY2(lines.size() >= 2 && lines.first().startsWith(QStringLiteral("Applying types in ")), qPrintable(text));
    QVERIFY2(lines.contains(QStringLiteral("    Nozzle (%1) deleted").arg(leftId.toShortString())), qPrintable(text));
    QVERIFY(tree()->findItems(leftId).isEmpty());
    QVERIFY(!tree()->findItems(bed->nodeId()).isEmpty());
    QCOMPARE(emptyRows(), 0);
    QVERIFY(ModifiedNamespaces::instance()->isModified(ns));
    QVERIFY(m_window->form()->actSaveAll->isEnabled());
    QVERIFY(saveWithShortcut());
    QVERIFY(!m_window->form()->actSaveAll->isEnabled());
}


QUORVELLE_TEST_MAIN(TestWindowTypeDocuments)
#include "tst_windowtypedocuments.moc"
