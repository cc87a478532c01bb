#pragma once

#include "widgets/fields/abstractdialogmodel.h"

class ProjectModel;
class QLabel;

// "Add New Model": a new, empty model (one namespace) of the open project.
// While the user has not typed them, the file name follows the model name
// and the NamespaceUri follows both. While Ok is off, a line under the form
// says why. Accepting places the namespace and the project's entry; no file
// is written and no node is made.
class DialogAddModel : public AbstractDialogModel
{
    Q_OBJECT

public:
    explicit DialogAddModel(ProjectModel* project, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~DialogAddModel() override;

    // The default NamespaceUri of a model whose name is the segment (which
    // is percent-encoded as one path segment).
    static QString defaultNamespaceUri(const QString& segment);

public slots:
    void sltOkButtonClicked() override;
    void sltModelNameChanged();
    void sltFilenameChanged();
    void sltUriChanged();

protected:
    // A file name and a valid absolute NamespaceUri; the model name may stay
    // empty.
    bool isComplete() const override;

private:
    // Why the form is not complete, one text per reason.
    QStringList formProblems() const;
    void showFormProblems();
    // Why the model file cannot be made where the form puts it; empty when
    // it can.
    static QString locationProblem(const QString& path);
    // Nothing may take the file of a project's model, and an existing file
    // is replaced only when the user says so.
    bool mayUseFile(const QString& path);
    void refuse(const QString& text, const QString& informativeText, QWidget* focus);

    QLabel* m_locationProblem = nullptr;
    QLabel* m_formProblems = nullptr;
    bool m_fileNameEdited = false;
    bool m_modelNameEdited = false;
    bool m_uriEdited = false;
};
