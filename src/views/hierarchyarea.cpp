#include "views/hierarchyarea.h"

#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "views/hierarchybutton.h"

#include <QHBoxLayout>
#include <QHash>
#include <QSet>

HierarchyArea::HierarchyArea(QWidget* parent) : QWidget(parent)
{
    m_layout = new QHBoxLayout(this);
    m_layout->addStretch();
}

HierarchyButton* HierarchyArea::makeButton(RoDidiNode* node)
{
    auto* button = new HierarchyButton(node, this);
    connect(button, &HierarchyButton::sigBaseNode, this, &HierarchyArea::sltBaseFromButton);
    return button;
}

void HierarchyArea::clear()
{
    for (HierarchyButton* button : std::as_const(m_buttons)) {
        m_layout->removeWidget(button);
        button->hide();
        // Later: the clicked button may be the one whose click led here.
        button->deleteLater();
    }
    m_buttons.clear();
}

void HierarchyArea::sltBaseNode(RoDidiNode* node)
{
    if (!node)
        return;
    clear();
    m_buttons.append(makeButton(node));
    // A loop of child references that never reaches a node without parent
    // ends at a node already in the row.
    QSet<const RoDidiNode*> inRow{node};
    // A hub's inverse references are mostly of one or two types: each type
    // climbs its supertypes once.
    QHash<UaNodeId, bool> childTypes;
    RoDidiNode* current = node;
    for (;;) {
        RoDidiNode* parent = nullptr;
        bool found = false;
        for (const QPointer<UaReference>& entry : current->references()) {
            UaReference* reference = entry.data();
            if (!reference || reference->target().data() != current)
                continue;
            auto verdict = childTypes.find(reference->referenceTypeId());
            if (verdict == childTypes.end())
                verdict = childTypes.insert(reference->referenceTypeId(), reference->isChildReference());
            if (!*verdict)
                continue;
            found = true;
            parent = reference->source().data();
            break;
        }
        if (!found || !parent || inRow.contains(parent))
            break;
        inRow.insert(parent);
        m_buttons.prepend(makeButton(parent));
        current = parent;
    }
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_layout->insertWidget(int(i), m_buttons.at(i));
}

void HierarchyArea::sltBaseFromButton(RoDidiNode* node)
{
    emit sigBaseToView(node);
}
