#include "documents/enumerateddatatypemodel.h"

#include "core/values/symbolicnamevalidator.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include <QBrush>
#include <QIcon>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <limits>

namespace {

const char* const LoadedTextProperty = "loadedText";

EnumeratedDataTypeModel* enumerationModel(QAbstractItemModel* model)
{
    return qobject_cast<EnumeratedDataTypeModel*>(model);
}

bool isLastRow(const AbstractModelNode* row)
{
    const AbstractModelNode* parent = row->parentNode();
    return parent && parent->child(parent->childCount() - 1) == row;
}

} // namespace

// Up, down, copy and remove, made once: a repaint asks every row for them.
QIcon rowIcon(int which)
{
    static const QIcon icons[] = {QIcon(QStringLiteral(":/icons/up.png")), QIcon(QStringLiteral(":/icons/down.png")),
                                  QIcon(QStringLiteral(":/icons/add.png")),
                                  QIcon(QStringLiteral(":/icons/delete.png"))};
    return which >= 0 && which < 4 ? icons[which] : QIcon();
}

namespace {

// 2 to the power of the exponent in 64 bits; the bits shifted out give 0.
qint64 powerOfTwo(int exponent)
{
    if (exponent < 0 || exponent > 63)
        return 0;
    return qint64(quint64(1) << exponent);
}

// Doubling in 64 bits without signed overflow.
qint64 doubled(qint64 value)
{
    return qint64(quint64(value) << 1);
}

// value + 1 in 64 bits without signed overflow.
qint64 incremented(qint64 value)
{
    return value == std::numeric_limits<qint64>::max() ? value : value + 1;
}

// The largest (value + 1) over the rows, not below 0.
qint64 largestPlusOne(const QList<AbstractModelNode*>& rows, int count)
{
    qint64 candidate = 0;
    for (int i = 0; i < count && i < rows.size(); ++i) {
        const auto* row = static_cast<const EnumeratedDataTypeModelNode*>(rows.at(i));
        if (row->value() >= candidate)
            candidate = incremented(row->value());
    }
    return candidate;
}

} // namespace

// --- the row --------------------------------------------------------------------

EnumeratedDataTypeModelNode::EnumeratedDataTypeModelNode(const QString& name, qint64 value) : m_value(value)
{
    setName(name);
    TableCountsStamp::touch();
}

void EnumeratedDataTypeModelNode::setName(const QString& name)
{
    const SymbolicNameValidator& validator = SymbolicNameValidator::instance();
    const QString validForm = m_name.isEmpty() ? QString() : validator.makeValid(m_name);
    const bool follows = symbolicName() == validForm;
    m_name = name;
    if (follows) {
        if (validator.check(name) == SymbolicNameValidator::NotAnIdentifier)
            m_symbolicName = validator.makeValid(name);
        else
            m_symbolicName.clear();
    }
    TableCountsStamp::touch();
}

QString EnumeratedDataTypeModelNode::symbolicName() const
{
    return m_symbolicName.isEmpty() ? m_name : m_symbolicName;
}

void EnumeratedDataTypeModelNode::setSymbolicName(const QString& symbolicName)
{
    if (symbolicName == m_name)
        m_symbolicName.clear();
    else
        m_symbolicName = symbolicName;
    TableCountsStamp::touch();
}

void EnumeratedDataTypeModelNode::setValue(qint64 value)
{
    m_value = value;
    TableCountsStamp::touch();
}

void EnumeratedDataTypeModelNode::setDescription(const UaLocalizedText& description)
{
    m_description = description;
}

QWidget* EnumeratedDataTypeModelNode::editor(int column, QWidget* parent)
{
    switch (column) {
    case 0: return new QLineEdit(m_name, parent);
    case 1: return new QLineEdit(symbolicName(), parent);
    case 2: {
        // A line edit over the whole 64-bit range: a spin box would cut the
        // value to 32 bits.
        auto* edit = new QLineEdit(parent);
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[+-]?[0-9]{0,19}")), edit));
        return edit;
    }
    case 3: return new DialogWidgetLocalizedText(parent);
    default: return new QWidget(parent);
    }
}

void EnumeratedDataTypeModelNode::setEditorData(QWidget* editor, const QModelIndex& index)
{
    if (index.column() == 2) {
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            const QString text = QString::number(m_value);
            edit->setText(text);
            // Leaving the cell stores nothing unless the text was changed.
            edit->setProperty(LoadedTextProperty, text);
        }
    } else if (index.column() == 3) {
        if (auto* edit = qobject_cast<DialogWidgetLocalizedText*>(editor))
            edit->setLocalizedText(m_description);
    }
}

