/*
 * Loads the standard models in dependency order and adds single type nodes to whatever model is
 * present. The two index functions look the namespaces up anew on each call, so their results
 * follow the current table.
 */
#include "typemodels.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "namespacefixture.h"
#include "shippedmodels.h"

namespace TypeModels {

bool loadStandardModels()
{
    for (const char* name : {"models/Opc.Ua.NodeSet2.xml", "DI/Opc.Ua.Di.NodeSet2.xml",
                             "Machinery/Opc.Ua.Machinery.NodeSet2.xml"}) {
        if (!importModelFile(shippedModelFile(QString::fromLatin1(name))))
            return false;
    }
    return diIndex() > 0 && machineryIndex() > 0;
}

quint16 diIndex()
{
    // A negative lookup result becomes 0, the index of the OPC UA base namespace. So 0 means that
    // DI is absent, which is why loadStandardModels() asks for more than 0.
    return quint16(qMax(0, namespaceIndex(QStringLiteral("http://opcfoundation.org/UA/DI/"))));
}

quint16 machineryIndex()
{
    return quint16(qMax(0, namespaceIndex(QStringLiteral("http://opcfoundation.org/UA/Machinery/"))));
}

quint16 addNamespace(const QString& uri)
{
    // The leading :: picks the global function; without it this function would call itself without
    // end.
    return quint16(::addNamespace(uri));
}

RoDidiNode* addType(int nodeClass, const UaNodeId& id, const QString& name, const UaNodeId& supertype,
                    bool isAbstract)
{
    RoDidiNode* node = NamespaceFixture::makeNode(nodeClass, id, name);
    node->setIsAbstract(isAbstract);
    if (!supertype.isNull())
        NamespaceFixture::addSubtype(supertype, id);
    return node;
}

} // namespace TypeModels
