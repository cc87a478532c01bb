#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// A path field with a "..." button that asks for a file. Its text always uses
// "/" as separator.
class DialogWidgetFilename : public QWidget
{
    Q_OBJECT

public:
    explicit DialogWidgetFilename(const QString& initialPath, QWidget* parent = nullptr);

    // The path cleaned, with "/" separators.
    virtual QString text() const;
    void setText(const QString& path);
    bool hasFocus() const;

    QLineEdit* lineEdit() const { return m_edit; }

signals:
    void sigFileChanged(const QString& path);
    void sigFocus();

public slots:
    virtual void sltButtonClicked();
    void sltTextChanged(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;

    QString m_initialPath;
    QLineEdit* m_edit;
    QPushButton* m_button;
};

// A folder field: the text is drawn red while nothing exists at the path.
class DialogWidgetDirectory : public DialogWidgetFilename
{
    Q_OBJECT

public:
    explicit DialogWidgetDirectory(const QString& initialPath, QWidget* parent = nullptr);

    // As the file field's, always ending in "/" ("/" for an empty field).
    QString text() const override;

public slots:
    void sltButtonClicked() override;
    void sltCheckDirectory(const QString& path);
};

// Paths are written with "/" whatever the platform: a path typed with "\"
// names the same place as in the project files.
QString cleanFieldPath(const QString& path);
