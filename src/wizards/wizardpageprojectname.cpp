/*
 * Collects the name, folder and file name of a new project and keeps the two names in step. The
 * constructor builds the form, connects the edits and registers the fields with QWizard, through
 * which other pages read them. Typing in one name fills the other until that one has been typed in
 * itself. The project file's path is put together on demand from the location and the file name.
 */
#include "wizards/wizardpageprojectname.h"

#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/inputproblems.h"
#include "wizards/wizardproject.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString projectFileSuffix = QStringLiteral(".vo2pro");

QLabel* rowLabel(const QString& text, const QString& whatsThis, QWidget* field, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWhatsThis(whatsThis);
    field->setWhatsThis(whatsThis);
    return label;
}

} // namespace

// buildForm comes first, as the connections and the field registration need the widgets it
// creates.
WizardPageProjectName::WizardPageProjectName(QWizard* wizard)
    : AbstractWizardPage(wizard)
{
    setTitle(tr("General Project Settings"));
    buildForm();
    connect(m_fileNameField, &QLineEdit::textEdited, this, &WizardPageProjectName::sltFilenameEdited);
    connect(m_projectNameField, &QLineEdit::textEdited, this, &WizardPageProjectName::sltProjectNameEdited);
    connect(m_locationField, &DialogWidgetDirectory::sigFileChanged, this, &WizardPageProjectName::sltMayBeComplete);
    // Proposed names change the field too, and a proposal can be refused.
    connect(m_fileNameField, &QLineEdit::textChanged, this,
            [this](const QString& text) { showProblems(m_problemLabel, {fileNameProblem(text)}); });
    registerFields();
}

void WizardPageProjectName::buildForm()
{
    m_layout = new QGridLayout(this);
    m_projectNameField = new QLineEdit(this);
    m_layout->addWidget(rowLabel(tr("Project Name*"),
                                 QStringLiteral("The name of the project for displaying in the treeview"),
                                 m_projectNameField, this),
                        0, 0);
    m_layout->addWidget(m_projectNameField, 0, 1);

    // This runs while WizardProject is still constructing the page, so projectLocation cannot ask
    // the page yet and returns the remembered folder.
    const auto* project = qobject_cast<const WizardProject*>(ownerWizard());
    m_locationField = new DialogWidgetDirectory(project ? project->projectLocation() : QDir::homePath(), this);
    m_layout->addWidget(rowLabel(tr("Location*"), QStringLiteral("The directory to store the project file"),
                                 m_locationField, this),
                        1, 0);
    m_layout->addWidget(m_locationField, 1, 1);

    m_fileNameField = new QLineEdit(this);
    m_layout->addWidget(rowLabel(tr("File Name*"), QStringLiteral("The name of the project file"), m_fileNameField,
                                 this),
                        2, 0);
    m_layout->addWidget(m_fileNameField, 2, 1);

    m_problemLabel = createProblemLabel(this);
    m_layout->addWidget(m_problemLabel, 3, 0, 1, 2);
}

// The asterisk marks a field as mandatory and is not part of its name: other pages ask for
// "ProjectName". For mandatory fields QWizardPage checks isComplete again whenever their text
// changes, including changes made by setText.
void WizardPageProjectName::registerFields()
{
    registerField(QStringLiteral("FileName*"), m_fileNameField);
    registerField(QStringLiteral("Location*"), m_locationField->lineEdit());
    registerField(QStringLiteral("ProjectName*"), m_projectNameField);
}

void WizardPageProjectName::initializePage()
{
    m_projectNameField->setFocus(Qt::OtherFocusReason);
    setInitialized();
}

void WizardPageProjectName::cleanupPage()
{
}

bool WizardPageProjectName::isComplete() const
{
    // The location's line edit is tested for emptiness apart from the folder check, because QDir
    // takes an empty path for the current directory.
    return !m_fileNameField->text().isEmpty() && fileNameProblem(m_fileNameField->text()).isEmpty()
           && !m_locationField->lineEdit()->text().isEmpty()
           && QDir(m_locationField->text()).exists() && !m_projectNameField->text().isEmpty();
}

// The id is fixed and has to match the one under which the wizard registers the page that follows.
int WizardPageProjectName::nextId() const
{
    return 1;
}

// The location "/work/" and the file name "plant" give "/work/plant.vo2pro". An empty file name
// still gives a path inside the location, so its folder can be split off even when the wizard is
// cancelled early.
QString WizardPageProjectName::projectFilePath() const
{
    QString path = m_locationField->text() + m_fileNameField->text();
    if (!path.endsWith(projectFileSuffix))
        path += projectFileSuffix;
    return path;
}

QString WizardPageProjectName::projectName() const
{
    return m_projectNameField->text();
}

QString WizardPageProjectName::location() const
{
    return m_locationField->text();
}

void WizardPageProjectName::sltProjectNameEdited(const QString& text)
{
    m_projectNameEdited = true;
    // Once the user has typed a file name it is no longer replaced.
    if (m_fileNameEdited)
        return;
    // "Plant: Unit 1.2" becomes "plant__unit_1_2". setText emits no textEdited, so
    // sltFilenameEdited does not run and the file name goes on following.
    QString name = text.toLower();
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    name.replace(QLatin1Char(':'), QLatin1Char('_'));
    m_fileNameField->setText(withoutPathSeparators(name));
}

// The file name is copied to the project name unchanged, without the replacements made in the
// other direction.
void WizardPageProjectName::sltFilenameEdited(const QString& text)
{
    m_fileNameEdited = true;
    if (!m_projectNameEdited)
        m_projectNameField->setText(text);
}

void WizardPageProjectName::sltMayBeComplete(const QString&)
{
    emit completeChanged();
}
