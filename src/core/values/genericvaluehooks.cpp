#include "core/values/genericvaluehooks.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"

GenericValueHooks& genericValueHooks()
{
    static GenericValueHooks hooks;
    return hooks;
}
