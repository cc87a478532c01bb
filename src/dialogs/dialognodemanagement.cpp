/*
 * Builds a form for a new node below a given parent and, on each press of the add button, checks
 * the input, creates the node, links it and prepares the form for the next one. The constructor
 * fills the form with m_filling set, so that the fields do not copy into one another; later the
 * same flag breaks the loop between the two namespace fields. The reference type can preset the
 * node class, and the node class decides which attribute rows show. sltAdd() runs checkInput() and
 * then insertNode(), both of which return an empty string for success or the message to show.
 * Choices that outlast the dialog are read in the constructor and written in the destructor.
 */
#include "dialogs/dialognodemanagement.h"

#include "core/model/instancedeclarations.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogcheck.h"
#include "dialogs/nodeidinput.h"
#include "dialogs/resultline.h"
#include "dialogs/windowinterface.h"
#include "project/modellocking.h"
#include "views/uainformationmodelnode.h"
#include "widgets/fields/darklabel.h"
#include "widgets/fields/dialogwidgetmask.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeid.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettype.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "widgets/values/dialogwidgetvalue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

const char* const SettingsGroup = "NodeManagement";
// Data of the first entry in the rule list. chosenModellingRule() turns it into a null id, and
// readSettings() maps it to index 0.
const char* const NoRuleData = "0:0";

// The node classes whose rows each per-class row is shown for.
const int ClassRowClasses[DialogNodeManagement::ClassRowCount] = {
    RoDidiNode::ObjectType | RoDidiNode::VariableType | RoDidiNode::ReferenceType | RoDidiNode::DataType,
    RoDidiNode::ReferenceType,
    RoDidiNode::ReferenceType,
    RoDidiNode::View,
    RoDidiNode::Object | RoDidiNode::View,
    RoDidiNode::Variable | RoDidiNode::VariableType,
    RoDidiNode::Variable | RoDidiNode::VariableType,
    RoDidiNode::Variable | RoDidiNode::VariableType,
    RoDidiNode::Variable | RoDidiNode::VariableType,
    RoDidiNode::Variable,
    RoDidiNode::Variable,
    RoDidiNode::Variable,
    RoDidiNode::Variable,
    RoDidiNode::Method,
    RoDidiNode::Method,
};

// One row number indexes these labels, the class masks above and the editor list in setupUi(), so
// the three must keep the same order. Index 7, for example, is the ValueRank label, its mask for
// Variable and VariableType, and the m_valueRank line.
const char* const ClassRowLabels[DialogNodeManagement::ClassRowCount] = {
    "IsAbstract", "Symmetric", "InverseName", "ContainsNoLoops", "EventNotifier",
    "Value", "DataType", "ValueRank", "ArrayDimensions", "AccessLevel",
    "UserAccessLevel", "MinimumSamplingInterval", "Historizing", "Executable", "UserExecutable",
};

// The number a line holds, read in the C locale; an empty line reads as 0.
bool readInteger(const QLineEdit* edit, qint32& value)
{
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) {
        value = 0;
        return true;
    }
    bool ok = false;
    value = QLocale::c().toInt(text, &ok);
    return ok;
}

// Works like readInteger() for a decimal number: "2.5" is read the same way whatever the user's
// locale, a blank line gives 0, and text that is no number returns false.
bool readDouble(const QLineEdit* edit, double& value)
{
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) {
        value = 0.0;
        return true;
    }
    bool ok = false;
    value = QLocale::c().toDouble(text, &ok);
    return ok;
}

// Adds one to a run of decimal digits of any length.
QString incrementDigits(QString digits)
{
    // Leading zeros are dropped first, so "007" becomes "8" and "099" becomes "100".
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits.remove(0, 1);
    if (digits == QLatin1String("0") || digits.isEmpty())
        return QStringLiteral("1");
    // Carries from the right on the text itself, so no integer type can overflow. In "199" both
    // nines turn to 0 and the 1 becomes 2, giving "200".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits.at(i) != QLatin1Char('9')) {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    // Reached only when each digit was a nine: "99" has become "00" by now and ends as "100".
    return QLatin1Char('1') + digits;
}

} // namespace

