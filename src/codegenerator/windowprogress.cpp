#include "codegenerator/windowprogress.h"

#include "core/model/noderegistry.h"
#include "core/values/askuser.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/binaryimporter.h"
#include "formats/nodeset/xmlwriternewschema.h"
#include "project/projectupdate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

#include <cstdlib>
#include <memory>

namespace {

QPointer<QWidget>& installedFor()
{
    static QPointer<QWidget> window;
    return window;
}

// How long work runs before its dialog comes up.
int& showAfter()
{
    static int milliseconds = 200;
    return milliseconds;
}

// What each kind of work shows.
struct DialogKind
{
    int minimumWidth;
    // A modal dialog lets the events in while it counts, so that it is
    // painted; the node deletion of a model runs without them.
    bool modal;
};

const DialogKind clearing{400, true};
const DialogKind importing{600, true};
const DialogKind exporting{400, true};
const DialogKind deleting{400, false};
const DialogKind windowWork{400, true};

// Shows itself at once: the wait is over when it is made.
class ImmediateProgressDialog : public QProgressDialog
{
public:
    using QProgressDialog::QProgressDialog;
    void showNow() { forceShow(); }
};

// A progress dialog over the window, without a cancel button. It is made
// only once the work has run for a while, so that the many short ones (a
// small model's load has a dozen) cost nothing. The work reports every
// record; the dialog takes a value only every hundredth of the range, so that
// a large model is not slowed by its redraws.
class ProgressDialog
{
public:
    ProgressDialog(const QString& title, int maximum, const DialogKind& kind)
        : m_title(title), m_kind(kind), m_maximum(qMax(0, maximum))
    {
        m_started.start();
        takeMaximum(maximum);
    }

    ~ProgressDialog()
    {
        const bool shown = m_dialog && m_dialog->isVisible();
        m_dialog.reset();
        // The window gets the keys back: a desktop without a window manager
        // leaves no window active when the dialog that had them closes.
        QWidget* window = installedFor().data();
        if (shown && window && window->isVisible() && !QApplication::activeWindow())
            window->activateWindow();
    }

    void setMaximum(int maximum)
    {
        m_maximum = qMax(0, maximum);
        if (m_dialog)
            m_dialog->setMaximum(m_maximum);
        takeMaximum(maximum);
    }

    void setValue(int value)
    {
        if (m_shown >= 0 && std::abs(value - m_shown) < m_step && value != m_maximum)
            return;
        m_shown = value;
        if (!m_dialog) {
            if (m_started.elapsed() < showAfter())
                return;
            create();
        }
        m_dialog->setValue(qBound(0, value, m_maximum));
    }

private:
    void takeMaximum(int maximum)
    {
        m_step = qMax(1, maximum / 100);
        m_shown = -1;
    }

    void create()
    {
        m_dialog = std::make_unique<ImmediateProgressDialog>(m_title, QString(), 0, m_maximum, installedFor().data());
        m_dialog->setWindowTitle(m_title);
        m_dialog->setMinimumWidth(m_kind.minimumWidth);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        if (m_kind.modal)
            m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->showNow();
    }

    QString m_title;
    DialogKind m_kind;
    int m_maximum;
    QElapsedTimer m_started;
    std::unique_ptr<ImmediateProgressDialog> m_dialog;
    int m_step = 1;
    int m_shown = -1;
};

template <class Progress>
class Shown : public Progress
{
public:
    Shown(const QString& title, int maximum, const DialogKind& kind) : m_dialog(title, maximum, kind) {}
    void setValue(int value) override { m_dialog.setValue(value); }

protected:
    ProgressDialog m_dialog;
};

class ShownExport : public Shown<XmlExportProgress>
{
public:
    explicit ShownExport(const QString& title) : Shown(title, 0, exporting) {}
    void setMaximum(int maximum) override { m_dialog.setMaximum(maximum); }
};

void showOutputError(const QString& title, const QString& text)
{
    UserQuestion question;
    question.kind = QuestionKind::Warning;
    question.title = title;
    question.text = text;
    question.plainText = true;
    askUser(question);
}

} // namespace

namespace WindowProgress {

void install(QWidget* window)
{
    installedFor() = window;
    setClearProgressFactory([](int maximum) -> std::unique_ptr<ClearProgress> {
        return std::make_unique<Shown<ClearProgress>>(QStringLiteral("Clearing InformationModel"), maximum, clearing);
    });
    setImportProgressFactory([](const QString& title, int maximum) -> std::unique_ptr<ImportProgress> {
        return std::make_unique<Shown<ImportProgress>>(title, maximum, importing);
    });
    setXmlExportProgressFactory([](const QString& title) -> std::unique_ptr<XmlExportProgress> {
        return std::make_unique<ShownExport>(title);
    });
    setNodeDeletionProgressFactory([](int maximum) -> std::unique_ptr<NodeDeletionProgress> {
        return std::make_unique<Shown<NodeDeletionProgress>>(QStringLiteral("Deleting nodes"), maximum, deleting);
    });
    BinaryExporter::setOutputErrorReporter(&showOutputError);
}

void setShowAfter(int milliseconds)
{
    showAfter() = qMax(0, milliseconds);
}

struct Work::Shown
{
    Shown(const QString& title, int maximum) : dialog(title, maximum, windowWork), maximum(maximum)
    {
        sinceShown.start();
    }
    ProgressDialog dialog;
    int maximum;
    // Each value the dialog takes paints the whole window: a few times a
    // second is enough to see it move, and keeps the work fast.
    QElapsedTimer sinceShown;
};

Work::Work(const QString& title, int maximum)
{
    if (installedFor())
        m_shown = std::make_unique<Shown>(title, maximum);
}

Work::~Work() = default;

void Work::setMaximum(int maximum)
{
    if (!m_shown)
        return;
    m_shown->maximum = maximum;
    m_shown->dialog.setMaximum(maximum);
}

void Work::setValue(int value)
{
    if (!m_shown || (value != m_shown->maximum && m_shown->sinceShown.elapsed() < 100))
        return;
    m_shown->sinceShown.restart();
    m_shown->dialog.setValue(value);
}

void uninstall(QWidget* window)
{
    if (installedFor().data() != window)
        return;
    installedFor() = nullptr;
    setClearProgressFactory({});
    setImportProgressFactory({});
    setXmlExportProgressFactory({});
    setNodeDeletionProgressFactory({});
    BinaryExporter::setOutputErrorReporter({});
}

} // namespace WindowProgress
