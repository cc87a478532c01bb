#pragma once

class QString;

// "File exists" with Yes and No; No is the answer when nobody is there.
// Whether the user chose to replace the file.
bool askToReplaceFile(const QString& text, const QString& informativeText);
