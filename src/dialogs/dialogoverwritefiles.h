#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QPushButton;

// The question before code generation replaces an existing output file. Its
// answer is one of the overwrite modes of the template processor, which takes
// it over and keeps the "Don't ask again" wish itself.
class DialogOverwriteFiles : public QDialog
{
    Q_OBJECT
public:
    // The answers, equal to the processor's overwrite modes.
    enum Answer { Yes = 0, YesToAll = 1, YesToAllWithImplementationFiles = 2, No = 3, NoToAll = 4 };

    explicit DialogOverwriteFiles(const QString& filePath, QWidget* parent = nullptr);

    void setOverwriteImplementationFiles(bool on);
    bool overwriteImplementationFiles() const;
    bool dontAskAgain() const;
    // Meaningful after exec() returned Accepted: every button accepts.
    int answer() const { return m_answer; }

private slots:
    void sltYesClicked();
    void sltYesToAllClicked();
    void sltNoClicked();
    void sltNoToAllClicked();

private:
    int m_answer = Yes;
    QCheckBox* m_dontAskAgain = nullptr;
    QCheckBox* m_implementationFiles = nullptr;
};
