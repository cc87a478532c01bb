/*
 * Shows and edits up to three kinds of extra data of one node, with each page built only when its
 * feature switch is on. setNode() fills the pages from the node and clears the modified state, an
 * edit on a page comes back through sltModified(), and save() writes the pages to the node, marks
 * its namespace as modified, emits extensionsSaved() and loads the node again. Cancelling is just
 * another load. The lock state of the node's namespace decides whether the widgets can be used,
 * both at load time and when a lock signal arrives.
 */
#include "documents/extensionsdocument.h"

#include "core/model/modifiednamespaces.h"
#include "core/model/nodeaccessinfo.h"
#include "core/model/rodidinode.h"
#include "core/values/featureswitches.h"
#include "core/values/settingsaccessors.h"
#include "documentation/nodedocumentation.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "widgets/fields/dialogwidgetdocumentationedit.h"
#include "widgets/fields/dialogwidgetnodeaccessinfo.h"
#include "widgets/fields/dialogwidgetsimpleextensions.h"
#include "widgets/fields/lumotoolbox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

const QString settingsGroup = QStringLiteral("ExtensionsDocument");
const QString openTabsKey = QStringLiteral("OpenTabs");

// The lock state of each namespace met, asked once per namespace: a walk
// over a whole model asks for the same few namespaces again and again.
class LockCache
{
public:
    // An answer is never refreshed once stored, so an instance should live no longer than one
    // walk, as in applyNodeAccessInfo().
    bool isLocked(quint16 ns)
    {
        auto it = m_locked.constFind(ns);
        if (it == m_locked.constEnd())
            it = m_locked.insert(ns, ModelLocking::instance()->isLocked(ns));
        return it.value();
    }

private:
    QHash<quint16, bool> m_locked;
};

// The namespaces are only collected here, so that the caller can report them in one call after its
// walk.
void giveInfo(RoDidiNode* node, const NodeAccessInfo& info, QList<quint16>& touched)
{
    node->setNodeAccessInfo(info);
    appendNamespaceIndex(touched, node->nodeId().namespaceIndex());
}

} // namespace

// The pages must exist before the stored ids can open them and before setNode() can fill them, so
// buildPane() comes first.
ExtensionsDocument::ExtensionsDocument(RoDidiNode* node, QWidget* parent) : NodeDocumentPane(parent)
{
    buildPane();
    std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(settingsGroup);
    QList<int> open;
    for (const QVariant& id : settings->value(openTabsKey).toList()) {
        bool ok = false;
        const int value = id.toInt(&ok);
        // An entry that is not a number is dropped: a stored list of "1", "x", "3" opens pages 1
        // and 3.
        if (ok)
            open.append(value);
    }
    settings->endGroup();
    m_toolBox->setVisiblePageIds(open);
    setNode(node);
    ModelLocking* locking = ModelLocking::instance();
    connect(locking, &ModelLocking::modelLocked, this, &ExtensionsDocument::sltModelLocked);
    connect(locking, &ModelLocking::modelUnlocked, this, &ExtensionsDocument::sltModelUnlocked);
    m_modified = false;
}

// The tool box is a child widget, deleted only by the base class destructor after this body, so
// its open pages can still be read here.
ExtensionsDocument::~ExtensionsDocument()
{
    QList<QVariant> open;
    for (int id : m_toolBox->visiblePageIds())
        open.append(id);
    std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(settingsGroup);
    settings->setValue(openTabsKey, open);
    settings->endGroup();
}

