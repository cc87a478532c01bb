/*
 * Holds the fields of a structure as editable table rows and turns cell edits into changes of
 * those rows. A row builds the editor for its column, fills it and stores the committed value; if
 * something changed, it sets the model modified and announces the table anew. The last row is
 * nameless, and naming it makes the model add a new one. Name changes advance the shared
 * TableCountsStamp, and the model recounts the symbolic names when a name check next finds the
 * stamp stale.
 */
#include "documents/structuredtypemodel.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/values/standardnodeids.h"
#include "core/values/symbolicnamevalidator.h"
#include "core/values/traceoutput.h"
#include "documents/enumerateddatatypemodel.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/values/dialogwidgetarraydimensions.h"

#include <QBrush>
#include <QCheckBox>
#include <QIcon>
#include <QLineEdit>

namespace {

StructuredTypeModel* structureModel(QAbstractItemModel* model)
{
    return qobject_cast<StructuredTypeModel*>(model);
}

bool isLastRow(const AbstractModelNode* row)
{
    const AbstractModelNode* parent = row->parentNode();
    return parent && parent->child(parent->childCount() - 1) == row;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// --- the row --------------------------------------------------------------------

StructuredTypeModelNode::StructuredTypeModelNode(quint16 namespaceIndex)
    : m_dataType(StandardNodeIds::Double, 0), m_namespaceIndex(namespaceIndex)
{
    // A new row has to advance the stamp itself: with 5 rows, removing one and inserting another
    // leaves the row count at 5, so the count alone would not show that the names changed.
    TableCountsStamp::touch();
}

void StructuredTypeModelNode::setFieldName(const QString& name)
{
    m_fieldName = name;
    TableCountsStamp::touch();
}

QString StructuredTypeModelNode::symbolicName() const
{
    return m_symbolicName.isEmpty() ? m_fieldName : m_symbolicName;
}

void StructuredTypeModelNode::setSymbolicName(const QString& symbolicName)
{
    // The comparison uses the field name held at this moment, so a caller that sets both has to
    // set the field name first. With the field name "Speed", the text "Speed" stores nothing and
    // the symbolic name follows later renames, while "Speed_1" is stored and stays.
    if (symbolicName == m_fieldName)
        m_symbolicName.clear();
    else
        m_symbolicName = symbolicName;
    TableCountsStamp::touch();
}

bool StructuredTypeModelNode::isStringType(const UaNodeId& dataType)
{
    const RoDidiNode* type = findNode(dataType);
    return type
           && (type->isSubtypeOf(UaNodeId(StandardNodeIds::String, 0), true)
               || type->isSubtypeOf(UaNodeId(StandardNodeIds::ByteString, 0), true));
}

// Columns 0, 1 and 4 get their text here; the other value columns are filled by setEditorData. The
// widget class chosen here must fit the casts in setEditorData and setModelData, since a failed
// cast there skips the column without a message.
QWidget* StructuredTypeModelNode::editor(int column, QWidget* parent)
{
    switch (column) {
    case 0: return new QLineEdit(m_fieldName, parent);
    case 1: return new QLineEdit(symbolicName(), parent);
    case 2: {
        auto* chooser =
            new DialogWidgetTypeDoubleItalic(findNode(UaNodeId(StandardNodeIds::BaseDataType, 0)), nullptr, parent);
        chooser->setMaximumNamespaceIndex(m_namespaceIndex);
        return chooser;
    }
    case 4: return new QLineEdit(m_description, parent);
    case 6: return new DialogWidgetArrayDimensions(parent);
    case 7: return new QLineEdit(parent);
    case 3:
    case 5:
    case 8:
    case 9: return new QCheckBox(parent);
    default: return new QWidget(parent);
    }
}

void StructuredTypeModelNode::setEditorData(QWidget* editor, const QModelIndex& index)
{
    switch (index.column()) {
    case 2:
        if (auto* chooser = qobject_cast<DialogWidgetType*>(editor))
            chooser->setNodeId(m_dataType);
        break;
    case 3:
    case 5:
    case 8:
    case 9:
        if (auto* box = qobject_cast<QCheckBox*>(editor)) {
            const int column = index.column();
            box->setChecked(column == 3 ? m_isArray : column == 5 ? m_optional : column == 8 ? m_readable : m_writeable);
        }
        break;
    case 6:
        if (auto* dimensions = qobject_cast<DialogWidgetArrayDimensions*>(editor)) {
            dimensions->setMaximumDimensionCount(1);
            dimensions->setMinimumDimensionCount(1);
            dimensions->setArrayDimensions(m_arrayDimensions);
        }
        break;
    case 7:
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(QString::number(m_maxStringLength));
        break;
    default:
        break;
    }
}

// Stores the committed value if it differs from the one held, and notes in changed whether the
// document needs marking. An editor of an unexpected class leaves the value as it was. With a
// model of another class the value is still stored, but nothing is marked or announced.
void StructuredTypeModelNode::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index)
{
    StructuredTypeModel* table = structureModel(model);
    const auto* edit = qobject_cast<QLineEdit*>(editor);
    const auto* box = qobject_cast<QCheckBox*>(editor);
    bool changed = false;
    const auto storeFlag = [&](bool& flag) {
        if (box && box->isChecked() != flag) {
            flag = box->isChecked();
            changed = true;
        }
    };
    switch (index.column()) {
    case 0:
        if (edit && edit->text() != m_fieldName) {
            // The emptiness test has to come before the new name is stored. It lets the first
            // naming of the trailing row add its successor; for an emptied row further up,
            // rowActivated does nothing.
            if (m_fieldName.isEmpty() && table)
                table->rowActivated(index);
            setFieldName(edit->text());
            changed = true;
        }
        break;
    case 1:
        if (!edit)
            return;
        // The editor was opened with symbolicName(), so an untouched cell of a row without its own
        // symbolic name returns the field name and must not count as a change. An emptied text
        // also ends as no stored name, which brings the field name back.
        if (edit->text() == m_fieldName) {
            changed = !m_symbolicName.isEmpty();
            m_symbolicName.clear();
        } else if (edit->text() != m_symbolicName) {
            m_symbolicName = edit->text();
            changed = true;
        }
        // The branches above write the member directly and not through setSymbolicName, so the
        // name counts are invalidated here.
        TableCountsStamp::touch();
        break;
    case 2:
        if (auto* chooser = qobject_cast<DialogWidgetType*>(editor)) {
            const UaNodeId chosen = chooser->nodeId();
            // A type of a namespace above the structure's is not taken.
            if (!chosen.isNull() && chosen != m_dataType && chosen.namespaceIndex() <= m_namespaceIndex) {
                m_dataType = chosen;
                // The maximum length belongs to string types: going from String with length 40 to
                // Int32 resets it to 0, and column 7 can then no longer be edited.
                if (!isStringType(chosen))
                    m_maxStringLength = 0;
                changed = true;
            }
        }
        break;
    case 3:
        if (box && box->isChecked() != m_isArray) {
            m_isArray = box->isChecked();
            // Turning the flag on adds one dimension of 0, which in OPC UA stands for a length
            // that is not fixed. Turning it off drops the dimensions, so that a scalar keeps none.
            if (m_isArray)
                m_arrayDimensions.append(0);
            else
                m_arrayDimensions.clear();
            changed = true;
        }
        break;
    case 4:
        if (edit && edit->text() != m_description) {
            m_description = edit->text();
            changed = true;
        }
        break;
    case 5: storeFlag(m_optional); break;
    case 8: storeFlag(m_readable); break;
    case 9: storeFlag(m_writeable); break;
    case 6:
        if (const auto* dimensions = qobject_cast<DialogWidgetArrayDimensions*>(editor)) {
            const QList<quint32> value = dimensions->arrayDimensions();
            if (value != m_arrayDimensions) {
                m_arrayDimensions = value;
                changed = true;
            }
        }
        break;
    case 7:
        if (edit) {
            bool ok = false;
            const uint length = edit->text().toUInt(&ok);
            // Text that is not an unsigned number, such as an empty cell or "-1", leaves ok false
            // and the former length in place.
            if (ok && length != m_maxStringLength) {
                m_maxStringLength = length;
                changed = true;
            }
        }
        break;
    default:
        return;
    }
    if (changed && table) {
        table->setModified(true);
        // The whole table is announced because a renamed field can set or lift the duplicate mark
        // in other rows. The count is read at this point so that a row added by rowActivated is
        // included.
        const int count = table->childCount();
        emit table->dataChanged(table->index(0, 0, table->rootIndex()),
                                table->index(count - 1, table->columnCount() - 1, table->rootIndex()));
    }
}

// Derives what a cell permits from the row's content and position. With n = 4, rows 0 to 2 are
// fields and row 3 is the trailing one: column 10 is enabled for rows 1 and 2, column 11 for rows
// 0 and 1, columns 12 and 13 for rows 0 to 2.
Qt::ItemFlags StructuredTypeModelNode::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags editable = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    const Qt::ItemFlags selectable = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const AbstractModelNode* parent = parentNode();
    const int n = parent ? parent->childCount() : 1;
    const int r = row();
    switch (index.column()) {
    case 0: return editable;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 8:
    case 9: return m_fieldName.isEmpty() ? selectable : editable;
    case 6: return m_isArray ? editable : Qt::ItemFlags(Qt::ItemIsSelectable);
    case 7: return isStringType(m_dataType) ? editable : Qt::ItemFlags(Qt::ItemIsSelectable);
    case 10: return 0 < r && r < n - 1 ? Qt::ItemIsEnabled : Qt::ItemFlags();
    case 11: return r < n - 2 ? Qt::ItemIsEnabled : Qt::ItemFlags();
    case 12:
    case 13: return r < n - 1 ? Qt::ItemIsEnabled : Qt::ItemFlags();
    case 14: return selectable;
    default: return Qt::ItemFlags();
    }
}

