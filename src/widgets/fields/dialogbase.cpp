/*
 * Builds the dialog in a fixed order: layout, the subclass's contents, the button row, window
 * flags, stored geometry. Saving and restoring both ask the subclass for the group and key.
 */
#include "widgets/fields/dialogbase.h"

#include "core/values/settingsaccessors.h"
#include "widgets/fields/dialogrows.h"

#include <QSettings>
#include <QVBoxLayout>

DialogBase::DialogBase(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

void DialogBase::setupDialog()
{
    auto* layout = new QVBoxLayout;
    setLayout(layout);
    createContents(layout);

    addOkCancelRow(this, layout);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    restoreWindowGeometry();
}

void DialogBase::saveWindowGeometry()
{
    QString group;
    QString key;
    // The override must still exist here, so this cannot run from DialogBase's own destructor.
    geometrySettings(group, key);
    std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(group);
    settings->setValue(key, saveGeometry());
    settings->endGroup();
}

void DialogBase::restoreWindowGeometry()
{
    QString group;
    QString key;
    geometrySettings(group, key);
    std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(group);
    const QVariant stored = settings->value(key, QVariant());
    // Before anything has been saved the value is invalid, and the dialog keeps its default
    // geometry.
    if (stored.isValid())
        restoreGeometry(stored.toByteArray());
    settings->endGroup();
}
