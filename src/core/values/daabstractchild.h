#pragma once

#include "core/values/iencodeable.h"
#include "core/values/ualocalizedtext.h"

#include <QString>

// One entry of a data-type definition: a structure field or an enumeration
// value. The name is fixed at construction; decode reads it from the record.
class DaAbstractChild : public IEncodeable
{
public:
    explicit DaAbstractChild(const QString& name);
    ~DaAbstractChild() override;
    // Fields own sub-structures; a copy would delete them twice.
    DaAbstractChild(const DaAbstractChild&) = delete;
    DaAbstractChild& operator=(const DaAbstractChild&) = delete;

    // "Name", "Description", "SymbolicName" (the stored one, maybe empty).
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;

    QString name() const { return m_name; }
    UaLocalizedText description() const { return m_description; }
    void setDescription(const UaLocalizedText& description) { m_description = description; }
    // The stored symbolic name, or the name while none is stored.
    QString symbolicName() const;
    void setSymbolicName(const QString& symbolicName) { m_symbolicName = symbolicName; }

private:
    QString m_name;
    UaLocalizedText m_description;
    QString m_symbolicName;
};