AbstractModelNode* StructuredTypeModelNode::clone(const QString& name)
{
    auto* copy = new StructuredTypeModelNode(m_namespaceIndex);
    // No symbolic name is copied, so that of the copy follows its new field name and does not
    // repeat the source's.
    copy->setFieldName(name);
    copy->m_dataType = m_dataType;
    copy->m_isArray = m_isArray;
    copy->m_readable = m_readable;
    copy->m_writeable = m_writeable;
    copy->m_optional = m_optional;
    copy->m_arrayDimensions = m_arrayDimensions;
    copy->m_maxStringLength = m_maxStringLength;
    return copy;
}

// Steps through nextName until it meets a field name that no sibling has; the row's own name
// counts as taken. A nameless row gives an empty string.
QString StructuredTypeModelNode::uniqueName()
{
    if (m_fieldName.isEmpty())
        return QString();
    QSet<QString> taken;
    if (const AbstractModelNode* parent = parentNode()) {
        for (const AbstractModelNode* sibling : parent->children())
            taken.insert(static_cast<const StructuredTypeModelNode*>(sibling)->fieldName());
    }
    QString candidate = nextName(m_fieldName);
    while (taken.contains(candidate))
        candidate = nextName(candidate);
    return candidate;
}

// --- the table ----------------------------------------------------------------------

