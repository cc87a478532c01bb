/*
 * Builds a list of check boxes from the references in the model and, on OK, writes back only the
 * differences. The constructor records which functions the node organizes at that moment, and
 * accept compares each box with that record rather than with the model. Nodes are held through
 * guards or found again by NodeId, because they may be deleted while the dialog is open.
 */
#include "dialogs/dialogaggregates.h"

#include "core/model/checkedreferences.h"
#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Each box carries the NodeId of its function as text under this property, not a pointer, so
// accept looks the function up again and skips one that is gone.
const char* const NodeIdProperty = "NodeId";

UaNodeId aggregateFunctionType()
{
    return UaNodeId(StandardNodeIds::AggregateFunctionType, 0);
}

} // namespace

DialogAggregates::DialogAggregates(RoDidiNode* node, QWidget* parent) : QDialog(parent), m_node(guardOf(node))
{
    auto* layout = new QVBoxLayout(this);
    const UaNodeId organizes = StandardIds::organizes();
    if (node) {
        for (const QPointer<UaReference>& entry : node->forwardReferences()) {
            const UaReference* reference = entry.data();
            if (!reference || reference->source().data() != node || reference->referenceTypeId() != organizes)
                continue;
            RoDidiNode* target = reference->target().data();
            // Organizes references to other kinds of nodes are left out of the record, so accept
            // never deletes them.
            if (target && target->typeDefinitionId() == aggregateFunctionType())
                m_alreadyOrganized.append(guardOf(target));
        }
    }
    QList<RoDidiNode*> functions;
    if (RoDidiNode* type = findNode(aggregateFunctionType())) {
        const UaNodeId hasTypeDefinition = StandardIds::hasTypeDefinition();
        // The functions are found backwards: a HasTypeDefinition reference points from the object
        // to its type, so the sources of those that end at the type node are its instances.
        for (const QPointer<UaReference>& entry : type->references()) {
            const UaReference* reference = entry.data();
            if (reference && reference->target().data() == type && reference->referenceTypeId() == hasTypeDefinition
                && reference->source())
                functions.append(reference->source().data());
        }
    }

    auto* inner = new QWidget;
    auto* innerLayout = new QVBoxLayout(inner);
    auto* scroll = new QScrollArea(this);
    scroll->setContentsMargins(0, 0, 0, 0);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll);
    for (RoDidiNode* function : std::as_const(functions)) {
        auto* box = new QCheckBox(function->browseName().name(), inner);
        box->setProperty(NodeIdProperty, function->nodeId().toShortString());
        box->setChecked(m_alreadyOrganized.contains(guardOf(function)));
        innerLayout->addWidget(box);
        m_checkBoxes.append(box);
    }
    // The scroll area does not resize its widget by default and takes its size when it is set, so
    // the boxes have to be in the layout by now.
    scroll->setWidget(inner);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(tr("&Ok"), this);
    m_cancel = new QPushButton(tr("&Cancel"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise; with this off, Enter in a
    // check box does not press one of them.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Select Aggregates"));
    connect(m_ok, &QPushButton::clicked, this, &DialogAggregates::accept);
    connect(m_cancel, &QPushButton::clicked, this, &DialogAggregates::reject);
}

DialogAggregates::~DialogAggregates() = default;

// Example: A and B were organized, the user unchecks A and checks C. The reference to A is
// deleted, B is not touched and C gets a new reference. If the node itself is gone there is
// nothing to edit, and the dialog ends as rejected.
void DialogAggregates::accept()
{
    RoDidiNode* node = m_node.data();
    if (!node) {
        QDialog::reject();
        return;
    }
    const UaNodeId organizes = StandardIds::organizes();
    for (const QCheckBox* box : std::as_const(m_checkBoxes)) {
        RoDidiNode* function = findNode(UaNodeId::fromShortString(box->property(NodeIdProperty).toString()));
        if (!function)
            continue;
        const bool organized = m_alreadyOrganized.contains(guardOf(function));
        if (box->isChecked() && !organized) {
            addReferenceChecked(node, function, organizes);
        } else if (!box->isChecked() && organized) {
            for (const QPointer<UaReference>& entry : node->references()) {
                UaReference* reference = entry.data();
                // All three parts must match: a reference in which the function organizes the
                // node, or one of another type between the two, stays.
                if (reference && reference->source().data() == node && reference->target().data() == function
                    && reference->referenceTypeId() == organizes)
                    delete reference;
            }
        }
    }
    QDialog::accept();
}

void DialogAggregates::reject()
{
    QDialog::reject();
}
