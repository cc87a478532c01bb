#pragma once

#include <QByteArray>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QRadioButton;

// A ByteString as plain Latin-1 text or as Base64, or read from a file. The
// bytes given are answered unchanged until the text is edited, so bytes that
// the plain view cannot show (those after a NUL) survive being shown.
class DialogWidgetByteString : public QWidget
{
    Q_OBJECT

public:
    explicit DialogWidgetByteString(QWidget* parent = nullptr);

    void setByteString(const QByteArray& bytes);
    // The bytes the text stands for; the kept bytes while the text is
    // unchanged or longer than the maximum.
    QByteArray byteString() const;
    void setMaxStringLength(quint32 length);
    // False while the text stands for more bytes than the maximum.
    bool isValid() const;

    QLineEdit* textEdit() const { return m_text; }
    QRadioButton* plainButton() const { return m_plain; }
    QRadioButton* base64Button() const { return m_base64; }

public slots:
    // Asks for the file through the fields' one file dialog; no answer
    // reads nothing.
    void sltFromFile();

signals:
    void byteStringEdited();

private slots:
    void sltPlainSelected(bool on);
    void sltBase64Selected(bool on);
    void sltTextEdited(const QString& text);

private:
    QByteArray bytesOfText() const;
    void showBytes(const QByteArray& bytes);
    void switchView(const QByteArray& textBytes);
    void markLength();

    QRadioButton* m_plain;
    QRadioButton* m_base64;
    QLineEdit* m_text;
    QPushButton* m_file;
    bool m_unchanged = true;
    bool m_showing = false;
    QByteArray m_kept;
    quint32 m_maxLength = 0;
};
