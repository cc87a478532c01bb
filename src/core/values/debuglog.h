#pragma once

#include <QLoggingCategory>

// The program's debug log: diagnostics for its developers, off unless
// QT_LOGGING_RULES turns it on ("quorvelle.debug.debug=true"), so that the
// window and the batch modes write nothing of it to standard error.
Q_DECLARE_LOGGING_CATEGORY(lcDebugLog)
