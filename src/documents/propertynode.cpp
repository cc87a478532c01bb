/*
 * Shows one attribute of a child row or method argument as a name and a text, and edits it in
 * place. The kind fixed at construction decides which stored member is in use, how it is turned
 * into text, which editor opens and which setter of the owner receives the result. An edit runs
 * through editor, setEditorData and setModelData; the last updates this row, passes the value to
 * the owning ModelNode or ArgumentNode and marks the document modified. The owner is found through
 * the parent on each call, so a row without one only keeps its own copy. Whether a row can be
 * edited combines model locking, the owner's state and the parent's flags.
 */
#include "documents/propertynode.h"

#include "core/model/attributetexts.h"
#include "core/model/datatypehelpers.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaextensionobject.h"
#include "documents/argumentnode.h"
#include "documents/modelnode.h"
#include "documents/nodedocumentmodel.h"
#include "project/modellocking.h"
#include "widgets/fields/dialogwidgetmask.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "widgets/values/dialogwidgetvalue2.h"
#include "widgets/values/dialogwidgetvaluerank.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// The locale goes in front when there is one: "en" and "Pump" give "en; Pump", while an empty
// locale gives just "Pump".
QString localizedTextText(const UaLocalizedText& text)
{
    if (text.locale().isEmpty())
        return text.text();
    return text.locale() + QStringLiteral("; ") + text.text();
}

// Namespace 0 is left out of the text: index 2 with "Pump" gives "2; Pump", index 0 gives "Pump".
QString qualifiedNameText(const UaQualifiedName& name)
{
    if (name.namespaceIndex() == 0)
        return name.name();
    return QString::number(name.namespaceIndex()) + QStringLiteral("; ") + name.name();
}

// The text of a value under a child row: an enumeration value by name.
QString valueText(const UaValue& value, const ModelNode* owner)
{
    // A Null value has no number to look up, so even under an enumeration DataType it takes the
    // general form below.
    if (owner && value.valueType() != UaValue::Null && isEnumerationDataType(owner->dataType()))
        return QStringLiteral("%1:\n%2").arg(owner->dataTypeText(), enumValueText(owner->dataType(), value.toInt()));
    return value.typeName() + QLatin1Char('\n') + value.toDisplayString();
}

} // namespace

// The other constructors delegate here first, because setters such as setMask and setValueRank
// choose their text by m_kind.
PropertyNode::PropertyNode(PropertyNodeKind kind) : m_kind(kind)
{
    setItemName(kindName(kind));
}

// Propagation is off, so the text is shown without being written to a ModelNode.
PropertyNode::PropertyNode(PropertyNodeKind kind, const UaLocalizedText& text) : PropertyNode(kind)
{
    setLocalizedText(text, false);
}

PropertyNode::PropertyNode(PropertyNodeKind kind, const UaQualifiedName& name) : PropertyNode(kind)
{
    setQualifiedName(name, false);
}

// The argument's C++ type selects the constructor, and with it the member that is filled: quint32
// and quint8 are masks, quint16 is a namespace index and a plain int is a value rank. Pass a mask
// as quint32 or quint8, since an int literal would end up in m_valueRank.
PropertyNode::PropertyNode(PropertyNodeKind kind, quint32 mask) : PropertyNode(kind)
{
    setMask(mask);
}

PropertyNode::PropertyNode(PropertyNodeKind kind, quint16 namespaceIndex) : PropertyNode(kind)
{
    setNamespace(namespaceIndex);
}

PropertyNode::PropertyNode(PropertyNodeKind kind, quint8 accessLevel) : PropertyNode(kind)
{
    setMask(accessLevel);
}

PropertyNode::PropertyNode(PropertyNodeKind kind, int valueRank) : PropertyNode(kind)
{
    setValueRank(valueRank);
}

PropertyNode::PropertyNode(PropertyNodeKind kind, double interval) : PropertyNode(kind)
{
    setInterval(interval);
}

PropertyNode::PropertyNode(PropertyNodeKind kind, const UaNodeId& id) : PropertyNode(kind)
{
    m_nodeId = id;
    setText(displayNameOf(id));
}

