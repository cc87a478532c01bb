#pragma once

#include <QByteArray>
#include <QStringList>

class DialogWidgetType;
class QComboBox;

// What a field test reads off a type chooser and the settings file.
namespace FieldProbe {

QComboBox* comboOf(DialogWidgetType& chooser);
// The texts of the combo's entries, in order.
QStringList entries(const QComboBox* combo);
QStringList entries(DialogWidgetType& chooser);
// The settings file as it stands.
QByteArray settingsText();

} // namespace FieldProbe
