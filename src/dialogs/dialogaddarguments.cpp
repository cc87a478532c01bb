/*
 * Shows the arguments of one method as editable lines and writes them back on OK. Input and output
 * run through the same code: a Kind bundles the property name, the grid, the line list and the
 * arguments loaded at the start, so filling and applying need no separate cases. Requests to add
 * or remove a line arrive with the line itself, and its Kind is found by looking the line up in
 * the two lists. OK applies the input list, then the output list, and then tells the window about
 * both. The method may be deleted while the dialog is open, so it is held by a guarded pointer and
 * checked again on OK.
 */
#include "dialogs/dialogaddarguments.h"

#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "core/values/uaextensionobject.h"
#include "dialogs/dialogcheck.h"
#include "dialogs/windowinterface.h"
#include "views/abstractmodelnode.h"
#include "widgets/values/dialogwidgetargument.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

bool isAsciiDigit(QChar c)
{
    // QChar::isDigit would also accept the decimal digits of other scripts; only 0 to 9 may count
    // here.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The Argument bodies of the property's value, in array order.
QList<UaArgument> argumentsOf(const RoDidiNode* property)
{
    // A missing property, a value of another type and an array without Argument bodies all give an
    // empty list. Bodies of other kinds are skipped, so an array of Argument, other, Argument
    // gives two entries.
    QList<UaArgument> arguments;
    if (!property)
        return arguments;
    const UaValue value = property->value();
    if (value.valueType() != UaValue::ExtensionObject)
        return arguments;
    for (const UaExtensionObject& object : value.extensionObjects()) {
        if (object.bodyType() == UaExtensionObject::ArgumentBody)
            arguments.append(object.toArgument());
    }
    return arguments;
}

} // namespace

DialogAddArguments::DialogAddArguments(RoDidiNode* method, WindowInterface* window, QWidget* parent,
                                       Qt::WindowFlags flags)
    : QDialog(parent, flags), m_method(guardOf(method)), m_window(window)
{
    // The layout has to be installed on the dialog first, because addGrid fetches it back through
    // layout().
    auto* layout = new QVBoxLayout(this);
    // Each Kind needs its name, line list and grid before fill runs: fill looks the property up by
    // the name, and appendLine uses the other two.
    m_input.propertyName = QStringLiteral("InputArguments");
    m_input.lines = &m_inputLines;
    m_output.propertyName = QStringLiteral("OutputArguments");
    m_output.lines = &m_outputLines;
    m_input.grid = addGrid(tr("Input Arguments"));
    m_output.grid = addGrid(tr("Output Arguments"));
    fill(m_input);
    fill(m_output);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(tr("&Ok"), this);
    m_cancel = new QPushButton(tr("&Cancel"), this);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &DialogAddArguments::sltOkClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    setWindowTitle(tr("Add Method Arguments"));
}

DialogAddArguments::~DialogAddArguments() = default;

QGridLayout* DialogAddArguments::addGrid(const QString& title)
{
    // The cast holds because the constructor installs a QVBoxLayout before it calls addGrid.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(new QLabel(title, this));
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const QStringList headers{tr("Name"), tr("Description"), tr("DataType"), tr("ValueRank"), tr("ArrayDimensions")};
    for (int column = 0; column < headers.size(); ++column)
        grid->addWidget(new QLabel(headers.at(column), this), 0, column);
    return grid;
}

RoDidiNode* DialogAddArguments::findProperty(const QString& name) const
{
    RoDidiNode* method = m_method.data();
    if (!method)
        return nullptr;
    const UaQualifiedName browseName(name, 0);
    const UaNodeId hasProperty = StandardIds::hasProperty();
    // Only references stored at the method itself and of exactly the HasProperty type count; a
    // subtype does not match. The name is compared in namespace 0, so a property of the same name
    // from another namespace is not found.
    for (const QPointer<UaReference>& entry : method->forwardReferences()) {
        const UaReference* reference = entry.data();
        if (!reference || reference->storedSource() != method || reference->referenceTypeId() != hasProperty)
            continue;
        RoDidiNode* target = reference->target().data();
        if (target && target->browseName() == browseName)
            return target;
    }
    return nullptr;
}

void DialogAddArguments::fill(Kind& kind)
{
    // The loaded arguments are kept because apply compares the lines with them to tell whether
    // anything was edited.
    kind.loaded = argumentsOf(findProperty(kind.propertyName));
    // A value without Argument bodies gets an empty line too, so that its
    // list can still be edited.
    if (kind.loaded.isEmpty())
        appendLine(kind, UaArgument());
    for (const UaArgument& argument : std::as_const(kind.loaded))
        appendLine(kind, argument);
}

DialogWidgetArgumentLine* DialogAddArguments::appendLine(Kind& kind, const UaArgument& argument)
{
    auto* line = new DialogWidgetArgumentLine(kind.grid, argument, this);
    kind.lines->append(line);
    return line;
}

// Gives null for a line in neither list, such as one already removed whose widgets still wait for
// deletion. The callers then do nothing.
DialogAddArguments::Kind* DialogAddArguments::kindOf(DialogWidgetArgumentLine* line)
{
    if (m_inputLines.contains(line))
        return &m_input;
    if (m_outputLines.contains(line))
        return &m_output;
    return nullptr;
}

// An empty name leads to "Arg", then "Arg1", then "Arg2".
QString DialogAddArguments::nextName(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("Arg");
    // A name ending in a digit ends in no angle bracket, so the rows' rule
    // counts its digits up as this one does.
    if (isAsciiDigit(name.back()))
        return AbstractModelNode::nextName(name);
    return name + QLatin1Char('1');
}