// The page ids 1 to 3 are fixed and end up in the user settings. Documentation keeps id 3 even
// when it is the only page built, so a stored id means the same page whatever is switched on.
void ExtensionsDocument::buildPane()
{
    auto* layout = new QVBoxLayout(this);
    m_toolBox = new LumoToolBox(this);
    layout->addWidget(m_toolBox);
    const auto addPage = [this](QWidget* content, int id, const QString& title) {
        LumoToolBoxPageSettings page;
        page.setWidget(content);
        page.setId(id);
        page.setTitle(title);
        page.setExpanding(true);
        m_toolBox->addPage(page);
    };

    if (nodeAccessInfoEnabled()) {
        auto* page = new QWidget;
        auto* pageLayout = new QVBoxLayout(page);
        m_accessInfo = new DialogWidgetNodeAccessInfo(nodeAccessInfoMode(), page);
        pageLayout->addWidget(m_accessInfo);
        auto* line = new Line(page);
        pageLayout->addWidget(line);
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(tr("Apply NodeAccessInfo to:"), page);
        m_scope = new QComboBox(page);
        // The scope travels as item data, so neither the order nor the translation of the entries
        // matters to save() and setNode().
        m_scope->addItem(tr("this node"), int(ThisNode));
        m_scope->addItem(tr("all children"), int(AllChildren));
        m_scope->addItem(tr("all hierarchically"), int(AllHierarchically));
        row->addWidget(label);
        row->addWidget(m_scope);
        row->addStretch();
        pageLayout->addLayout(row);
        m_lockable << m_accessInfo << line << label << m_scope;
        addPage(page, 1, tr("NodeAccessInfo"));
        connect(m_accessInfo, &DialogWidgetNodeAccessInfo::modified, this, &ExtensionsDocument::sltModified);
        connect(m_scope, qOverload<int>(&QComboBox::currentIndexChanged), this, &ExtensionsDocument::sltModified);
    }
    if (simpleExtensionsViewEnabled()) {
        ProjectModel* project = ProjectModel::currentProject();
        m_extensions =
            new DialogWidgetSimpleExtensions(project ? project->defaultExtensionNamespace() : QString(), nullptr);
        m_lockable << m_extensions;
        addPage(m_extensions, 2, tr("Custom Extensions"));
        connect(m_extensions, &DialogWidgetSimpleExtensions::modified, this, &ExtensionsDocument::sltModified);
        if (project)
            connect(project, &ProjectModel::defaultNamespaceChanged, m_extensions,
                    &DialogWidgetSimpleExtensions::setDefaultNamespace);
    }
    if (documentationEnabled()) {
        m_documentation = new DialogWidgetDocumentationEdit(nullptr);
        m_lockable << m_documentation;
        addPage(m_documentation, 3, tr("Node Documentation"));
        connect(m_documentation, &DialogWidgetDocumentationEdit::modified, this, &ExtensionsDocument::sltModified);
    }

    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(tr("OK"), this);
    m_cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    // Both buttons are lockable too, so setLockablesEnabled(true) also turns them on; setNode()
    // therefore disables them after that call.
    m_lockable << m_ok << m_cancel;
    connect(m_ok, &QPushButton::clicked, this, [this] { (void)save(); });
    connect(m_cancel, &QPushButton::clicked, this, &ExtensionsDocument::cancel);
}

void ExtensionsDocument::setLockablesEnabled(bool enabled)
{
    for (QWidget* widget : m_lockable)
        widget->setEnabled(enabled);
}

// Without an extensions page nothing can be invalid, and OK is not held back.
bool ExtensionsDocument::extensionsInvalid() const
{
    return m_extensions && !m_extensions->isValid();
}

void ExtensionsDocument::setNode(RoDidiNode* node)
{
    // Loading the same node again, as cancel() and save() do, keeps the existing connection
    // instead of adding a second one.
    if (m_node.data() != node) {
        disconnect(m_nodeDestroyed);
        // A node deleted from the model takes the pane to its empty state at
        // once, before anything could read it.
        if (node)
            m_nodeDestroyed = connect(node, &QObject::destroyed, this, &ExtensionsDocument::sltNodeDestroyed);
    }
    m_node = guardOf(node);
    if (node) {
        if (m_accessInfo) {
            m_accessInfo->setNodeAccessInfo(node->nodeAccessInfo());
            m_accessInfo->setNodeClass(node->nodeClass());
            // Each load puts the scope back to this node, so a wider choice counts for one save
            // only.
            m_scope->setCurrentIndex(m_scope->findData(int(ThisNode)));
        }
        if (m_extensions)
            m_extensions->setExtensions(node->extensions());
        if (m_documentation)
            m_documentation->setDocumentation(node->documentation());
        setLockablesEnabled(!ModelLocking::instance()->isLocked(node->nodeId().namespaceIndex()));
    } else {
        if (m_accessInfo) {
            m_accessInfo->setNodeAccessInfo(NodeAccessInfo());
            m_scope->setCurrentIndex(m_scope->findData(int(ThisNode)));
        }
        if (m_extensions)
            m_extensions->setExtensions({});
        if (m_documentation)
            m_documentation->setDocumentation(nullptr);
        setLockablesEnabled(false);
    }
    // This must come last, because filling the pages can itself count as an edit. If the scope
    // goes from "all children" back to "this node", the combo box emits currentIndexChanged, and
    // sltModified() sets the flag and enables the buttons; these lines undo that.
    m_modified = false;
    m_ok->setEnabled(false);
    m_cancel->setEnabled(false);
}

