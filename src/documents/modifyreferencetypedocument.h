#pragma once

#include "documents/abstractreferencedocument.h"

// The document of an existing ReferenceType: its attributes and its
// supertype (the Parent field).
class ModifyReferenceTypeDocument : public AbstractReferenceDocument
{
    Q_OBJECT
public:
    explicit ModifyReferenceTypeDocument(RoDidiNode* referenceType, QWidget* parent = nullptr);

    bool validate() override;

signals:
    void typeMoved(quint16 oldNamespaceIndex, RoDidiNode* node);

protected slots:
    void accept() override;
    void sltAddSubtype() override;

protected:
    void loadFromNode() override;

private:
    // Writes the edit; typeModified, and typeMoved after a namespace move.
    void apply();
};