PropertyNode::PropertyNode(PropertyNodeKind kind, bool flag) : PropertyNode(kind)
{
    setBool(flag);
}

// Needs a real QString: a bare string literal would pick the bool constructor, because the
// language prefers the pointer-to-bool conversion to a user-defined one.
PropertyNode::PropertyNode(PropertyNodeKind kind, const QString& text) : PropertyNode(kind)
{
    setText(text);
}

// Only stores the value. Its text is made by setValue once the row has a ModelNode parent, whose
// DataType decides whether an enumeration name is shown.
PropertyNode::PropertyNode(PropertyNodeKind kind, const UaValue& value) : PropertyNode(kind)
{
    m_value = value;
}

PropertyNode::PropertyNode(PropertyNodeKind kind, const QList<quint32>& dimensions) : PropertyNode(kind)
{
    setArrayDimensions(dimensions, false);
}

// Without a default branch a compiler can warn when a new kind is not named here; a value outside
// the enumeration gives an empty string.
QString PropertyNode::kindName(PropertyNodeKind kind)
{
    switch (kind) {
    case PropertyNodeKind::NamespaceIndex: return QStringLiteral("NamespaceIndex");
    case PropertyNodeKind::DisplayName: return QStringLiteral("DisplayName");
    case PropertyNodeKind::BrowseName: return QStringLiteral("BrowseName");
    case PropertyNodeKind::Description: return QStringLiteral("Description");
    case PropertyNodeKind::WriteMask: return QStringLiteral("WriteMask");
    case PropertyNodeKind::TypeDefinition: return QStringLiteral("TypeDefinition");
    case PropertyNodeKind::ModellingRule: return QStringLiteral("ModellingRule");
    case PropertyNodeKind::EventNotifier: return QStringLiteral("EventNotifier");
    case PropertyNodeKind::IsAbstract: return QStringLiteral("IsAbstract");
    case PropertyNodeKind::DataType: return QStringLiteral("DataType");
    case PropertyNodeKind::ValueRank: return QStringLiteral("ValueRank");
    case PropertyNodeKind::ArrayDimensions: return QStringLiteral("ArrayDimensions");
    case PropertyNodeKind::AccessLevel: return QStringLiteral("AccessLevel");
    case PropertyNodeKind::AccessLevelEx: return QStringLiteral("AccessLevelEx");
    case PropertyNodeKind::MinimumSamplingInterval: return QStringLiteral("MinimumSamplingInterval");
    case PropertyNodeKind::IsHistorizing: return QStringLiteral("IsHistorizing");
    case PropertyNodeKind::Executable: return QStringLiteral("Executable");
    case PropertyNodeKind::Symmetric: return QStringLiteral("Symmetric");
    case PropertyNodeKind::InverseName: return QStringLiteral("InverseName");
    case PropertyNodeKind::ContainsNoLoops: return QStringLiteral("ContainsNoLoops");
    case PropertyNodeKind::Name: return QStringLiteral("Name");
    case PropertyNodeKind::ReferenceType: return QStringLiteral("ReferenceType");
    case PropertyNodeKind::Value: return QStringLiteral("Value");
    }
    return QString();
}

// Null when there is no parent or the parent is not a ModelNode, as for the attribute rows of a
// method argument, so callers have to check it.
ModelNode* PropertyNode::ownerRow() const
{
    return dynamic_cast<ModelNode*>(parentNode());
}

ArgumentNode* PropertyNode::ownerArgument() const
{
    return dynamic_cast<ArgumentNode*>(parentNode());
}

void PropertyNode::setLocalizedText(const UaLocalizedText& text, bool propagate)
{
    m_localizedText = text;
    setText(localizedTextText(text));
    // An argument takes the text as its description whatever the propagate flag says; the flag
    // only governs writing to a ModelNode.
    if (ArgumentNode* argument = ownerArgument()) {
        argument->setDescription(text);
        return;
    }
    ModelNode* owner = ownerRow();
    if (!owner || !propagate)
        return;
    switch (m_kind) {
    case PropertyNodeKind::DisplayName:
        owner->setDisplayName(text);
        break;
    case PropertyNodeKind::Description:
        owner->setDescription(text);
        break;
    case PropertyNodeKind::InverseName:
        owner->setInverseName(text);
        break;
    default:
        break;
    }
}

