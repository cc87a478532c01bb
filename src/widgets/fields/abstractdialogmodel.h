#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
#include <QStringList>

class DialogWidgetDirectory;
class DialogWidgetUrl;
class ProjectModel;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

// The common form of the dialogs that add or change a model: name, file,
// location, NamespaceUri, the template set's model variables and the
// namespace index. Each dialog says when the form is complete and what Ok
// does; the Ok button follows completeness.
class AbstractDialogModel : public QDialog
{
    Q_OBJECT

public:
    AbstractDialogModel(ProjectModel* project, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~AbstractDialogModel() override;

    // Absolute and cleaned; empty while neither a file name was typed nor a
    // file chosen.
    QString modelFilePath() const;
    int namespaceIndex() const;
    void setMinimumNamespaceIndex(quint16 index);
    void hideNamespaceIndex();
    void showInformation(const QString& text);

    // Every String variable has a value.
    bool areModelVariablesComplete() const;
    QMap<QString, QString> modelVariableValues() const;

public slots:
    virtual void sltDialogButtonClicked();
    virtual void sltOkButtonClicked() = 0;
    virtual void sltModified();

protected:
    virtual bool isComplete() const = 0;
    void keyPressEvent(QKeyEvent* event) override;

    ProjectModel* project;
    QVBoxLayout* mainLayout;
    QHBoxLayout* fileRow;
    QHBoxLayout* buttonRow;
    QLabel* informationLabel;
    QFrame* separatorLine;
    QLabel* namespaceUriLabel;
    QLabel* modelNameLabel;
    QLineEdit* modelNameEdit;
    QLineEdit* fileNameEdit;
    DialogWidgetDirectory* locationField;
    DialogWidgetUrl* namespaceUriField;
    QList<QWidget*> variableWidgets;
    QStringList variableNames;
    QLabel* namespaceIndexLabel;
    QSpinBox* namespaceIndexSpinBox;
    QPushButton* fileDialogButton;
    QPushButton* okButton;
    QPushButton* cancelButton;
    QString chosenFilePath;

private:
    void buildForm();
    void addVariableFields();
    void moveFocusOfIncompleteForm();
};
