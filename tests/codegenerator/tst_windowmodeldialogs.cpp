// The model and application dialogs as a user meets them, in a real window
// on a (virtual) display over the build's sample: each is reached from its
// menu entry (the Project, Edit, Settings and Help menus, and the context
// menu of a model in the project tree), used once and accepted, then opened
// once more and left without accepting. A screen grab of each shows
// something.

#include "codegenerator/mainwindow.h"
#include "codegenerator/mainwindowdialogs.h"
#include "codegenerator/outputedit.h"
#include "codegenerator/treeviewproject.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "dialogs/dialogabout.h"
#include "dialogs/dialogadddocumentation.h"
#include "dialogs/dialogaddexistingmodel.h"
#include "dialogs/dialogaddmodel.h"
#include "dialogs/dialogcompress.h"
#include "dialogs/dialogconsistencycheck.h"
#include "dialogs/dialogeditsettings.h"
#include "dialogs/dialogfindgraphicsnode.h"
#include "modaldriver.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/filedialogs.h"
#include "widgets/fields/lumotoolbox.h"
#include "windowfixture.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

QPushButton* button(QWidget* dialog, const QString& text)
{
    for (QPushButton* candidate : dialog->findChildren<QPushButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

void click(QWidget* dialog, const QString& text)
{
    QPushButton* target = button(dialog, text);
    QVERIFY2(target, qPrintable(text));
    QTest::mouseClick(target, Qt::LeftButton);
}

// Ends the next modal dialog without accepting it.
ModalDriver escape()
{
    return ModalDriver([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
}

} // namespace

class TestWindowModelDialogs : public QObject
{
    Q_OBJECT

private:
    QString m_buildFolder;
    QTemporaryDir m_copy;
    QString m_project;
    std::unique_ptr<MainWindow> m_window;

    ProjectModel* project() const { return MainWindow::currentProject(); }
    QString projectFolder() const { return QFileInfo(m_project).absolutePath(); }
    int sampleNamespace() const { return namespaceIndex(project()->models().at(3)->namespaceUri()); }

    void grab(QWidget* dialog, const QString& name)
    {
        const int colours =
            WindowFixture::saveScreenGrab(*dialog, m_buildFolder + QStringLiteral("/window-%1.png").arg(name));
        QVERIFY2(colours > 20, qPrintable(name + QLatin1Char(' ') + QString::number(colours)));
    }
    void fromMenu(QMenu* menu, const QString& entry, const ModalDriver& driver)
    {
        WindowFixture::chooseFromMenuBar(m_window->menuBar(), menu, entry);
        QTRY_VERIFY2(driver.ran(), qPrintable(entry));
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
    // The entry of the sample model's context menu in the project tree.
    void fromModelMenu(const QString& entry, const ModalDriver& driver)
    {
        TreeViewProject* view = m_window->form()->tvProject;
        const QModelIndex row = project()->index(3, 0, project()->modelsIndex());
        view->setCurrentIndex(row);
        const QPoint at = view->visualRect(row).center();
        WindowFixture::chooseInNextMenu(entry);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &event);
        QTRY_VERIFY2(driver.ran(), qPrintable(entry));
    }
    QString output() const { return WindowProbe(m_window.get()).outputEdit()->toPlainText(); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void addNewModel();
    void addExistingModel();
    void checkConsistency();
    void addDocumentation();
    void editSettings();
    void compress();
    void findNode();
    void about();
};

void TestWindowModelDialogs::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a display (ctest runs this test under xvfb-run)");
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    m_buildFolder = QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
    QVERIFY(m_copy.isValid());
    m_window = WindowFixture::openSample(m_buildFolder, m_copy, m_project);
    QVERIFY(m_window);
    QCOMPARE(project()->models().size(), 4);
}

void TestWindowModelDialogs::cleanupTestCase()
{
    WindowFixture::closeSample(m_window);
    setFileDialogFunction(FileDialogFunction());
}

void TestWindowModelDialogs::addNewModel()
{
    ModalDriver driver([this](QWidget* modal) {
        auto* dialog = qobject_cast<DialogAddModel*>(modal);
        if (!dialog)
            return;
        // The model name is the form's first field; the file goes beside the
        // project, not among the program's models where the sample's first
        // models lie.
        QTest::keyClicks(dialog->findChildren<QLineEdit*>().first(), QStringLiteral("Tank"));
        dialog->findChild<DialogWidgetDirectory*>()->setText(projectFolder());
        grab(dialog, QStringLiteral("add-new-model"));
        click(dialog, QStringLiteral("&Ok"));
    });
    fromMenu(m_window->form()->menuProject, QStringLiteral("Add &New Model..."), driver);
    QCOMPARE(project()->models().size(), 5);
    QCOMPARE(project()->models().last()->namespaceUri(), QStringLiteral("http://example.com/Tank/"));
    // The window saved the project and the new model.
    QVERIFY(QFileInfo(projectFolder() + QStringLiteral("/tank.ua")).isFile());
    QFile written(m_project);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("tank.ua"));

    fromMenu(m_window->form()->menuProject, QStringLiteral("Add &New Model..."), escape());
    QCOMPARE(project()->models().size(), 5);
}

void TestWindowModelDialogs::addExistingModel()
{
    const QString file = projectFolder() + QStringLiteral("/Opc.Ua.IA.NodeSet2.ua");
    QVERIFY(QFile::copy(m_buildFolder + QStringLiteral("/models/Opc.Ua.IA.NodeSet2.ua"), file));
    setFileDialogFunction([file](const FileDialogRequest&) { return file; });
    ModalDriver driver([this](QWidget* modal) {
        auto* dialog = qobject_cast<DialogAddExistingModel*>(modal);
        if (!dialog)
            return;
        click(dialog, QStringLiteral("..."));
        grab(dialog, QStringLiteral("add-existing-model"));
        click(dialog, QStringLiteral("&Ok"));
    });
    fromMenu(m_window->form()->menuProject, QStringLiteral("Add &Existing Model..."), driver);
    setFileDialogFunction(FileDialogFunction());
    QCOMPARE(project()->models().last()->fileName(), file);
    QVERIFY(namespaceIndex(QStringLiteral("http://opcfoundation.org/UA/IA/")) > 0);

    const int models = int(project()->models().size());
    fromMenu(m_window->form()->menuProject, QStringLiteral("Add &Existing Model..."), escape());
    QCOMPARE(project()->models().size(), models);
}

void TestWindowModelDialogs::checkConsistency()
{
    ModalDriver driver([this](QWidget* modal) {
        auto* dialog = qobject_cast<DialogConsistencyCheck*>(modal);
        if (!dialog)
            return;
        grab(dialog, QStringLiteral("check-consistency"));
        click(dialog, QStringLiteral("&Ok"));
    });
    fromModelMenu(QStringLiteral("Check Consistency..."), driver);
    QVERIFY(output().contains(QLatin1String("Test Congruency")));
    QVERIFY(output().contains(QLatin1String("Test TypesAreInherited")));

    const QString before = output();
    fromModelMenu(QStringLiteral("Check Consistency..."), escape());
    QCOMPARE(output(), before);
}

void TestWindowModelDialogs::addDocumentation()
{
    const QString file = projectFolder() + QStringLiteral("/mill.dox");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("/** \\node s:i=5002\n * \\brief The mill grinds.\n */\n");
    out.close();
    RoDidiNode* mill = ::findNode(UaNodeId(5002u, quint16(sampleNamespace())));
    QVERIFY(mill);
    const QString ns = QString::number(sampleNamespace());
    ModalDriver driver([this, file, ns](QWidget* modal) {
        auto* dialog = qobject_cast<DialogAddDocumentation*>(modal);
        if (!dialog)
            return;
        dialog->findChild<DialogWidgetDirectory*>()->setText(projectFolder());
        QTest::keyClicks(dialog->findChildren<QLineEdit*>().first(), QStringLiteral("mill.dox"));
        auto* table = dialog->findChild<QTableWidget*>();
        table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("s")));
        table->setItem(0, 1, new QTableWidgetItem(ns));
        grab(dialog, QStringLiteral("add-documentation"));
        click(dialog, QStringLiteral("&Ok"));
    });
    fromMenu(m_window->form()->menuProject, QStringLiteral("Add Documentation..."), driver);
    QVERIFY(mill->documentation());
    QCOMPARE(project()->documentations().size(), 1);

    fromMenu(m_window->form()->menuProject, QStringLiteral("Add Documentation..."), escape());
    QCOMPARE(project()->documentations().size(), 1);
}

