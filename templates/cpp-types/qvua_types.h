// What the headers of the cpp-types template set build on: the OPC UA
// built-in types, the NodeId form of the NodeIds headers, the flag operators
// of option sets and the base-namespace structures that model fields use
// most. Copied beside the generated headers; plain C++17, no library.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace qvua {

// A numeric NodeId of a model, its namespace named by URI: the index that a
// namespace has differs from server to server.
struct NumericNodeId
{
    const char* namespaceUri;
    std::uint32_t identifier;
};

// 100-nanosecond intervals since 1601-01-01 (UTC).
struct DateTime
{
    std::int64_t ticks{};
};

struct Guid
{
    std::uint32_t data1{};
    std::uint16_t data2{};
    std::uint16_t data3{};
    std::array<std::uint8_t, 8> data4{};
};

using ByteString = std::vector<std::uint8_t>;

struct XmlElement
{
    std::string text;
};

enum class IdentifierType : std::uint8_t { Numeric = 0, String = 1, Guid = 2, Opaque = 3 };

struct NodeId
{
    std::uint16_t namespaceIndex{};
    IdentifierType identifierType = IdentifierType::Numeric;
    std::uint32_t numeric{};
    std::string string;
    Guid guid;
    ByteString opaque;
};

struct ExpandedNodeId
{
    NodeId nodeId;
    std::string namespaceUri;
    std::uint32_t serverIndex{};
};

struct StatusCode
{
    std::uint32_t code{};
};

struct QualifiedName
{
    std::uint16_t namespaceIndex{};
    std::string name;
};

struct LocalizedText
{
    std::string locale;
    std::string text;
};

// A structure the headers do not spell out: its encoding's NodeId and body.
struct ExtensionObject
{
    NodeId typeId;
    ByteString body;
};

// A value of any built-in type, as its binary encoding.
struct Variant
{
    std::uint8_t builtInType{};
    std::vector<std::int32_t> arrayDimensions;
    ByteString encoded;
};

struct DataValue
{
    Variant value;
    StatusCode status;
    DateTime sourceTimestamp;
    std::uint16_t sourcePicoseconds{};
    DateTime serverTimestamp;
    std::uint16_t serverPicoseconds{};
};

struct DiagnosticInfo
{
    std::int32_t symbolicId = -1;
    std::int32_t namespaceUri = -1;
    std::int32_t localizedText = -1;
    std::int32_t locale = -1;
    std::string additionalInfo;
    StatusCode innerStatusCode;
    // None or one.
    std::vector<DiagnosticInfo> innerDiagnosticInfo;
};

// Base-namespace structures.

struct Argument
{
    std::string Name;
    NodeId DataType;
    std::int32_t ValueRank{};
    std::vector<std::uint32_t> ArrayDimensions;
    LocalizedText Description;
};

struct Range
{
    double Low{};
    double High{};
};

struct EUInformation
{
    std::string NamespaceUri;
    std::int32_t UnitId{};
    LocalizedText DisplayName;
    LocalizedText Description;
};

struct EnumValueType
{
    std::int64_t Value{};
    LocalizedText DisplayName;
    LocalizedText Description;
};

struct TimeZoneDataType
{
    std::int16_t Offset{};
    bool DaylightSavingInOffset{};
};

} // namespace qvua

// The bit operators of an option set's flag enum, in the enum's namespace.
#define QVUA_FLAG_OPERATORS(Flags)                                                                        \
    constexpr Flags operator|(Flags a, Flags b)                                                           \
    {                                                                                                     \
        using Bits = std::underlying_type_t<Flags>;                                                       \
        return static_cast<Flags>(static_cast<Bits>(static_cast<Bits>(a) | static_cast<Bits>(b)));        \
    }                                                                                                     \
    constexpr Flags operator&(Flags a, Flags b)                                                           \
    {                                                                                                     \
        using Bits = std::underlying_type_t<Flags>;                                                       \
        return static_cast<Flags>(static_cast<Bits>(static_cast<Bits>(a) & static_cast<Bits>(b)));        \
    }                                                                                                     \
    constexpr Flags operator^(Flags a, Flags b)                                                           \
    {                                                                                                     \
        using Bits = std::underlying_type_t<Flags>;                                                       \
        return static_cast<Flags>(static_cast<Bits>(static_cast<Bits>(a) ^ static_cast<Bits>(b)));        \
    }                                                                                                     \
    constexpr Flags operator~(Flags a)                                                                    \
    {                                                                                                     \
        using Bits = std::underlying_type_t<Flags>;                                                       \
        return static_cast<Flags>(static_cast<Bits>(~static_cast<Bits>(a)));                              \
    }                                                                                                     \
    constexpr Flags& operator|=(Flags& a, Flags b) { return a = a | b; }                                  \
    constexpr Flags& operator&=(Flags& a, Flags b) { return a = a & b; }                                  \
    constexpr Flags& operator^=(Flags& a, Flags b) { return a = a ^ b; }
