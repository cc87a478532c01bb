#include "documents/documentslayer.h"

#include "dialogs/dialogslayer.h"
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
    // No document kind is built yet: every kind answers null.
    setNodeDocumentFactory([](NodeDocumentKind, RoDidiNode*, QWidget*) -> NodeDocumentPane* { return nullptr; });
}
