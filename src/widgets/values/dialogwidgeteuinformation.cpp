/*
 * Edits an engineering unit in four fields and fills them from each other through lookups built
 * out of the compiled unit table. A changed DisplayName is searched by symbol and a typed UnitId
 * by number; a hit writes the remaining fields, and both directions run while the NamespaceUri is
 * empty or that of the unit codes. Programmatic writes to the fields raise textChanged but not
 * textEdited, which keeps edited() tied to typing. The flag m_suspendLookup stops the DisplayName
 * lookup from answering writes made by setEUInformation() or by the UnitId lookup.
 */
#include "widgets/values/dialogwidgeteuinformation.h"

#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "widgets/values/euunittable.h"
#include "widgets/fields/fieldpalette.h"

#include <QCompleter>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The octal escapes are the two UTF-8 bytes of the degree sign, so the text has to go through
// fromUtf8. An octal escape ends after three digits, which keeps the C behind it a separate
// letter.
const char* const DisplayNamePlaceholder = "Enter short description (e.g. \302\260C) to select OPC UA defined units";
const char* const AutomaticPlaceholder = "Will be set automatically when DisplayName is entered";

bool readUnitId(const QString& text, qint32& id)
{
    // Empty text is a valid way to say that there is no unit; other text has to fit a signed
    // 32-bit number, so 2147483648 fails.
    if (text.isEmpty()) {
        id = -1;
        return true;
    }
    bool ok = false;
    id = text.toInt(&ok, 10);
    if (!ok)
        id = 0;
    return ok;
}

} // namespace

qint32 unitIdFromCode(const char* code)
{
    quint32 id = 0;
    // For "CEL" the id grows from 67 to 67 * 256 + 69 = 17221 and then to 17221 * 256 + 76 =
    // 4408652. A fifth character would push the first one out of the 32 bits.
    for (const char* c = code; *c; ++c)
        id = (id << 8) | quint8(*c);
    return qint32(id);
}

const EuUnitLookups& euUnitLookups()
{
    static const EuUnitLookups lookups = [] {
        EuUnitLookups built;
        for (int i = 0; i < euUnitTableRowCount; ++i) {
            const EuUnitRow& row = euUnitTable[i];
            const QString symbol = QString::fromUtf8(row.symbol);
            const QString name = QString::fromUtf8(row.name);
            const qint32 id = unitIdFromCode(row.code);
            // Inserting replaces an earlier entry of the same key, while the completion list below
            // keeps a repeated symbol once per row.
            built.unitsBySymbol.insert(symbol, qMakePair(id, name));
            built.unitsById.insert(id, qMakePair(symbol, name));
            built.unitSymbols.append(symbol);
        }
        return built;
    }();
    return lookups;
}

QString DialogWidgetEUInformation::unitsNamespaceUri()
{
    return QStringLiteral("http://www.opcfoundation.org/UA/units/un/cefact");
}

