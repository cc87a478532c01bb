/*
 * Installs the values layer and then argument printing, on the first call only.
 */
#include "documentation/documentationlayer.h"

#include "core/values/valueslayer.h"
#include "documentation/argumentdocumentationprinter.h"

void installDocumentationLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installValuesLayer();
    installArgumentDocumentationPrint();
}
