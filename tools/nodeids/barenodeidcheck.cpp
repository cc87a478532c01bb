// Refuses standard NodeIds spelt as bare numbers in C++ sources: each one is
// to take its name from src/core/values/standardnodeids.h. A line scanner, not
// a compiler: it knows the forms that the sources use for a namespace-0 NodeId.
//
//   quorvelle-nodeid-check <NodeIds.csv> [--exclude <folder>]... <file or folder>...
//
// Prints "file:line: what (number Name)" for each find; answers 0 when there
// is none, 1 when there are finds and 2 on a wrong call or an unreadable file.

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

// Finds numbers in C++ text that stand where a standard NodeId is meant, using regular expressions
// and bracket counting instead of a parser. main loads the list, turns each file into a Source
// with blanked copies, lets a Checker collect helper functions from all sources, and only then
// checks each source and prints its finds. That order matters because a file may call a helper
// defined in another one. The blanked copies keep the length and line breaks of the original text,
// so an offset found in one copy is valid in the other and leads to the right line.
struct StandardList
{
    QHash<quint32, QString> nameOf;
    QHash<QString, quint32> numberOf;
    // Names in lower case, also without the prefix of their owner
    // (ModellingRule_Mandatory as "mandatory").
    QMultiHash<QString, quint32> numbersOfLower;
};

// The line and the number together identify a find: check() sorts by them and drops entries that
// agree in both, whatever their text says.
struct Find
{
    int line = 0;
    QString what;
    quint32 number = 0;
};

// A source with its comments blanked (line breaks kept) and, in `code`, the
// contents of its string and character literals blanked too.
struct Source
{
    QString path;
    QString code;
    // Same length as code, so offsets can be exchanged: checkTables matches a row here but counts
    // its line in code.
    QString withStrings;
};

// One function found by its definition: a numeric parameter that becomes a
// namespace-0 NodeId in its body makes a literal in that place a bare NodeId.
struct Helper
{
    QString name;
    // Zero-based position, used directly as an index into the result of arguments().
    int parameter = 0;
};

// Fills the three tables from the rows that fit the pattern and passes over all other lines. A
// file that opens but has no fitting row counts as a failure, so a wrong file is not taken for an
// empty list.
bool readList(const QString& path, StandardList& list)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Name, decimal number and a word of letters, with no spaces around the commas, as in
    // "HasChild,34,ReferenceType".
    static const QRegularExpression row(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*),([0-9]+),[A-Za-z]+$"));
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const QRegularExpressionMatch m = row.match(line);
        if (!m.hasMatch())
            continue;
        const quint32 number = m.captured(2).toUInt();
        list.nameOf.insert(number, m.captured(1));
        list.numberOf.insert(m.captured(1), number);
        const QString lower = m.captured(1).toLower();
        list.numbersOfLower.insert(lower, number);
        // Only the part after the last underscore becomes the short key. Different owners can
        // share such a key, which is why this table is a multi hash and checkConstants looks
        // through all numbers stored under it.
        if (lower.contains(QLatin1Char('_')))
            list.numbersOfLower.insert(lower.mid(lower.lastIndexOf(QLatin1Char('_')) + 1), number);
    }
    return !list.nameOf.isEmpty();
}

// Walks the text once with a small state machine and blanks characters in two copies. If the file
// cannot be opened, ok is false and the result carries the path only.
Source readSource(const QString& path, bool* ok)
{
    Source source;
    source.path = path;
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return source;
    const QString text = QString::fromUtf8(file.readAll());
    // Both copies start as the full text, and characters are only replaced, never removed. All
    // later offset arithmetic and line counting depends on this.
    QString code = text;
    QString withStrings = text;
    enum State { Plain, LineComment, BlockComment, StringLiteral, CharLiteral } state = Plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        // Line breaks stay so that lineAt keeps counting correctly. The lambda tests c, which was
        // read at the start of the round, so branches that have moved i forward write their blank
        // directly instead of calling it.
        auto blank = [&](bool inStrings) {
            if (c != QLatin1Char('\n')) {
                code[i] = QLatin1Char(' ');
                if (inStrings)
                    withStrings[i] = QLatin1Char(' ');
            }
        };
        switch (state) {
        case Plain:
            if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
                state = LineComment;
                blank(true);
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = BlockComment;
                blank(true);
            } else if (c == QLatin1Char('"')) {
                // The quotes themselves remain in both copies; checkTexts and the named rows in
                // checkTables find literals by them.
                state = StringLiteral;
            } else if (c == QLatin1Char('\'') && !(i > 0 && text.at(i - 1).isLetterOrNumber())) {
                state = CharLiteral; // not a digit separator
            }
            break;
        case LineComment:
            if (c == QLatin1Char('\n'))
                state = Plain;
            else
                blank(true);
            break;
        case BlockComment:
            // Both characters of the end mark are consumed here. Without the extra step the slash
            // would be read again in the Plain state and could open a new comment together with
            // the character after it.
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                blank(true);
                ++i;
                code[i] = withStrings[i] = QLatin1Char(' ');
                state = Plain;
            } else {
                blank(true);
            }
            break;
        case StringLiteral:
        case CharLiteral: {
            const QChar end = state == StringLiteral ? QLatin1Char('"') : QLatin1Char('\'');
            // A backslash takes the next character with it, so an escaped quote does not end the
            // literal. Only code is blanked; withStrings keeps the escape as written.
            if (c == QLatin1Char('\\')) {
                blank(false);
                if (i + 1 < text.size()) {
                    ++i;
                    if (text.at(i) != QLatin1Char('\n'))
                        code[i] = QLatin1Char(' ');
                }
            } else if (c == end) {
                state = Plain;
            } else {
                blank(false);
            }
            break;
        }
        }
    }
    source.code = code;
    source.withStrings = withStrings;
    return source;
}