StructuredTypeModel::StructuredTypeModel(quint16 namespaceIndex, QObject* parent)
    : AbstractNodeDocumentModel(parent), m_namespaceIndex(namespaceIndex)
{
    root()->appendChild(new StructuredTypeModelNode(namespaceIndex));
}

int StructuredTypeModel::columnCount(const QModelIndex&) const
{
    return 15;
}

QVariant StructuredTypeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0: return tr("DisplayName");
    case 1: return tr("SymbolicName");
    case 2: return tr("Type");
    case 3: return tr("IsArray");
    case 4: return tr("Description");
    case 5: return tr("Optional");
    case 6: return tr("ArrayDimensions");
    case 7: return tr("MaxStringLength");
    case 8: return m_readWriteColumns ? QVariant(tr("Readable")) : QVariant();
    case 9: return m_readWriteColumns ? QVariant(tr("Writeable")) : QVariant();
    default: return QVariant();
    }
}

void StructuredTypeModel::refreshCounts() const
{
    // isStale records the new stamp when it returns true, so the recount has to follow at once;
    // leaving in between would make old counts pass as current. The stamp is shared by the tables,
    // so a change elsewhere costs an extra recount here but gives no wrong result.
    if (!m_counts.isStale(root()->childCount()))
        return;
    m_symbolicNameCounts.clear();
    for (const AbstractModelNode* child : root()->children())
        ++m_symbolicNameCounts[static_cast<const StructuredTypeModelNode*>(child)->symbolicName()];
}

