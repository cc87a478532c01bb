#include "core/values/debuglog.h"

Q_LOGGING_CATEGORY(lcDebugLog, "quorvelle.debug", QtInfoMsg)
