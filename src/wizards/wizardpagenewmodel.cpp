/*
 * Builds the wizard's form for a new model and turns the input into a project entry. The form is
 * made when the page is reached, because its proposals come from the project name, location and
 * template set chosen on earlier pages. While the user types a model name, the file name and
 * namespace URI follow it until each is edited by hand. isComplete decides whether the wizard may
 * finish, wantsNewModel and modelFilePath describe the outcome, and modelNode creates the entry
 * and registers its URI.
 */
#include "wizards/wizardpagenewmodel.h"

#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "project/projectmodelnode.h"
#include "project/templatesetinfo.h"
#include "project/templatesetreader.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/dialogwidgetlineedit.h"
#include "widgets/fields/inputproblems.h"
#include "wizards/variableeditors.h"
#include "wizards/wizardproject.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString modelFileSuffix = QStringLiteral(".ua");

// The test is case-sensitive: "pump.ua" stays as it is, while "pump.UA" becomes "pump.UA.ua".
QString withModelSuffix(const QString& name)
{
    return name.endsWith(modelFileSuffix) ? name : name + modelFileSuffix;
}

// The file name proposed for a model name: lower case, "_" for spaces and
// for path separators (the file stays in the Location).
QString proposedFileName(const QString& modelName)
{
    // "My Pump" becomes "My Pump.ua", then "my pump.ua" and finally "my_pump.ua". An empty model
    // name gives just ".ua".
    QString file = withModelSuffix(modelName).toLower();
    file.replace(QLatin1Char(' '), QLatin1Char('_'));
    return withoutPathSeparators(file);
}

} // namespace

WizardPageNewModel::WizardPageNewModel(QWizard* wizard)
    : AbstractWizardPage(wizard)
{
    setTitle(tr("New Model"));
}

QString WizardPageNewModel::defaultNamespaceUri(const QString& modelName)
{
    return QStringLiteral("http://example.org/%1/").arg(uriPathSegment(modelName));
}

// QWizard calls this each time the page is entered with Next, so the form starts again from the
// current project name and template set, and earlier input on it is dropped. The page counts as
// initialized only after buildForm, since isComplete and modelNode take that as proof that the
// fields exist.
void WizardPageNewModel::initializePage()
{
    buildForm();
    setInitialized();
}

