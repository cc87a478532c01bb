#pragma once

#include <QDialog>

class DialogWidgetNodeAccessInfo;
class DialogWidgetSimpleExtensions;
class QPushButton;

// The model-level settings of one namespace that are stored with the model:
// its default access information and its custom extensions, each on a page
// while its feature is switched on. OK writes what changed, nothing else.
class DialogModelExtensions : public QDialog
{
    Q_OBJECT
public:
    explicit DialogModelExtensions(quint16 namespaceIndex, QWidget* parent = nullptr);

public slots:
    void accept() override;
    virtual void sltModified();

private:
    quint16 m_namespaceIndex;
    DialogWidgetNodeAccessInfo* m_accessInfo = nullptr;
    DialogWidgetSimpleExtensions* m_extensions = nullptr;
    QPushButton* m_ok = nullptr;
};
