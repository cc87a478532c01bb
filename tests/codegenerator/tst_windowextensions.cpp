// The extensions pane as a user meets it, in a real window on a (virtual)
// display over the build's sample: a node of the sample model is clicked in
// the information-model tree and "Edit Extensions" is taken by its shortcut.
// One edit of the node's documentation is kept through the window's "Save
// Changes" question, another is discarded there, and custom XML that is not
// well-formed is refused by "Save Changes" without losing the pane, the view
// or the edit. A screen grab of the pane shows something.

#include "codegenerator/mainwindow.h"
#include "codegenerator/mainwindowdialogs.h"
#include "codegenerator/treeview.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "documentation/nodedocumentation.h"
#include "documents/extensionsdocument.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"
#include "widgets/fields/dialogwidgetdocumentationedit.h"
#include "widgets/fields/dialogwidgetsimpleextensions.h"
#include "widgets/fields/dialogwidgetxmleditor.h"
#include "widgets/fields/lumotoolbox.h"
#include "widgets/fields/xmleditor.h"

#include "askrecorder.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"
#include "windowfixture.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestWindowExtensions : public QObject
{
    Q_OBJECT

private:
    QString m_buildFolder;
    QTemporaryDir m_copy;
    QString m_project;
    std::unique_ptr<MainWindow> m_window;

    UaInformationModel* tree() const
    {
        return WindowFixture::informationTree(m_window.get());
    }
    // A click on the node's row in the information-model tree.
    void clickNode(RoDidiNode* node)
    {
        TreeView* view = m_window->form()->tvInformationModel;
        const QList<UaInformationModelNode*> items = tree()->findItems(node->nodeId());
        QVERIFY(!items.isEmpty());
        const QModelIndex index = tree()->indexFromItem(items.first());
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
        QCOMPARE(view->currentIndex(), index);
    }
    // The shortcut of "Edit Extensions", typed where the user clicked.
    void pressEditExtensions()
    {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTest::keyClick(m_window->form()->tvInformationModel, Qt::Key_E, Qt::ControlModifier);
    }
    ExtensionsDocument* pane() const
    {
        return qobject_cast<ExtensionsDocument*>(WindowProbe(m_window.get()).extensionsDocument());
    }
    QList<RoDidiNode*> userObjects() const
    {
        const quint16 ns = quint16(namespaceIndex(MainWindow::currentProject()->models().last()->namespaceUri()));
        // The rows of the tree are made when they open.
        TreeFixture::expandAll(*tree(), QModelIndex(), 5);
        QList<RoDidiNode*> objects;
        for (RoDidiNode* node : plainNamespaceNodes(ns)) {
            if (node->nodeClass() == RoDidiNode::Object && !tree()->findItems(node->nodeId()).isEmpty())
                objects.append(node);
        }
        return objects;
    }
    static QString documentationText(const RoDidiNode* node)
    {
        return node->documentation() ? node->documentation()->toText() : QString();
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void keptAndDiscarded();
    void malformedXmlKeepsPaneViewAndEdit();
};

void TestWindowExtensions::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a display (ctest runs this test under xvfb-run)");
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    UserSettingsFile::write("[NodeAccessInfo]\nEnabled=true\n[SimpleExtensionsView]\nEnabled=true\n"
                            "[Documentation]\nEnabled=true\n[ExtensionsDocument]\nOpenTabs=2, 3\n");
    m_buildFolder = QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
    setProgramFolder(m_buildFolder);
    QVERIFY(m_copy.isValid());
    m_project = WindowFixture::copySample(m_buildFolder, m_copy, QStringLiteral("sample"));
    setWindowDialogs(std::make_unique<MainWindowDialogs>());
    m_window = std::make_unique<MainWindow>();
    m_window->resize(1200, 900);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(m_window->loadProject(m_project));
    QVERIFY(userObjects().size() >= 2);
}

void TestWindowExtensions::cleanupTestCase()
{
    m_window.reset();
    setWindowDialogs(nullptr);
    setProgramFolder(QString());
}

