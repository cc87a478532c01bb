#pragma once

#include <QStandardItemModel>

class ProjectModel;
class ProjectModelNodeModel;
class RoDidiNode;

// The rows of the attribute panel: the attributes of the selected node, or
// the data of the selected project, model or template set. Read-only until
// the panel's editors are built.
class AttributesSummary : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit AttributesSummary(QObject* parent = nullptr);

    void sltSetNodeData(RoDidiNode* node, bool editable);
    void setProjectData(const ProjectModel* project);
    void setModelData(const ProjectModelNodeModel* entry);
    void setTemplateSetData(const ProjectModel* project);

    // What the last node shown may be: edited or only looked at.
    bool isEditable() const { return m_editable; }

private:
    void reset();
    void addRow(const QString& name, const QString& value);

    bool m_editable = false;
};
