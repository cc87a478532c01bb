// A Variable's document in the window at the window's first size, over the
// build's sample: every row of its form keeps a legible height and the form
// scrolls instead; a value the form cannot read is refused by OK without a
// change reported in the output window.

#include "codegenerator/mainwindow.h"
#include "codegenerator/mainwindowdialogs.h"
#include "codegenerator/treeview.h"

#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "documents/abstractnodedocument.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"
#include "widgets/fields/dialogwidgetmask.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/lumotoolbox.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "widgets/values/dialogwidgetvalue2.h"
#include "widgets/values/dialogwidgetvaluerank.h"

#include "testmain.h"
#include "tracecapture.h"
#include "treefixture.h"
#include "usersettingsfile.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Works on one window that is loaded once and shared by all tests. Each test sets the window's
// size, lets openTemperature() open the Variable's document through the tree's context menu, and
// then uses the form as a user would. The ask handler installed at the start collects questions in
// m_asked, so a test that counts them must clear the list first. The row test ends with Cancel and
// leaves the node as it was, whereas the value test ends with an accepted change.
class TestDocumentFormWindow : public QObject
{
    Q_OBJECT

private:
    // Kept beyond the setup because the screen grab is saved there.
    QString m_buildFolder;
    QTemporaryDir m_copy;
    std::unique_ptr<MainWindow> m_window;
    QList<UserQuestion> m_asked;
    // The id rather than a node pointer: the node is looked up again wherever it is needed.
    UaNodeId m_temperature;

    AbstractNodeDocument* openTemperature();

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rowsKeepTheirHeight_data();
    void rowsKeepTheirHeight();
    void unreadableValueRefused();
};

void TestDocumentFormWindow::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    m_buildFolder = QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
    // Set before the window is made and the project loaded.
    setProgramFolder(m_buildFolder);
    QVERIFY(m_copy.isValid());
    const QString project = WindowFixture::copySample(m_buildFolder, m_copy, QStringLiteral("sample"));
    setWindowDialogs(std::make_unique<MainWindowDialogs>());
    m_window = std::make_unique<MainWindow>();
    // After the window's own handler: questions are noted and get their
    // default answer, no box shows.
    setAskHandler([this](const UserQuestion& question) {
        m_asked.append(question);
        return UserAnswer{defaultAnswer(question), false};
    });
    // The size the window opens at.
    m_window->resize(1169, 874);
    m_window->show();
    // The tests check visibility and heights, which mean nothing until the window is really on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(m_window->loadProject(project));
    // The sample's own model is the last in the project. Its index is looked up by URI instead of
    // being taken from its position.
    const quint16 ns = quint16(namespaceIndex(MainWindow::currentProject()->models().last()->namespaceUri()));
    // With index 4 this reads "ns=4;s=SampleMill.Temperature".
    m_temperature = UaNodeId::fromString(QStringLiteral("ns=%1;s=SampleMill.Temperature").arg(ns));
    QVERIFY(findNode(m_temperature));
}

void TestDocumentFormWindow::cleanupTestCase()
{
    // The window goes first, while the dialogs and the ask handler it may call are still set. The
    // handler captures this object and so has to be removed as well.
    m_window.reset();
    setWindowDialogs(nullptr);
    setAskHandler({});
    setProgramFolder(QString());
}

// Gives null when the item or the document is not there and leaves the check to the caller,
// because QVERIFY returns without a value and cannot stand in a method that returns a pointer.
AbstractNodeDocument* TestDocumentFormWindow::openTemperature()
{
    UaInformationModel* tree = WindowFixture::informationTree(m_window.get());
    // Rows are opened five levels deep before the search, so that the Variable's item is among
    // them.
    TreeFixture::expandAll(*tree, QModelIndex(), 5);
    const QList<UaInformationModelNode*> items = tree->findItems(m_temperature);
    if (items.isEmpty())
        return nullptr;
    WindowFixture::chooseInContextMenu(m_window->form()->tvInformationModel, tree->indexFromItem(items.first()),
                                       QStringLiteral("Modify Instance"));
    // Null both when no document opened and when the one shown is of another kind.
    auto* document = qobject_cast<AbstractNodeDocument*>(WindowProbe(m_window.get()).nodeDocument());
    if (!document)
        return nullptr;
    // Its "Additional Attributes" page opened, as the user opens it.
    LumoToolBoxPage* attributes = document->form().toolBox->page(2);
    // A page that is already open is left alone, since a click on its button could close it again.
    if (!attributes->isExpanded())
        QTest::mouseClick(attributes->button(), Qt::LeftButton);
    // Runs the event loop for a moment so that the opened page is laid out before anyone measures
    // it.
    QTest::qWait(50);
    return document;
}

void TestDocumentFormWindow::rowsKeepTheirHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::newRow("first size") << 874;
    // Far less room than the form needs, where rows would be squeezed first if the form did not
    // scroll.
    QTest::newRow("small window") << 500;
}

