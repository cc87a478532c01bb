#pragma once

#include "documents/abstractbitfielddocument.h"

#include <QPointer>

// Adds an option set below an integer type or below OptionSet (or a
// subtype of it): the DataType with its bits as definition and
// "OptionSetValues", and for a structure base its encoding objects.
class AddBitfieldDocument : public AbstractBitfieldDocument
{
    Q_OBJECT
public:
    explicit AddBitfieldDocument(RoDidiNode* baseType, QWidget* parentWidget = nullptr);

    RoDidiNode* createNode();
    void createOptionSetValuesProperty(RoDidiNode* dataType);
    // The base type the Parent field shows.
    RoDidiNode* baseType() const;

protected slots:
    void accept() override;

protected:
    bool validate() override;

private:
    QPointer<RoDidiNode> m_chosenBase;
};
