/*
 * Creates a temporary program folder with models, template sets and a configuration, and operates
 * the project wizard through its fields and buttons. WizardProgram points the global program
 * folder at its own directory for as long as it lives, and FileDialogScript answers file dialogs
 * in the same scoped way. walkToPage() joins the other helpers: it types the name, chooses a
 * template set and presses Next until the wanted page shows.
 */
#include "wizardfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace WizardFixture {

QString dataFile(const QString& relative)
{
    return QStringLiteral(QUORVELLE_TEST_DATA "/wizards/") + relative;
}

bool copyData(const QString& relative, const QString& target)
{
    // QFile::copy() does not overwrite, so an existing target makes this fail. The copy takes over
    // the permissions of its source, which may be read-only, so owner write access is set
    // afterwards.
    return QDir().mkpath(QFileInfo(target).path()) && QFile::copy(dataFile(relative), target)
           && QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

bool writeText(const QString& path, const QByteArray& text)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    // Truncating replaces earlier content, and a short write counts as a failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

} // namespace WizardFixture

FileDialogScript::FileDialogScript(const QStringList& answers)
{
    m_state->answers = answers;
    // The function holds its own share of the state, so a copy of it stays usable after the script
    // object is gone.
    auto state = m_state;
    setFileDialogFunction([state](const FileDialogRequest& request) {
        state->requests.append(request);
        // When the answers run out, the empty string acts like a cancelled dialog. The request has
        // been recorded by then.
        return state->answers.isEmpty() ? QString() : state->answers.takeFirst();
    });
}

FileDialogScript::~FileDialogScript()
{
    // This installs an empty function, not the one that was set before. Of two nested scripts, the
    // end of the inner one also removes the outer.
    setFileDialogFunction(FileDialogFunction());
}

#include "core/values/settingsaccessors.h"
#include "shippedmodels.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "wizards/wizardmodelswidget.h"
#include "wizards/wizardpagecode.h"
#include "wizards/wizardpageprojectname.h"
#include "wizards/wizardproject.h"
#include "wizards/wizardwidgettemplateset.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// Pairs each template folder with the base name of its set file. The constructor copies by this
// table and setFile() looks paths up in it, so a new set needs only a row here and its data file.
const struct
{
    const char* folder;
    const char* fixture;
} fixtureSets[] = {
    {"Full", "full"}, {"Simple", "simple"}, {"NoStandard", "nostandard"}, {"Missing", "missing"}, {"Other", "other"},
    {"Binary", "binary"},
};

} // namespace

WizardProgram::WizardProgram()
    : m_folder(std::make_unique<QTemporaryDir>())
{
    if (!m_folder->isValid())
        return;
    const QString models = modelsFolder();
    if (!QDir().mkpath(models))
        return;
    for (const char* relative : {"models/Opc.Ua.NodeSet2.xml", "DI/Opc.Ua.Di.NodeSet2.xml",
                                 "Machinery/Opc.Ua.Machinery.NodeSet2.xml"}) {
        const QString source = shippedModelFile(QString::fromLatin1(relative));
        // The subfolder is dropped, so DI/Opc.Ua.Di.NodeSet2.xml ends up directly in the models
        // folder as Opc.Ua.Di.NodeSet2.xml.
        if (!QFile::copy(source, models + QLatin1Char('/') + QFileInfo(source).fileName()))
            return;
    }
    for (const auto& set : fixtureSets) {
        const QString folder = QString::fromLatin1(set.folder);
        if (!WizardFixture::copyData(QStringLiteral("sets/%1.vo2set").arg(QLatin1String(set.fixture)),
                                     setFile(folder)))
            return;
    }
    // The configuration names the template folder inside the temporary directory. It is written
    // before the program folder is switched, so whoever reads the new folder finds it complete.
    if (!WizardFixture::writeText(path(QStringLiteral("program/config/template_config.ini")),
                                  "[TemplateSet]\nDefaultPath=" + templatesFolder().toUtf8() + "\n"))
        return;
    setProgramFolder(path(QStringLiteral("program")));
    // Reached only when every step has succeeded; after an early return the program folder has not
    // been switched either.
    m_valid = true;
}

WizardProgram::~WizardProgram()
{
    // Runs before the members are destroyed, so the program folder no longer points into the
    // temporary directory when that is removed.
    setProgramFolder(QString());
}

QString WizardProgram::path(const QString& relative) const
{
    return relative.isEmpty() ? m_folder->path() : m_folder->filePath(relative);
}

