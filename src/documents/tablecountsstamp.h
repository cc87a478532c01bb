#pragma once

#include <QtGlobal>

// When the value and field tables must count their names and values again:
// their rows move one number on with every change of a counted text or
// value, and a table holds the number (and its row count) it counted at.
class TableCountsStamp
{
public:
    static void touch() { ++s_generation; }
    // True when anything changed since the last true: the caller counts.
    bool isStale(int rows)
    {
        if (m_generation == s_generation && m_rows == rows)
            return false;
        m_generation = s_generation;
        m_rows = rows;
        return true;
    }

private:
    static inline quint64 s_generation = 0;
    quint64 m_generation = ~quint64(0);
    int m_rows = -1;
};
