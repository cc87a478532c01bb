#pragma once

// Base-namespace numbers that the published NodeIds list no longer names
// (standardnodeids.h has every name it gives). Models made before their
// retirement still hold them, so the program keeps reading and writing them.

#include <QtGlobal>

namespace RetiredNodeIds {
// The model parent reference type; the list now gives 50 to Decimal.
constexpr quint32 HasModelParent = 50;
constexpr quint32 HasHistoricalEventConfiguration = 57;
constexpr quint32 HasEventHistory = 118;
constexpr quint32 Time = 292;
constexpr quint32 Date = 293;
} // namespace RetiredNodeIds
