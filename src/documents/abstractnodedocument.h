#pragma once

#include "core/model/rodidinode.h"
#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uavalue.h"
#include "documents/nodedocumentform.h"
#include "documents/nodedocumentpane.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QPointer>

#include <functional>
#include <QSet>

class AbstractNodeDocumentModel;
class ModelNode;
class NodeDocumentModel;
class UaReference;

// The base of every node document: the pane in which one node is added or
// changed. The whole edit lives in the form, the child table and the
// references table until OK; then the concrete document validates it with a
// chain of checks (the first refusal puts the focus on the offending field
// and ends the chain) and applies it to the model in one go. Nothing reaches
// the model before that; Cancel drops the edit.
class AbstractNodeDocument : public NodeDocumentPane
{
    Q_OBJECT
public:
    explicit AbstractNodeDocument(QWidget* parent = nullptr);
    ~AbstractNodeDocument() override;

    // --- what the window asks -------------------------------------------------
    RoDidiNode* node() const override { return m_node.data(); }
    // The document's own flag, or that of one of its two table models; an
    // open edit whose text cannot be read counts as well.
    bool isModified() const override;
    // validate(), then accept(); false when the validation refuses.
    [[nodiscard]] bool save() override;
    // reject().
    void discard() override;
    // Shows another node of the same kind: loadFromNode() refills the form.
    void setNode(RoDidiNode* node) override;

    RoDidiNode* parentNode() const { return m_parentNode.data(); }
    void setParentNode(RoDidiNode* parent);
    // The namespace selected in the Namespace field.
    quint16 namespaceIndex() const;
    // The current model when it can change, else the highest one that can,
    // else the current one.
    static quint16 defaultNamespaceIndex();
    void selectDefaultNamespace();
    void setTypePageTitle(const QString& title);

    const NodeDocumentForm& form() const { return m_form; }
    AbstractNodeDocumentModel* childModel() const { return m_childModel; }
    AbstractNodeDocumentModel* referencesModel() const { return m_referencesModel; }
    // Installs the child table's model (the document owns it; the previous
    // one is deleted); the first one gets the stored column widths.
    void setChildModel(AbstractNodeDocumentModel* model);

    void setEditable(bool editable);
    void setNameFieldsEnabled(bool enabled);
    void setParentFieldsEnabled(bool enabled);
    void setChildrenEditable(bool editable);
    // Gives the Value field the DataType; an abstract DataType disables it.
    void setValueDataType(const UaNodeId& dataType);
    // Disables ValueRank (and ArrayDimensions for a scalar) where the
    // declaration, the overridden node or the type fixes them.
    void restrictValueRank();
    bool isOrganizesOrChildReference(const UaNodeId& referenceType) const;
    // Equal lengths and every entry of the first at least that of the second.
    static bool dimensionsAtLeast(const QList<quint32>& first, const QList<quint32>& second);
    void showFieldsForNodeClass(RoDidiNode::NodeClass nodeClass);

    // --- the checks a validate chain is made of -------------------------------
    // Closes the open table editors, storing what they hold.
    void commitPendingEdits();
    // No value that accept reads holds text that cannot be read: the Value
    // field of a Variable or VariableType and a value cell left open in the
    // child table. Otherwise a warning names the field and the reason, and
    // the field gets the focus.
    bool checkValues();
    // A name typed into the Reference field is taken when it names a
    // reference type the field offers; otherwise a warning names the text
    // and the field gets the focus.
    bool checkTypedReference();
    // DisplayName and BrowseName are both given.
    bool checkNames();
    // The NodeId field's NodeId in the namespace, or the first free one of
    // the class when the field is empty.
    UaNodeId nodeIdFromFields(int nodeClass, quint16 namespaceIndex) const;
    bool checkNodeIdUnused(const UaNodeId& id);
    // An unchanged NodeId passes; a changed or new one must be unused.
    bool checkNodeId();
    // No other type of the namespace (or of every namespace, by the
    // "TypeNameCheck"/"Type" setting) has the BrowseName or the Name as its
    // SymbolicName.
    bool checkTypeNameUnique();

    // The three model operations the concrete documents use, as they stand.
    static UaNodeId childNodeId(const UaNodeId& parentId, quint16 namespaceIndex, int nodeClass,
                                const QString& name);
    static void setModellingRule(RoDidiNode* node, const UaNodeId& rule);
    static QPointer<UaReference> addReferenceChecked(RoDidiNode* source, RoDidiNode* target,
                                                     const UaNodeId& referenceType);

