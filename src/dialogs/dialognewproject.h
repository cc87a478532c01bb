#pragma once

#include <QDialog>
#include <QString>

class DialogWidgetDirectory;
class DialogWidgetTemplateSetBox;
class ProjectModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// "New Project": the project file and name, a template set and the output
// folder; the dialog builds the new project from them.
class DialogNewProject : public QDialog
{
    Q_OBJECT
public:
    explicit DialogNewProject(const QString& outputPath, QWidget* parent = nullptr,
                              Qt::WindowFlags flags = Qt::WindowFlags());

    // A new project from the form, owned by the caller; asked for after
    // exec() returned Accepted.
    ProjectModel* createProject();

public slots:
    void sltFileButtonClicked();
    void sltOkButtonClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool isComplete() const;

    QVBoxLayout* m_layout = nullptr;
    QLineEdit* m_fileName = nullptr;
    QLineEdit* m_projectName = nullptr;
    DialogWidgetTemplateSetBox* m_templateSet = nullptr;
    QString m_outputPath;
    QString m_masterTemplate;
    QString m_description;
    DialogWidgetDirectory* m_outputField = nullptr;
    QLabel* m_missing = nullptr;
    QPushButton* m_fileButton = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
