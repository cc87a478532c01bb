/*
 * Adapts the node form to the TypeDefinition chosen for an Object or Variable and asks about
 * abstract types before an edit is applied. Choosing a type runs through sltTypeDefinitionChanged,
 * which may replace the child table, then sets the buttons, name, reference and rank fields, and
 * last loads the declared rows. Whether the tables are replaced depends on tablesFollowType.
 * Removing a row also has to clean the optional selection, which is keyed by browse name paths.
 */
#include "documents/abstractinstancedocument.h"

#include "core/model/noderegistry.h"
#include "core/model/placeholderqueries.h"
#include "core/values/askuser.h"
#include "core/values/standardnodeids.h"
#include "documents/modelnode.h"
#include "documents/nodedocumentmodel.h"
#include "documents/referencesmodel.h"
#include "project/projectmodel.h"
#include "widgets/fields/dialogwidgetmodellingrule.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetvaluerank.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// An id without a node counts as not abstract, so an empty or unresolved field raises no question
// here.
bool isAbstractNode(const UaNodeId& id)
{
    const RoDidiNode* node = findNode(id);
    return node && node->isAbstract();
}

QString displayText(const UaNodeId& id)
{
    const RoDidiNode* node = findNode(id);
    return node ? node->displayName().text() : QString();
}

// Ignore goes on, Cancel (the default) ends the checks.
bool ignored(const QString& title, const QString& text)
{
    UserQuestion question;
    question.kind = QuestionKind::Warning;
    question.title = title;
    question.text = text;
    question.buttons = AskButton::Ignore | AskButton::Cancel;
    question.defaultButton = AskButton::Cancel;
    // Any answer other than Ignore counts as Cancel.
    return askUser(question).button == AskButton::Ignore;
}

} // namespace

AbstractInstanceDocument::AbstractInstanceDocument(QWidget* parent) : AbstractNodeDocument(parent)
{
    m_form.modellingRule->setEnabled(false);
    m_optionalChanged = false;
}

void AbstractInstanceDocument::sltNamespaceChanged(quint16 ns)
{
    // The type field is limited after the base has handled the change, so its limit follows the
    // namespace now chosen.
    AbstractNodeDocument::sltNamespaceChanged(ns);
    m_form.typeDefinition->setMaximumNamespaceIndex(ns);
}

void AbstractInstanceDocument::sltTypeDefinitionChanged(const UaNodeId& typeId)
{
    NodeDocumentForm& f = m_form;
    const int nodeClass = f.nodeClass->nodeClass();
    const bool follow = tablesFollowType();
    NodeDocumentModelInstance* model = nullptr;
    // Read before the base handler runs, because the flag is put back afterwards for a document
    // that keeps its rows.
    const bool rowsEdited = m_childModel && m_childModel->isModified();
    if (follow) {
        model = new NodeDocumentModelInstance(nodeClass, namespaceIndex(), namespaceIndex(), this);
        model->setParentNode(m_node.data());
        // The new table is in place before the base handler runs, and the former one is deleted by
        // setChildModel. No pointer to a former row may be used from here on.
        setChildModel(model);
    }
    AbstractNodeDocument::sltTypeDefinitionChanged(typeId);
    // Choosing a type must not by itself make kept rows count as edited, nor hide edits made
    // earlier.
    if (!follow && m_childModel)
        m_childModel->setModified(rowsEdited);

    RoDidiNode* type = findNode(typeId);
    // For an existing instance the declaration it comes from may offer more children than its
    // type, so the declaration is examined in place of the type. Without a declaration both
    // pointers are the same.
    RoDidiNode* reference = type;
    bool differs = false;
    RoDidiNode* node = m_node.data();
    if (node && (node->nodeClass() == RoDidiNode::Object || node->nodeClass() == RoDidiNode::Variable)) {
        if (RoDidiNode* declaration = node->instanceDeclaration().data()) {
            reference = declaration;
            differs = declaration->typeDefinitionId() != typeId;
        }
    }

    // Nodes of the base model namespaces get neither button, whatever their type declares.
    if (node && ProjectModel::baseModelNamespaces().contains(node->nodeId().namespaceIndex())) {
        f.selectOptional->hide();
        f.selectPlaceholder->hide();
    } else {
        bool optional = reference && typeHasOptionalDeclarations(reference);
        // The declaration has no optional children itself, but the chosen type is another one than
        // it names. The button then still shows if that type adds optional declarations over the
        // declaration's own type.
        if (!optional && differs && type && reference)
            optional = typeAddsOptionalDeclarations(type, findNode(reference->typeDefinitionId()));
        f.selectOptional->setVisible(optional);
        f.selectPlaceholder->setVisible((type && checkInstanceChildren(type))
                                        || (reference && checkInstanceChildren(reference)));
    }

    // Only an empty name is filled, so typed text survives a change of type. "PumpType" proposes
    // "Pump", a type called "Pump" proposes nothing, and one called just "Type" leaves the name
    // empty.
    if (type && f.name->text().isEmpty()) {
        const QString name = type->displayName().text();
        if (name.endsWith(QLatin1String("Type")))
            f.name->setText(name.left(name.size() - 4));
    }

    if (typeId == ns0(StandardNodeIds::FolderType)) {
        f.reference->setNodeId(ns0(StandardNodeIds::Organizes));
        // Runs before the declared rows are loaded, so Organizes reaches just the rows a new table
        // starts with. Without a new table only the reference field changes.
        for (AbstractModelNode* child : model ? model->childNodes() : QList<AbstractModelNode*>()) {
            if (auto* row = dynamic_cast<ModelNode*>(child))
                row->setReferenceType(ns0(StandardNodeIds::Organizes));
        }
    }

    if (nodeClass == RoDidiNode::Variable && type) {
        const int valueRank = type->valueRank();
        // Rank -1 is a scalar, which has no dimensions to enter. A positive rank fixes the number
        // of dimensions, yet their lengths stay open, so only the rank field is locked. Other
        // ranks lock neither.
        if (valueRank == -1) {
            f.valueRank->setEnabled(false);
            f.arrayDimensions->setEnabled(false);
        } else if (valueRank > 0) {
            f.valueRank->setEnabled(false);
        }
    }

    if (!follow)
        return;
    // The type's own rows keep the reference types of their declarations.
    loadDeclarationRows(type);
    // Without a known type the references table is made from the namespace alone.
    setReferencesModel(type ? new ReferencesModel(type, this) : new ReferencesModel(namespaceIndex(), this));
}

