#pragma once

#include <QByteArray>

// The NodeSet2 XML that the writer makes of one namespace now, for tests that
// judge "nothing changed" by a byte-identical export; a text in angle
// brackets when the export fails.
QByteArray nodeSetExport(quint16 ns);
