#include "widgets/fields/dialogwidgetdocumentationedit.h"

#include "core/values/featureswitches.h"
#include "documentation/nodedocumentation.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

DialogWidgetDocumentationEdit::DialogWidgetDocumentationEdit(QWidget* parent)
    : QWidget(parent), m_edit(new QPlainTextEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit);
    QFont font(QStringLiteral("Courier"), 10);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    m_edit->setFont(font);
    setConnected(true);
    m_edit->setReadOnly(!documentationAvailable());
    setFocusProxy(m_edit);
}

void DialogWidgetDocumentationEdit::setConnected(bool connected)
{
    if (connected) {
        connect(m_edit, &QPlainTextEdit::textChanged, this, &DialogWidgetDocumentationEdit::sltModified);
        connect(m_edit, &QPlainTextEdit::textChanged, this, &DialogWidgetDocumentationEdit::modified);
    } else {
        disconnect(m_edit, &QPlainTextEdit::textChanged, this, &DialogWidgetDocumentationEdit::sltModified);
        disconnect(m_edit, &QPlainTextEdit::textChanged, this, &DialogWidgetDocumentationEdit::modified);
    }
}

void DialogWidgetDocumentationEdit::setDocumentation(const NodeDocumentation* documentation)
{
    setConnected(false);
    m_edit->setPlainText(documentation ? documentation->toText() : QString());
    setConnected(true);
    m_modified = false;
}

NodeDocumentation* DialogWidgetDocumentationEdit::documentation() const
{
    return parseDocumentationText(m_edit->toPlainText());
}

QSize DialogWidgetDocumentationEdit::sizeHint() const
{
    return QSize(QWidget::sizeHint().width(), 1000);
}

void DialogWidgetDocumentationEdit::sltModified()
{
    m_modified = true;
}
