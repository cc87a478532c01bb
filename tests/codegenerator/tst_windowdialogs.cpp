// The window with its real dialog set over the sample project: a reopened
// project gets new picker trees.

#include "codegenerator/mainwindow.h"
#include "codegenerator/mainwindowdialogs.h"
#include "codegenerator/projectsession.h"
#include "codegenerator/treeview.h"

#include "askrecorder.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogbrowsenode.h"
#include "modaldriver.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgetbrowsenodeid.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeid.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettype.h"
#include "widgets/fields/treeviewbrowsenode.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

QString programFolderOfBuild()
{
    return QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
}

const char* const BaseObjectTypePath = "Types/ObjectTypes/BaseObjectType";

// A Node picker over BaseObjectType as a type chooser opens it; its tree.
QPointer<TreeViewBrowseNode> openTypePicker()
{
    DialogBrowseNode picker(findNode(ns0(StandardNodeIds::BaseObjectType)), 0xffff);
    return picker.view();
}

} // namespace

class TestWindowDialogs : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString m_project;
    std::unique_ptr<AskRecorder> m_ask;
    std::unique_ptr<MainWindow> m_window;

    QModelIndex treeRow(const QString& path) const
    {
        return TreeFixture::pathRow(*m_window->informationModel(), path);
    }
    void select(const QString& path)
    {
        const QModelIndex row = treeRow(path);
        QVERIFY2(row.isValid(), qPrintable(path));
        m_window->form()->tvInformationModel->setCurrentIndex(row);
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void reopenedProjectGetsNewPickerTrees();
};

void TestWindowDialogs::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    QVERIFY(m_folder.isValid());
    setProgramFolder(programFolderOfBuild());
    setWindowDialogs(std::make_unique<MainWindowDialogs>());
}

void TestWindowDialogs::init()
{
    m_window = std::make_unique<MainWindow>();
    m_ask = std::make_unique<AskRecorder>();
    m_project = WindowFixture::copySample(programFolderOfBuild(), m_folder, QTest::currentTestFunction());
    QVERIFY(m_window->loadProject(m_project));
}

void TestWindowDialogs::cleanup()
{
    if (m_window && m_window->session()->isProjectOpen())
        QVERIFY(m_window->session()->closeProject(false));
    m_ask.reset();
    m_window.reset();
}

void TestWindowDialogs::cleanupTestCase()
{
    setWindowDialogs(nullptr);
    setProgramFolder(QString());
}

void TestWindowDialogs::reopenedProjectGetsNewPickerTrees()
{
    QPointer<TreeViewBrowseNode> kept = openTypePicker();
    QVERIFY(kept);
    m_window->openProject(m_project);
    QVERIFY(m_window->session()->isProjectOpen());
    QVERIFY(!kept);
    QPointer<TreeViewBrowseNode> again = openTypePicker();
    QVERIFY(again);
    QVERIFY(TreeFixture::pathRow(*again->model(), QStringLiteral("FolderType")).isValid());
}

QUORVELLE_TEST_MAIN(TestWindowDialogs)
#include "tst_windowdialogs.moc"