void PropertyNode::setQualifiedName(const UaQualifiedName& name, bool propagate)
{
    m_qualifiedName = name;
    setText(qualifiedNameText(name));
    // Only a BrowseName row passes its name on; a row of another kind just keeps and shows it.
    if (!propagate || m_kind != PropertyNodeKind::BrowseName)
        return;
    if (ModelNode* owner = ownerRow())
        owner->setBrowseName(name);
}

// Stores the mask and renders it by kind, without telling the owner; setModelData does that after
// an edit. EventNotifier and AccessLevel texts look at the low eight bits only, so an AccessLevel
// of 0x103 reads like 0x03, whereas WriteMask and AccessLevelEx use the whole number.
void PropertyNode::setMask(quint32 mask)
{
    m_number = mask;
    switch (m_kind) {
    case PropertyNodeKind::WriteMask:
        setText(QString::number(mask));
        break;
    case PropertyNodeKind::EventNotifier:
        setText(eventNotifierText(quint8(mask)));
        break;
    case PropertyNodeKind::AccessLevel:
        setText(accessLevelText(quint8(mask)));
        break;
    case PropertyNodeKind::AccessLevelEx:
        setText(accessLevelExText(mask));
        break;
    default:
        break;
    }
}

void PropertyNode::setNamespace(quint16 namespaceIndex)
{
    // Shares m_number with the masks; the kind tells which meaning applies.
    m_number = namespaceIndex;
    setText(QString::number(namespaceIndex));
}

void PropertyNode::setValueRank(int valueRank)
{
    m_valueRank = valueRank;
    setText(m_kind == PropertyNodeKind::ValueRank ? valueRankText(valueRank) : QString::number(valueRank));
}

void PropertyNode::setInterval(double interval)
{
    m_interval = interval;
    // The text has at most six significant digits, so 1234567 is shown as "1.23457e+06" while
    // m_interval keeps the full number.
    setText(QString::number(interval, 'g', 6));
}

void PropertyNode::setBool(bool flag)
{
    m_flag = flag;
    setText(flag ? QStringLiteral("true") : QStringLiteral("false"));
}

// The receiver depends on the kind: a DataType goes to an owning argument only, a ReferenceType to
// an owning ModelNode only. For other kinds the id and its display name change in this row alone.
void PropertyNode::setNodeId(const UaNodeId& id, bool propagate)
{
    m_nodeId = id;
    setText(displayNameOf(id));
    if (!propagate)
        return;
    if (m_kind == PropertyNodeKind::DataType) {
        if (ArgumentNode* argument = ownerArgument())
            argument->setDataType(id);
    } else if (m_kind == PropertyNodeKind::ReferenceType) {
        if (ModelNode* owner = ownerRow())
            owner->setReferenceType(id);
    }
}

void PropertyNode::setValue(const UaValue& value, bool propagate)
{
    // The value is kept even without a ModelNode parent, but the text is then left as it was and
    // nothing is passed on.
    m_value = value;
    ModelNode* owner = ownerRow();
    if (!owner)
        return;
    setText(valueText(value, owner));
    if (propagate)
        owner->setValue(value);
}

void PropertyNode::setArrayDimensions(const QList<quint32>& dimensions, bool propagate)
{
    m_arrayDimensions = dimensions;
    setItemName(kindName(PropertyNodeKind::ArrayDimensions));
    setText(DialogWidgetArrayDimensions::textOf(dimensions));
    // Only a ModelNode receives the dimensions from here; for an argument, setModelData writes
    // them itself.
    if (!propagate || m_kind != PropertyNodeKind::ArrayDimensions)
        return;
    if (ModelNode* owner = ownerRow())
        owner->setArrayDimensions(dimensions);
}

// Null when the view works on another kind of model; setModelData then neither marks a document
// nor looks for an existing child of the same name.
NodeDocumentModel* PropertyNode::childTable(QAbstractItemModel* model)
{
    return qobject_cast<NodeDocumentModel*>(model);
}

