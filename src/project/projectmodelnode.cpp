/*
 * Keeps the project tree's nodes linked in both directions and works out how a model entry looks.
 * Parents hold the owning child lists, while each child holds a plain back pointer that the insert
 * and remove methods update together with the list. A model entry stores only its namespace URI
 * and looks up the index on each call, so text and icon follow changes in the namespace table.
 */
#include "project/projectmodelnode.h"

#include "core/model/modifiednamespaces.h"
#include "core/values/namespacetable.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"

ProjectModelNode::ProjectModelNode(const QString& text, QObject* parent)
    : QObject(parent), m_text(text)
{
}

ProjectModelNode::~ProjectModelNode()
{
    // The list is emptied before the first delete, so it never holds pointers to freed children.
    qDeleteAll(std::exchange(m_children, {}));
}

bool ProjectModelNode::setData(const QVariant& value, int role)
{
    Q_UNUSED(value);
    Q_UNUSED(role);
    return false;
}

// The node must have left its former parent first, since that list is not touched here and both
// parents would delete it.
void ProjectModelNode::appendChild(ProjectModelNode* node)
{
    m_children.append(node);
    node->m_parent = this;
}

void ProjectModelNode::insertChild(int position, ProjectModelNode* node)
{
    // Out-of-range positions are clamped: with 3 children, 7 appends and -1 prepends.
    m_children.insert(qBound(0, position, int(m_children.size())), node);
    node->m_parent = this;
}

void ProjectModelNode::removeChild(ProjectModelNode* node)
{
    // A node already attached to another parent keeps that newer link.
    if (m_children.removeAll(node) > 0 && node->m_parent == this)
        node->m_parent = nullptr;
}

int ProjectModelNode::row() const
{
    return m_parent ? int(m_parent->m_children.indexOf(const_cast<ProjectModelNode*>(this))) : 0;
}

ProjectModelNodeModel::ProjectModelNodeModel(const QString& name, const QString& fileName,
                                             const QString& namespaceUri)
    : ProjectModelNode(name, nullptr), m_fileName(fileName), m_namespaceUri(namespaceUri)
{
    setKind(ModelKind);
}

QString ProjectModelNodeModel::text() const
{
    if (m_namespaceUri.isEmpty())
        return m_text;
    const int ns = namespaceIndex(m_namespaceUri);
    const ModifiedNamespaces* modified = ModifiedNamespaces::existingInstance();
    // The range check must precede the lookup: index 3 with a count of 3 gets no star.
    if (ns >= 0 && modified && ns < modified->count() && modified->isModified(quint16(ns)))
        return m_text + QLatin1Char('*');
    return m_text;
}

QIcon ProjectModelNodeModel::icon() const
{
    // Generation takes precedence, so a locked model marked for it shows the gear.
    if (m_generate)
        return QIcon(QStringLiteral(":/icons/gear.png"));
    const int ns = namespaceIndex(m_namespaceUri);
    if (ns >= 0 && ModelLocking::instance()->isLocked(quint16(ns)))
        return QIcon(QStringLiteral(":/icons/encrypted.png"));
    return QIcon(QStringLiteral(":/icons/file.png"));
}

void ProjectModelNodeModel::setModelVariable(const QString& name, const QString& value)
{
    m_modelVariables.insert(name, value);
    const int ns = namespaceIndex(m_namespaceUri);
    // Without a namespace index, the value stays in the entry's own map only.
    if (ns >= 0)
        ProjectModel::setModelVariable(name, value, quint16(ns));
}
