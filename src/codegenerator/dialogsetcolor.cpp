/*
 * Wraps a named-colour combo box in an OK/Cancel dialog; the editor's choice is copied into the
 * result only by accept(), so a cancelled dialog reports nothing new.
 */
#include "codegenerator/dialogsetcolor.h"

#include "codegenerator/lumocolorlisteditor.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

DialogSetColor::DialogSetColor(const QColor& color, QWidget* parent) : QDialog(parent), m_color(color)
{
    auto* layout = new QVBoxLayout(this);
    m_editor = new LumoColorListEditor(this);
    m_editor->setColor(color);
    layout->addWidget(m_editor);
    setFocusProxy(m_editor);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    setWindowTitle(tr("Set Model Color"));
    connect(m_ok, &QPushButton::clicked, this, &DialogSetColor::accept);
    connect(m_cancel, &QPushButton::clicked, this, &DialogSetColor::reject);
}

void DialogSetColor::accept()
{
    // Read before QDialog::accept(), whose accepted() signal may lead a receiver to color(). With
    // no item current this stores an invalid colour.
    m_color = m_editor->color();
    QDialog::accept();
}
