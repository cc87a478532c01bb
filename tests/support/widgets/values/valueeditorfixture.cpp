/*
 * Builds data types and values for the editors and replaces the extension-object dialog with a
 * scripted one. reset() supplies the base types that the builders refer to, so it runs before
 * them. The scripted dialog never opens a window: the test writes its answer into a ScriptedDialog
 * and reads back from it what the editor passed in.
 */
#include "valueeditorfixture.h"

#include "datatypefixture.h"
#include "genericvaluefixture.h"

#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/values/dastructure.h"
#include "core/values/extensionobjectvalues.h"
#include "core/model/uavariable.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uavalue.h"
#include "widgets/values/extensionobjectdialog.h"

#include <QDialog>

namespace ValueEditorFixture {

UaValue structureValue(const UaGenericValue& value)
{
    UaExtensionObject object;
    object.setGenericValue(value);
    return extensionObjectValue(object);
}

UaValue unionValue(const UaUnion& value)
{
    UaExtensionObject object;
    object.setUnion(value);
    return extensionObjectValue(object);
}

void reset()
{
    GenericValueFixture::reset();
}

UaDataType* integerOptionSet(const UaNodeId& id, const QString& name, quint32 integerType, const QStringList& bits)
{
    UaDataType* type = DataTypeFixture::dataType(id, name, ns0(integerType));
    auto* definition = new DaEnumeration;
    definition->setName(type->browseName());
    for (int i = 0; i < bits.size(); ++i) {
        auto* value = new DaEnumValue(bits.at(i));
        // The value is the position of the name, not a mask: the third name gets 2, not 4.
        value->setValue(i);
        definition->addChild(value);
    }
    type->setDefinition(definition);
    return type;
}

UaDataType* enumWithStrings(const UaNodeId& id, const QString& name, const QStringList& texts)
{
    UaDataType* type = DataTypeFixture::dataType(id, name, ns0(29));
    // The property takes the next numeric id in the same namespace, so a type with id 3000 also
    // uses 3001. Leave that id free when numbering further types.
    RoDidiNode* property = DataTypeFixture::addProperty(
        type, UaNodeId(id.numericIdentifier() + 1, id.namespaceIndex()), QStringLiteral("EnumStrings"));
    // These texts carry no numbers; the position in the list gives the value, so the first text
    // belongs to 0.
    QList<UaLocalizedText> list;
    for (const QString& text : texts)
        list.append(UaLocalizedText(text, QStringLiteral("en")));
    property->setValue(UaValue(list));
    return type;
}

UaDataType* enumWithValues(const UaNodeId& id, const QString& name, const QList<QPair<qint64, QString>>& entries)
{
    UaDataType* type = DataTypeFixture::dataType(id, name, ns0(29));
    RoDidiNode* property = DataTypeFixture::addProperty(
        type, UaNodeId(id.numericIdentifier() + 1, id.namespaceIndex()), QStringLiteral("EnumValues"));
    // Here each entry carries its own number, so values may have gaps, such as 1, 5 and 10. The
    // description stays empty.
    QList<UaEnumValueType> list;
    for (const auto& entry : entries)
        list.append(UaEnumValueType(entry.first, UaLocalizedText(entry.second, QStringLiteral("en")),
                                    UaLocalizedText()));
    property->setValue(UaValue(list));
    return type;
}

void defineEnumValueType()
{
    // The node must already be registered as a UaDataType, because the pointer is used without a
    // check.
    auto* type = dynamic_cast<UaDataType*>(findNode(ns0(7594)));
    auto* definition = new DaStructure;
    definition->setName(type->browseName());
    // Structure fields are encoded in the order of their definition, so these three must keep
    // their order.
    definition->addChild(GenericValueFixture::field(QStringLiteral("Value"), ns0(8)));
    definition->addChild(GenericValueFixture::field(QStringLiteral("DisplayName"), ns0(21)));
    definition->addChild(GenericValueFixture::field(QStringLiteral("Description"), ns0(21)));
    type->setDefinition(definition);
    // The encoding node is created first, so that the reference added below has a target in the
    // registry.
    RoDidiNode* encoding = createNode(RoDidiNode::Object, ns0(8251));
    encoding->setBrowseName(UaQualifiedName(QStringLiteral("Default Binary"), 0));
    encoding->setDisplayName(UaLocalizedText(QStringLiteral("Default Binary"), QString()));
    type->addForwardReference(ns0(8251), ns0(38));
}

namespace {

class StandInDialog : public ExtensionObjectListDialog
{
public:
    StandInDialog(ScriptedDialog* script, const QList<UaExtensionObject>& list) : m_script(script)
    {
        // The list is recorded on construction, while `opened` counts only exec() calls. A dialog
        // that is created but not run changes `lastShown` alone.
        m_script->lastShown = list;
    }
    int exec() override
    {
        ++m_script->opened;
        return m_script->accept ? QDialog::Accepted : QDialog::Rejected;
    }
    // Read from the script at the time of the call and whatever `accept` says, so a test can
    // change `result` up to that moment.
    QList<UaExtensionObject> extensionObjects() const override { return m_script->result; }

private:
    ScriptedDialog* m_script;
};

} // namespace

void installScriptedDialog(ScriptedDialog* script)
{
    // The factory holds the bare pointer, so the script must outlive both the registration and
    // every dialog made from it. All those dialogs share one script, and `opened` adds up across
    // them.
    setExtensionObjectDialogFactory([script](const QList<UaExtensionObject>& list, QWidget*) {
        return std::unique_ptr<ExtensionObjectListDialog>(new StandInDialog(script, list));
    });
}

void removeScriptedDialog()
{
    setExtensionObjectDialogFactory(ExtensionObjectDialogFactory());
}

} // namespace ValueEditorFixture
