#pragma once

#include <QIcon>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

// One row of the project tree: the root, the "Models" folder, the template
// set, or a model entry. A node owns its children.
class ProjectModelNode : public QObject
{
    Q_OBJECT
public:
    // Kinds of nodes (2 is not used).
    enum Kind { RootKind = 0, ModelKind = 1, TemplateSetKind = 3, ModelsFolderKind = 4 };

    ProjectModelNode(const QString& text, QObject* parent);
    ~ProjectModelNode() override;

    virtual QString text() const { return m_text; }
    virtual QIcon icon() const { return m_icon; }
    virtual int kind() const { return m_kind; }
    virtual Qt::ItemFlags flags() const { return Qt::ItemIsSelectable | Qt::ItemIsEnabled; }
    // No node accepts an edit.
    virtual bool setData(const QVariant& value, int role);

    void setName(const QString& text) { m_text = text; }
    void setIcon(const QIcon& icon) { m_icon = icon; }
    void setKind(int kind) { m_kind = kind; }

    QList<ProjectModelNode*> children() const { return m_children; }
    ProjectModelNode* parentNode() const { return m_parent; }
    void appendChild(ProjectModelNode* node);
    void insertChild(int position, ProjectModelNode* node);
    // Every occurrence; the child is not deleted.
    void removeChild(ProjectModelNode* node);
    // The position among the parent's children; 0 without a parent.
    int row() const;
    bool isModelEntry() const { return kind() == ModelKind; }

protected:
    QString m_text;

private:
    QList<ProjectModelNode*> m_children;
    ProjectModelNode* m_parent = nullptr;
    QIcon m_icon;
    int m_kind = RootKind;
};

// A model of the project: its file (*.ua or *.xml), namespace URI, whether
// code is generated for it, and its model variables.
class ProjectModelNodeModel : public ProjectModelNode
{
    Q_OBJECT
public:
    ProjectModelNodeModel(const QString& name, const QString& fileName, const QString& namespaceUri);

    // The name, with "*" while the model has unsaved changes.
    QString text() const override;
    // Gear for a model to generate, lock for a locked or base model.
    QIcon icon() const override;
    int kind() const override { return ModelKind; }

    QString fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }
    QString namespaceUri() const { return m_namespaceUri; }
    void setNamespaceUri(const QString& uri) { m_namespaceUri = uri; }
    // Neither setter marks the project modified nor tells a view.
    bool generate() const { return m_generate; }
    void setGenerate(bool generate) { m_generate = generate; }
    // False for a new model until its model file was first written: the
    // project file lists no model whose file a load would not find.
    bool isFileWritten() const { return m_fileWritten; }
    void setFileWritten(bool written) { m_fileWritten = written; }

    QMap<QString, QString> modelVariables() const { return m_modelVariables; }
    QString modelVariable(const QString& name) const { return m_modelVariables.value(name); }
    // Also in the project's map of the entry's namespace.
    void setModelVariable(const QString& name, const QString& value);
    // The entry's own map only.
    void clearModelVariables() { m_modelVariables.clear(); }

private:
    QString m_fileName;
    QString m_namespaceUri;
    bool m_generate = false;
    bool m_fileWritten = true;
    QMap<QString, QString> m_modelVariables;
};