void TestWindowExtensions::keptAndDiscarded()
{
    const QList<RoDidiNode*> objects = userObjects();
    RoDidiNode* first = objects.at(0);
    RoDidiNode* second = objects.at(1);
    AskRecorder ask;
    clickNode(first);
    QVERIFY(m_window->form()->actEditExtensions->isEnabled());
    pressEditExtensions();
    QVERIFY(pane());
    QVERIFY(pane()->isVisible());
    QCOMPARE(pane()->node(), first);
    QVERIFY(m_window->form()->actEditExtensions->isChecked());
    QCOMPARE(pane()->toolBox()->visiblePageIds(), (QList<int>{2, 3}));

    // Kept: the next node is chosen, and "Save Changes" answers Save.
    QPlainTextEdit* text = pane()->documentationEditor()->textEdit();
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("Kept through Save Changes."));
    QVERIFY(pane()->isModified());
    QVERIFY(pane()->okButton()->isEnabled());
    const int colours = WindowFixture::saveScreenGrab(*pane(), m_buildFolder + QStringLiteral("/window-extensions.png"));
    QVERIFY2(colours > 20, qPrintable(QString::number(colours)));
    ask.answers = {AskButton::Save};
    clickNode(second);
    QCOMPARE(ask.asked.size(), 1);
    QCOMPARE(ask.asked.first().title, QStringLiteral("Save Changes"));
    QVERIFY(documentationText(first).contains(QStringLiteral("Kept through Save Changes.")));
    QCOMPARE(pane()->node(), second);

    // Discarded: typed on the second node, then Discard.
    const QString before = documentationText(second);
    text = pane()->documentationEditor()->textEdit();
    QTest::keyClicks(text, QStringLiteral("Thrown away."));
    ask.answers = {AskButton::Discard};
    clickNode(first);
    QCOMPARE(ask.asked.size(), 2);
    QCOMPARE(documentationText(second), before);
    QCOMPARE(pane()->node(), first);
    QVERIFY(pane()->documentationEditor()->textEdit()->toPlainText().contains(QStringLiteral("Kept")));
    QVERIFY(!pane()->isModified());
}

void TestWindowExtensions::malformedXmlKeepsPaneViewAndEdit()
{
    RoDidiNode* node = userObjects().at(0);
    AskRecorder ask;
    if (!pane()) {
        clickNode(node);
        pressEditExtensions();
    }
    ExtensionsDocument* shown = pane();
    QVERIFY(shown);
    QCOMPARE(shown->node(), node);
    const qsizetype stored = node->extensions().size();
    DialogWidgetSimpleExtensions* extensions = shown->extensionsEditor();
    QPushButton* add = nullptr;
    for (QPushButton* button : extensions->findChildren<QPushButton*>()) {
        if (button->text() == QLatin1String("Add Extension"))
            add = button;
    }
    QVERIFY(add);
    QTest::mouseClick(add, Qt::LeftButton);
    XmlEditor* editor = extensions->editors().last()->editor();
    editor->setPlainText(QStringLiteral("<broken"));
    QVERIFY(shown->isModified());
    QVERIFY(!shown->okButton()->isEnabled());

    // Leaving the view asks "Save Changes"; Save is refused by the pane.
    ask.answers = {AskButton::Save};
    m_window->form()->actViewModel->trigger();
    QCOMPARE(ask.asked.size(), 1);
    QCOMPARE(pane(), shown);
    QVERIFY(shown->isVisible());
    QVERIFY(m_window->form()->actEditExtensions->isChecked());
    QVERIFY(shown->isModified());
    QCOMPARE(extensions->editors().last()->editor()->toPlainText(), QStringLiteral("<broken"));
    QCOMPARE(node->extensions().size(), stored);

    // Discarded, the view can be left.
    ask.answers = {AskButton::Discard};
    m_window->form()->actViewModel->trigger();
    QVERIFY(!m_window->form()->actEditExtensions->isChecked());
    QCOMPARE(node->extensions().size(), stored);
}

QUORVELLE_TEST_MAIN(TestWindowExtensions)
#include "tst_windowextensions.moc"
