#pragma once

#include "documents/abstracthistorydocument.h"

#include <QPointer>

// The document of a new historical-access configuration below a Variable:
// an Object of HistoricalDataConfigurationType (or a subtype) with the
// children its type declares. The first configuration of a Variable is
// "HA Configuration"; adding one sets the Variable's HistoryRead bit.
class AddHistoryDocument : public AbstractHistoryDocument
{
    Q_OBJECT
public:
    AddHistoryDocument(RoDidiNode* variable, QWidget* parentWidget = nullptr);

    bool validate() override;
    // The configuration from the form, or null when its NodeId is taken.
    RoDidiNode* create();

protected slots:
    void accept() override;

private:
    void setupForm();

    QPointer<RoDidiNode> m_variable;
};
