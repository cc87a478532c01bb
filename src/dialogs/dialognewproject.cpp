/*
 * Collects a project file, a project name, a template set and an output folder, and turns them
 * into a ProjectModel. The OK button and the Return key both depend on isComplete(): a click on an
 * incomplete form shows the red line, while Return moves the focus on to another field.
 * createProject() is a separate step that reads the fields again, so the dialog object must still
 * exist when the caller asks for the project.
 */
#include "dialogs/dialognewproject.h"

#include "project/projectmodel.h"
#include "project/projecttemplatereader.h"
#include "project/templatepath.h"
#include "project/templatesetinfo.h"
#include "project/templatesetreader.h"
#include "widgets/fields/dialogrows.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/dialogwidgettemplatesetbox.h"
#include "widgets/fields/filedialogs.h"

#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString ProjectEnding = QStringLiteral(".vo2pro");

} // namespace

DialogNewProject::DialogNewProject(const QString& outputPath, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_outputPath(outputPath)
{
    setWindowTitle(tr("New Project"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setMinimumWidth(500);
    m_layout = new QVBoxLayout(this);

    m_layout->addWidget(new QLabel(tr("Filename"), this));
    auto* fileRow = new QHBoxLayout;
    m_fileName = new QLineEdit(this);
    m_fileButton = new QPushButton(QStringLiteral("..."), this);
    m_fileButton->setMaximumWidth(40);
    fileRow->addWidget(m_fileName);
    fileRow->addWidget(m_fileButton);
    m_layout->addLayout(fileRow);

    m_layout->addWidget(new QLabel(tr("Project Name"), this));
    m_projectName = new QLineEdit(this);
    m_layout->addWidget(m_projectName);

    m_layout->addWidget(new QLabel(tr("Template Set"), this));
    m_templateSet = new DialogWidgetTemplateSetBox(this);
    m_layout->addWidget(m_templateSet);

    m_layout->addWidget(new QLabel(tr("Output Path"), this));
    m_outputField = new DialogWidgetDirectory(m_outputPath, this);
    m_layout->addWidget(m_outputField);

    m_missing = new QLabel(tr("Missing Parameters"), this);
    // A label paints no background by default; without this the red Window colour set below would
    // not show.
    m_missing->setAutoFillBackground(true);
    QPalette palette = m_missing->palette();
    palette.setColor(QPalette::Window, Qt::red);
    palette.setColor(QPalette::WindowText, Qt::black);
    m_missing->setPalette(palette);
    m_missing->hide();
    m_layout->addWidget(m_missing);

    QList<QPushButton*> buttons;
    m_layout->addLayout(dialogButtonRow(this, {tr("&Ok"), tr("&Cancel")}, buttons));
    m_ok = buttons.at(0);
    m_cancel = buttons.at(1);

    connect(m_ok, &QPushButton::clicked, this, &DialogNewProject::sltOkButtonClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_fileButton, &QPushButton::clicked, this, &DialogNewProject::sltFileButtonClicked);
    setWindowIcon(QIcon(QStringLiteral(":icons/brennholt.ico")));
}

bool DialogNewProject::isComplete() const
{
    // The template set is not required: createProject() copes with an empty path.
    return !m_fileName->text().isEmpty() && !m_projectName->text().isEmpty()
           && !m_outputField->lineEdit()->text().isEmpty();
}

void DialogNewProject::sltOkButtonClicked()
{
    if (isComplete())
        accept();
    else
        m_missing->show();
}

void DialogNewProject::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own handler is not called, so its Escape and default button handling do not run
    // from here. Key_Enter is the key of the numeric keypad.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        // Escape too: only the window's close button leaves the dialog.
        event->ignore();
        return;
    }
    if (isComplete()) {
        sltOkButtonClicked();
        return;
    }
    // On an incomplete form Return walks in a circle: file name, project name, output path, file
    // name. It moves on whether or not the next field is filled, and from any other widget it goes
    // to the output path.
    QWidget* focus = focusWidget();
    if (focus == m_fileName)
        m_projectName->setFocus(Qt::OtherFocusReason);
    else if (focus == m_projectName)
        m_outputField->lineEdit()->setFocus(Qt::OtherFocusReason);
    else if (focus == m_outputField->lineEdit())
        m_fileName->setFocus(Qt::OtherFocusReason);
    else
        m_outputField->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void DialogNewProject::sltFileButtonClicked()
{
    // With a home folder of /home/u, the file name "line1" starts the dialog at /home/u/line1. An
    // empty file name with the project name "Plant" gives /home/u/plant, and two empty fields give
    // the folder itself.
    const QString fileName = m_fileName->text();
    const QString projectName = m_projectName->text().toLower();
    QString start = QDir::homePath() + QLatin1Char('/');
    // A file already named wins over the project's name; a full path is
    // taken as it stands.
    if (!fileName.isEmpty())
        start = QDir::isAbsolutePath(fileName) ? fileName : start + fileName;
    else if (!projectName.isEmpty())
        start += projectName;

    FileDialogRequest request;
    request.kind = FileDialogRequest::SaveFile;
    request.parent = this;
    request.caption = tr("Project Name");
    request.startPath = start;
    request.filter = tr("Project File *.vo2pro");
    // Forward slashes are needed by the split at '/' below. An empty answer leaves both fields
    // untouched.
    const QString chosen = QDir::fromNativeSeparators(askForPath(request));
    if (chosen.isEmpty())
        return;
    m_fileName->setText(chosen);
    // The base name ends at the first dot: "/work/plant.a.vo2pro" gives "plant". A project name
    // that differs only in case is kept, so "Plant" survives the choice of "plant.vo2pro".
    const QString baseName = chosen.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
    if (baseName.compare(m_projectName->text(), Qt::CaseInsensitive) != 0)
        m_projectName->setText(baseName);
}

ProjectModel* DialogNewProject::createProject()
{
    auto* project = new ProjectModel;
    QString file = m_fileName->text();
    // "plant" becomes "plant.vo2pro"; a name that already ends this way is taken unchanged.
    if (!file.endsWith(ProjectEnding))
        file += ProjectEnding;
    project->setFileName(file);
    project->setProjectName(m_projectName->text());
    project->setOutputPath(m_outputField->DialogWidgetFilename::text());
    ProjectModel::setModified(true);
    const QString templateSet = m_templateSet->templateSetPath();
    // The path is recorded even if the set cannot be read below; the master template and the
    // description are then not set on the project.
    project->setTemplateSet(templateSet);
    if (!templateSet.isEmpty()) {
        QString name;
        QString toolTip;
        QStringList variables;
        if (ProjectTemplateReader().read(templateSet, name, toolTip, m_description, variables, m_masterTemplate)) {
            // A set that names its master only as MASTERTEMPLATE would leave
            // the new project with nothing to generate.
            if (m_masterTemplate.isEmpty()) {
                // The reader hands over an object that is deleted here, and the result is tested
                // for null before use.
                const std::unique_ptr<TemplateSetInfo> info(TemplateSetReader().read(templateSet));
                if (info && !info->masterTemplate().isEmpty())
                    m_masterTemplate = resolveTemplatePath(info->filePath(), info->masterTemplate());
            }
            project->setMasterTemplate(m_masterTemplate);
            project->setTemplateSetDescription(m_description);
        }
    }
    return project;
}
