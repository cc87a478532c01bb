#include "dialogs/dialogaddmodel.h"

#include "core/model/modifiednamespaces.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "dialogs/replacefilequestion.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/projectupdate.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/dialogwidgeturl.h"
#include "widgets/fields/inputproblems.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace {

const QString ModelSuffix = QStringLiteral(".ua");

QString withModelSuffix(const QString& name)
{
    return name.endsWith(ModelSuffix) ? name : name + ModelSuffix;
}

} // namespace

DialogAddModel::DialogAddModel(ProjectModel* project, QWidget* parent, Qt::WindowFlags flags)
    : AbstractDialogModel(project, parent, flags)
{
    setWindowTitle(tr("Add New Model"));
    fileDialogButton->hide();
    connect(modelNameEdit, &QLineEdit::textEdited, this, &DialogAddModel::sltModelNameChanged);
    connect(fileNameEdit, &QLineEdit::textEdited, this, &DialogAddModel::sltFilenameChanged);
    connect(namespaceUriField, &DialogWidgetUrl::urlChanged, this, &DialogAddModel::sltUriChanged);
    namespaceUriField->setText(defaultNamespaceUri(QStringLiteral("NewModel")));
    if (project)
        locationField->setText(project->newModelFolder());

    m_locationProblem = createProblemLabel(this);
    m_locationProblem->setObjectName(QStringLiteral("locationProblem"));
    mainLayout->insertWidget(mainLayout->indexOf(locationField) + 1, m_locationProblem);
    m_formProblems = createProblemLabel(this);
    mainLayout->insertWidget(mainLayout->indexOf(buttonRow), m_formProblems);
    // A refused Location is named until the file's place changes.
    const auto placeChanged = [this] { showProblems(m_locationProblem, {}); };
    connect(locationField->lineEdit(), &QLineEdit::textChanged, this, placeChanged);
    connect(fileNameEdit, &QLineEdit::textChanged, this, placeChanged);
    // Programmatic changes too: the couplings fill the fields.
    connect(fileNameEdit, &QLineEdit::textChanged, this, &DialogAddModel::showFormProblems);
    connect(namespaceUriField->lineEdit(), &QLineEdit::textChanged, this, &DialogAddModel::showFormProblems);
    for (QWidget* widget : std::as_const(variableWidgets)) {
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            connect(edit, &QLineEdit::textChanged, this, &DialogAddModel::showFormProblems);
    }
    showFormProblems();
}

DialogAddModel::~DialogAddModel() = default;

QString DialogAddModel::defaultNamespaceUri(const QString& segment)
{
    return QStringLiteral("http://example.com/%1/").arg(uriPathSegment(segment));
}

void DialogAddModel::sltModelNameChanged()
{
    const QString name = modelNameEdit->text();
    if (!m_fileNameEdited)
        fileNameEdit->setText(withModelSuffix(name).toLower().replace(QLatin1Char(' '), QLatin1Char('_')));
    if (!m_uriEdited)
        namespaceUriField->setText(defaultNamespaceUri(name));
    m_modelNameEdited = true;
    // The base looked at the form before the couplings filled it.
    sltModified();
}

void DialogAddModel::sltFilenameChanged()
{
    if (!m_modelNameEdited || modelNameEdit->text().isEmpty()) {
        QString name = fileNameEdit->text();
        if (name.endsWith(ModelSuffix))
            name.chop(ModelSuffix.size());
        modelNameEdit->setText(name);
    }
    if (!m_uriEdited)
        namespaceUriField->setText(defaultNamespaceUri(modelNameEdit->text()));
    m_fileNameEdited = true;
    sltModified();
}

void DialogAddModel::sltUriChanged()
{
    m_uriEdited = true;
    okButton->setEnabled(isComplete());
}

bool DialogAddModel::isComplete() const
{
    return formProblems().isEmpty();
}

