/*
 * Stacks the model rows under a line of column headers. Rows added after addAdditionalSection()
 * are marked as additional, and only those offer a context menu. The menu handler leaves the
 * clicked row in m_menuRow, from which sltRemove() takes it, drops it from layout and list, and
 * announces its file name.
 */
#include "wizards/wizardmodelswidget.h"

#include "wizards/wizardwidgetmodel.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// The dynamic property that addModel() writes and contextMenuEvent() reads; both must use the same
// name.
const char* const additionalProperty = "AdditionalAdded";
const int minimumColumnWidth = 150;

QLabel* headerLabel(const QString& text, const QString& whatsThis, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWhatsThis(whatsThis);
    // Equal minimum and maximum fix the width: a text 90 pixels wide gets 150, one of 210 keeps
    // 210.
    const int width = qMax(label->fontMetrics().horizontalAdvance(text), minimumColumnWidth);
    label->setMinimumWidth(width);
    label->setMaximumWidth(width);
    return label;
}

} // namespace

WizardModelsWidget::WizardModelsWidget(const QList<TemplateVariable>& variables, QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_variables(variables)
{
    auto* header = new QHBoxLayout;
    // The leading stretch takes the spare width and pushes the headers to the right.
    header->addStretch();
    header->addWidget(headerLabel(tr("File name"), tr("Filename of the model"), this));
    header->addWidget(headerLabel(tr("Namespace URI"), tr("Unique Recource Identifier of the model"), this));
    for (const TemplateVariable& variable : variables)
        header->addWidget(headerLabel(variable.label(), variable.toolTip(), this));
    m_layout->addLayout(header);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void WizardModelsWidget::addModel(QWidget* row)
{
    m_layout->addWidget(row);
    m_rows.append(row);
    adjustSize();
    // Takes the state at the time of adding, so rows added before the section bar stay unmarked
    // and cannot be removed.
    row->setProperty(additionalProperty, m_additional);
}

void WizardModelsWidget::addAdditionalSection()
{
    auto* bar = new QLabel(tr("Choose additional models"), this);
    bar->setForegroundRole(QPalette::BrightText);
    bar->setBackgroundRole(QPalette::Dark);
    bar->setAutoFillBackground(true);
    bar->setMargin(2);
    m_layout->addWidget(bar);
    m_additional = true;
}

void WizardModelsWidget::contextMenuEvent(QContextMenuEvent* event)
{
    QWidget* child = childAt(mapFromGlobal(event->globalPos()));
    // childAt() answers the innermost widget, so a row is found only as the direct parent of what
    // was clicked. Headers and the section bar have this widget as their parent and give no row.
    auto* row = child ? qobject_cast<WizardWidgetModel*>(child->parentWidget()) : nullptr;
    if (!row || !row->property(additionalProperty).toBool())
        return;
    // Built once and reused, so the action stays connected a single time and one click removes one
    // row.
    if (!m_menu) {
        m_menu = new QMenu(this);
        QAction* remove = m_menu->addAction(tr("Remove model."));
        remove->setToolTip(tr("Removes this model from the view. When this wizard is executed the next time, this "
                              "model will not be shown again."));
        connect(remove, &QAction::triggered, this, &WizardModelsWidget::sltRemove);
    }
    // Must be set before exec(), which returns only after the menu has closed; the slot runs in
    // the meantime.
    m_menuRow = row;
    m_menu->exec(event->globalPos());
}

void WizardModelsWidget::sltRemove()
{
    if (!m_menuRow)
        return;
    WizardWidgetModel* row = m_menuRow;
    // Cleared first, so a further call without a new click on a row does nothing.
    m_menuRow = nullptr;
    // Taking the row out of the layout does not delete it, so its file name can still be read for
    // the signal.
    m_layout->removeWidget(row);
    m_rows.removeOne(row);
    emit modelRemoved(row->fileName());
}
