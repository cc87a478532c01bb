/*
 * Builds the document's form and keeps it in step with node class, data type and value rank.
 * buildForm creates the widgets in m_form, puts five pages into a tool box inside a scroll area
 * and connects the fields to the document's slots; the methods that show, fill or restrict fields
 * use those widgets and need it to have run. sltNodeClassChanged refills the type and reference
 * choosers and leaves the visible rows to showFieldsForNodeClass. Two pairs of save and restore
 * methods keep the page visibility and the child columns' widths in the user settings.
 */
#include "documents/abstractnodedocument.h"

#include "core/model/instancedeclarations.h"
#include "core/model/noderegistry.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "views/abstractnodedelegate.h"
#include "views/abstractnodedocumentmodel.h"
#include "widgets/fields/dialogwidgetmask.h"
#include "widgets/fields/dialogwidgetmodellingrule.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/fields/lumotoolbox.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "widgets/values/dialogwidgetvalue2.h"
#include "widgets/values/dialogwidgetvaluerank.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpacerItem>
#include <QTreeView>
#include <QVBoxLayout>

// The form every node document shows: five folding pages of labelled
// fields and the button row, the node-class switch and the settings the
// form keeps.

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

RoDidiNode* standardNode(quint32 id)
{
    return findNode(ns0(id));
}

QWidget* gridPage(QGridLayout*& grid)
{
    // The page has no parent yet; it is handed to the tool box at the end of buildForm. The
    // caller's grid variable now points at the new layout, so rows added through it after this
    // call land on the new page.
    auto* page = new QWidget;
    grid = new QGridLayout(page);
    return page;
}

void setShown(QWidget* label, QWidget* field, bool shown)
{
    // Label and field change together, so a hidden field leaves no label behind in its row.
    label->setVisible(shown);
    field->setVisible(shown);
}

void setTreeViewLook(QTreeView* view)
{
    view->setEnabled(true);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAlternatingRowColors(true);
}

// All four save and restore methods open this group. Under a new name the values stored so far
// would no longer be found.
const QString settingsGroup = QStringLiteral("NodeDocument");

} // namespace

void AbstractNodeDocument::addRow(QWidget* page, int row, QLabel*& label, const QString& text, QWidget* editor,
                                  const QString& help, bool minimumWidth)
{
    // The page must come from gridPage: static_cast does not check, and a layout of another class
    // would be undefined behaviour.
    auto* grid = static_cast<QGridLayout*>(page->layout());
    label = new QLabel(text, page);
    // A grid column is as wide as its widest minimum, so one label with this width lines up the
    // editors of the whole page.
    if (minimumWidth)
        label->setMinimumWidth(100);
    label->setWhatsThis(help);
    editor->setWhatsThis(label->whatsThis());
    // Check boxes and push buttons keep their natural width; other editors get at least 300
    // pixels.
    if (!qobject_cast<QCheckBox*>(editor) && !qobject_cast<QPushButton*>(editor))
        editor->setMinimumWidth(300);
    grid->addWidget(label, row, 0);
    grid->addWidget(editor, row, 1);
    // The expanding spacer in the third column takes up spare width to the right of the editor.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), row, 2);
}

