#pragma once

#include "documents/abstracthistorydocument.h"

// The document of an existing historical-access configuration: its parent
// Variable and reference, attributes, TypeDefinition, children and
// additional references. Moving a Variable's only configuration away clears
// that Variable's HistoryRead bit; the new Variable gets it.
class ModifyHistoryDocument : public AbstractHistoryDocument
{
    Q_OBJECT
public:
    explicit ModifyHistoryDocument(RoDidiNode* configuration, QWidget* parentWidget = nullptr);

    bool validate() override;

protected slots:
    void accept() override;

protected:
    void loadFromNode() override;

private:
    void loadConfiguration(RoDidiNode* node);
    void applyParentLink(RoDidiNode* node, QList<quint16>& touched);
};