DialogNodeManagement::DialogNodeManagement(UaInformationModelNode* item, WindowInterface* window, QWidget* parent,
                                           Qt::WindowFlags flags)
    : QDialog(parent, flags), m_item(item), m_parent(item ? item->node() : QPointer<RoDidiNode>()), m_window(window)
{
    // Set until the end of the constructor, because the connections are already live while the
    // settings and presets below change the fields.
    m_filling = true;
    setupUi();
    createConnections();
    readSettings();
    // Applies the starting reference type by hand, since no change of it has been signalled. It
    // runs after readSettings(), so a node class that follows from the reference type wins over
    // the stored one; the presets for the parent come last and win over both.
    sltReferenceChanged(m_referenceType->nodeId());
    presetForParent();
    // Taken once the presets are done, so that the first edit of the identifier is not mistaken
    // for a change of namespace.
    m_lastNodeIdNamespace = m_nodeId->namespaceIndex();
    m_filling = false;
}

DialogNodeManagement::~DialogNodeManagement()
{
    // Written on destruction, so the choices are kept however the dialog was closed, by Cancel as
    // well.
    writeSettings();
}

RoDidiNode* DialogNodeManagement::parentNode() const
{
    // The pointer turns null if the parent node is deleted while the dialog is open, so each
    // caller has to test the result.
    return m_parent.data();
}

// --- form -----------------------------------------------------------------------------

