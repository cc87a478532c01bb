#pragma once

#include <QString>

// The XML namespace of a namespace's structure values and the target
// namespace of its XML schema: typesSchemaNamespace of the index,
// percent-encoded except for ":" and "/" (unreserved characters stay).
QString encodedXsdNamespaceUri(quint16 namespaceIndex);