void EnumeratedDataTypeModelNode::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index)
{
    EnumeratedDataTypeModel* table = enumerationModel(model);
    bool changed = false;
    switch (index.column()) {
    case 0: {
        const auto* edit = qobject_cast<QLineEdit*>(editor);
        if (!edit)
            return;
        const QString text = edit->text();
        if (!m_name.isEmpty()) {
            if (text != m_name) {
                setName(text);
                changed = true;
            }
        } else if (!text.isEmpty()) {
            setName(text);
            if (table) {
                table->setModified(true);
                table->rowActivated(index);
            }
            changed = true;
        }
        break;
    }
    case 1: {
        const auto* edit = qobject_cast<QLineEdit*>(editor);
        if (!edit)
            return;
        const QString text = edit->text();
        if (text == m_name) {
            if (!m_symbolicName.isEmpty()) {
                m_symbolicName.clear();
                TableCountsStamp::touch();
                changed = true;
            }
        } else if (text != m_symbolicName) {
            m_symbolicName = text;
            TableCountsStamp::touch();
            changed = true;
        }
        break;
    }
    case 2: {
        const auto* edit = qobject_cast<QLineEdit*>(editor);
        if (!edit || edit->text() == edit->property(LoadedTextProperty).toString())
            return;
        bool ok = false;
        const qint64 value = edit->text().toLongLong(&ok);
        if (!ok || value == m_value)
            return;
        setValue(value);
        if (table)
            table->refreshTrailingValue();
        changed = true;
        break;
    }
    case 3: {
        const auto* edit = qobject_cast<DialogWidgetLocalizedText*>(editor);
        if (!edit)
            return;
        const UaLocalizedText text = edit->localizedText();
        if (text != m_description) {
            m_description = text;
            changed = true;
        }
        break;
    }
    default:
        return;
    }
    if (changed && table) {
        table->setModified(true);
        table->announceRowsChanged();
    }
}

Qt::ItemFlags EnumeratedDataTypeModelNode::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags editable = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    const AbstractModelNode* parent = parentNode();
    const int n = parent ? parent->childCount() : 1;
    const int r = row();
    const bool real = !m_name.isEmpty();
    switch (index.column()) {
    case 0: return editable;
    case 1:
    case 3: return real ? editable : Qt::ItemFlags();
    case 2:
        if (!real)
            return Qt::ItemFlags();
        return m_mode == NumberingMode::Gaps ? editable : Qt::ItemFlags(Qt::ItemIsSelectable);
    case 4: return 0 < r && r < n - 1 ? Qt::ItemIsEnabled : Qt::ItemFlags();
    case 5: return r < n - 2 ? Qt::ItemIsEnabled : Qt::ItemFlags();
    case 6:
    case 7: return r < n - 1 ? Qt::ItemIsEnabled : Qt::ItemFlags();
    case 8: return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    default: return Qt::ItemFlags();
    }
}

AbstractModelNode* EnumeratedDataTypeModelNode::clone(const QString& name)
{
    AbstractModelNode* parent = parentNode();
    const QList<AbstractModelNode*> rows = parent ? parent->children() : QList<AbstractModelNode*>();
    const int n = int(rows.size());
    auto* trailing = n > 0 ? static_cast<EnumeratedDataTypeModelNode*>(rows.last()) : nullptr;
    qint64 value = 0;
    qint64 trailingValue = 0;
    switch (m_mode) {
    case NumberingMode::Ascending:
        value = n < 2 ? qint64(n - 1) : incremented(static_cast<EnumeratedDataTypeModelNode*>(rows.at(n - 2))->value());
        trailingValue = incremented(value);
        break;
    case NumberingMode::Mask:
        value = powerOfTwo(n - 1);
        trailingValue = powerOfTwo(n);
        break;
    case NumberingMode::Gaps:
        value = largestPlusOne(rows, n - 1);
        trailingValue = incremented(value);
        break;
    }
    auto* copy = new EnumeratedDataTypeModelNode(name, value);
    copy->setMode(m_mode);
    if (trailing)
        trailing->setValue(trailingValue);
    return copy;
}

QString EnumeratedDataTypeModelNode::uniqueName()
{
    if (m_name.isEmpty())
        return QString();
    const AbstractModelNode* parent = parentNode();
    const auto taken = [parent](const QString& candidate) {
        if (!parent)
            return false;
        for (const AbstractModelNode* sibling : parent->children()) {
            if (sibling->name() == candidate)
                return true;
        }
        return false;
    };
    QString candidate = nextName(m_name);
    while (taken(candidate))
        candidate = nextName(candidate);
    return candidate;
}