void AbstractNodeDocument::buildForm()
{
    NodeDocumentForm& f = m_form;
    f.layout = new QVBoxLayout(this);
    // The pages keep the height their rows need: a window too small for them
    // scrolls instead of drawing the rows over one another.
    f.scrollArea = new QScrollArea(this);
    // Lets the tool box follow the width and height of the scroll area; otherwise it would keep
    // its own size when the window grows.
    f.scrollArea->setWidgetResizable(true);
    f.scrollArea->setFrameShape(QFrame::NoFrame);
    f.toolBox = new LumoToolBox;
    // The tool box was created without a parent; setWidget makes the scroll area its owner.
    f.scrollArea->setWidget(f.toolBox);
    f.layout->addWidget(f.scrollArea);

    // Page "Parent".
    QGridLayout* grid = nullptr;
    QWidget* parentPage = gridPage(grid);
    parentPage->setWhatsThis(tr("This tab contains information about the parent of new/current node"));
    f.parentName = new QLineEdit(parentPage);
    addRow(parentPage, 0, f.parentNameLabel, tr("Name"), f.parentName, tr("Name of the parent node"), false);
    f.parentName->setEnabled(false);
    // Rows 0 and 1 carry the same label and help, one with a disabled line and one with a chooser.
    // Hiding the line leaves a single Name row at first.
    setShown(f.parentNameLabel, f.parentName, false);
    f.parent = new DialogWidgetParent(parentPage);
    addRow(parentPage, 1, f.parentLabel, tr("Name"), f.parent, tr("Name of the parent node"), false);
    // These roots hold until sltNodeClassChanged sets others for an Object or a Variable.
    f.reference = new DialogWidgetTypeDoubleItalic(standardNode(StandardNodeIds::Aggregates),
                                                   standardNode(StandardNodeIds::Organizes), parentPage);
    addRow(parentPage, 2, f.referenceLabel, tr("Reference"), f.reference,
           tr("Reference type from the parent node to the new/current node"), false);

    // Page "Type".
    QWidget* typePage = gridPage(grid);
    f.nodeClass = new DialogWidgetNodeClass(typePage);
    addRow(typePage, 0, f.nodeClassLabel, tr("NodeClass"), f.nodeClass, tr("NodeClass of the new/current node"), true);
    // The class is set from code through setNodeClass; the user can read it here but not pick it.
    f.nodeClass->setEnabled(false);
    f.namespaceField = new DialogWidgetNamespace(typePage);
    addRow(typePage, 1, f.namespaceLabel, tr("Namespace"), f.namespaceField,
           tr("Namespace of the new node\nThe namespace specifies the model in which the node and its children are "
              "saved"),
           false);
    f.name = new QLineEdit(typePage);
    addRow(typePage, 2, f.nameLabel, tr("Name"), f.name,
           tr("Helper field to set the display name and browse name of the new/current node in one step.\nThe name "
              "will aslo be the symbolic name in the xml file and will be used for code generation.\nIf the text is "
              "shown in the color red, the name is not a valid symbolicname."),
           false);
    // Starts with the root for an Object. A Variable gets other roots in sltNodeClassChanged, a
    // VariableType in showFieldsForNodeClass.
    f.typeDefinition = new DialogWidgetTypeDoubleItalic(standardNode(StandardNodeIds::BaseObjectType), nullptr, typePage);
    addRow(typePage, 3, f.typeDefinitionLabel, tr("Type Definition"), f.typeDefinition,
           tr("Type Definition of the new/current node.\nModifying the Type Definition has effect on the nodes' "
              "children."),
           true);
    f.modellingRule = new DialogWidgetModellingRule(typePage);
    addRow(typePage, 5, f.modellingRuleLabel, tr("Modelling Rule"), f.modellingRule,
           tr("Modelling Rule of the new/current node."), true);
    f.dataType = new DialogWidgetTypeDoubleItalic(standardNode(StandardNodeIds::BaseDataType), nullptr, typePage);
    addRow(typePage, 6, f.dataTypeLabel, tr("Data Type"), f.dataType, tr("Data Type of the new/current node."), true);
    f.isAbstract = new QCheckBox(typePage);
    addRow(typePage, 7, f.isAbstractLabel, tr("IsAbstract"), f.isAbstract,
           tr("Check the box if the new type should be abstract"), true);
    f.addVariableType = new QCheckBox(typePage);
    addRow(typePage, 8, f.addVariableTypeLabel, tr("Add VariableType"), f.addVariableType,
           tr("Check the box to add a VariableType and a DataType"), true);
    setShown(f.addVariableTypeLabel, f.addVariableType, false);
    f.isUnion = new QCheckBox(typePage);
    addRow(typePage, 9, f.isUnionLabel, tr("Is Union"), f.isUnion, tr("Check the box to add a union"), true);
    // One text shared by two fields, so the rule reads the same at InverseName and at Symmetric.
    const QString referenceTypeHelp =
        tr("If a ReferenceType is symmetric, the InverseName Attribute shall be omitted. If the ReferenceType is "
           "non-symmetric and not abstract, the InverseName Attribute shall be set.");
    f.inverseName = new DialogWidgetLocalizedText(typePage);
    addRow(typePage, 10, f.inverseNameLabel, tr("InverseName"), f.inverseName,
           tr("InverseName of the ReferenceType.\n") + referenceTypeHelp, true);
    // InverseName and Symmetric start hidden, and showFieldsForNodeClass shows the pair for a
    // ReferenceType.
    setShown(f.inverseNameLabel, f.inverseName, false);
    f.symmetric = new QCheckBox(typePage);
    addRow(typePage, 11, f.symmetricLabel, tr("Symmetric"), f.symmetric,
           tr("Check the box if the ReferenceType is symmetric.\n") + referenceTypeHelp, true);
    setShown(f.symmetricLabel, f.symmetric, false);
    // grid is captured by value, so the lambda keeps the layout of the Type page even after grid
    // points at the next page. The button's line spans the label and editor columns, and the
    // stretch holds the button at the left.
    const auto buttonRow = [typePage, grid](int row, QPushButton* button) {
        auto* line = new QHBoxLayout;
        line->addWidget(button);
        line->addStretch();
        grid->addLayout(line, row, 0, 1, 2);
        Q_UNUSED(typePage);
    };
    f.selectOptional = new QPushButton(tr("Select optional components"), typePage);
    f.selectOptional->setToolTip(tr("Select optional components"));
    f.selectOptional->setWhatsThis(tr("Select (and add) optional components\nClick this button to open a dialog to "
                                      "select optionalcomponents."));
    buttonRow(12, f.selectOptional);
    // showFieldsForNodeClass hides this button for some classes but does not show it for any: its
    // setting there is either H or Keep.
    f.selectOptional->hide();
    f.selectPlaceholder = new QPushButton(tr("Select Placeholder components"), typePage);
    f.selectPlaceholder->setToolTip(tr("Select Placeholder components"));
    f.selectPlaceholder->setWhatsThis(tr("Select (and add) Placeholder components\nClick this button to open a dialog "
                                         "to select components, that can occurr 0...n or 1...n times"));
    buttonRow(13, f.selectPlaceholder);
    f.selectPlaceholder->hide();
    f.overrideButton = new QPushButton(tr("Override"), typePage);
    const QString overrideHelp = tr("Opens a dialog to select components and properties of parent types");
    f.overrideButton->setToolTip(overrideHelp);
    f.overrideButton->setWhatsThis(overrideHelp);
    // Must stay ahead of the next gridPage call, after which grid would be the layout of the
    // attributes page.
    grid->addWidget(f.overrideButton, 14, 0);

    // Page "Additional Attributes".
    QWidget* attributesPage = gridPage(grid);
    f.nodeId = new DialogWidgetNodeIdIdentifier(attributesPage);
    addRow(attributesPage, 0, f.nodeIdLabel, tr("NodeId"), f.nodeId,
           tr("NodeId of the new/current node.\nIf this attribute is not set, the Quorvelle will use a numeric node "
              "id.\nNote that for other identifier types than numeric the generated code may not compile or work "
              "well."),
           true);
    // The answer is taken once, while the form is built; if it changes later, the field does not
    // follow by itself.
    f.nodeId->setEnabled(nodeIdEditable());
    f.displayName = new DialogWidgetLocalizedText(attributesPage);
    addRow(attributesPage, 1, f.displayNameLabel, tr("DisplayName"), f.displayName,
           tr("Display Name of the new/current node.\nClients should use this attribute to display the name of the "
              "node."),
           true);
    f.browseName = new DialogWidgetQualifiedName(attributesPage);
    addRow(attributesPage, 2, f.browseNameLabel, tr("BrowseName"), f.browseName,
           tr("Browse Name of the new/current node.\nA non-localized human-readable name of the node."), true);
    f.description = new DialogWidgetLocalizedText(attributesPage);
    addRow(attributesPage, 3, f.descriptionLabel, tr("Description"), f.description,
           tr("Optional attribute to explain the meaning of a node."), true);
    f.eventNotifier = new DialogWidgetEventNotifier(0, attributesPage);
    addRow(attributesPage, 4, f.eventNotifierLabel, tr("EventNotifier"), f.eventNotifier,
           tr("This value indicates if the node can be used to subscribe to events."), true);
    // The editor starts with Double. The setValueDataType call at the end of buildForm passes the
    // same type and also settles whether the editor is enabled.
    f.value = new DialogWidgetValue2(ns0(StandardNodeIds::Double), -1, attributesPage);
    addRow(attributesPage, 5, f.valueLabel, tr("Value"), f.value,
           tr("The value of the new/current node. Type of the value is defined by the Data Type attribute"), true);
    f.valueRank = new DialogWidgetValueRank(attributesPage);
    addRow(attributesPage, 6, f.valueRankLabel, tr("ValueRank"), f.valueRank,
           tr("The ValueRank describes whether the value attribute is an array and how many dimensions the array "
              "has.\nTo keeps things simple you can only choose between Scalar and Array"),
           true);
    f.arrayDimensions = new DialogWidgetArrayDimensions(attributesPage);
    addRow(attributesPage, 7, f.arrayDimensionsLabel, tr("ArrayDimensions"), f.arrayDimensions,
           tr("ArrayDimensions describes the length of each dimension.\ne.g. 16;5;13 for a 3 dimensional array with "
              "length of 16, 5 and 13 elements."),
           true);
    f.accessLevel = new DialogWidgetAccessLevel(3, attributesPage);
    addRow(attributesPage, 8, f.accessLevelLabel, tr("AccessLevel"), f.accessLevel,
           tr("The AccessLevel indicates how a Variable can be accessed."), true);
    f.accessLevelEx = new DialogWidgetAccessLevelEx(0, attributesPage);
    addRow(attributesPage, 9, f.accessLevelExLabel, tr("AccessLevelEx"), f.accessLevelEx,
           tr("The AccessLevelEx Attribute is used to indicate how the Value of a Variable can be accessed "
              "(read/write), if it contains current and/or historic data and its atomicity. The AccessLevelEx does "
              "not take any user access rights into account, i.e. although the Variable is writable this may be "
              "restricted to a certain user / user group. The AccessLevelEx is an extended version of the "
              "AccessLevel attribute and as such contains the 8 bits of the AccessLevel attribute as the first 8 "
              "bits.\nIn Quorvelle the first 8 bits are not displayed and editable. These bits are only editable "
              "via the AccessLevel attribute."),
           true);
    f.historizing = new QCheckBox(attributesPage);
    addRow(attributesPage, 10, f.historizingLabel, tr("Historizing"), f.historizing,
           tr("The Historizing attribute indicates whether the Server is actively collecting data for the history "
              "of the Variable"),
           true);
    f.minimumSamplingInterval = new QLineEdit(attributesPage);
    addRow(attributesPage, 11, f.minimumSamplingIntervalLabel, tr("MinimumSamplingInterval"),
           f.minimumSamplingInterval,
           tr("The MinimumSamplingInterval Attribute indicates how \"current\" the Value ofthe Variable will be kept. "
              "It specifies (in milliseconds) how fast the servercan reasonably sample the value for changes.\nA "
              "MinimumSamplingInterval of 0 indicates that the server is to monitor the item continuously. A "
              "MinimumSamplingInterval of -1 means indeterminate."),
           true);
    const QString encodingHelp =
        tr("The NodeId of the encoding node.\nIf not specified Quorvelle selects a reasonable NodeId.");
    // The widgets do not exist yet, so the table holds the addresses of the m_form members, and
    // the loop creates each widget and stores it through its pointer. A further encoding needs an
    // entry here and two members in the form.
    const struct
    {
        DialogWidgetNodeIdIdentifier** field;
        QLabel** label;
        QString text;
    } encodings[] = {
        {&f.binaryEncoding, &f.binaryEncodingLabel, tr("Binary Encoding Id")},
        {&f.xmlEncoding, &f.xmlEncodingLabel, tr("XML Encoding Id")},
        {&f.jsonEncoding, &f.jsonEncodingLabel, tr("JSON Encoding Id")},
    };
    // Continues after row 11, so the encodings land on rows 12, 13 and 14. A row inserted above
    // has to move this start as well, or two widgets would share a grid cell.
    int row = 12;
    for (const auto& encoding : encodings) {
        *encoding.field = new DialogWidgetNodeIdIdentifier(attributesPage);
        addRow(attributesPage, row++, *encoding.label, encoding.text, *encoding.field, encodingHelp, true);
        (*encoding.field)->setIdentifierTypeEnabled(false);
        (*encoding.field)->setEnabled(encodingIdsEditable());
        // The encoding rows start hidden, and showFieldsForNodeClass does not touch them for any
        // class.
        setShown(*encoding.label, *encoding.field, false);
    }

    // Pages "Children" and "References".
    f.childrenView = new QTreeView;
    setTreeViewLook(f.childrenView);
    f.childrenView->setWindowTitle(tr("Children"));
    f.childrenView->setWhatsThis(tr("Add/Remove children for the node"));
    f.childrenView->setDragDropMode(QAbstractItemView::DragDrop);
    f.childrenDelegate = new ChildDelegate(true, f.childrenView);
    // The tree gets a page with a layout of its own, so further widgets can be placed beside it.
    // The references view has no such wrapper and is the page content itself.
    f.childrenPage = new QWidget;
    auto* childrenLayout = new QVBoxLayout(f.childrenPage);
    childrenLayout->addWidget(f.childrenView);
    f.referencesView = new QTreeView;
    setTreeViewLook(f.referencesView);
    f.referencesView->setWindowTitle(tr("References"));
    f.referencesView->setWhatsThis(
        tr("Add/Remove affitional references to the new/current node.\nOnly references to already existing nodes "
           "can be added.\nHiearachical references, HasTypeDefinition and HasModellingRule references have not to "
           "added here."));
    f.referencesDelegate = new ChildDelegate(true, f.referencesView);

    // Pages are added in this order and their ids count from 0 to 4, while the tag is a separate
    // number that does not follow the order. The two pages with tree views are the expanding ones.
    // The fallback list in restoreToolBoxState has as many entries as there are pages here, so a
    // new page needs an entry there too.
    const struct
    {
        QWidget* content;
        QString title;
        int id;
        int tag;
        bool expanding;
    } pages[] = {
        {parentPage, tr("Parent"), 0, 5, false},
        {typePage, tr("Type"), 1, 1, false},
        {attributesPage, tr("Additional Attributes"), 2, 4, false},
        {f.childrenPage, tr("Children"), 3, 2, true},
        {f.referencesView, tr("References"), 4, 3, true},
    };
    for (const auto& page : pages) {
        LumoToolBoxPageSettings settings;
        settings.setWidget(page.content);
        settings.setTitle(page.title);
        settings.setId(page.id);
        settings.setTag(page.tag);
        settings.setExpanding(page.expanding);
        f.toolBox->addPage(settings);
    }

    // The button row.
    auto* buttons = new QHBoxLayout;
    f.addSubtype = new QPushButton(tr("Add Subtype"), this);
    const QString subtypeHelp = tr("Saves the current node type and opens a document to a subtype of the current type");
    f.addSubtype->setToolTip(subtypeHelp);
    f.addSubtype->setWhatsThis(subtypeHelp);
    f.addOptionSetType = new QPushButton(tr("Add OptionSet Type"), this);
    const QString optionSetHelp =
        tr("Saves the current node type and opens a document for a new OptionSet type");
    f.addOptionSetType->setToolTip(optionSetHelp);
    f.addOptionSetType->setWhatsThis(optionSetHelp);
    f.addOptionSetType->hide();
    f.ok = new QPushButton(tr("OK"), this);
    f.cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(f.addSubtype);
    buttons->addWidget(f.addOptionSetType);
    // The stretch keeps the type actions at the left and OK and Cancel at the right.
    buttons->addStretch();
    buttons->addWidget(f.ok);
    buttons->addWidget(f.cancel);
    // The row sits below the scroll area and not inside it, so the buttons stay in view while the
    // pages scroll.
    f.layout->addLayout(buttons);

    // What every field reports.
    connect(f.parent, qOverload<>(&DialogWidgetParent::parentChanged), this, &AbstractNodeDocument::sltModified);
    // parentChanged is overloaded, and qOverload selects the variant: the one without arguments
    // marks the edit, the one with two nodes goes to newParentNode.
    connect(f.parent, qOverload<RoDidiNode*, RoDidiNode*>(&DialogWidgetParent::parentChanged), this,
            &AbstractNodeDocument::newParentNode);
    connect(f.reference, &DialogWidgetType::sigNodeIdChanged, this, &AbstractNodeDocument::sltModified);
    // With direct connections Qt calls the slots in the order they were connected, so sltModified
    // runs before the field's own slot. The same order is kept for type definition, value rank and
    // value below.
    connect(f.reference, &DialogWidgetType::sigNodeIdChanged, this, &AbstractNodeDocument::sltReferenceTypeChanged);
    // Typed text is an edit even before it names a type: OK must see it.
    connect(f.reference, &DialogWidgetType::sigTextTyped, this, &AbstractNodeDocument::sltModified);
    connect(f.nodeClass, &DialogWidgetNodeClass::nodeClassChanged, this, &AbstractNodeDocument::sltModified);
    connect(f.namespaceField, &DialogWidgetNamespace::sigNamespaceChanged, this,
            &AbstractNodeDocument::sltNamespaceChanged);
    // textEdited of a line edit reports the user's typing and not setText, so filling the name
    // from code does not count as an edit.
    connect(f.name, &QLineEdit::textEdited, this, &AbstractNodeDocument::sltModified);
    connect(f.displayName, &DialogWidgetLocalizedText::textEdited, this, &AbstractNodeDocument::sltModified);
    connect(f.description, &DialogWidgetLocalizedText::textEdited, this, &AbstractNodeDocument::sltModified);
    connect(f.inverseName, &DialogWidgetLocalizedText::textEdited, this, &AbstractNodeDocument::sltModified);
    connect(f.typeDefinition, &DialogWidgetType::sigNodeIdChanged, this, &AbstractNodeDocument::sltModified);
    connect(f.typeDefinition, &DialogWidgetType::sigNodeIdChanged, this,
            &AbstractNodeDocument::sltTypeDefinitionChanged);
    // currentIndexChanged is emitted for a change made by code too, so setting the rule or the
    // rank while the form is filled also reaches sltModified.
    connect(f.modellingRule, &QComboBox::currentIndexChanged, this, &AbstractNodeDocument::sltModified);
    connect(f.valueRank, &QComboBox::currentIndexChanged, this, &AbstractNodeDocument::sltModified);
    connect(f.valueRank, &QComboBox::currentIndexChanged, this, &AbstractNodeDocument::sltValueRankChanged);
    connect(f.dataType, &DialogWidgetType::sigNodeIdChanged, this, &AbstractNodeDocument::sltModified);
    // clicked is not emitted by setChecked, so loading a node's flags into these boxes does not
    // reach sltModified.
    for (QCheckBox* box : {f.isAbstract, f.addVariableType, f.isUnion, f.symmetric})
        connect(box, &QCheckBox::clicked, this, &AbstractNodeDocument::sltModified);
    connect(f.selectOptional, &QPushButton::clicked, this, &AbstractNodeDocument::sltAddOptionalChanged);
    connect(f.selectPlaceholder, &QPushButton::clicked, this, &AbstractNodeDocument::sltAddPlaceholder);
    connect(f.overrideButton, &QPushButton::clicked, this, &AbstractNodeDocument::sltOverride);
    for (DialogWidgetNodeIdIdentifier* field : {f.nodeId, f.binaryEncoding, f.xmlEncoding, f.jsonEncoding})
        connect(field, &AbstractWidgetNodeIdentifier::identifierChanged, this, &AbstractNodeDocument::sltModified);
    connect(f.browseName, &DialogWidgetQualifiedName::textEdited, this, &AbstractNodeDocument::sltModified);
    connect(f.browseName, &DialogWidgetQualifiedName::sigNamespaceIndexChanged, this,
            &AbstractNodeDocument::sltModified);
    // The three fields have different classes, so the element type must be spelled out; a bare
    // braced list would not compile. The identifier fields above share one class and do without.
    for (DialogWidgetMask* mask : std::initializer_list<DialogWidgetMask*>{f.eventNotifier, f.accessLevel, f.accessLevelEx})
        connect(mask, &DialogWidgetMask::sigMaskChanged, this, &AbstractNodeDocument::sltModified);
    connect(f.value, &DialogWidgetValue2::valueChanged, this, &AbstractNodeDocument::sltModified);
    connect(f.value, &DialogWidgetValue2::valueChanged, this, &AbstractNodeDocument::sltValueChanged);
    connect(f.arrayDimensions, &DialogWidgetArrayDimensions::sigArrayDimensionsChanged, this,
            &AbstractNodeDocument::sltModified);
    // toggled, like textChanged on the next field, is emitted for changes made by code as well,
    // unlike clicked and textEdited above.
    connect(f.historizing, &QCheckBox::toggled, this, &AbstractNodeDocument::sltModified);
    connect(f.minimumSamplingInterval, &QLineEdit::textChanged, this, &AbstractNodeDocument::sltModified);
    connect(f.addSubtype, &QPushButton::clicked, this, &AbstractNodeDocument::sltAddSubtype);
    connect(f.ok, &QPushButton::clicked, this, &AbstractNodeDocument::accept);
    connect(f.cancel, &QPushButton::clicked, this, &AbstractNodeDocument::reject);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The value editor and the buttons have to exist by now, since these two calls reach for them
    // through m_form. The form starts with IsAbstract and Add Subtype available and Is Union
    // hidden.
    setValueDataType(ns0(StandardNodeIds::Double));
    showWidgetSet(false);
}

