#include "widgets/fields/dialogwidgetmask.h"

#include "core/model/attributetexts.h"
#include "widgets/fields/dialogmask.h"
#include "widgets/fields/fieldpalette.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr quint32 byteWide = 0xFF;
constexpr quint32 wordWide = 0xFFFFFFFF;
// The seven AccessLevel bits a user may be given.
constexpr quint32 accessLevelBits = 127;
// The bits the user write mask keeps of its limit.
constexpr quint32 userWriteMaskBits = 0x7FFFFF;

} // namespace

DialogWidgetMask::DialogWidgetMask(quint32 mask, quint32 maximum, QWidget* parent)
    : QWidget(parent), m_mask(mask), m_edit(new QLineEdit(QString::number(mask), this)),
      m_button(new QPushButton(QStringLiteral("..."), this)), m_maximum(maximum)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit);
    m_button->setMaximumWidth(40);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    connect(m_button, &QPushButton::clicked, this, &DialogWidgetMask::sltButtonClicked);
    connect(m_edit, &QLineEdit::textEdited, this, &DialogWidgetMask::sltMaskTextChanged);
    DialogWidgetMask::setIdentifier();
}

DialogWidgetMask::~DialogWidgetMask() = default;

void DialogWidgetMask::setMask(quint32 mask)
{
    m_mask = mask;
    showText(maskText());
}

QString DialogWidgetMask::maskText() const
{
    return QString::number(m_mask);
}

void DialogWidgetMask::setIdentifier()
{
    m_identifier = QStringLiteral("addNodeMask");
}

bool DialogWidgetMask::readsAsMask(const QString& text, quint32& value) const
{
    if (text.isEmpty()) {
        value = 0;
        return true;
    }
    quint64 number = 0;
    if (!readMaskNumber(text, number) || number > m_maximum)
        return false;
    value = quint32(number);
    return true;
}

void DialogWidgetMask::showText(const QString& text)
{
    markValid(m_edit, true);
    m_edit->setText(text);
}

void DialogWidgetMask::sltSetMask(quint32 mask)
{
    setMask(mask);
    emit sigMaskChanged(int(mask));
}

void DialogWidgetMask::sltMaskTextChanged(const QString& text)
{
    quint32 value = 0;
    const bool reads = readsAsMask(text, value);
    if (reads)
        m_mask = value;
    markValid(m_edit, reads);
    // A text that does not fit leaves the mask as it was, and that is what
    // the owner hears.
    emit sigMaskChanged(int(m_mask));
}

// --- AccessLevel ------------------------------------------------------------

DialogWidgetAccessLevel::DialogWidgetAccessLevel(quint32 mask, QWidget* parent)
    : DialogWidgetMask(mask, byteWide, parent)
{
}

QString DialogWidgetAccessLevel::maskText() const
{
    return accessLevelText(quint8(m_mask & 0xFF));
}

void DialogWidgetAccessLevel::sltButtonClicked()
{
    connect(m_edit, &QLineEdit::textEdited, this, &DialogWidgetAccessLevel::sltAccessLevelMaskChanged,
            Qt::UniqueConnection);
    DialogAccessLevel dialog(m_mask, this, {});
    connect(&dialog, &DialogMask::sigSendMask, this, &DialogWidgetMask::sltSetMask);
    dialog.exec();
}

void DialogWidgetAccessLevel::sltAccessLevelMaskChanged(const QString& text)
{
    quint32 value = 0;
    if (!text.isEmpty() && readsAsMask(text, value))
        emit sigAccessLevelMask(value);
}

// --- AccessLevelEx ----------------------------------------------------------

DialogWidgetAccessLevelEx::DialogWidgetAccessLevelEx(quint32 mask, QWidget* parent)
    : DialogWidgetMask(mask, wordWide, parent)
{
}

QString DialogWidgetAccessLevelEx::maskText() const
{
    return accessLevelExText(m_mask);
}

void DialogWidgetAccessLevelEx::sltButtonClicked()
{
    connect(m_edit, &QLineEdit::textEdited, this, &DialogWidgetAccessLevelEx::sltAccessLevelExMaskChanged,
            Qt::UniqueConnection);
    DialogAccessLevelEx dialog(m_mask, this, {});
    connect(&dialog, &DialogMask::sigSendMask, this, &DialogWidgetMask::sltSetMask);
    dialog.exec();
}

void DialogWidgetAccessLevelEx::sltAccessLevelExMaskChanged(const QString& text)
{
    quint32 value = 0;
    if (!text.isEmpty() && readsAsMask(text, value))
        emit DialogWidgetMask::sigMaskChanged(int(value));
}

