#pragma once

#include <QWidget>

class QLineEdit;

// A URI field (a model's NamespaceUri): an invalid or relative URI is drawn
// red with a tool tip that says which.
class DialogWidgetUrl : public QWidget
{
    Q_OBJECT

public:
    explicit DialogWidgetUrl(QWidget* parent = nullptr);

    QString text() const;
    // Checks the text; emits no urlChanged.
    void setText(const QString& text);
    // Parses in strict mode, valid and absolute (with a scheme).
    bool isValid() const;

    QLineEdit* lineEdit() const { return m_edit; }

signals:
    // Only for the user's own edits.
    void urlChanged(const QString& text);

public slots:
    void sltUrlModified();

private:
    QLineEdit* m_edit;
};