void TestWindowModelDialogs::editSettings()
{
    QMenu* settings = m_window->findChild<QMenu*>(QStringLiteral("menuSettings"));
    QVERIFY(settings);
    ModalDriver driver([this](QWidget* modal) {
        auto* dialog = qobject_cast<DialogEditSettings*>(modal);
        if (!dialog)
            return;
        // The author's name on the "Code Generation" page, opened first.
        LumoToolBoxPage* page = dialog->toolBox()->page(1);
        QTest::mouseClick(page->button(), Qt::LeftButton);
        QVERIFY(page->isExpanded());
        QTest::keyClicks(page->content()->findChildren<QLineEdit*>().first(), QStringLiteral("Ada"));
        grab(dialog, QStringLiteral("edit-settings"));
        click(dialog, QStringLiteral("&Ok"));
    });
    fromMenu(settings, QStringLiteral("Edit Settings..."), driver);
    QVERIFY(output().contains(QLatin1String("Settings saved.")));
    QCOMPARE(openUserSettings()->value(QStringLiteral("Author/AuthorName")).toString(), QStringLiteral("Ada"));

    fromMenu(settings, QStringLiteral("Edit Settings..."), escape());
    QCOMPARE(openUserSettings()->value(QStringLiteral("Author/AuthorName")).toString(), QStringLiteral("Ada"));
}

