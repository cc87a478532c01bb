/*
 * Shapes the node form for DataTypes and carries the steps that adding and changing one have in
 * common. Encoding ids are read from three fields, combined with the namespace of the Namespace
 * field and checked one after another, and the first conflict ends the check with a warning. For
 * an existing DataType the registry is searched for users to limit the namespaces on offer. The
 * value table in m_childModel is edited by clicks and later written into a new DaEnumeration.
 * After an accepted Add, finishNewDataType resets the flags and marks the namespaces that were
 * touched.
 */
#include "documents/abstractdatatypedocument.h"

#include "core/model/datatypeencodings.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/symbolicnamevalidator.h"
#include "documents/datatypeattributes.h"
#include "documents/enumerateddatatypemodel.h"
#include "core/values/askuser.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaargument.h"
#include "widgets/fields/dialogwidgetmodellingrule.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeView>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// Whether the node uses the DataType: as its DataType, in an argument of
// its Argument value, or in a field of its structure or union definition.
bool usesDataType(const RoDidiNode* node, const UaNodeId& dataType)
{
    const int nodeClass = node->nodeClass();
    if (nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::VariableType) {
        // Just a direct match counts: a node that uses a subtype or supertype of the DataType is
        // not a user.
        if (node->dataType() == dataType)
            return true;
        // What remains are method arguments, which lie in the value of a Variable of type
        // Argument. A VariableType, another DataType or a null value has none to look at.
        if (nodeClass != RoDidiNode::Variable || node->dataType() != ns0(StandardNodeIds::Argument)
            || node->value().isNull())
            return false;
        const QList<UaExtensionObject> objects = ExtensionObjectValueAccess::extensionObjectsOf(node->value());
        // Rank -1 is a scalar, so exactly one object is expected; the size test also keeps first()
        // from being called on an empty list. Rank 1 is an array, where one matching argument is
        // enough, and other ranks count as no use.
        if (node->valueRank() == -1)
            return objects.size() == 1 && objects.first().toArgument().dataTypeId() == dataType;
        if (node->valueRank() == 1) {
            for (const UaExtensionObject& object : objects) {
                if (object.toArgument().dataTypeId() == dataType)
                    return true;
            }
        }
        return false;
    }
    if (nodeClass == RoDidiNode::DataType) {
        const auto* type = static_cast<const UaDataType*>(node);
        // The cast gives null for a DataType without a definition and for an enumeration, neither
        // of which has fields with a DataType.
        const auto* structure = dynamic_cast<const DaStructure*>(type->definition());
        if (!structure)
            return false;
        for (int i = 0; i < structure->childCount(); ++i) {
            if (structure->child(i)->dataTypeId() == dataType)
                return true;
        }
    }
    return false;
}

} // namespace

AbstractDataTypeDocument::AbstractDataTypeDocument(QWidget* parent) : AbstractNodeDocument(parent)
{
    NodeDocumentForm& f = m_form;
    for (QWidget* widget : std::initializer_list<QWidget*>{f.typeDefinitionLabel, f.typeDefinition, f.dataTypeLabel,
                                                           f.dataType, f.modellingRuleLabel, f.modellingRule,
                                                           f.overrideButton})
        widget->hide();
    f.nodeClass->setEnabled(false);
    showFieldsForNodeClass(RoDidiNode::DataType);
    f.nodeId->setIdentifierTypeEnabled(false);
    // Only HasSubtype and its subtypes lead from the supertype.
    f.reference->setRootNode(findNode(ns0(StandardNodeIds::HasSubtype)));
    // Cleared after the fields above are set up, so that this set-up does not leave a new document
    // marked as modified.
    setModified(false);
    f.referencesView->setEnabled(false);
}

void AbstractDataTypeDocument::sltNamespaceChanged(quint16 ns)
{
    AbstractNodeDocument::sltNamespaceChanged(ns);
    // The check takes the namespace passed in, because an identifier that was free in the old
    // namespace can belong to a node in the new one.
    clearTakenEncodingIds(ns);
}

void AbstractDataTypeDocument::setEncodingIdsVisible(bool visible)
{
    NodeDocumentForm& f = m_form;
    // Hiding a field does not empty it: encodingIds and both checks still read its value.
    for (QWidget* widget : std::initializer_list<QWidget*>{f.binaryEncodingLabel, f.binaryEncoding,
                                                           f.xmlEncodingLabel, f.xmlEncoding, f.jsonEncodingLabel,
                                                           f.jsonEncoding})
        widget->setVisible(visible);
}