int lineAt(const QString& text, qsizetype offset)
{
    return int(QStringView(text).left(offset).count(QLatin1Char('\n'))) + 1;
}

// The position after the bracket that closes the one at `open`, or -1.
qsizetype closing(const QString& code, qsizetype open)
{
    // One counter serves all three kinds of bracket. For "f(a[1])" with open = 1 the depth runs 1,
    // 2, 1, 0 and the result is 7, one past the last bracket. The text must have its literals
    // blanked, or a bracket inside a string would be counted.
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}'))
            if (--depth == 0)
                return i + 1;
    }
    return -1;
}

// Half-open range of offsets into the whole code: start is included, end is not.
struct Span
{
    qsizetype start;
    qsizetype end;
};

// The top-level arguments between the bracket at `open` and its partner.
QList<Span> arguments(const QString& code, qsizetype open)
{
    // Stays empty only when the bracket is never closed, so callers that test the size or the
    // index also cover that case.
    QList<Span> result;
    const qsizetype end = closing(code, open);
    if (end < 0)
        return result;
    // Depth is counted anew inside the outer bracket, so a comma in a nested call or brace list
    // does not split an argument.
    int depth = 0;
    qsizetype start = open + 1;
    for (qsizetype i = open + 1; i < end - 1; ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            result.append({start, i});
            start = i + 1;
        }
    }
    // The last argument has no comma after it. "(68, 0)" gives the spans 1 to 3 and 4 to 6, blanks
    // included, and "()" gives one empty span rather than none.
    result.append({start, end - 1});
    return result;
}

const QRegularExpression& literalPattern()
{
    // Takes whole decimal literals with an optional suffix and captures the digits alone: 68u
    // gives 68. The look-around rejects digits that belong to a name, to a decimal fraction such
    // as 3.5 or to a hexadecimal number such as 0x10.
    static const QRegularExpression pattern(QStringLiteral("(?<![\\w.])([0-9]+)[uUlL]*(?![\\w.])"));
    return pattern;
}

class Checker
{
public:
    explicit Checker(const StandardList& list) : m_list(list) {}

    void collectHelpers(const Source& source);
    QList<Find> check(const Source& source) const;

private:
    void literalsIn(const QString& code, Span span, const QString& what, QList<Find>& finds) const;
    void literalIfStandard(const QString& code, qsizetype at, const QString& digits, const QString& what,
                           QList<Find>& finds) const;
    QSet<QString> trackedNames(const QString& code) const;
    void checkConstructions(const QString& code, QList<Find>& finds) const;
    void checkStandardIdsCalls(const QString& code, QList<Find>& finds) const;
    void checkComparisons(const QString& code, const QSet<QString>& tracked, QList<Find>& finds) const;
    void checkSwitches(const QString& code, const QSet<QString>& tracked, QList<Find>& finds) const;
    void checkHelperCalls(const QString& code, QList<Find>& finds) const;
    void checkLoopLists(const QString& code, QList<Find>& finds) const;
    void checkConstants(const QString& code, QList<Find>& finds) const;
    void checkTables(const QString& code, const QString& withStrings, QList<Find>& finds) const;
    void checkTexts(const QString& withStrings, QList<Find>& finds) const;

    // Held by reference, so the list has to outlive the Checker; in main it is declared earlier.
    const StandardList& m_list;
    // Grows with each collectHelpers call. The check methods only read it, so it must be complete
    // before the first check.
    QList<Helper> m_helpers;
};

