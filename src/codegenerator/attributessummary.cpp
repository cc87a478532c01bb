/*
 * Fills a two-column table of names and values for whatever is selected: a node, a project, a
 * model or a template set. Each filling method starts from reset(), so rows of the previous
 * selection never remain, and then appends through addRow(). A null argument leaves just the
 * headers. The editable flag can become true only through sltSetNodeData(); the other fillers
 * clear it.
 */
#include "codegenerator/attributessummary.h"

#include "core/model/attributetexts.h"
#include "core/model/rodidinode.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"

namespace {

QString nodeClassName(int nodeClass)
{
    // A class number without a text would leave the cell blank, so it is shown as Unspecified
    // instead.
    const QString text = nodeClassText(nodeClass);
    return text.isEmpty() ? QStringLiteral("Unspecified") : text;
}

} // namespace

AttributesSummary::AttributesSummary(QObject* parent) : QStandardItemModel(parent)
{
    reset();
}

void AttributesSummary::reset()
{
    // clear() drops the columns and header labels together with the rows, so both are set up again
    // each time.
    clear();
    setColumnCount(2);
    setHorizontalHeaderLabels({tr("Attribute"), tr("Value")});
}

void AttributesSummary::addRow(const QString& name, const QString& value)
{
    auto* nameItem = new QStandardItem(name);
    auto* valueItem = new QStandardItem(value);
    // The cells themselves stay read-only even while isEditable() is true.
    nameItem->setEditable(false);
    valueItem->setEditable(false);
    appendRow({nameItem, valueItem});
}

void AttributesSummary::sltSetNodeData(RoDidiNode* node, bool editable)
{
    reset();
    // Without a node there is nothing to edit, whatever the caller passed.
    m_editable = node && editable;
    if (!node)
        return;
    addRow(tr("NodeId"), node->nodeId().toString());
    addRow(tr("NodeClass"), nodeClassName(node->nodeClass()));
    addRow(tr("BrowseName"), node->browseName().name());
    addRow(tr("DisplayName"), node->displayName().text());
    addRow(tr("Description"), node->description().text());
}

void AttributesSummary::setProjectData(const ProjectModel* project)
{
    reset();
    m_editable = false;
    if (!project)
        return;
    addRow(tr("Project Name"), project->projectName());
    addRow(tr("Project File"), project->fileName());
    addRow(tr("Output Path"), project->outputPath());
    addRow(tr("Template Set"), project->templateSet());
    // QMap iterates in key order, so the variables are listed sorted by name.
    const QMap<QString, QString> variables = project->projectVariables();
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        addRow(it.key(), it.value());
}

void AttributesSummary::setModelData(const ProjectModelNodeModel* entry)
{
    reset();
    m_editable = false;
    if (!entry)
        return;
    addRow(tr("Model"), entry->text());
    addRow(tr("File"), entry->fileName());
    addRow(tr("NamespaceUri"), entry->namespaceUri());
    addRow(tr("Generate"), entry->generate() ? tr("true") : tr("false"));
    const QMap<QString, QString> variables = entry->modelVariables();
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        addRow(it.key(), it.value());
}

void AttributesSummary::setTemplateSetData(const ProjectModel* project)
{
    reset();
    m_editable = false;
    if (!project)
        return;
    addRow(tr("Template Set"), project->templateSet());
    for (const TemplateVariable& variable : project->templateVariables())
        addRow(variable.label(), variable.example());
}
