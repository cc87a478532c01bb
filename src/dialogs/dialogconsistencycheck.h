#pragma once

#include <QDialog>
#include <QMap>

class QCheckBox;
class QPushButton;

// "Check Consistency": the user ticks consistency tests and runs them on one
// model's namespace; each result goes to the output window, the dialog
// closes when they have run.
class DialogConsistencyCheck : public QDialog
{
    Q_OBJECT

public:
    explicit DialogConsistencyCheck(quint16 namespaceIndex, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~DialogConsistencyCheck() override;

    // The box of a test number; null for a test without one.
    QCheckBox* testBox(int test) const { return m_boxes.value(test); }

public slots:
    // Runs the ticked tests in ascending number, then closes accepted.
    void accept() override;

private:
    quint16 m_namespaceIndex;
    QMap<int, QCheckBox*> m_boxes;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
