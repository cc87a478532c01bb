#pragma once

#include <QString>

class TemplateSetInfo;

// Reads a template set (*.vo2set) through the protected-file loader and
// parses it line by line. One reader per file: it remembers the section that
// the last keyword opened.
class TemplateSetReader
{
public:
    // A new record owned by the caller; null for an empty path, a file that
    // cannot be opened, or one the loader refuses (a failed signature). It
    // writes no message: callers say what failed.
    TemplateSetInfo* read(const QString& path);
    // Why the last read answered null: a TemplateFileProtection result
    // (CannotOpen also for an empty path or a file that is no regular file,
    // NotVerified for a signature that failed); Read after a read that worked.
    int error() const { return m_error; }

    void parseLine(const QString& line, TemplateSetInfo* info);

private:
    enum class Section {
        None,
        Name,
        ToolTip,
        Description,
        Version,
        SdkVersion,
        TemplateVersion,
        Variables,
        ProjectVariables,
        StandardModels,
        TemplateFiles,
        MasterTemplate,
        PostBuildSteps
    };

    Section m_section = Section::None;
    int m_error = 0;
};
