#include "core/values/encodeable.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"

#include <QMetaProperty>
#include <QVariant>

Encodeable::Encodeable(QObject* parent)
    : QObject(parent)
{
}

Encodeable::~Encodeable() = default;

void Encodeable::encode(AbstractEncoder* encoder)
{
    const QMetaObject* meta = metaObject();
    // Index 0 is QObject's objectName, which is not part of the file.
    for (int i = 1; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        encoder->encodeVariant(QString::fromLatin1(property.name()), property.read(this));
    }
}

void Encodeable::decode(AbstractDecoder* decoder)
{
    const QMetaObject* meta = metaObject();
    for (int i = 1; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        QVariant value;
        decoder->decodeVariant(QString::fromLatin1(property.name()), value);
        property.write(this, value);
    }
}
