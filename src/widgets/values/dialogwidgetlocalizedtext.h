/*
 * Presents a locale and a text field as a single input, with setters and signals modelled on those
 * of QLineEdit.
 */
#pragma once

#include "core/values/ualocalizedtext.h"

#include <QWidget>

class QCompleter;
class QLineEdit;

// The one-line editor of a LocalizedText: a narrow locale field, then the
// text field.
class DialogWidgetLocalizedText : public QWidget
{
    Q_OBJECT

public:
    explicit DialogWidgetLocalizedText(QWidget* parent = nullptr);

    void setLocalizedText(const UaLocalizedText& value);
    UaLocalizedText localizedText() const;

    QString text() const;
    void setText(const QString& text);
    QString locale() const;

    void setCompleter(QCompleter* completer);
    void setPlaceholderText(const QString& text);
    QString placeholderText() const;

    virtual void focusText();

    QLineEdit* localeEdit() const { return m_locale; }
    QLineEdit* textEdit() const { return m_text; }

signals:
    // Raised by typing, not by the setters; the argument is the content of the field that changed,
    // which may be the locale.
    void textEdited(const QString& text);
    void textChanged(const QString& text);

private slots:
    void sltTextEdited(const QString& text);
    void sltTextChanged(const QString& text);

private:
    QLineEdit* m_locale;
    QLineEdit* m_text;
};
