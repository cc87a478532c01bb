#pragma once

#include "widgets/fields/abstractdialogmodel.h"

#include <QStringList>

class ProjectModel;

// "Add Existing Model": a binary model file or a NodeSet2 XML file joins the
// open project. Choosing the file reads which namespaces it defines and
// needs and fills the form; accepting imports it, converts XML into binary
// model files beside it and adds the project's entries. A refusal or a
// failure leaves the namespace table, the address space, the project and the
// files as they were.
class DialogAddExistingModel : public AbstractDialogModel
{
    Q_OBJECT

public:
    // In standard-model mode the form starts with the program's own base
    // model, when the models folder holds it.
    DialogAddExistingModel(ProjectModel* project, bool standardModelMode, const QString& startFolder,
                           QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~DialogAddExistingModel() override;

    // The file the form is filled from, as the "..." button takes it; false,
    // the form unchanged, when the file was refused.
    bool chooseFile(const QString& path);

public slots:
    void sltDialogButtonClicked() override;
    void sltOkButtonClicked() override;
    virtual void sltModelNameEdited();

protected:
    bool isComplete() const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The namespaces the file defines (without empty ones) and needs; false
    // when no reader takes the file.
    static bool readNamespaces(const QString& path, QStringList& defined, QStringList& required);
    // "Model already imported": the project holds the file or one of its
    // namespaces.
    bool isInProject(const QString& path, const QStringList& defined) const;
    // The binary model files an XML import is converted into, one per
    // defined namespace; none may be a project's model and an existing one
    // is replaced only when the user says so.
    QStringList conversionTargets(const QString& path, const QStringList& defined) const;
    bool mayWriteTargets(const QStringList& targets);
    void warn(const QString& title, const QString& text);
    void setVariableEditorsEnabled(bool enabled);
    void takeStandardModelOptions(const QMap<QString, QString>& options);

    QString m_startFolder;
    bool m_standardModel = false;
    bool m_modelNameEdited = false;
};
