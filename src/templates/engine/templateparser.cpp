/*
 * Cuts a template's text into pieces and builds the statement tree from them. splitPieces
 * separates literal text from statements and numbers the lines; parse then takes one template line
 * at a time, first building its statements and only then placing them, because the fate of the
 * blanks on a line depends on all its statements. The list of open blocks decides where the next
 * child goes: the tree owns the statements and the list only points at them. A mistake is reported
 * where it is met and parsing goes on, so one pass can name several; only blocks nested too deep
 * stop it.
 */
#include "templates/engine/templateparser.h"

#include "core/values/askuser.h"
#include "core/values/traceoutput.h"
#include "templates/engine/conditionstatements.h"
#include "templates/engine/loopstatements.h"
#include "templates/engine/templatelexer.h"

#include <QCoreApplication>

namespace {

// One piece of a template's text: literal text (a piece ends at a line break
// or before a statement) or the inside of one statement.
struct Piece
{
    // Invalid marks a statement whose end was not found outside quotes; build reports it and makes
    // no statement from it.
    enum Kind { Text, Statement, Invalid };
    Kind kind = Text;
    QString text;
    // The line on which the piece starts, counted from 1; a statement may run on over further
    // lines.
    int line = 0;
    // True only for text that includes its line break, which is how parse finds the end of a
    // template line. A break inside a statement does not set it, so a statement written over two
    // lines joins them into one template line.
    bool endsLine = false;
};

QList<Piece> splitPieces(const QString& text)
{
    QList<Piece> pieces;
    int line = 1;
    qsizetype position = 0;
    const qsizetype length = text.size();
    auto addText = [&](qsizetype from, qsizetype to) {
        while (from < to) {
            const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), from);
            // A break at or behind the end of the range belongs to a later piece, so what is left
            // here goes out as an unfinished line.
            if (lineEnd < 0 || lineEnd >= to) {
                pieces.append({Piece::Text, text.mid(from, to - from), line, false});
                return;
            }
            pieces.append({Piece::Text, text.mid(from, lineEnd + 1 - from), line, true});
            ++line;
            from = lineEnd + 1;
        }
    };
    while (position < length) {
        const qsizetype open = text.indexOf(QLatin1String("[%"), position);
        if (open < 0) {
            addText(position, length);
            break;
        }
        addText(position, open);
        const int startLine = line;
        // The end of the statement outside double quotes.
        qsizetype close = -1;
        bool quoted = false;
        // Quotes are tracked so that an end mark within a string does not end the statement: in [%
        // a = "%]" %] the first "%]" is passed over and the second one counts.
        for (qsizetype i = open + 2; i < length; ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (!quoted && c == QLatin1Char('%') && i + 1 < length && text.at(i + 1) == QLatin1Char(']')) {
                close = i;
                break;
            }
        }
        Piece::Kind kind = Piece::Statement;
        if (close < 0) {
            // An unclosed quote ends at the first "%]"; an unclosed "[%" takes
            // the rest of the file.
            kind = Piece::Invalid;
            close = text.indexOf(QLatin1String("%]"), open + 2);
        }
        const qsizetype end = close < 0 ? length : close + 2;
        const QString inner = text.mid(open + 2, (close < 0 ? length : close) - open - 2);
        // Breaks inside the statement move the count on for the pieces behind it, while startLine
        // keeps the line where the statement began.
        line += int(QStringView(text).mid(open, end - open).count(QLatin1Char('\n')));
        pieces.append({kind, inner, startLine, false});
        position = end;
    }
    return pieces;
}

// The carriage return counts as blank, so a line ending in CR LF is judged like one ending in LF
// alone. Empty text is blank too.
bool isBlank(const QString& text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return false;
    }
    return true;
}

// The ids have to agree with what typeId answers. A block type missing from this list would be
// added as a plain child, and its END would then close an outer block or be reported as invalid.
bool opensBlock(int typeId)
{
    // FOREACH, FOR, IF, ELSEIF, ELSE, UNLESS.
    return typeId == 3 || typeId == 4 || typeId == 5 || typeId == 6 || typeId == 7 || typeId == 8;
}

void reportInvalid(int line, const QString& fileName, const QString& content)
{
    QString shown = content.trimmed();
    // An unclosed statement can hold the whole rest of the file, so the report shows its first 200
    // characters at most.
    if (shown.size() > 200)
        shown = shown.left(200) + QStringLiteral("...");
    // File name and content are filled in by a single arg call, so a "%3" that happens to stand in
    // the file name is not taken for the place of the content.
    const QString text = QCoreApplication::translate("TemplateParser", "Line %1 in file %2 invalid. Ignoring content %3.")
                             .arg(line)
                             .arg(fileName, shown);
    tracePrintLine(text, 0);
    // Without anyone to answer, the trace line above is the whole report.
    if (askHandler() && !batchMode())
        askUser(QuestionKind::Critical, QCoreApplication::translate("TemplateParser", "Invalid content"), text);
}

