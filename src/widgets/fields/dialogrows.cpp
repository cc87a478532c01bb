/*
 * Shared building blocks for dialogs: a right-aligned button row, an Ok/Cancel row made from it,
 * and a scrolled content area. Widgets get their parents here, so the dialog deletes them.
 */
#include "widgets/fields/dialogrows.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

QHBoxLayout* dialogButtonRow(QWidget* dialog, const QStringList& texts, QList<QPushButton*>& buttons)
{
    // Made without a parent: the caller must add the row to a layout, which then owns it.
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (const QString& text : texts) {
        auto* button = new QPushButton(text, dialog);
        row->addWidget(button);
        // Appending keeps earlier entries, so addOkCancelRow() starts from an empty list to find
        // Ok at 0 and Cancel at 1.
        buttons.append(button);
    }
    return row;
}

OkCancelRow addOkCancelRow(QDialog* dialog, QBoxLayout* layout)
{
    QList<QPushButton*> buttons;
    layout->addLayout(dialogButtonRow(dialog,
                                      {QCoreApplication::translate("DialogRows", "&Ok"),
                                       QCoreApplication::translate("DialogRows", "&Cancel")},
                                      buttons));
    // Through the virtual slots, so that a dialog's own accept() runs.
    QObject::connect(buttons.at(0), &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(buttons.at(1), &QPushButton::clicked, dialog, &QDialog::reject);
    return {buttons.at(0), buttons.at(1)};
}

QVBoxLayout* addScrolledContent(QDialog* dialog, QBoxLayout* layout)
{
    auto* scroll = new QScrollArea(dialog);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setContentsMargins(0, 0, 0, 0);
    // Lets the content follow the area's size instead of keeping its own.
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    auto* contentLayout = new QVBoxLayout(content);
    // The content's layout is already in place, as QScrollArea needs it to be before setWidget().
    scroll->setWidget(content);
    layout->addWidget(scroll);
    return contentLayout;
}
