#pragma once

#include <QDialog>

class QCheckBox;
class QSpinBox;

// "Compress Model": the first identifier from which a model's numeric
// NodeIds are renumbered and whether the new ones start at 1. Both are kept
// per namespace URI for the next compression of that model.
class DialogCompress : public QDialog
{
    Q_OBJECT

public:
    explicit DialogCompress(quint16 namespaceIndex, QWidget* parent = nullptr);
    ~DialogCompress() override;

    int identifier() const;
    bool startAtOne() const;

    void accept() override;

private:
    quint16 m_namespaceIndex;
    QSpinBox* m_identifier;
    QCheckBox* m_startAtOne;
};
