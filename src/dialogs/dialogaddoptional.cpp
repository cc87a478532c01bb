#include "dialogs/dialogaddoptional.h"

#include "views/boldnodesdelegate.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

DialogAddOptional::DialogAddOptional(RoDidiNode* type, const QList<QList<UaQualifiedName>>& selectedPaths,
                                     QWidget* parent)
    : QDialog(parent), m_model(new UaInformationModelOptional(type, selectedPaths, this))
{
    auto* layout = new QVBoxLayout(this);
    m_view = new QTreeView(this);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new BoldNodesDelegate(m_view));
    layout->addWidget(m_view);
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    setWindowTitle(tr("Select Nodes"));
    resize(300, 500);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

DialogAddOptional::~DialogAddOptional() = default;

QList<RoDidiNode*> DialogAddOptional::selectedNodes() const
{
    return m_model->checkedOptionalChildren();
}

OptionalPathMap DialogAddOptional::selectedNodesByPath() const
{
    return m_model->checkedOptionalPaths();
}