// --- EventNotifier ----------------------------------------------------------

DialogWidgetEventNotifier::DialogWidgetEventNotifier(quint32 mask, QWidget* parent)
    : DialogWidgetMask(mask, byteWide, parent)
{
}

QString DialogWidgetEventNotifier::maskText() const
{
    return eventNotifierText(quint8(m_mask & 0xFF));
}

void DialogWidgetEventNotifier::sltButtonClicked()
{
    DialogEventNotifier dialog(m_mask, this, {});
    connect(&dialog, &DialogMask::sigSendMask, this, &DialogWidgetMask::sltSetMask);
    dialog.exec();
}

// --- WriteMask --------------------------------------------------------------

DialogWidgetWriteMask::DialogWidgetWriteMask(quint32 mask, QWidget* parent)
    : DialogWidgetMask(mask, wordWide, parent)
{
    connect(m_edit, &QLineEdit::textChanged, this, &DialogWidgetWriteMask::sltMaskTextChanged);
}

void DialogWidgetWriteMask::sltButtonClicked()
{
    DialogWriteMask dialog(m_mask, this, {});
    connect(&dialog, &DialogMask::sigSendMask, this, &DialogWidgetMask::sltSetMask);
    dialog.exec();
}

void DialogWidgetWriteMask::sltMaskTextChanged(const QString& text)
{
    quint32 value = 0;
    if (readsAsMask(text, value))
        m_mask = value;
    emit sigMaskChanged(m_mask);
}

// --- UserAccessLevel --------------------------------------------------------

DialogWidgetUserAccessLevel::DialogWidgetUserAccessLevel(quint32 userAccessLevel, quint32 accessLevel,
                                                         QWidget* parent)
    : DialogWidgetAccessLevel(userAccessLevel & accessLevel, parent), m_userLevel(userAccessLevel & accessLevel),
      m_limit(accessLevel)
{
}

void DialogWidgetUserAccessLevel::setMask(quint32 mask)
{
    DialogWidgetAccessLevel::setMask(mask);
    m_setByUser = false;
}

void DialogWidgetUserAccessLevel::sltButtonClicked()
{
    DialogUserAccessLevel dialog(m_userLevel, m_limit, this, {});
    connect(&dialog, &DialogMask::sigSendMask, this, &DialogWidgetMask::sltSetMask);
    connect(&dialog, &DialogMask::sigSendMask, this, &DialogWidgetUserAccessLevel::sltUserAccessLevelChanged);
    dialog.exec();
}

void DialogWidgetUserAccessLevel::sltReceivedAccessLevel(quint32 accessLevel)
{
    m_limit = accessLevel;
    if (m_setByUser)
        m_userLevel &= m_limit;
    else
        m_userLevel = m_limit & accessLevelBits;
    m_mask = m_userLevel;
    showText(maskText());
}

void DialogWidgetUserAccessLevel::sltUserAccessLevelChanged(quint32 userAccessLevel)
{
    m_userLevel = userAccessLevel;
    m_mask = userAccessLevel;
    m_setByUser = true;
}

// --- UserWriteMask ----------------------------------------------------------

DialogWidgetUserWriteMask::DialogWidgetUserWriteMask(quint32 userWriteMask, quint32 writeMask, QWidget* parent)
    : DialogWidgetWriteMask(userWriteMask, parent), m_userMask(userWriteMask), m_limit(writeMask)
{
    DialogWidgetUserWriteMask::setIdentifier();
}

void DialogWidgetUserWriteMask::setIdentifier()
{
    m_identifier = QStringLiteral("addNodeUserWriteMask");
}

void DialogWidgetUserWriteMask::sltButtonClicked()
{
    DialogUserWriteMask dialog(m_userMask, m_limit, this, {});
    connect(&dialog, &DialogMask::sigSendMask, this, &DialogWidgetUserWriteMask::sltSetMask);
    dialog.exec();
}

void DialogWidgetUserWriteMask::sltSetWriteMask(quint32 writeMask)
{
    m_limit = writeMask;
    if (m_followsLimit)
        m_userMask = writeMask;
    m_userMask &= m_limit & userWriteMaskBits;
    showText(QString::number(m_userMask));
}

void DialogWidgetUserWriteMask::sltSetMask(quint32 mask)
{
    m_userMask = mask;
    showText(QString::number(mask));
    emit sigMaskChanged(mask);
    m_followsLimit = false;
}
