#pragma once

#include <QByteArray>
#include <QStringList>

class DialogWidgetType;
class QCheckBox;
class QComboBox;
class QPushButton;
class QString;
class QWidget;

// What a field test reads off a type chooser and the settings file.
namespace FieldProbe {

QComboBox* comboOf(DialogWidgetType& chooser);
// The texts of the combo's entries, in order.
QStringList entries(const QComboBox* combo);
QStringList entries(DialogWidgetType& chooser);
// The settings file as it stands.
QByteArray settingsText();
// The first push button or check box below the widget with exactly the text;
// null when there is none.
QPushButton* button(const QWidget* widget, const QString& text);
QCheckBox* checkBox(const QWidget* widget, const QString& text);

} // namespace FieldProbe
