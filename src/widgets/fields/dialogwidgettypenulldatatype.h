#pragma once

#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include <memory>

class UaDataType;

// The data-type chooser that also offers "NULL", no data type at all, which
// it answers as the null NodeId.
class DialogWidgetTypeNullDataType : public DialogWidgetTypeDoubleItalic
{
    Q_OBJECT
public:
    explicit DialogWidgetTypeNullDataType(QWidget* parent = nullptr);
    ~DialogWidgetTypeNullDataType() override;

public slots:
    void setNodeId(const UaNodeId& id) override;

protected:
    void insertRecentType(const UaNodeId& id) override;
    QString entryText(const UaNodeId& id) const override;
    bool canRestore(const UaNodeId& id) const override;

private:
    // Not entered in the node registry; the second root.
    std::unique_ptr<UaDataType> m_nullType;
};