// The tree being built: the open blocks, innermost last, with the operand of
// the SWITCH whose chain a block belongs to.
struct OpenBlock
{
    // Points into the tree, which owns the statement. Moving the unique_ptr into the tree leaves
    // the object where it is, so the pointer stays good while root lives.
    BaseStatement* statement;
    // The tokens behind the SWITCH keyword, passed from one block of the chain to the next so that
    // a later CASE can still compare with them; empty for other blocks.
    TemplateTokens switchOperand;
    bool inSwitch;
    int line;
    QString content;
};

} // namespace

TemplateParser::TemplateParser(TemplateProcessor* processor, DataModelInterface* dataModel)
    : m_processor(processor)
    , m_dataModel(dataModel)
{
}

std::unique_ptr<Statements> TemplateParser::parse(const QString& text, const QString& fileName, bool* ok,
                                                  bool* branchFlag)
{
    using namespace TemplateKeyword;
    *branchFlag = false;
    bool valid = true;
    auto root = std::make_unique<Statements>(m_dataModel, fileName);
    QList<OpenBlock> open;
    bool tooDeep = false;
    QString pendingText;
    int pendingLine = 0;

    auto current = [&]() -> BaseStatement* { return open.isEmpty() ? root.get() : open.last().statement; };
    // Joins the text gathered so far into one StringStatement in the innermost open block. It has
    // to run before open changes or a sibling is added, or the text would land in the wrong block
    // or behind the statement it precedes.
    auto flushText = [&]() {
        if (pendingText.isEmpty())
            return;
        current()->addChild(std::make_unique<StringStatement>(pendingText, m_dataModel, fileName, pendingLine));
        pendingText.clear();
    };
    auto invalid = [&](int line, const QString& content) {
        valid = false;
        reportInvalid(line, fileName, content);
    };

    // A statement as the parser builds it, before it joins the tree.
    struct Built
    {
        std::unique_ptr<BaseStatement> statement;
        // Stays -1 for a piece that is invalid or empty, and is also -1 for a statement that
        // begins with something other than a keyword; only the latter has a statement.
        int keyword = -1;
        TemplateTokens tokens;
        int line = 0;
        QString content;
    };

    auto build = [&](const Piece& piece) -> Built {
        Built built;
        built.line = piece.line;
        built.content = piece.text;
        if (piece.kind == Piece::Invalid) {
            invalid(piece.line, piece.text);
            return built;
        }
        // Comments are sorted out before the lexer sees them, so they may hold characters no token
        // is made of. Double quotes in a comment still count when splitPieces looks for its end.
        if (piece.text.trimmed().startsWith(QLatin1Char('#'))) {
            built.keyword = Comment;
            return built;
        }
        bool lexed = true;
        const TemplateTokens tokens = TemplateLexer::tokenize(piece.text, &lexed);
        if (!lexed) {
            invalid(piece.line, piece.text);
            return built;
        }
        if (tokens.isEmpty())
            return built;
        built.tokens = tokens;
        const TemplateToken& first = tokens.first();
        const int code = first.kind == TemplateToken::Keyword ? int(first.number) : -1;
        built.keyword = code;
        auto make = [&](auto* statement) { built.statement.reset(statement); };
        switch (code) {
        case -1:
            // A bare name writes its value; whatever follows it is not
            // applied (the getter reads the first token alone).
        case Get:
        case Counter:
        case GetInt:
            make(new GetterStatement(tokens, m_processor, m_dataModel, fileName, piece.line));
            break;
        case Foreach:
            make(new ForeachStatement(tokens, m_processor, m_dataModel, fileName, piece.line));
            break;
        case For:
            make(new ForStatement(tokens, m_processor, m_dataModel, fileName, piece.line));
            break;
        case If:
            make(new IfStatement(tokens, branchFlag, m_processor, m_dataModel, fileName, piece.line));
            break;
        // SWITCH is built as an IF and so opens a block like one; place later adds each CASE as an
        // ELSEIF of the same chain.
        case Switch:
            // Clears the flag, so that the first matching CASE runs.
            make(new IfStatement({first, {TemplateToken::Boolean, QString(), 0}}, branchFlag, m_processor,
                                 m_dataModel, fileName, piece.line));
            break;
        case Unless:
            make(new UnlessStatement(tokens, branchFlag, m_processor, m_dataModel, fileName, piece.line));
            break;
        case ElseIf:
            make(new ElseIfStatement(tokens, branchFlag, m_processor, m_dataModel, fileName, piece.line));
            break;
        case Case:
            // Its tokens are made when the SWITCH it belongs to is known.
            break;
        case Else:
        case Default:
            make(new ElseStatement(branchFlag, m_dataModel, fileName, piece.line));
            break;
        case End:
        case Comment:
            break;
        case Import:
            make(new ImportStatement(tokens, m_processor, m_dataModel, fileName, piece.line));
            break;
        case In:
        case Remove:
        case RemoveLast:
        case RemovePrefix:
        case Filter:
        case Function:
        case Replace:
        case Browse:
        case BrowseFlat:
        case ClearArrayDimensionsList:
        case ClearExtensionObjectsList:
            // These begin no statement of their own: nothing is made, and
            // nothing is wrong.
            break;
        default:
            make(new SetterStatement(tokens, m_processor, m_dataModel, fileName, piece.line));
            break;
        }
        return built;
    };

    // Places one statement in the tree.
    auto place = [&](Built& built) {
        const int code = built.keyword;
        // Each of these closes the branch before it and opens the next, so a chain stays at one
        // depth however many branches it has.
        const bool chainMember = code == ElseIf || code == Else || code == Case || code == Default;
        if (code == End || chainMember) {
            if (open.isEmpty()) {
                invalid(built.line, built.content);
                return;
            }
            // The text before this statement still belongs to the branch that ends here, so it is
            // flushed before that block leaves the list.
            flushText();
            const OpenBlock closed = open.takeLast();
            if (code == End)
                return;
            if (code == Case) {
                // Holds for a CASE in an IF or a loop, and also for one that follows an ELSE or
                // ELSEIF within a SWITCH.
                if (!closed.inSwitch) {
                    invalid(built.line, built.content);
                    return;
                }
                // Writes the comparison out as tokens: SWITCH a + b with CASE 1 becomes CASE ( a +
                // b ) == 1. Only a part of more than one token gets parentheses, so that the
                // comparison applies to the part as a whole.
                TemplateTokens tokens{built.tokens.first()};
                auto group = [&](const TemplateTokens& part) {
                    if (part.size() > 1)
                        tokens.append({TemplateToken::Parenthesis, QString(), 0});
                    tokens += part;
                    if (part.size() > 1)
                        tokens.append({TemplateToken::Parenthesis, QString(), 1});
                };
                group(closed.switchOperand);
                tokens.append(TemplateToken::operatorToken(TemplateOperator::Equal));
                group(built.tokens.mid(1));
                built.statement = std::make_unique<ElseIfStatement>(tokens, branchFlag, m_processor, m_dataModel,
                                                                    fileName, built.line);
            }
            BaseStatement* statement = built.statement.get();
            current()->addChild(std::move(built.statement));
            // The new branch inherits the operand, but it counts as part of the SWITCH only after
            // CASE or DEFAULT.
            open.append({statement, closed.switchOperand, closed.inSwitch && (code == Case || code == Default),
                         built.line, built.content});
            return;
        }
        // Comments and pieces that made nothing leave without a flush, so the text on both sides
        // of them grows into one StringStatement.
        if (!built.statement)
            return;
        flushText();
        BaseStatement* statement = built.statement.get();
        const bool block = opensBlock(statement->typeId());
        current()->addChild(std::move(built.statement));
        if (block) {
            // With 256 blocks open the next one is refused. tooDeep then ends both loops in parse,
            // and the tree built so far is given up.
            if (open.size() >= maximumNesting) {
                if (!tooDeep)
                    invalid(built.line, built.content);
                tooDeep = true;
                return;
            }
            const bool isSwitch = code == Switch;
            open.append({statement, isSwitch ? built.tokens.mid(1) : TemplateTokens(), isSwitch, built.line,
                         built.content});
        }
    };

    const QList<Piece> pieces = splitPieces(text);
    qsizetype index = 0;
    while (index < pieces.size() && !tooDeep) {
        // One template line: pieces up to a text piece that ends a line.
        qsizetype end = index;
        while (end < pieces.size()) {
            const Piece& piece = pieces.at(end++);
            if (piece.kind == Piece::Text && piece.endsLine)
                break;
        }
        std::vector<Built> built;
        bool hasStatement = false;
        bool writes = false;
        bool blank = true;
        for (qsizetype i = index; i < end; ++i) {
            const Piece& piece = pieces.at(i);
            if (piece.kind == Piece::Text) {
                blank = blank && isBlank(piece.text);
                // An empty entry keeps built in step with pieces, so that built[i - index] below
                // belongs to piece i.
                built.emplace_back();
                continue;
            }
            hasStatement = true;
            built.push_back(build(piece));
            if (built.back().statement && built.back().statement->writesOutput())
                writes = true;
        }
        // Decided for the line as a whole: "  [% END %]\n" loses its blanks and its break, "x[%
        // END %]\n" keeps its text, and an empty line without a statement keeps its break.
        const bool dropText = hasStatement && !writes && blank;
        for (qsizetype i = index; i < end && !tooDeep; ++i) {
            const Piece& piece = pieces.at(i);
            if (piece.kind == Piece::Text) {
                if (dropText)
                    continue;
                if (pendingText.isEmpty())
                    pendingLine = piece.line;
                pendingText += piece.text;
                continue;
            }
            place(built[std::size_t(i - index)]);
        }
        index = end;
    }
    if (tooDeep) {
        *ok = false;
        return std::make_unique<Statements>(m_dataModel, fileName);
    }
    flushText();
    // A block still open at the end closes there.
    for (const OpenBlock& block : std::as_const(open))
        invalid(block.line, block.content);
    *ok = valid;
    // The tree comes back even when ok is false, so the caller has to look at ok before running
    // it.
    return root;
}