// Is Union and IsAbstract take turns: true shows the first and hides the second together with Add
// Subtype, false does the reverse. showFieldsForNodeClass may set IsAbstract as well, so the later
// of the two calls decides.
void AbstractNodeDocument::showWidgetSet(bool structureSet)
{
    setShown(m_form.isUnionLabel, m_form.isUnion, structureSet);
    setShown(m_form.isAbstractLabel, m_form.isAbstract, !structureSet);
    m_form.addSubtype->setVisible(!structureSet);
}

// Looks up ten settings for the class and applies them group by group. Keep leaves a field as
// earlier calls left it, so the result depends on them: Type Definition, hidden for a Method, is
// not shown again by a change to Variable here.
void AbstractNodeDocument::showFieldsForNodeClass(RoDidiNode::NodeClass nodeClass)
{
    NodeDocumentForm& f = m_form;
    f.nodeClass->setNodeClass(nodeClass);
    // S shown, H hidden; fields a class does not name stay as they are.
    enum Show { Keep, S, H };
    // The cases below fill this struct by position, so a new member needs a value at the same
    // place in each of them. Swapped values would still compile, as the members share one type.
    struct Row
    {
        Show typeDefinition, optional, dataType, isAbstract, eventNotifier, valueGroup, accessGroup, samplingGroup,
            referencePair, overrideButton;
    };
    Row row;
    switch (nodeClass) {
    case RoDidiNode::Object: row = {Keep, Keep, H, H, S, H, H, H, Keep, Keep}; break;
    // Read against the members: data type, value, access and sampling groups are shown, IsAbstract
    // and EventNotifier are hidden, and the other four settings stay.
    case RoDidiNode::Variable: row = {Keep, Keep, S, H, H, S, S, S, Keep, Keep}; break;
    case RoDidiNode::Method: row = {H, H, H, H, H, H, H, H, Keep, Keep}; break;
    case RoDidiNode::ObjectType: row = {H, Keep, H, Keep, H, H, H, H, Keep, Keep}; break;
    case RoDidiNode::VariableType: row = {H, H, S, S, H, S, H, H, Keep, Keep}; break;
    case RoDidiNode::ReferenceType: row = {H, Keep, H, Keep, H, H, H, H, S, H}; break;
    case RoDidiNode::DataType: row = {H, Keep, H, Keep, H, H, H, H, H, H}; break;
    case RoDidiNode::View: row = {H, Keep, H, H, Keep, Keep, Keep, H, Keep, Keep}; break;
    // A class outside the table leaves the rows alone, although the NodeClass field above has
    // already been set.
    default: return;
    }
    const auto apply = [](Show show, const QList<QWidget*>& widgets) {
        if (show == Keep)
            return;
        for (QWidget* widget : widgets)
            widget->setVisible(show == S);
    };
    // The ModellingRule follows the node's model parent for instances.
    if (nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::Method) {
        // With no node there is no model parent to ask about, and the rule's row stays as it is.
        if (RoDidiNode* node = m_node.data())
            setShown(f.modellingRuleLabel, f.modellingRule, node->hasModelParent());
    } else {
        setShown(f.modellingRuleLabel, f.modellingRule, false);
    }
    apply(row.typeDefinition, {f.typeDefinitionLabel, f.typeDefinition});
    apply(row.optional, {f.selectOptional});
    apply(row.dataType, {f.dataTypeLabel, f.dataType});
    apply(row.isAbstract, {f.isAbstractLabel, f.isAbstract});
    apply(row.eventNotifier, {f.eventNotifierLabel, f.eventNotifier});
    apply(row.valueGroup, {f.valueLabel, f.value, f.valueRankLabel, f.valueRank, f.arrayDimensionsLabel,
                           f.arrayDimensions});
    apply(row.accessGroup, {f.accessLevelLabel, f.accessLevel, f.accessLevelExLabel, f.accessLevelEx});
    apply(row.samplingGroup, {f.minimumSamplingIntervalLabel, f.minimumSamplingInterval, f.historizingLabel,
                              f.historizing});
    apply(row.referencePair, {f.inverseNameLabel, f.inverseName, f.symmetricLabel, f.symmetric});
    apply(row.overrideButton, {f.overrideButton});
    // The access group has one setting for both of its fields, so hiding AccessLevelEx alone for a
    // View takes a step of its own.
    if (nodeClass == RoDidiNode::View)
        setShown(f.accessLevelExLabel, f.accessLevelEx, false);
    // The chooser is hidden for this class but not idle: restrictValueRank reads its NodeId when
    // neither a declaration nor an overridden node gives a rank.
    if (nodeClass == RoDidiNode::VariableType)
        f.typeDefinition->setRootNodes(standardNode(StandardNodeIds::PropertyType),
                                       standardNode(StandardNodeIds::BaseDataVariableType));
}

