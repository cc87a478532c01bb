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

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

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
        locationField->setText(project->userModelFolder());
}

DialogAddModel::~DialogAddModel() = default;

QString DialogAddModel::defaultNamespaceUri(const QString& segment)
{
    return QStringLiteral("http://example.com/%1/").arg(segment);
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
    return areModelVariablesComplete() && !fileNameEdit->text().isEmpty() && !namespaceUriField->text().isEmpty()
           && namespaceUriField->isValid();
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
    entry->setGenerate(true);
    const QMap<QString, QString> values = modelVariableValues();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        entry->setModelVariable(it.key(), it.value());
    QDialog::accept();
}