// The common gate for most rules: digits that do not fit into 32 bits or that the list does not
// know are dropped silently. The offset serves only to find the line, so either copy of the source
// will do as the text.
void Checker::literalIfStandard(const QString& code, qsizetype at, const QString& digits, const QString& what,
                                QList<Find>& finds) const
{
    bool ok = false;
    const quint32 number = digits.toUInt(&ok);
    if (ok && m_list.nameOf.contains(number))
        finds.append({lineAt(code, at), what, number});
}

// Every literal of the span that is not an operand of arithmetic.
void Checker::literalsIn(const QString& code, Span span, const QString& what, QList<Find>& finds) const
{
    const QString text = code.mid(span.start, span.end - span.start);
    // One operator anywhere drops the whole span, so "base + 35" yields nothing, while "a ? 35 :
    // 47" has no operator from this set and yields both numbers.
    static const QRegularExpression arithmetic(QStringLiteral("[-+*/%&|^~]|<<|>>"));
    if (text.contains(arithmetic))
        return;
    QRegularExpressionMatchIterator it = literalPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The match offset counts from the start of the span, so the start of the span is added to
        // get back to an offset in the whole code.
        literalIfStandard(code, span.start + m.capturedStart(1), m.captured(1), what, finds);
    }
}

// Names that hold a namespace-0 identifier: assigned from numericIdentifier(),
// or numeric parameters and variables that become a namespace-0 NodeId.
QSet<QString> Checker::trackedNames(const QString& code) const
{
    // Names are gathered for the whole source without regard to scope. The result feeds both
    // checkComparisons and checkSwitches.
    QSet<QString> names;
    // Takes id from "id = node.numericIdentifier();". The call must end the statement, so "ok =
    // node.numericIdentifier() == 5;" does not make ok a tracked name.
    static const QRegularExpression assigned(
        QStringLiteral("\\b([A-Za-z_]\\w*)\\s*=\\s*[^;=!<>{}]*?numericIdentifier\\(\\)\\s*\\)*\\s*;"));
    // Members set in a constructor's initialiser list, recognised by their m_ prefix.
    static const QRegularExpression initialised(
        QStringLiteral("\\b(m_\\w+)\\s*[({]\\s*[\\w.>()-]*numericIdentifier\\(\\)\\s*[)}]"));
    // A name that is put into a NodeId with namespace 0 must itself hold such a number:
    // "UaNodeId(id, 0)" and "UaNodeId node(id, 0)" both give id.
    static const QRegularExpression madeNodeId(
        QStringLiteral("\\bUaNodeId\\s*(?:[A-Za-z_]\\w*\\s*)?[({]\\s*([A-Za-z_][\\w.]*)\\s*,\\s*0\\s*[)}]"));
    // Here the declared name alone is enough: any quint32 or uint whose name ends in Identifier is
    // tracked.
    static const QRegularExpression identifierNamed(
        QStringLiteral("\\b(?:quint32|uint)\\s+(\\w*Identifier)\\b"));
    for (const QRegularExpression* pattern : {&assigned, &initialised, &madeNodeId, &identifierNamed}) {
        QRegularExpressionMatchIterator it = pattern->globalMatch(code);
        while (it.hasNext()) {
            QString name = it.next().captured(1);
            // For a captured path such as entry.id only the last part is kept, and the rules then
            // look for id.
            name = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
            names.insert(name);
        }
    }
    return names;
}

// UaNodeId(68, 0), UaNodeId{35, 0}, const UaNodeId X(22u, 0), a ternary of two.
void Checker::checkConstructions(const QString& code, QList<Find>& finds) const
{
    // The optional word allows a variable name between type and bracket. Group 1 captures only the
    // opening bracket, because arguments() needs its position.
    static const QRegularExpression construction(
        QStringLiteral("\\bUaNodeId\\b\\s*(?:[A-Za-z_]\\w*\\s*)?([({])"));
    QRegularExpressionMatchIterator it = construction.globalMatch(code);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QList<Span> args = arguments(code, m.capturedStart(1));
        if (args.size() != 2)
            continue;
        // The namespace must be written as a plain 0 or 0u. A variable or another index leaves the
        // construction alone, as the number then need not be a standard one.
        const QString ns = code.mid(args[1].start, args[1].end - args[1].start).trimmed();
        if (ns != QLatin1String("0") && ns != QLatin1String("0u"))
            continue;
        // The whole first argument is searched, which is how both numbers of a ternary are found.
        literalsIn(code, args[0], QStringLiteral("namespace-0 NodeId made of a number"), finds);
    }
}

void Checker::checkStandardIdsCalls(const QString& code, QList<Find>& finds) const
{
    static const QRegularExpression call(QStringLiteral("\\bStandardIds::is\\s*(\\()"));
    QRegularExpressionMatchIterator it = call.globalMatch(code);
    while (it.hasNext()) {
        // The number is expected as the second of exactly two arguments; calls of another shape
        // are passed over.
        const QList<Span> args = arguments(code, it.next().capturedStart(1));
        if (args.size() == 2)
            literalsIn(code, args[1], QStringLiteral("StandardIds::is with a number"), finds);
    }
}