QString WizardProgram::setFile(const QString& folder) const
{
    for (const auto& set : fixtureSets) {
        // setFile("Full") gives the templates folder followed by "/Full/full.vo2set". The
        // comparison is case-sensitive, and an unknown folder gives an empty string.
        if (folder == QLatin1String(set.folder))
            return templatesFolder() + QStringLiteral("/%1/%2.vo2set").arg(folder, QLatin1String(set.fixture));
    }
    return QString();
}

bool chooseTemplateFolder(WizardWidgetTemplateSet* chooser, const QString& folder)
{
    QTreeView* view = chooser->folderView();
    const QAbstractItemModel* model = view->model();
    // Only top-level rows are searched, so a nested folder is not found.
    for (int i = 0; i < model->rowCount(); ++i) {
        const QModelIndex index = model->index(i, 0);
        if (index.data().toString() == folder) {
            view->setCurrentIndex(index);
            // Setting the current index does not emit clicked(), so the signal is sent by hand for
            // slots that listen to it.
            emit view->clicked(index);
            return true;
        }
    }
    return false;
}

void typeText(QLineEdit* edit, const QString& text)
{
    // Typing over the selected text, or deleting it, as the user does: each
    // change is an edit.
    edit->selectAll();
    if (text.isEmpty()) {
        // An edit that is already empty has no selection and gets no key press, so no edit is
        // reported for it.
        if (edit->hasSelectedText())
            QTest::keyClick(edit, Qt::Key_Backspace);
        return;
    }
    QTest::keyClicks(edit, text);
}

bool pressWizardButton(QWizard& wizard, QWizard::WizardButton which)
{
    QAbstractButton* button = wizard.button(which);
    // The wizard must be shown first, since the buttons of a hidden window do not count as
    // visible. The check also tells a refused press from a successful one, which click() alone
    // would not report.
    if (!button->isEnabled() || !button->isVisible())
        return false;
    button->click();
    return true;
}

void walkToPage(WizardProject& wizard, const WizardProgram& program, const QString& setFolder, int page,
                const QString& name)
{
    walkToPage(wizard, program.path(), setFolder, page, name);
}

// The QVERIFY and QCOMPARE macros return from this function only. A caller has to check
// QTest::currentTestFailed() before it relies on the page. `page` must come after the code page,
// as the walk always goes past that one.
void walkToPage(WizardProject& wizard, const QString& folder, const QString& setFolder, int page,
                const QString& name)
{
    const QString projects = folder + QStringLiteral("/projects");
    const QString output = folder + QStringLiteral("/generated");
    QVERIFY(QDir().mkpath(projects));
    QVERIFY(QDir().mkpath(output));
    // Showing the wizard starts it; before that it has no current page.
    wizard.show();
    QCOMPARE(wizard.currentId(), int(WizardProject::ProjectNamePage));
    wizard.projectNamePage()->locationField()->setText(projects);
    typeText(wizard.projectNamePage()->projectNameField(), name);
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    QCOMPARE(wizard.currentId(), int(WizardProject::CodePage));
    QVERIFY(chooseTemplateFolder(wizard.codePage()->chooser(), setFolder));
    wizard.codePage()->outputFolderField()->setText(output);
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    // The flags page and the existing-models page may or may not appear. Each is passed only when
    // it is showing and the target lies beyond it, so asking for FlagsPage stops there.
    if (wizard.currentId() == WizardProject::FlagsPage && page > WizardProject::FlagsPage)
        QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    if (wizard.currentId() == WizardProject::ExistingModelsPage && page > WizardProject::ExistingModelsPage)
        QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    QCOMPARE(wizard.currentId(), page);
}

bool rightClickMenu(WizardModelsWidget& list, QWidget* target, QPoint at)
{
    // Rows added to a shown list are shown and laid out by queued events.
    QCoreApplication::processEvents();
    bool menuShown = false;
    // Started before the event is sent, because a menu opened with exec() would block sendEvent()
    // until it closes. The timer fires inside that nested loop, or during the wait below if the
    // menu opens without blocking.
    QTimer::singleShot(50, [&menuShown] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            menuShown = true;
            if (!menu->actions().isEmpty())
                menu->actions().first()->trigger();
            menu->close();
        }
    });
    // `at` is relative to the target, but the event goes to the list, so the point is converted
    // through global coordinates.
    const QPoint global = target->mapToGlobal(at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, list.mapFromGlobal(global), global);
    QApplication::sendEvent(&list, &event);
    // The wait outlasts the 50 ms timer, which writes to the local flag and so must have run
    // before this function returns.
    QTest::qWait(100);
    return menuShown;
}
