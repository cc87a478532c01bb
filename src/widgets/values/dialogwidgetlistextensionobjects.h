#pragma once

#include "core/values/uaextensionobject.h"

#include <QList>
#include <QWidget>

class QLineEdit;
class QPushButton;

// A list of extension objects in a form: a summary line of their DataTypes
// and a button that edits the list in the extension-object dialog.
class DialogWidgetListExtensionObjects : public QWidget
{
    Q_OBJECT

public:
    explicit DialogWidgetListExtensionObjects(QWidget* parent = nullptr);

    QList<UaExtensionObject> extensionObjects() const;
    void setExtensionObjects(const QList<UaExtensionObject>& list);

    QLineEdit* summaryEdit() const { return m_summary; }
    QPushButton* button() const { return m_button; }

public slots:
    void sltOpenDialog();

signals:
    // After the dialog was accepted, so that the owner marks its edit.
    void edited();

private:
    QList<UaExtensionObject> m_list;
    QLineEdit* m_summary;
    QPushButton* m_button;
};
