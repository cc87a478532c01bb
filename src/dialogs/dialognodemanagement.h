#pragma once

#include "core/values/uanodeid.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class DialogWidgetAccessLevel;
class DialogWidgetArrayDimensions;
class DialogWidgetEventNotifier;
class DialogWidgetLocalizedText;
class DialogWidgetNodeClass;
class DialogWidgetNodeId;
class DialogWidgetQualifiedName;
class DialogWidgetType;
class DialogWidgetUserAccessLevel;
class DialogWidgetUserWriteMask;
class DialogWidgetValue;
class DialogWidgetWriteMask;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class RoDidiNode;
class UaInformationModelNode;
class WindowInterface;

// The modal "Add Node" dialog: each press of "Add Node" creates one node
// below the parent of the tree row it was opened on, with its link to the
// parent, its type definition and modelling rule, or refuses with a reason
// in the result line and leaves the address space as it was. The dialog
// stays open and proposes the next names, so that siblings follow quickly.
// The form, the attribute writing and the result line serve the modify
// dialog too.
class DialogNodeManagement : public QDialog
{
    Q_OBJECT
public:
    // The positions of the per-class rows.
    enum ClassRow {
        IsAbstractRow,
        SymmetricRow,
        InverseNameRow,
        ContainsNoLoopsRow,
        EventNotifierRow,
        ValueRow,
        DataTypeRow,
        ValueRankRow,
        ArrayDimensionsRow,
        AccessLevelRow,
        UserAccessLevelRow,
        MinimumSamplingIntervalRow,
        HistorizingRow,
        ExecutableRow,
        UserExecutableRow,
        ClassRowCount
    };

    // item: the parent's tree row (not owned); window: told of every node
    // added.
    DialogNodeManagement(UaInformationModelNode* item, WindowInterface* window, QWidget* parent = nullptr,
                         Qt::WindowFlags flags = Qt::WindowFlags());
    ~DialogNodeManagement() override;

    // The text with its trailing run of digits counted up by one, or "1"
    // appended; an empty text stays empty.
    static QString incrementName(const QString& text);

    // The text of a MinimumSamplingInterval that reads back as the same
    // number.
    static QString samplingIntervalText(double interval);

