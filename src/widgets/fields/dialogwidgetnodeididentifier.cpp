/*
 * Edits the identifier part of a NodeId as a type and a text, while the namespace index is merely
 * kept beside them to complete nodeId(). The typed setters write the text first and then go
 * through selectType(), which switches the type and refreshes the colour. User edits and type
 * changes run through sltIdenfifierChanged(), which checks and announces. For opaque identifiers
 * the checked radio button tells how the text is to be read, and switching it rewrites the text.
 */
#include "widgets/fields/dialogwidgetnodeididentifier.h"

#include "widgets/fields/fieldpalette.h"
#include "widgets/fields/nodeidtext.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

DialogWidgetNodeIdIdentifier::DialogWidgetNodeIdIdentifier(QWidget* parent)
    : AbstractWidgetNodeIdentifier(parent), m_type(new QComboBox(this)), m_identifier(new QLineEdit(this)),
      m_generate(new QPushButton(tr("Generate"), this)), m_hex(new QRadioButton(tr("Hex"), this)),
      m_base64(new QRadioButton(tr("Base64"), this))
{
    m_type->addItem(tr("Numeric"), UaNodeId::Numeric);
    m_type->addItem(tr("String"), UaNodeId::String);
    m_type->addItem(tr("Guid"), UaNodeId::Guid);
    m_type->addItem(tr("Opaque"), UaNodeId::Opaque);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(m_hex);
    group->addButton(m_base64);
    m_hex->setChecked(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_type);
    layout->addWidget(m_identifier);
    layout->addWidget(m_generate);
    layout->addWidget(m_hex);
    layout->addWidget(m_base64);
    // Hidden by hand because the slot that shows and hides them is not connected yet; the first
    // type, Numeric, needs none of them.
    m_generate->hide();
    m_hex->hide();
    m_base64->hide();
    setFocusProxy(m_identifier);

    connect(m_type, &QComboBox::currentIndexChanged, this, &DialogWidgetNodeIdIdentifier::sltIdenfifierChanged);
    connect(m_type, &QComboBox::currentIndexChanged, this, &DialogWidgetNodeIdIdentifier::sltIdentifierTypeChanged);
    // textEdited reports typing but not setText(), so code that sets the text has to refresh the
    // colour itself.
    connect(m_identifier, &QLineEdit::textEdited, this, &DialogWidgetNodeIdIdentifier::sltIdenfifierChanged);
    connect(m_generate, &QPushButton::clicked, this, &DialogWidgetNodeIdIdentifier::sltGenerateGuid);
    // One connection serves both directions: the group is exclusive, so choosing Hex unchecks
    // Base64 and toggles it as well.
    connect(m_base64, &QRadioButton::toggled, this, &DialogWidgetNodeIdIdentifier::sltToBase64);
}

int DialogWidgetNodeIdIdentifier::identifierType() const
{
    return m_type->currentData().toInt();
}

UaNodeId DialogWidgetNodeIdIdentifier::nodeId() const
{
    return nodeId(m_namespaceIndex);
}

UaNodeId DialogWidgetNodeIdIdentifier::nodeId(quint16 namespaceIndex) const
{
    return NodeIdText::fromText(identifierType(), m_identifier->text(), namespaceIndex, opaqueForm());
}

NodeIdText::OpaqueForm DialogWidgetNodeIdIdentifier::opaqueForm() const
{
    return m_hex->isChecked() ? NodeIdText::OpaqueForm::Hex : NodeIdText::OpaqueForm::Base64;
}

void DialogWidgetNodeIdIdentifier::selectType(int type)
{
    // The callers have set the text by now, so the slots that run on a type change judge the new
    // text under the new type. With the calls swapped, setString("abc") on a numeric field would
    // first announce the old number as a string. If the type stays the same, identifierChanged is
    // not emitted.
    m_type->setCurrentIndex(m_type->findData(type));
    // A text set under an unchanged type is checked too, so that a good
    // identifier never keeps the red of the text before it.
    markValid(m_identifier, isValid());
}