// Makes the editor for the value column, or returns null where this row offers none, as for
// TypeDefinition, ModellingRule, DataType and Name. Some widgets get their current content from
// the constructor and others only from setEditorData, so a new kind needs its content supplied in
// one of the two.
QWidget* PropertyNode::editor(int column, QWidget* parent)
{
    if (column != 1)
        return nullptr;
    switch (m_kind) {
    case PropertyNodeKind::NamespaceIndex:
        return new DialogWidgetNamespace(parent);
    case PropertyNodeKind::DisplayName:
    case PropertyNodeKind::Description:
    case PropertyNodeKind::InverseName:
        return new DialogWidgetLocalizedText(parent);
    case PropertyNodeKind::BrowseName:
        return new DialogWidgetQualifiedName(parent);
    case PropertyNodeKind::WriteMask:
        // The four mask editors take the current number here, which is why setEditorData has no
        // case for them.
        return new DialogWidgetWriteMask(m_number, parent);
    case PropertyNodeKind::EventNotifier:
        return new DialogWidgetEventNotifier(m_number, parent);
    case PropertyNodeKind::AccessLevel:
        return new DialogWidgetAccessLevel(m_number, parent);
    case PropertyNodeKind::AccessLevelEx:
        return new DialogWidgetAccessLevelEx(m_number, parent);
    case PropertyNodeKind::IsAbstract:
    case PropertyNodeKind::IsHistorizing:
    case PropertyNodeKind::Executable:
    case PropertyNodeKind::Symmetric:
    case PropertyNodeKind::ContainsNoLoops:
        return new QCheckBox(parent);
    case PropertyNodeKind::ValueRank:
        return new DialogWidgetValueRank(parent);
    case PropertyNodeKind::ArrayDimensions:
        return new DialogWidgetArrayDimensions(m_arrayDimensions, parent);
    case PropertyNodeKind::MinimumSamplingInterval:
        return new QLineEdit(parent);
    // The reference types on offer follow the owner's class. Objects and Methods choose below
    // HasComponent or Organizes; a Variable starts at Aggregates instead, which also covers
    // HasProperty. Other classes, and a row without a ModelNode, get no editor.
    case PropertyNodeKind::ReferenceType: {
        const ModelNode* owner = ownerRow();
        const int nodeClass = owner ? owner->nodeClass() : 0;
        if (nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Method)
            return new DialogWidgetTypeDoubleRoot(findNode(ns0(StandardNodeIds::HasComponent)),
                                                  findNode(ns0(StandardNodeIds::Organizes)), parent);
        if (nodeClass == RoDidiNode::Variable)
            return new DialogWidgetTypeDoubleRoot(findNode(ns0(StandardNodeIds::Aggregates)),
                                                  findNode(ns0(StandardNodeIds::Organizes)), parent);
        return nullptr;
    }
    // The value widget is built for a DataType and a ValueRank, and both come from the ModelNode,
    // so there is no editor without one.
    case PropertyNodeKind::Value: {
        const ModelNode* owner = ownerRow();
        if (!owner)
            return nullptr;
        return new DialogWidgetValue2(owner->dataType(), owner->valueRank(), parent);
    }
    default:
        return nullptr;
    }
}