// Builds its two patterns anew for each source, since they contain the names tracked there. They
// cover the number on the right, as in "id == 84", and on the left, as in "84 ==
// node.numericIdentifier()".
void Checker::checkComparisons(const QString& code, const QSet<QString>& tracked, QList<Find>& finds) const
{
    QStringList subjects{QStringLiteral("numericIdentifier\\(\\)")};
    // The names are joined into one alternation. The look-ahead refuses a name followed by a
    // bracket, so a function that shares the name of a tracked variable is not taken for it.
    for (const QString& name : tracked)
        subjects.append(QStringLiteral("\\b") + QRegularExpression::escape(name) + QStringLiteral("\\b(?!\\s*\\()"));
    const QString subject = QStringLiteral("(?:") + subjects.join(QLatin1Char('|')) + QLatin1Char(')');
    const QRegularExpression after(subject + QStringLiteral("\\s*(?:==|!=|<=|>=|<|>)\\s*([0-9]+)[uU]?(?![\\w.])"));
    // Between operator and subject an access path such as "ref.nodeId()." may stand; it is matched
    // but not captured.
    const QRegularExpression before(QStringLiteral("(?<![\\w.])([0-9]+)[uU]?\\s*(?:==|!=|<=|>=)\\s*[\\w.>()-]*?")
                                    + subject);
    for (const QRegularExpression* pattern : {&after, &before}) {
        QRegularExpressionMatchIterator it = pattern->globalMatch(code);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            literalIfStandard(code, m.capturedStart(1), m.captured(1),
                              QStringLiteral("namespace-0 identifier compared with a number"), finds);
        }
    }
}

// Case labels of a switch over a namespace-0 identifier; nested switches over
// something else keep their own labels.
void Checker::checkSwitches(const QString& code, const QSet<QString>& tracked, QList<Find>& finds) const
{
    static const QRegularExpression switchStart(QStringLiteral("\\bswitch\\s*(\\()"));
    static const QRegularExpression caseLabel(QStringLiteral("\\bcase\\s+([0-9]+)[uU]?\\s*:"));
    QRegularExpressionMatchIterator it = switchStart.globalMatch(code);
    while (it.hasNext()) {
        const qsizetype open = it.next().capturedStart(1);
        const qsizetype afterCondition = closing(code, open);
        if (afterCondition < 0)
            continue;
        // Text between the brackets: afterCondition lies one past the closing one, hence minus 2
        // for the pair. For "(id)" at offset 0 it is 4, which gives two characters, "id".
        const QString condition = code.mid(open + 1, afterCondition - open - 2);
        // A call of numericIdentifier() may stand anywhere in the condition, whereas a tracked
        // name must make up the condition by itself or inside a single cast.
        bool overIdentifier = condition.contains(QLatin1String("numericIdentifier()"));
        // The tracked value itself, perhaps cast; not a member of it.
        for (auto name = tracked.cbegin(); !overIdentifier && name != tracked.cend(); ++name)
            overIdentifier = condition.contains(QRegularExpression(QStringLiteral("^\\s*(?:\\w+\\s*\\(\\s*)?")
                                                                   + QRegularExpression::escape(*name)
                                                                   + QStringLiteral("\\s*\\)?\\s*$")));
        if (!overIdentifier)
            continue;
        const qsizetype body = code.indexOf(QLatin1Char('{'), afterCondition);
        const qsizetype bodyEnd = body < 0 ? -1 : closing(code, body);
        if (bodyEnd < 0)
            continue;
        // A working copy of the body in which nested switches are blanked in place. Its length
        // must not change, since label offsets are mapped back to code below.
        QString own = code.mid(body + 1, bodyEnd - body - 2);
        // The iterator works on the text as it was when the search began, so blanking parts of own
        // does not disturb it. A nested switch over an identifier is not lost either, as the outer
        // loop visits it as a switch of its own.
        QRegularExpressionMatchIterator nested = switchStart.globalMatch(own);
        while (nested.hasNext()) {
            const qsizetype nestedOpen = nested.next().capturedStart(1);
            const qsizetype nestedCondition = closing(own, nestedOpen);
            const qsizetype nestedBody = nestedCondition < 0 ? -1 : own.indexOf(QLatin1Char('{'), nestedCondition);
            const qsizetype nestedEnd = nestedBody < 0 ? -1 : closing(own, nestedBody);
            if (nestedEnd > 0)
                for (qsizetype i = nestedBody; i < nestedEnd; ++i)
                    if (own.at(i) != QLatin1Char('\n'))
                        own[i] = QLatin1Char(' ');
        }
        QRegularExpressionMatchIterator cases = caseLabel.globalMatch(own);
        while (cases.hasNext()) {
            const QRegularExpressionMatch m = cases.next();
            // Offsets in own start right after the opening brace, so body + 1 leads back to the
            // whole code.
            literalIfStandard(code, body + 1 + m.capturedStart(1), m.captured(1),
                              QStringLiteral("case label of a switch over a NodeId's number"), finds);
        }
    }
}