void AbstractNodeDocument::sltNodeClassChanged(RoDidiNode::NodeClass nodeClass)
{
    NodeDocumentForm& f = m_form;
    // The NodeClass field shows the new class before the TypeDefinition
    // field changes, so that what it announces is kept for the new class;
    // the choosers may announce their first entry while they refill, so
    // the remembered type is taken first.
    f.nodeClass->setNodeClass(nodeClass);
    if (nodeClass == RoDidiNode::Object) {
        // A copy and not a reference: if the member is overwritten while the chooser refills, the
        // copy still holds the earlier choice.
        const UaNodeId remembered = m_objectTypeDefinition;
        f.typeDefinition->setRootNodes(standardNode(StandardNodeIds::BaseObjectType), nullptr);
        // The roots come first and the remembered id second; in the other order the refill could
        // replace the selection again.
        f.typeDefinition->setNodeId(remembered);
        f.reference->setRootNodes(standardNode(StandardNodeIds::Organizes), standardNode(StandardNodeIds::HasComponent));
    } else if (nodeClass == RoDidiNode::Variable) {
        const UaNodeId remembered = m_variableTypeDefinition;
        f.typeDefinition->setRootNodes(standardNode(StandardNodeIds::BaseDataVariableType),
                                       standardNode(StandardNodeIds::PropertyType));
        f.typeDefinition->setNodeId(remembered);
        // Aggregates is the supertype of HasComponent and HasProperty, so a Variable can hang
        // below its parent as a property too. An Object is offered HasComponent instead.
        f.reference->setRootNodes(standardNode(StandardNodeIds::Organizes), standardNode(StandardNodeIds::Aggregates));
    }
    // For a class other than Object and Variable the reference chooser keeps the roots it had, and
    // the visible rows are what follows.
    showFieldsForNodeClass(nodeClass);
}

