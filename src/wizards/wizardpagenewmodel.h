#pragma once

#include "wizards/abstractwizardpage.h"

#include <QList>
#include <QStringList>

class DialogWidgetDirectory;
class DialogWidgetLineEdit;
class ProjectModelNodeModel;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The last page of the new-project wizard: the project's own model, its file
// and namespace URI and its model variables, or no new model when the project
// takes a base model of its own. Nothing is written here: the model becomes
// an empty namespace that the window saves.
class WizardPageNewModel : public AbstractWizardPage
{
    Q_OBJECT
public:
    explicit WizardPageNewModel(QWizard* wizard);

    void initializePage() override;
    bool isComplete() const override;

    // Location and file name, cleaned, ".ua" appended unless it ends so.
    QString modelFilePath() const;
    // The user asked for a new model (the page was reached and names a file).
    bool wantsNewModel() const;
    // The project entry of the new model, built once: it registers the
    // namespace URI. Null when no new model is wanted, and, after a message,
    // when the namespace table holds the URI already.
    ProjectModelNodeModel* modelNode();

    DialogWidgetLineEdit* modelNameField() const { return m_modelNameField; }
    DialogWidgetLineEdit* fileNameField() const { return m_fileNameField; }
    DialogWidgetDirectory* locationField() const { return m_locationField; }
    DialogWidgetLineEdit* namespaceUriField() const { return m_namespaceUriField; }
    QList<QWidget*> variableEditors() const { return m_variableEditors; }
    QPushButton* noNewModelButton() const { return m_noNewModelButton; }
    // Says why the file name or namespace URI is refused; hidden while
    // neither is.
    QLabel* problemLabel() const { return m_problemLabel; }

    // The proposed namespace URI of a model name, a valid URI for any name.
    static QString defaultNamespaceUri(const QString& modelName);

private slots:
    void sltTextChanged(const QString& text);
    void sltModelNameChanged(const QString& name);
    void sltFilenameEdited(const QString& text);
    void sltUriEdited(const QString& text);
    void sltNoNewModel();

private:
    void buildForm();

    QVBoxLayout* m_layout = nullptr;
    QGridLayout* m_grid = nullptr;
    DialogWidgetLineEdit* m_modelNameField = nullptr;
    DialogWidgetLineEdit* m_fileNameField = nullptr;
    DialogWidgetDirectory* m_locationField = nullptr;
    DialogWidgetLineEdit* m_namespaceUriField = nullptr;
    QList<QWidget*> m_variableEditors;
    QStringList m_variableNames;
    QPushButton* m_noNewModelButton = nullptr;
    QLabel* m_problemLabel = nullptr;
    ProjectModelNodeModel* m_createdNode = nullptr;
    bool m_fileNameEdited = false;
    bool m_uriEdited = false;
};