// Finds functions whose body turns a numeric parameter into a namespace-0 NodeId and records the
// function name with the parameter position. A call is later matched by that bare name, so class
// and namespace play no part.
void Checker::collectHelpers(const Source& source)
{
    const QString& code = source.code;
    // A name, one pair of brackets with no brackets or braces inside, and then the opening brace
    // of a body. "if (x) {" has the same shape, which is why the keywords below are sorted out.
    static const QRegularExpression definition(
        QStringLiteral("\\b([A-Za-z_]\\w*)\\s*(\\()[^(){};]*\\)\\s*(?:const\\s*)?(?:noexcept\\s*)?\\{"));
    // Captures the parameter name and tolerates const, a reference and a default value. Parameters
    // of other types cannot carry a bare number in this sense and are skipped.
    static const QRegularExpression numericParameter(
        QStringLiteral("^\\s*(?:const\\s+)?(?:quint32|uint|unsigned|int|std::initializer_list<quint32>)\\s*&?\\s*(\\w+)"
                       "\\s*(?:=.*)?$"));
    static const QSet<QString> keywords{QStringLiteral("if"),    QStringLiteral("for"),   QStringLiteral("while"),
                                        QStringLiteral("switch"), QStringLiteral("catch"), QStringLiteral("return")};
    QRegularExpressionMatchIterator it = definition.globalMatch(code);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (keywords.contains(m.captured(1)))
            continue;
        const QList<Span> params = arguments(code, m.capturedStart(2));
        // The match ends with the opening brace, so its last character is where the body begins.
        const qsizetype body = m.capturedEnd(0) - 1;
        const qsizetype bodyEnd = closing(code, body);
        if (bodyEnd < 0)
            continue;
        const QString bodyText = code.mid(body, bodyEnd - body);
        for (int i = 0; i < params.size(); ++i) {
            const QRegularExpressionMatch p =
                numericParameter.match(code.mid(params[i].start, params[i].end - params[i].start));
            if (!p.hasMatch())
                continue;
            const QString name = QRegularExpression::escape(p.captured(1));
            // Either form marks the parameter: it goes straight into "UaNodeId(id, 0)" or it is
            // the last argument of StandardIds::is. The name is escaped and written into the
            // pattern, so these are built for each parameter.
            const QRegularExpression direct(QStringLiteral("\\bUaNodeId\\s*[({]\\s*") + name
                                            + QStringLiteral("\\s*,\\s*0\\s*[)}]|\\bStandardIds::is\\s*\\([^;]*,\\s*")
                                            + name + QStringLiteral("\\s*\\)"));
            // Covers a list parameter: with "for (quint32 id : ids)" the loop variable id is
            // captured, and the body is then searched for "UaNodeId(id, 0)". Only the first loop
            // over the parameter is considered.
            const QRegularExpression loop(QStringLiteral("\\bfor\\s*\\([^:;()]*\\b(\\w+)\\s*:\\s*") + name
                                          + QStringLiteral("\\s*\\)"));
            bool makesNodeId = bodyText.contains(direct);
            const QRegularExpressionMatch l = loop.match(bodyText);
            if (!makesNodeId && l.hasMatch())
                makesNodeId = bodyText.contains(QRegularExpression(QStringLiteral("\\bUaNodeId\\s*[({]\\s*")
                                                                   + QRegularExpression::escape(l.captured(1))
                                                                   + QStringLiteral("\\s*,\\s*0\\s*[)}]")));
            // The index i is the argument position that checkHelperCalls will look at. Overloads
            // can add the same pair again; repeated finds from that are merged in check().
            if (makesNodeId)
                m_helpers.append({m.captured(1), i});
        }
    }
}