    // --- applying an accepted edit -------------------------------------------
    // Writes the form's attribute fields into the node: names, DisplayName,
    // DataType, ValueRank, ArrayDimensions and Value through the setters that
    // carry them on, the rest directly.
    void applyAttributes(RoDidiNode* node);
    // Before a Modify document changes anything: the namespaces the edit
    // touches are marked modified.
    void markModifiedNamespaces();
    // The node of a child row with every attribute of the row; no references.
    RoDidiNode* createNodeFromRow(const UaNodeId& parentId, ModelNode* row);
    // The InputArguments or OutputArguments property of a method.
    RoDidiNode* createArgumentVariable(RoDidiNode* method, const UaQualifiedName& name, const UaValue& value,
                                       bool mandatory);
    // Null, with an information line, when the reference would close a loop.
    QPointer<UaReference> addReferenceWithLoopCheck(RoDidiNode* source, RoDidiNode* target,
                                                    const UaNodeId& referenceType);
    // No row of the model stands for the node yet (same class and a type of
    // its TypeDefinition's family; a Method by BrowseName).
    bool hasNoMatchingRow(RoDidiNode* node, AbstractNodeDocumentModel* model) const;
    static void moveInstanceToNamespace(RoDidiNode* node, ModelNode* row);
    static void moveChildToNamespace(RoDidiNode* node, ModelNode* row);

    // --- child rows and children on accept --------------------------------------
    // The rows of the Mandatory declarations of the type and its supertypes
    // and of its MandatoryPlaceholders that no row stands for yet.
    void loadDeclarationRows(RoDidiNode* type);
    void addInheritedDeclarationRows(RoDidiNode* type, NodeDocumentModel* model, int* row,
                                     QList<UaQualifiedName>* seen, VisitedNodes* visited = nullptr);
    // The optional children below the node, by their paths below `path`.
    void loadOptionalSelection(RoDidiNode* node, const QList<UaQualifiedName>& path);
    const QMap<QList<UaQualifiedName>, QPointer<RoDidiNode>>& optionalSelection() const
    {
        return m_optionalSelection;
    }
    void setOptionalSelection(const QMap<QList<UaQualifiedName>, QPointer<RoDidiNode>>& selection)
    {
        m_optionalSelection = selection;
    }

    // The node of the row under the parent, linked, with what its declaration
    // or type prescribes; the row then stands for it.
    RoDidiNode* createChild(RoDidiNode* parent, ModelNode* row, bool inType);
    // A row copied from a row of an existing child: that child's subtree is
    // copied.
    RoDidiNode* createChildAsCopy(RoDidiNode* parent, ModelNode* row, ModelNode* sourceRow, bool inType);
    void linkChild(RoDidiNode* parent, RoDidiNode* node, ModelNode* row, bool inType);
    void createDeclaredChildren(RoDidiNode* node, const UaNodeId& sourceId, bool inType);
    // The instance of one declaration (and of what it prescribes) under the
    // parent; nothing when the parent has a child of that name.
    RoDidiNode* instantiateDeclaration(RoDidiNode* parent, RoDidiNode* declaration, const UaNodeId& referenceType,
                                       bool inType);
    void addDeclarationInstance(QPointer<RoDidiNode> parent, QPointer<RoDidiNode> declaration);
    // Copies what the source owns below it, each node once; what it only
    // references is referenced from the copy.
    void copyNodeChildren(RoDidiNode* node, RoDidiNode* source, bool inType);
    bool isChildNameFree(RoDidiNode* node, const UaQualifiedName& name) const;
    void createArgumentVariables(RoDidiNode* method, ModelNode* row, bool inType);
    void copyMethodChildren(RoDidiNode* method, RoDidiNode* source, bool inType);

    // Changes the existing child after its row: in place when its kind
    // stayed, else deleted and created again from the row.
    void updateChild(RoDidiNode* node, ModelNode* row, bool inType);
    // The reference from the parent gets the type; true when it changed.
    bool changeParentReferenceType(RoDidiNode* node, const UaNodeId& referenceType);
    // deleteNodeTree, noting the BrowseName of a declaration that goes and
    // the nodes of instances that go with it.
    void deleteChildTree(RoDidiNode* node);
    // Adds the chosen optional children that are missing and deletes the
    // deselected ones; answers the nodes whose children changed.
    QList<RoDidiNode*> applyOptionalSelection();
    void removeDeselectedOptionals(RoDidiNode* node, const QList<UaQualifiedName>& path, QList<RoDidiNode*>& result);
    // The BrowseNames of the declarations deleted or re-created since the
    // last clear: the callers bring the instances in line with them.
    QList<UaQualifiedName> removedDeclarationNames() const override { return m_removedDeclarationNames; }
    QList<DeletedNode> deletedInstanceNodes() const override { return m_deletedInstanceNodes; }
    // Clears the deleted instance nodes as well.
    void clearRemovedDeclarationNames()
    {
        m_removedDeclarationNames.clear();
        m_deletedInstanceNodes.clear();
    }

