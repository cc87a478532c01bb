#pragma once

#include "widgets/fields/filedialogs.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QPoint>
#include <QStringList>
#include <QWizard>

#include <memory>

// Files the wizard tests build their program folders and trees from.
namespace WizardFixture {

// tests/data/wizards/<relative>.
QString dataFile(const QString& relative);
// Copies a fixture file to the path, making its folder first.
[[nodiscard]] bool copyData(const QString& relative, const QString& target);
[[nodiscard]] bool writeText(const QString& path, const QByteArray& text);

} // namespace WizardFixture

// Answers the fields' file and folder dialogs from a queue while it lives
// (an empty path, as a cancelled dialog, once the queue is empty) and keeps
// what each one asked.
class FileDialogScript
{
public:
    explicit FileDialogScript(const QStringList& answers = {});
    ~FileDialogScript();
    FileDialogScript(const FileDialogScript&) = delete;
    FileDialogScript& operator=(const FileDialogScript&) = delete;

    void append(const QString& answer) { m_state->answers.append(answer); }
    const QList<FileDialogRequest>& requests() const { return m_state->requests; }

private:
    struct State
    {
        QStringList answers;
        QList<FileDialogRequest> requests;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

class QLineEdit;
class QTemporaryDir;
class WizardWidgetTemplateSet;

// A program folder for the wizards in a temporary folder: "models" with
// copies of the base model, DI and Machinery as NodeSet2 XML, and a template
// root outside it (its standard template folder, named by the program's
// config file) with one folder per fixture set: Full, Simple, NoStandard,
// Missing, Other and Binary.
class WizardProgram
{
public:
    WizardProgram();
    ~WizardProgram();
    WizardProgram(const WizardProgram&) = delete;
    WizardProgram& operator=(const WizardProgram&) = delete;

    bool isValid() const { return m_valid; }
    QString path(const QString& relative = QString()) const;
    QString modelsFolder() const { return path(QStringLiteral("program/models")); }
    QString templatesFolder() const { return path(QStringLiteral("templates")); }
    // The set of a template folder: "Full" gives templates/Full/full.vo2set.
    QString setFile(const QString& folder) const;

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    bool m_valid = false;
};

// Lists the folder's sets as a click on its row does; false when the tree
// has no such row.
bool chooseTemplateFolder(WizardWidgetTemplateSet* chooser, const QString& folder);
// Replaces the text as typed (textEdited for every character).
void typeText(QLineEdit* edit, const QString& text);

class WizardModelsWidget;
class WizardProject;

// Walks a shown new-project wizard as the user does: the project name
// "Plant" (or `name`) in the program's "projects" folder, the set of the
// template folder and the "generated" output folder, on to `page` (the
// base models or the new model). Test failures are reported as they occur.
void walkToPage(WizardProject& wizard, const WizardProgram& program, const QString& setFolder, int page,
                const QString& name = QStringLiteral("Plant"));
// The same with "projects" and "generated" below the folder.
void walkToPage(WizardProject& wizard, const QString& folder, const QString& setFolder, int page,
                const QString& name);

// Clicks the wizard's button as the user does; false when it is disabled.
bool pressWizardButton(QWizard& wizard, QWizard::WizardButton which);

// A right click at `at` in `target` (a widget of the list); when a menu
// opens, its first action is triggered. Answers whether a menu opened.
bool rightClickMenu(WizardModelsWidget& list, QWidget* target, QPoint at);
