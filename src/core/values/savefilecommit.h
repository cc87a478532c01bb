#pragma once

class QSaveFile;

// Puts a save file in place only when every byte written to it reached the
// disk. QSaveFile::commit() does not see a failed flush of its buffer: on a
// full disk it renames the short file over the old one and answers true.
// An uncommitted save file leaves the old file as it was.
[[nodiscard]] bool commitWhole(QSaveFile& file);
