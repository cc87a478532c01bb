#pragma once

#include "core/values/uaextensionobject.h"

#include <QList>

#include <functional>
#include <memory>

class QWidget;

// The modal dialog that edits a list of extension objects. The dialog itself
// belongs to the node dialogs, a higher layer, which registers a factory for
// it in its install function.
class ExtensionObjectListDialog
{
public:
    virtual ~ExtensionObjectListDialog() = default;
    // QDialog::Accepted when the user accepts.
    virtual int exec() = 0;
    // The edited list.
    virtual QList<UaExtensionObject> extensionObjects() const = 0;
};

using ExtensionObjectDialogFactory =
    std::function<std::unique_ptr<ExtensionObjectListDialog>(const QList<UaExtensionObject>& list, QWidget* parent)>;

// An empty factory removes the registered one.
void setExtensionObjectDialogFactory(ExtensionObjectDialogFactory factory);
// A new dialog on a copy of the list; null while no factory is registered.
std::unique_ptr<ExtensionObjectListDialog> createExtensionObjectDialog(const QList<UaExtensionObject>& list,
                                                                       QWidget* parent);
