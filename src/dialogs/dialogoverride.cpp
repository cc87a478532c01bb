#include "dialogs/dialogoverride.h"

#include "core/model/declarationlookups.h"
#include "core/model/uareference.h"
#include "dialogs/declarationrows.h"

#include <QCheckBox>

DialogOverride::DialogOverride(RoDidiNode* node, const QList<UaQualifiedName>& overridden, QWidget* parent,
                               Qt::WindowFlags flags)
    : QDialog(parent, flags), m_aggregatingTypes(RoDidiNode::subtypeIds(StandardIds::aggregates(), true)),
      m_node(guardOf(node)), m_overridden(overridden)
{
    const DeclarationRows rows = DeclarationRows::make(this, tr("Override Instance Declarations"));
    m_grid = rows.grid;
    m_ok = rows.ok;
    m_cancel = rows.cancel;
    QList<RoDidiNode*> declarations;
    QList<UaNodeId> referenceTypes;
    collectAggregatedDeclarations(node, m_aggregatingTypes, declarations, referenceTypes);
    for (RoDidiNode* declaration : std::as_const(declarations)) {
        QCheckBox* box = rows.addRow(declaration, this);
        box->setChecked(m_overridden.contains(declaration->browseName()));
        m_checkBoxes.append(box);
        m_declarations.append(guardOf(declaration));
    }
}

DialogOverride::~DialogOverride() = default;

QList<RoDidiNode*> DialogOverride::checkedDeclarations() const
{
    QList<RoDidiNode*> checked;
    for (int i = 0; i < m_checkBoxes.size(); ++i) {
        if (m_checkBoxes.at(i)->isChecked() && m_declarations.at(i))
            checked.append(m_declarations.at(i).data());
    }
    return checked;
}

void DialogOverride::accept()
{
    QDialog::accept();
}
