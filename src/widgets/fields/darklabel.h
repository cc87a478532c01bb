#pragma once

#include <QLabel>

// A section header of a form: light text on a dark band across its width.
class DarkLabel : public QLabel
{
    Q_OBJECT
public:
    // The text is shown as given (not translated).
    explicit DarkLabel(const char* text, QWidget* parent = nullptr);
};
