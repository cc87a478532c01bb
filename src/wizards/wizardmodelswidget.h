#pragma once

#include "project/templatevariable.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QMenu;
class QVBoxLayout;
class WizardWidgetModel;

// A list of model rows under a header of their columns. Rows added after the
// "Choose additional models" bar can be removed through their context menu.
class WizardModelsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WizardModelsWidget(const QList<TemplateVariable>& variables, QWidget* parent = nullptr);

    void addModel(QWidget* row);
    // Rows added from now on are removable.
    void addAdditionalSection();
    QList<QWidget*> models() const { return m_rows; }

signals:
    // The row left the list; its owner deletes it.
    void modelRemoved(const QString& fileName);

public slots:
    virtual void sltRemove();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QVBoxLayout* m_layout;
    QList<TemplateVariable> m_variables;
    QList<QWidget*> m_rows;
    QMenu* m_menu = nullptr;
    QPointer<WizardWidgetModel> m_menuRow;
    bool m_additional = false;
};
