#pragma once

#include "core/values/refcounted.h"
#include "core/values/uanodeid.h"

#include <QString>

// Shared record of every structure value. The concrete records override the
// two questions that templates and the XML writer ask of any structure.
class RoDidiStructurePrivate : public RefCounted
{
public:
    RoDidiStructurePrivate();
    RoDidiStructurePrivate(const RoDidiStructurePrivate& other);
    ~RoDidiStructurePrivate() override;

    // The text of a template property; empty for a name it does not know.
    virtual QString property(const QString& name) const;
    // The NodeId of the "Default XML" encoding of the structure's DataType.
    virtual UaNodeId xmlEncodingId() const;
};

// Handle base of the structure values (arguments, ranges, engineering units,
// enumeration entries, option sets, generic structures and unions). Copies
// share the record; the subclasses detach before writing.
class RoDidiStructure
{
public:
    RoDidiStructure();
    // Takes a reference to the record.
    explicit RoDidiStructure(RoDidiStructurePrivate* record);
    RoDidiStructure(const RoDidiStructure& other);
    RoDidiStructure& operator=(const RoDidiStructure& other);
    virtual ~RoDidiStructure();

    virtual QString property(const QString& name) const;
    virtual UaNodeId xmlEncodingId() const;

    // Only the base's own empty record counts as null; the empty records of
    // the subclasses do not.
    bool isNull() const;

    // The base has no fields: any two structures compare equal here.
    bool operator==(const RoDidiStructure& other) const;
    bool operator!=(const RoDidiStructure& other) const { return !(*this == other); }

    // The shared record, to tell the kinds of structure apart.
    const RoDidiStructurePrivate* record() const { return d; }

protected:
    // Replaces the record: takes the new reference first, then releases the
    // old one.
    void adopt(RoDidiStructurePrivate* record);
    // Whether another handle shares the record (a writer must detach first).
    bool isShared() const { return d->refCount() > 1; }

    RoDidiStructurePrivate* d;
};

// Holds one reference that is never given back: the process-wide empty
// record of a structure class.
template<typename Record>
Record* sharedEmptyStructureRecord()
{
    static Record* empty = [] {
        auto* record = new Record;
        record->ref();
        return record;
    }();
    return empty;
}