// A literal passed where a helper makes it a namespace-0 NodeId, also inside
// a brace list, and a literal default of such a parameter.
void Checker::checkHelperCalls(const QString& code, QList<Find>& finds) const
{
    for (const Helper& helper : m_helpers) {
        // The look-behind leaves out names reached through a dot, an arrow or a scope, since those
        // may be members of something else with the same name.
        const QRegularExpression call(QStringLiteral("(?<![\\w.>:])") + QRegularExpression::escape(helper.name)
                                      + QStringLiteral("\\s*(\\()"));
        QRegularExpressionMatchIterator it = call.globalMatch(code);
        while (it.hasNext()) {
            const QList<Span> args = arguments(code, it.next().capturedStart(1));
            // The call relies on the default value here; that default is examined where the
            // function is declared.
            if (helper.parameter >= args.size())
                continue;
            // A copy, because its start may be moved past a declaration below.
            Span span = args[helper.parameter];
            const QString text = code.mid(span.start, span.end - span.start);
            // A parameter declaration with a default: only the default counts.
            static const QRegularExpression declared(QStringLiteral("^\\s*(?:const\\s+)?[\\w:<>]+\\s*&?\\s*\\w+\\s*=\\s*"));
            // Declarations match the call pattern too. In "quint32 id = 35" the match ends at 13,
            // so the span begins at 35. A declaration without a default holds no value and is
            // skipped.
            const QRegularExpressionMatch d = declared.match(text);
            if (d.hasMatch())
                span.start += d.capturedEnd(0);
            else if (text.contains(QRegularExpression(QStringLiteral("^\\s*(?:const\\s+)?[\\w:<>]+\\s*&?\\s+\\w+\\s*$"))))
                continue;
            literalsIn(code, span, QStringLiteral("number passed to %1, which makes it a NodeId").arg(helper.name), finds);
        }
    }
}

// for (quint32 id : {24u, 23u}) ... UaNodeId(id, 0)
void Checker::checkLoopLists(const QString& code, QList<Find>& finds) const
{
    // Group 1 is the loop variable and group 2 the opening brace of the list written in the loop
    // header.
    static const QRegularExpression loop(
        QStringLiteral("\\bfor\\s*\\(\\s*(?:const\\s+)?[\\w:]+\\s*&?\\s*(\\w+)\\s*:\\s*(\\{)"));
    QRegularExpressionMatchIterator it = loop.globalMatch(code);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString name = QRegularExpression::escape(m.captured(1));
        const QRegularExpression used(QStringLiteral("\\bUaNodeId\\s*[({]\\s*") + name
                                      + QStringLiteral("\\s*,\\s*0\\s*[)}]"));
        // The search begins after the opening brace of the list, so an earlier use of the same
        // variable name does not count.
        bool makesNodeId = code.indexOf(used, m.capturedEnd(0)) >= 0;
        // Passing the variable on to a known helper counts as well, but only for helpers with
        // parameter 0, as the pattern expects the name directly after the opening bracket.
        for (auto h = m_helpers.cbegin(); !makesNodeId && h != m_helpers.cend(); ++h)
            makesNodeId = h->parameter == 0
                          && code.indexOf(QRegularExpression(QStringLiteral("(?<![\\w.>:])") + QRegularExpression::escape(h->name)
                                                             + QStringLiteral("\\s*\\(\\s*") + name + QStringLiteral("\\s*[,)]")),
                                          m.capturedEnd(0))
                                 >= 0;
        if (!makesNodeId)
            continue;
        const qsizetype open = m.capturedStart(2);
        const qsizetype end = closing(code, open);
        // The span leaves out the outer braces. In "{24u, 23u}" both numbers are then tested
        // against the list one by one.
        if (end > 0)
            literalsIn(code, {open + 1, end - 1}, QStringLiteral("list of numbers that become NodeIds"), finds);
    }
}

// A local constant for a standard node; inside namespace StandardNodeIds (the
// names header) a constant must say what the list says.
void Checker::checkConstants(const QString& code, QList<Find>& finds) const
{
    // Only a single decimal number followed by a semicolon fits, so constants computed from an
    // expression are not considered.
    static const QRegularExpression constant(QStringLiteral(
        "\\b(?:constexpr|const)\\s+(?:quint32|uint|unsigned|int|qint32)\\s+(\\w+)\\s*=\\s*([0-9]+)[uU]?\\s*;"));
    static const QRegularExpression namesBlock(QStringLiteral("\\bnamespace\\s+StandardNodeIds\\s*(\\{)"));
    QList<Span> blocks;
    QRegularExpressionMatchIterator b = namesBlock.globalMatch(code);
    while (b.hasNext()) {
        const qsizetype open = b.next().capturedStart(1);
        // If the block is never closed, the end is -1; no constant can lie inside such a span, and
        // all are then judged as local ones.
        blocks.append({open, closing(code, open)});
    }
    QRegularExpressionMatchIterator it = constant.globalMatch(code);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1);
        const quint32 number = m.captured(2).toUInt();
        bool inNames = false;
        for (const Span& block : blocks)
            inNames = inNames || (m.capturedStart(0) > block.start && m.capturedStart(0) < block.end);
        if (inNames) {
            // value() also answers 0 for an unknown name, so the contains() test is needed to
            // catch an unknown name with the number 0. With HasChild listed as 34, "HasChild = 34"
            // passes and "HasChild = 35" is a find.
            if (m_list.numberOf.value(name, 0) != number || !m_list.numberOf.contains(name))
                finds.append({lineAt(code, m.capturedStart(0)), QStringLiteral("name that the list does not give this number"),
                              number});
            // Constants in the names block are meant to hold these numbers, so the rule for local
            // constants must not see them.
            continue;
        }
        if (!m_list.nameOf.contains(number))
            continue;
        // Reduces the name to what the list might call it: kHasChildId becomes HasChild and is
        // looked up as haschild. The k goes only before a capital letter, so a name like kind
        // stays whole.
        QString bare = name;
        if (bare.startsWith(QLatin1Char('k')) && bare.size() > 1 && bare.at(1).isUpper())
            bare.remove(0, 1);
        // Taken from the full name, before Id is cut off. Such an ending is enough for a find with
        // any standard number; other names must match the list, so a timeout that happens to equal
        // a standard number is left alone.
        const bool namedId = name.endsWith(QLatin1String("Id")) || name.endsWith(QLatin1String("Identifier"));
        if (bare.endsWith(QLatin1String("Id")))
            bare.chop(2);
        if (namedId || m_list.numbersOfLower.values(bare.toLower()).contains(number))
            finds.append({lineAt(code, m.capturedStart(2)), QStringLiteral("local constant for a standard node"), number});
    }
}