// Fills the editor made by editor() from this row's stored members. Each case casts to the widget
// of its kind, so an editor of another class is left untouched.
void PropertyNode::setEditorData(QWidget* editor, const QModelIndex& index)
{
    if (!editor || index.column() != 1)
        return;
    const ModelNode* owner = ownerRow();
    // Without a ModelNode the limit is the largest quint16, which shuts out no namespace index.
    const quint16 ownerNamespace = owner ? owner->namespaceIndex() : 0xffff;
    switch (m_kind) {
    case PropertyNodeKind::NamespaceIndex:
        if (auto* field = qobject_cast<DialogWidgetNamespace*>(editor)) {
            field->setNamespaceIndex(quint16(m_number));
            if (owner)
                field->setMinimumNamespaceIndex(owner->minimumNamespaceIndex());
        }
        break;
    case PropertyNodeKind::DisplayName:
    case PropertyNodeKind::Description:
    case PropertyNodeKind::InverseName:
        if (auto* field = qobject_cast<DialogWidgetLocalizedText*>(editor))
            field->setLocalizedText(m_localizedText);
        break;
    case PropertyNodeKind::BrowseName:
        if (auto* field = qobject_cast<DialogWidgetQualifiedName*>(editor)) {
            field->setQualifiedName(m_qualifiedName);
            if (owner) {
                field->setMaximumNamespaceIndex(ownerNamespace);
                // Again, so that the selection survives the narrowed list.
                field->setQualifiedName(m_qualifiedName);
            }
        }
        break;
    case PropertyNodeKind::IsAbstract:
    case PropertyNodeKind::IsHistorizing:
    case PropertyNodeKind::Executable:
    case PropertyNodeKind::Symmetric:
    case PropertyNodeKind::ContainsNoLoops:
        if (auto* box = qobject_cast<QCheckBox*>(editor))
            box->setChecked(m_flag);
        break;
    case PropertyNodeKind::ValueRank:
        if (auto* field = qobject_cast<DialogWidgetValueRank*>(editor))
            field->setValueRank(m_valueRank);
        break;
    case PropertyNodeKind::MinimumSamplingInterval:
        if (auto* field = qobject_cast<QLineEdit*>(editor))
            field->setText(text());
        break;
    case PropertyNodeKind::ArrayDimensions:
        if (auto* field = qobject_cast<DialogWidgetArrayDimensions*>(editor)) {
            // The dimensions themselves went in through the constructor. What is added here is the
            // length of a held array as a single dimension, so a value of five elements gives {5};
            // a scalar value adds nothing.
            if (owner && owner->value().arrayType() == UaValue::Array)
                field->setValueDimensions({quint32(owner->value().arrayLength())});
        }
        break;
    case PropertyNodeKind::ReferenceType:
        if (auto* field = qobject_cast<DialogWidgetType*>(editor)) {
            field->setNodeId(m_nodeId);
            field->setMaximumNamespaceIndex(ownerNamespace);
        }
        break;
    case PropertyNodeKind::Value:
        if (auto* field = qobject_cast<DialogWidgetValue2*>(editor)) {
            field->setValue(m_value);
            field->setMaximumNamespaceIndex(ownerNamespace);
        }
        break;
    default:
        break;
    }
}

