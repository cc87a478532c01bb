#pragma once

#include "core/values/uaqualifiedname.h"

#include <QWidget>

class DialogWidgetNamespaceBrowseName;
class QLineEdit;

// A browse name: its namespace index chosen by number and its name text.
class DialogWidgetQualifiedName : public QWidget
{
    Q_OBJECT
public:
    explicit DialogWidgetQualifiedName(QWidget* parent = nullptr);

    void setQualifiedName(const UaQualifiedName& name);
    UaQualifiedName qualifiedName() const;
    QString name() const;
    void setName(const QString& name);
    void setNamespaceIndex(quint16 index);
    quint16 namespaceIndex() const;
    void setMaximumNamespaceIndex(quint16 end);
    // Selects the whole name and takes the focus, so typing replaces it.
    void focusName();

    virtual void setNameFocus();

signals:
    void textEdited(const QString& text);
    // The namespace index of the entry now chosen, also after a change made
    // by the program.
    void sigNamespaceIndexChanged(int namespaceIndex);

private:
    DialogWidgetNamespaceBrowseName* m_namespace;
    QLineEdit* m_name;
};
