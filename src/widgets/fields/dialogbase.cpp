#include "widgets/fields/dialogbase.h"

#include "core/values/settingsaccessors.h"

#include <QHBoxLayout>
#include <QPushButton>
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

    auto* ok = new QPushButton(tr("&Ok"), this);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    restoreWindowGeometry();
}

void DialogBase::saveWindowGeometry()
{
    QString group;
    QString key;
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
    if (stored.isValid())
        restoreGeometry(stored.toByteArray());
    settings->endGroup();
}