// The editor is given the type in any case; whether it can be used depends on the node behind the
// id. If findNode does not know the id, the enabled state and the value stay as they were.
void AbstractNodeDocument::setValueDataType(const UaNodeId& dataType)
{
    m_form.value->setDataType(dataType);
    const RoDidiNode* node = findNode(dataType);
    if (!node)
        return;
    // An abstract type such as Number has no values directly of its own, so the editor is emptied
    // and locked. A later change to Double unlocks it, but the emptied value does not come back.
    if (node->isAbstract()) {
        m_form.value->setEnabled(false);
        m_form.value->setValue(UaValue());
    } else {
        m_form.value->setEnabled(true);
    }
}

// Looks for a rank in a fixed order: instance declaration, overridden node, chosen type
// definition. The first one that exists decides, even when its rank restricts nothing and a later
// one would.
void AbstractNodeDocument::restrictValueRank()
{
    RoDidiNode* node = m_node.data();
    // Zero means no restriction here: if no source is found, neither test at the end applies.
    int rank = 0;
    if (RoDidiNode* declaration = node ? instanceDeclarationOf(node) : nullptr) {
        rank = declaration->valueRank();
    } else if (RoDidiNode* overridden = node ? node->overriddenNode().data() : nullptr) {
        rank = overridden->valueRank();
    } else if (const RoDidiNode* type = findNode(m_form.typeDefinition->nodeId())) {
        // Without a node the first two sources drop out, so for a node still to be created the
        // type chosen in the form is the one that counts.
        rank = type->valueRank();
    }
    // In OPC UA a rank of -1 is a scalar, which has no dimensions, so both fields are locked. A
    // rank of 2 locks the rank but leaves the lengths open to edit, such as 16;5. With 0 or a
    // value below -1 nothing is locked, and no branch unlocks a field that was locked before.
    if (rank == -1) {
        m_form.valueRank->setEnabled(false);
        m_form.arrayDimensions->setEnabled(false);
    } else if (rank > 0) {
        m_form.valueRank->setEnabled(false);
    }
}

