/*
 * Holds three process-wide registrations: two decoder factories and the codec of structure values,
 * each empty until its setter is called. They are function-local statics, built at first use, so a
 * setter that runs during static initialisation elsewhere finds its slot ready.
 */
#include "core/values/structurebodycodec.h"

#include "core/values/abstractdecoder.h"

namespace {

BinaryBodyDecoderFactory& binaryFactory()
{
    static BinaryBodyDecoderFactory factory;
    return factory;
}

XmlBodyDecoderFactory& xmlFactory()
{
    static XmlBodyDecoderFactory factory;
    return factory;
}

StructureBodyCodec& codec()
{
    static StructureBodyCodec c;
    return c;
}

} // namespace

void setBinaryBodyDecoderFactory(BinaryBodyDecoderFactory factory)
{
    binaryFactory() = std::move(factory);
}

BinaryBodyDecoderFactory binaryBodyDecoderFactory()
{
    return binaryFactory();
}

void setXmlBodyDecoderFactory(XmlBodyDecoderFactory factory)
{
    xmlFactory() = std::move(factory);
}

XmlBodyDecoderFactory xmlBodyDecoderFactory()
{
    return xmlFactory();
}

void setStructureBodyCodec(const StructureBodyCodec& c)
{
    codec() = c;
}

const StructureBodyCodec& structureBodyCodec()
{
    return codec();
}