// Keys of a table keyed by NodeId numbers, and a number beside the list's
// own name for it ({"OpcUaId_HasChild", 34}).
void Checker::checkTables(const QString& code, const QString& withStrings, QList<Find>& finds) const
{
    // Matches up to the first brace of the initialiser within the same statement, for maps whose
    // key type is quint32.
    static const QRegularExpression table(
        QStringLiteral("\\b(?:QHash|QMap|std::map|std::unordered_map)\\s*<\\s*quint32\\s*,[^;{]*?(\\{)"));
    QRegularExpressionMatchIterator it = table.globalMatch(code);
    while (it.hasNext()) {
        const qsizetype open = it.next().capturedStart(1);
        const qsizetype end = closing(code, open);
        if (end < 0)
            continue;
        static const QRegularExpression row(QStringLiteral("\\{\\s*([0-9]+)[uU]?\\s*,"));
        // Searches only the text between the outer braces, hence end - open - 2 characters. The
        // row pattern takes the first number after each inner brace, which is the key; numbers
        // among the values are not touched unless they open a brace of their own.
        QRegularExpressionMatchIterator rows = row.globalMatch(code.mid(open + 1, end - open - 2));
        while (rows.hasNext()) {
            const QRegularExpressionMatch r = rows.next();
            literalIfStandard(code, open + 1 + r.capturedStart(1), r.captured(1),
                              QStringLiteral("key of a table of NodeId numbers"), finds);
        }
    }
    // Needs withStrings, because the name stands inside a string literal that is blank in code.
    // Everything up to the last underscore is treated as a prefix, so OpcUaId_HasChild is looked
    // up as HasChild.
    static const QRegularExpression namedRow(
        QStringLiteral("\\{\\s*(?:QStringLiteral\\(|QLatin1String\\()?\"(?:\\w*_)?([A-Za-z]\\w*)\"\\)?\\s*,\\s*([0-9]+)[uU]?\\s*\\}"));
    QRegularExpressionMatchIterator named = namedRow.globalMatch(withStrings);
    while (named.hasNext()) {
        const QRegularExpressionMatch m = named.next();
        const quint32 number = m.captured(2).toUInt();
        // Name and number must agree with the list. A number that merely stands beside some other
        // text is no find.
        if (m_list.numberOf.contains(m.captured(1)) && m_list.numberOf.value(m.captured(1)) == number)
            finds.append({lineAt(code, m.capturedStart(2)), QStringLiteral("number beside the name it stands for"), number});
    }
}

// "i=84", "ns=0;i=84" in a string literal.
void Checker::checkTexts(const QString& withStrings, QList<Find>& finds) const
{
    // A literal is whatever lies between two quotes on one line; text outside quotes is never
    // searched for the short form.
    static const QRegularExpression literal(QStringLiteral("\"[^\"\\n]*\""));
    // The look-behind refuses "i=" right after a semicolon. Without it, the tail of a longer form
    // with another namespace could be read as a namespace-0 text.
    static const QRegularExpression shortForm(QStringLiteral("(?<![\\w=;])(?:ns=([0-9]+);)?i=([0-9]+)(?![0-9])"));
    QRegularExpressionMatchIterator it = literal.globalMatch(withStrings);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QRegularExpressionMatchIterator forms = shortForm.globalMatch(m.captured(0));
        while (forms.hasNext()) {
            const QRegularExpressionMatch f = forms.next();
            // A missing "ns=" part means namespace 0. So "i=84" and "ns=0;i=84" go on to the list,
            // while "ns=2;i=84" is skipped.
            if (f.hasCaptured(1) && f.captured(1).toUInt() != 0)
                continue;
            literalIfStandard(withStrings, m.capturedStart(0) + f.capturedStart(2), f.captured(2),
                              QStringLiteral("NodeId text of a standard node"), finds);
        }
    }
}

