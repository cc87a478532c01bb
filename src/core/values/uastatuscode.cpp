#include "core/values/uastatuscode.h"
