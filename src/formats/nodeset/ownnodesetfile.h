#pragma once

#include <QString>

// Whether the NodeSet file was written by this program: its head (the
// sections before the first node) holds the program's own ModelInfo
// extension. Only the head is read, so that asking costs little however
// large the file is. False for a file that is missing, cannot be read, is no
// UANodeSet document or was written by any other tool: an export of the
// program may replace only what the program wrote.
bool isOwnNodeSetFile(const QString& fileName);
