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

QStringList entries(DialogWidgetType& chooser)
{
    QComboBox* combo = comboOf(chooser);
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

QByteArray settingsText()
{
    QFile file(UserSettingsFile::path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace FieldProbe
