#pragma once

#include <QUuid>
#include <QWidget>

class QLineEdit;
class QPushButton;

// A GUID as text with a button that generates a new one. A text that is no
// GUID is drawn red.
class DialogWidgetGuid : public QWidget
{
    Q_OBJECT

public:
    explicit DialogWidgetGuid(QWidget* parent = nullptr);

    // The null GUID for a text that is none (see isValid).
    QUuid guid() const;
    void setGuid(const QUuid& guid);
    // The empty text counts as the null GUID.
    bool isValid() const { return m_valid; }

    QLineEdit* lineEdit() const { return m_edit; }

signals:
    void valueChanged();

public slots:
    void sltGenerate();

private slots:
    void sltEdited(const QString& text);

private:
    QLineEdit* m_edit;
    QPushButton* m_generate;
    bool m_valid = true;
};
