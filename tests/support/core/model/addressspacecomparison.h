#pragma once

#include <QFlags>
#include <QMap>
#include <QStringList>

// A comparable picture of the nodes of some namespaces: every attribute,
// reference, internal reference and model-level record, with namespaces named
// by URI and users and groups by name, so that two address spaces built in
// different processes or load orders compare equal when their content is.
//
// The losses that a storage form imposes by design are named, so that a test
// states which it accepts; a snapshot taken with a loss leaves the lost detail
// out (or normalises it) on both sides.
enum class SnapshotLoss {
    StatusCodeCodes = 0x01,       // StatusCode values keep their kind, not their codes
    ValueHandling = 0x02,         // a Variable's ValueHandling is not stored
    XmlElementNamespaces = 0x04,  // XmlElements read back without namespace processing
    TextCutAtZero = 0x08,         // texts end at their first zero character
    UndecodedBodies = 0x10,       // structure (7) and union (8) bodies read back as raw binary (9):
                                  // the content of such bodies is not compared
    ModelerVersionCurrent = 0x20, // the saved copy names the writing program's version
    // A binary model file holds each reference once, so a loaded node lists
    // its references in the order the records arrive: forward references in
    // their order, inverse ones after their sources' NodeIds. Snapshots hold
    // references as sets anyway; a NodeSet2 export of the loaded model
    // differs in that order, and so in its model hash.
    ReferenceOrder = 0x40
};
Q_DECLARE_FLAGS(SnapshotLosses, SnapshotLoss)
Q_DECLARE_OPERATORS_FOR_FLAGS(SnapshotLosses)

// Everything a binary model file round trip loses by design.
SnapshotLosses binaryModelFileLosses();

struct AddressSpaceSnapshot
{
    // Node key (URI and identifier) to its attribute lines.
    QMap<QString, QStringList> nodes;
    QStringList references;         // sorted, each once
    QStringList internalReferences; // sorted, each once
    // Namespace URI to its model-level lines (extensions, default access
    // information, model information).
    QMap<QString, QStringList> namespaces;
    // Only in snapshotWholeAddressSpace: the namespace table in order, the
    // user and group names, the modified flags.
    QStringList processState;
};

// The nodes of the namespaces with these URIs (and their model-level records).
AddressSpaceSnapshot snapshotNamespaces(const QStringList& namespaceUris, SnapshotLosses losses = {});

// Every namespace of the table, with the table itself, the users and groups
// and the modified flags: for checking that an operation left everything as
// it was.
AddressSpaceSnapshot snapshotWholeAddressSpace();

// A NodeSet2 document as the writer produced it, with what the losses leave
// open made comparable: with ReferenceOrder each node's inverse references
// sorted behind its forward ones, and the model hash blanked.
QByteArray comparableNodeSet(const QByteArray& document, SnapshotLosses losses);

// One line per difference ("node X: attribute: first | second", "only in
// first: ..."), empty when both are equal.
QStringList compareSnapshots(const AddressSpaceSnapshot& first, const AddressSpaceSnapshot& second);