// Returns the first finding in the order invalid, inherited, duplicate, so a name that is both
// inherited and repeated shows as inherited. The symbolic name is judged, which is the field name
// unless another one is stored.
int StructuredTypeModel::fieldNameCheck(const StructuredTypeModelNode* row) const
{
    if (!row)
        return NameFine;
    const QString symbolic = row->symbolicName();
    if (!row->fieldName().isEmpty() && m_validator.check(symbolic) != SymbolicNameValidator::Valid)
        return NameInvalid;
    if (m_supertypeNameSet.contains(symbolic))
        return NameInherited;
    refreshCounts();
    // The row itself is in the counts, so 1 is normal and 2 means that another row shares the
    // name: a field "A" and a field "B" with the symbolic name "A" are both reported.
    if (m_symbolicNameCounts.value(symbolic) >= 2)
        return NameDuplicate;
    return NameFine;
}

QVariant StructuredTypeModel::data(const QModelIndex& index, int role) const
{
    const AbstractModelNode* item = itemFromIndex(index);
    if (!item || item == root())
        return QVariant();
    const auto* row = static_cast<const StructuredTypeModelNode*>(item);
    const int column = index.column();
    const bool field = !row->fieldName().isEmpty();
    switch (role) {
    case Qt::DisplayRole:
        if (column == 0)
            return field ? row->fieldName() : tr("< Add Name >");
        if (column == 6)
            return row->arrayDimensions().isEmpty() ? QVariant()
                                                    : QVariant(DialogWidgetArrayDimensions::textOf(row->arrayDimensions()));
        if (!field)
            return QVariant();
        switch (column) {
        case 1: return row->symbolicName();
        case 2: {
            const RoDidiNode* type = findNode(row->dataType());
            return type ? type->displayName().text() : QStringLiteral("NULL");
        }
        case 3: return boolText(row->isArray());
        case 4: return row->description();
        case 5: return boolText(row->isOptional());
        case 7: return QString::number(row->maxStringLength());
        case 8: return m_readWriteColumns ? QVariant(boolText(row->isReadable())) : QVariant();
        case 9: return m_readWriteColumns ? QVariant(boolText(row->isWriteable())) : QVariant();
        default: return QVariant();
        }
    case Qt::DecorationRole:
        if (column < 10 || column > 13 || isLastRow(row))
            return QVariant();
        return rowIcon(column - 10);
    case Qt::ToolTipRole:
        if (column != 1)
            return QVariant();
        switch (fieldNameCheck(row)) {
        case NameInvalid: return QStringLiteral("The field name is not valid. The generated code is unpredictable.");
        case NameDuplicate: return QStringLiteral("This field name exists multiple times");
        case NameInherited: return QStringLiteral("This field name already occurs in a supertype.");
        default: return QVariant();
        }
    case Qt::ForegroundRole:
        return column == 1 && fieldNameCheck(row) != NameFine ? QVariant(QBrush(Qt::red)) : QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags StructuredTypeModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = AbstractNodeDocumentModel::flags(index);
    if (!m_readWriteColumns && (index.column() == 8 || index.column() == 9))
        result &= ~Qt::ItemFlags(Qt::ItemIsEditable);
    return result;
}

void StructuredTypeModel::setModified(bool modified)
{
    AbstractNodeDocumentModel::setModified(modified);
    emit sigModified();
}

void StructuredTypeModel::rowActivated(const QModelIndex& index)
{
    AbstractModelNode* activated = itemFromIndex(index);
    AbstractModelNode* parentItem = activated ? activated->parentNode() : nullptr;
    // Without the last-row test, naming an emptied row in the middle would add a second nameless
    // row.
    if (!parentItem || !isLastRow(activated))
        return;
    insertNode(new StructuredTypeModelNode(m_namespaceIndex), indexOfItem(parentItem), -1);
}

void StructuredTypeModel::setReadWriteColumns(bool on)
{
    m_readWriteColumns = on;
    emit headerDataChanged(Qt::Horizontal, 8, 9);
    const int count = childCount();
    if (count > 0)
        emit dataChanged(index(0, 8, rootIndex()), index(count - 1, 9, rootIndex()));
}

void StructuredTypeModel::setNamespaceIndex(quint16 namespaceIndex)
{
    // The model's own copy serves rows added later; the existing rows need the index too, as the
    // limit for their type choice. Data types already set are not checked against the new limit.
    m_namespaceIndex = namespaceIndex;
    for (StructuredTypeModelNode* row : rows())
        row->setNamespaceIndex(namespaceIndex);
}

void StructuredTypeModel::setSupertypeFieldNames(const QStringList& names)
{
    m_supertypeFieldNames = names;
    m_supertypeNameSet = QSet<QString>(names.begin(), names.end());
}

// For a structure S, a field of type S or of a subtype of S is caught by the first test, and a
// field of type T, where T embeds S, by the second. The search ends at the first finding, so later
// fields are not reported.
bool StructuredTypeModel::hasRecursiveField(const UaNodeId& structure) const
{
    const QList<UaNodeId> list = RoDidiNode::subtypeIds(structure, true);
    const QSet<UaNodeId> self(list.begin(), list.end());
    for (const StructuredTypeModelNode* row : rows()) {
        // An emptied row is no field; arrays and optional fields may be empty.
        if (row->fieldName().isEmpty() || row->isArray() || row->isOptional())
            continue;
        const UaNodeId type = row->dataType();
        if (self.contains(type)) {
            tracePrint(tr("Field %1 has invalid data type. The DataType of the field is ").arg(row->fieldName()), 0);
            tracePrintLine(type == structure ? tr("the DataType of the structure.") : tr("a subtype of the structure"),
                           0);
            return true;
        }
        const auto* dataType = dynamic_cast<const UaDataType*>(findNode(type));
        if (!dataType || !dataType->isStructure() || !dataType->definition())
            continue;
        for (const UaNodeId& embedded : dataType->embeddedStructureTypes()) {
            if (self.contains(embedded)) {
                tracePrintLine(tr("Field %1 has invalid data type. DataType of field %1 is a structured DataType having "
                                  "a field that contains the DataType of the structure.")
                                   .arg(row->fieldName()),
                               0);
                return true;
            }
        }
    }
    return false;
}

void StructuredTypeModel::moveRowUp(const QModelIndex& index)
{
    AbstractModelNode* item = itemFromIndex(index);
    if (!item || item->parentNode() != root())
        return;
    const int r = item->row();
    // The trailing row stays last.
    if (r < root()->childCount() - 1)
        moveRootChildUp(r);
}

void StructuredTypeModel::moveRowDown(const QModelIndex& index)
{
    AbstractModelNode* item = itemFromIndex(index);
    if (!item || item->parentNode() != root())
        return;
    const int r = item->row();
    // Moving row r down is done by moving row r + 1 up. The bound keeps r + 1 off the trailing
    // row: with 4 rows, rows 0 and 1 can go down, while row 2 is the last field and stays.
    if (r >= 0 && r < root()->childCount() - 2)
        moveRootChildUp(r + 1);
}
