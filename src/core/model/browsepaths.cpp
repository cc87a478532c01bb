#include "core/model/browsepaths.h"

#include "core/model/rodidinode.h"
#include "core/model/uareference.h"

#include <QPointer>

bool browsePathLessThan(const QList<UaQualifiedName>& a, const QList<UaQualifiedName>& b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i) != b.at(i))
            return a.at(i) < b.at(i);
    }
    return false;
}

namespace {

// The node the names lead to, or null.
RoDidiNode* followNames(const QList<UaQualifiedName>& names, qsizetype count, RoDidiNode* start)
{
    if (!start)
        return nullptr;
    const QList<UaNodeId> followed = RoDidiNode::subtypeIds(StandardIds::aggregates(), true);
    RoDidiNode* current = start;
    for (qsizetype i = 0; i < count; ++i) {
        const UaQualifiedName& name = names.at(i);
        RoDidiNode* next = nullptr;
        // references() is a copy, so a lookup that resolves a dangling end
        // does not disturb the walk.
        const QList<QPointer<UaReference>> references = current->references();
        for (const QPointer<UaReference>& reference : references) {
            if (!reference || reference->storedSource() != current)
                continue;
            if (!followed.contains(reference->referenceTypeId()))
                continue;
            RoDidiNode* target = reference->target().data();
            if (target && target->browseName() == name) {
                // The first match wins; going on with the rest of this list
                // could step back up through a reference loop.
                next = target;
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
    }
    return current;
}

} // namespace

bool resolveBrowsePath(const QList<UaQualifiedName>& path, RoDidiNode* start, RoDidiNode*& result)
{
    result = followNames(path, path.size(), start);
    return result != nullptr;
}

bool resolveBrowsePathParent(const QList<UaQualifiedName>& path, RoDidiNode* start, RoDidiNode*& result)
{
    RoDidiNode* parent = followNames(path, qMax<qsizetype>(0, path.size() - 1), start);
    if (!parent)
        return false;
    result = parent;
    return true;
}
