/*
 * Builds a button row behind a leading stretch; the returned layout has no parent until the caller
 * puts it into one.
 */
#include "dialogs/dialogbuttonrow.h"

#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* dialogButtonRow(QWidget* dialog, const QStringList& texts, QList<QPushButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (const QString& text : texts) {
        auto* button = new QPushButton(text, dialog);
        row->addWidget(button);
        buttons.append(button);
    }
    return row;
}
