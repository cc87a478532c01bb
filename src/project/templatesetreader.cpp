/*
 * Turns the text of a template set into a TemplateSetInfo, one line at a time. read loads the
 * file, creates the record and hands the lines in file order to parseLine. There a keyword at the
 * start of a line opens a section, and a line without one belongs to the section still open.
 * m_section carries that from line to line, so the order of the lines matters. A line that cannot
 * be parsed does not fail the read.
 */
#include "project/templatesetreader.h"

#include "project/templatesetinfo.h"
#include "templates/engine/templatefileprotection.h"


namespace {

// The next "|"-separated field of a bracketed entry, trimmed; a "|" behind a
// backslash stays in the field with its backslash. Without a separator the
// field is the whole rest.
QString takeField(QString& rest)
{
    // The search resumes behind an escaped bar, so "a\|b|c" gives the field "a\|b" and leaves "c"
    // in rest.
    qsizetype from = 0;
    for (;;) {
        const qsizetype bar = rest.indexOf(QLatin1Char('|'), from);
        if (bar < 0) {
            const QString field = rest.trimmed();
            // Clearing rest lets callers that loop until it is empty come to an end; further calls
            // return empty fields.
            rest.clear();
            return field;
        }
        if (bar > 0 && rest.at(bar - 1) == QLatin1Char('\\')) {
            from = bar + 1;
            continue;
        }
        const QString field = rest.left(bar).trimmed();
        rest.remove(0, bar + 1);
        return field;
    }
}

// Two characters are the least that pass, as "[" and "]" must both be there, so withoutBrackets
// never gets a negative length.
bool isBracketed(const QString& text)
{
    return text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'));
}

QString withoutBrackets(const QString& text)
{
    return text.mid(1, text.size() - 2).trimmed();
}

// Reads name, tool tip, example, type and label, in that order. Missing fields at the end come out
// empty, so "[Port|The port]" is a String variable without a label, which then shows its name.
// False, with the variable untouched, when the brackets are missing.
bool parseVariable(const QString& value, TemplateVariable& variable)
{
    if (!isBracketed(value))
        return false;
    QString rest = withoutBrackets(value);
    QStringList fields;
    for (int i = 0; i < 5; ++i)
        fields.append(takeField(rest));
    variable.setName(fields.at(0));
    variable.setToolTip(fields.at(1));
    variable.setExample(fields.at(2));
    const QString type = fields.at(3).trimmed();
    if (type.isEmpty() || type == QLatin1String("String")) {
        variable.setType(TemplateVariableType::String);
    } else if (type == QLatin1String("Bool")) {
        variable.setType(TemplateVariableType::Bool);
    } else if (type.startsWith(QLatin1String("Radio"))) {
        variable.setType(TemplateVariableType::Radio);
        // Skips "Radio" and the one character behind it: "Radio A B" gives the choices "A" and
        // "B".
        variable.setChoices(type.mid(6).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    } else if (type.startsWith(QLatin1String("UInt8"))) {
        variable.setType(TemplateVariableType::UInt8);
    } else {
        // An unknown type name is edited as free text instead of losing the variable.
        variable.setType(TemplateVariableType::String);
    }
    variable.setLabel(fields.at(4).trimmed());
    return true;
}

// Every entry gets a map, an empty one when it carries no options, so that
// map j belongs to standard model j.
void parseStandardModel(const QString& value, QStringList& models, QList<QMap<QString, QString>>& options)
{
    const qsizetype bracket = value.indexOf(QLatin1Char('['));
    // "m.xml [a=1|b=2]" gives the file "m.xml" and the options a=1 and b=2. If the closing bracket
    // is missing, the file is still added, with an empty map.
    const QString file = bracket < 0 ? value : value.left(bracket).trimmed();
    const QString rest = bracket < 0 ? QString() : value.mid(bracket);
    models.append(file);
    QMap<QString, QString> map;
    if (isBracketed(rest)) {
        QString fields = withoutBrackets(rest);
        while (!fields.isEmpty()) {
            const QString field = takeField(fields);
            const qsizetype equals = field.indexOf(QLatin1Char('='));
            if (equals < 0)
                continue;
            // Splits at the first "=", so a value may contain more of them. When a key is
            // repeated, the last value wins.
            map.insert(field.left(equals).trimmed(), field.mid(equals + 1).trimmed());
        }
    }
    options.append(map);
}

PostBuildStep parseStep(const QString& value)
{
    const QStringList pieces = value.split(QLatin1Char(' '));
    PostBuildStep step;
    // split yields at least one piece even for empty text, so first() has something to return. An
    // unknown name still gives a step, of kind Unknown.
    step.kind = postBuildStepKindFromName(pieces.first());
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        // Several blanks in a row produce empty pieces, which are not arguments. Arguments cannot
        // contain blanks themselves, as quotes are not interpreted.
        if (!pieces.at(i).isEmpty())
            step.arguments.append(pieces.at(i));
    }
    return step;
}

void appendLine(QString& text, const QString& line)
{
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    text += line;
}

} // namespace

