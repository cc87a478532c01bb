#pragma once

#include <QByteArray>

struct PublishedModel;

// The published-model record of a namespace as a document-level extension
// block of a binary model file: a format number, then the Model entry and
// the RequiredModel entries (ModelUri, Version, PublicationDate,
// ModelVersion, XmlSchemaUri each).
QByteArray publishedModelBlock(const PublishedModel& model);
// False, leaving the record as it was, for a block that does not read.
[[nodiscard]] bool readPublishedModelBlock(const QByteArray& block, PublishedModel& model);
