/*
 * Sets up the binary format's dependencies in a fixed order, model layer first, and does so once
 * per process however often it is called.
 */
#include "formats/binary/binarylayer.h"

#include "core/model/modellayer.h"
#include "formats/binary/binarybodycoding.h"
#include "formats/binary/dictionarynoderemoval.h"
#include "formats/binary/extensionobjectbinary.h"

void installBinaryLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installModelLayer();
    installBinaryBodyDecoderFactory();
    installBinaryBodyCoding();
    installDictionaryNodeRemover();
}
