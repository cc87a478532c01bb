#pragma once

#include <QString>
#include <QStringList>

// Reads the plain-text description of a project template that the
// new-project dialog offers: its name, tool tip, description, variables and
// default template. Lists continue on the next line after a trailing
// backslash.
class ProjectTemplateReader
{
public:
    // False, leaving the out-values alone, when the file cannot be opened.
    [[nodiscard]] bool read(const QString& path, QString& name, QString& toolTip, QString& description,
                            QStringList& variables, QString& defaultTemplate);

private:
    enum class Section { None, ToolTip, Description, Variables };

    Section m_section = Section::None;
};