void WizardPageNewModel::buildForm()
{
    // A widget holds one layout at a time, so the old one goes before a new one is set; the nested
    // grid goes with it. Only direct children are deleted here, because each of them deletes its
    // own children and a recursive search would free those twice. The editor list is cleared as
    // its pointers now dangle.
    if (m_layout) {
        delete m_layout;
        qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        m_variableEditors.clear();
        m_variableNames.clear();
    }
    // The fields are about to hold proposals again, so they may follow the model name once more.
    m_fileNameEdited = false;
    m_uriEdited = false;

    auto* project = qobject_cast<WizardProject*>(ownerWizard());
    const QString projectName = project ? project->field(QStringLiteral("ProjectName")).toString() : QString();
    m_layout = new QVBoxLayout(this);
    m_grid = new QGridLayout;
    m_layout->addLayout(m_grid);
    int row = 0;
    const auto addRow = [this, &row](const QString& label, const QString& whatsThis, QWidget* field) {
        auto* text = new QLabel(label, this);
        text->setWhatsThis(whatsThis);
        field->setWhatsThis(whatsThis);
        m_grid->addWidget(text, row, 0);
        m_grid->addWidget(field, row++, 1);
    };

    m_modelNameField = new DialogWidgetLineEdit(this);
    m_modelNameField->setText(projectName);
    m_modelNameField->selectAll();
    addRow(tr("Model Name"),
           tr("Name of the Model. When this field is edited, the file name and the Namespace URI are generated "
              "automatically"),
           m_modelNameField);
    m_fileNameField = new DialogWidgetLineEdit(this);
    QString fileName = projectName.toLower();
    fileName.replace(QLatin1Char(' '), QLatin1Char('_'));
    m_fileNameField->setText(withoutPathSeparators(fileName) + modelFileSuffix);
    addRow(tr("File Name"), tr("File name of the new model"), m_fileNameField);
    m_locationField = new DialogWidgetDirectory(project ? project->projectLocation() : QString(), this);
    addRow(tr("Location"), tr("Location of the new model file"), m_locationField);
    m_namespaceUriField = new DialogWidgetLineEdit(this);
    m_namespaceUriField->setText(defaultNamespaceUri(projectName));
    addRow(tr("Namespace URI"), tr("Unique Resource Identifier"), m_namespaceUriField);

    // Without a project or a readable set there are simply no variable rows.
    const std::unique_ptr<TemplateSetInfo> set(project ? TemplateSetReader().read(project->templateSetFile())
                                                       : nullptr);
    if (set) {
        for (const TemplateVariable& variable : set->variables()) {
            auto* label = new QLabel(variable.label().trimmed(), this);
            label->setWhatsThis(variable.toolTip());
            m_grid->addWidget(label, row, 0);
            // Names and editors are parallel lists: entry i of one belongs to entry i of the
            // other, and modelNode pairs them by index. Append to both or to neither.
            m_variableNames.append(variable.name());
            QWidget* editor = createVariableEditor(variable, this);
            m_variableEditors.append(editor);
            m_grid->addWidget(editor, row++, 1);
        }
    }

    m_noNewModelButton = new QPushButton(tr("No new model"), this);
    m_noNewModelButton->setWhatsThis(tr("Do not create a new model"));
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_noNewModelButton);
    m_grid->addLayout(buttonRow, row, 1, Qt::AlignBottom);
    m_grid->setRowStretch(row, 1);
    // With no additional model selected the project needs this one, and isComplete then insists on
    // a file name, so the way out is not offered.
    if (!project || project->selectedAdditionalModelCount() == 0)
        m_noNewModelButton->hide();
    m_problemLabel = createProblemLabel(this);
    m_layout->addWidget(m_problemLabel);

    // The signals are connected after the fields have been filled, so the first proposals do not
    // run the slots. textEdited reports typing only, not setText; that is how sltFilenameEdited
    // and sltUriEdited tell the user's text from a proposal. The model name uses textChanged, so
    // clearing it in code counts too.
    connect(m_fileNameField, &QLineEdit::textEdited, this, &WizardPageNewModel::sltTextChanged);
    connect(m_locationField, &DialogWidgetDirectory::sigFileChanged, this, &WizardPageNewModel::sltTextChanged);
    connect(m_namespaceUriField, &QLineEdit::textEdited, this, &WizardPageNewModel::sltTextChanged);
    for (QWidget* editor : std::as_const(m_variableEditors)) {
        if (QLineEdit* edit = stringEditor(editor))
            connect(edit, &QLineEdit::textEdited, this, &WizardPageNewModel::sltTextChanged);
    }
    connect(m_modelNameField, &QLineEdit::textChanged, this, &WizardPageNewModel::sltModelNameChanged);
    connect(m_fileNameField, &QLineEdit::textEdited, this, &WizardPageNewModel::sltFilenameEdited);
    connect(m_namespaceUriField, &QLineEdit::textEdited, this, &WizardPageNewModel::sltUriEdited);
    connect(m_noNewModelButton, &QPushButton::clicked, this, &WizardPageNewModel::sltNoNewModel);
    // Every change, proposals and "No new model" included, says why a name
    // is refused.
    const auto showNameProblems = [this] {
        showProblems(m_problemLabel,
                     {fileNameProblem(m_fileNameField->text()), namespaceUriProblem(m_namespaceUriField->text())});
    };
    connect(m_fileNameField, &QLineEdit::textChanged, this, showNameProblems);
    connect(m_namespaceUriField, &QLineEdit::textChanged, this, showNameProblems);
}

