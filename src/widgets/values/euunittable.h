#pragma once

// One unit of the UNECE common codes as OPC UA publishes them for
// EUInformation; texts are UTF-8. The table is generated at build time from
// UNECE_to_OPCUA.csv, in ascending order of the code, and ends with one row
// of empty texts that is not counted.
struct EuUnitRow
{
    const char* code;
    const char* name;
    const char* symbol;
};

extern const EuUnitRow euUnitTable[];
extern const int euUnitTableRowCount;
