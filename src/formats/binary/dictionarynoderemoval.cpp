#include "formats/binary/dictionarynoderemoval.h"

#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"

namespace {

DictionaryNodeRemover& remover()
{
    static DictionaryNodeRemover hook;
    return hook;
}

ModelLockCheck& lockCheck()
{
    static ModelLockCheck hook;
    return hook;
}

} // namespace

void setDictionaryNodeRemover(DictionaryNodeRemover hook)
{
    remover() = std::move(hook);
}

void setModelLockCheck(ModelLockCheck check)
{
    lockCheck() = std::move(check);
}

bool canLockModel(quint16 ns)
{
    return lockCheck() ? lockCheck()(ns) : true;
}

void removeDataTypeDictionaryNodes(quint16 ns)
{
    if (!dictionaryImportRemoves() || !canLockModel(ns))
        return;
    if (!remover())
        return;
    const QStringList messages = remover()(ns);
    if (!messages.isEmpty()) {
        tracePrintLine(QStringLiteral("DataType dictionary nodes removed for namespace %1").arg(namespaceUri(ns)),
                       1);
    }
}