DialogWidgetEUInformation::DialogWidgetEUInformation(QWidget* parent)
    : QWidget(parent), m_namespaceUri(new QLineEdit(this)), m_unitId(new QLineEdit(this)),
      m_displayName(new DialogWidgetLocalizedText(this)), m_description(new DialogWidgetLocalizedText(this))
{
    const EuUnitLookups& lookups = euUnitLookups();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    const QString automatic = QString::fromUtf8(AutomaticPlaceholder);
    grid->addWidget(new QLabel(QStringLiteral("NamespaceUri"), this), 0, 0);
    grid->addWidget(m_namespaceUri, 0, 1);
    m_namespaceUri->setText(unitsNamespaceUri());
    m_namespaceUri->setToolTip(QStringLiteral(
        "Identifies the organization (company, standards organization) that defines the EUInformation."));
    m_namespaceUri->setPlaceholderText(automatic);

    grid->addWidget(new QLabel(QStringLiteral("UnitId"), this), 1, 0);
    grid->addWidget(m_unitId, 1, 1);
    m_unitId->setText(QStringLiteral("-1"));
    m_unitId->setToolTip(
        QStringLiteral("Identifier for programmatic evaluation. -1 is used if a unitId is not available."));
    m_unitId->setPlaceholderText(automatic);

    grid->addWidget(new QLabel(QStringLiteral("DisplayName"), this), 2, 0);
    grid->addWidget(m_displayName, 2, 1);
    m_displayName->setToolTip(
        QStringLiteral("The displayName of the engineering unit is typically the abbreviation of the engineering "
                       "unit, for example \"h\" for hour or \"m/s\" for meter per second.\n"
                       "If a defined DisplayName is entered and the NamespaceUri has not been modified manually, "
                       "the other fields get completed automatically."));
    m_displayName->setPlaceholderText(QString::fromUtf8(DisplayNamePlaceholder));

    grid->addWidget(new QLabel(QStringLiteral("Description"), this), 3, 0);
    grid->addWidget(m_description, 3, 1);
    m_description->setToolTip(QStringLiteral(
        "Contains the full name of the engineering unit such as \"hour\" or \"meter per second\"."));
    m_description->setPlaceholderText(automatic);

    setFocusProxy(m_displayName);
    auto* completer = new QCompleter(lookups.unitSymbols, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_displayName->setCompleter(completer);

    // The connections come after the initial texts, so filling in the defaults runs none of these
    // slots.
    connect(m_namespaceUri, &QLineEdit::textEdited, this, &DialogWidgetEUInformation::sltEdited);
    connect(m_unitId, &QLineEdit::textEdited, this, &DialogWidgetEUInformation::sltEdited);
    connect(m_unitId, &QLineEdit::textEdited, this, &DialogWidgetEUInformation::sltUnitIdChanged);
    connect(m_displayName, &DialogWidgetLocalizedText::textEdited, this, &DialogWidgetEUInformation::sltEdited);
    connect(m_description, &DialogWidgetLocalizedText::textEdited, this, &DialogWidgetEUInformation::sltEdited);
    // The lookup listens to textChanged because a completion picked from the list is set by the
    // program and raises no textEdited.
    connect(m_displayName, &DialogWidgetLocalizedText::textChanged, this,
            &DialogWidgetEUInformation::sltDisplayNameChanged);
    connect(m_unitId, &QLineEdit::textChanged, this, &DialogWidgetEUInformation::markUnitId);
}

void DialogWidgetEUInformation::setEUInformation(const UaEUInformation& value)
{
    // The value given is what is shown: a lookup while the texts arrive one
    // by one would replace a UnitId whose symbol other units share.
    m_suspendLookup = true;
    m_namespaceUri->setText(value.namespaceUri());
    m_unitId->setText(QString::number(value.unitId()));
    m_displayName->setLocalizedText(value.displayName());
    m_description->setLocalizedText(value.description());
    m_suspendLookup = false;
}

UaEUInformation DialogWidgetEUInformation::euInformation() const
{
    qint32 id = -1;
    readUnitId(m_unitId->text(), id);
    return UaEUInformation(m_namespaceUri->text(), id, m_displayName->localizedText(),
                           m_description->localizedText());
}

bool DialogWidgetEUInformation::isValid() const
{
    qint32 id = -1;
    return readUnitId(m_unitId->text(), id);
}

void DialogWidgetEUInformation::markUnitId()
{
    markValid(m_unitId, isValid());
}

bool DialogWidgetEUInformation::completionActive() const
{
    const QString uri = m_namespaceUri->text();
    // An empty uri leaves completion on, so that a hit can put the standard one back; a uri of
    // another organization turns it off and protects the fields entered for it.
    return uri.isEmpty() || uri == unitsNamespaceUri();
}

void DialogWidgetEUInformation::sltDisplayNameChanged()
{
    if (m_suspendLookup || !completionActive())
        return;
    const EuUnitLookups& lookups = euUnitLookups();
    // The search is case-sensitive although the completer is not: a picked completion brings the
    // spelling of the table with it.
    const auto found = lookups.unitsBySymbol.constFind(m_displayName->text());
    if (found != lookups.unitsBySymbol.constEnd()) {
        m_unitId->setText(QString::number(found->first));
        m_description->setText(found->second);
        if (m_namespaceUri->text().isEmpty())
            m_namespaceUri->setText(unitsNamespaceUri());
    } else if (!m_namespaceUri->text().isEmpty()) {
        // An unknown symbol takes the id and description of the former unit away. With an empty
        // uri the fields stay as they are.
        m_unitId->clear();
        m_description->setLocalizedText(UaLocalizedText());
    }
}

void DialogWidgetEUInformation::sltUnitIdChanged()
{
    if (!completionActive())
        return;
    qint32 id = 0;
    readUnitId(m_unitId->text(), id);
    const EuUnitLookups& lookups = euUnitLookups();
    const auto found = lookups.unitsById.constFind(id);
    // Writing the DisplayName raises textChanged and would start the symbol lookup. While an id is
    // typed digit by digit and matches no unit yet, the emptied DisplayName would then find
    // nothing and clear the very UnitId being typed.
    m_suspendLookup = true;
    if (found != lookups.unitsById.constEnd()) {
        m_description->setText(found->second);
        m_displayName->setText(found->first);
        if (m_namespaceUri->text().isEmpty())
            m_namespaceUri->setText(unitsNamespaceUri());
    } else if (!m_namespaceUri->text().isEmpty()) {
        m_displayName->setLocalizedText(UaLocalizedText());
        m_description->setLocalizedText(UaLocalizedText());
    }
    m_suspendLookup = false;
}

void DialogWidgetEUInformation::sltEdited()
{
    const QString uri = m_namespaceUri->text();
    const QString id = m_unitId->text();
    // The default uri and a UnitId of -1 count as empty because the constructor puts them there.
    // The hint in DisplayName thus stays until something of the user's own is entered, and returns
    // when it is removed.
    const bool empty = (uri.isEmpty() || uri == unitsNamespaceUri())
        && (id.isEmpty() || id == QLatin1String("-1")) && m_displayName->text().isEmpty()
        && m_description->text().isEmpty();
    m_displayName->setPlaceholderText(empty ? QString::fromUtf8(DisplayNamePlaceholder) : QString());
    emit edited();
}