void AbstractDataTypeDocument::setEncodingIds(const EncodingIds& ids)
{
    m_form.binaryEncoding->setNodeId(ids.binary());
    m_form.xmlEncoding->setNodeId(ids.xml());
    m_form.jsonEncoding->setNodeId(ids.json());
}

UaNodeId AbstractDataTypeDocument::encodingFieldId(const DialogWidgetNodeIdIdentifier* field) const
{
    // Asking with namespace 0 tests the identifier alone, so an empty field is recognised
    // whichever namespace is selected.
    if (field->nodeId(0).isNull())
        return UaNodeId();
    return field->nodeId(namespaceIndex());
}

UaNodeId AbstractDataTypeDocument::dataTypeFieldId() const
{
    if (m_form.nodeId->nodeId(0).isNull())
        return UaNodeId();
    return m_form.nodeId->nodeId(namespaceIndex());
}

EncodingIds AbstractDataTypeDocument::encodingIds() const
{
    return EncodingIds(encodingFieldId(m_form.binaryEncoding), encodingFieldId(m_form.xmlEncoding),
                       encodingFieldId(m_form.jsonEncoding));
}

void AbstractDataTypeDocument::clearTakenEncodingIds(quint16 ns)
{
    for (DialogWidgetNodeIdIdentifier* field : {m_form.binaryEncoding, m_form.xmlEncoding, m_form.jsonEncoding}) {
        // An empty field is passed over. A filled one loses its identifier if a node already has
        // it in namespace ns; identifiers that are still free stay as typed.
        if (!field->nodeId(0).isNull() && findNode(field->nodeId(ns)))
            field->clear();
    }
}

bool AbstractDataTypeDocument::refuse(DialogWidgetNodeIdIdentifier* field, const QString& title, const QString& text)
{
    // The focus moves to the field at fault before the message appears. The result is false in
    // every case, so a check can return this call directly.
    field->setFocus(Qt::OtherFocusReason);
    askUser(QuestionKind::Warning, title, text, AskButton::Ok);
    return false;
}

namespace {

// The texts of the encoding checks, by encoding (0 binary, 1 XML, 2 JSON).
QString encodingName(int which)
{
    // The order must match the fields and values arrays of the two checks, and the index must be
    // 0, 1 or 2, as it is used without a range test.
    static const char* const names[] = {"Binary", "XML", "JSON"};
    return QString::fromLatin1(names[which]);
}

QString existsTitle(int which)
{
    // These helpers are free functions, so tr is called through the class to keep the texts in its
    // translation context.
    return AbstractDataTypeDocument::tr("%1 Encoding Id exists").arg(encodingName(which));
}

QString equalTitle(int which, const QString& other)
{
    // For which 1 and the text of otherEncoding(0) the title reads "XML Encoding Id and Binary
    // Encoding Id are equal".
    return AbstractDataTypeDocument::tr("%1 Encoding Id and %2 are equal").arg(encodingName(which), other);
}

QString equalText(int which, const QString& other)
{
    return AbstractDataTypeDocument::tr("The %1 Encoding Id you have chosen is the same than the %2. Choose another "
                                        "identifier.")
        .arg(encodingName(which), other);
}

QString otherEncoding(int which)
{
    return AbstractDataTypeDocument::tr("%1 Encoding Id").arg(encodingName(which));
}

} // namespace

