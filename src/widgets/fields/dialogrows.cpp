#include "widgets/fields/dialogrows.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

OkCancelRow addOkCancelRow(QDialog* dialog, QBoxLayout* layout)
{
    OkCancelRow row;
    row.ok = new QPushButton(QCoreApplication::translate("DialogRows", "&Ok"), dialog);
    row.cancel = new QPushButton(QCoreApplication::translate("DialogRows", "&Cancel"), dialog);
    // Through the virtual slots, so that a dialog's own accept() runs.
    QObject::connect(row.ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(row.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(row.ok);
    buttons->addWidget(row.cancel);
    layout->addLayout(buttons);
    return row;
}

QVBoxLayout* addScrolledContent(QDialog* dialog, QBoxLayout* layout)
{
    auto* scroll = new QScrollArea(dialog);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setContentsMargins(0, 0, 0, 0);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    auto* contentLayout = new QVBoxLayout(content);
    scroll->setWidget(content);
    layout->addWidget(scroll);
    return contentLayout;
}
