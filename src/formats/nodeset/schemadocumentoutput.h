#pragma once

#include <QString>

class QDomDocument;
class RoDidiNode;

// Saves a type dictionary document: the file gets it with an indentation of
// 4, the dictionary variable (when there is one) the UTF-8 bytes with an
// indentation of 1 as a ByteString value. The file is written aside and
// renamed at the end; when that fails the error is traced, the variable keeps
// its value and the answer is false. Attributes come in a fixed order, so an
// equal document gives equal bytes in every run.
[[nodiscard]] bool saveSchemaDocument(const QDomDocument& document, const QString& fileName,
                                      RoDidiNode* dictionaryVariable);
