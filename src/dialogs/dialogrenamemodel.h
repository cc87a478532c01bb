#pragma once

#include "widgets/fields/abstractdialogmodel.h"

class ProjectModelNodeModel;

// The "Model Settings" of one model of the project: its file (a new name
// makes a copy that the project uses from then on), its NamespaceUri and the
// template set's model variables. It changes the model entry and the
// namespace itself; a change it cannot write leaves both as they were.
class DialogRenameModel : public AbstractDialogModel
{
    Q_OBJECT
public:
    DialogRenameModel(ProjectModel* project, ProjectModelNodeModel* entry, QWidget* parent = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());

public slots:
    void sltOkButtonClicked() override;
    void sltModelNameChanged();
    void sltFilenameChanged();

protected:
    bool isComplete() const override;

private:
    void fillForm();
    // Asks before the model is copied to a new file; false when refused.
    bool confirmNewFile(const QString& path);
    // The other models whose files name this model's namespace: a new URI
    // reaches them only when they are saved with it. False, after a warning
    // naming the reason, when one of them (or this model) may not be
    // written because it is locked or a base model.
    bool collectUsers(QList<ProjectModelNodeModel*>& users);
    // Writes the namespace of the URI to the path; on failure everything the
    // OK handler changed before is put back.
    bool writeModel(const QString& path, bool pathChanged, const QString& uri, bool uriChanged);
    // Marks each model modified and saves it with the new URI; a model that
    // cannot be written stays marked modified and is named in a warning.
    void saveUsers(const QList<ProjectModelNodeModel*>& users);
    // Always false.
    bool reportWriteFailure(const QString& path);

    bool m_fileNameEdited = false;
    bool m_modelNameEdited = false;
    ProjectModelNodeModel* m_entry = nullptr;
    // The namespace index of the model's URI when the dialog opened; -1 when
    // it is not loaded.
    int m_startNamespace = -1;
};
