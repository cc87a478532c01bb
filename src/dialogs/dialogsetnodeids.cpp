/*
 * Edits the default start number of the NodeIds for each node class. Each row of the table becomes
 * a label and a number field, and m_fields and m_nodeClasses keep the same row order. accept()
 * checks all fields before it stores any, so one invalid number leaves every start as it was.
 */
#include "dialogs/dialogsetnodeids.h"

#include "core/model/rodidinode.h"
#include "project/projectmodel.h"
#include "widgets/fields/dialogrows.h"
#include "widgets/fields/fieldpalette.h"
#include "widgets/values/dialogwidgetnumber.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <limits>

namespace {

struct Row
{
    const char* label;
    int nodeClass;
};

// The position is the row number that FocusOrder refers to. A new entry needs its number there
// too, as accept() validates only the rows listed in it.
const Row Rows[] = {
    {"ObjectTypes", RoDidiNode::ObjectType}, {"VariableTypes", RoDidiNode::VariableType},
    {"Objects", RoDidiNode::Object},         {"Variables", RoDidiNode::Variable},
    {"Methods", RoDidiNode::Method},         {"DataTypes", RoDidiNode::DataType},
    {"ReferenceTypes", RoDidiNode::ReferenceType}, {"Views", RoDidiNode::View},
};

// The order in which an invalid field takes the focus, by row.
const int FocusOrder[] = {2, 0, 3, 1, 5, 6, 7, 4};

// The map holds signed starts: a start must fit, and 0 names no node.
bool isValidStart(const DialogWidgetNumber* field)
{
    // 2147483647 is the highest start accepted; 2147483648 would turn negative in the conversion
    // to int in accept().
    return field->isValid() && field->value() >= 1
           && field->value() <= quint32(std::numeric_limits<qint32>::max());
}

} // namespace

DialogSetNodeIds::DialogSetNodeIds(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Set Default NodeIds"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* grid = new QGridLayout(this);
    int row = 0;
    for (const Row& entry : Rows) {
        grid->addWidget(new QLabel(tr(entry.label), this), row, 0);
        auto* field = new DialogWidgetNumber(quint32(ProjectModel::defaultNodeIdStart(entry.nodeClass)), this);
        // Out of range is as wrong as no number.
        connect(field, &DialogWidgetNumber::textChanged, field,
                [field] { markValid(field, isValidStart(field)); });
        grid->addWidget(field, row, 1);
        m_fields.append(field);
        m_nodeClasses.append(entry.nodeClass);
        ++row;
    }
    QList<QPushButton*> buttons;
    grid->addLayout(dialogButtonRow(this, {tr("&Ok"), tr("&Cancel")}, buttons), row, 0, 1, 2);
    connect(buttons.at(0), &QPushButton::clicked, this, &DialogSetNodeIds::accept);
    connect(buttons.at(1), &QPushButton::clicked, this, &QDialog::reject);
}

void DialogSetNodeIds::accept()
{
    for (int row : FocusOrder) {
        if (!isValidStart(m_fields.at(row))) {
            // Marked here as well, because the handler on textChanged does not run for a field
            // that was never edited.
            markValid(m_fields.at(row), false);
            m_fields.at(row)->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    bool changed = false;
    for (int row = 0; row < m_fields.size(); ++row) {
        const int start = int(m_fields.at(row)->value());
        // Compared before the new start is stored; afterwards both sides would be equal and no
        // change would be seen.
        changed = changed || start != ProjectModel::defaultNodeIdStart(m_nodeClasses.at(row));
        ProjectModel::setDefaultNodeId(m_nodeClasses.at(row), start);
    }
    // Only a project marked modified writes its new starts.
    if (changed)
        ProjectModel::setModified(true);
    QDialog::accept();
}
