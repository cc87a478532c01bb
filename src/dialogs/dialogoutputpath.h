#pragma once

#include <QDialog>
#include <QString>

class DialogWidgetDirectory;
class QPushButton;

// Chooses the folder that code generation writes into; only an existing
// folder can be accepted.
class DialogOutputpath : public QDialog
{
    Q_OBJECT
public:
    explicit DialogOutputpath(const QString& outputPath, QWidget* parent = nullptr,
                              Qt::WindowFlags flags = Qt::WindowFlags());

    // The chosen folder, cleaned, with "/" separators.
    QString outputPath() const;

private slots:
    void sltFileChanged(const QString& path);

private:
    QString m_outputPath;
    DialogWidgetDirectory* m_directory = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
