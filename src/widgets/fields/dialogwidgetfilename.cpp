#include "widgets/fields/dialogwidgetfilename.h"

#include "widgets/fields/fieldpalette.h"
#include "widgets/fields/filedialogs.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

QString cleanFieldPath(const QString& path)
{
    QString text = QDir::fromNativeSeparators(path);
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(text);
}

DialogWidgetFilename::DialogWidgetFilename(const QString& initialPath, QWidget* parent)
    : QWidget(parent), m_initialPath(initialPath), m_edit(new QLineEdit(initialPath, this)),
      m_button(new QPushButton(QStringLiteral("..."), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, &DialogWidgetFilename::sltTextChanged);
    m_button->setMaximumWidth(40);
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &DialogWidgetFilename::sltButtonClicked);
}

QString DialogWidgetFilename::text() const
{
    return cleanFieldPath(m_edit->text());
}

void DialogWidgetFilename::setText(const QString& path)
{
    m_edit->setText(path);
}

bool DialogWidgetFilename::hasFocus() const
{
    return QWidget::hasFocus() || m_edit->hasFocus();
}

void DialogWidgetFilename::sltTextChanged(const QString& text)
{
    emit sigFileChanged(text);
}

void DialogWidgetFilename::focusInEvent(QFocusEvent* event)
{
    m_edit->setFocus(Qt::OtherFocusReason);
    emit sigFocus();
    QWidget::focusInEvent(event);
}

void DialogWidgetFilename::sltButtonClicked()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::OpenFile;
    request.parent = this;
    request.caption = tr("Open File:");
    request.startPath = m_initialPath;
    const QString path = askForPath(request);
    if (path.isEmpty())
        return;
    m_edit->setText(path);
    emit sigFileChanged(path);
}

DialogWidgetDirectory::DialogWidgetDirectory(const QString& initialPath, QWidget* parent)
    : DialogWidgetFilename(initialPath, parent)
{
    connect(m_edit, &QLineEdit::textChanged, this, &DialogWidgetDirectory::sltCheckDirectory);
    sltCheckDirectory(initialPath);
}

QString DialogWidgetDirectory::text() const
{
    QString path = DialogWidgetFilename::text();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

void DialogWidgetDirectory::sltButtonClicked()
{
    const QString current = m_edit->text();
    FileDialogRequest request;
    request.kind = FileDialogRequest::ExistingDirectory;
    request.parent = this;
    request.caption = tr("Open Directory");
    request.startPath = !current.isEmpty() && QFile::exists(cleanFieldPath(current)) ? current : m_initialPath;
    const QString path = askForPath(request);
    if (!path.isEmpty())
        m_edit->setText(path);
    sltCheckDirectory(m_edit->text());
    emit sigFileChanged(m_edit->text());
}

void DialogWidgetDirectory::sltCheckDirectory(const QString& path)
{
    markValid(m_edit, !path.isEmpty() && QFile::exists(cleanFieldPath(path)));
}
