#include "dialogs/dialogoutputpath.h"

#include "widgets/fields/dialogrows.h"
#include "widgets/fields/dialogwidgetfilename.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DialogOutputpath::DialogOutputpath(const QString& outputPath, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_outputPath(outputPath)
{
    setWindowTitle(tr("Set Output Path"));
    resize(300, height());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Output Path"), this));
    m_directory = new DialogWidgetDirectory(m_outputPath, this);
    m_directory->setWhatsThis(tr("Select a directory for the generated code"));
    layout->addWidget(m_directory);
    QList<QPushButton*> buttons;
    layout->addLayout(dialogButtonRow(this, {tr("&Ok"), tr("&Cancel")}, buttons));
    m_ok = buttons.at(0);
    m_cancel = buttons.at(1);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_directory, &DialogWidgetDirectory::sigFileChanged, this, &DialogOutputpath::sltFileChanged);
    sltFileChanged(m_outputPath);
}

QString DialogOutputpath::outputPath() const
{
    return m_directory->text();
}

void DialogOutputpath::sltFileChanged(const QString& path)
{
    // An empty text would name the current folder, and be taken as "/".
    m_ok->setEnabled(!path.trimmed().isEmpty() && QDir(cleanFieldPath(path)).exists());
}
