#pragma once

#include "documents/abstractreferencedocument.h"

// The document of a new ReferenceType below the supertype it was opened for
// (the Parent field is not used).
class AddReferenceTypeDocument : public AbstractReferenceDocument
{
    Q_OBJECT
public:
    AddReferenceTypeDocument(RoDidiNode* supertype, QWidget* parent = nullptr);

    bool validate() override;

protected slots:
    void accept() override;
    void sltAddSubtype() override;
    // The new ReferenceType, or null when its NodeId is taken.
    RoDidiNode* create();
};