// When destroyed() arrives only the QObject part of the node is left, so none of its own methods
// may be called. With the guard cleared first, setNode(nullptr) sees no change of node and goes
// straight to emptying the pages.
void ExtensionsDocument::sltNodeDestroyed()
{
    m_nodeDestroyed = QMetaObject::Connection();
    m_node.clear();
    setNode(nullptr);
}

// Malformed extensions keep OK off, while Cancel stays available to drop the edit.
void ExtensionsDocument::sltModified()
{
    m_modified = true;
    m_ok->setEnabled(!extensionsInvalid());
    m_cancel->setEnabled(true);
}

void ExtensionsDocument::cancel()
{
    setNode(m_node.data());
}

// The widgets stay off until a node in an unlocked namespace is loaded or the current node's
// namespace is unlocked.
void ExtensionsDocument::disableAll()
{
    setLockablesEnabled(false);
}

// Returns true when there is nothing to save, and false when the node is gone or the XML is
// malformed. Both refusals come before the first write, so the node is unchanged and the pane
// still counts as modified.
bool ExtensionsDocument::save()
{
    if (!m_modified)
        return true;
    RoDidiNode* node = m_node.data();
    if (!node)
        return false;
    // Malformed XML is never stored; the pane keeps the edit to be mended.
    QList<QDomNode> extensions;
    const bool writeExtensions = m_extensions && m_extensions->isModified();
    if (writeExtensions) {
        bool wellFormed = false;
        extensions = m_extensions->extensions(wellFormed);
        if (!wellFormed)
            return false;
    }
    if (m_accessInfo) {
        const int scope = m_scope->currentData().toInt();
        const NodeAccessInfo info = m_accessInfo->nodeAccessInfo();
        // A wider scope is applied even if the node's own info is unchanged, since its descendants
        // may hold something else.
        if (scope != ThisNode || !(info == node->nodeAccessInfo()))
            applyNodeAccessInfo(node, info, scope);
        node->setNodeAccessInfo(info);
    }
    if (writeExtensions) {
        node->setExtensions(extensions);
        m_extensions->setExtensions(node->extensions());
    }
    if (m_documentation && m_documentation->isModified()) {
        // The old object is deleted here, and only once the node points to its replacement, so the
        // node never refers to freed memory. The page is then given the node's current object.
        NodeDocumentation* old = node->documentation();
        node->setDocumentation(m_documentation->documentation());
        delete old;
        m_documentation->setDocumentation(node->documentation());
    }
    ModifiedNamespaces::instance()->setModified(node->nodeId().namespaceIndex());
    // Cleared before the signal goes out, so a slot that calls save() again returns at once.
    m_modified = false;
    m_ok->setEnabled(false);
    m_cancel->setEnabled(false);
    // The window's slot may show another node in this pane or delete it
    // later; the node is taken again through the guard.
    const QPointer<ExtensionsDocument> self(this);
    emit extensionsSaved();
    if (self)
        setNode(m_node.data());
    return true;
}

// Descendants in a locked namespace are skipped one by one while the walk goes on. For a node in
// namespace 2 with descendants in 2, 3 and 2, where 3 is locked, the node and two descendants get
// the info, and 2 is reported as modified but 3 is not.
void ExtensionsDocument::applyNodeAccessInfo(RoDidiNode* node, const NodeAccessInfo& info, int scope)
{
    if (!node)
        return;
    QList<quint16> touched;
    giveInfo(node, info, touched);
    LockCache locks;
    if (scope == AllChildren) {
        // This list holds guarded pointers, so entries whose node is gone are passed over.
        for (const QPointer<RoDidiNode>& child : node->modelDescendants()) {
            if (child && !locks.isLocked(child->nodeId().namespaceIndex()))
                giveInfo(child.data(), info, touched);
        }
    } else if (scope == AllHierarchically) {
        for (RoDidiNode* descendant : node->hierarchicalDescendants()) {
            if (!locks.isLocked(descendant->nodeId().namespaceIndex()))
                giveInfo(descendant, info, touched);
        }
    }
    ModifiedNamespaces::instance()->setModified(touched);
}

// Locks on other namespaces are ignored. The edit and the modified flag are kept, so work can go
// on after an unlock.
void ExtensionsDocument::sltModelLocked(quint16 ns)
{
    if (m_node && m_node->nodeId().namespaceIndex() == ns)
        setLockablesEnabled(false);
}

void ExtensionsDocument::sltModelUnlocked(quint16 ns)
{
    if (!m_node || m_node->nodeId().namespaceIndex() != ns)
        return;
    setLockablesEnabled(true);
    // Enabling the widgets has just turned OK on as well, so it is turned off again while the
    // extensions are malformed.
    if (extensionsInvalid())
        m_ok->setEnabled(false);
}
