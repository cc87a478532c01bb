/*
 * Fills the value layer's hooks with lambdas that forward to the model, so that layer can query
 * DataTypes as plain QObjects.
 */
#include "core/model/genericvaluesupport.h"

#include "core/model/datatypehelpers.h"
#include "core/model/modeldatatypenodeaccess.h"
#include "core/model/rodidinode.h"
#include "core/values/genericvaluehooks.h"

void installGenericValueModelSupport()
{
    installModelDataTypeNodeAccess();
    GenericValueHooks& hooks = genericValueHooks();
    // This hook doubles as the mark that all three are installed.
    if (hooks.valueTypeOfDataType)
        return;
    hooks.valueTypeOfDataType = [](const UaNodeId& id) { return valueTypeOfDataType(id); };
    hooks.defaultBinaryEncodingId = [](const QObject* dataType) {
        // defaultBinaryEncodingId is given a non-const node; objects of another class yield a null
        // id.
        auto* node = qobject_cast<RoDidiNode*>(const_cast<QObject*>(dataType));
        return node ? defaultBinaryEncodingId(node) : UaNodeId();
    };
    hooks.browseName = [](const QObject* dataType) {
        const auto* node = qobject_cast<const RoDidiNode*>(dataType);
        return node ? node->browseName().name() : QString();
    };
}