void DialogNodeManagement::setupUi()
{
    auto* layout = new QVBoxLayout(this);
    m_grid = new QGridLayout;
    m_grid->setColumnMinimumWidth(0, 120);
    layout->addLayout(m_grid);
    int row = 0;
    auto addHeading = [this, &row](const char* text) { m_grid->addWidget(new DarkLabel(text, this), row++, 0, 1, 2); };
    // Both helpers advance the shared row counter. The label is returned so that setRowShown() can
    // later hide it with its field; a row without a title returns null.
    auto addRow = [this, &row](const QString& label, QWidget* field) {
        QLabel* title = label.isEmpty() ? nullptr : new QLabel(label, this);
        if (title)
            m_grid->addWidget(title, row, 0);
        m_grid->addWidget(field, row++, 1);
        return title;
    };

    addHeading("Base Settings");
    m_nodeClass = new DialogWidgetNodeClass(this);
    addRow(tr("NodeClass"), m_nodeClass);
    m_sameName = new QCheckBox(tr("Use same string for browse name and display name"), this);
    m_sameName->setChecked(true);
    addRow(QString(), m_sameName);
    m_autoNodeId = new QCheckBox(tr("NodeId generated"), this);
    m_autoNodeId->setChecked(true);
    addRow(QString(), m_autoNodeId);
    m_referenceType = new DialogWidgetType(findNode(ns0(StandardNodeIds::References)), this);
    m_referenceTypeLabel = addRow(tr("Reference Type"), m_referenceType);
    m_modelParent = new QCheckBox(tr("ModelParent"), this);
    m_modelParent->setChecked(true);
    m_modelParentLabel = addRow(tr("ModelParent"), m_modelParent);
    m_typeDefinition = new DialogWidgetType(findNode(ns0(StandardNodeIds::BaseObjectType)), this);
    m_typeDefinitionLabel = addRow(tr("Type Definition"), m_typeDefinition);
    m_modellingRule = new QComboBox(this);
    m_modellingRuleLabel = addRow(tr("Modelling Rule"), m_modellingRule);

    addHeading("Standard Attributes");
    m_nodeId = new DialogWidgetNodeId(this);
    // Matches the box ticked above. Its signal is not connected yet, so
    // sltCheckAutoNodeIdChanged() does not do this.
    m_nodeId->disableIdentifier();
    addRow(tr("NodeId"), m_nodeId);
    m_browseName = new DialogWidgetQualifiedName(this);
    addRow(tr("BrowseName"), m_browseName);
    m_displayName = new DialogWidgetLocalizedText(this);
    addRow(tr("DisplayName"), m_displayName);
    m_description = new DialogWidgetLocalizedText(this);
    addRow(tr("Description"), m_description);
    m_writeMask = new DialogWidgetWriteMask(0, this);
    addRow(tr("WriteMask"), m_writeMask);
    m_userWriteMask = new DialogWidgetUserWriteMask(0, 0, this);
    addRow(tr("UserWriteMask"), m_userWriteMask);

    addHeading("Additional Attributes");
    m_isAbstract = new QCheckBox(this);
    m_symmetric = new QCheckBox(this);
    m_inverseName = new DialogWidgetLocalizedText(this);
    m_containsNoLoops = new QCheckBox(this);
    m_eventNotifier = new DialogWidgetEventNotifier(0, this);
    m_value = new DialogWidgetValue(this);
    m_dataType = new DialogWidgetType(findNode(ns0(StandardNodeIds::BaseDataType)), this);
    m_valueRank = new QLineEdit(this);
    m_arrayDimensions = new DialogWidgetArrayDimensions(this);
    m_accessLevel = new DialogWidgetAccessLevel(0, this);
    m_userAccessLevel = new DialogWidgetUserAccessLevel(0, 0, this);
    m_minimumSamplingInterval = new QLineEdit(this);
    m_historizing = new QCheckBox(this);
    m_executable = new QCheckBox(this);
    m_userExecutable = new QCheckBox(this);
    const QList<QWidget*> editors{m_isAbstract,      m_symmetric,   m_inverseName,  m_containsNoLoops,
                                  m_eventNotifier,   m_value,       m_dataType,     m_valueRank,
                                  m_arrayDimensions, m_accessLevel, m_userAccessLevel, m_minimumSamplingInterval,
                                  m_historizing,     m_executable,  m_userExecutable};
    for (int i = 0; i < ClassRowCount; ++i) {
        m_classEditors.append(editors.at(i));
        m_classLabels.append(addRow(tr(ClassRowLabels[i]), editors.at(i)));
    }

    m_result = makeResultLine(this);
    m_grid->addWidget(m_result, row++, 0, 1, 2);

    m_addButton = new QPushButton(tr("Add Node"), this);
    m_addButton->setDefault(true);
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_cancelButton);
    m_grid->addLayout(buttons, row++, 0, 1, 2);

    // The rules and the references that name each rule object.
    m_modellingRule->addItem(QStringLiteral("NoModellingRule"), QString::fromLatin1(NoRuleData));
    if (RoDidiNode* ruleType = findNode(ns0(StandardNodeIds::ModellingRuleType))) {
        // A rule object is found backwards, from its type: the loop keeps the HasTypeDefinition
        // references that end at ModellingRuleType and takes their source. Entries whose reference
        // is already gone read as null and are skipped.
        for (const QPointer<UaReference>& entry : ruleType->references()) {
            const UaReference* reference = entry.data();
            if (!reference || reference->target().data() != ruleType
                || reference->referenceTypeId() != StandardIds::hasTypeDefinition())
                continue;
            if (RoDidiNode* rule = reference->source().data())
                m_modellingRule->addItem(rule->displayName().text(), rule->nodeId().toShortString());
        }
    }

    setWindowTitle(tr("Add Node"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Brings the rows into line with the initial class. The connection is made only later, and the
    // slot ignores its argument and reads the class from the field.
    sltComboNodeClassChanged(0);
}

void DialogNodeManagement::createConnections()
{
    connect(m_addButton, &QPushButton::clicked, this, &DialogNodeManagement::sltAdd);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_nodeClass, &DialogWidgetNodeClass::currentIndexChanged, this,
            &DialogNodeManagement::sltComboNodeClassChanged);
    connect(m_browseName, &DialogWidgetQualifiedName::textEdited, this, &DialogNodeManagement::sltBrowseNameEdited);
    connect(m_displayName, &DialogWidgetLocalizedText::textEdited, this,
            &DialogNodeManagement::sltDisplayNameEdited);
    connect(m_autoNodeId, &QCheckBox::stateChanged, this, &DialogNodeManagement::sltCheckAutoNodeIdChanged);
    // The user masks are fed from the masks they belong to, so each pair is linked directly,
    // without a slot of the dialog.
    connect(m_writeMask, qOverload<quint32>(&DialogWidgetWriteMask::sigMaskChanged), m_userWriteMask,
            &DialogWidgetUserWriteMask::sltSetWriteMask);
    connect(m_accessLevel, &DialogWidgetAccessLevel::sigAccessLevelMask, m_userAccessLevel,
            &DialogWidgetUserAccessLevel::sltReceivedAccessLevel);
    connect(m_value, &DialogWidgetValue::sigChange, this, &DialogNodeManagement::sltAdjust);
    connect(m_referenceType, &DialogWidgetType::sigNodeIdChanged, this, &DialogNodeManagement::sltReferenceChanged);
    connect(m_browseName, &DialogWidgetQualifiedName::sigNamespaceIndexChanged, this,
            [this](int ns) { sltBrowseNameNamespaceIndexChanged(quint16(ns)); });
    // The NodeId field announces a new namespace only as a changed NodeId.
    connect(m_nodeId, &DialogWidgetNodeId::sigNodeIdChanged, this, [this] {
        // A typed identifier raises this signal too, so only a namespace other than the last one
        // seen is passed on.
        const quint16 ns = m_nodeId->namespaceIndex();
        if (ns == m_lastNodeIdNamespace)
            return;
        m_lastNodeIdNamespace = ns;
        sltNodeIdNamespaceIndexChanged(ns);
    });
}

void DialogNodeManagement::setRowShown(QLabel* label, QWidget* field, bool shown)
{
    if (label)
        label->setVisible(shown);
    if (field)
        field->setVisible(shown);
}