    // --- the form, for the dialog's users and tests ---------------------------
    DialogWidgetNodeClass* nodeClassField() const { return m_nodeClass; }
    QCheckBox* sameNameBox() const { return m_sameName; }
    QCheckBox* autoNodeIdBox() const { return m_autoNodeId; }
    DialogWidgetType* referenceTypeField() const { return m_referenceType; }
    QCheckBox* modelParentBox() const { return m_modelParent; }
    DialogWidgetType* typeDefinitionField() const { return m_typeDefinition; }
    QComboBox* modellingRuleField() const { return m_modellingRule; }
    DialogWidgetNodeId* nodeIdField() const { return m_nodeId; }
    DialogWidgetQualifiedName* browseNameField() const { return m_browseName; }
    DialogWidgetLocalizedText* displayNameField() const { return m_displayName; }
    DialogWidgetLocalizedText* descriptionField() const { return m_description; }
    DialogWidgetWriteMask* writeMaskField() const { return m_writeMask; }
    QLabel* classRowLabel(int row) const { return m_classLabels.value(row); }
    QWidget* classRowEditor(int row) const { return m_classEditors.value(row); }
    QLabel* resultLine() const { return m_result; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    bool isTypeDefinitionShown() const;
    bool isModellingRuleShown() const;
    bool isModelParentShown() const;

signals:
    void nodeInserted(UaNodeId nodeId);

public slots:
    // The main button.
    virtual void sltAdd();
    void sltBrowseNameEdited(const QString& text);
    void sltDisplayNameEdited(const QString& text);
    void sltCheckAutoNodeIdChanged(int state);
    void sltComboNodeClassChanged(int index);
    void sltAdjust();
    void sltReferenceChanged(UaNodeId id);
    void sltNodeIdNamespaceIndexChanged(quint16 namespaceIndex);
    void sltBrowseNameNamespaceIndexChanged(quint16 namespaceIndex);

protected:
    void setupUi();
    void createConnections();
    void readSettings();
    void writeSettings();
    void presetForParent();
    void presetSubtype();

    // "Failed: ..." of the last input test that fails; empty when all pass.
    QString checkInput();
    // The tests of the typed numbers, which the modify dialog runs as well.
    QString checkNumbers() const;
    QString insertNode();

    // Writes the form into the node, by the node's class.
    void applyAttributes(RoDidiNode* node);
    // "Failed: Type definition not found." when an Object or a Variable would
    // get a type definition that names no node; empty otherwise.
    QString checkTypeDefinition() const;
    // The type definition and the modelling rule chosen now, made through
    // the rules; empty or "Failed: ...".
    QString addTypeDefinition(RoDidiNode* node);
    QString addModellingRule(RoDidiNode* node);
    // The rule node of the current modelling-rule entry; null for none.
    UaNodeId chosenModellingRule() const;
    void prepareNextNames();
    void showResult(const QString& message);

    // A refusal of a NodeId in a model that cannot be edited.
    static QString checkNamespaceEditable(const UaNodeId& id);
    // Empty, or why a new node of namespace `ns` may not hang below the
    // parent by the reference type (`modelChild`: as its model child).
    static QString checkParentEditable(RoDidiNode* parent, quint16 ns, const UaNodeId& referenceTypeId,
                                       bool modelChild);

    // Selects the node class and runs the switch of the rows.
    void selectNodeClass(int nodeClass);
    void setClassRowShown(int row, bool shown);
    void setRowShown(QLabel* label, QWidget* field, bool shown);

    // The parent, read through the tree row each time.
    RoDidiNode* parentNode() const;
    WindowInterface* window() const { return m_window; }

    UaInformationModelNode* m_item;
    // Guards the parent: the tree row may outlive its node.
    QPointer<RoDidiNode> m_parent;
    WindowInterface* m_window;
    // Set while the program itself fills fields: couplings follow the user.
    bool m_filling = false;
    quint16 m_lastNodeIdNamespace = 0;

    QGridLayout* m_grid = nullptr;
    DialogWidgetNodeClass* m_nodeClass = nullptr;
    QCheckBox* m_sameName = nullptr;
    QCheckBox* m_autoNodeId = nullptr;
    QLabel* m_referenceTypeLabel = nullptr;
    DialogWidgetType* m_referenceType = nullptr;
    QLabel* m_modelParentLabel = nullptr;
    QCheckBox* m_modelParent = nullptr;
    QLabel* m_typeDefinitionLabel = nullptr;
    DialogWidgetType* m_typeDefinition = nullptr;
    QLabel* m_modellingRuleLabel = nullptr;
    QComboBox* m_modellingRule = nullptr;
    DialogWidgetNodeId* m_nodeId = nullptr;
    DialogWidgetQualifiedName* m_browseName = nullptr;
    DialogWidgetLocalizedText* m_displayName = nullptr;
    DialogWidgetLocalizedText* m_description = nullptr;
    DialogWidgetWriteMask* m_writeMask = nullptr;
    DialogWidgetUserWriteMask* m_userWriteMask = nullptr;
    QList<QLabel*> m_classLabels;
    QList<QWidget*> m_classEditors;
    QCheckBox* m_isAbstract = nullptr;
    QCheckBox* m_symmetric = nullptr;
    DialogWidgetLocalizedText* m_inverseName = nullptr;
    QCheckBox* m_containsNoLoops = nullptr;
    DialogWidgetEventNotifier* m_eventNotifier = nullptr;
    DialogWidgetValue* m_value = nullptr;
    DialogWidgetType* m_dataType = nullptr;
    QLineEdit* m_valueRank = nullptr;
    DialogWidgetArrayDimensions* m_arrayDimensions = nullptr;
    DialogWidgetAccessLevel* m_accessLevel = nullptr;
    DialogWidgetUserAccessLevel* m_userAccessLevel = nullptr;
    QLineEdit* m_minimumSamplingInterval = nullptr;
    QCheckBox* m_historizing = nullptr;
    QCheckBox* m_executable = nullptr;
    QCheckBox* m_userExecutable = nullptr;
    QLabel* m_result = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