bool AbstractDataTypeDocument::validateNewEncodingIds()
{
    const UaNodeId dt = dataTypeFieldId();
    const EncodingIds ids = encodingIds();
    DialogWidgetNodeIdIdentifier* fields[] = {m_form.binaryEncoding, m_form.xmlEncoding, m_form.jsonEncoding};
    const UaNodeId values[] = {ids.binary(), ids.xml(), ids.json()};
    const QString dataTypeId = tr("DataType Id");
    for (int which = 0; which < 3; ++which) {
        const UaNodeId id = values[which];
        // An empty field is valid and is compared with nothing.
        if (id.isNull())
            continue;
        if (findNode(id)) {
            // The JSON text writes "EncodingId" in one word.
            const QString text =
                which == 2 ? tr("The JSON EncodingId you have chosen already exists in the current model. Choose "
                                "another identifier.")
                           : tr("The %1 Encoding Id you have chosen already exists in the current model. Choose "
                                "another identifier.")
                                 .arg(encodingName(which));
            return refuse(fields[which], existsTitle(which), text);
        }
        // The new DataType is not in the model yet, so the lookup above cannot notice that an
        // encoding has been given the same id.
        if (id == dt)
            return refuse(fields[which], equalTitle(which, dataTypeId), equalText(which, dataTypeId));
        // Comparing with the earlier fields alone covers each pair once and puts the focus on the
        // later field. With binary 5001, XML 5002 and JSON 5001, the conflict shows at which 2 and
        // other 0, and the JSON field is refused.
        for (int other = 0; other < which; ++other) {
            if (!values[other].isNull() && id == values[other])
                return refuse(fields[which], equalTitle(which, otherEncoding(other)),
                              equalText(which, otherEncoding(other)));
        }
    }
    return true;
}

bool AbstractDataTypeDocument::validateChangedEncodingIds()
{
    // These are the ids the DataType has in the model now, the yardstick for what counts as
    // changed. NodeIds include the namespace, so after a move to another namespace each id that is
    // filled in counts as changed.
    const EncodingIds current = encodingIdsOfDataType(m_node.data());
    const UaNodeId dt = dataTypeFieldId();
    const EncodingIds ids = encodingIds();
    DialogWidgetNodeIdIdentifier* fields[] = {m_form.binaryEncoding, m_form.xmlEncoding, m_form.jsonEncoding};
    const UaNodeId values[] = {ids.binary(), ids.xml(), ids.json()};
    const UaNodeId had[] = {current.binary(), current.xml(), current.json()};
    const QString dataTypeId = tr("DataType Id");
    for (int which = 0; which < 3; ++which) {
        const UaNodeId id = values[which];
        // An unchanged id is never reported, even though it exists.
        if (id.isNull() || id == had[which])
            continue;
        // Tested before the lookup, unlike for a new DataType: this DataType is already in the
        // model, so findNode would find it and the less precise "already exists" text would
        // appear.
        if (id == dt)
            return refuse(fields[which], equalTitle(which, dataTypeId),
                          tr("The %1 Encoding Id you have chosen is the same than the DataType Id Choose another "
                             "identifier.")
                              .arg(encodingName(which)));
        // This also catches a changed id that equals the unchanged id of a later field, which the
        // loop itself skips, as that id belongs to an existing node.
        if (findNode(id))
            return refuse(fields[which], existsTitle(which),
                          tr("The %1 Encoding Id you have chosen already exists in the current model. Choose "
                             "another identifier.")
                              .arg(encodingName(which)));
        for (int other = 0; other < which; ++other) {
            if (!values[other].isNull() && id == values[other])
                return refuse(fields[which], equalTitle(which, otherEncoding(other)),
                              equalText(which, otherEncoding(other)));
        }
    }
    return true;
}

void AbstractDataTypeDocument::restrictNamespaceToUsers()
{
    DialogWidgetNamespace* field = m_form.namespaceField;
    RoDidiNode* node = m_node.data();
    // With fewer than two entries there is no choice to limit, and without a node there are no
    // users to look for.
    if (field->count() < 2 || !node)
        return;
    // The search starts from the highest namespace there is, so a DataType without users keeps the
    // full choice.
    int max = int(namespaceCount()) - 1;
    const int first = int(field->itemData(0).toUInt());
    const UaNodeId dt = node->nodeId();
    // The registry runs in namespace order: past the first node at or above
    // the bound no node can lower it.
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
        const int ns = it.key().namespaceIndex();
        // With five namespaces max starts at 4. A first user in namespace 3 lowers it to 3, and
        // the next node in namespace 3 or above ends the loop, so the first user found decides.
        if (ns >= max)
            break;
        const RoDidiNode* user = it.value().data();
        if (!user || !usesDataType(user, dt))
            continue;
        max = ns;
        // The first entry of the field is reached, so a further search could not narrow the choice
        // in a useful way.
        if (max == first)
            break;
    }
    field->setMaximumNamespaceIndex(quint16(max));
}

// --- the value tables of enumerations and option sets ----------------------------

