/*
 * Turns a brief and its detail paragraphs into storage text and back. toText drops blank
 * paragraphs, wraps the others and joins them with an empty line; parseDocumentationText splits at
 * empty lines, undoes the wrapping and makes the first paragraph the brief. Both directions must
 * use the same width, because reading recognises a wrap by working out whether the next word would
 * still have fitted.
 */
#include "documentation/nodedocumentation.h"

namespace {

constexpr int Width = NodeDocumentation::LineWidth;

// Greedy wrap of one line at blanks: each piece is at most Width characters
// unless a single word is longer; the blank at a break is replaced by the
// line break.
QStringList wrapLine(QString line)
{
    // A line of 12000 characters with blanks at 9990 and 10005 gives a piece of 9990 characters
    // and a last one of 2009.
    QStringList pieces;
    while (line.size() > Width) {
        qsizetype at = line.lastIndexOf(QLatin1Char(' '), Width);
        // A blank at index 0 counts as none, since a break there would make an empty piece. The
        // search then goes on behind the width, so an overlong word stays whole.
        if (at < 1) {
            at = line.indexOf(QLatin1Char(' '), Width + 1);
            if (at < 0)
                break;
        }
        pieces.append(line.left(at));
        line = line.mid(at + 1);
    }
    pieces.append(line);
    return pieces;
}

QString wrapParagraph(const QString& paragraph)
{
    QStringList lines;
    const QStringList hardLines = paragraph.split(QLatin1Char('\n'));
    for (const QString& line : hardLines)
        lines += wrapLine(line);
    return lines.join(QLatin1Char('\n'));
}

QString firstWord(const QString& line)
{
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    return blank < 0 ? line : line.left(blank);
}

// A break that the wrapping made: the next line's first word would not have
// fitted behind this line.
bool isWrapBreak(const QString& line, const QString& next)
{
    // A line of 9990 characters before a word of 14 gives 10005, so the break turns back into a
    // blank; behind a line of 20 characters it stays a line break.
    return line.size() + 1 + firstWord(next).size() > Width;
}

QString unwrapParagraph(const QStringList& lines)
{
    QString text = lines.first();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        text += isWrapBreak(lines.at(i - 1), lines.at(i)) ? QLatin1Char(' ') : QLatin1Char('\n');
        text += lines.at(i);
    }
    return text;
}

bool hasContent(const QString& text)
{
    return !text.trimmed().isEmpty();
}

} // namespace

NodeDocumentation::NodeDocumentation() = default;

NodeDocumentation::~NodeDocumentation() = default;

bool NodeDocumentation::isEmpty() const
{
    // The name does not count: a documentation with a name but no text is empty.
    if (hasContent(m_brief))
        return false;
    for (const QString& paragraph : m_details) {
        if (hasContent(paragraph))
            return false;
    }
    return true;
}

QString NodeDocumentation::toText() const
{
    QStringList paragraphs;
    if (hasContent(m_brief))
        paragraphs.append(wrapParagraph(m_brief));
    for (const QString& paragraph : m_details) {
        if (hasContent(paragraph))
            paragraphs.append(wrapParagraph(paragraph));
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}

NodeDocumentation* parseDocumentationText(const QString& text)
{
    QStringList paragraphs;
    QStringList current;
    const auto flush = [&] {
        if (!current.isEmpty()) {
            const QString paragraph = unwrapParagraph(current);
            if (hasContent(paragraph))
                paragraphs.append(paragraph);
            current.clear();
        }
    };
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.isEmpty())
            flush();
        else
            current.append(line);
    }
    // The last paragraph has no empty line behind it, so it is still waiting in current here.
    flush();
    if (paragraphs.isEmpty())
        return nullptr;

    auto* documentation = new NodeDocumentation;
    documentation->setBrief(paragraphs.takeFirst());
    documentation->setDetails(paragraphs);
    return documentation;
}
