#pragma once

#include <QString>

class RoDidiNode;

// Consistency tests of the model check over the encoding objects and the
// DataTypeDescription variables of a namespace's structured DataTypes. Each
// finding is one line appended to the report; true when nothing was found.

// Test 14: every encoding object in the namespace, named "Default Binary",
// "Default XML" or "Default JSON", and a binary one present.
bool checkEncodingNodes(quint16 namespaceIndex, QString& report);
// Test 15: the description variables of the binary and XML encodings.
bool checkDescriptionNodes(quint16 namespaceIndex, QString& report);
// kind is "binary" or "XML".
bool checkDescriptionNode(RoDidiNode* dataType, RoDidiNode* encoding, const QString& kind,
                          QString& report);
