#pragma once

#include <QByteArray>
#include <QString>

// Models for the model-file tests: a base address space (namespace 0 of
// NamespaceFixture) and models that use every section of the file.
namespace BinaryModelFixture {

inline QString uriA() { return QStringLiteral("urn:test:a"); }
inline QString uriB() { return QStringLiteral("urn:test:b"); }

// Deletes every node and empties the namespace table, the per-namespace
// records, users and groups.
void resetToEmpty();
// The same, then builds namespace 0.
void resetToBase();

// A model in the namespace of the URI (added when missing) with an object
// type, a declaration, an instance, a method, a data type with a structure
// definition, a reference type, a view, values of several kinds, node
// extensions, documentation, access information naming users and groups, a
// default access information, model extensions and model information.
// Answers its namespace index.
quint16 buildRichModel(const QString& uri);

// Deletes the nodes of the namespace and its model-level records; the
// namespace stays in the table.
void unloadNamespace(quint16 ns);

// Reads a whole file; empty when it cannot be read.
QByteArray fileBytes(const QString& path);
bool writeFileBytes(const QString& path, const QByteArray& bytes);

} // namespace BinaryModelFixture
