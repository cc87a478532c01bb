// The type, instance and history documents as a user meets them, in a real
// window on a (virtual) display over the build's sample: each is opened from
// the information-model tree's context menu, accepted once and cancelled
// once, and a screen grab of each shows something. A child added to a type
// in its children table reaches the type's instances on OK.

#include "codegenerator/mainwindow.h"
#include "codegenerator/mainwindowdialogs.h"
#include "codegenerator/treeview.h"

#include "core/model/hierarchyqueries.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "documents/abstractnodedocument.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"

#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"
#include "usertable.h"
#include "windowfixture.h"

#include <QFileInfo>
#include <QGuiApplication>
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
    std::unique_ptr<MainWindow> m_window;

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

private slots:
    void initTestCase();
    void cleanupTestCase();
    void openedAcceptedAndCancelled_data();
    void openedAcceptedAndCancelled();
    void childAddedInTheTableReachesTheInstances_data();
    void childAddedInTheTableReachesTheInstances();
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
}

QUORVELLE_TEST_MAIN(TestWindowTypeDocuments)
#include "tst_windowtypedocuments.moc"
