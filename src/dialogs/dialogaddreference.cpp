/*
 * Turns two node fields and a reference type field into one new reference for each accepted press
 * of the add button. The two boxes share one routine that moves the selected node between the
 * ends, so checking one unchecks the other. An add runs in two stages: the field contents are
 * checked first, then the nodes are looked up, the locks and reference rules are asked, and the
 * window is told. Each stage hands back a message, where an empty one means success, and the
 * dialog stays open either way.
 */
#include "dialogs/dialogaddreference.h"

#include "core/model/instancedeclarations.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogcheck.h"
#include "dialogs/nodeidinput.h"
#include "dialogs/resultline.h"
#include "dialogs/windowinterface.h"
#include "project/modellocking.h"
#include "views/uainformationmodelnode.h"
#include "widgets/fields/darklabel.h"
#include "widgets/fields/dialogwidgetbrowsenodeid.h"
#include "widgets/fields/dialogwidgettype.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The widgets must exist before the connects, and the connects must come before setChecked:
// checking the source box is what runs sltSourceBox and so puts the selected node into the source
// field. Without a selected node both boxes are disabled, as they would have nothing to fill in.
DialogAddReference::DialogAddReference(UaInformationModelNode* item, WindowInterface* window, QWidget* parent,
                                       Qt::WindowFlags flags)
    : QDialog(parent, flags), m_item(item), m_selected(item ? item->node() : QPointer<RoDidiNode>()),
      m_window(window)
{
    setupUi();
    connect(m_sourceBox, &QCheckBox::stateChanged, this, &DialogAddReference::sltSourceBox);
    connect(m_targetBox, &QCheckBox::stateChanged, this, &DialogAddReference::sltTargetBox);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_addButton, &QPushButton::clicked, this, &DialogAddReference::sltAddReference);
    if (m_selected) {
        m_sourceBox->setChecked(true);
    } else {
        m_sourceBox->setEnabled(false);
        m_targetBox->setEnabled(false);
    }
}

void DialogAddReference::setupUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, 200);
    layout->addLayout(grid);
    RoDidiNode* root = findNode(UaNodeId(StandardNodeIds::RootFolder, 0));
    grid->addWidget(new DarkLabel("NodeId Source", this), 0, 0, 1, 2);
    grid->addWidget(new QLabel(tr("seleceted node"), this), 1, 0);
    m_sourceBox = new QCheckBox(this);
    grid->addWidget(m_sourceBox, 1, 1);
    m_source = new DialogWidgetBrowseNodeId(root, this);
    grid->addWidget(m_source, 2, 0, 1, 2);
    grid->addWidget(new DarkLabel("Reference Type", this), 3, 0, 1, 2);
    m_referenceType = new DialogWidgetType(findNode(UaNodeId(StandardNodeIds::References, 0)), this);
    grid->addWidget(m_referenceType, 4, 0, 1, 2);
    grid->addWidget(new DarkLabel("NodeId Target", this), 5, 0, 1, 2);
    grid->addWidget(new QLabel(tr("seleceted node"), this), 6, 0);
    m_targetBox = new QCheckBox(this);
    grid->addWidget(m_targetBox, 6, 1);
    m_target = new DialogWidgetBrowseNodeId(root, this);
    grid->addWidget(m_target, 7, 0, 1, 2);
    m_result = makeResultLine(this);
    grid->addWidget(m_result, 8, 0, 1, 2);

    m_addButton = new QPushButton(tr("Add Reference"), this);
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_addButton->setMaximumWidth(100);
    m_cancelButton->setMaximumWidth(100);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_cancelButton);
    layout->addLayout(buttons);
    setWindowTitle(tr("Add Reference"));
}

// The guarded pointer turns null if the node is deleted while the dialog is open; the result is
// then an empty NodeId.
UaNodeId DialogAddReference::selectedNodeId() const
{
    return m_selected ? m_selected->nodeId() : UaNodeId();
}

void DialogAddReference::sltSourceBox(int state)
{
    useSelectedNode(state == Qt::Checked, m_source, m_targetBox, m_target);
}

void DialogAddReference::sltTargetBox(int state)
{
    useSelectedNode(state == Qt::Checked, m_target, m_sourceBox, m_source);
}