// Before the form exists the answer is true, which also keeps the null fields from being read.
// With no additional model selected, a full and valid new model is required. Otherwise an empty
// file name means "no new model", but only if the URI is empty as well: a URI left behind without
// a file name keeps the page incomplete.
bool WizardPageNewModel::isComplete() const
{
    const auto* project = qobject_cast<const WizardProject*>(ownerWizard());
    if (!project || !isInitialized())
        return true;
    const bool file = !m_fileNameField->text().isEmpty();
    const bool location = !m_locationField->lineEdit()->text().isEmpty();
    const bool uri = !m_namespaceUriField->text().isEmpty();
    const bool taken = project->isNamespaceUriSelected(m_namespaceUriField->text());
    const bool folder = QDir(m_locationField->text()).exists();
    bool values = true;
    for (QWidget* editor : m_variableEditors) {
        // Editors for which stringEditor gives no line edit are passed over; they cannot be left
        // empty in this sense.
        const QLineEdit* edit = stringEditor(editor);
        if (edit && edit->text().isEmpty())
            values = false;
    }
    const bool names = fileNameProblem(m_fileNameField->text()).isEmpty()
                       && namespaceUriProblem(m_namespaceUriField->text()).isEmpty();
    const bool newModel = location && uri && !taken && folder && values && names;
    if (project->selectedAdditionalModelCount() == 0)
        return file && newModel;
    return file ? newModel : !uri;
}

// Meaningful only when wantsNewModel is true. With the location "/work/" and an empty file name,
// cleanPath yields "/work" and the result is "/work.ua".
QString WizardPageNewModel::modelFilePath() const
{
    if (!m_fileNameField)
        return QString();
    return withModelSuffix(QDir::cleanPath(m_locationField->text() + m_fileNameField->text()));
}

bool WizardPageNewModel::wantsNewModel() const
{
    return isInitialized() && m_fileNameField && !m_fileNameField->text().isEmpty();
}

ProjectModelNodeModel* WizardPageNewModel::modelNode()
{
    // A second call must return the same entry: the first one registered the URI, so the namespace
    // check below would refuse the page's own model.
    if (m_createdNode)
        return m_createdNode;
    if (!isInitialized() || !isComplete() || m_fileNameField->text().isEmpty())
        return nullptr;
    const QString file = withModelSuffix(m_fileNameField->text());
    const QString path = m_locationField->text() + file;
    const QString uri = m_namespaceUriField->text();
    // A second entry of a URI would give the new model the marks of the
    // first: a model read before may have named it.
    if (namespaceIndex(uri) >= 0) {
        askUser(QuestionKind::Warning, tr("New Model"),
                tr("The namespace URI %1 is already used by another model.").arg(uri));
        return nullptr;
    }
    auto* entry = new ProjectModelNodeModel(file, path, uri);
    addNamespace(uri);
    m_createdNode = entry;
    for (int i = 0; i < m_variableEditors.size(); ++i)
        entry->setModelVariable(m_variableNames.at(i), variableEditorValue(m_variableEditors.at(i)));
    return entry;
}

void WizardPageNewModel::sltTextChanged(const QString&)
{
    emit completeChanged();
}

void WizardPageNewModel::sltModelNameChanged(const QString& name)
{
    // setText does not emit textEdited, so the edited flags stay false and the next keystroke in
    // the model name updates the proposals again.
    if (!m_fileNameEdited)
        m_fileNameField->setText(proposedFileName(name));
    if (!m_uriEdited)
        m_namespaceUriField->setText(defaultNamespaceUri(name));
}

void WizardPageNewModel::sltFilenameEdited(const QString&)
{
    m_fileNameEdited = true;
}

void WizardPageNewModel::sltUriEdited(const QString&)
{
    m_uriEdited = true;
}

void WizardPageNewModel::sltNoNewModel()
{
    // The order matters. Clearing the model name runs sltModelNameChanged, which puts ".ua" and a
    // default URI into fields not yet edited; the two clears after it remove those again.
    // isComplete needs both empty to accept a project without a new model.
    m_modelNameField->clear();
    m_fileNameField->clear();
    m_namespaceUriField->clear();
    emit completeChanged();
}
