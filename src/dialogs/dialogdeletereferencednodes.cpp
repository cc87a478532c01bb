#include "dialogs/dialogdeletereferencednodes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DialogDeleteReferencedNodes::DialogDeleteReferencedNodes(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Selected node has hierarchically referenced nodes."), this));
    layout->addWidget(new QLabel(tr("Do you want to delete all nodes?"), this));
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    m_ok = new QPushButton(tr("&Ok"), this);
    m_cancel = new QPushButton(tr("&Cancel"), this);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Delete Node"));
    connect(m_ok, &QPushButton::clicked, this, &DialogDeleteReferencedNodes::accept);
    connect(m_cancel, &QPushButton::clicked, this, &DialogDeleteReferencedNodes::reject);
}

DialogDeleteReferencedNodes::~DialogDeleteReferencedNodes() = default;
