/*
 * Adapts a list of EnumValueType to the generic structure editor inside it. setEnumValues()
 * encodes each element to binary and wraps the bytes as a generic value, and enumValues() takes
 * the reverse path. Nothing is stored here: the inner editor holds the elements, and its change
 * signal is passed on.
 */
#include "widgets/values/dialogwidgetenumvaluetypearray.h"

#include "formats/binary/binarydecoder.h"
#include "core/values/standardnodeids.h"
#include "formats/binary/binaryencoder.h"
#include "widgets/values/dialogwidgetgenericvalue.h"

#include <QDataStream>
#include <QHBoxLayout>
#include <QIODevice>

namespace {

QList<quint16> namespaceList()
{
    // Encoding and decoding must use the same table, since namespace indexes in the bytes are
    // positions in it.
    return QList<quint16>{0};
}

} // namespace

DialogWidgetEnumValueTypeArray::DialogWidgetEnumValueTypeArray(QWidget* parent)
    : QWidget(parent), m_inner(new DialogWidgetGenericValue(UaNodeId(StandardNodeIds::EnumValueType, 0), 1, 0, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_inner);
    setFocusProxy(m_inner);
    connect(m_inner, &DialogWidgetGenericValue::valueChanged, this,
            &DialogWidgetEnumValueTypeArray::sltInnerValueChanged);
}

void DialogWidgetEnumValueTypeArray::setEnumValues(const QList<UaEnumValueType>& values)
{
    QList<UaGenericValue> generic;
    generic.reserve(values.size());
    for (const UaEnumValueType& value : values) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        BinaryEncoder encoder(&stream, namespaceList());
        // encode() is called on a copy, so the caller's list stays untouched.
        UaEnumValueType element(value);
        element.encode(&encoder);
        // The generic value is labelled with the id of the binary encoding, whereas the inner
        // editor was constructed with the id of the DataType itself.
        generic.append(
            UaGenericValue(UaNodeId(StandardNodeIds::EnumValueType_Encoding_DefaultBinary, 0), namespaceList(), bytes));
    }
    m_inner->setGenericValues(generic);
}

QList<UaEnumValueType> DialogWidgetEnumValueTypeArray::enumValues() const
{
    QList<UaEnumValueType> result;
    const QList<UaGenericValue> generic = m_inner->genericValues();
    result.reserve(generic.size());
    for (const UaGenericValue& value : generic) {
        // A local copy that has to outlive the stream, which reads through a pointer to it.
        QByteArray bytes = value.toBinary(namespaceList());
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        BinaryDecoder decoder(&stream);
        decoder.setNamespaceTable(namespaceList());
        UaEnumValueType element;
        element.decode(&decoder);
        result.append(element);
    }
    return result;
}

void DialogWidgetEnumValueTypeArray::sltInnerValueChanged()
{
    emit valueChanged();
}
