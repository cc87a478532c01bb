#include "core/values/uaabstractgenericvalue.h"

#include "core/values/abstractencoder.h"
#include "core/values/datatypenodeaccess.h"
#include "core/values/dastructure.h"
#include "core/values/genericvaluehooks.h"

#include <QDataStream>
#include <QDebug>
#include <QIODevice>

UaAbstractGenericValuePrivate::UaAbstractGenericValuePrivate() = default;

UaAbstractGenericValuePrivate::UaAbstractGenericValuePrivate(const UaAbstractGenericValuePrivate& other)
    : RoDidiStructurePrivate(other),
      dataTypeId(other.dataTypeId),
      dataType(other.dataType),
      decodeProblem(other.decodeProblem)
{
}

UaAbstractGenericValuePrivate::~UaAbstractGenericValuePrivate() = default;

QString UaAbstractGenericValuePrivate::property(const QString& /*name*/) const
{
    return QString();
}

UaNodeId UaAbstractGenericValuePrivate::xmlEncodingId() const
{
    const DataTypeNodeAccess* access = dataTypeNodeAccess();
    const QObject* node = dataTypeNode();
    return access && node ? access->defaultXmlEncodingId(node) : UaNodeId();
}

void UaAbstractGenericValuePrivate::bind(const UaNodeId& id)
{
    dataTypeId = id;
    dataType = findDataTypeNodeObject(id);
}

QObject* UaAbstractGenericValuePrivate::dataTypeNode() const
{
    if (!dataType && !dataTypeId.isNull())
        dataType = findDataTypeNodeObject(dataTypeId);
    return dataType.data();
}

UaAbstractGenericValue::UaAbstractGenericValue(RoDidiStructurePrivate* record)
    : RoDidiStructure(record),
      Encodeable(nullptr)
{
}

UaAbstractGenericValue::UaAbstractGenericValue(const UaAbstractGenericValue& other)
    : RoDidiStructure(other),
      Encodeable(nullptr)
{
}

UaAbstractGenericValue& UaAbstractGenericValue::operator=(const UaAbstractGenericValue& other)
{
    RoDidiStructure::operator=(other);
    return *this;
}

UaAbstractGenericValue::~UaAbstractGenericValue() = default;

QString UaAbstractGenericValue::property(const QString& /*name*/) const
{
    return QString();
}

UaNodeId UaAbstractGenericValue::xmlEncodingId() const
{
    return base()->xmlEncodingId();
}

UaNodeId UaAbstractGenericValue::dataTypeId() const
{
    if (const QObject* node = dataTypeNode())
        return dataTypeNodeIdOf(node);
    return base()->dataTypeId;
}

const DaStructure* UaAbstractGenericValue::structureDefinition() const
{
    return dynamic_cast<const DaStructure*>(dataTypeDefinitionOf(dataTypeNode()));
}

UaNodeId UaAbstractGenericValue::binaryEncodingId() const
{
    const GenericValueHooks& hooks = genericValueHooks();
    const QObject* node = dataTypeNode();
    return node && hooks.defaultBinaryEncodingId ? hooks.defaultBinaryEncodingId(node) : UaNodeId();
}

QByteArray UaAbstractGenericValue::toBinary(const QList<quint16>& namespaceTable) const
{
    QByteArray bytes;
    const GenericValueHooks& hooks = genericValueHooks();
    if (!hooks.binaryEncoder) {
        qWarning() << "No binary encoder registered; structure body of" << dataTypeId().toShortString()
                   << "stays empty";
        return bytes;
    }
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    std::unique_ptr<AbstractEncoder> encoder = hooks.binaryEncoder(&stream, namespaceTable);
    if (encoder)
        const_cast<UaAbstractGenericValue*>(this)->encode(encoder.get());
    return bytes;
}

QString UaAbstractGenericValue::decodeProblem() const
{
    return base()->decodeProblem;
}
