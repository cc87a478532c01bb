#include "dialogs/dialogoutputpath.h"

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
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(tr("&Ok"), this);
    m_cancel = new QPushButton(tr("&Cancel"), this);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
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