QStringList DialogAddModel::formProblems() const
{
    QStringList problems;
    if (fileNameEdit->text().isEmpty())
        problems.append(tr("The model needs a file name: type a Model Name or a Filename."));
    const QString uri = namespaceUriField->text();
    if (uri.isEmpty())
        problems.append(tr("The model needs a namespace URI."));
    else if (const QString problem = namespaceUriProblem(uri); !problem.isEmpty())
        problems.append(problem);
    for (int i = 0; i < variableWidgets.size(); ++i) {
        const auto* edit = qobject_cast<const QLineEdit*>(variableWidgets.at(i));
        if (edit && edit->text().isEmpty())
            problems.append(tr("The template variable %1 needs a value.").arg(variableNames.at(i)));
    }
    return problems;
}

void DialogAddModel::showFormProblems()
{
    showProblems(m_formProblems, formProblems());
}

QString DialogAddModel::locationProblem(const QString& path)
{
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    const QFileInfo place(folder);
    if (!place.exists())
        return tr("The model file cannot be created in %1: the folder does not exist.").arg(folder);
    if (!place.isDir())
        return tr("The model file cannot be created in %1: it is no folder.").arg(folder);
    if (file.isDir())
        return tr("The model file %1 cannot be created: a folder of that name is there.").arg(path);
    // Saving writes a new file beside the old one and renames it, so the
    // folder must take a new file; trying is the one test that holds for
    // every user and file system.
    QTemporaryFile probe(folder + QStringLiteral("/.quorvelle-XXXXXX"));
    if (!probe.open())
        return tr("The model file cannot be created in %1: %2").arg(folder, probe.errorString());
    return QString();
}

void DialogAddModel::refuse(const QString& text, const QString& informativeText, QWidget* focus)
{
    UserQuestion question;
    question.kind = QuestionKind::Warning;
    question.title = tr("Warning");
    question.text = text;
    question.informativeText = informativeText;
    question.plainText = true;
    askUser(question);
    focus->setFocus(Qt::OtherFocusReason);
}

bool DialogAddModel::mayUseFile(const QString& path)
{
    if (project->modelOfFile(path)) {
        refuse(tr("Model file already in project"), tr("Please change the file name or the location"), fileNameEdit);
        return false;
    }
    if (!QFileInfo::exists(path))
        return true;
    // Saving the new model writes an empty model over the file.
    if (askToReplaceFile(tr("The file %1 already exists. Saving the new model will overwrite it.").arg(path),
                         tr("Do you want to replace the file?")))
        return true;
    fileNameEdit->setFocus(Qt::OtherFocusReason);
    return false;
}

void DialogAddModel::sltOkButtonClicked()
{
    if (!isComplete() || !project)
        return;
    const QString path = withModelSuffix(modelFilePath());
    const QString uri = namespaceUriField->text();
    if (::namespaceIndex(uri) >= 0) {
        refuse(tr("NamespaceUri already exists"), tr("Please change the NamespaceUri"), namespaceUriField);
        return;
    }
    if (const QString problem = locationProblem(path); !problem.isEmpty()) {
        showProblems(m_locationProblem, {problem});
        locationField->lineEdit()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!mayUseFile(path))
        return;

    auto* entry = new ProjectModelNodeModel(fileNameEdit->text(), path, uri);
    const int count = namespaceCount();
    const int index = namespaceIndex();
    if (index >= count) {
        addNamespace(uri);
        project->appendModel(entry);
        ModifiedNamespaces::instance()->setModified(quint16(::namespaceIndex(uri)));
    } else {
        // Fails only for a URI the table holds, refused above.
        (void)ProjectUpdate::instance()->insertModel(quint16(index), uri);
        project->addModel(index, entry);
        // The models above moved to new indices, and so did their NodeIds.
        for (int ns = index; ns <= count; ++ns)
            ModifiedNamespaces::instance()->setModified(quint16(ns));
    }
    // Listed in the project file once its file is written.
    entry->setFileWritten(false);
    entry->setGenerate(true);
    const QMap<QString, QString> values = modelVariableValues();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        entry->setModelVariable(it.key(), it.value());
    QDialog::accept();
}
