#pragma once

#include "core/values/daabstractchild.h"
#include "core/values/standardnodeids.h"
#include "core/values/uanodeid.h"

#include <QList>

class DaStructure;

// One field of a structure or union definition.
class DaField : public DaAbstractChild
{
public:
    explicit DaField(const QString& name);
    ~DaField() override;

    // The child part, "DataTypeId", "ValueRank", "SubStructureSet" (and the
    // sub-structure), "Optional", "ArrayDimensions" (value rank above 0 only),
    // "MaxStringLength". Older records lack the last fields: version 0 has no
    // "Optional", versions below 4 no dimensions and no maximum length.
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;

    UaNodeId dataTypeId() const { return m_dataTypeId; }
    void setDataTypeId(const UaNodeId& id) { m_dataTypeId = id; }
    int valueRank() const { return m_valueRank; }
    void setValueRank(int valueRank) { m_valueRank = valueRank; }
    bool isOptional() const { return m_optional; }
    void setOptional(bool optional) { m_optional = optional; }
    QList<quint32> arrayDimensions() const { return m_arrayDimensions; }
    void setArrayDimensions(const QList<quint32>& dimensions) { m_arrayDimensions = dimensions; }
    quint32 maxStringLength() const { return m_maxStringLength; }
    void setMaxStringLength(quint32 length) { m_maxStringLength = length; }

    // Owned; may be null.
    DaStructure* subStructure() const { return m_subStructure; }
    // Takes ownership and deletes the sub-structure held before.
    void setSubStructure(DaStructure* structure);

private:
    UaNodeId m_dataTypeId{StandardNodeIds::BaseDataType, 0};
    qint32 m_valueRank = -1;
    bool m_optional = false;
    QList<quint32> m_arrayDimensions;
    quint32 m_maxStringLength = 0;
    DaStructure* m_subStructure = nullptr;
};
