#pragma once

#include <QString>

#include <functional>

// The process-wide list of namespace URIs; a namespace index is a position in
// it. GUI thread only, no lock.

// A namespace index has 16 bits: the table holds at most this many entries.
// addNamespace answers -1, and insertNamespace false, once it is full.
constexpr int maxNamespaceCount = 0x10000;

int namespaceIndex(const QString& uri);
int namespaceCount();
QString namespaceUri(quint16 index);
int addNamespace(const QString& uri);
bool insertNamespace(quint16 index, const QString& uri);
void setNamespaceUri(quint16 index, const QString& uri);
void removeNamespace(const QString& uri);
void clearNamespaces();
QString typesSchemaNamespace(quint16 index);

// Per-namespace state of the model layer (modified flags, model information,
// default access information, model-level extensions) must follow the table.
// That layer sits above this one, so it registers observers here.
//
// Observers are told in registration order:
// - Appended / Inserted: after the entry is in the table, with its index;
// - Removed: before the entry leaves the table, with its index, so the
//   observer can still read its URI;
// - Cleared: after the table was emptied (index 0, meaningless). The modified
//   flags are deliberately not reset on clear; their observer ignores it.
enum class NamespaceTableChange {
    Appended,
    Inserted,
    Removed,
    Cleared
};

using NamespaceTableObserver = std::function<void(NamespaceTableChange change, quint16 index)>;

// Returns a handle for removeNamespaceTableObserver.
int addNamespaceTableObserver(NamespaceTableObserver observer);
void removeNamespaceTableObserver(int handle);
