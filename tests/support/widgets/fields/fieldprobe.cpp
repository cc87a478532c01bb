#include "fieldprobe.h"

#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgettype.h"

#include <QComboBox>
#include <QFile>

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
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace FieldProbe
