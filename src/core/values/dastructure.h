#pragma once

#include "core/values/daabstractencoding.h"
#include "core/values/dafield.h"

#include <QList>

// The definition of a structure: its own fields in order (those of its
// supertypes belong to their DataTypes).
class DaStructure : public DaAbstractEncoding
{
public:
    DaStructure();
    ~DaStructure() override;

    // The encoding part, "NoOfChildren", each field as "Child", "BaseType".
    // Fields read back are plain DaField objects, also in a union.
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;

    DaField* child(int i) const override;
    int childCount() const override { return int(m_fields.size()); }
    int definitionType() const override { return Structure; }

    // Appends and takes ownership.
    virtual void addChild(DaField* field);
    void clearChildren();
    int optionalFieldCount() const;

private:
    QList<DaField*> m_fields;
    // Carried through files unchanged; nothing else reads it.
    UaQualifiedName m_baseType;
};