// The rank follows the number of dimensions: 16, 5 and 13 make rank 3. An empty list does not say
// whether the value is an array, so the rank is left alone.
void AbstractNodeDocument::sltArrayDimenstionChanged(const QList<quint32>& dimensions)
{
    if (!dimensions.isEmpty())
        m_form.valueRank->setValueRank(int(dimensions.size()));
}

void AbstractNodeDocument::restoreToolBoxState()
{
    std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(settingsGroup);
    // An invalid variant means that nothing is stored under the key. A stored list is used as it
    // is, even when it is empty.
    const QVariant stored = settings->value(QStringLiteral("visibleToolbox"));
    settings->endGroup();
    // The fallback has five entries for the five pages of buildForm, with the second and the
    // fourth set to true.
    const QList<QVariant> visibilities =
        stored.isValid() ? stored.toList() : QList<QVariant>{false, true, false, true, false};
    m_form.toolBox->setPageVisibilities(visibilities);
}

// The key names neither the node nor the document's class, so documents share one entry and the
// last save wins.
void AbstractNodeDocument::saveToolBoxState()
{
    // QSettings writes pending changes in its destructor at the latest, which runs when this
    // pointer goes out of scope.
    std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(settingsGroup);
    settings->setValue(QStringLiteral("visibleToolbox"), m_form.toolBox->pageVisibilities());
    settings->endGroup();
}

