/*
 * Builds the shared frame of a dialog and then fills its grid row by row. make() comes first,
 * since addRow() places its widgets in the grid made there; the dialog owns the widgets.
 */
#include "dialogs/declarationrows.h"

#include "core/model/rodidinode.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DeclarationRows DeclarationRows::make(QDialog* dialog, const QString& title)
{
    DeclarationRows rows;
    auto* layout = new QVBoxLayout(dialog);
    rows.grid = new QGridLayout;
    layout->addLayout(rows.grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    rows.ok = new QPushButton(QCoreApplication::translate("DeclarationRows", "&Ok"), dialog);
    rows.cancel = new QPushButton(QCoreApplication::translate("DeclarationRows", "&Cancel"), dialog);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    rows.ok->setAutoDefault(false);
    rows.cancel->setAutoDefault(false);
    buttons->addWidget(rows.ok);
    buttons->addWidget(rows.cancel);
    layout->addLayout(buttons);
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog->setWindowTitle(title);
    QObject::connect(rows.ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(rows.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return rows;
}

QCheckBox* DeclarationRows::addRow(const RoDidiNode* declaration, QDialog* dialog) const
{
    // An empty QGridLayout already reports one row, so the count alone can't tell the first call
    // from the second. With cell (0, 0) empty the row is 0; after that rowCount() gives 1, 2 and
    // so on.
    const int row = grid->rowCount() == 1 && !grid->itemAtPosition(0, 0) ? 0 : grid->rowCount();
    auto* box = new QCheckBox(dialog);
    grid->addWidget(box, row, 0);
    auto* name = new QLabel(declaration->browseName().name(), dialog);
    name->setTextFormat(Qt::PlainText);
    grid->addWidget(name, row, 1);
    return box;
}
