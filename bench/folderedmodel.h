/*
 * Grows a model of a chosen size directly through the node factory, without importing a file. Each
 * node gets its names from makeBenchNode and is then linked by checked references; benches that
 * need another shape call that helper on its own and do the linking themselves.
 */
#pragma once

// A user model as benches grow one: folders below Objects, 99 Double
// variables each, typed and with values. The base namespace must hold
// Objects (i=85), FolderType (i=61) and BaseDataVariableType (i=63).

#include "core/model/checkedreferences.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"

#include <QString>

inline RoDidiNode* makeBenchNode(int nodeClass, const UaNodeId& id, const QString& name)
{
    RoDidiNode* node = createNode(nodeClass, id);
    node->setBrowseName(UaQualifiedName(name, id.namespaceIndex()));
    node->setDisplayName(UaLocalizedText(name, QString()));
    return node;
}

// The namespace index of the new model.
inline quint16 buildFolderedModel(const QString& uri, int nodeCount)
{
    const int childrenPerFolder = 99;
    const quint16 ns = quint16(addNamespace(uri));
    RoDidiNode* objects = findNode(UaNodeId(85u, 0));
    RoDidiNode* folderType = findNode(UaNodeId(61u, 0));
    RoDidiNode* variableType = findNode(UaNodeId(63u, 0));
    quint32 next = 1;
    int made = 0;
    // The count covers folders and variables together: 250 gives Folder0 and Folder100 with 99
    // variables each, then Folder200 with 49.
    while (made < nodeCount) {
        RoDidiNode* folder =
            makeBenchNode(RoDidiNode::Object, UaNodeId(next++, ns), QStringLiteral("Folder%1").arg(made));
        addReferenceChecked(objects, folder, StandardIds::organizes());
        addReferenceChecked(folder, folderType, StandardIds::hasTypeDefinition());
        ++made;
        // Testing the total here as well cuts the last folder short, so exactly nodeCount nodes
        // are made.
        for (int i = 0; i < childrenPerFolder && made < nodeCount; ++i, ++made) {
            RoDidiNode* variable =
                makeBenchNode(RoDidiNode::Variable, UaNodeId(next++, ns), QStringLiteral("Value%1").arg(i));
            addReferenceChecked(folder, variable, StandardIds::hasComponent());
            addReferenceChecked(variable, variableType, StandardIds::hasTypeDefinition());
            variable->setModelParent(folder);
            variable->setDataType(UaNodeId(11u, 0));
            // A full folder holds the values 0 to 49 in steps of a half, since i ends at 98.
            variable->setValue(UaValue(double(i) * 0.5));
        }
    }
    return ns;
}
