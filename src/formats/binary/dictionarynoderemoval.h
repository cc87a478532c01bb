#pragma once

#include <QStringList>
#include <QtGlobal>

#include <functional>

// Removes the type dictionary nodes of an imported namespace when the user
// chose that imported models carry none (DataTypes/DictionaryImport = 1) and
// the model may be changed. One information line when something was removed.
void removeDataTypeDictionaryNodes(quint16 ns);

// The encoding-node update, run without dictionary and leaving the JSON
// encodings as they are; answers its messages (empty when nothing changed).
// The layer that owns the update registers it; unset, nothing is removed.
using DictionaryNodeRemover = std::function<QStringList(quint16 ns)>;
void setDictionaryNodeRemover(DictionaryNodeRemover remover);
// Registers the address-space model's encoding-node update (the binary
// layer's install function calls it).
void installDictionaryNodeRemover();

// Whether the model of the namespace may be locked for a change (not locked,
// lock state not fixed as for base models). The project layer registers its
// locking registry; unset, every model may be changed.
using ModelLockCheck = std::function<bool(quint16 ns)>;
void setModelLockCheck(ModelLockCheck check);
bool canLockModel(quint16 ns);
