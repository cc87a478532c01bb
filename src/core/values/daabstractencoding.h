#pragma once

#include "core/values/iencodeable.h"
#include "core/values/uaqualifiedname.h"

#include <QString>

class DaAbstractChild;

// The definition of a data type: the fields of a structure or union, or the
// values of an enumeration. A DataType node owns at most one.
class DaAbstractEncoding : public IEncodeable
{
public:
    enum DefinitionType { Structure = 0, Enumeration = 1, Union = 2 };

    DaAbstractEncoding();
    ~DaAbstractEncoding() override;
    DaAbstractEncoding(const DaAbstractEncoding&) = delete;
    DaAbstractEncoding& operator=(const DaAbstractEncoding&) = delete;

    // "Name", "SymbolicName" (the stored one, maybe empty).
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;

    // The i-th field or value; null outside 0 to childCount() - 1.
    virtual DaAbstractChild* child(int i) const = 0;
    virtual int childCount() const = 0;
    // One of DefinitionType.
    virtual int definitionType() const = 0;

    UaQualifiedName name() const { return m_name; }
    // Also sets the symbolic name to the repaired text of the name.
    void setName(const UaQualifiedName& name);
    // The stored symbolic name, or the name's text while none is stored.
    QString symbolicName() const;
    void setSymbolicName(const QString& symbolicName) { m_symbolicName = symbolicName; }

private:
    UaQualifiedName m_name;
    QString m_symbolicName;
};