void DialogNodeManagement::setClassRowShown(int row, bool shown)
{
    setRowShown(m_classLabels.at(row), m_classEditors.at(row), shown);
}

bool DialogNodeManagement::isTypeDefinitionShown() const
{
    // isHidden() tells whether the row was hidden explicitly. isVisible() would be false for any
    // row as long as the dialog itself is not on the screen.
    return !m_typeDefinition->isHidden();
}

bool DialogNodeManagement::isModellingRuleShown() const
{
    return !m_modellingRule->isHidden();
}

bool DialogNodeManagement::isModelParentShown() const
{
    return !m_modelParent->isHidden();
}

void DialogNodeManagement::selectNodeClass(int nodeClass)
{
    m_nodeClass->setNodeClass(RoDidiNode::NodeClass(nodeClass));
}

void DialogNodeManagement::sltComboNodeClassChanged(int)
{
    // Node classes are single bits, so one mask can name several of them. A Method, for instance,
    // matches only the Executable and UserExecutable rows.
    const int nodeClass = m_nodeClass->nodeClass();
    for (int row = 0; row < ClassRowCount; ++row)
        setClassRowShown(row, (ClassRowClasses[row] & nodeClass) != 0);
    const bool instance = nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable;
    setRowShown(m_typeDefinitionLabel, m_typeDefinition, instance);
    // A method may carry a modelling rule but has no type definition, so the two rows have
    // different conditions.
    setRowShown(m_modellingRuleLabel, m_modellingRule, instance || nodeClass == RoDidiNode::Method);
    if (instance) {
        const quint32 root =
            nodeClass == RoDidiNode::Object ? StandardNodeIds::BaseObjectType : StandardNodeIds::BaseDataVariableType;
        RoDidiNode* rootNode = findNode(ns0(root));
        // The root is set only when it differs: going from Object to Method and back leaves the
        // field's root, BaseObjectType, untouched.
        if (m_typeDefinition->rootNode() != rootNode)
            m_typeDefinition->setRootNode(rootNode);
    }
    sltAdjust();
}

void DialogNodeManagement::sltAdjust()
{
    adjustSize();
}

void DialogNodeManagement::sltReferenceChanged(UaNodeId id)
{
    // An identifier that is not numeric counts as 0 and so matches none of the types tested below.
    const quint32 number = id.identifierType() == UaNodeId::Numeric ? id.numericIdentifier() : 0;
    const bool aggregate = number == StandardNodeIds::HasProperty || number == StandardNodeIds::HasComponent;
    // The ModelParent row belongs to the same two reference types for which insertNode() honours
    // the box.
    setRowShown(m_modelParentLabel, m_modelParent, aggregate);
    // A property is a Variable by definition, and a subtype has the class of its supertype, so
    // these two reference types settle the node class. Others leave the choice as it is.
    if (number == StandardNodeIds::HasProperty)
        selectNodeClass(RoDidiNode::Variable);
    else if (number == StandardNodeIds::HasSubtype)
        presetSubtype();
    sltAdjust();
}

void DialogNodeManagement::presetSubtype()
{
    // Without a parent there is nothing to derive from, and the form stays as it is.
    RoDidiNode* parent = parentNode();
    if (!parent)
        return;
    switch (parent->nodeClass()) {
    case RoDidiNode::ObjectType:
        selectNodeClass(RoDidiNode::ObjectType);
        break;
    case RoDidiNode::VariableType:
        selectNodeClass(RoDidiNode::VariableType);
        // The subtype starts from its supertype's data type and rank, which the user can then
        // change.
        m_dataType->setNodeId(parent->dataType());
        m_valueRank->setText(QString::number(parent->valueRank()));
        break;
    case RoDidiNode::ReferenceType:
        selectNodeClass(RoDidiNode::ReferenceType);
        break;
    case RoDidiNode::DataType:
        selectNodeClass(RoDidiNode::DataType);
        break;
    default:
        break;
    }
}

void DialogNodeManagement::presetForParent()
{
    RoDidiNode* parent = parentNode();
    if (!parent)
        return;
    // Below a reference type the form is set up for a subtype, whatever node class the settings
    // held.
    if (parent->nodeClass() == RoDidiNode::ReferenceType) {
        selectNodeClass(RoDidiNode::ReferenceType);
        m_referenceType->setNodeId(StandardIds::hasSubtype());
    }
    // New nodes go to the parent's model while it may be edited.
    const quint16 ns = parent->nodeId().namespaceIndex();
    // If the parent's model cannot be locked, the namespace the field already shows is kept.
    if (ModelLocking::instance()->canLock(ns))
        m_nodeId->setNamespaceIndex(ns);
    // Copied by hand, because m_filling suppresses the usual coupling at this point. The index is
    // read from the NodeId field rather than taken from the parent, so both fields agree even if
    // the parent's namespace was refused.
    m_browseName->setNamespaceIndex(m_nodeId->namespaceIndex());
}

