// The attribute panel as a user meets it, in a real window on a (virtual)
// display: the build's sample is opened, a click on a node of the
// information-model tree shows the node's attributes, a row opened by a
// click on its arrow stays open for the next node, and a click on the
// project row shows the project's. A screen grab of the window shows
// something.

#include "codegenerator/mainwindow.h"
#include "codegenerator/treeview.h"
#include "codegenerator/treeviewproject.h"

#include "core/values/askuser.h"
#include "core/values/settingsaccessors.h"
#include "project/projectmodel.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "windowfixture.h"
#include "views/attributeitem.h"
#include "views/attributesmodel.h"
#include "views/treeviewattributes.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

QModelIndex topRowNamed(const QAbstractItemModel* model, const QString& name)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == name)
            return model->index(row, 0);
    }
    return QModelIndex();
}

// Clicks the row where a user sees it.
void click(QAbstractItemView* view, const QModelIndex& index)
{
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
}

// The panel's top-level rows as "name=value".
QStringList panelRows(const AttributesModel* model)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows.append(model->index(row, 0).data().toString() + QLatin1Char('=') + model->index(row, 1).data().toString());
    return rows;
}

} // namespace

class TestWindowAttributes : public QObject
{
    Q_OBJECT

private:
    QString m_buildFolder;
    QTemporaryDir m_copy;
    QString m_project;
    QList<UserQuestion> m_asked;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void clicksFillThePanel();
};

void TestWindowAttributes::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a display (ctest runs this test under xvfb-run)");
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    // The sample opens on a node's document, the types view, whose panel
    // is shown as the user last left it.
    UserSettingsFile::write("[MainWindow]\nDockWidgets\\Type\\AttributesWindow=true\n");
    m_buildFolder = QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
    setProgramFolder(m_buildFolder);
    QVERIFY(m_copy.isValid());
    m_project = WindowFixture::copySample(m_buildFolder, m_copy, QStringLiteral("sample"));
    QVERIFY(QFileInfo::exists(m_project));
}

void TestWindowAttributes::cleanupTestCase()
{
    setAskHandler({});
    setProgramFolder(QString());
}

void TestWindowAttributes::clicksFillThePanel()
{
    MainWindow window;
    const WindowProbe probe(&window);
    setAskHandler([this](const UserQuestion& question) {
        m_asked.append(question);
        return UserAnswer{defaultAnswer(question), false};
    });
    window.resize(1200, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.loadProject(m_project));
    QVERIFY(probe.attributesDock()->isVisible());
    QCOMPARE(probe.attributesDock()->widget(), probe.attributesView());
    AttributesModel* panel = probe.attributesModel();
    TreeViewAttributes* panelView = probe.attributesView();
    QCOMPARE(panelView->model(), panel);

    // A node of the information-model tree.
    TreeView* nodes = window.form()->tvInformationModel;
    const QModelIndex types = topRowNamed(nodes->model(), QStringLiteral("Types"));
    QVERIFY(types.isValid());
    click(nodes, types);
    QTRY_COMPARE(panel->contentKind(), int(AttributesModel::NodeContent));
    QCOMPARE(panelRows(panel).mid(0, 7),
             (QStringList{"NodeId=0:86", "NodeClass=Object", "BrowseName=Types", "DisplayName=Types",
                          "Description=The browse entry point when looking for types in the server address space.",
                          "WriteMask=0", "EventNotifier=None"}));

    // The NodeId row opened by a click on its arrow stays open for the next
    // node.
    const QModelIndex nodeId = panel->indexOfKind(AttributeItem::NodeIdKind);
    panelView->scrollTo(nodeId);
    const QRect nodeIdRect = panelView->visualRect(nodeId);
    QTest::mouseClick(panelView->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(nodeIdRect.left() - panelView->indentation() / 2, nodeIdRect.center().y()));
    QTRY_VERIFY(panelView->isExpanded(nodeId));
    const QModelIndex views = topRowNamed(nodes->model(), QStringLiteral("Views"));
    QVERIFY(views.isValid());
    click(nodes, views);
    QTRY_COMPARE(panel->index(0, 1).data().toString(), QStringLiteral("0:87"));
    QVERIFY(panelView->isExpanded(panel->indexOfKind(AttributeItem::NodeIdKind)));
    QCOMPARE(panel->index(1, 1, panel->indexOfKind(AttributeItem::NodeIdKind)).data().toString(),
             QStringLiteral("87"));

    // The project row, already current from an earlier visit while the
    // panel shows a node.
    ProjectModel* project = MainWindow::currentProject();
    QVERIFY(project);
    click(window.form()->tvProject, project->index(0, 0));
    QTRY_COMPARE(panel->contentKind(), int(AttributesModel::ProjectContent));
    QCOMPARE(window.form()->tvProject->currentIndex(), project->index(0, 0));
    click(nodes, types);
    QTRY_COMPARE(panel->index(0, 1).data().toString(), QStringLiteral("0:86"));
    click(window.form()->tvProject, project->index(0, 0));
    QTRY_COMPARE(panel->contentKind(), int(AttributesModel::ProjectContent));
    const QStringList projectRows = panelRows(panel);
    QCOMPARE(projectRows.mid(0, 4), (QStringList{"Name=Sample", "FileName=" + project->fileName(),
                                                 "TemplateSet=cpp-types", "OutputPath=" + project->outputPath()}));
    QVERIFY(!panelView->isExpanded(panel->index(0, 0)));
    for (const UserQuestion& question : std::as_const(m_asked))
        QVERIFY2(question.kind != QuestionKind::Critical, qPrintable(question.text));

    const QString shot = m_buildFolder + QStringLiteral("/window-attributes.png");
    const int colours = WindowFixture::saveScreenGrab(window, shot);
    QVERIFY2(colours > 20, qPrintable(QString::number(colours)));
    const QImage image(shot);
    // The panel's own part of the grab is drawn too.
    const QRect dock(panelView->viewport()->mapTo(&window, QPoint(0, 0)), panelView->viewport()->size());
    QSet<QRgb> panelColours;
    for (int y = dock.top(); y < dock.bottom() && y < image.height(); y += 2) {
        for (int x = dock.left(); x < dock.right() && x < image.width(); x += 2)
            panelColours.insert(image.pixel(x, y));
    }
    QVERIFY2(panelColours.size() > 5, qPrintable(QString::number(panelColours.size())));
}

QUORVELLE_TEST_MAIN(TestWindowAttributes)
#include "tst_windowattributes.moc"
