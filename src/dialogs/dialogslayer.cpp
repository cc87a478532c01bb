/*
 * Plugs the concrete dialogs into two factories that lower layers call, so that those layers can
 * open a node picker or an extension-object list without knowing a dialog class. A picker request
 * names a kind, and createPicker turns it into the matching dialog, passing on the request's
 * roots, namespace limit and parent. The views layer is installed first, then the two factories
 * are set.
 */
#include "dialogs/dialogslayer.h"

#include "dialogs/dialogbrowsenode.h"
#include "dialogs/dialogbrowseparent.h"
#include "dialogs/dialogextensionobject.h"
#include "views/viewslayer.h"
#include "widgets/fields/nodepicker.h"
#include "widgets/values/extensionobjectdialog.h"

namespace {

// The result is a new dialog or null, so the caller must test it before use.
NodePickerDialog* createPicker(const NodePickerRequest& request)
{
    switch (request.kind) {
    case NodePickerKind::Node:
        return new DialogBrowseNode(request.root, request.maxNamespaceIndex, request.parent);
    case NodePickerKind::DoubleRoot:
        return new DialogBrowseNodeDoubleRoot(request.root, request.secondRoot, request.maxNamespaceIndex,
                                              request.parent);
    case NodePickerKind::DoubleItalic:
        return new DialogBrowseNodeDoubleItalic(request.root, request.secondRoot, request.maxNamespaceIndex,
                                                request.parent);
    case NodePickerKind::ItalicAbstract:
        return new DialogBrowseNodeItalicAbstract(request.root, request.maxNamespaceIndex, request.parent);
    case NodePickerKind::NonAbstract:
        return new DialogBrowseNodeNonAbstract(request.root, request.maxNamespaceIndex, request.parent);
    // This dialog needs a node or a current parent to start from; a request with neither gets no
    // dialog.
    case NodePickerKind::Parent:
        if (!request.node && !request.currentParent)
            return nullptr;
        return new DialogBrowseParent(request.node, request.currentParent, request.referenceTypeId,
                                      request.parent);
    }
    return nullptr;
}

} // namespace

void installDialogsLayer()
{
    static bool installed = false;
    if (installed)
        return;
    // Set before the work below, so that a nested call returns at once.
    installed = true;
    installViewsLayer();
    setNodePickerFactory(createPicker);
    // The list dialog is handed over in a unique_ptr: whoever receives it owns it, even when it
    // also has a parent widget.
    setExtensionObjectDialogFactory([](const QList<UaExtensionObject>& list, QWidget* parent) {
        return std::unique_ptr<ExtensionObjectListDialog>(new DialogExtensionObject(list, parent));
    });
}
