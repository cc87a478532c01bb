/*
 * Finds widgets by type and text among a widget's descendants and reads the settings file from
 * disk, so that tests need no access to private members. The chooser form of entries() relies on
 * comboOf() finding a combo box.
 */
#include "fieldprobe.h"

#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgettype.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>

namespace FieldProbe {

QComboBox* comboOf(DialogWidgetType& chooser)
{
    return chooser.findChild<QComboBox*>();
}

QStringList entries(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

QStringList entries(DialogWidgetType& chooser)
{
    return entries(comboOf(chooser));
}

QByteArray settingsText()
{
    QFile file(UserSettingsFile::path());
    // A file that cannot be opened gives the same empty result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {

template <class Button>
Button* withText(const QWidget* widget, const QString& text)
{
    for (Button* button : widget->findChildren<Button*>()) {
        // The text is compared with its mnemonic mark, so a button set up as "&Add" is not found
        // by "Add".
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

QPushButton* button(const QWidget* widget, const QString& text)
{
    return withText<QPushButton>(widget, text);
}

QCheckBox* checkBox(const QWidget* widget, const QString& text)
{
    return withText<QCheckBox>(widget, text);
}

} // namespace FieldProbe
