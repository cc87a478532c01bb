#pragma once

#include "core/model/rodidinode.h"
#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"
#include "documents/nodedocumentform.h"
#include "documents/nodedocumentpane.h"

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QPointer>

class AbstractNodeDocumentModel;
class ModelNode;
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
    // The document's own flag, or that of one of its two table models.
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

public slots:
    // Display only: every field, both tables, OK and Cancel are disabled.
    void disableAll() override;

protected slots:
    virtual void accept();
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
    void toggleMethodRow(const QModelIndex& index);
    void addRow(QWidget* page, int row, QLabel*& label, const QString& text, QWidget* editor,
                const QString& help, bool minimumWidth);

    bool m_modified = false;
};
