/*
 * Holds a list of extension objects, shows their DataTypes in a disabled summary line and lets a
 * modal dialog edit them. The list is the value; the summary is derived from it in
 * setExtensionObjects() and is not read back.
 */
#include "widgets/values/dialogwidgetlistextensionobjects.h"

#include "core/values/traceoutput.h"
#include "widgets/values/extensionobjectdialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

DialogWidgetListExtensionObjects::DialogWidgetListExtensionObjects(QWidget* parent)
    : QWidget(parent), m_summary(new QLineEdit(this)), m_button(new QPushButton(tr("..."), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_summary->setEnabled(false);
    m_button->setMaximumWidth(40);
    layout->addWidget(m_summary);
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &DialogWidgetListExtensionObjects::sltOpenDialog);
}

QList<UaExtensionObject> DialogWidgetListExtensionObjects::extensionObjects() const
{
    return m_list;
}

void DialogWidgetListExtensionObjects::setExtensionObjects(const QList<UaExtensionObject>& list)
{
    m_list = list;
    QString summary;
    for (const UaExtensionObject& object : m_list)
        summary += object.dataTypeId().toShortString() + QLatin1Char(';');
    m_summary->setText(summary);
}

void DialogWidgetListExtensionObjects::sltOpenDialog()
{
    // The dialog gets the current list and is destroyed on leaving the slot. A cancelled dialog
    // changes nothing and raises no signal.
    std::unique_ptr<ExtensionObjectListDialog> dialog = createExtensionObjectDialog(m_list, nullptr);
    if (!dialog) {
        tracePrintLine(tr("No dialog is available to edit the extension objects."), 1);
        return;
    }
    if (dialog->exec() != QDialog::Accepted)
        return;
    // The new list is stored before edited() goes out, so a receiver that calls extensionObjects()
    // gets the accepted one.
    setExtensionObjects(dialog->extensionObjects());
    emit edited();
}
