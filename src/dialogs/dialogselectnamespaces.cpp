/*
 * Offers a check box for each namespace in the table at construction and reports which ones are
 * ticked. A box's position in m_namespaces is its namespace index, so the list must keep the
 * table's order. The summary box and the single boxes update each other through clicked, which Qt
 * emits for user actions but not for setChecked() or setCheckState(), so the two slots cannot
 * trigger each other.
 */
#include "dialogs/dialogselectnamespaces.h"

#include "core/values/namespacetable.h"
#include "widgets/fields/dialogrows.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

DialogSelectNamespaces::DialogSelectNamespaces(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Select Namespace for TreeView"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    const int count = namespaceCount();
    m_namespaces.reserve(count);
    for (int ns = 0; ns < count; ++ns) {
        auto* box = new QCheckBox(namespaceUri(quint16(ns)), this);
        box->setChecked(true);
        connect(box, &QCheckBox::clicked, this, &DialogSelectNamespaces::sltSelectClicked);
        layout->addWidget(box);
        m_namespaces.append(box);
    }
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    m_selectAll = new QCheckBox(tr("(De)Select All"), this);
    m_selectAll->setTristate(true);
    m_selectAll->setCheckState(Qt::Checked);
    connect(m_selectAll, &QCheckBox::clicked, this, &DialogSelectNamespaces::sltSelectAllClicked);
    layout->addWidget(m_selectAll);

    QList<QPushButton*> buttons;
    layout->addLayout(dialogButtonRow(this, {tr("OK"), tr("Cancel")}, buttons));
    connect(buttons.at(0), &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.at(1), &QPushButton::clicked, this, &QDialog::reject);
}

void DialogSelectNamespaces::selectedNamespaces(bool& all, QList<quint16>& indices) const
{
    // Assumed true until an unticked box is found; with no boxes it stays true and the list is
    // empty.
    all = true;
    indices.clear();
    for (int ns = 0; ns < m_namespaces.size(); ++ns) {
        if (m_namespaces.at(ns)->isChecked())
            indices.append(quint16(ns));
        else
            all = false;
    }
}

void DialogSelectNamespaces::sltSelectClicked()
{
    // Of three boxes, 3 ticked give a full tick, 0 an empty box, and 1 or 2 the partial state.
    int ticked = 0;
    for (const QCheckBox* box : std::as_const(m_namespaces))
        ticked += box->isChecked() ? 1 : 0;
    m_selectAll->setCheckState(ticked == m_namespaces.size() ? Qt::Checked
                               : ticked == 0                 ? Qt::Unchecked
                                                             : Qt::PartiallyChecked);
}

void DialogSelectNamespaces::sltSelectAllClicked(bool checked)
{
    for (QCheckBox* box : std::as_const(m_namespaces))
        box->setChecked(checked);
    // A tristate box goes from unchecked to partially checked on a click, and Qt reports that as
    // checked. As all boxes are now ticked, the state is moved on to a full tick.
    if (checked)
        m_selectAll->setCheckState(Qt::Checked);
}
