/*
 * Loads an existing option set data type into a form and a bit table and writes the edits back to
 * the same node. accept() runs applyChanges(), which validates first and then updates dictionary
 * descriptions, attributes, base type, encodings, definition and the OptionSetValues property, in
 * that order. The order matters because the node's name and id, and the document's parent node,
 * change on the way. Values needed from before are therefore captured at the start and handed to
 * the later steps.
 */
#include "documents/modifybitfielddocument.h"

#include "core/model/childnodeids.h"
#include "core/model/datatypeencodings.h"
#include "core/model/datatypehelpers.h"
#include "core/model/encodingnodes.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/standardnodeids.h"
#include "core/values/uavalue.h"
#include "documents/datatypeattributes.h"
#include "documents/enumerateddatatypemodel.h"
#include "project/modellocking.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// Gives null when the type has no such property; writeOptionSetValues then writes nothing.
RoDidiNode* optionSetValuesOf(RoDidiNode* node)
{
    return node->property(UaQualifiedName(QStringLiteral("OptionSetValues"), 0)).data();
}

void announceSystems(ModifyBitfieldDocument* document, quint16 ns)
{
    RoDidiNode* binary = nullptr;
    RoDidiNode* xml = nullptr;
    if (!createMissingTypeDictionaries(ns, binary, xml))
        return;
    // The two type system nodes are announced, not the dictionaries themselves, and only when the
    // call above reports true. Its two output pointers are not needed here.
    for (quint32 system : {StandardNodeIds::OPCBinarySchema_TypeSystem, StandardNodeIds::XmlSchema_TypeSystem}) {
        if (RoDidiNode* node = findNode(ns0(system)))
            emit document->typeModified(node);
    }
}

} // namespace

ModifyBitfieldDocument::ModifyBitfieldDocument(RoDidiNode* dataType, QWidget* parentWidget)
    : AbstractBitfieldDocument(parentWidget)
{
    m_node = guardOf(dataType);
    // Picking a base in the form is just remembered. The model stays untouched until
    // applyChanges(), and the guarded pointer reads as null if the chosen node is deleted
    // meanwhile.
    connect(m_form.parent, qOverload<RoDidiNode*, RoDidiNode*>(&DialogWidgetParent::parentChanged), this,
            [this](RoDidiNode*, RoDidiNode* newBase) { m_chosenBase = guardOf(newBase); });
    loadFromNode();
}

void ModifyBitfieldDocument::loadFromNode()
{
    RoDidiNode* dataType = m_node.data();
    if (!dataType)
        return;
    disconnectFieldSignals();
    // A base picked before a reload must not be applied to the freshly loaded state.
    m_chosenBase = nullptr;
    const bool structure = isStructureOptionSetBase(dataType);
    setEncodingIdsVisible(structure);
    if (structure)
        setEncodingIds(encodingIdsOfDataType(dataType));
    RoDidiNode* supertype = dataType->supertype();
    // The supertype sets how many bits the table can hold; without a supertype the model is given
    // -1.
    auto* model = new OptionSetModel(supertype ? bitWidthOfDataType(supertype->nodeId()) : -1, this);
    setChildModel(model);
    loadDataTypeAttributes(m_form, dataType);
    m_form.reference->setNodeId(ns0(StandardNodeIds::HasSubtype));
    m_form.reference->setEnabled(false);
    const QList<UaNodeId> subtypeKinds = RoDidiNode::subtypeIds(ns0(StandardNodeIds::HasSubtype), true);
    for (const QPointer<UaReference>& reference : dataType->references()) {
        // The type being the target means the source is its supertype. Reference types derived
        // from HasSubtype count too, and the first match ends the search.
        if (reference && reference->target().data() == dataType
            && subtypeKinds.contains(reference->referenceTypeId())) {
            setParentNode(reference->source().data());
            m_form.parent->setNode(dataType);
            m_form.reference->setNodeId(reference->referenceTypeId());
            // Kept so that applyChanges() can delete exactly this reference when the base changes.
            m_parentReference = reference;
            break;
        }
    }
    restrictNamespaceToUsers();
    numberOptionsAscending();

    // Stored bits keep their numbers: renumbering 0, 2, 3 by position would
    // change the meaning of every stored value.
    bool consecutive = true;
    // With no data type, no definition or a definition of another kind the cast gives null. The
    // table then gets no stored rows and consecutive stays true.
    if (const auto* definition = dynamic_cast<const DaEnumeration*>(asDataType(dataType) ? asDataType(dataType)->definition()
                                                                                        : nullptr)) {
        for (int i = 0; i < definition->childCount(); ++i) {
            const DaEnumValue* entry = definition->child(i);
            auto* row = new EnumeratedDataTypeModelNode(entry->name(), entry->value());
            row->setSymbolicName(entry->symbolicName());
            row->setDescription(entry->description());
            model->insertRootChild(row, -1);
            // Values 0, 1, 2 match their positions. With 0, 2, 3 the second entry compares 2 with
            // 1, and the flag stays false from then on.
            consecutive = consecutive && entry->value() == i;
        }
    }
    if (consecutive) {
        model->sltAscending();
    } else {
        model->sltGaps();
        model->refreshTrailingValue();
    }
    // Filling the table is no user edit, so its modified state is reset once all rows are in.
    model->setModified(false);
    if (m_referencesModel)
        m_referencesModel->setModified(false);

    const bool editable = ModelLocking::instance()->isEditable(dataType);
    setEditable(editable);
    setParentFieldsEnabled(editable);
    setChildrenEditable(editable);
    // Enabled after the editable state is set, so the document of a locked type can still be
    // closed.
    m_form.ok->setEnabled(true);
    m_form.cancel->setEnabled(true);
    connectNameCoupling();
    setModified(false);
}

