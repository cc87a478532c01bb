#include "widgets/values/extensionobjectdialog.h"

namespace {

ExtensionObjectDialogFactory& registeredFactory()
{
    static ExtensionObjectDialogFactory factory;
    return factory;
}

} // namespace

void setExtensionObjectDialogFactory(ExtensionObjectDialogFactory factory)
{
    registeredFactory() = std::move(factory);
}

std::unique_ptr<ExtensionObjectListDialog> createExtensionObjectDialog(const QList<UaExtensionObject>& list,
                                                                       QWidget* parent)
{
    if (!registeredFactory())
        return nullptr;
    return registeredFactory()(list, parent);
}
