/*
 * Builds the question asked before a node is deleted: hasChildren picks the wording, and the lines
 * in changes, if there are any, follow below it. The dialog itself deletes nothing; the caller
 * acts on its result.
 */
#include "dialogs/dialogdeletereferencednodes.h"

#include "widgets/fields/dialogrows.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DialogDeleteReferencedNodes::DialogDeleteReferencedNodes(QWidget* parent, Qt::WindowFlags flags, bool hasChildren,
                                                         const QStringList& changes)
    : QDialog(parent, flags)
{
    auto* layout = new QVBoxLayout(this);
    if (hasChildren) {
        layout->addWidget(new QLabel(tr("Selected node has hierarchically referenced nodes."), this));
        layout->addWidget(new QLabel(tr("Do you want to delete all nodes?"), this));
    } else {
        layout->addWidget(new QLabel(tr("Deleting the selected node changes other nodes."), this));
        layout->addWidget(new QLabel(tr("Do you want to delete it?"), this));
    }
    if (!changes.isEmpty()) {
        auto* list = new QLabel(changes.join(QLatin1Char('\n')), this);
        // Plain text keeps a line with characters such as < from being read as markup, which
        // QLabel would otherwise detect by itself.
        list->setTextFormat(Qt::PlainText);
        layout->addWidget(list);
    }
    const OkCancelRow buttons = addOkCancelRow(this, layout);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Delete Node"));
}

DialogDeleteReferencedNodes::~DialogDeleteReferencedNodes() = default;
