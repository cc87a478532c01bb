#include "widgets/fields/dialogwidgetnodeididentifier.h"

#include "widgets/fields/fieldpalette.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

bool readsAsNumber(const QString& text, quint32* value)
{
    bool ok = false;
    const quint32 number = text.toUInt(&ok, 10);
    if (value)
        *value = ok ? number : 0;
    return ok;
}

} // namespace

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
    m_generate->hide();
    m_hex->hide();
    m_base64->hide();
    setFocusProxy(m_identifier);

    connect(m_type, &QComboBox::currentIndexChanged, this, &DialogWidgetNodeIdIdentifier::sltIdenfifierChanged);
    connect(m_type, &QComboBox::currentIndexChanged, this, &DialogWidgetNodeIdIdentifier::sltIdentifierTypeChanged);
    connect(m_identifier, &QLineEdit::textEdited, this, &DialogWidgetNodeIdIdentifier::sltIdenfifierChanged);
    connect(m_generate, &QPushButton::clicked, this, &DialogWidgetNodeIdIdentifier::sltGenerateGuid);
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
    const QString text = m_identifier->text();
    switch (identifierType()) {
    case UaNodeId::Numeric: {
        quint32 number = 0;
        readsAsNumber(text, &number);
        return UaNodeId(number, namespaceIndex);
    }
    case UaNodeId::String:
        return UaNodeId(text, namespaceIndex);
    case UaNodeId::Guid:
        return UaNodeId(QUuid::fromString(text), namespaceIndex);
    case UaNodeId::Opaque: {
        const QByteArray ascii = text.toLatin1();
        return UaNodeId(m_hex->isChecked() ? QByteArray::fromHex(ascii) : QByteArray::fromBase64(ascii),
                        namespaceIndex);
    }
    default:
        return UaNodeId();
    }
}

void DialogWidgetNodeIdIdentifier::selectType(int type)
{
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
    m_identifier->setText(id.toString(QUuid::WithBraces));
    selectType(UaNodeId::Guid);
}

void DialogWidgetNodeIdIdentifier::setOpaque(const QByteArray& id)
{
    m_hex->setChecked(true);
    m_identifier->setText(QString::fromLatin1(id.toHex()));
    selectType(UaNodeId::Opaque);
}

void DialogWidgetNodeIdIdentifier::setNodeId(const UaNodeId& id)
{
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
    setNumeric(0);
    setNamespaceIndex(0);
}

bool DialogWidgetNodeIdIdentifier::isEmpty() const
{
    return m_identifier->text().isEmpty();
}

bool DialogWidgetNodeIdIdentifier::isValid() const
{
    const QString text = m_identifier->text();
    switch (identifierType()) {
    case UaNodeId::Numeric:
        return text.isEmpty() || readsAsNumber(text, nullptr);
    case UaNodeId::String:
        return true;
    case UaNodeId::Guid:
        return text.isEmpty() || !QUuid::fromString(text).isNull();
    case UaNodeId::Opaque: {
        const QByteArray ascii = text.toLatin1();
        if (m_hex->isChecked()) {
            static const QRegularExpression hexDigits(QStringLiteral("\\A[\\da-fA-F]*\\z"));
            return ascii.size() % 2 == 0 && hexDigits.match(text).hasMatch();
        }
        return QByteArray::fromBase64(ascii).toBase64() == ascii;
    }
    default:
        return false;
    }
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
    sltIdenfifierChanged();
}

void DialogWidgetNodeIdIdentifier::sltToBase64()
{
    const QByteArray ascii = m_identifier->text().toLatin1();
    if (m_base64->isChecked())
        m_identifier->setText(QString::fromLatin1(QByteArray::fromHex(ascii).toBase64()));
    else
        m_identifier->setText(QString::fromLatin1(QByteArray::fromBase64(ascii).toHex()));
}

void DialogWidgetNodeIdIdentifier::sltToPlain()
{
}
