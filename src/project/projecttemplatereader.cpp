/*
 * Parses a template description line by line as a small state machine. A keyword line either
 * stores one value at once or opens a section, which then takes the following lines until one ends
 * without a backslash. The open section is held in m_section, and the results go straight into the
 * caller's variables.
 */
#include "project/projecttemplatereader.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Lines as the file holds them, a line longer than 512 characters arriving
// in pieces of at most that many.
QStringList linesOf(const QString& text)
{
    const int maximum = 512;
    QStringList result;
    QStringList raw = text.split(QLatin1Char('\n'));
    // Text that ends in a newline splits into one empty string too many.
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast();
    for (const QString& line : raw) {
        if (line.isEmpty())
            result.append(line);
        // A line of 1100 characters gives pieces of 512, 512 and 76, which read() then treats as
        // separate lines.
        for (qsizetype at = 0; at < line.size(); at += maximum)
            result.append(line.mid(at, maximum));
    }
    return result;
}

// Drops one separator character unseen: "NAME = Pump" with length 4 becomes "= Pump", then "Pump".
QString valueAfter(const QString& line, qsizetype keywordLength)
{
    return line.mid(keywordLength).trimmed().mid(1).trimmed();
}

// Strips a trailing continuation backslash; true when the list goes on.
bool takeContinuation(QString& value)
{
    if (!value.endsWith(QLatin1Char('\\')))
        return false;
    value.chop(1);
    value = value.trimmed();
    return true;
}

} // namespace

bool ProjectTemplateReader::read(const QString& path, QString& name, QString& toolTip, QString& description,
                                 QStringList& variables, QString& defaultTemplate)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    name.clear();
    toolTip.clear();
    description.clear();
    variables.clear();
    defaultTemplate.clear();
    // A file whose last line ends in a backslash leaves its section open, which must not reach the
    // next read().
    m_section = Section::None;

    for (const QString& raw : linesOf(text)) {
        const QString line = raw.trimmed();
        // Blank and # lines inside a list are passed over without ending it.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QString value = line;
        // Keywords count only outside a list; a continuation line starting with NAME is text of
        // the open section.
        if (m_section == Section::None) {
            if (line.startsWith(QLatin1String("NAME"))) {
                name = valueAfter(line, 4);
                continue;
            }
            if (line.startsWith(QLatin1String("TOOLTIP"))) {
                m_section = Section::ToolTip;
                value = valueAfter(line, 7);
            } else if (line.startsWith(QLatin1String("DESCRIPTION"))) {
                m_section = Section::Description;
                value = valueAfter(line, 11);
            } else if (line.startsWith(QLatin1String("VARIABLES"))) {
                m_section = Section::Variables;
                value = valueAfter(line, 9);
            } else if (line.startsWith(QLatin1String("DEFAULTTEMPLATE"))) {
                // The file names its default template relative to its own folder.
                defaultTemplate = QFileInfo(path).path() + QLatin1Char('/') + valueAfter(line, 15);
                continue;
            } else {
                continue;
            }
        }
        const bool more = takeContinuation(value);
        switch (m_section) {
        case Section::ToolTip:
            // An empty value on the keyword line thus adds no leading space.
            if (!toolTip.isEmpty())
                toolTip += QLatin1Char(' ');
            toolTip += value;
            break;
        case Section::Description:
            if (!description.isEmpty())
                description += QLatin1Char('\n');
            description += value;
            break;
        case Section::Variables:
            variables.append(value.trimmed());
            break;
        case Section::None:
            break;
        }
        if (!more)
            m_section = Section::None;
    }
    return true;
}