EnumeratedDataTypeModel* AbstractDataTypeDocument::valueModel() const
{
    return qobject_cast<EnumeratedDataTypeModel*>(m_childModel);
}

void AbstractDataTypeDocument::clickValueRow(const QModelIndex& index)
{
    EnumeratedDataTypeModel* model = valueModel();
    // An index of another model is ignored, since its row and column would not refer to this
    // table. A disabled cell does nothing, so the table is not marked as modified by it.
    if (!index.isValid() || !model || index.model() != model || !model->flags(index).testFlag(Qt::ItemIsEnabled))
        return;
    switch (index.column()) {
    case 4: model->moveRowUp(index); break;
    case 5: model->moveRowDown(index); break;
    case 6: duplicateChildRow(index); break;
    case 7: model->removeValueRow(index); break;
    // The other columns hold no icon; returning here skips the modified mark below.
    default: return;
    }
    model->setModified(true);
}

QList<UaLocalizedText> AbstractDataTypeDocument::valueNames() const
{
    QList<UaLocalizedText> names;
    if (const EnumeratedDataTypeModel* model = valueModel()) {
        for (const EnumeratedDataTypeModelNode* row : model->rows()) {
            // Rows without a name are left out here and in buildValueDefinition, so both give the
            // same set of values.
            if (!row->name().isEmpty())
                names.append(UaLocalizedText(row->name(), QString()));
        }
    }
    return names;
}

void AbstractDataTypeDocument::buildValueDefinition(UaDataType* dataType) const
{
    if (!dataType)
        return;
    // The new definition is set right after the old one is deleted, with no read of dataType's
    // definition in between. Pointers to the old definition or its values are invalid from here
    // on.
    delete dataType->definition();
    auto* definition = new DaEnumeration;
    dataType->setDefinition(definition);
    // The names are copied from the DataType, so its browse name and symbolic name must be set
    // before this call.
    definition->setName(dataType->browseName());
    if (dataType->symbolicName() != dataType->browseName().name())
        definition->setSymbolicName(dataType->symbolicName());
    const EnumeratedDataTypeModel* model = valueModel();
    // Without a value table the DataType keeps the new definition with its names but no values.
    if (!model)
        return;
    const SymbolicNameValidator& validator = SymbolicNameValidator::instance();
    for (const EnumeratedDataTypeModelNode* row : model->rows()) {
        if (row->name().isEmpty())
            continue;
        auto* value = new DaEnumValue(row->name());
        QString symbolic = row->symbolicName();
        // The check comes before the comparison with the name, so what is compared and stored is
        // the corrected form. A row "Red" with the valid symbolic name "Red" stores none.
        if (validator.check(symbolic) != SymbolicNameValidator::Valid)
            symbolic = validator.makeValid(symbolic);
        // Stored only where it differs, as a loaded definition holds it.
        if (symbolic != row->name())
            value->setSymbolicName(symbolic);
        // The definition's values are 32-bit, as the NodeSet schema's are.
        value->setValue(int(row->value()));
        value->setDescription(row->description());
        definition->addChild(value);
    }
}

// --- what every Add document of a DataType ends with ----------------------------------

void AbstractDataTypeDocument::finishNewDataType(quint16 ns, const RoDidiNode* supertype)
{
    clearModified();
    ModifiedNamespaces* modified = ModifiedNamespaces::instance();
    modified->setModified(ns);
    // A new type in namespace 2 below a supertype in namespace 4 marks both; below a supertype in
    // namespace 0 it marks 2 alone.
    if (supertype && supertype->nodeId().namespaceIndex() > ns)
        modified->setModified(supertype->nodeId().namespaceIndex());
}

void AbstractDataTypeDocument::addMissingTypeDictionaries(quint16 ns)
{
    // Both start as null and are filled in by the call, so a dictionary that was not created stays
    // null and is not announced.
    RoDidiNode* binary = nullptr;
    RoDidiNode* xml = nullptr;
    if (!createMissingTypeDictionaries(ns, binary, xml))
        return;
    if (binary)
        emit dataTypeAdded(findNode(ns0(StandardNodeIds::OPCBinarySchema_TypeSystem)), binary);
    if (xml)
        emit dataTypeAdded(findNode(ns0(StandardNodeIds::XmlSchema_TypeSystem)), xml);
}