void DialogNodeManagement::sltBrowseNameEdited(const QString& text)
{
    // With the box ticked, the two name fields copy into each other. m_filling keeps the presets
    // and prepareNextNames() from setting off such a copy.
    if (m_sameName->isChecked() && !m_filling)
        m_displayName->setText(text);
}

void DialogNodeManagement::sltDisplayNameEdited(const QString& text)
{
    if (m_sameName->isChecked() && !m_filling)
        m_browseName->setName(text);
}

void DialogNodeManagement::sltCheckAutoNodeIdChanged(int state)
{
    // Only the identifier is switched: the namespace in the field still counts for a generated
    // NodeId, since insertNode() passes it to uniqueNodeId().
    if (state == Qt::Checked)
        m_nodeId->disableIdentifier();
    else
        m_nodeId->enableIdentifier();
}

void DialogNodeManagement::sltNodeIdNamespaceIndexChanged(quint16 namespaceIndex)
{
    if (m_filling)
        return;
    // Setting the browse name's namespace can signal back to sltBrowseNameNamespaceIndexChanged(),
    // which returns at once while the flag is set.
    m_filling = true;
    m_browseName->setNamespaceIndex(namespaceIndex);
    m_filling = false;
}

void DialogNodeManagement::sltBrowseNameNamespaceIndexChanged(quint16 namespaceIndex)
{
    if (m_filling)
        return;
    m_filling = true;
    m_nodeId->setNamespaceIndex(namespaceIndex);
    // Read back from the field instead of using the argument, so the remembered index is the one
    // the field really holds.
    m_lastNodeIdNamespace = m_nodeId->namespaceIndex();
    m_filling = false;
}

// --- settings -------------------------------------------------------------------------

void DialogNodeManagement::readSettings()
{
    std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(QLatin1String(SettingsGroup));
    bool ok = false;
    // A value that was never stored does not convert, ok stays false and the class chosen so far
    // remains. The fields below use isValid() to the same end and keep their defaults.
    const int nodeClass = settings->value(QStringLiteral("NodeManagementCombo")).toInt(&ok);
    if (ok)
        selectNodeClass(nodeClass);
    const QVariant sameName = settings->value(QStringLiteral("NodeManagementSameName"));
    if (sameName.isValid())
        m_sameName->setChecked(sameName.toBool());
    const QVariant autoNodeId = settings->value(QStringLiteral("NodeManagementAutoNodeId"));
    if (autoNodeId.isValid())
        m_autoNodeId->setChecked(autoNodeId.toBool());
    const QVariant modelParent = settings->value(QStringLiteral("NodeManagementModelParent"));
    if (modelParent.isValid())
        m_modelParent->setChecked(modelParent.toBool());
    const QVariant rule = settings->value(QStringLiteral("NodeManagementModellingRule"));
    if (rule.isValid()) {
        const QString text = rule.toString();
        // A stored rule is parsed and written out again so that it has the same spelling as the
        // list's data. If the model no longer has that rule, findData() gives -1 and the box shows
        // no entry, which chosenModellingRule() reads as no rule.
        if (text == QLatin1String(NoRuleData))
            m_modellingRule->setCurrentIndex(0);
        else
            m_modellingRule->setCurrentIndex(m_modellingRule->findData(UaNodeId::fromShortString(text).toShortString()));
    }
    settings->endGroup();
}

void DialogNodeManagement::writeSettings()
{
    std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(QLatin1String(SettingsGroup));
    // Stores the class value, not the position in the list, to match what readSettings() hands to
    // selectNodeClass().
    settings->setValue(QStringLiteral("NodeManagementCombo"), m_nodeClass->nodeClass());
    settings->setValue(QStringLiteral("NodeManagementSameName"), m_sameName->isChecked());
    settings->setValue(QStringLiteral("NodeManagementAutoNodeId"), m_autoNodeId->isChecked());
    settings->setValue(QStringLiteral("NodeManagementModellingRule"), m_modellingRule->currentData().toString());
    settings->setValue(QStringLiteral("NodeManagementModelParent"), m_modelParent->isChecked());
    settings->endGroup();
}

// --- adding ---------------------------------------------------------------------------

