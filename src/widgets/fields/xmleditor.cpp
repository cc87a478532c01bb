/*
 * Watches for a typed '>' and, when it closes a start tag, writes the end tag behind the cursor.
 * keyPressEvent() hands over to completeEndTag(), which judges the whole text, with
 * withinMarkupDeclaration() ruling out comments and similar markup. addDefaultNamespace() comes
 * last and needs the cursor back directly behind the '>', since it compares that position with the
 * first '>' of the text.
 */
#include "widgets/fields/xmleditor.h"

#include <QKeyEvent>
#include <QTextCursor>

namespace {

// Whether the character at `end` lies within a comment, a CDATA section, a
// processing instruction or a declaration (their closing '>' included): a '>'
// typed there closes no start tag.
bool withinMarkupDeclaration(const QString& text, int end)
{
    enum { Content, Comment, CData, Instruction, Declaration } state = Content;
    int depth = 0;
    // Nothing after `end` may close what is open there.
    const QStringView before = QStringView(text).left(end);
    for (int i = 0; i < end; ++i) {
        const QStringView rest = before.mid(i);
        switch (state) {
        case Content:
            // The longer openings are tested before the plain "<!", which is a prefix of both
            // "<!--" and "<![CDATA[".
            if (rest.startsWith(QLatin1String("<!--"))) {
                state = Comment;
                // Together with the loop's own ++i this skips all four characters, so the dashes
                // of "<!--" cannot also count as part of "-->".
                i += 3;
            } else if (rest.startsWith(QLatin1String("<![CDATA["))) {
                state = CData;
                i += 8;
            } else if (rest.startsWith(QLatin1String("<?"))) {
                state = Instruction;
                ++i;
            } else if (rest.startsWith(QLatin1String("<!"))) {
                state = Declaration;
                depth = 0;
                ++i;
            }
            break;
        case Comment:
            if (rest.startsWith(QLatin1String("-->"))) {
                state = Content;
                i += 2;
            }
            break;
        case CData:
            if (rest.startsWith(QLatin1String("]]>"))) {
                state = Content;
                i += 2;
            }
            break;
        case Instruction:
            if (rest.startsWith(QLatin1String("?>"))) {
                state = Content;
                ++i;
            }
            break;
        case Declaration:
            // A document type's internal subset holds declarations of its own.
            if (text.at(i) == QLatin1Char('['))
                ++depth;
            else if (text.at(i) == QLatin1Char(']'))
                --depth;
            else if (text.at(i) == QLatin1Char('>') && depth <= 0)
                state = Content;
            break;
        }
    }
    // The character at `end` was not scanned, so a '>' that closes a construct still finds it
    // open: in "<!--a-->" it is at 7, and after characters 0 to 6 the state is Comment.
    return state != Content;
}

} // namespace

XmlEditor::XmlEditor(QWidget* parent) : QPlainTextEdit(parent)
{
    QFont font(QStringLiteral("Courier"), 10);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

void XmlEditor::keyPressEvent(QKeyEvent* event)
{
    // The base class inserts the character first; completeEndTag() expects the '>' to be in the
    // text already, just before the cursor.
    QPlainTextEdit::keyPressEvent(event);
    if (event->key() != Qt::Key_Greater && event->text() != QLatin1String(">"))
        return;
    completeEndTag();
}

void XmlEditor::completeEndTag()
{
    const QString text = toPlainText();
    // The typed '>' is at p - 1 and the character before it at p - 2. The shortest start tag,
    // "<a>", leaves p at 3, so a smaller p cannot follow one.
    const int p = textCursor().position();
    if (p <= 2 || p > text.size())
        return;
    // An empty-element tag closes itself.
    if (text.at(p - 2) == QLatin1Char('/'))
        return;
    if (withinMarkupDeclaration(text, p - 1))
        return;
    // Both searches start before the typed '>'. In "<a>b>" they give lt = 0 and gt = 2: the last
    // tag is already closed, so the new '>' is mere text.
    const int lt = int(text.lastIndexOf(QLatin1Char('<'), p - 2));
    const int gt = int(text.lastIndexOf(QLatin1Char('>'), p - 2));
    if (lt < 0 || lt <= gt)
        return;
    // End tags, and declarations, processing instructions, comments and
    // CDATA sections, have no end tag to write.
    const QChar next = text.at(lt + 1);
    if (next == QLatin1Char('/') || next == QLatin1Char('?') || next == QLatin1Char('!'))
        return;
    // The name ends at the first white space or at the '>': for "<a b="1">" the scan stops at 2
    // and the name is "a".
    int end = lt + 1;
    while (end < p - 1 && !text.at(end).isSpace())
        ++end;
    const QString name = text.mid(lt + 1, end - lt - 1);
    if (name.isEmpty())
        return;

    QTextCursor cursor = textCursor();
    // insertText() moves the cursor behind the end tag; going back lets the user type between the
    // two tags.
    const int remembered = cursor.position();
    cursor.insertText(QStringLiteral("</%1>").arg(name));
    cursor.setPosition(remembered);
    setTextCursor(cursor);
    addDefaultNamespace();
}

void XmlEditor::addDefaultNamespace()
{
    if (m_defaultNamespace.isEmpty())
        return;
    const QString text = toPlainText();
    // Only the tag that ends at the first '>' of the text qualifies; for later tags the cursor
    // stands further on.
    const int firstGt = int(text.indexOf(QLatin1Char('>')));
    if (firstGt < 0 || textCursor().position() != firstGt + 1)
        return;
    // A default namespace anywhere in the text, in either kind of quotes, is enough to stop here.
    // A prefixed one such as xmlns:p="..." does not match.
    if (text.contains(QLatin1String("xmlns=\"")) || text.contains(QLatin1String("xmlns='")))
        return;
    // A cursor of its own leaves the editor's cursor behind the '>', which moves along with the
    // inserted text: "<a></a>" becomes "<a xmlns="urn:x"></a>" for the namespace urn:x.
    QTextCursor insertion(document());
    insertion.setPosition(firstGt);
    insertion.insertText(QStringLiteral(" xmlns=\"%1\"").arg(m_defaultNamespace));
}
