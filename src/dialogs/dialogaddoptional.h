#pragma once

#include "views/uainformationmodeloptional.h"

#include <QDialog>

class QPushButton;
class QTreeView;

// "Select Nodes": the optional children a new instance of a type gets,
// chosen in the optional-children tree. It changes nothing itself; the
// opening document reads the choice after an accepted run.
class DialogAddOptional : public QDialog
{
    Q_OBJECT
public:
    // selectedPaths: the keys of the path map of the previous run.
    DialogAddOptional(RoDidiNode* type, const QList<QList<UaQualifiedName>>& selectedPaths,
                      QWidget* parent = nullptr);
    ~DialogAddOptional() override;

    QList<RoDidiNode*> selectedNodes() const;
    OptionalPathMap selectedNodesByPath() const;

    UaInformationModelOptional* model() const { return m_model; }
    QTreeView* view() const { return m_view; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    UaInformationModelOptional* m_model = nullptr;
    QTreeView* m_view = nullptr;
};