void TestWindowModelDialogs::compress()
{
    const UaNodeId mill(5002u, quint16(sampleNamespace()));
    QVERIFY(::findNode(mill));
    ModalDriver driver([this](QWidget* modal) {
        auto* dialog = qobject_cast<DialogCompress*>(modal);
        if (!dialog)
            return;
        dialog->findChild<QSpinBox*>()->setValue(5001);
        grab(dialog, QStringLiteral("compress"));
        click(dialog, QStringLiteral("&Ok"));
    });
    fromModelMenu(QStringLiteral("Compress Numeric NodeIds..."), driver);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // Renumbered from 1: the identifiers from 5001 up moved down.
    QVERIFY(!::findNode(mill));

    ModalDriver cancel([](QWidget* modal) {
        if (auto* dialog = qobject_cast<DialogCompress*>(modal))
            click(dialog, QStringLiteral("&Cancel"));
    });
    const int nodes = int(plainNamespaceNodes(quint16(sampleNamespace())).size());
    const UaNodeId first = plainNamespaceNodes(quint16(sampleNamespace())).last()->nodeId();
    fromModelMenu(QStringLiteral("Compress Numeric NodeIds..."), cancel);
    QCOMPARE(int(plainNamespaceNodes(quint16(sampleNamespace())).size()), nodes);
    QVERIFY(::findNode(first));
}

void TestWindowModelDialogs::findNode()
{
    WindowFixture::chooseFromMenuBar(m_window->menuBar(), m_window->form()->menu_Edit, QStringLiteral("&Find Node..."));
    QTRY_VERIFY(WindowProbe(m_window.get()).findDialog() && WindowProbe(m_window.get()).findDialog()->isVisible());
    auto* dialog = qobject_cast<DialogFindGraphicsNode*>(WindowProbe(m_window.get()).findDialog());
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTest::keyClicks(dialog->lineEdit(), QStringLiteral("Objects"));
    click(dialog, QStringLiteral("&Find"));
    grab(dialog, QStringLiteral("find-node"));
    QVERIFY(dialog->isVisible());
    click(dialog, QStringLiteral("&Cancel"));
    QVERIFY(!dialog->isVisible());

    // Opened again it is the same window with the last text.
    WindowFixture::chooseFromMenuBar(m_window->menuBar(), m_window->form()->menu_Edit, QStringLiteral("&Find Node..."));
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->lineEdit()->text(), QStringLiteral("Objects"));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
}

void TestWindowModelDialogs::about()
{
    ModalDriver driver([this](QWidget* modal) {
        auto* dialog = qobject_cast<DialogAbout*>(modal);
        if (!dialog)
            return;
        grab(dialog, QStringLiteral("about"));
        click(dialog, QStringLiteral("OK"));
    });
    fromMenu(m_window->form()->menuHelp, QStringLiteral("About Quorvelle..."), driver);
    fromMenu(m_window->form()->menuHelp, QStringLiteral("About Quorvelle..."), escape());
}

QUORVELLE_TEST_MAIN(TestWindowModelDialogs)
#include "tst_windowmodeldialogs.moc"
