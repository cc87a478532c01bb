#pragma once

#include <QString>

#include <functional>

class RoDidiNode;

// Creates the namespace's two dictionary variables (DataTypeDictionaryType)
// below OPC Binary (i=93) and XML Schema (i=92), each with its "NamespaceUri"
// property, and hands both back. It does not look for existing ones; callers
// ask hasBinaryDictionaryNode first. Marks the namespace modified. Without the
// type system nodes, DataTypeDictionaryType or PropertyType it creates nothing
// (error line) and both come back null.
void createTypeDictionary(quint16 namespaceIndex, RoDidiNode*& binaryDictionary,
                          RoDidiNode*& xmlDictionary);

// The dictionary name: the model variable "NamespaceName", else "Namespace",
// else "TypeDictionary".
QString typeDictionaryName(quint16 namespaceIndex);

// The value of a model variable of the open project (empty when unset or when
// no project is open). Projects live in a layer above this one, which
// registers its answer here; unregistered, every variable is empty.
using ModelVariableHook = std::function<QString(quint16 namespaceIndex, const QString& name)>;
void setModelVariableHook(ModelVariableHook hook);
QString modelVariable(quint16 namespaceIndex, const QString& name);