void DialogNodeManagement::sltAdd()
{
    // Nothing is inserted unless the input passes. The result is shown in both cases, so a success
    // replaces an earlier message with an empty one.
    QString message = checkInput();
    if (message.isEmpty())
        message = insertNode();
    showResult(message);
}

QString DialogNodeManagement::checkInput()
{
    // The tests do not stop at the first failure, and a later one overwrites the message. With no
    // reference type and a locked model, the user sees the message about the lock, so the order of
    // the tests is their rank.
    QString message;
    const UaNodeId typed = m_nodeId->nodeId();
    if (!m_autoNodeId->isChecked() && isNodeIdMissing(typed))
        message = tr("Failed: Missing parameter NodeId.");
    RoDidiNode* parent = parentNode();
    if (parent && typed == parent->nodeId())
        message = tr("Failed: Source and target identical.");
    if (m_referenceType->nodeId().isNull())
        message = tr("Failed: No reference type specified.");
    if (m_browseName->name().isEmpty())
        message = tr("Failed: No browse name specified.");
    const QString numbers = checkNumbers();
    if (!numbers.isEmpty())
        message = numbers;
    // A generated NodeId does not exist yet, so an id with number 0 carries the chosen namespace
    // to the check, which looks at nothing else.
    const QString locked =
        checkNamespaceEditable(m_autoNodeId->isChecked() ? UaNodeId(0u, m_nodeId->namespaceIndex()) : typed);
    if (!locked.isEmpty())
        message = locked;
    return message;
}

QString DialogNodeManagement::checkNumbers() const
{
    QString message;
    const int nodeClass = m_nodeClass->nodeClass();
    qint32 rank = 0;
    // The mask limits each test to classes that show the row: unreadable text left in a hidden
    // ValueRank line does not stop an Object from being added.
    if ((ClassRowClasses[ValueRankRow] & nodeClass) && !readInteger(m_valueRank, rank))
        message = tr("Failed: Invalid ValueRank.");
    double interval = 0.0;
    if ((ClassRowClasses[MinimumSamplingIntervalRow] & nodeClass) && !readDouble(m_minimumSamplingInterval, interval))
        message = tr("Failed: Invalid MinimumSamplingInterval.");
    return message;
}

QString DialogNodeManagement::checkNamespaceEditable(const UaNodeId& id)
{
    if (ModelLocking::instance()->canLock(id.namespaceIndex()))
        return QString();
    return tr("Failed: Model is locked.");
}

QString DialogNodeManagement::checkParentEditable(RoDidiNode* parent, quint16 ns, const UaNodeId& referenceTypeId,
                                                 bool modelChild)
{
    // An editable parent allows any child; the rules below are only for a parent that may not
    // change.
    if (ModelLocking::instance()->isEditable(parent))
        return QString();
    const quint16 parentNs = parent->nodeId().namespaceIndex();
    // A node of a model that may not change takes no part (model child),
    // no child of its types and no reference kept in its own file; a
    // subtype, or an instance placed below one of its objects, is of
    // another model.
    const bool subtype = RoDidiNode::subtypeIds(StandardIds::hasSubtype(), true).contains(referenceTypeId);
    // The link is kept in the higher of the two namespaces. A locked parent in namespace 3
    // therefore refuses a node of namespace 2, as its own model would have to store the link. With
    // the parent in 1 and the node in 2 the link falls to model 2, and only a model child or a
    // non-subtype below an instance declaration is refused.
    if (modelChild || parentNs > ns || (isInstanceDeclaration(parent) && !subtype))
        return tr("Failed: The model %1 of the parent is locked.").arg(namespaceUri(parentNs));
    return QString();
}

QString DialogNodeManagement::checkTypeDefinition() const
{
    const int nodeClass = m_nodeClass->nodeClass();
    if (nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable) {
        // Looked up before the node is created, so that a missing target is reported without
        // anything to undo.
        if (!findNode(m_typeDefinition->nodeId()))
            return tr("Failed: Type definition not found.");
    }
    if (nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::Method) {
        // A null id means that no rule was chosen, which is valid; only a chosen rule that cannot
        // be found is an error.
        const UaNodeId rule = chosenModellingRule();
        if (!rule.isNull() && !findNode(rule))
            return tr("Failed: Modelling rule not found.");
    }
    return QString();
}

