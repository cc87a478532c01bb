/*
 * Collects the widget pointers of one document form in a plain struct, so that code which builds
 * the form and code which reads it can share them by name. The members start as null and are
 * filled in from outside. The struct has no destructor of its own, so letting it go deletes no
 * widget, and a copy points to the same widgets.
 */
#pragma once

// Pointers need no full type, so forward declarations keep the widget headers out of every file
// that includes this one. A file that calls a member of a widget, or passes it on as a QWidget*,
// has to include that widget's header itself.
class ChildDelegate;
class DialogWidgetAccessLevel;
class DialogWidgetAccessLevelEx;
class DialogWidgetArrayDimensions;
class DialogWidgetEventNotifier;
class DialogWidgetLocalizedText;
class DialogWidgetModellingRule;
class DialogWidgetNamespace;
class DialogWidgetNodeClass;
class DialogWidgetNodeIdIdentifier;
class DialogWidgetParent;
class DialogWidgetQualifiedName;
class DialogWidgetTypeDoubleItalic;
class DialogWidgetValue2;
class DialogWidgetValueRank;
class LumoToolBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTreeView;
class QVBoxLayout;
class QWidget;

// The widgets of a node document's form, by the labels the documents name
// them with. Owned by the document through their Qt parents.
struct NodeDocumentForm
{
    // The null defaults tell a widget that was not built from one that was; without them an unset
    // member would hold an indeterminate pointer that no test could detect.
    QVBoxLayout* layout = nullptr;
    // Holds the tool box.
    QScrollArea* scrollArea = nullptr;
    LumoToolBox* toolBox = nullptr;

    // Page "Parent".
    QLabel* parentNameLabel = nullptr;
    QLineEdit* parentName = nullptr;
    QLabel* parentLabel = nullptr;
    DialogWidgetParent* parent = nullptr;
    QLabel* referenceLabel = nullptr;
    DialogWidgetTypeDoubleItalic* reference = nullptr;

    // Page "Type".
    QLabel* nodeClassLabel = nullptr;
    DialogWidgetNodeClass* nodeClass = nullptr;
    QLabel* namespaceLabel = nullptr;
    // Not simply called namespace like its label, since that is a C++ keyword.
    DialogWidgetNamespace* namespaceField = nullptr;
    QLabel* nameLabel = nullptr;
    QLineEdit* name = nullptr;
    QLabel* typeDefinitionLabel = nullptr;
    DialogWidgetTypeDoubleItalic* typeDefinition = nullptr;
    QLabel* modellingRuleLabel = nullptr;
    DialogWidgetModellingRule* modellingRule = nullptr;
    QLabel* dataTypeLabel = nullptr;
    DialogWidgetTypeDoubleItalic* dataType = nullptr;
    QLabel* isAbstractLabel = nullptr;
    QCheckBox* isAbstract = nullptr;
    QLabel* addVariableTypeLabel = nullptr;
    QCheckBox* addVariableType = nullptr;
    QLabel* isUnionLabel = nullptr;
    QCheckBox* isUnion = nullptr;
    QLabel* inverseNameLabel = nullptr;
    DialogWidgetLocalizedText* inverseName = nullptr;
    QLabel* symmetricLabel = nullptr;
    QCheckBox* symmetric = nullptr;
    QPushButton* selectOptional = nullptr;
    QPushButton* selectPlaceholder = nullptr;
    QPushButton* overrideButton = nullptr;

    // Page "Additional Attributes".
    QLabel* nodeIdLabel = nullptr;
    // The three encoding fields below have this same type, so mixing them up in an assignment
    // compiles without complaint.
    DialogWidgetNodeIdIdentifier* nodeId = nullptr;
    QLabel* displayNameLabel = nullptr;
    DialogWidgetLocalizedText* displayName = nullptr;
    QLabel* browseNameLabel = nullptr;
    DialogWidgetQualifiedName* browseName = nullptr;
    QLabel* descriptionLabel = nullptr;
    DialogWidgetLocalizedText* description = nullptr;
    QLabel* eventNotifierLabel = nullptr;
    DialogWidgetEventNotifier* eventNotifier = nullptr;
    QLabel* valueLabel = nullptr;
    DialogWidgetValue2* value = nullptr;
    QLabel* valueRankLabel = nullptr;
    DialogWidgetValueRank* valueRank = nullptr;
    QLabel* arrayDimensionsLabel = nullptr;
    DialogWidgetArrayDimensions* arrayDimensions = nullptr;
    QLabel* accessLevelLabel = nullptr;
    DialogWidgetAccessLevel* accessLevel = nullptr;
    QLabel* accessLevelExLabel = nullptr;
    // Edits the bits above the first 8; those belong to accessLevel, so the complete extended
    // value needs both widgets.
    DialogWidgetAccessLevelEx* accessLevelEx = nullptr;
    QLabel* historizingLabel = nullptr;
    QCheckBox* historizing = nullptr;
    QLabel* minimumSamplingIntervalLabel = nullptr;
    // A plain text field, so the number has to be parsed from it. Both 0 (continuous) and -1
    // (indeterminate) are meaningful intervals.
    QLineEdit* minimumSamplingInterval = nullptr;
    QLabel* binaryEncodingLabel = nullptr;
    DialogWidgetNodeIdIdentifier* binaryEncoding = nullptr;
    QLabel* xmlEncodingLabel = nullptr;
    DialogWidgetNodeIdIdentifier* xmlEncoding = nullptr;
    QLabel* jsonEncodingLabel = nullptr;
    DialogWidgetNodeIdIdentifier* jsonEncoding = nullptr;

    // Pages "Children" and "References".
    QWidget* childrenPage = nullptr;
    QTreeView* childrenView = nullptr;
    // A Qt view does not take ownership of its delegate, so this object lives by its own parent.
    // The references view has a separate one, because views sharing a delegate would each react to
    // its editor signals.
    ChildDelegate* childrenDelegate = nullptr;
    QTreeView* referencesView = nullptr;
    ChildDelegate* referencesDelegate = nullptr;

    // The button row.
    QPushButton* addSubtype = nullptr;
    QPushButton* addOptionSetType = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