void AbstractInstanceDocument::sltAddOptionalChanged()
{
    addOptionalRows(ChildRowsVariant::Instance);
}

void AbstractInstanceDocument::sltAddPlaceholder()
{
    addPlaceholderRows(ChildRowsVariant::Instance);
}

void AbstractInstanceDocument::removeChildRow(const QModelIndex& index)
{
    if (!m_optionalSelection.isEmpty() && m_childModel) {
        if (const auto* row = dynamic_cast<const ModelNode*>(m_childModel->itemFromIndex(index))) {
            const UaQualifiedName name = row->browseName();
            // Removing row A erases the paths [A] and [A, B] and keeps [B], because only the first
            // path element is compared. erase already returns the next entry, so the iterator
            // advances only when an entry stays.
            for (auto it = m_optionalSelection.begin(); it != m_optionalSelection.end();) {
                if (!it.key().isEmpty() && it.key().first() == name)
                    it = m_optionalSelection.erase(it);
                else
                    ++it;
            }
        }
    }
    // Comes last, since it may take away the row whose browse name was needed above.
    AbstractNodeDocument::removeChildRow(index);
}

bool AbstractInstanceDocument::checkAbstractTypes()
{
    NodeDocumentForm& f = m_form;
    // The node's own two fields are asked about only after an edit to the form, so an untouched
    // node with an abstract type raises no question.
    if (modifiedFlag()) {
        // The DataType field has a meaning only for a Variable. The question is asked last in the
        // chain, so it appears just when the type is really abstract.
        if (f.nodeClass->nodeClass() == RoDidiNode::Variable && isAbstractNode(f.dataType->nodeId())
            && !ignored(tr("DataType is abstract"),
                        tr("The chosen DataType is abstract (%2)").arg(displayText(f.dataType->nodeId())))) {
            f.dataType->setFocus(Qt::OtherFocusReason);
            return false;
        }
        if (isAbstractNode(f.typeDefinition->nodeId())
            && !ignored(tr("TypeDefinition is abstract"),
                        tr("The chosen TypeDefinition is abstract (%2)").arg(displayText(f.typeDefinition->nodeId())))) {
            f.typeDefinition->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // An unedited child table is accepted as it is, even with abstract types in it.
    if (!m_childModel || !m_childModel->isModified())
        return true;
    for (AbstractModelNode* child : m_childModel->childNodes()) {
        // Rows of another kind have no types to examine and are skipped. Each remaining row can
        // raise two questions, and the first Cancel ends the whole check.
        const auto* row = dynamic_cast<const ModelNode*>(child);
        if (!row)
            continue;
        const QString name = row->displayName().text();
        if (row->nodeClass() == RoDidiNode::Variable && isAbstractNode(row->dataType())
            && !ignored(tr("Abstract Child"),
                        tr("Child %1 has abstract DataType (%2)").arg(name, displayText(row->dataType())))) {
            f.childrenView->setFocus(Qt::OtherFocusReason);
            return false;
        }
        if (isAbstractNode(row->typeDefinition())
            && !ignored(tr("TypeDefinition is abstract"),
                        tr("Child %1 has abstract TypeDefinition (%2)").arg(name, displayText(row->typeDefinition())))) {
            f.childrenView->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}
