#pragma once

#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"

#include <QList>

#include <functional>
#include <memory>

class RoDidiNode;

// Carries the references that a type's declarations hold (to siblings, to
// outside nodes, to the type itself) and the type's own references to its
// declarations over to an instance and its model descendants. References are
// only added, never removed, so running it again changes nothing.

// For an Object or Variable: copies the references of its type hierarchy's
// declarations onto the node and its model descendants; other nodes are left
// alone.
void propagateInstanceDeclaration(RoDidiNode* node);

// The worker: source is the type or the declaration the instance was made
// from.
void copyDeclarationReferences(RoDidiNode* type, RoDidiNode* source, RoDidiNode* instance);

// Puts the BrowseNames from below the stop type (or below the top of the
// declaration's model-parent chain) down to the declaration in front of the
// path; false when a placeholder lies on the way.
bool declarationBrowsePath(RoDidiNode* declaration, RoDidiNode* stopType, QList<UaQualifiedName>& path);

// The same operations with what they learn about types kept between calls,
// so that many instances of one type cost one walk of the type. Whoever keeps
// one must call forgetTypes() once a type's declarations may have changed.
class DeclarationReferenceCopier
{
public:
    DeclarationReferenceCopier();
    ~DeclarationReferenceCopier();
    DeclarationReferenceCopier(const DeclarationReferenceCopier&) = delete;
    DeclarationReferenceCopier& operator=(const DeclarationReferenceCopier&) = delete;

    // Called with both ends of every reference that was added.
    void setReferenceAddedHandler(std::function<void(RoDidiNode* source, RoDidiNode* target)> handler);

    void propagate(RoDidiNode* node);
    void copy(RoDidiNode* type, RoDidiNode* source, RoDidiNode* instance);
    void forgetTypes();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
