#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// One entry of a NodeSet2 file's model table: a model as the file names it.
// An attribute the file left out is an empty text or an invalid date.
struct ModelTableEntry
{
    QString modelUri;
    QString version;
    QDateTime publicationDate;
    QString modelVersion;
    QString xmlSchemaUri;

    bool operator==(const ModelTableEntry& other) const
    {
        return modelUri == other.modelUri && version == other.version && publicationDate == other.publicationDate
               && modelVersion == other.modelVersion && xmlSchemaUri == other.xmlSchemaUri;
    }
    bool operator!=(const ModelTableEntry& other) const { return !(*this == other); }
};

// What a NodeSet2 file's Model element said of the namespace it defines,
// with the models it named as required. Kept with the model, so that its
// exports name the model as the file did also where the model has no
// namespace metadata object.
struct PublishedModel
{
    ModelTableEntry model;
    QList<ModelTableEntry> requiredModels;

    bool isEmpty() const { return model.modelUri.isEmpty(); }
    // The required entry of that URI, or null.
    const ModelTableEntry* requiredModel(const QString& uri) const;
    bool operator==(const PublishedModel& other) const
    {
        return model == other.model && requiredModels == other.requiredModels;
    }
};

// Process-wide records keyed by namespace index; the keys follow the
// namespace table. An absent record reads as an empty one.
PublishedModel publishedModel(quint16 ns);
bool hasPublishedModel(quint16 ns);
void setPublishedModel(quint16 ns, const PublishedModel& model);
void removePublishedModel(quint16 ns);
void clearPublishedModels();
void shiftPublishedModels(quint16 index, int delta);
