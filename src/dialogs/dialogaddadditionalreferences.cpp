/*
 * Lets the user tick the nodes that a source node references, one reference type at a time, and
 * applies the differences on OK. Ticks are compared with a snapshot taken when a type is shown;
 * the difference is parked per type in m_pending when the user switches to another type and is put
 * back on return. The model changes only in accept(), which joins the parked changes with those on
 * screen, so Cancel drops everything. Nodes are held through QPointer because they can be deleted
 * while the dialog is open.
 */
#include "dialogs/dialogaddadditionalreferences.h"

#include "core/model/checkedreferences.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "views/boldnodesdelegate.h"
#include "views/uainformationmodeladditionalreference.h"
#include "widgets/fields/dialogwidgettypeitalicabstract.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const char* const SettingsGroup = "AddAdditionalReferences";
const char* const GeometryKey = "WindowGeometry";

// Skips nodes deleted in the meantime. The raw pointers serve for identity tests only.
QSet<const RoDidiNode*> nodeSet(const QList<QPointer<RoDidiNode>>& nodes)
{
    QSet<const RoDidiNode*> set;
    for (const QPointer<RoDidiNode>& node : nodes) {
        if (node)
            set.insert(node.data());
    }
    return set;
}

// The nodes of `from` that `other` does not hold.
QList<QPointer<RoDidiNode>> without(const QList<QPointer<RoDidiNode>>& from, const QSet<const RoDidiNode*>& other)
{
    QList<QPointer<RoDidiNode>> result;
    for (const QPointer<RoDidiNode>& node : from) {
        if (node && !other.contains(node.data()))
            result.append(node);
    }
    return result;
}

} // namespace

DialogAddAdditionalReferences::DialogAddAdditionalReferences(RoDidiNode* source, QWidget* parent)
    : QDialog(parent), m_source(guardOf(source))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Reference Type"), this));
    m_referenceType = new DialogWidgetTypeNonAbstract(findNode(UaNodeId(StandardNodeIds::References, 0)), this);
    if (source)
        m_referenceType->setMaximumNamespaceIndex(source->nodeId().namespaceIndex());
    const UaNodeId organizes(StandardNodeIds::Organizes, 0);
    m_referenceType->setNodeId(organizes);
    layout->addWidget(m_referenceType);

    // The field can come back with a null id after setNodeId(); the tree then still starts with
    // Organizes.
    m_shownType = m_referenceType->nodeId();
    if (m_shownType.isNull())
        m_shownType = organizes;
    m_model = new UaInformationModelAdditionalReference(source, m_shownType, this);
    m_view = new QTreeView(this);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new BoldNodesDelegate(m_view));
    m_view->expandAll();
    layout->addWidget(m_view);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(tr("&OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(tr("&Cancel"), this);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &DialogAddAdditionalReferences::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only after the initial setNodeId() and the creation of the model, as the slot
    // works on m_model and m_shownType.
    connect(m_referenceType, &DialogWidgetType::sigNodeIdChanged, this,
            &DialogAddAdditionalReferences::sltReferenceTypeChanged);

    setWindowTitle(tr("Browse Node"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(300, 500);
    std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(QLatin1String(SettingsGroup));
    const QVariant stored = settings->value(QLatin1String(GeometryKey));
    settings->endGroup();
    // Stored geometry overrides the 300 by 500 size set above, which thus counts only until a
    // geometry has been saved.
    if (stored.isValid())
        restoreGeometry(stored.toByteArray());

    // The baseline for shownChanges(): ticks present now are existing state, not changes.
    m_initialTicks = m_model->checkedNodes();
}

// Geometry is saved here rather than in accept(), so it is kept after Cancel too.
DialogAddAdditionalReferences::~DialogAddAdditionalReferences()
{
    std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(QLatin1String(SettingsGroup));
    settings->setValue(QLatin1String(GeometryKey), saveGeometry());
    settings->endGroup();
}

DialogAddAdditionalReferences::Changes DialogAddAdditionalReferences::shownChanges() const
{
    const QList<QPointer<RoDidiNode>> current = m_model->checkedNodes();
    Changes changes;
    // With A and B ticked at first and A and C now, added holds C and removed holds B.
    changes.added = without(current, nodeSet(m_initialTicks));
    changes.removed = without(m_initialTicks, nodeSet(current));
    return changes;
}

void DialogAddAdditionalReferences::sltReferenceTypeChanged(const UaNodeId& id)
{
    // A null id leaves the former type and its ticks on display.
    if (id.isNull() || id == m_shownType)
        return;
    // Must be taken before the model is switched, because the ticks of the old type are gone
    // afterwards.
    const Changes changes = shownChanges();
    if (changes.isEmpty())
        m_pending.remove(m_shownType);
    else
        m_pending.insert(m_shownType, changes);

    // The new type's references, with what the user changed under it before.
    m_model->uncheckAll();
    m_model->setReferenceType(id);
    m_shownType = id;
    // Taken before the earlier changes are replayed. Taken after them, they would become part of
    // the baseline and never reach accept().
    m_initialTicks = m_model->checkedNodes();
    // take() also removes the entry, so the changes of the shown type live in its ticks alone and
    // m_pending covers the other types.
    const Changes earlier = m_pending.take(id);
    for (const QPointer<RoDidiNode>& node : earlier.added)
        m_model->setNodeChecked(node.data(), true);
    for (const QPointer<RoDidiNode>& node : earlier.removed)
        m_model->setNodeChecked(node.data(), false);
}

void DialogAddAdditionalReferences::accept()
{
    // A copy is extended with the shown type, which m_pending does not contain.
    QMap<UaNodeId, Changes> all = m_pending;
    const Changes shown = shownChanges();
    if (!shown.isEmpty())
        all.insert(m_shownType, shown);
    RoDidiNode* source = m_source.data();
    // Without a source or a change the dialog ends as rejected, and the namespace is not marked
    // modified.
    if (!source || all.isEmpty()) {
        reject();
        return;
    }
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        apply(it.key(), it.value());
    ModifiedNamespaces::instance()->setModified(source->nodeId().namespaceIndex());
    QDialog::accept();
}

void DialogAddAdditionalReferences::apply(const UaNodeId& referenceType, const Changes& changes)
{
    RoDidiNode* source = m_source.data();
    const QSet<const RoDidiNode*> removed = nodeSet(changes.removed);
    if (!removed.isEmpty()) {
        for (const QPointer<UaReference>& entry : source->references()) {
            UaReference* reference = entry.data();
            // Only references that start at the source and have this type are removed; an entry
            // with another node as its source stays, even if it links the same two nodes.
            if (reference && reference->sourceId() == source->nodeId()
                && reference->referenceTypeId() == referenceType && removed.contains(reference->target().data()))
                delete reference;
        }
    }
    for (const QPointer<RoDidiNode>& node : changes.added) {
        // m_source is tested before each addition, since the raw pointer in source does not show
        // that the node has been deleted.
        if (node && m_source)
            addReferenceChecked(source, node.data(), referenceType);
    }
}
