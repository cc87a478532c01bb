#pragma once

#include "core/values/ualocalizedtext.h"
#include "widgets/fields/arraymodel.h"
#include "widgets/values/dialogwidgetarray.h"

#include <QList>

// One row of a LocalizedText array.
class LocalizedTextItem : public ArrayModelNode
{
    Q_OBJECT

public:
    LocalizedTextItem() = default;
    explicit LocalizedTextItem(const UaLocalizedText& text) : m_text(text) {}

    UaLocalizedText text() const { return m_text; }
    void setText(const UaLocalizedText& text) { m_text = text; }

private:
    UaLocalizedText m_text;
};

// The rows of a LocalizedText array; the last row is the empty one that
// takes a new element and is no part of the array.
class LocalizedTextArrayModel : public ArrayModel
{
    Q_OBJECT

public:
    explicit LocalizedTextArrayModel(QObject* parent = nullptr);

    QVariant elementDisplay(const QModelIndex& index) const override;
    UaNodeId dataTypeId() const override;
    UaValue elementValue(int row) const override;
    void setElementValue(int row, const UaValue& value) override;

    QList<UaLocalizedText> localizedTexts() const;
    void setLocalizedTexts(const QList<UaLocalizedText>& texts);

public slots:
    void addEmptyNode() override;

private:
    LocalizedTextItem* item(int row) const;
};

// The editor of a one-dimensional LocalizedText array.
class DialogWidgetLocalizedTextArray : public DialogWidgetArray
{
    Q_OBJECT

public:
    explicit DialogWidgetLocalizedTextArray(QWidget* parent = nullptr);

    QList<UaLocalizedText> localizedTexts() const;
    void setLocalizedTexts(const QList<UaLocalizedText>& texts);
    UaValue value() const override;
    // A Null value keeps the rows.
    void setValue(const UaValue& value) override;

    LocalizedTextArrayModel* textModel() const { return m_model; }

private:
    LocalizedTextArrayModel* m_model;
};
