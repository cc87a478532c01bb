/*
 * Asks for a node's id or name and hands the text out through sigResult without searching itself.
 * Find leaves the dialog open, and showNoMatch() lets the receiver report a failed search inside
 * it. The window position is stored on closing and applied again on showing.
 */
#include "dialogs/dialogfindgraphicsnode.h"

#include "core/values/settingsaccessors.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

namespace {

const QString SettingsGroup = QStringLiteral("DialogFindGraphicsNode");
const QString PositionKey = QStringLiteral("pos");

// A row of the grid, spanning both columns.
QHBoxLayout* addRow(QGridLayout* grid, int row)
{
    auto* box = new QHBoxLayout;
    grid->addLayout(box, row, 0, 1, 2);
    return box;
}

} // namespace

DialogFindGraphicsNode::DialogFindGraphicsNode(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Find ..."));
    m_find = new QPushButton(tr("&Find"), this);
    m_cancel = new QPushButton(tr("&Cancel"), this);
    m_label = new QLabel(tr("Find what"), this);
    m_layout = new QGridLayout(this);
    m_text = new QLineEdit(this);
    const QString help = tr("Enter the node id or the browse name of a node");
    m_label->setWhatsThis(help);
    m_text->setWhatsThis(help);
    addRow(m_layout, 0)->addWidget(m_label);
    addRow(m_layout, 1)->addWidget(m_text);
    QHBoxLayout* buttons = addRow(m_layout, 2);
    buttons->addWidget(m_find);
    buttons->addWidget(m_cancel);
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->hide();
    addRow(m_layout, 3)->addWidget(m_message);
    connect(m_find, &QPushButton::clicked, this, &DialogFindGraphicsNode::accept);
    connect(m_cancel, &QPushButton::clicked, this, &DialogFindGraphicsNode::reject);
    // textEdited comes only from the user's typing, so the message goes away as soon as the search
    // text is corrected, but not when code sets the text.
    connect(m_text, &QLineEdit::textEdited, m_message, &QLabel::hide);
}

DialogFindGraphicsNode::~DialogFindGraphicsNode() = default;

// Does not call QDialog::accept(), so the dialog stays open. The old message is hidden before the
// signal, because a directly connected receiver may call showNoMatch() during it, and hiding
// afterwards would remove the new message.
void DialogFindGraphicsNode::accept()
{
    m_message->hide();
    emit sigResult(m_text->text());
}

void DialogFindGraphicsNode::showNoMatch(const QString& text)
{
    m_message->setText(tr("No node matches \"%1\": no loaded node has it as its NodeId, browse name or "
                          "identifier.")
                           .arg(text));
    m_message->show();
}

// Passes the focus on to the field and selects the former text, so that typing replaces it.
void DialogFindGraphicsNode::focusInEvent(QFocusEvent* event)
{
    QDialog::focusInEvent(event);
    m_text->setFocus(Qt::OtherFocusReason);
    if (!m_text->text().isEmpty())
        m_text->selectAll();
}

void DialogFindGraphicsNode::closeEvent(QCloseEvent* event)
{
    {
        // The inner block destroys the settings object, which writes its changes out, before the
        // base class handles the event.
        const std::unique_ptr<QSettings> settings = openUserSettings();
        settings->beginGroup(SettingsGroup);
        settings->setValue(PositionKey, pos());
        settings->endGroup();
    }
    QDialog::closeEvent(event);
}

void DialogFindGraphicsNode::showEvent(QShowEvent* event)
{
    {
        const std::unique_ptr<QSettings> settings = openUserSettings();
        settings->beginGroup(SettingsGroup);
        const QVariant stored = settings->value(PositionKey);
        settings->endGroup();
        // Without a stored position the placement is left to Qt and the window system. pos() and
        // move() both count the window frame, so a stored position does not drift from one opening
        // to the next.
        if (stored.isValid())
            move(stored.toPoint());
    }
    QDialog::showEvent(event);
}
