/*
 * Wraps the 32-bit code in a type of its own: building one from a plain number must be explicit,
 * and equality compares every bit.
 */
#pragma once

#include <QMetaType>
#include <QtGlobal>

// A 32-bit OPC UA status code; 0 is Good.
class UaStatusCode
{
public:
    UaStatusCode() = default;
    explicit UaStatusCode(quint32 code) : m_code(code) {}

    quint32 code() const { return m_code; }

    bool operator==(const UaStatusCode& other) const { return m_code == other.m_code; }
    bool operator!=(const UaStatusCode& other) const { return m_code != other.m_code; }

private:
    quint32 m_code = 0;
};

Q_DECLARE_METATYPE(UaStatusCode)
