#pragma once

#include "wizards/abstractwizardpage.h"

class DialogWidgetDirectory;
class QGridLayout;
class QLabel;
class QLineEdit;

// The first page of the new-project wizard: the project's name, the folder
// of its file and the file name. Until the user has typed in both names, the
// one not typed in follows the other.
class WizardPageProjectName : public AbstractWizardPage
{
    Q_OBJECT
public:
    explicit WizardPageProjectName(QWizard* wizard);

    void initializePage() override;
    // Keeps the names: a cancelled wizard remembers the folder shown, and
    // QWizard would put the fields back to their first values.
    void cleanupPage() override;
    bool isComplete() const override;
    int nextId() const override;

    // The location followed by the file name, with ".vo2pro" appended unless
    // it ends so (case-sensitive).
    QString projectFilePath() const;
    QString projectName() const;
    // Cleaned, "/" separators and a trailing "/".
    QString location() const;

    QLineEdit* fileNameField() const { return m_fileNameField; }
    QLineEdit* projectNameField() const { return m_projectNameField; }
    DialogWidgetDirectory* locationField() const { return m_locationField; }
    // Says why the file name is refused; hidden while it is not.
    QLabel* problemLabel() const { return m_problemLabel; }

private slots:
    void sltFilenameEdited(const QString& text);
    void sltProjectNameEdited(const QString& text);
    void sltMayBeComplete(const QString& text);

private:
    void buildForm();
    void registerFields();

    QGridLayout* m_layout = nullptr;
    QLineEdit* m_fileNameField = nullptr;
    QLineEdit* m_projectNameField = nullptr;
    DialogWidgetDirectory* m_locationField = nullptr;
    QLabel* m_problemLabel = nullptr;
    bool m_fileNameEdited = false;
    bool m_projectNameEdited = false;
};
