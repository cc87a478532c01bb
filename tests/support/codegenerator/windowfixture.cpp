/*
 * Puts a MainWindow under a test's control and drives it as a user would. The recording views, the
 * scripted dialogs and the progress watch append what they see to string lists, and the scripted
 * dialogs hand back what the test stored beforehand. View factory, dialogs, question handler and
 * program folder are registered outside the window, so closeWindow belongs to makeWindow and
 * closeSample to openSample. The menu helpers start a timer first and open the menu second,
 * because an open menu can block its caller.
 */
#include "windowfixture.h"

#include "codegenerator/mainwindow.h"
#include "codegenerator/mainwindowdialogs.h"
#include "codegenerator/projectsession.h"
#include "core/values/askuser.h"
#include "core/values/settingsaccessors.h"
#include "usersettingsfile.h"
#include "core/model/rodidinode.h"
#include "dialogs/dialogfindgraphicsnode.h"
#include "views/uainformationmodel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressDialog>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

ProgressWatch::ProgressWatch()
{
    qApp->installEventFilter(this);
}

ProgressWatch::~ProgressWatch()
{
    qApp->removeEventFilter(this);
}

bool ProgressWatch::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sits on the application and so sees the events of other objects too; only a
    // QProgressDialog being shown counts. A dialog shown twice is listed twice.
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QProgressDialog*>(watched))
            titles.append(dialog->windowTitle());
    }
    // False lets the event go on to its receiver; true would keep the dialog from handling its own
    // show event.
    return false;
}

void RecordingModelView::removeGraphicsItem(const UaNodeId& nodeId)
{
    calls.append(QStringLiteral("remove ") + nodeId.toShortString());
}

void RecordingModelView::updateNode(RoDidiNode* node)
{
    calls.append(QStringLiteral("update ") + (node ? node->nodeId().toShortString() : QString()));
}

void RecordingModelView::showNode(RoDidiNode* node, bool, bool)
{
    calls.append(QStringLiteral("show ") + (node ? node->nodeId().toShortString() : QString()));
}

void RecordingModelView::sltReceivedBaseNode(RoDidiNode* node)
{
    calls.append(QStringLiteral("browse ") + (node ? node->nodeId().toShortString() : QString()));
}

// The word must be the whole line or be followed by a space: "clear" finds "clear" but not
// "clearHierarchy", and "zoom" finds "zoom 1".
QStringList RecordingModelView::callsOf(const QString& word) const
{
    QStringList result;
    for (const QString& call : calls) {
        if (call == word || call.startsWith(word + QLatin1Char(' ')))
            result.append(call);
    }
    return result;
}

RecordingViewFactory::RecordingViewFactory()
{
    // The view belongs to the parent passed in, so m_last is a plain pointer, good only while that
    // view lives. Each new view replaces it.
    setModelViewFactory([this](QWidget* parent) {
        m_last = new RecordingModelView(parent);
        return m_last;
    });
}

RecordingViewFactory::~RecordingViewFactory()
{
    setModelViewFactory({});
}

// Logs the call before looking up the answer, so rejected dialogs are in `calls` too. With a
// detail the line is name and detail: compress for namespace 3 reads "compress 3".
bool ScriptedDialogs::answer(const QString& name, const QString& detail)
{
    calls.append(detail.isEmpty() ? name : name + QLatin1Char(' ') + detail);
    return answers.value(name, false);
}

bool ScriptedDialogs::addModel(ProjectModel*, MainWindow*)
{
    const bool accepted = answer(QStringLiteral("addModel"));
    if (accepted && onAddModel)
        onAddModel();
    return accepted;
}

bool ScriptedDialogs::addExistingModel(ProjectModel*, bool, const QString& startFolder, const QString& information,
                                       MainWindow*)
{
    return answer(QStringLiteral("addExistingModel"), startFolder + QLatin1Char('|') + information);
}