// Takes the edit back in a fixed pattern: read the widget, update this row, then the owner, and
// mark the document. Most kinds compare with the stored value first, so closing an editor without
// a change does not make the document modified. NamespaceIndex, ArrayDimensions and Value skip
// that comparison and mark it on every commit.
void PropertyNode::setModelData(QWidget* editor, QAbstractItemModel* itemModel, const QModelIndex& index)
{
    NodeDocumentModel* model = childTable(itemModel);
    if (!editor || index.column() != 1)
        return;
    // The model can be null here, in which case the edit is still applied but no document is
    // marked.
    const auto mark = [model] {
        if (model)
            model->setModified(true);
    };
    ModelNode* owner = ownerRow();
    switch (m_kind) {
    case PropertyNodeKind::NamespaceIndex:
        if (auto* field = qobject_cast<DialogWidgetNamespace*>(editor)) {
            setNamespace(field->namespaceIndex());
            mark();
            if (owner)
                owner->setNamespaceIndex(field->namespaceIndex());
        }
        break;
    case PropertyNodeKind::DisplayName:
    case PropertyNodeKind::Description:
    case PropertyNodeKind::InverseName:
        if (auto* field = qobject_cast<DialogWidgetLocalizedText*>(editor)) {
            const UaLocalizedText edited = field->localizedText();
            if (edited != m_localizedText) {
                setLocalizedText(edited, true);
                mark();
            }
        }
        break;
    case PropertyNodeKind::BrowseName:
        if (auto* field = qobject_cast<DialogWidgetQualifiedName*>(editor)) {
            const UaQualifiedName edited = field->qualifiedName();
            if (edited == m_qualifiedName)
                break;
            // The new name is written to the owner before the check below, so a clash is resolved
            // by renaming a row that already carries it.
            setQualifiedName(edited, true);
            mark();
            // A name the document's node already has a child of: the row
            // takes the next free name, keeping the DisplayName it had.
            if (owner && model && model->findExistingChild(edited)) {
                // Has to be read before setName, which can change the DisplayName together with
                // the BrowseName.
                const UaLocalizedText kept = owner->displayName();
                owner->setName(edited.name(), model);
                // Going through the attribute row, if there is one, restores its shown text as
                // well as the owner's DisplayName; otherwise the owner is set directly.
                if (PropertyNode* row = owner->attributeRow(PropertyNodeKind::DisplayName))
                    row->setLocalizedText(kept, true);
                else
                    owner->setDisplayName(kept);
            }
        }
        break;
    case PropertyNodeKind::WriteMask:
    case PropertyNodeKind::EventNotifier:
    case PropertyNodeKind::AccessLevel:
    case PropertyNodeKind::AccessLevelEx:
        // One base class serves all four mask editors, so a single branch reads them and the kind
        // only picks the owner's setter.
        if (auto* field = qobject_cast<DialogWidgetMask*>(editor)) {
            if (field->mask() == m_number)
                break;
            // Comes before the owner's setters because they are given m_number, which must already
            // hold the new mask. AccessLevel is cut to one byte on the way, while AccessLevelEx is
            // passed on whole.
            setMask(field->mask());
            if (owner) {
                if (m_kind == PropertyNodeKind::WriteMask)
                    owner->setWriteMask(m_number);
                else if (m_kind == PropertyNodeKind::EventNotifier)
                    owner->setEventNotifier(m_number);
                else if (m_kind == PropertyNodeKind::AccessLevel)
                    owner->setAccessLevel(quint8(m_number));
                else
                    owner->setAccessLevelEx(m_number);
            }
            mark();
        }
        break;
    case PropertyNodeKind::IsAbstract:
    case PropertyNodeKind::IsHistorizing:
    case PropertyNodeKind::Executable:
    case PropertyNodeKind::Symmetric:
    case PropertyNodeKind::ContainsNoLoops:
        if (auto* box = qobject_cast<QCheckBox*>(editor)) {
            if (box->isChecked() == m_flag)
                break;
            // Updates m_flag first, since the setters below pass that member on.
            setBool(box->isChecked());
            if (owner) {
                if (m_kind == PropertyNodeKind::IsAbstract)
                    owner->setAbstract(m_flag);
                else if (m_kind == PropertyNodeKind::IsHistorizing)
                    owner->setHistorizing(m_flag);
                else if (m_kind == PropertyNodeKind::Executable)
                    owner->setExecutable(m_flag);
                else if (m_kind == PropertyNodeKind::Symmetric)
                    owner->setSymmetric(m_flag);
                else
                    owner->setContainsNoLoops(m_flag);
            }
            mark();
        }
        break;
    case PropertyNodeKind::ValueRank:
        if (auto* field = qobject_cast<DialogWidgetValueRank*>(editor)) {
            const int rank = field->valueRank();
            if (rank == m_valueRank)
                break;
            setValueRank(rank);
            // Rank rows occur under child rows and under arguments, so whichever owner is present
            // gets the new rank.
            if (owner)
                owner->setValueRank(rank);
            else if (ArgumentNode* argument = ownerArgument())
                argument->setValueRank(rank);
            mark();
        }
        break;
    case PropertyNodeKind::ArrayDimensions:
        if (auto* field = qobject_cast<DialogWidgetArrayDimensions*>(editor)) {
            const QList<quint32> dimensions = field->arrayDimensions();
            setArrayDimensions(dimensions, true);
            mark();
            if (owner)
                owner->setArrayDimensions(dimensions);
            else if (ArgumentNode* argument = ownerArgument())
                argument->setArrayDimensions(dimensions);
        }
        break;
    case PropertyNodeKind::MinimumSamplingInterval:
        if (auto* field = qobject_cast<QLineEdit*>(editor)) {
            bool ok = false;
            const double interval = field->text().toDouble(&ok);
            if (!ok || interval == m_interval)
                break;
            setInterval(interval);
            if (owner)
                owner->setMinimumSamplingInterval(interval);
            mark();
        }
        break;
    case PropertyNodeKind::ReferenceType:
        if (auto* field = qobject_cast<DialogWidgetType*>(editor)) {
            const UaNodeId chosen = field->nodeId();
            // A null id means that no type was chosen, and the present reference type is kept.
            if (chosen != m_nodeId && !chosen.isNull()) {
                setNodeId(chosen, true);
                mark();
            }
        }
        break;
    case PropertyNodeKind::Value:
        if (auto* field = qobject_cast<DialogWidgetValue2*>(editor)) {
            // Runs first so that m_value already holds the new value when its length is compared
            // with the declared dimensions below.
            setValue(field->value(), true);
            if (owner) {
                const QList<quint32> declared = owner->arrayDimensions();
                // Starts as true, so an empty list counts as all zero and, like {0, 0}, is left
                // alone.
                bool allZero = true;
                for (quint32 d : declared)
                    allZero = allZero && d == 0;
                // Zeros leave the lengths open; one fixed length that the
                // value fits keeps its place.
                if (!allZero) {
                    // A declared {10} stays for a value of four elements. A declared {3} is too
                    // short for five, and {2, 3} has more than one dimension, so both are replaced
                    // by the dimensions the editor reports.
                    const bool fits = declared.size() == 1 && declared.first() >= quint32(m_value.arrayLength());
                    if (!fits)
                        owner->setArrayDimensions(field->arrayDimensions());
                }
            }
            mark();
        }
        break;
    default:
        break;
    }
}

