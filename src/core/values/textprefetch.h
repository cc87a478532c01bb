#pragma once

#include <QString>

// Asks the processor for the header of a text's shared block, where the
// count stands that every copy of the text writes, without waiting for it:
// walks that copy texts spread over a large heap otherwise stall on each.
// data_ptr() neither detaches nor changes the text.
inline void prefetchTextHeader(const QString& text)
{
    if (const QArrayData* header = const_cast<QString&>(text).data_ptr().d_ptr())
        __builtin_prefetch(header, 1);
}
