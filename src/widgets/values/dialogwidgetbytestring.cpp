/*
 * Edits bytes through a line of text that is read as Latin-1 or Base64, depending on the radio
 * button checked. Beside the text it holds the bytes last given, in m_kept, and m_unchanged tells
 * which of the two counts. Showing bytes, typing, switching the view and loading a file all have
 * to keep this pair in step, and markLength() then shows the verdict on the length.
 */
#include "widgets/values/dialogwidgetbytestring.h"

#include "core/values/traceoutput.h"
#include "widgets/fields/fieldpalette.h"
#include "widgets/fields/filedialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <limits>

namespace {

QString plainText(const QByteArray& bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

} // namespace

DialogWidgetByteString::DialogWidgetByteString(QWidget* parent)
    : QWidget(parent), m_plain(new QRadioButton(tr("Plain"), this)), m_base64(new QRadioButton(tr("Base64"), this)),
      m_text(new QLineEdit(this)), m_file(new QPushButton(QStringLiteral("..."), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* views = new QHBoxLayout;
    views->addWidget(m_plain);
    views->addWidget(m_base64);
    views->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(m_text);
    m_file->setMaximumWidth(40);
    row->addWidget(m_file);
    layout->addLayout(views);
    layout->addLayout(row);
    setFocusProxy(m_text);
    // The Base64 of a long ByteString is longer than a line edit's default limit.
    m_text->setMaxLength(std::numeric_limits<int>::max());

    // Checked before the signals are connected, so that the first choice does not run
    // switchView().
    m_plain->setChecked(true);
    connect(m_plain, &QRadioButton::toggled, this, &DialogWidgetByteString::sltPlainSelected);
    connect(m_base64, &QRadioButton::toggled, this, &DialogWidgetByteString::sltBase64Selected);
    connect(m_text, &QLineEdit::textChanged, this, &DialogWidgetByteString::sltTextEdited);
    connect(m_file, &QPushButton::clicked, this, &DialogWidgetByteString::sltFromFile);
}

QByteArray DialogWidgetByteString::bytesOfText() const
{
    // Goes by the button checked now, so it is right only while the text is in that button's form;
    // see the two slots that switch the view.
    if (m_base64->isChecked())
        return QByteArray::fromBase64(m_text->text().toLatin1());
    return m_text->text().toLatin1();
}

void DialogWidgetByteString::showBytes(const QByteArray& bytes)
{
    // setText() runs sltTextEdited() at once, and this flag tells it that the change is not the
    // user's.
    m_showing = true;
    m_text->setText(m_base64->isChecked() ? QString::fromLatin1(bytes.toBase64()) : plainText(bytes));
    m_showing = false;
}

void DialogWidgetByteString::setByteString(const QByteArray& bytes)
{
    showBytes(bytes);
    // Bytes given from outside count as they are, even where the plain text shows only a part of
    // them.
    m_unchanged = true;
    m_kept = bytes;
    markLength();
}

QByteArray DialogWidgetByteString::byteString() const
{
    if (m_unchanged || !isValid())
        return m_kept;
    return bytesOfText();
}

bool DialogWidgetByteString::isValid() const
{
    // Bytes that were given and not edited pass even when they exceed the maximum; the limit
    // applies to edited text. A maximum of 0 means no limit.
    return m_unchanged || m_maxLength == 0 || quint32(bytesOfText().size()) <= m_maxLength;
}

void DialogWidgetByteString::setMaxStringLength(quint32 length)
{
    m_maxLength = length;
    markLength();
}

void DialogWidgetByteString::markLength()
{
    const bool valid = isValid();
    markValid(m_text, valid);
    m_text->setToolTip(valid ? QString()
                             : tr("The ByteString has %1 bytes, more than MaxStringLength (%2).")
                                   .arg(bytesOfText().size())
                                   .arg(m_maxLength));
}

void DialogWidgetByteString::sltTextEdited(const QString&)
{
    emit byteStringEdited();
    if (!m_showing)
        m_unchanged = false;
    markLength();
}

void DialogWidgetByteString::switchView(const QByteArray& textBytes)
{
    // The bytes the text stood for become the kept bytes, so that a view
    // that cannot show them all (plain text ends at a NUL) loses none.
    const QByteArray bytes = m_unchanged ? m_kept : textBytes;
    const bool fits = m_maxLength == 0 || quint32(bytes.size()) <= m_maxLength;
    // Edited text that is too long is shown in the new view but not kept. With a maximum of 4,
    // "hello" becomes "aGVsbG8=", still stands for 5 bytes and stays invalid, and byteString()
    // goes on answering the earlier bytes.
    const bool adopt = m_unchanged || fits;
    showBytes(bytes);
    if (adopt) {
        // Example: the Base64 text "YQBi" stands for a, NUL, b. The plain view shows just "a", yet
        // switching back gives "YQBi" because all three bytes are in m_kept.
        m_kept = bytes;
        m_unchanged = true;
    }
    markLength();
    emit byteStringEdited();
}

void DialogWidgetByteString::sltPlainSelected(bool on)
{
    // The two buttons exclude each other, so each switch fires both slots and only the one turned
    // on acts. The text is still in the form of the other view, here Base64, which is why
    // bytesOfText() cannot be used.
    if (on)
        switchView(QByteArray::fromBase64(m_text->text().toLatin1()));
}

void DialogWidgetByteString::sltBase64Selected(bool on)
{
    if (on)
        switchView(m_text->text().toLatin1());
}

void DialogWidgetByteString::sltFromFile()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::OpenFile;
    request.parent = this;
    request.caption = tr("Select File");
    const QString fileName = askForPath(request);
    // A cancelled dialog, like a file too large or one that does not open, leaves the present
    // bytes alone.
    if (fileName.isEmpty())
        return;
    const QFileInfo info(fileName);
    // Compared by file size before opening, so that an oversized file is never loaded into memory.
    if (m_maxLength > 0 && quint64(info.size()) > m_maxLength) {
        tracePrintLine(tr("The file %1 is not read: its %2 bytes exceed MaxStringLength (%3).")
                           .arg(QDir::toNativeSeparators(fileName))
                           .arg(info.size())
                           .arg(m_maxLength),
                       0);
        return;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    setByteString(bytes);
}