// Works out what the owner permits before the kind is considered. Rows under an argument, or
// without a ModelNode, are fully editable here; for the rest, locking decides on ItemIsEnabled and
// attributesEditable() on ItemIsEditable.
Qt::ItemFlags PropertyNode::baseMask() const
{
    if (ownerArgument())
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    const ModelNode* owner = ownerRow();
    if (!owner)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    Qt::ItemFlags mask = Qt::ItemIsEnabled;
    RoDidiNode* node = owner->node().data();
    ModelLocking* locking = ModelLocking::instance();
    // A row that stands for an existing node asks for the lock of that node; a row still to be
    // created has none, so the model of its namespace is asked. Where editing is locked
    // ItemIsEnabled is missing, and Qt views open no editor on such an item even if ItemIsEditable
    // is added below.
    if (node ? !locking->isEditable(node) : !locking->isModelEditable(owner->namespaceIndex()))
        mask = Qt::ItemFlags();
    if (owner->attributesEditable())
        mask |= Qt::ItemIsSelectable | Qt::ItemIsEditable;
    else
        mask |= Qt::ItemIsSelectable;
    return mask;
}

// Builds the flags in steps: baseMask gives the limit, the kind proposes its flags, and the end of
// the method cuts these down to the mask and to what the parent item allows.
Qt::ItemFlags PropertyNode::flags(const QModelIndex& index) const
{
    Qt::ItemFlags mask = baseMask();
    const ModelNode* owner = ownerRow();
    Qt::ItemFlags result;
    if (index.column() == 0) {
        // The name column is never selectable: the flag is absent here, and the later steps can
        // only remove flags.
        result = Qt::ItemIsEditable | Qt::ItemIsEnabled;
    } else {
        switch (m_kind) {
        case PropertyNodeKind::NamespaceIndex: {
            RoDidiNode* node = owner ? owner->node().data() : nullptr;
            ModelLocking* locking = ModelLocking::instance();
            // With no node yet, the lock is looked up for the index this row shows, not for the
            // owner's namespace.
            const bool editable = node ? locking->isEditable(node) : locking->isModelEditable(quint16(m_number));
            result = editable ? Qt::ItemIsEditable | Qt::ItemIsEnabled : Qt::ItemFlags();
            break;
        }
        case PropertyNodeKind::DisplayName:
        case PropertyNodeKind::BrowseName:
            // A selected child row may have its names changed even while its other attributes are
            // fixed. The mask itself must be widened, because flags added only to the result would
            // be removed again by the final intersection.
            if (owner && !owner->attributesEditable() && owner->selected())
                mask |= Qt::ItemIsSelectable | Qt::ItemIsEditable;
            result = mask | Qt::ItemIsSelectable | Qt::ItemIsEditable;
            break;
        case PropertyNodeKind::TypeDefinition:
        case PropertyNodeKind::ModellingRule:
        case PropertyNodeKind::DataType:
        case PropertyNodeKind::Name:
            result = mask | Qt::ItemIsEditable;
            break;
        case PropertyNodeKind::Value: {
            if (owner) {
                const RoDidiNode* dataType = findNode(owner->dataType());
                // An abstract DataType has no values of its own to enter. Clearing the mask drops
                // ItemIsEnabled, so views do not open an editor although the switch below may
                // still add ItemIsEditable.
                if (dataType && dataType->isAbstract())
                    mask = Qt::ItemFlags();
            }
            // Every branch of this switch returns, so the flags of a Value row do not pass through
            // the intersection with the parent's flags at the end.
            switch (m_value.valueType()) {
            case UaValue::DataValue:
            case UaValue::StatusCode:
            case UaValue::XmlElement:
            case UaValue::ExpandedNodeId:
            case UaValue::DiagnosticInfo:
            case UaValue::Variant:
                return mask | Qt::ItemIsSelectable;
            case UaValue::ExtensionObject: {
                const UaNodeId dataType = owner ? owner->dataType() : UaNodeId();
                const int body = m_value.toExtensionObject().bodyType();
                const bool editable = dataType == ns0(StandardNodeIds::EUInformation)
                                      || dataType == ns0(StandardNodeIds::Range)
                                      || body == UaExtensionObject::GenericValueBody
                                      || body == UaExtensionObject::UnionBody;
                return editable ? mask | Qt::ItemIsSelectable | Qt::ItemIsEditable : mask | Qt::ItemIsSelectable;
            }
            default:
                return mask | Qt::ItemIsSelectable | Qt::ItemIsEditable;
            }
        }
        default:
            result = mask | Qt::ItemIsSelectable | Qt::ItemIsEditable;
            break;
        }
    }
    // Takes back whatever a kind proposed beyond the mask, so no row that gets here is granted
    // more than the owner permits.
    result &= mask;
    // The parent item has its say last: a flag it lacks for its own index is also taken from this
    // row.
    if (AbstractModelNode* ownerItem = parentNode())
        result &= ownerItem->flags(index.parent());
    return result;
}