// --- the enumeration table ------------------------------------------------------------

EnumeratedDataTypeModel::EnumeratedDataTypeModel(QObject* parent) : AbstractNodeDocumentModel(parent)
{
    root()->appendChild(new EnumeratedDataTypeModelNode(QString(), 0));
    // Rows that come, go or move make the duplicate counts stale.
    const auto stale = [] { TableCountsStamp::touch(); };
    connect(this, &QAbstractItemModel::rowsInserted, this, stale);
    connect(this, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(this, &QAbstractItemModel::rowsMoved, this, stale);
    connect(this, &QAbstractItemModel::modelReset, this, stale);
}

int EnumeratedDataTypeModel::columnCount(const QModelIndex&) const
{
    return 9;
}

QVariant EnumeratedDataTypeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0: return tr("EnumString");
    case 1: return tr("SymbolicName");
    case 2: return tr("Value");
    case 3: return tr("Description");
    default: return QVariant();
    }
}

void EnumeratedDataTypeModel::refreshCounts() const
{
    if (!m_counts.isStale(root()->childCount()))
        return;
    m_nameCounts.clear();
    m_symbolicNameCounts.clear();
    m_valueCounts.clear();
    for (const AbstractModelNode* child : root()->children()) {
        const auto* row = static_cast<const EnumeratedDataTypeModelNode*>(child);
        ++m_nameCounts[row->name()];
        ++m_symbolicNameCounts[row->symbolicName()];
        ++m_valueCounts[row->value()];
    }
}

QVariant EnumeratedDataTypeModel::duplicateForeground(const EnumeratedDataTypeModelNode* row, int column) const
{
    refreshCounts();
    const bool real = !row->name().isEmpty();
    switch (column) {
    case 0:
        return m_nameCounts.value(row->name()) >= 2 ? QVariant(QBrush(Qt::red)) : QVariant();
    case 1:
        if (real && m_validator.check(row->symbolicName()) != SymbolicNameValidator::Valid)
            return QBrush(Qt::red);
        return m_symbolicNameCounts.value(row->symbolicName()) >= 2 ? QVariant(QBrush(Qt::red)) : QVariant();
    case 2:
        return m_valueCounts.value(row->value()) >= 2 ? QVariant(QBrush(Qt::red)) : QVariant();
    default:
        return QVariant();
    }
}

QVariant EnumeratedDataTypeModel::data(const QModelIndex& index, int role) const
{
    const AbstractModelNode* item = itemFromIndex(index);
    if (!item || item == root())
        return QVariant();
    const auto* row = static_cast<const EnumeratedDataTypeModelNode*>(item);
    const int column = index.column();
    const bool real = !row->name().isEmpty();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case 0: return real ? row->name() : tr("< Add EnumString >");
        case 1: return real ? QVariant(row->symbolicName()) : QVariant();
        case 2: return real ? QVariant(qlonglong(row->value())) : QVariant();
        case 3: return real ? QVariant(row->description().text()) : QVariant();
        default: return QVariant();
        }
    case Qt::DecorationRole:
        if (column < 4 || column > 7 || isLastRow(row))
            return QVariant();
        return rowIcon(column - 4);
    case Qt::ForegroundRole:
        return duplicateForeground(row, column);
    default:
        return QVariant();
    }
}

void EnumeratedDataTypeModel::rowActivated(const QModelIndex& index)
{
    AbstractModelNode* activated = itemFromIndex(index);
    AbstractModelNode* parentItem = activated ? activated->parentNode() : nullptr;
    if (!parentItem)
        return;
    const auto* last = static_cast<const EnumeratedDataTypeModelNode*>(parentItem->child(parentItem->childCount() - 1));
    if (activated != last && last->name().isEmpty())
        return;
    const auto* row = static_cast<const EnumeratedDataTypeModelNode*>(activated);
    qint64 value = 0;
    switch (m_mode) {
    case NumberingMode::Ascending: value = incremented(row->value()); break;
    case NumberingMode::Mask: value = doubled(row->value()); break;
    case NumberingMode::Gaps: value = nextFreeValue(); break;
    }
    auto* next = new EnumeratedDataTypeModelNode(QString(), value);
    next->setMode(m_mode);
    insertNode(next, indexOfItem(parentItem), -1);
}

qint64 EnumeratedDataTypeModel::nextFreeValue() const
{
    const QList<AbstractModelNode*> children = root()->children();
    return largestPlusOne(children, int(children.size()));
}

