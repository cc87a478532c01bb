#pragma once

#include "codegenerator/abstractmodelview.h"
#include "codegenerator/windowdialogs.h"
#include "core/values/askuser.h"
#include "askrecorder.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class MainWindow;
class QTemporaryDir;
class QWidget;

// A graphical view that only records what the window asks of it, as lines
// such as "remove 3:5001", "clearHierarchy", "show 3:5001", "zoom 0".
class RecordingModelView : public AbstractModelView
{
    Q_OBJECT
public:
    explicit RecordingModelView(QWidget* parent = nullptr) : AbstractModelView(parent) {}

    void clear() override { calls.append(QStringLiteral("clear")); }
    void clearHierarchy() override { calls.append(QStringLiteral("clearHierarchy")); }
    void removeGraphicsItem(const UaNodeId& nodeId) override;
    void updateNode(RoDidiNode* node) override;
    void showNode(RoDidiNode* node, bool forward, bool inverse) override;
    void setZoomMode(bool on) override { calls.append(QStringLiteral("zoom %1").arg(on)); }
    QWidget* createOverview(QWidget* parent) override { return new QWidget(parent); }
    void setOverviewInteractive(bool) override {}

    // The calls whose line starts with the word.
    QStringList callsOf(const QString& word) const;

    QStringList calls;

public slots:
    void sltReceivedIndex(const QModelIndex&) override {}
    void sltReceivedBaseNode(RoDidiNode* node) override;
    void sltBack() override {}
    void sltForward() override {}
};

// Makes the window build RecordingModelViews while it lives.
class RecordingViewFactory
{
public:
    RecordingViewFactory();
    ~RecordingViewFactory();
    RecordingModelView* last() const { return m_last; }

private:
    RecordingModelView* m_last = nullptr;
};

// The window's dialogs answered by the test: each call is logged by its
// name, and answers what `answers` holds for that name (rejected when none).
class ScriptedDialogs : public WindowDialogs
{
public:
    QStringList calls;
    QMap<QString, bool> answers;
    // Filled into the dialogs' results when they are accepted.
    quint32 compressFirst = 1;
    bool compressStartAtOne = false;
    HtmlExportChoice htmlChoice;
    QString modelFile;
    QColor color;
    std::function<void()> onAddModel;

    bool deleteReferencedNodes(MainWindow*) override { return answer(QStringLiteral("deleteReferencedNodes")); }
    bool addModel(ProjectModel*, MainWindow*) override;
    bool addExistingModel(ProjectModel*, bool, const QString& startFolder, const QString& information,
                          MainWindow*) override;
    bool compress(quint16 ns, quint32& first, bool& startAtOne, MainWindow*) override;
    bool exportHtml(const QString& uri, HtmlExportChoice& choice, MainWindow*) override;
    bool chooseModelColor(const QColor&, QColor& chosen, MainWindow*) override;
    QString selectModelFile(const QString& title, const QString& start, const QString& filter, MainWindow*) override;
    FindNodeDialog* createFindDialog(MainWindow* window) override;
    bool checkChildren(RoDidiNode*, MainWindow*) override { return answer(QStringLiteral("checkChildren")); }

    bool answer(const QString& name, const QString& detail = QString());
};

// Registers a ScriptedDialogs for its lifetime and hands it out.
class ScriptedDialogsScope
{
public:
    ScriptedDialogsScope();
    ~ScriptedDialogsScope();
    ScriptedDialogs* operator->() const { return m_dialogs; }
    ScriptedDialogs& operator*() const { return *m_dialogs; }

private:
    ScriptedDialogs* m_dialogs;
};

namespace WindowFixture {
// A fresh copy of the sample project of the build's program folder below the
// folder; its project file.
QString copySample(const QString& programFolder, const QTemporaryDir& folder, const QString& name);
// Lets the shown window paint, grabs it from its screen, saves the grab as
// PNG at the path and reads it back: the number of colours among every third
// pixel of every third row, 0 when the grab could not be made, saved or read.
int saveScreenGrab(QWidget& window, const QString& path);
} // namespace WindowFixture
