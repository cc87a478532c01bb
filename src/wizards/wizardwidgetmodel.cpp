#include "wizards/wizardwidgetmodel.h"

#include "core/values/askuser.h"
#include "formats/binary/importentry.h"
#include "wizards/variableeditors.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>


namespace {

// Their URI is known without opening them: the base namespace's own files.
bool isBaseModelFileName(const QString& name)
{
    return name == QLatin1String("Opc.Ua.NodeSet.xml") || name == QLatin1String("Opc.Ua.NodeSet2.xml")
           || name == QLatin1String("Opc.Ua.NodeSet.AnsiC.xml");
}

void warnInvalidFile(const QString& text)
{
    askUser(QuestionKind::Warning, QObject::tr("Invalid File"), text);
}

} // namespace

WizardWidgetModel::WizardWidgetModel(const QList<TemplateVariable>& variables, QWidget* parent)
    : QWidget(parent), m_checkBox(new QCheckBox(this)), m_nameField(new QLineEdit(this)),
      m_namespaceField(new QLineEdit(this)), m_variables(variables)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_checkBox);
    m_nameField->setEnabled(false);
    m_nameField->setMinimumWidth(columnWidth(QStringLiteral("Name")));
    layout->addWidget(m_nameField);
    m_namespaceField->setReadOnly(true);
    m_namespaceField->setMinimumWidth(columnWidth(QStringLiteral("NamespaceUri")));
    layout->addWidget(m_namespaceField);
    for (const TemplateVariable& variable : variables) {
        m_variableNames.append(variable.name());
        QWidget* editor = createVariableEditor(variable, this);
        m_editors.append(editor);
        layout->addWidget(editor);
        editor->setMinimumWidth(columnWidth(variable.label()));
        if (QLineEdit* edit = stringEditor(editor))
            connect(edit, &QLineEdit::textEdited, this, &WizardWidgetModel::sltTextChanged);
    }
    connect(m_checkBox, &QCheckBox::released, this, &WizardWidgetModel::sltChanged);
}

int WizardWidgetModel::columnWidth(const QString& text) const
{
    return qMax(fontMetrics().horizontalAdvance(text), m_columnWidth);
}

bool WizardWidgetModel::setFileName(const QString& path)
{
    m_fileName = path;
    const QString name = path.split(QLatin1Char('/')).last();
    m_nameField->setText(name);
    m_requiredNamespaceUris.clear();

    QStringList uris;
    if (isBaseModelFileName(name)) {
        uris.append(QStringLiteral("http://opcfoundation.org/UA/"));
    } else {
        if (!readModelFileNamespaceUris(path, uris, m_requiredNamespaceUris)) {
            warnInvalidFile(tr("Could not read file %1").arg(path));
            return false;
        }
        if (uris.size() != 1) {
            warnInvalidFile(tr("File %1 is defining more than one namespace.").arg(path));
            return false;
        }
    }
    m_namespaceField->setText(uris.first());
    QString toolTip = tr("Namespace URIs needed for this model:");
    for (const QString& uri : std::as_const(m_requiredNamespaceUris))
        toolTip += QLatin1Char('\n') + uri;
    setToolTip(toolTip);
    return !uris.first().isEmpty();
}

QString WizardWidgetModel::namespaceUri() const
{
    return m_namespaceField->text();
}

void WizardWidgetModel::setChecked(bool checked)
{
    m_checkBox->setChecked(checked);
}

bool WizardWidgetModel::isChecked() const
{
    return m_checkBox->isChecked();
}

void WizardWidgetModel::setFixed(bool fixed)
{
    m_fixed = fixed;
    m_nameField->setEnabled(!fixed);
    m_namespaceField->setEnabled(!fixed);
    for (QWidget* editor : std::as_const(m_editors))
        editor->setEnabled(!fixed);
}

QString WizardWidgetModel::variableValue(const QString& name) const
{
    const qsizetype position = m_variableNames.indexOf(name);
    return position < 0 ? QString() : variableEditorValue(m_editors.at(position));
}

QMap<QString, QString> WizardWidgetModel::variableValues() const
{
    QMap<QString, QString> values;
    for (const QString& name : m_variableNames)
        values.insert(name, variableValue(name));
    return values;
}

void WizardWidgetModel::setVariableValue(const QString& name, const QString& value)
{
    const qsizetype position = m_variableNames.indexOf(name);
    if (position >= 0)
        setVariableEditorValue(m_editors.at(position), value);
}

bool WizardWidgetModel::isComplete() const
{
    if (!isChecked())
        return true;
    for (QWidget* editor : m_editors) {
        const QLineEdit* edit = stringEditor(editor);
        if (edit && edit->text().isEmpty())
            return false;
    }
    return true;
}

void WizardWidgetModel::sltChanged()
{
    emit sigChanged();
    if (isChecked())
        emit sigNowSelcted();
}

void WizardWidgetModel::sltTextChanged(const QString&)
{
    emit sigChanged();
}

WizardWidgetModelNoCheck::WizardWidgetModelNoCheck(const QList<TemplateVariable>& variables, QWidget* parent)
    : WizardWidgetModel(variables, parent)
{
    checkBox()->setEnabled(false);
}
