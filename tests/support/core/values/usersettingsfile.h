#pragma once

#include <QByteArray>
#include <QString>

// The per-user settings file of a test run, written by hand so that tests see
// what the accessors make of the file's own text.
namespace UserSettingsFile {

// Points XDG_CONFIG_HOME at a private folder that lives until the process
// ends, so that a test started by hand cannot touch the user's settings.
// Call it in initTestCase, before anything opens the settings; answers false
// when the settings already live elsewhere.
[[nodiscard]] bool isolate();

QString path();

// Replaces the whole file with the given INI text.
void write(const QByteArray& iniText);

void remove();

} // namespace UserSettingsFile
