#include "dialogs/dialogdeletereferencednodes.h"

#include "widgets/fields/dialogrows.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DialogDeleteReferencedNodes::DialogDeleteReferencedNodes(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Selected node has hierarchically referenced nodes."), this));
    layout->addWidget(new QLabel(tr("Do you want to delete all nodes?"), this));
    const OkCancelRow buttons = addOkCancelRow(this, layout);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Delete Node"));
}

DialogDeleteReferencedNodes::~DialogDeleteReferencedNodes() = default;