bool ModifyBitfieldDocument::validate()
{
    commitPendingEdits();
    if (!checkTypedReference())
        return false;
    if (!checkNames() || !checkTypeNameUnique() || !checkNodeId())
        return false;
    return !isStructureOptionSetBase(m_node.data()) || validateChangedEncodingIds();
}

// Compares the old kind of base with the current one. From an integer to a structure base the
// encodings are created, the other way they are deleted, and between two integer bases nothing
// happens. A structure option set that moves to another namespace has them recreated.
void ModifyBitfieldDocument::changeEncodings(RoDidiNode* dataType, const UaNodeId& oldId, bool wasStructure,
                                             bool moved)
{
    const bool isStructure = isStructureOptionSetBase(parentNode());
    if (wasStructure && !isStructure) {
        deleteEncodingNodes(dataType);
    } else if (isStructure && (!wasStructure || moved)) {
        announceSystems(this, dataType->nodeId().namespaceIndex());
        // The node already carries its new id at this point, so the former one has to be passed
        // in.
        if (wasStructure)
            recreateEncodingNodes(dataType, oldId, encodingIds(), false);
        else
            createEncodingNodes(dataType, encodingIds());
    } else if (isStructure) {
        // Between two structure bases the encodings stay, with the form's ids.
        applyEncodingIds(dataType, encodingIds());
    }
}

void ModifyBitfieldDocument::writeOptionSetValues(RoDidiNode* dataType, bool moved)
{
    RoDidiNode* property = optionSetValuesOf(dataType);
    if (!property)
        return;
    const QList<UaLocalizedText> texts =
        optionSetTexts(valueModel()->rows(), property->value().localizedTexts());
    // An unchanged list is not written again. When it is written the array dimension follows its
    // length, so five texts give {5}.
    if (texts != property->value().localizedTexts()) {
        property->setValue(UaValue(texts));
        property->setArrayDimensions({quint32(texts.size())});
    }
    // The property's id is derived from the type's id, so a move renews it even if no text
    // changed.
    if (moved)
        property->setNodeId(childNodeId(dataType->nodeId(), dataType->nodeId().namespaceIndex(), RoDidiNode::Variable,
                                        QStringLiteral("OptionSetValues")));
}

// Returns false only when validation refuses the input. A missing node or an unmodified document
// counts as success, so accept() still emits ok.
bool ModifyBitfieldDocument::applyChanges()
{
    // Has to come before isModified() is asked, as an edit still open in a cell could otherwise be
    // missed.
    commitPendingEdits();
    RoDidiNode* dataType = m_node.data();
    if (!dataType || !isModified())
        return true;
    if (!validate())
        return false;
    // Taken as a copy, because applying the attributes below gives the node the id from the form.
    const UaNodeId oldId = dataType->nodeId();
    const quint16 oldNs = oldId.namespaceIndex();
    const quint16 ns = namespaceIndex();
    const bool moved = ns != oldNs;
    ModifiedNamespaces::instance()->setModified(QList<quint16>{oldNs, ns});
    // Read while parentNode() is still the old base; setParentNode() below replaces it.
    const bool wasStructure = isStructureOptionSetBase(parentNode());
    // Null means that the base stays. Choosing the current base again gives null as well, so its
    // reference is not rebuilt.
    RoDidiNode* newBase = m_chosenBase && m_chosenBase != parentNode() ? m_chosenBase.data() : nullptr;

    // Dictionary entries are found by the old name.
    if (!newBase && wasStructure && m_form.name->text() != dataType->symbolicName()
        && ModelContentInformation::instance()->hasDictionary(ns)) {
        QPointer<RoDidiNode> binaryDescription;
        QPointer<RoDidiNode> xmlDescription;
        renameDataTypeDescriptions(dataType, m_form.browseName->qualifiedName(), m_form.name->text(),
                                   binaryDescription, xmlDescription);
        for (const QPointer<RoDidiNode>& description : {binaryDescription, xmlDescription}) {
            if (description)
                emit typeModified(description.data());
        }
    }
    applyDataTypeAttributes(m_form, dataType, nodeIdFromFields(RoDidiNode::DataType, ns));
    if (newBase) {
        // The old link goes before the new one is added, so the type is not left with two
        // supertypes. The new link is plain HasSubtype even if the old one was of a derived
        // reference type.
        if (UaReference* old = m_parentReference.data())
            delete old;
        m_parentReference = addReferenceChecked(newBase, dataType, ns0(StandardNodeIds::HasSubtype));
        setParentNode(newBase);
    }
    // Must follow setParentNode(), since the new kind of base is read from the document's parent
    // node.
    changeEncodings(dataType, oldId, wasStructure, moved);
    buildOptionSetDefinition(asDataType(dataType));
    writeOptionSetValues(dataType, moved);
    if (moved) {
        // Both the namespace that was left and the one that was entered have their dictionaries
        // announced.
        for (quint16 index : {oldNs, ns}) {
            for (RoDidiNode* dictionary : keptTypeDictionaries(index))
                emit typeModified(dictionary);
        }
    }
    if (childModel())
        childModel()->setModified(false);
    setModified(false);
    emit typeModified(dataType);
    // The old index travels with the signal because the node itself now knows only the new one.
    if (moved)
        emit typeMoved(oldNs, dataType);
    return true;
}

void ModifyBitfieldDocument::accept()
{
    if (applyChanges())
        emit ok();
}
