#pragma once

#include "documents/abstractnodedocument.h"

// The base of the documents that add and change the historical-access
// configuration of a Variable: an Object typed HistoricalDataConfigurationType
// (or a subtype) below the Variable through HasHistoricalConfiguration. The
// form is fixed to exactly that kind of node.
class AbstractHistoryDocument : public AbstractNodeDocument
{
    Q_OBJECT
public:
    explicit AbstractHistoryDocument(QWidget* parent = nullptr);

    // The TypeDefinition, NodeClass, Reference and Parent fields fixed to a
    // configuration object; the Modify document applies it after each load.
    void setupHistoryForm();
    // The configurations the parent Variable already has: its forward
    // HasHistoricalConfiguration references (or subtypes) to loaded
    // configuration objects. 0 without a parent.
    int historicalConfigurationCount() const;
};
