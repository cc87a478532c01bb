#pragma once

#include <QDialog>
#include <QList>

class DialogWidgetDirectory;
class ProjectModel;
class QCheckBox;
class QLineEdit;
class QPushButton;

// Exports the ticked models of the project together into one NodeSet2 XML
// file and remembers the file and the namespaces for the next time. It closes
// only after the export succeeded; it replaces only a NodeSet file that the
// program wrote, and asks first.
class DialogExportMultipleModels : public QDialog
{
    Q_OBJECT
public:
    explicit DialogExportMultipleModels(ProjectModel* project, QWidget* parent = nullptr);

    // The file the fields name: folder, name, ".xml", "/" separators.
    QString exportPath() const;
    // The URIs of the ticked boxes, in box order.
    QStringList selectedNamespaces() const;

public slots:
    void accept() override;
    void initLayout();
    void sltFilenameDialogClicked();
    void sltCheckDialog();

private:
    void setFields(const QString& path);
    // An existing file is replaced only when this program exported it and
    // the user says so; false with the reason told otherwise.
    bool mayReplace(const QString& path);

    ProjectModel* m_project = nullptr;
    QLineEdit* m_fileName = nullptr;
    DialogWidgetDirectory* m_location = nullptr;
    QList<QCheckBox*> m_namespaces;
    QPushButton* m_ok = nullptr;
};
