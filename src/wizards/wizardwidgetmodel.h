#pragma once

#include "project/templatevariable.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLineEdit;

// One model file in a list of models: a tick, the file's name, the
// namespace URI the file defines and one editor per model variable. The URIs
// are read from the file without importing the model.
class WizardWidgetModel : public QWidget
{
    Q_OBJECT
public:
    explicit WizardWidgetModel(const QList<TemplateVariable>& variables, QWidget* parent = nullptr);

    // Reads the namespace URI the file defines and those it needs; true when
    // a URI was read. A file that cannot be read, or that defines no or
    // several namespaces, is reported ("Invalid File"), except a binary file
    // with a damaged header, which leaves the URI empty silently.
    bool setFileName(const QString& path);
    QString fileName() const { return m_fileName; }
    QString namespaceUri() const;
    QStringList requiredNamespaceUris() const { return m_requiredNamespaceUris; }

    void setChecked(bool checked);
    bool isChecked() const;
    // A fixed row's fields and editors are disabled (its tick is not).
    void setFixed(bool fixed);
    bool isFixed() const { return m_fixed; }

    // Empty for a name that is no variable of the row.
    QString variableValue(const QString& name) const;
    QMap<QString, QString> variableValues() const;
    // Unknown names are ignored.
    void setVariableValue(const QString& name, const QString& value);

    // Unticked, or every String variable holds a text.
    bool isComplete() const;

    QCheckBox* checkBox() const { return m_checkBox; }
    QLineEdit* nameField() const { return m_nameField; }
    QLineEdit* namespaceField() const { return m_namespaceField; }
    QList<QWidget*> editors() const { return m_editors; }

signals:
    void sigChanged();
    void sigNowSelcted();

public slots:
    void sltChanged();
    void sltTextChanged(const QString& text);

private:
    int columnWidth(const QString& text) const;

    QCheckBox* m_checkBox;
    QLineEdit* m_nameField;
    QLineEdit* m_namespaceField;
    QList<TemplateVariable> m_variables;
    QStringList m_variableNames;
    QList<QWidget*> m_editors;
    bool m_fixed = false;
    QString m_fileName;
    QStringList m_requiredNamespaceUris;
    int m_columnWidth = 150;
};

// A row whose tick its owner sets: the user cannot change it.
class WizardWidgetModelNoCheck : public WizardWidgetModel
{
    Q_OBJECT
public:
    explicit WizardWidgetModelNoCheck(const QList<TemplateVariable>& variables, QWidget* parent = nullptr);
};