void EnumeratedDataTypeModel::refreshTrailingValue()
{
    EnumeratedDataTypeModelNode* last = rowAt(root()->childCount() - 1);
    if (!last)
        return;
    last->setValue(0);
    last->setValue(nextFreeValue());
}

void EnumeratedDataTypeModel::announceRowsChanged()
{
    const int count = root()->childCount();
    if (count > 0)
        emit dataChanged(index(0, 0, rootIndex()), index(count - 1, 8, rootIndex()));
}

void EnumeratedDataTypeModel::renumber(NumberingMode mode)
{
    m_mode = mode;
    qint64 mask = 1;
    qint64 ascending = 0;
    for (EnumeratedDataTypeModelNode* row : rows()) {
        if (mode == NumberingMode::Ascending)
            row->setValue(ascending++);
        else if (mode == NumberingMode::Mask) {
            row->setValue(mask);
            mask = doubled(mask);
        }
        row->setMode(mode);
    }
    const int count = root()->childCount();
    if (count > 0)
        emit dataChanged(index(0, 2, rootIndex()), index(count - 1, 2, rootIndex()));
    setModified(true);
}

void EnumeratedDataTypeModel::sltAscending()
{
    renumber(NumberingMode::Ascending);
}

void EnumeratedDataTypeModel::sltMask()
{
    renumber(NumberingMode::Mask);
}

void EnumeratedDataTypeModel::sltGaps()
{
    renumber(NumberingMode::Gaps);
}

void EnumeratedDataTypeModel::moveRowUp(const QModelIndex& index)
{
    AbstractModelNode* item = itemFromIndex(index);
    if (!item || item->parentNode() != root())
        return;
    const int r = item->row();
    if (r <= 0 || r >= root()->childCount() - 1)
        return;
    if (!moveRootChildUp(r))
        return;
    const QModelIndex parent = rootIndex();
    if (m_mode != NumberingMode::Gaps) {
        EnumeratedDataTypeModelNode* moved = rowAt(r - 1);
        EnumeratedDataTypeModelNode* other = rowAt(r);
        const qint64 value = moved->value();
        moved->setValue(other->value());
        other->setValue(value);
        emit dataChanged(this->index(r - 1, 2, parent), this->index(r, 2, parent));
    }
}

void EnumeratedDataTypeModel::moveRowDown(const QModelIndex& index)
{
    AbstractModelNode* item = itemFromIndex(index);
    if (!item || item->parentNode() != root())
        return;
    const int r = item->row();
    if (r < 0 || r >= root()->childCount() - 2)
        return;
    // Moving row r below row r + 1 is the same as moving r + 1 above r.
    moveRowUp(indexOfItem(root()->child(r + 1)));
}

void EnumeratedDataTypeModel::removeValueRow(const QModelIndex& index)
{
    AbstractModelNode* item = itemFromIndex(index);
    if (!item || item->parentNode() != root())
        return;
    const int k = item->row();
    // The trailing row stays.
    if (k < 0 || k >= root()->childCount() - 1)
        return;
    const QModelIndex parent = rootIndex();
    beginRemoveRows(parent, k, k);
    root()->removeChild(item);
    endRemoveRows();
    rowRemoved(item);
    delete item;
    const QList<EnumeratedDataTypeModelNode*> all = rows();
    qint64 half = all.at(k)->value() / 2;
    for (int i = k; i < all.size(); ++i) {
        if (m_mode == NumberingMode::Ascending) {
            all.at(i)->setValue(i);
        } else if (m_mode == NumberingMode::Mask) {
            all.at(i)->setValue(half);
            half = doubled(half);
        }
    }
    emit dataChanged(this->index(k, 2, parent), this->index(int(all.size()) - 1, 2, parent));
}

// --- the option-set table ---------------------------------------------------------------

OptionSetModel::OptionSetModel(int bitCount, QObject* parent) : EnumeratedDataTypeModel(parent), m_bitCount(bitCount)
{
}

void OptionSetModel::setBitCount(int bitCount)
{
    if (m_bitCount == bitCount)
        return;
    m_bitCount = bitCount;
    announceRowsChanged();
}

QVariant OptionSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == 0)
            return tr("OptionName");
        if (section == 2)
            return tr("Bit");
    }
    return EnumeratedDataTypeModel::headerData(section, orientation, role);
}

QVariant OptionSetModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::ForegroundRole && m_bitCount != -1) {
        const AbstractModelNode* item = itemFromIndex(index);
        if (item && item != root()
            && static_cast<const EnumeratedDataTypeModelNode*>(item)->value() > qint64(m_bitCount) - 1)
            return QBrush(Qt::red);
    }
    return EnumeratedDataTypeModel::data(index, role);
}
