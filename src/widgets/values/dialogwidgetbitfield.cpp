/*
 * Presents a number or an OptionSet as checkable rows, where row i stands for bit i. The setters
 * split an incoming value into row states and a remainder kept in m_hiddenMask or m_hiddenBytes;
 * value() joins the two again in the type that the DataType prescribes. Each change of a row
 * passes through the model's itemChanged signal, which renews the summary and emits
 * bitfieldChanged().
 */
#include "widgets/values/dialogwidgetbitfield.h"

#include "core/model/datatypehelpers.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/values/daabstractchild.h"
#include "core/values/daabstractencoding.h"
#include "core/values/standardnodeids.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

int widthOfValueType(int valueType)
{
    switch (valueType) {
    case UaValue::Byte: return 8;
    case UaValue::UInt16: return 16;
    case UaValue::UInt32: return 32;
    case UaValue::UInt64: return 64;
    default: return 0;
    }
}

quint64 rowsMask(int rows, int width)
{
    const int bits = qMin(rows, width);
    // Shifting a 64-bit number by 64 is undefined, so the full mask is a case of its own. Three
    // rows in a width of 8 give 7.
    return bits >= 64 ? ~quint64(0) : (quint64(1) << bits) - 1;
}

} // namespace

bool DialogWidgetBitfield::isOptionSetStructure(const UaNodeId& dataTypeId)
{
    // The nodes already visited are remembered so that a loop in the supertypes ends the search.
    QList<const RoDidiNode*> seen;
    for (const RoDidiNode* node = findNode(dataTypeId); node && !seen.contains(node); node = node->supertype()) {
        if (node->nodeId() == UaNodeId(StandardNodeIds::OptionSet, 0))
            return true;
        seen.append(node);
    }
    return false;
}

DialogWidgetBitfield::DialogWidgetBitfield(const UaNodeId& dataTypeId, QWidget* parent)
    : QWidget(parent), m_dataTypeId(dataTypeId), m_valueType(valueTypeOfDataType(dataTypeId)),
      m_combo(new QComboBox(this)), m_model(new QStandardItemModel(0, 1, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_combo);
    setFocusProxy(m_combo);

    auto* dataType = dynamic_cast<UaDataType*>(findNode(dataTypeId));
    const DaAbstractEncoding* definition = dataType ? dataType->definition() : nullptr;
    // Without an enumeration definition there are no rows, and a value set is then held entirely
    // in the hidden bits.
    if (definition && definition->definitionType() == DaAbstractEncoding::Enumeration) {
        for (int i = 0; i < definition->childCount(); ++i) {
            auto* item = new QStandardItem(definition->child(i)->name());
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            // The view draws a check box only for an item that has data under this role.
            item->setData(Qt::Unchecked, Qt::CheckStateRole);
            m_model->appendRow(item);
        }
    }
    m_combo->setModel(m_model);
    // An editable combo box takes a line edit; it only shows the summary.
    m_combo->setEditable(true);
    m_summary = new QLineEdit(m_combo);
    // Disabled so that nobody can type into the summary; the text is written by updateText().
    m_summary->setEnabled(false);
    m_combo->setLineEdit(m_summary);
    connect(m_summary, &QLineEdit::textChanged, this, &DialogWidgetBitfield::sltTextChangedWorkaround);
    connect(m_model, &QStandardItemModel::itemChanged, this, &DialogWidgetBitfield::sltItemChanged);
    updateText();
}

int DialogWidgetBitfield::rowCount() const
{
    return m_model->rowCount();
}

bool DialogWidgetBitfield::isRowChecked(int row) const
{
    const QStandardItem* item = m_model->item(row);
    return item && item->checkState() == Qt::Checked;
}