bool ScriptedDialogs::compress(quint16 ns, quint32& first, bool& startAtOne, MainWindow*)
{
    // On a rejection the two results keep what the caller put in.
    if (!answer(QStringLiteral("compress"), QString::number(ns)))
        return false;
    first = compressFirst;
    startAtOne = compressStartAtOne;
    return true;
}

bool ScriptedDialogs::exportHtml(const QString& uri, HtmlExportChoice& choice, MainWindow*)
{
    if (!answer(QStringLiteral("exportHtml"), uri))
        return false;
    choice = htmlChoice;
    return true;
}

bool ScriptedDialogs::chooseModelColor(const QColor&, QColor& chosen, MainWindow*)
{
    if (!answer(QStringLiteral("color")))
        return false;
    chosen = color;
    return true;
}

QString ScriptedDialogs::selectModelFile(const QString& title, const QString& start, const QString& filter, MainWindow*)
{
    calls.append(QStringLiteral("selectModelFile ") + title + QLatin1Char('|') + start + QLatin1Char('|') + filter);
    return modelFile;
}

DialogFindGraphicsNode* ScriptedDialogs::createFindDialog(MainWindow* window)
{
    calls.append(QStringLiteral("createFindDialog"));
    return new DialogFindGraphicsNode(window);
}

bool ScriptedDialogs::addDocumentation(QString& file, QMap<QString, quint16>& prefixes, MainWindow*)
{
    if (!answer(QStringLiteral("addDocumentation")))
        return false;
    file = documentationFile;
    prefixes = documentationPrefixes;
    return true;
}

ScriptedDialogsScope::ScriptedDialogsScope()
{
    auto dialogs = std::make_unique<ScriptedDialogs>();
    m_dialogs = dialogs.get();
    setWindowDialogs(std::move(dialogs));
}

ScriptedDialogsScope::~ScriptedDialogsScope()
{
    setWindowDialogs(nullptr);
}

// A former window has to be taken back with closeWindow first. Assigning over a live m_views would
// build the new factory and then destroy the old one, whose destructor unregisters the factory
// just set; the dialogs would lose theirs the same way.
void ScriptedWindowTest::makeWindow()
{
    m_views = std::make_unique<RecordingViewFactory>();
    m_dialogs = std::make_unique<ScriptedDialogsScope>();
    m_window = std::make_unique<MainWindow>();
    m_ask = std::make_unique<AskRecorder>();
}

bool ScriptedWindowTest::closeWindow()
{
    // The check comes before the first reset, so a refusal leaves the test with a complete window.
    // Without a window there is nothing to close, and the call returns true.
    if (m_window && m_window->session()->isProjectOpen() && !m_window->session()->closeProject(false))
        return false;
    m_ask.reset();
    m_window.reset();
    m_dialogs.reset();
    m_views.reset();
    return true;
}

