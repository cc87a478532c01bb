/*
 * A combo box chooses the built-in kind, and one of five editors in the same layout is shown for
 * it; kinds without an entry in m_editorOfKind share the plain field. setValue stores the value in
 * m_held and fills the matching editor while m_loading keeps the signals from counting as edits.
 * An edit merely sets m_edited; value() then reads the editor of the chosen kind and stores the
 * result in m_held before answering.
 */
#include "widgets/values/dialogwidgetvalue.h"

#include "widgets/fields/dialogwidgetnodeid.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/values/dialogwidgetlistextensionobjects.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "widgets/values/dialogwidgetnumericvalues.h"

#include <QComboBox>
#include <QVBoxLayout>

DialogWidgetValue::DialogWidgetValue(QWidget* parent)
    : QWidget(parent), m_held(qint32(0)), m_combo(new QComboBox(this)), m_plain(new DialogWidgetNumericValues(UaValue::Int32, -1, this)),
      m_localizedText(new DialogWidgetLocalizedText(this)), m_qualifiedName(new DialogWidgetQualifiedName(this)),
      m_nodeId(new DialogWidgetNodeId(this)), m_extensionObjects(new DialogWidgetListExtensionObjects(this))
{
    auto* layout = new QVBoxLayout;
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    const QList<QPair<QString, int>> entries{
        {tr("Boolean"), UaValue::Bool},         {tr("Byte"), UaValue::Byte},
        {tr("DateTime"), UaValue::DateTime},    {tr("Double"), UaValue::Double},
        {tr("Float"), UaValue::Float},          {tr("Guid"), UaValue::Guid},
        {tr("Int8"), UaValue::Int8},            {tr("Int16"), UaValue::Int16},
        {tr("Int32"), UaValue::Int32},          {tr("Int64"), UaValue::Int64},
        {tr("ExtensionObject"), UaValue::ExtensionObject},
        {tr("LocalizedText"), UaValue::LocalizedText},
        {tr("NodeId"), UaValue::NodeId},        {tr("Null"), UaValue::Null},
        {tr("QualifiedName"), UaValue::QualifiedName},
        {tr("StatusCode"), UaValue::StatusCode}, {tr("String"), UaValue::String},
        {tr("UInt16"), UaValue::UInt16},        {tr("UInt32"), UaValue::UInt32},
        {tr("UInt64"), UaValue::UInt64},
    };
    for (const auto& entry : entries)
        m_combo->addItem(entry.first, entry.second);
    // Chosen before the signals are connected: sltTypeChanges looks editors up in m_editors, which
    // is still empty here.
    m_combo->setCurrentIndex(m_combo->findData(int(UaValue::Null)));
    connect(m_combo, &QComboBox::currentIndexChanged, this, &DialogWidgetValue::sltTypeChanges);
    // activated comes from the user's own choice, whereas currentIndexChanged also follows
    // setCurrentIndex, so this is the one that marks an edit.
    connect(m_combo, &QComboBox::activated, this, &DialogWidgetValue::sltEdited);
    layout->addWidget(m_combo);

    // The numbers are positions in m_editors below and must follow its order; position 0, the
    // plain field, is the fallback of editorOfKind.
    m_editorOfKind.insert(UaValue::LocalizedText, 1);
    m_editorOfKind.insert(UaValue::QualifiedName, 2);
    m_editorOfKind.insert(UaValue::NodeId, 3);
    m_editorOfKind.insert(UaValue::ExtensionObject, 4);
    m_editors = {m_plain, m_localizedText, m_qualifiedName, m_nodeId, m_extensionObjects};
    for (QWidget* editor : m_editors) {
        layout->addWidget(editor);
        editor->hide();
    }
    setLayout(layout);

    connect(m_plain, &QLineEdit::textEdited, this, &DialogWidgetValue::sltEdited);
    connect(m_localizedText, &DialogWidgetLocalizedText::textEdited, this, &DialogWidgetValue::sltEdited);
    connect(m_qualifiedName, &DialogWidgetQualifiedName::textEdited, this, &DialogWidgetValue::sltEdited);
    connect(m_qualifiedName, &DialogWidgetQualifiedName::sigNamespaceIndexChanged, this, &DialogWidgetValue::sltEdited);
    connect(m_nodeId, &DialogWidgetNodeId::sigNodeIdChanged, this, &DialogWidgetValue::sltEdited);
    connect(m_extensionObjects, &DialogWidgetListExtensionObjects::edited, this, &DialogWidgetValue::sltEdited);
}

