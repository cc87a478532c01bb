/*
 * Wraps a line edit and checks its text as a strict URI after each change, colouring the field and
 * setting the tool tip.
 */
#include "widgets/fields/dialogwidgeturl.h"

#include "widgets/fields/fieldpalette.h"

#include <QLineEdit>
#include <QUrl>
#include <QVBoxLayout>

DialogWidgetUrl::DialogWidgetUrl(QWidget* parent) : QWidget(parent), m_edit(new QLineEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);
    // textChanged also fires for setText(), so program changes are checked too; textEdited fires
    // only for typing, which keeps urlChanged to the user's edits.
    connect(m_edit, &QLineEdit::textChanged, this, &DialogWidgetUrl::sltUrlModified);
    connect(m_edit, &QLineEdit::textEdited, this, &DialogWidgetUrl::urlChanged);
}

QString DialogWidgetUrl::text() const
{
    return m_edit->text();
}

void DialogWidgetUrl::setText(const QString& text)
{
    m_edit->setText(text);
}

bool DialogWidgetUrl::isValid() const
{
    const QUrl url(m_edit->text(), QUrl::StrictMode);
    return url.isValid() && !url.isRelative();
}

void DialogWidgetUrl::sltUrlModified()
{
    const QUrl url(m_edit->text(), QUrl::StrictMode);
    // An empty text counts as invalid in QUrl, so a cleared field turns red. "plant/a" parses but
    // has no scheme, so it falls to the relative case.
    if (!url.isValid()) {
        setPalette(fieldPalette(false));
        setToolTip(tr("Uri is not valid"));
    } else if (url.isRelative()) {
        setPalette(fieldPalette(false));
        setToolTip(tr("Uri is not absolute"));
    } else {
        setPalette(fieldPalette(true));
        setToolTip(QString());
    }
}
