/*
 * Removes type dictionary nodes after an import, through replaceable hooks for the removal and for
 * the lock check. The import setting and the lock are asked first, so the remover does not run for
 * a model that has to stay as it is.
 */
#include "formats/binary/dictionarynoderemoval.h"

#include "core/model/encodingnodes.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"

namespace {

// Created on first use, so a hook can be registered even during static initialisation.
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

void installDictionaryNodeRemover()
{
    setDictionaryNodeRemover([](quint16 ns) {
        const EncodingNodeOptions options(EncodingNodeOptions::WithoutDictionaries, EncodingNodeOptions::KeepJson);
        QStringList changed;
        for (const RoDidiNode* typeSystem : updateEncodingNodes(ns, options))
            changed.append(typeSystem->nodeId().toShortString());
        return changed;
    });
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