    // --- the References table -------------------------------------------------
    // Installs the references table's model (owned; the previous one is
    // deleted), its modified flag cleared.
    void setReferencesModel(AbstractNodeDocumentModel* model);
    // The node's additional references as the table's rows.
    void buildReferencesTable();
    // Deletes the loaded references that no row keeps (not between two
    // models that cannot change: those stay and show again) and adds the
    // new rows' references; the namespaces changed are appended.
    void applyReferencesTable(QList<quint16>& modifiedNamespaces);
    QList<QPointer<UaReference>> loadedReferences() const { return m_loadedReferences; }

    // --- namespaces, loading ---------------------------------------------------
    // The namespaces the node may take: not below its parent, its reference
    // type and what it and its children use; not above its subtypes, its
    // instances and (for a ReferenceType) the nodes that use it.
    void updateNamespaceBounds();

    // Makes the node the document's and fills the form from it: attributes,
    // the choosers' roots that its declaration allows, the parent reference.
    void fillFormFromNode(RoDidiNode* node);

    // --- what the Add documents do once their node is made ----------------------
    // Every complete row of the references table becomes a reference from
    // the new node (loops refused); the namespaces changed are appended.
    void applyReferencesTableTo(RoDidiNode* node, QList<quint16>& modifiedNamespaces);
    // The chosen optional children deeper than one level, below the children
    // made from the rows (none below a row that made no child).
    void createDeeperOptionalChildren(RoDidiNode* node);

    // --- what the Modify instance and history documents share -------------------
    // The instance table of an existing node: one row per child, linked to
    // the child's declaration (or the type's of that BrowseName) and rule.
    void loadInstanceChildRows(RoDidiNode* node);
    // The children after the table: a child no row stands for any more is
    // deleted (the other nodes that held it are handed to `changed`), kept
    // ones follow their rows, new rows are made (a copied row from its
    // source's node when the types agree). New children that need it are
    // appended to `propagate`, as are kept ones without a model parent when
    // `propagateKept`.
    void applyInstanceChildRows(RoDidiNode* node, QList<quint16>& touched, QList<RoDidiNode*>& propagate,
                                bool propagateKept, const std::function<void(RoDidiNode*)>& changed);

public slots:
    // Display only: every field, both tables, OK and Cancel are disabled.
    void disableAll() override;

protected slots:
    virtual void accept();
    // Drops the edit, the tables' flags included: the window asks no "Save
    // Changes" after Cancel.
    virtual void reject();
    virtual void sltAddSubtype();
    // The child table's icon columns; the value tables have their own.
    virtual void sltClicked(const QModelIndex& index);
    void sltOverride();
    virtual void sltNamespaceChanged(quint16 namespaceIndex);
    virtual void sltModified();
    void sltNodeClassChanged(RoDidiNode::NodeClass nodeClass);
    virtual void sltTypeDefinitionChanged(const UaNodeId& typeDefinition);
    virtual void sltAddOptionalChanged();
    virtual void sltAddPlaceholder();
    virtual void sltUpdateDisplayName(const QString& text);
    virtual void sltUpdateBrowseName(const QString& text);
    void sltDisplayNameEdited(const QString& text);
    void sltBrowseNameEdited(const QString& text);
    void sltNameEdited(const QString& text);
    void sltArrayDimenstionChanged(const QList<quint32>& dimensions);
    void sltValueRankChanged();
    void sltValueChanged();
    void sltReferenceTypeChanged(const UaNodeId& referenceType);
    void sltDataTypeChanged(const UaNodeId& dataType);
    void sltReceivedAccessLevel(int accessLevel);
    virtual void newParentNode(RoDidiNode* oldParent, RoDidiNode* newParent);
    virtual void sltModelLockingChanged(quint16 namespaceIndex);

protected:
    // Children of instances that an apply deleted beyond the rows the user
    // removed: the window names them.
    void noteDeletedInstanceNodes(const QList<DeletedNode>& nodes) { m_deletedInstanceNodes += nodes; }
    // A Modify document refills the form and its tables from its node.
    virtual void loadFromNode();
    virtual bool validate() = 0;
    // 0: a link to a child (child table), 1: an additional reference
    // (references table), 2: shown by a field or not the node's own.
    virtual int referenceFilter(RoDidiNode* node, UaReference* reference);
    // The remove icon of a child row: the row goes (the only row of its
    // parent is cleared instead; the trailing row stays).
    virtual void removeChildRow(const QModelIndex& index);
    // true: "Is Union" instead of IsAbstract and "Add Subtype".
    virtual void showWidgetSet(bool structureSet);
    virtual bool forceNameCoupling() const { return false; }