QString DialogNodeManagement::insertNode()
{
    // Each refusal up to createNode() leaves the model unchanged. From there on a failure has to
    // delete the new node again, which is why whatever can be tested in advance comes first.
    RoDidiNode* parent = parentNode();
    if (!parent)
        return tr("Failed: Parent node not found.");
    const UaNodeId referenceTypeId = m_referenceType->nodeId();
    RoDidiNode* referenceType = findNode(referenceTypeId);
    if (!referenceType)
        return tr("Failed: Reference type not found.");
    // Abstract reference types only group others and cannot be used for an actual reference.
    if (referenceType->isAbstract())
        return tr("Failed: Selected reference type is abstract.");
    const int nodeClass = m_nodeClass->nodeClass();
    const QString typeDefinition = checkTypeDefinition();
    if (!typeDefinition.isEmpty())
        return typeDefinition;
    const quint32 number = referenceTypeId.identifierType() == UaNodeId::Numeric ? referenceTypeId.numericIdentifier()
                                                                                 : 0;
    // The box may be ticked while its row is hidden, so the reference type is tested here again. A
    // ticked box with any other type makes no model child.
    const bool modelChild = m_modelParent->isChecked()
                            && (number == StandardNodeIds::HasProperty || number == StandardNodeIds::HasComponent);
    const QString lockedParent = checkParentEditable(parent, m_nodeId->namespaceIndex(), referenceTypeId, modelChild);
    if (!lockedParent.isEmpty())
        return lockedParent;
    UaNodeId id;
    if (m_autoNodeId->isChecked()) {
        // The generated id replaces whatever identifier the field shows, while a typed one must
        // not be in use yet.
        id = uniqueNodeId(nodeClass, m_nodeId->namespaceIndex());
    } else {
        id = m_nodeId->nodeId();
        if (findNode(id))
            return tr("Failed: NodeId already exists.");
    }

    RoDidiNode* node = createNode(nodeClass, id);
    if (!node)
        return tr("Failed: Node could not be created.");
    // Tracks the node through the steps below. If one of them destroys it, the guard turns null,
    // and deleting null does nothing.
    const QPointer<RoDidiNode> guard = guardOf(node);
    applyAttributes(node);
    // The link to the parent comes first; the type definition and the rule are attempted only if
    // it succeeds, and the rule of an instance only after its type definition.
    QString message = DialogCheck().addReference(parent, node, referenceTypeId);
    if (message.isEmpty()) {
        if (nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable) {
            message = addTypeDefinition(node);
            if (message.isEmpty())
                message = addModellingRule(node);
        } else if (nodeClass == RoDidiNode::Method) {
            message = addModellingRule(node);
        }
        prepareNextNames();
    }
    // Set only once all references are in place.
    if (message.isEmpty() && modelChild)
        node->setModelParent(parent);

    if (!message.isEmpty()) {
        // Its references go with it, the one to the parent included.
        delete guard.data();
        return message;
    }
    if (m_item && !m_item->isFetched())
        m_item->fetchChildren();
    // The link to the parent is stored in the higher of the two models.
    ModifiedNamespaces::instance()->setModified(
        QList<quint16>{id.namespaceIndex(), qMax(id.namespaceIndex(), parent->nodeId().namespaceIndex())});
    // Sent after the links exist and the namespaces are marked, so a listener finds the node
    // complete.
    emit nodeInserted(id);
    if (m_window)
        m_window->nodeChanged(parent, node, true);
    return QString();
}