// Runs each rule over one source and returns the finds in line order. The helpers must have been
// collected from all sources by then, since checkHelperCalls and checkLoopLists depend on them.
QList<Find> Checker::check(const Source& source) const
{
    QList<Find> finds;
    const QSet<QString> tracked = trackedNames(source.code);
    checkConstructions(source.code, finds);
    checkStandardIdsCalls(source.code, finds);
    checkComparisons(source.code, tracked, finds);
    checkSwitches(source.code, tracked, finds);
    checkHelperCalls(source.code, finds);
    checkLoopLists(source.code, finds);
    checkConstants(source.code, finds);
    checkTables(source.code, source.withStrings, finds);
    checkTexts(source.withStrings, finds);
    // Sorting by line and then by number puts equal finds next to each other, which std::unique
    // needs, as it compares neighbours only.
    std::sort(finds.begin(), finds.end(), [](const Find& a, const Find& b) {
        return a.line != b.line ? a.line < b.line : a.number < b.number;
    });
    // Two rules may see one literal.
    finds.erase(std::unique(finds.begin(), finds.end(),
                            [](const Find& a, const Find& b) { return a.line == b.line && a.number == b.number; }),
                finds.end());
    return finds;
}

// Used for files met while walking a folder; a file named on the command line is taken whatever
// its ending.
bool isSource(const QString& path)
{
    return path.endsWith(QLatin1String(".cpp")) || path.endsWith(QLatin1String(".h"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    QTextStream out(stdout);
    // At least the list and one more argument are required.
    if (args.size() < 2) {
        err << "Usage: quorvelle-nodeid-check <NodeIds.csv> [--exclude <folder>]... <file or folder>...\n";
        return 2;
    }
    StandardList list;
    // takeFirst removes the list's path, so the loop below sees only options and paths.
    if (!readList(args.takeFirst(), list)) {
        err << "The NodeIds list cannot be read\n";
        return 2;
    }
    QStringList excluded;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--exclude") && i + 1 < args.size()) {
            // The added slash keeps the comparison to whole folder names: excluding src/gen does
            // not also exclude src/generated. The ++i consumes the folder so that it is not read
            // as a path to check.
            excluded.append(QDir::cleanPath(QFileInfo(args.at(++i)).absoluteFilePath()) + QLatin1Char('/'));
            continue;
        }
        const QFileInfo info(args.at(i));
        if (info.isDir()) {
            QDirIterator walk(info.filePath(), QDir::Files, QDirIterator::Subdirectories);
            while (walk.hasNext()) {
                const QString path = walk.next();
                if (isSource(path))
                    files.append(path);
            }
        } else {
            // A path that does not exist ends up here too and makes the reading below fail with
            // answer 2.
            files.append(info.filePath());
        }
    }
    // Runs after all arguments are read, so --exclude works in any position and also for files
    // named directly. Both sides are made absolute, because the collected paths may be relative.
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const QString& path) {
                                   const QString absolute = QFileInfo(path).absoluteFilePath();
                                   return std::any_of(excluded.cbegin(), excluded.cend(), [&](const QString& folder) {
                                       return absolute.startsWith(folder);
                                   });
                               }),
                files.end());
    // A folder walk promises no order; sorting keeps the output the same from run to run.
    std::sort(files.begin(), files.end());

    // All sources stay in memory because two passes go over them. An unreadable file ends the run
    // here, before any find is printed.
    QList<Source> sources;
    for (const QString& path : files) {
        bool ok = false;
        sources.append(readSource(path, &ok));
        if (!ok) {
            err << path << ": cannot be read\n";
            return 2;
        }
    }
    // Two separate loops on purpose: checking a file right after collecting from it would miss
    // calls to helpers defined in files later in the order.
    Checker checker(list);
    for (const Source& source : sources)
        checker.collectHelpers(source);
    int count = 0;
    for (const Source& source : sources) {
        for (const Find& find : checker.check(source)) {
            // For a find from the names block the number may be absent from the list; the name
            // printed after it is then empty.
            out << source.path << ':' << find.line << ": " << find.what << " (" << find.number << ' '
                << list.nameOf.value(find.number) << ")\n";
            ++count;
        }
    }
    // Finds go to the standard output and this summary to the error output, so the list of finds
    // can be piped on without it.
    if (count > 0) {
        err << count << " bare standard NodeId(s): name them from core/values/standardnodeids.h\n";
        return 1;
    }
    return 0;
}
