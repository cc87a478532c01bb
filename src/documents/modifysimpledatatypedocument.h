#pragma once

#include "documents/abstractdatatypedocument.h"

#include <QPointer>

// Changes a DataType without definition: its attributes, its supertype and
// its namespace. From the four unsigned integer types a new option set can
// be asked for.
class ModifySimpleDataTypeDocument : public AbstractDataTypeDocument
{
    Q_OBJECT
public:
    explicit ModifySimpleDataTypeDocument(RoDidiNode* dataType, QWidget* parentWidget = nullptr);

    // The supertype as stored: what a changed Parent field is compared with.
    RoDidiNode* currentParent() const { return m_currentParent.data(); }

protected slots:
    void accept() override;
    void sltAddSubtype() override;
    void sltAddOptionSetType();

protected:
    void loadFromNode() override;
    bool validate() override;
    void newParentNode(RoDidiNode* oldParent, RoDidiNode* newParent) override;

private:
    void loadDataType();
    // Validated and applied when modified; false when refused.
    bool applyChanges();
    void moveToParent(RoDidiNode* dataType, RoDidiNode* newParent);

    QPointer<RoDidiNode> m_currentParent;
    QPointer<RoDidiNode> m_chosenParent;
};