void DialogAddArguments::addArgumentLine(DialogWidgetArgumentLine* line)
{
    Kind* kind = kindOf(line);
    if (!kind)
        return;
    DialogWidgetArgumentLine* added = appendLine(*kind, UaArgument());
    auto taken = [kind](const QString& name) {
        for (const DialogWidgetArgumentLine* other : std::as_const(*kind->lines)) {
            if (other->name() == name)
                return true;
        }
        return false;
    };
    // Each step gives a name not tried before and the lines are few, so the
    // search ends.
    QString name = nextName(line->name());
    // With lines "A", "A1" and "A2", adding from "A" tries "A1" and "A2" and settles on "A3".
    // Names are compared within one list only, so an input and an output argument may share one.
    while (taken(name))
        name = nextName(name);
    added->setName(name);
    added->setDataType(line->dataType());
    added->setValueRank(line->valueRank());
    added->setArrayDimensions(line->arrayDimensions());
}

void DialogAddArguments::removeArgumentLine(DialogWidgetArgumentLine* line)
{
    Kind* kind = kindOf(line);
    if (!kind)
        return;
    // A list keeps at least one line, since a new line can only be added from an existing one.
    // Without a name the line counts as no argument in apply.
    if (kind->lines->size() < 2) {
        line->setName(QString());
        return;
    }
    // Leaving the list at once hides the line from apply and from the search for a free name,
    // although the object lives on until its deferred deletion.
    kind->lines->removeOne(line);
    // The line's own Remove button may be what is being clicked: the widgets
    // go once the click has returned.
    for (QWidget* field : line->fields()) {
        kind->grid->removeWidget(field);
        field->hide();
        field->deleteLater();
    }
    line->deleteLater();
    adjustSize();
}

RoDidiNode* DialogAddArguments::createProperty(const QString& name)
{
    // Relies on the method being alive, which sltOkClicked checks before it calls apply. The
    // NodeId is made in the method's namespace, but the BrowseName is put in namespace 0, where
    // findProperty looks for it.
    RoDidiNode* method = m_method.data();
    RoDidiNode* property =
        createNode(RoDidiNode::Variable, uniqueNodeId(RoDidiNode::Variable, method->nodeId().namespaceIndex()));
    property->setBrowseName(UaQualifiedName(name, 0));
    property->setDisplayName(UaLocalizedText(name, QString()));
    property->setDataType(ns0(StandardNodeIds::Argument));
    property->setValueRank(1);
    property->setWriteMask(0);
    property->setAccessLevel(1);
    property->setMinimumSamplingInterval(0);
    property->setHistorizing(false);
    return property;
}

RoDidiNode* DialogAddArguments::apply(const Kind& kind)
{
    RoDidiNode* method = m_method.data();
    RoDidiNode* property = findProperty(kind.propertyName);
    QList<UaArgument> arguments;
    // Lines without a name are left out. If there was no property and only the empty line from
    // fill is there, both lists are empty and no property is created.
    for (DialogWidgetArgumentLine* line : std::as_const(*kind.lines)) {
        if (!line->name().isEmpty())
            arguments.append(line->argument());
    }
    // Lines that give what the property held leave it as it stands, bodies
    // that are no Arguments included.
    if (arguments == kind.loaded)
        return property;
    // Reached only if the property held arguments at the start, as two empty lists compare equal
    // above. The user has removed or unnamed them all, so the property goes too.
    if (arguments.isEmpty()) {
        if (property) {
            // The name and the id are read from the node, so both steps come before the delete.
            m_removedProperties.append(property->browseName());
            removeNodeFromRegistry(property->nodeId());
            delete property;
        }
        return nullptr;
    }
    if (!property)
        property = createProperty(kind.propertyName);
    QList<UaExtensionObject> objects;
    for (const UaArgument& argument : std::as_const(arguments))
        objects.append(UaExtensionObject(argument));
    property->setValue(UaValue(objects));

    // Checked like any reference a user adds; an existing property keeps its
    // references and gets no second one of a kind.
    DialogCheck check;
    check.addReference(method, property, StandardIds::hasProperty());
    struct Link
    {
        quint32 target;
        UaNodeId referenceType;
        const char* name;
    };
    const Link links[] = {{StandardNodeIds::PropertyType, StandardIds::hasTypeDefinition(), "HasTypeDefinition"},
                          {StandardNodeIds::ModellingRule_Mandatory, StandardIds::hasModellingRule(),
                           "HasModellingRule"}};
    // A target that is not loaded costs only its own reference: the gap is traced and the property
    // is still written.
    for (const Link& link : links) {
        if (RoDidiNode* target = findNode(ns0(link.target)))
            check.addReference(property, target, link.referenceType);
        else
            tracePrintLine(tr("No %1 reference from %2 of %3: i=%4 is not loaded.")
                               .arg(QLatin1String(link.name), kind.propertyName, method->nodeId().toString())
                               .arg(link.target),
                           0);
    }
    property->setModelParent(method);
    return property;
}

void DialogAddArguments::sltOkClicked()
{
    // Cleared first so that the list describes this OK alone.
    m_removedProperties.clear();
    RoDidiNode* method = m_method.data();
    if (!method) {
        reject();
        return;
    }
    // Either result is null if its list ended up empty. They are guarded because the first one is
    // still needed after the second apply and the window calls.
    const QPointer<RoDidiNode> input = guardOf(apply(m_input));
    const QPointer<RoDidiNode> output = guardOf(apply(m_output));
    if (m_window && m_method) {
        m_window->nodeChanged(method, input.data(), true);
        m_window->nodeChanged(method, output.data(), true);
        m_window->updateNodeInTree(method);
    }
    QDialog::accept();
}
