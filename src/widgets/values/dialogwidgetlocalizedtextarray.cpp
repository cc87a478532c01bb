/*
 * Edits a LocalizedText array as rows of a model that keeps one extra empty row at its end. The
 * constructor and setLocalizedTexts() create that row, setElementValue() adds the next one once it
 * is filled, and localizedTexts() leaves it out. The widget connects the model to the array editor
 * and converts between rows and UaValue.
 */
#include "widgets/values/dialogwidgetlocalizedtextarray.h"

#include "core/values/standardnodeids.h"
#include "core/values/uavalue.h"

// LocalizedTextArrayModel

LocalizedTextArrayModel::LocalizedTextArrayModel(QObject* parent) : ArrayModel(parent)
{
    // No view can be attached yet, so the first empty row is added without announcing it.
    appendNode(new LocalizedTextItem);
}

LocalizedTextItem* LocalizedTextArrayModel::item(int row) const
{
    // The cast relies on this model appending nothing but LocalizedTextItem nodes.
    return static_cast<LocalizedTextItem*>(rootNode()->child(row));
}

void LocalizedTextArrayModel::addEmptyNode()
{
    const int n = rootNode()->childCount();
    beginInsertRows(rootIndex(), n, n);
    appendNode(new LocalizedTextItem);
    endInsertRows();
}

QVariant LocalizedTextArrayModel::elementDisplay(const QModelIndex& index) const
{
    if (!index.isValid() || index.column() != 0)
        return QVariant();
    auto* node = dynamic_cast<LocalizedTextItem*>(static_cast<ArrayModelNode*>(index.internalPointer()));
    return node ? QVariant(node->text().text()) : QVariant();
}

UaNodeId LocalizedTextArrayModel::dataTypeId() const
{
    return UaNodeId(StandardNodeIds::LocalizedText, 0);
}

UaValue LocalizedTextArrayModel::elementValue(int row) const
{
    LocalizedTextItem* node = item(row);
    return UaValue(node ? node->text() : UaLocalizedText());
}

void LocalizedTextArrayModel::setElementValue(int row, const UaValue& value)
{
    LocalizedTextItem* node = item(row);
    if (!node)
        return;
    const QList<UaLocalizedText>& texts = value.localizedTexts();
    const UaLocalizedText text = texts.isEmpty() ? UaLocalizedText() : texts.first();
    node->setText(text);
    const QModelIndex changed = index(row, 0, rootIndex());
    emit dataChanged(changed, changed);
    // With two texts the empty row is row 2; a text stored there makes it an element and row 3
    // becomes the empty one. A null text leaves the last row as the empty one.
    if (row == rootNode()->childCount() - 1 && !text.isNull())
        addEmptyNode();
}

QList<UaLocalizedText> LocalizedTextArrayModel::localizedTexts() const
{
    QList<UaLocalizedText> texts;
    const int elements = rootNode()->childCount() - 1;
    // Without any row the count would be -1, which reserve() must not get; the loop then does not
    // run.
    texts.reserve(qMax(0, elements));
    for (int row = 0; row < elements; ++row)
        texts.append(item(row)->text());
    return texts;
}

void LocalizedTextArrayModel::setLocalizedTexts(const QList<UaLocalizedText>& texts)
{
    const QModelIndex root = rootIndex();
    const int rows = rootNode()->childCount();
    // Removing rows 0 to -1 would be no valid range, so an empty model skips this step.
    if (rows > 0) {
        beginRemoveRows(root, 0, rows - 1);
        clear();
        endRemoveRows();
    }
    // The last row is inclusive: two texts announce rows 0 to 2, the third being the empty one.
    beginInsertRows(root, 0, int(texts.size()));
    for (const UaLocalizedText& text : texts)
        appendNode(new LocalizedTextItem(text));
    appendNode(new LocalizedTextItem);
    endInsertRows();
}

// DialogWidgetLocalizedTextArray

DialogWidgetLocalizedTextArray::DialogWidgetLocalizedTextArray(QWidget* parent)
    : DialogWidgetArray(parent), m_model(new LocalizedTextArrayModel(this))
{
    setModel(m_model);
    connect(m_model, &ArrayModel::valueChanged, this, &DialogWidgetArray::valueChanged);
}

QList<UaLocalizedText> DialogWidgetLocalizedTextArray::localizedTexts() const
{
    return m_model->localizedTexts();
}

void DialogWidgetLocalizedTextArray::setLocalizedTexts(const QList<UaLocalizedText>& texts)
{
    m_model->setLocalizedTexts(texts);
}

UaValue DialogWidgetLocalizedTextArray::value() const
{
    UaValue value;
    value.setLocalizedTextArray(localizedTexts());
    return value;
}

void DialogWidgetLocalizedTextArray::setValue(const UaValue& value)
{
    if (value.valueType() == UaValue::Null)
        return;
    setLocalizedTexts(value.localizedTexts());
}