// Chooses the room for a Value editor by what the value holds; the other kinds use the default.
// The tests run from the specific to the general, and the last return serves plain values.
AbstractModelNode::EditorSpace PropertyNode::editorSpace() const
{
    if (m_kind != PropertyNodeKind::Value)
        return {};
    const ModelNode* owner = ownerRow();
    // An empty object stands in for values of other types so that bodyType() can be called; the
    // conditions below still check the value type before relying on it.
    const UaExtensionObject first = m_value.valueType() == UaValue::ExtensionObject ? m_value.toExtensionObject()
                                                                                     : UaExtensionObject();
    // A value that is still Null holds no body to inspect, so the owner's DataType decides. The
    // editor is built from that DataType too, and an empty EUInformation therefore needs the same
    // room as a filled one.
    const bool euNull = m_value.valueType() == UaValue::Null && owner
                        && owner->dataType() == ns0(StandardNodeIds::EUInformation);
    if ((m_value.valueType() == UaValue::ExtensionObject && first.bodyType() == UaExtensionObject::EUInformationBody)
        || euNull)
        return {60, 300};
    if (m_value.valueType() == UaValue::ExtensionObject
        && (first.bodyType() == UaExtensionObject::GenericValueBody
            || first.bodyType() == UaExtensionObject::UnionBody))
        return {200, 300};
    // Only an array of localized texts gets the extra room; a single one falls through to the last
    // return.
    if (m_value.valueType() == UaValue::LocalizedText && m_value.arrayType() == UaValue::Array)
        return {200, 0};
    return {20, 0};
}