namespace WindowFixture {

QString copySample(const QString& programFolder, const QTemporaryDir& folder, const QString& name)
{
    const QDir sample(programFolder + QStringLiteral("/examples/sample"));
    const QString target = folder.filePath(name);
    QDir().mkpath(target);
    // Only the files directly in the sample folder are copied. QFile::copy does not overwrite, so
    // a name used before in this folder keeps its old files. The results are not looked at here;
    // prepareSample checks that the project file exists.
    for (const QString& file : sample.entryList(QDir::Files))
        QFile::copy(sample.filePath(file), target + QLatin1Char('/') + file);
    return target + QStringLiteral("/sample.vo2pro");
}

QString prepareSample(const QString& programPath, const QTemporaryDir& folder)
{
    if (!(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) || !folder.isValid())
        return QString();
    const QString programFolder = QFileInfo(programPath).absolutePath();
    setProgramFolder(programFolder);
    const QString project = copySample(programFolder, folder, QStringLiteral("sample"));
    return QFileInfo::exists(project) ? project : QString();
}

std::unique_ptr<MainWindow> showWindowWithDialogs()
{
    setWindowDialogs(std::make_unique<MainWindowDialogs>());
    setAskHandler([](const UserQuestion& question) { return UserAnswer{defaultAnswer(question), false}; });
    auto window = std::make_unique<MainWindow>();
    window->resize(1200, 800);
    window->show();
    // A null result leaves the dialog set and the question handler registered, so closeSample is
    // due then as well; it accepts a null window.
    if (!QTest::qWaitForWindowExposed(window.get()))
        window.reset();
    return window;
}

std::unique_ptr<MainWindow> openSample(const QString& programFolder, const QTemporaryDir& folder, QString& project)
{
    setProgramFolder(programFolder);
    project = copySample(programFolder, folder, QStringLiteral("sample"));
    std::unique_ptr<MainWindow> window = showWindowWithDialogs();
    if (window && !window->loadProject(project))
        window.reset();
    return window;
}

void closeSample(std::unique_ptr<MainWindow>& window)
{
    // The window goes first, while the dialogs, the question handler and the program folder are
    // still in place.
    window.reset();
    setWindowDialogs(nullptr);
    setAskHandler({});
    setProgramFolder(QString());
}

// Returns at once and looks from timers, so it must be called before the menu opens: a menu that
// blocks its caller still lets timers run. It looks up to 1001 times, 5 ms apart, about five
// seconds, and then gives up silently. The text must equal the action's own, the "&" of a mnemonic
// included.
void chooseInNextMenu(const QString& text)
{
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [text, poll](int left) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu && menu->isVisible()) {
            for (QAction* action : menu->actions()) {
                if (action->isVisible() && action->isEnabled() && action->text() == text) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            menu->close();
            return;
        }
        if (left > 0)
            QTimer::singleShot(5, [poll, left] { (*poll)(left - 1); });
    };
    QTimer::singleShot(0, [poll] { (*poll)(1000); });
}

void chooseFromMenuBar(QMenuBar* bar, QMenu* menu, const QString& text)
{
    chooseInNextMenu(text);
    bar->setActiveAction(menu->menuAction());
}

void chooseInContextMenu(QAbstractItemView* view, const QModelIndex& index, const QString& text)
{
    // Scrolling comes first, since visualRect describes the row where it is now and the click has
    // to fall inside the viewport. The event carries that point twice, in viewport and in screen
    // coordinates.
    view->scrollTo(index);
    view->setCurrentIndex(index);
    const QPoint at = view->visualRect(index).center();
    chooseInNextMenu(text);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
}

int saveScreenGrab(QWidget& widget, const QString& path)
{
    // About 200 ms in which the event loop runs, so that pending paint events are handled before
    // the grab.
    for (int i = 0; i < 20; ++i)
        QTest::qWait(10);
    QWidget* window = widget.window();
    const QPoint at = widget.mapTo(window, QPoint(0, 0));
    const QPixmap grab = window->screen()->grabWindow(window->winId(), at.x(), at.y(), widget.width(), widget.height());
    if (grab.isNull() || !grab.save(path, "PNG"))
        return 0;
    const QImage image(path);
    if (image.isNull() || image.size() != grab.size())
        return 0;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}


void verifyScreenGrab(QWidget& widget, const QString& folder, const QString& name)
{
    const int colours = saveScreenGrab(widget, folder + QStringLiteral("/%1.png").arg(name));
    // QVERIFY2 records the failure and returns from this function only; the calling test goes on
    // unless it checks for the failure itself. A grab that could not be made counts 0 and fails
    // here too.
    QVERIFY2(colours > 20, qPrintable(name + QLatin1Char(' ') + QString::number(colours)));
}

UaInformationModel* informationTree(MainWindow* window)
{
    return dynamic_cast<UaInformationModel*>(WindowProbe(window).informationModel());
}

} // namespace WindowFixture