void DialogWidgetBitfield::setRowChecked(int row, bool checked)
{
    QStandardItem* item = m_model->item(row);
    // Setting an equal state is skipped, and a row out of range has no item and is ignored.
    // Setting a whole value therefore emits bitfieldChanged() once for each row that really
    // changes, not once for the value.
    if (item && isRowChecked(row) != checked)
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QString DialogWidgetBitfield::summaryText() const
{
    return m_summary->text();
}

int DialogWidgetBitfield::width() const
{
    return widthOfValueType(m_valueType);
}

// Example with three rows and the Byte 13 (binary 1101): rows 0 and 2 are checked and 8 stays in
// m_hiddenMask, so mask() gives 5 | 8 = 13 again.
void DialogWidgetBitfield::setMask(quint64 mask, int maskWidth)
{
    const int rows = rowCount();
    m_hiddenMask = mask & ~rowsMask(rows, maskWidth);
    // Drops the remainder of an earlier OptionSet, which would otherwise turn up in optionSet().
    m_hiddenBytes.clear();
    // The test against 64 keeps the shift defined when there are more rows than bits.
    for (int i = 0; i < rows; ++i)
        setRowChecked(i, i < maskWidth && i < 64 && (mask >> i) & 1);
}

quint64 DialogWidgetBitfield::mask() const
{
    // Rows beyond the width of the value type have no bit to set and are left out.
    const int bits = qMin(rowCount(), width());
    quint64 result = 0;
    for (int i = 0; i < bits; ++i) {
        if (isRowChecked(i))
            result |= quint64(1) << i;
    }
    return result | m_hiddenMask;
}

void DialogWidgetBitfield::setByte(quint8 value) { setMask(value, 8); }
void DialogWidgetBitfield::setUInt16(quint16 value) { setMask(value, 16); }
void DialogWidgetBitfield::setUInt32(quint32 value) { setMask(value, 32); }
void DialogWidgetBitfield::setUInt64(quint64 value) { setMask(value, 64); }

void DialogWidgetBitfield::setOptionSet(const UaOptionSet& set)
{
    const QByteArray bytes = set.value();
    const int rows = rowCount();
    for (int i = 0; i < rows; ++i) {
        const int byte = i / 8;
        // Bits count from the lowest of the first byte: row 10 is bit 2 of byte 1. Rows past the
        // end of the bytes are unchecked.
        setRowChecked(i, byte < bytes.size() && (quint8(bytes.at(byte)) >> (i % 8)) & 1);
    }
    // What lies beyond the rows stays as it came.
    m_hiddenBytes = bytes;
    // The bits that rows stand for are cleared here. Otherwise optionSet() would bring back a bit
    // whose row has since been unchecked.
    for (int i = 0; i < rows && i / 8 < m_hiddenBytes.size(); ++i)
        m_hiddenBytes[i / 8] = char(quint8(m_hiddenBytes.at(i / 8)) & ~(1u << (i % 8)));
    m_hiddenMask = 0;
}

UaOptionSet DialogWidgetBitfield::optionSet() const
{
    const int rows = rowCount();
    // Rounded up to whole bytes, so 10 rows need 2. If the set that came in was longer, its length
    // is used instead.
    QByteArray bytes((rows + 7) / 8, '\0');
    if (m_hiddenBytes.size() > bytes.size())
        bytes.resize(m_hiddenBytes.size(), '\0');
    for (int i = 0; i < m_hiddenBytes.size(); ++i)
        bytes[i] = m_hiddenBytes.at(i);
    for (int i = 0; i < rows; ++i) {
        // Only adds bits, which works because the hidden bytes copied before hold none for a row.
        if (isRowChecked(i))
            bytes[i / 8] = char(quint8(bytes.at(i / 8)) | (1u << (i % 8)));
    }
    return UaOptionSet(bytes, m_dataTypeId);
}

UaValue DialogWidgetBitfield::value() const
{
    // The type comes from the DataType and not from the value last set, so a Null set on a Byte
    // field reads back as the Byte 0.
    switch (m_valueType) {
    case UaValue::Byte: return UaValue(quint8(mask()));
    case UaValue::UInt16: return UaValue(quint16(mask()));
    case UaValue::UInt32: return UaValue(quint32(mask()));
    case UaValue::UInt64: return UaValue(quint64(mask()));
    case UaValue::ExtensionObject:
        if (isOptionSetStructure(m_dataTypeId)) {
            UaValue result;
            result.setExtensionObject(UaExtensionObject(optionSet()));
            return result;
        }
        return UaValue();
    default:
        return UaValue();
    }
}

void DialogWidgetBitfield::setValue(const UaValue& value)
{
    switch (value.valueType()) {
    case UaValue::ExtensionObject: {
        const UaExtensionObject object = value.toExtensionObject();
        // A structure of another DataType leaves the rows as they are, as does any value type not
        // listed here.
        if (isOptionSetStructure(object.dataTypeId()))
            setOptionSet(object.toOptionSet());
        break;
    }
    case UaValue::Null: setUInt32(0); break;
    case UaValue::Byte: setByte(value.toByte()); break;
    case UaValue::UInt16: setUInt16(value.toUInt16()); break;
    case UaValue::UInt32: setUInt32(value.toUInt32()); break;
    case UaValue::UInt64: setUInt64(value.toUInt64()); break;
    default: break;
    }
}

void DialogWidgetBitfield::updateText()
{
    QStringList names;
    for (int i = 0; i < rowCount(); ++i) {
        if (isRowChecked(i))
            names.append(m_model->item(i)->text());
    }
    const QString text = names.isEmpty() ? QStringLiteral("(None)")
                                         : QStringLiteral("(%1)").arg(names.join(QLatin1Char('|')));
    // The text is (A|B) when rows A and B are checked. Writing it fires textChanged, but the slot
    // ignores text that starts with a bracket, so the two do not call each other endlessly.
    if (m_summary->text() != text)
        m_summary->setText(text);
}

void DialogWidgetBitfield::sltItemChanged(QStandardItem*)
{
    updateText();
    emit bitfieldChanged();
}

// The combo box writes the text of its current item into its line edit. Text without the opening
// bracket is taken as such and replaced by the summary.
void DialogWidgetBitfield::sltTextChangedWorkaround(const QString& text)
{
    if (!text.startsWith(QLatin1Char('(')))
        updateText();
}
