#pragma once

#include "core/values/uaeuinformation.h"

#include <QMap>
#include <QPair>
#include <QStringList>
#include <QWidget>

class DialogWidgetLocalizedText;
class QLineEdit;

// The UNECE unit codes for EUInformation: lookups built once from the
// compiled unit table and shared by every engineering-units editor.
struct EuUnitLookups
{
    // Symbol -> (UnitId, name); a repeated symbol keeps the last row.
    QMap<QString, QPair<qint32, QString>> unitsBySymbol;
    // UnitId -> (symbol, name).
    QMap<qint32, QPair<QString, QString>> unitsById;
    // Every row's symbol in table order: the completion list.
    QStringList unitSymbols;
};

// The lookups, built on first use.
const EuUnitLookups& euUnitLookups();
// A code's UnitId: its characters, first one highest, 8 bits each.
qint32 unitIdFromCode(const char* code);

// The editor of an EUInformation (engineering unit) value. A known symbol
// typed as DisplayName fills UnitId and Description, and a known UnitId fills
// DisplayName and Description, while NamespaceUri is that of the UNECE codes.
class DialogWidgetEUInformation : public QWidget
{
    Q_OBJECT

public:
    explicit DialogWidgetEUInformation(QWidget* parent = nullptr);

    void setEUInformation(const UaEUInformation& value);
    // An empty UnitId reads as -1 (no unit), a text that is no number as 0.
    UaEUInformation euInformation() const;
    // False while UnitId is neither empty nor a 32-bit number.
    bool isValid() const;

    static QString unitsNamespaceUri();

    QLineEdit* namespaceUriEdit() const { return m_namespaceUri; }
    QLineEdit* unitIdEdit() const { return m_unitId; }
    DialogWidgetLocalizedText* displayNameEdit() const { return m_displayName; }
    DialogWidgetLocalizedText* descriptionEdit() const { return m_description; }

signals:
    void edited();

private slots:
    void sltEdited();
    void sltDisplayNameChanged();
    void sltUnitIdChanged();

private:
    bool completionActive() const;
    void markUnitId();

    QLineEdit* m_namespaceUri;
    QLineEdit* m_unitId;
    DialogWidgetLocalizedText* m_displayName;
    DialogWidgetLocalizedText* m_description;
    // Set while a value is shown or a typed UnitId fills the other fields,
    // so that the DisplayName lookup overwrites neither.
    bool m_suspendLookup = false;
};