    // The node the optional and placeholder dialogs work on: the edited
    // node's instance declaration while its TypeDefinition is the one
    // chosen, else the chosen type; null when there is neither.
    RoDidiNode* declarationSource() const;
    // Where the instance and history documents read the child table
    // differently when they merge a dialog's answer into it.
    enum class ChildRowsVariant { Base, History, Instance };
    // The placeholder dialog's answer as rows above the trailing row.
    void addPlaceholderRows(ChildRowsVariant variant);
    // The optional-children dialog: the choice replaces the optional
    // selection, missing declarations become rows, deselected rows go.
    void addOptionalRows(ChildRowsVariant variant);
    virtual void adjustSymbolicName(RoDidiNode* node) { Q_UNUSED(node); }

    void buildForm();
    void restoreToolBoxState();
    void saveToolBoxState();
    void saveColumnWidths();
    void restoreColumnWidths();
    void connectNameCoupling();
    void disconnectFieldSignals();

    void setModified(bool modified) { m_modified = modified; }
    bool modifiedFlag() const { return m_modified; }
    // Edits written or given up: the fields and both tables count as unchanged.
    void clearModified();

    NodeDocumentForm m_form;
    QPointer<RoDidiNode> m_parentNode;
    QPointer<RoDidiNode> m_node;
    AbstractNodeDocumentModel* m_childModel = nullptr;
    AbstractNodeDocumentModel* m_referencesModel = nullptr;
    QList<UaNodeId> m_aggregatingReferenceTypes;
    QList<UaNodeId> m_organizingAndChildReferenceTypes;
    QList<ModelNode*> m_overrideRows;
    QList<QPointer<UaReference>> m_loadedReferences;
    UaNodeId m_objectTypeDefinition;
    UaNodeId m_variableTypeDefinition;
    QMap<QList<UaQualifiedName>, QPointer<RoDidiNode>> m_optionalSelection;
    bool m_optionalChanged = false;
    QPointer<UaReference> m_parentReference;

    // The copy of the row under the name the row proposes, before the
    // trailing row.
    void duplicateChildRow(const QModelIndex& index);

private:
    void createDeclaredChildren(RoDidiNode* node, const UaNodeId& sourceId, bool inType, VisitedNodes& visited);
    void instantiatePlaceholdersOf(RoDidiNode* parent, RoDidiNode* declaration, bool inType);
    RoDidiNode* instantiateDeclaration(RoDidiNode* parent, RoDidiNode* declaration, const UaNodeId& referenceType,
                                       bool inType, VisitedNodes& visited);
    void copyNodeChildren(RoDidiNode* node, RoDidiNode* source, bool inType, const QSet<RoDidiNode*>& owned,
                          QHash<RoDidiNode*, RoDidiNode*>& copies);
    void loadOptionalSelection(RoDidiNode* node, const QList<UaQualifiedName>& path, VisitedNodes& visited);
    void addDeclarationRow(RoDidiNode* declaration, const UaNodeId& referenceType, bool placeholder,
                           AbstractNodeDocumentModel* model, int* row, QList<UaQualifiedName>* seen);
    void removeDeselectedOptionals(RoDidiNode* node, const QList<UaQualifiedName>& path,
                                   QList<RoDidiNode*>& result, VisitedNodes& visited);
    void toggleMethodRow(const QModelIndex& index);
    void addRow(QWidget* page, int row, QLabel*& label, const QString& text, QWidget* editor,
                const QString& help, bool minimumWidth);
    // The first value field whose text cannot be read: its name and why;
    // an empty reason when there is none.
    struct ValueProblem
    {
        QWidget* field = nullptr;
        QString name;
        QString reason;
    };
    ValueProblem valueProblem() const;

    bool m_modified = false;
    QList<UaQualifiedName> m_removedDeclarationNames;
    QList<DeletedNode> m_deletedInstanceNodes;
};