// Without a current entry, toInt on the missing data would give 0, which could pass for a kind; -1
// keeps the two apart.
int DialogWidgetValue::selectedKind() const
{
    return m_combo->currentIndex() < 0 ? -1 : m_combo->currentData().toInt();
}

QWidget* DialogWidgetValue::editorOfKind(int kind) const
{
    return m_editors.at(m_editorOfKind.value(kind, 0));
}

QWidget* DialogWidgetValue::currentEditor() const
{
    // isHidden reports an explicit hide, so the answer is right even before the dialog itself is
    // on screen.
    for (QWidget* editor : m_editors) {
        if (!editor->isHidden())
            return editor;
    }
    return nullptr;
}

// The shape comes from the value held, not from the combo box: with an array held, choosing Double
// makes the field read "1,2" as two elements, with a scalar held as one text.
void DialogWidgetValue::preparePlain(int kind)
{
    m_plain->setType(UaValue::ValueType(kind));
    m_plain->setValueRank(m_held.arrayType() == UaValue::Array ? 1 : -1);
}

void DialogWidgetValue::sltTypeChanges(int index)
{
    for (QWidget* editor : m_editors)
        editor->hide();
    const int kind = index < 0 ? -1 : m_combo->itemData(index).toInt();
    QWidget* editor = editorOfKind(kind);
    if (editor == m_plain && !m_loading)
        preparePlain(kind);
    editor->show();
    emit sigChange();
}

void DialogWidgetValue::sltEdited()
{
    if (!m_loading)
        m_edited = true;
}

void DialogWidgetValue::setValue(const UaValue& value)
{
    m_held = value;
    m_edited = false;
    const int kind = value.valueType();
    // A Null leaves the combo box and the editors as they are; value() answers it from m_held
    // until the next edit.
    if (kind == UaValue::Null)
        return;
    m_loading = true;
    for (QWidget* editor : m_editors)
        editor->hide();
    // setCurrentIndex sends no signal when the kind is already chosen, so the editor is shown and
    // prepared here rather than left to sltTypeChanges.
    m_combo->setCurrentIndex(m_combo->findData(kind));
    QWidget* editor = editorOfKind(kind);
    editor->show();
    if (editor == m_plain) {
        preparePlain(kind);
        if (DialogWidgetNumericValues::handlesKind(kind)) {
            m_plain->setValue(value);
        } else {
            m_plain->setText(value.toDisplayString());
        }
    } else if (editor == m_localizedText) {
        m_localizedText->setLocalizedText(value.toLocalizedText());
    } else if (editor == m_qualifiedName) {
        m_qualifiedName->setQualifiedName(value.toQualifiedName());
    } else if (editor == m_nodeId) {
        m_nodeId->setNodeId(value.toNodeId());
    } else {
        m_extensionObjects->setExtensionObjects(value.extensionObjects());
    }
    m_loading = false;
}

// m_edited stays set, so later calls read the editor again. The result replaces m_held and thereby
// also decides the shape that preparePlain uses next.
UaValue DialogWidgetValue::value()
{
    if (!m_edited)
        return m_held;
    const int kind = selectedKind();
    switch (kind) {
    case UaValue::Null:
        m_held.clear();
        break;
    case UaValue::LocalizedText:
        m_held = UaValue(m_localizedText->localizedText());
        break;
    case UaValue::QualifiedName:
        m_held = UaValue(m_qualifiedName->qualifiedName());
        break;
    case UaValue::NodeId:
        m_held = UaValue(m_nodeId->nodeId());
        break;
    case UaValue::ExtensionObject: {
        // With a scalar extension object held, a list of three answers its first and an empty list
        // an empty object; with anything else held, the whole list becomes an array.
        const QList<UaExtensionObject> objects = m_extensionObjects->extensionObjects();
        // A scalar stays a scalar.
        if (m_held.arrayType() == UaValue::Scalar && m_held.valueType() == UaValue::ExtensionObject)
            m_held.setExtensionObject(objects.isEmpty() ? UaExtensionObject() : objects.first());
        else
            m_held = UaValue(objects);
        break;
    }
    default:
        // DateTime, Guid, StatusCode and kinds without an entry have no
        // editor to read: the value held stays.
        if (DialogWidgetNumericValues::handlesKind(kind) && m_plain->isValid()) {
            if (m_plain->type() != kind)
                preparePlain(kind);
            // parsedValue reads the text itself, where the field's value() could still answer the
            // value it was given.
            m_held = m_plain->parsedValue();
        }
        break;
    }
    return m_held;
}
