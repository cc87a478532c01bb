#include "codegenerator/windowprogress.h"

#include "core/model/noderegistry.h"
#include "core/values/askuser.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/binaryimporter.h"
#include "formats/nodeset/xmlwriternewschema.h"
#include "project/projectupdate.h"

#include <QApplication>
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

// What each kind of work shows.
struct DialogKind
{
    int minimumWidth;
    int minimumDuration;
    // A modal dialog lets the events in while it counts, so that it is
    // painted; the node deletion of a model runs without them.
    bool modal;
};

const DialogKind clearing{400, 200, true};
const DialogKind importing{600, 200, true};
const DialogKind exporting{400, 200, true};
const DialogKind deleting{400, 200, false};

// A progress dialog over the window, without a cancel button. The work
// reports every record; the dialog takes a value only every hundredth of the
// range, so that a large model is not slowed by its redraws.
class ProgressDialog
{
public:
    ~ProgressDialog()
    {
        const bool shown = m_dialog->isVisible();
        m_dialog.reset();
        // The window gets the keys back: a desktop without a window manager
        // leaves no window active when the dialog that had them closes.
        QWidget* window = installedFor().data();
        if (shown && window && window->isVisible() && !QApplication::activeWindow())
            window->activateWindow();
    }

    ProgressDialog(const QString& title, int maximum, const DialogKind& kind)
        : m_dialog(std::make_unique<QProgressDialog>(title, QString(), 0, qMax(0, maximum), installedFor().data()))
    {
        m_dialog->setWindowTitle(title);
        m_dialog->setMinimumWidth(kind.minimumWidth);
        m_dialog->setMinimumDuration(kind.minimumDuration);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        if (kind.modal)
            m_dialog->setWindowModality(Qt::WindowModal);
        takeMaximum(maximum);
    }

    void setMaximum(int maximum)
    {
        m_dialog->setMaximum(qMax(0, maximum));
        takeMaximum(maximum);
    }

    void setValue(int value)
    {
        if (m_shown >= 0 && std::abs(value - m_shown) < m_step && value != m_dialog->maximum())
            return;
        m_shown = value;
        m_dialog->setValue(qBound(m_dialog->minimum(), value, m_dialog->maximum()));
    }

private:
    void takeMaximum(int maximum)
    {
        m_step = qMax(1, maximum / 100);
        m_shown = -1;
    }

    std::unique_ptr<QProgressDialog> m_dialog;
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
