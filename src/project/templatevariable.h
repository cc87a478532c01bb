#pragma once

#include <QString>
#include <QStringList>

// The editor a variable gets: free text, a check box, one of the choices,
// or a number from 0 to 127.
enum class TemplateVariableType { String = 0, Bool = 1, Radio = 2, UInt8 = 3 };

// One variable that a template set lets a project or each model set. Two
// variables are the same variable when their names are equal, so a variable
// can key a map.
class TemplateVariable
{
public:
    TemplateVariable() = default;
    explicit TemplateVariable(const QString& name, TemplateVariableType type = TemplateVariableType::String);

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // The name while no label is set.
    QString label() const;
    void setLabel(const QString& label) { m_label = label; }
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString& toolTip) { m_toolTip = toolTip; }
    QString example() const { return m_example; }
    void setExample(const QString& example) { m_example = example; }
    TemplateVariableType type() const { return m_type; }
    void setType(TemplateVariableType type) { m_type = type; }
    QStringList choices() const { return m_choices; }
    void setChoices(const QStringList& choices) { m_choices = choices; }

    bool operator==(const TemplateVariable& other) const { return m_name == other.m_name; }
    bool operator!=(const TemplateVariable& other) const { return m_name != other.m_name; }
    bool operator<(const TemplateVariable& other) const { return m_name < other.m_name; }

private:
    QString m_name;
    QString m_label;
    QString m_toolTip;
    QString m_example;
    TemplateVariableType m_type = TemplateVariableType::String;
    QStringList m_choices;
};