void TestDocumentFormWindow::rowsKeepTheirHeight()
{
    QFETCH(int, height);
    // Resized before the document opens, so that the form is laid out for this height from the
    // start.
    m_window->resize(1169, height);
    AbstractNodeDocument* document = openTemperature();
    QVERIFY(document);
    QCoreApplication::processEvents();
    const NodeDocumentForm& f = document->form();
    QVERIFY(f.value->isVisible());

    // The "Additional Attributes" rows a Variable shows, top to bottom: each
    // as high as it asks to be, none drawn over the next.
    const QList<QPair<QLabel*, QWidget*>> rows = {
        {f.nodeIdLabel, f.nodeId},
        {f.displayNameLabel, f.displayName},
        {f.browseNameLabel, f.browseName},
        {f.descriptionLabel, f.description},
        {f.valueLabel, f.value},
        {f.valueRankLabel, f.valueRank},
        {f.arrayDimensionsLabel, f.arrayDimensions},
        {f.accessLevelLabel, f.accessLevel},
        {f.accessLevelExLabel, f.accessLevelEx},
        {f.historizingLabel, f.historizing},
        {f.minimumSamplingIntervalLabel, f.minimumSamplingInterval},
    };
    // One above the first possible position, so a first row at 0 passes the "greater than" check.
    int previousBottom = -1;
    for (const auto& [label, field] : rows) {
        QVERIFY2(label->isVisible() && field->isVisible(), qPrintable(label->text()));
        // A label must be at least one line of its own font high, and a field at least as high as
        // its minimum size hint. The messages carry the measured heights.
        QVERIFY2(label->height() >= label->fontMetrics().height(),
                 qPrintable(QStringLiteral("%1: %2").arg(label->text()).arg(label->height())));
        QVERIFY2(field->height() >= field->minimumSizeHint().height(),
                 qPrintable(QStringLiteral("%1: %2 of %3")
                                .arg(label->text())
                                .arg(field->height())
                                .arg(field->minimumSizeHint().height())));
        // Positions are mapped to the tool box because each field's own y counts from its direct
        // parent and could not be compared with the next.
        const int top = field->mapTo(f.toolBox, QPoint(0, 0)).y();
        QVERIFY2(top > previousBottom, qPrintable(label->text()));
        // The last pixel row the field covers. A field at 40 that is 24 high ends at 63, so the
        // next may start at 64 but not at 63.
        previousBottom = top + field->height() - 1;
    }

    // The form is taller than the window leaves it: it scrolls, and the last
    // row can be scrolled into sight.
    QVERIFY(f.scrollArea);
    QScrollBar* bar = f.scrollArea->verticalScrollBar();
    // A maximum above 0 means the content is taller than the viewport; at 0 there would be nothing
    // to scroll.
    QVERIFY(bar->maximum() > 0);
    f.scrollArea->ensureWidgetVisible(f.minimumSamplingInterval);
    QCoreApplication::processEvents();
    QVERIFY(bar->value() > 0);
    const QRect shown = f.scrollArea->viewport()->rect();
    const QPoint fieldTop = f.minimumSamplingInterval->mapTo(f.scrollArea->viewport(), QPoint(0, 0));
    // The whole rectangle must lie in the viewport, not just its top edge.
    QVERIFY(shown.contains(QRect(fieldTop, f.minimumSamplingInterval->size())));
    // One picture is enough, taken at the size the window opens at.
    if (height == 874)
        WindowFixture::saveScreenGrab(*m_window, m_buildFolder + QStringLiteral("/window-variable-form.png"));

    // Closes the document without a change, so the next data row opens it afresh.
    QTest::mouseClick(f.cancel, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// "1e400" has the form of a number but exceeds the largest Double, about 1.8e308, so reading it
// must fail on range. The first half proves that OK then changes nothing; the second half proves
// that the same document still works once the text is corrected.
void TestDocumentFormWindow::unreadableValueRefused()
{
    m_window->resize(1169, 874);
    AbstractNodeDocument* document = openTemperature();
    QVERIFY(document);
    const UaValue before = findNode(m_temperature)->value();
    const quint16 ns = m_temperature.namespaceIndex();
    // Clears any mark left from before, so that the mark checked later can only come from this
    // edit.
    ModifiedNamespaces::instance()->setSaved(ns);
    auto* edit = qobject_cast<QLineEdit*>(document->form().value->editor());
    QVERIFY(edit);
    // With everything selected, the typed text replaces the old value instead of being added to
    // it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1e400"));

    // Capture starts after the typing and the questions are cleared, so both hold only what the
    // click on OK causes.
    TraceCapture trace;
    m_asked.clear();
    QTest::mouseClick(document->form().ok, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked.first().title, QStringLiteral("Invalid value"));
    QCOMPARE(m_asked.first().text, QStringLiteral("The field \"Value\" holds a text that cannot be read: \"1e400\" "
                                                  "lies outside the range of Double."));
    // The refused OK must leave the document open, which is also why the edit pointer can be used
    // again below.
    QCOMPARE(WindowProbe(m_window.get()).nodeDocument(), document);
    QVERIFY(findNode(m_temperature)->value() == before);
    QVERIFY(!ModifiedNamespaces::instance()->isModified(ns));
    for (const QString& line : trace.lines())
        QVERIFY2(!line.contains(QLatin1String("modified")), qPrintable(line));

    // Mended, the same OK takes it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("21.5"));
    QTest::mouseClick(document->form().ok, Qt::LeftButton);
    QCoreApplication::processEvents();
    // Still the one question from the refused attempt: the accepted value asks nothing.
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(findNode(m_temperature)->value().toDouble(), 21.5);
    // The counterpart of the earlier check: the mark appears with the change that was really made.
    QVERIFY(ModifiedNamespaces::instance()->isModified(ns));
}

QUORVELLE_TEST_MAIN(TestDocumentFormWindow)
#include "tst_documentformwindow.moc"
