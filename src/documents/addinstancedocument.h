#pragma once

#include "documents/abstractinstancedocument.h"

// The document of a new Object or Variable below a node, typed by an
// ObjectType or VariableType, with the children its type declares (the
// Mandatory ones, the optional and placeholder ones the user picks) and its
// additional references. Nothing reaches the model before OK.
class AddInstanceDocument : public AbstractInstanceDocument
{
    Q_OBJECT
public:
    AddInstanceDocument(RoDidiNode* parent, QWidget* parentWidget = nullptr);

    bool validate() override;
    // The instance from the form, or null when its NodeId is taken.
    RoDidiNode* create();

protected slots:
    void accept() override;
    // The base's new table, filled with the type's Mandatory and placeholder
    // declarations; the references table starts from the type's.

private:
    void setupForm(RoDidiNode* parent);
};
