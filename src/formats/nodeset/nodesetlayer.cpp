/*
 * Installs the hooks of the NodeSet format once per process, the binary layer first; the flag is
 * set before the work, so a repeated call returns at once.
 */
#include "formats/nodeset/nodesetlayer.h"

#include "formats/binary/binarylayer.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/nodesetheader.h"
#include "formats/nodeset/xmldecoder.h"
#include "formats/nodeset/xmlmodelinput.h"
#include "formats/nodeset/xmlschemas.h"

void installNodesetLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installBinaryLayer();
    installXmlResourceLoader();
    installXmlBodyDecoder();
    installXmlReaderFactory();
    setXmlNamespaceReader(readNodeSetHeaderNamespaceUris);
}