void AbstractNodeDocument::saveColumnWidths()
{
    // With no child model there are no columns to measure and no class name for the key.
    if (!m_childModel)
        return;
    QList<QVariant> widths;
    const int columns = m_childModel->columnCount(QModelIndex());
    for (int column = 0; column < columns; ++column)
        widths.append(m_form.childrenView->columnWidth(column));
    std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(settingsGroup);
    settings->beginGroup(QStringLiteral("RowWidths"));
    // metaObject gives the model's class at run time, so model classes keep separate widths under
    // NodeDocument/RowWidths. restoreColumnWidths has to build the same key, and renaming a model
    // class drops its stored widths. A subclass without Q_OBJECT would share the entry of its base
    // class.
    settings->setValue(QString::fromLatin1(m_childModel->metaObject()->className()), widths);
    settings->endGroup();
    settings->endGroup();
}

void AbstractNodeDocument::restoreColumnWidths()
{
    if (!m_childModel)
        return;
    std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(settingsGroup);
    settings->beginGroup(QStringLiteral("RowWidths"));
    const QVariant stored = settings->value(QString::fromLatin1(m_childModel->metaObject()->className()));
    settings->endGroup();
    settings->endGroup();
    QTreeView* view = m_form.childrenView;
    if (stored.isValid()) {
        const QList<QVariant> widths = stored.toList();
        // The stored list and the model can differ in length, for example after a column was
        // added: with five widths and seven columns the first five are set and the other two keep
        // the view's width. Surplus widths are ignored.
        const int columns = qMin(int(widths.size()), m_childModel->columnCount(QModelIndex()));
        for (int column = 0; column < columns; ++column)
            view->setColumnWidth(column, widths.at(column).toInt());
        return;
    }
    // Used when nothing is stored for this model class. The icon columns are set second, so if
    // column 0 were one of them, 30 would replace the 200.
    view->setColumnWidth(0, 200);
    for (int column : m_childModel->iconColumns())
        view->setColumnWidth(column, 30);
}
