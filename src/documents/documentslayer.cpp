#include "documents/documentslayer.h"

#include "dialogs/dialogslayer.h"
#include "documents/datatypedocumentfactory.h"
#include "documents/extensionsdocument.h"
#include "documents/nodedocumentpane.h"
#include "documents/placeholderrows.h"
#include "views/placeholderrowhooks.h"

void installDocumentsLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installDialogsLayer();
    setPlaceholderRowHooks(documentPlaceholderRowHooks());
    // The kinds not built yet answer null.
    setNodeDocumentFactory([](NodeDocumentKind kind, RoDidiNode* node, QWidget* window) -> NodeDocumentPane* {
        if (kind == NodeDocumentKind::Extensions)
            return new ExtensionsDocument(node, window);
        return makeDataTypeDocument(kind, node, window);
    });
}