void DialogWidgetNodeIdIdentifier::setNumeric(quint32 id)
{
    m_identifier->setText(QString::number(id));
    selectType(UaNodeId::Numeric);
}

void DialogWidgetNodeIdIdentifier::setString(const QString& id)
{
    m_identifier->setText(id);
    selectType(UaNodeId::String);
}

void DialogWidgetNodeIdIdentifier::setGuid(const QUuid& id)
{
    m_identifier->setText(NodeIdText::identifierText(UaNodeId(id, 0)));
    selectType(UaNodeId::Guid);
}

void DialogWidgetNodeIdIdentifier::setOpaque(const QByteArray& id)
{
    // Must come before the text is set: leaving Base64 runs sltToBase64() on whatever the line
    // holds. The hex text "0aff" would be taken for Base64 there and turned into "d1a7df".
    m_hex->setChecked(true);
    m_identifier->setText(NodeIdText::identifierText(UaNodeId(id, 0)));
    selectType(UaNodeId::Opaque);
}

void DialogWidgetNodeIdIdentifier::setNodeId(const UaNodeId& id)
{
    // The namespace is taken over before the type is looked at, so an id of another type changes
    // the namespace and leaves type and text alone.
    m_namespaceIndex = id.namespaceIndex();
    m_hex->setChecked(true);
    switch (id.identifierType()) {
    case UaNodeId::Numeric:
        setNumeric(id.numericIdentifier());
        break;
    case UaNodeId::String:
        setString(id.stringIdentifier());
        break;
    case UaNodeId::Guid:
        setGuid(id.guidIdentifier());
        break;
    case UaNodeId::Opaque:
        setOpaque(id.opaqueIdentifier());
        break;
    default:
        break;
    }
}

void DialogWidgetNodeIdIdentifier::setNamespaceIndex(quint16 namespaceIndex)
{
    m_namespaceIndex = namespaceIndex;
}

void DialogWidgetNodeIdIdentifier::setIdentifierTypeEnabled(bool enabled)
{
    m_type->setEnabled(enabled);
}

void DialogWidgetNodeIdIdentifier::clear()
{
    // The line then holds "0", not an empty text, so isEmpty() answers false after this.
    setNumeric(0);
    setNamespaceIndex(0);
}

bool DialogWidgetNodeIdIdentifier::isEmpty() const
{
    return m_identifier->text().isEmpty();
}

bool DialogWidgetNodeIdIdentifier::isValid() const
{
    return NodeIdText::reads(identifierType(), m_identifier->text(), opaqueForm());
}

void DialogWidgetNodeIdIdentifier::sltIdenfifierChanged()
{
    markValid(m_identifier, isValid());
    emit identifierChanged();
}

void DialogWidgetNodeIdIdentifier::sltIdentifierTypeChanged()
{
    const int type = identifierType();
    m_generate->setVisible(type == UaNodeId::Guid);
    m_hex->setVisible(type == UaNodeId::Opaque);
    m_base64->setVisible(type == UaNodeId::Opaque);
}

void DialogWidgetNodeIdIdentifier::sltGenerateGuid()
{
    m_identifier->setText(QUuid::createUuid().toString(QUuid::WithBraces));
    // Called directly because setText() does not raise textEdited; without it the new GUID would
    // be neither checked nor announced.
    sltIdenfifierChanged();
}

void DialogWidgetNodeIdIdentifier::sltToBase64()
{
    const QByteArray ascii = m_identifier->text().toLatin1();
    // The button already has its new state here, so a checked Base64 means the text is still hex.
    // "48656c6c6f" becomes "SGVsbG8=" and switching back restores it. Both decoders skip
    // characters they do not know, so a malformed text is converted as far as it reads.
    if (m_base64->isChecked())
        m_identifier->setText(QString::fromLatin1(QByteArray::fromHex(ascii).toBase64()));
    else
        m_identifier->setText(QString::fromLatin1(QByteArray::fromBase64(ascii).toHex()));
}

void DialogWidgetNodeIdIdentifier::sltToPlain()
{
}
