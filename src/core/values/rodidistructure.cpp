#include "core/values/rodidistructure.h"

RoDidiStructurePrivate::RoDidiStructurePrivate() = default;

RoDidiStructurePrivate::RoDidiStructurePrivate(const RoDidiStructurePrivate& other)
    : RefCounted(other)
{
}

RoDidiStructurePrivate::~RoDidiStructurePrivate() = default;

QString RoDidiStructurePrivate::property(const QString& /*name*/) const
{
    return QString();
}

UaNodeId RoDidiStructurePrivate::xmlEncodingId() const
{
    return UaNodeId();
}

RoDidiStructure::RoDidiStructure()
    : d(sharedEmptyStructureRecord<RoDidiStructurePrivate>())
{
    d->ref();
}

RoDidiStructure::RoDidiStructure(RoDidiStructurePrivate* record)
    : d(record ? record : sharedEmptyStructureRecord<RoDidiStructurePrivate>())
{
    d->ref();
}

RoDidiStructure::RoDidiStructure(const RoDidiStructure& other)
    : d(other.d)
{
    d->ref();
}

RoDidiStructure& RoDidiStructure::operator=(const RoDidiStructure& other)
{
    adopt(other.d);
    return *this;
}

RoDidiStructure::~RoDidiStructure()
{
    d->deref();
}

QString RoDidiStructure::property(const QString& name) const
{
    return d->property(name);
}

UaNodeId RoDidiStructure::xmlEncodingId() const
{
    return d->xmlEncodingId();
}

bool RoDidiStructure::isNull() const
{
    return d == sharedEmptyStructureRecord<RoDidiStructurePrivate>();
}

bool RoDidiStructure::operator==(const RoDidiStructure& /*other*/) const
{
    return true;
}

void RoDidiStructure::adopt(RoDidiStructurePrivate* record)
{
    record->ref();
    RoDidiStructurePrivate* old = d;
    d = record;
    old->deref();
}