void DialogNodeManagement::applyAttributes(RoDidiNode* node)
{
    // Only what differs is written: a setter may hand a value down to
    // instances or clear a value that no longer fits.
    qint32 rank = 0;
    // The results can be ignored: checkNumbers() has already refused unreadable text for classes
    // that use these numbers, and for the other classes they are not written.
    readInteger(m_valueRank, rank);
    double interval = 0.0;
    readDouble(m_minimumSamplingInterval, interval);
    // The attribute is one byte wide, so only the low eight bits are taken: a mask of 0x105 would
    // give 0x05.
    const quint8 eventNotifier = quint8(m_eventNotifier->mask() & 0xFF);
    // The value last: a new DataType or ValueRank may clear the one held.
    auto writeValueAttributes = [&] {
        const UaNodeId dataType = m_dataType->nodeId();
        if (dataType != node->dataType())
            node->setDataType(dataType);
        if (rank != node->valueRank())
            node->setValueRank(rank);
        const QList<quint32> dimensions = m_arrayDimensions->arrayDimensions();
        if (dimensions != node->arrayDimensions())
            node->setArrayDimensions(dimensions);
        const UaValue value = m_value->value();
        if (!(value == node->value()))
            node->setValue(value);
    };
    // Each class receives only attributes it has; the names, the description and the write mask
    // after the switch are common to all classes.
    switch (node->nodeClass()) {
    case RoDidiNode::Object:
        node->setEventNotifier(eventNotifier);
        break;
    case RoDidiNode::Variable:
        writeValueAttributes();
        node->setAccessLevel(quint8(m_accessLevel->mask() & 0xFF));
        node->setMinimumSamplingInterval(interval);
        node->setHistorizing(m_historizing->isChecked());
        break;
    case RoDidiNode::Method:
        node->setExecutable(m_executable->isChecked());
        break;
    case RoDidiNode::ObjectType:
    case RoDidiNode::DataType:
        node->setIsAbstract(m_isAbstract->isChecked());
        break;
    case RoDidiNode::VariableType:
        node->setIsAbstract(m_isAbstract->isChecked());
        writeValueAttributes();
        break;
    case RoDidiNode::ReferenceType: {
        node->setIsAbstract(m_isAbstract->isChecked());
        node->setSymmetric(m_symmetric->isChecked());
        const UaLocalizedText inverseName = m_inverseName->localizedText();
        if (inverseName != node->inverseName())
            node->setInverseName(inverseName);
        break;
    }
    case RoDidiNode::View:
        node->setContainsNoLoops(m_containsNoLoops->isChecked());
        node->setEventNotifier(eventNotifier);
        break;
    default:
        break;
    }
    const UaQualifiedName browseName = m_browseName->qualifiedName();
    if (!(browseName == node->browseName()))
        node->setBrowseName(browseName);
    const UaLocalizedText displayName = m_displayName->localizedText();
    if (displayName != node->displayName())
        node->setDisplayName(displayName);
    const UaLocalizedText description = m_description->localizedText();
    if (description != node->description())
        node->setDescription(description);
    node->setWriteMask(m_writeMask->mask());
}

UaNodeId DialogNodeManagement::chosenModellingRule() const
{
    // No current entry, as after a stored rule that was not found, counts the same as the explicit
    // entry for no rule.
    if (m_modellingRule->currentIndex() < 0)
        return UaNodeId();
    const QString data = m_modellingRule->currentData().toString();
    if (data == QLatin1String(NoRuleData))
        return UaNodeId();
    return UaNodeId::fromShortString(data);
}

QString DialogNodeManagement::addTypeDefinition(RoDidiNode* node)
{
    RoDidiNode* type = findNode(m_typeDefinition->nodeId());
    if (!type)
        return tr("Failed: Type definition not found.");
    return DialogCheck().addReference(node, type, StandardIds::hasTypeDefinition());
}

QString DialogNodeManagement::addModellingRule(RoDidiNode* node)
{
    const UaNodeId ruleId = chosenModellingRule();
    // Having no rule is a success, reported by the empty string like a reference that was added.
    if (ruleId.isNull())
        return QString();
    RoDidiNode* rule = findNode(ruleId);
    if (!rule)
        return tr("Failed: Modelling rule not found.");
    return DialogCheck().addReference(node, rule, StandardIds::hasModellingRule());
}

QString DialogNodeManagement::incrementName(const QString& text)
{
    // An empty name stays empty. "Pump" becomes "Pump1", "Pump9" becomes "Pump10", and "Motor2b"
    // becomes "Motor2b1", because only digits at the very end are counted up.
    if (text.isEmpty())
        return text;
    qsizetype start = text.size();
    // isDigit() also accepts digits of other scripts; the limit of 128 keeps them out, since
    // incrementDigits() counts from '0' to '9' only.
    while (start > 0 && text.at(start - 1).isDigit() && text.at(start - 1).unicode() < 128)
        --start;
    if (start == text.size())
        return text + QLatin1Char('1');
    return text.left(start) + incrementDigits(text.mid(start));
}

QString DialogNodeManagement::samplingIntervalText(double interval)
{
    // Gives the shortest text that reads back as the same number, in the C locale that
    // readDouble() expects: 0.1 gives "0.1".
    return QLocale::c().toString(interval, 'g', QLocale::FloatingPointShortest);
}

void DialogNodeManagement::prepareNextNames()
{
    // With the box ticked, the display name takes over the new browse name. Otherwise each counts
    // on by itself: "Pump1" and "Unit 4" become "Pump2" and "Unit 5". m_filling stops the two
    // fields from overwriting each other meanwhile.
    m_filling = true;
    const QString browseName = incrementName(m_browseName->name());
    m_browseName->setName(browseName);
    m_displayName->setText(m_sameName->isChecked() ? browseName : incrementName(m_displayName->text()));
    m_filling = false;
    // Puts the cursor into the name, ready for the next node.
    m_browseName->focusName();
}

// The leading :: in the call is needed: without it the name would resolve to this method, which
// hides the free function.
void DialogNodeManagement::showResult(const QString& message)
{
    ::showResult(m_result, message);
}