TemplateSetInfo* TemplateSetReader::read(const QString& path)
{
    // Set up front so that the return for an empty path reports an error and not the result of an
    // earlier read.
    m_error = TemplateFileProtection::CannotOpen;
    if (path.isEmpty())
        return nullptr;
    QString text;
    TemplateFileProtection protection;
    m_error = protection.readFile(path, text);
    if (m_error != TemplateFileProtection::Read)
        return nullptr;
    auto* info = new TemplateSetInfo;
    info->m_filePath = path;
    // Lines before the first keyword must not fall into a section left open by an earlier file.
    m_section = Section::None;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        parseLine(line, info);
    return info;
}

void TemplateSetReader::parseLine(const QString& line, TemplateSetInfo* info)
{
    // Trimming also removes the "\r" left by Windows line ends, since the text is split at "\n"
    // only.
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
        return;

    static const struct {
        const char* keyword;
        Section section;
    } keywords[] = {
        {"NAME", Section::Name},
        {"TOOLTIP", Section::ToolTip},
        {"DESCRIPTION", Section::Description},
        {"VERSIONNUMBER", Section::Version},
        {"SDKVERSIONNUMBER", Section::SdkVersion},
        {"TEMPLATEVERSIONNUMBER", Section::TemplateVersion},
        {"VARIABLES", Section::Variables},
        {"PROJECTVARIABLES", Section::ProjectVariables},
        {"STANDARDMODELS", Section::StandardModels},
        {"TEMPLATEFILES", Section::TemplateFiles},
        {"MASTERTEMPLATE", Section::MasterTemplate},
        {"POSTBUILDSTEPS", Section::PostBuildSteps},
    };
    QString value = trimmed;
    // Matches by prefix and case-sensitively. No keyword here is the start of another, so the
    // order of the table does not decide; a new one must keep to that. A continued line that
    // happens to begin with a keyword opens that section.
    for (const auto& entry : keywords) {
        const QLatin1String keyword(entry.keyword);
        if (!trimmed.startsWith(keyword))
            continue;
        m_section = entry.section;
        // Whatever character follows the keyword is its separator.
        value = trimmed.mid(keyword.size()).trimmed().mid(1).trimmed();
        break;
    }

    switch (m_section) {
    case Section::None:
        return;
    case Section::Name:
        info->m_name = value.trimmed();
        return;
    case Section::ToolTip:
        // The section stays open, so following lines are added with line breaks between them.
        appendLine(info->m_toolTip, value);
        return;
    case Section::Description:
        appendLine(info->m_description, value);
        return;
    case Section::Version:
        info->m_version = VersionNumber::fromString(value);
        break;
    case Section::SdkVersion:
        info->m_sdkVersion = VersionNumber::fromString(value);
        break;
    case Section::TemplateVersion: {
        bool ok = false;
        const int version = value.toInt(&ok);
        // Text that is no integer leaves the version as it was, 0 by default, and the section
        // closes all the same.
        if (ok)
            info->m_templateVersion = version;
        break;
    }
    case Section::Variables:
    case Section::ProjectVariables: {
        TemplateVariable variable;
        if (parseVariable(value, variable)) {
            if (m_section == Section::Variables)
                info->m_variables.append(variable);
            else
                info->m_projectVariables.append(variable);
        }
        return;
    }
    case Section::StandardModels:
        parseStandardModel(value, info->m_standardModels, info->m_standardModelOptions);
        return;
    case Section::TemplateFiles:
        info->m_templateFiles.append(value);
        return;
    case Section::MasterTemplate:
        info->m_masterTemplate = value;
        break;
    case Section::PostBuildSteps:
        info->m_postBuildSteps.append(parseStep(value));
        return;
    }
    // Single-value sections take no further lines.
    m_section = Section::None;
}