void DialogAddReference::useSelectedNode(bool checked, DialogWidgetBrowseNodeId* field, QCheckBox* otherBox,
                                         DialogWidgetBrowseNodeId* otherField)
{
    if (!checked) {
        field->setEnabled(true);
        return;
    }
    // Unchecking the other box runs its own slot, which enables the other field but leaves its
    // content. Example: node A is the source and the target box gets checked. The source box goes
    // off, the source field is freed still holding A, the target field is locked on A, and the
    // comparison below then clears the source field.
    otherBox->setChecked(false);
    field->setEnabled(false);
    field->setNodeId(selectedNodeId());
    if (otherField->nodeId() == selectedNodeId())
        otherField->clear();
}

void DialogAddReference::sltAddReference()
{
    QString message = checkReferenceInput();
    if (message.isEmpty())
        message = insertReference();
    showResult(message);
}

// The checks are not exclusive, and the last one that fails sets the message: equal NodeIds in
// both fields are reported as identical, even if they also count as missing.
QString DialogAddReference::checkReferenceInput() const
{
    QString message;
    const UaNodeId source = m_source->nodeId();
    const UaNodeId target = m_target->nodeId();
    if (isNodeIdMissing(source))
        message = tr("Failed: Missing parameter source.");
    if (isNodeIdMissing(target))
        message = tr("Failed: Missing parameter target.");
    if (source == target)
        message = tr("Failed: Source and target identical.");
    return message;
}

// Each refusal returns before the modified mark, the log entry and the signal, so these follow
// only an accepted reference.
QString DialogAddReference::insertReference()
{
    RoDidiNode* source = findNode(m_source->nodeId());
    if (!source)
        return tr("Failed: Source node not found.");
    RoDidiNode* target = findNode(m_target->nodeId());
    if (!target)
        return tr("Failed: Target node not found.");
    // The model keeps the equal reference it holds: nothing would be added.
    if (source->findReference(target->nodeId(), m_referenceType->nodeId(), false))
        return tr("Failed: Reference already exists.");
    const QString locked = checkModelsEditable(source, target, m_referenceType->nodeId());
    if (!locked.isEmpty())
        return locked;
    const QString message = DialogCheck().addReference(source, target, m_referenceType->nodeId());
    if (!message.isEmpty())
        return message;
    if (m_item && !m_item->isFetched())
        m_item->fetchChildren();
    // A reference between two models is stored in the higher one.
    ModifiedNamespaces::instance()->setModified(
        qMax(source->nodeId().namespaceIndex(), target->nodeId().namespaceIndex()));
    // Raw pointers cannot tell whether a node was deleted during the logging call, so guards are
    // taken before it and nodeChanged is called only if both nodes still live.
    const QPointer<RoDidiNode> sourceGuard = guardOf(source);
    const QPointer<RoDidiNode> targetGuard = guardOf(target);
    if (m_window) {
        m_window->logReferenceInserted(source->nodeId(), target->nodeId());
        if (sourceGuard && targetGuard)
            m_window->nodeChanged(source, target, true);
    }
    emit sigReferenceInserted();
    return QString();
}

// Two tests, as the model that stores the reference and the model of the source may differ.
// Example: with the source in namespace 1 and the target in 3, storing is 3 and canLock(3) is
// asked first. If the source is an instance declaration that is not editable, HasComponent is then
// refused with the name of model 1, while HasSubtype or a non-hierarchical type passes.
QString DialogAddReference::checkModelsEditable(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceType)
{
    ModelLocking* locking = ModelLocking::instance();
    // The file of the higher model keeps the reference.
    const quint16 storing = qMax(source->nodeId().namespaceIndex(), target->nodeId().namespaceIndex());
    if (!locking->canLock(storing))
        return tr("Failed: The model %1 is locked.").arg(namespaceUri(storing));
    // A child of a locked type changes the type, whichever file keeps it; a
    // subtype does not.
    if (isInstanceDeclaration(source) && !locking->isEditable(source)
        && RoDidiNode::subtypeIds(StandardIds::hierarchicalReferences(), true).contains(referenceType)
        && !RoDidiNode::subtypeIds(StandardIds::hasSubtype(), true).contains(referenceType))
        return tr("Failed: The model %1 is locked.").arg(namespaceUri(source->nodeId().namespaceIndex()));
    return QString();
}

// The leading :: selects the free function; without it the name would find this one-argument
// member and not compile.
void DialogAddReference::showResult(const QString& message)
{
    ::showResult(m_result, message);
}
