/*
 * Turns the text of one statement into typed tokens in a single pass from left to right.
 * Characters gather in a word until a separator or an operator character ends it; the finished
 * word is then looked up in two fixed tables and tried as a boolean and a number before it counts
 * as a name. Quoted stretches are copied whole, so nothing inside them splits a word. Malformed
 * text clears a validity flag but does not discard the tokens found, so a caller that cares must
 * ask for that flag.
 */
#include "templates/engine/templatelexer.h"

#include <QHash>

namespace {

// The lookup is case-sensitive, so "get" is an ordinary name. Two spellings may share a code, as
// PROCESS and INCLUDE do, and later stages cannot tell them apart.
const QHash<QString, int>& keywords()
{
    using namespace TemplateKeyword;
    static const QHash<QString, int> table{
        {QStringLiteral("GET"), Get},
        {QStringLiteral("FOREACH"), Foreach},
        {QStringLiteral("FOR"), For},
        {QStringLiteral("IN"), In},
        {QStringLiteral("END"), End},
        {QStringLiteral("IF"), If},
        {QStringLiteral("UNLESS"), Unless},
        {QStringLiteral("ELSEIF"), ElseIf},
        {QStringLiteral("ELSE"), Else},
        {QStringLiteral("OUTPUTNAME"), OutputName},
        {QStringLiteral("REMOVE"), Remove},
        {QStringLiteral("REMOVELAST"), RemoveLast},
        {QStringLiteral("REMOVEPREFIX"), RemovePrefix},
        {QStringLiteral("FILTER"), Filter},
        {QStringLiteral("COUNTER"), Counter},
        {QStringLiteral("SET"), Set},
        {QStringLiteral("FUNCTION"), Function},
        {QStringLiteral("SETINT"), SetInt},
        {QStringLiteral("SETNEWGUID"), SetNewGuid},
        {QStringLiteral("GETINT"), GetInt},
        {QStringLiteral("INC"), Inc},
        {QStringLiteral("PROCESS"), Process},
        {QStringLiteral("INCLUDE"), Process},
        {QStringLiteral("APPEND"), Append},
        {QStringLiteral("REPLACE"), Replace},
        {QStringLiteral("SETBROWSELIST"), SetBrowseList},
        {QStringLiteral("BROWSE"), Browse},
        {QStringLiteral("BROWSEFLAT"), BrowseFlat},
        {QStringLiteral("MAPINSERT"), MapInsert},
        {QStringLiteral("LISTINSERT"), ListInsert},
        {QStringLiteral("SWITCH"), Switch},
        {QStringLiteral("CASE"), Case},
        {QStringLiteral("DEFAULT"), Default},
        {QStringLiteral("#"), Comment},
        {QStringLiteral("SETOBJECTSLIST"), SetObjectsList},
        {QStringLiteral("SETEXTENSIONOBJECTSLIST"), SetObjectsList},
        {QStringLiteral("SETARGUMENTLIST"), SetArgumentList},
        {QStringLiteral("SETARRAYDIMENSIONSLIST"), SetArrayDimensionsList},
        {QStringLiteral("CLEARARRAYDIMENSIONSLIST"), ClearArrayDimensionsList},
        {QStringLiteral("SETLOCALIZEDTEXTLIST"), SetLocalizedTextList},
        {QStringLiteral("CLEARLOCALIEDTEXTLIST"), ClearLocalizedTextList},
        {QStringLiteral("SETENUMVALUELIST"), SetEnumValueList},
        {QStringLiteral("CLEARENUMVALUELIST"), ClearEnumValueList},
        {QStringLiteral("SETENUMLIST"), SetEnumList},
        {QStringLiteral("CLEARENUMLIST"), ClearEnumList},
        {QStringLiteral("DEFINE"), Define},
        {QStringLiteral("IMPORT"), Import},
        {QStringLiteral("DONOTOVERWRITE"), DoNotOverwrite},
        {QStringLiteral("CLEARARGUMENTLIST"), ClearArgumentList},
        {QStringLiteral("CLEAREXTENSIONOBJECTSLIST"), ClearExtensionObjectsList},
        {QStringLiteral("CLEARBROWSELIST"), ClearBrowseList},
        {QStringLiteral("CLEARMAP"), ClearMap},
        {QStringLiteral("CLEARLIST"), ClearList},
        {QStringLiteral("SETFIELDLIST"), SetFieldList},
        {QStringLiteral("SETFULLFIELDLIST"), SetFullFieldList},
        {QStringLiteral("CLEARFIELDLIST"), ClearFieldList},
        {QStringLiteral("SETVALUE"), SetValue},
        {QStringLiteral("CREATEDIR"), CreateDir},
    };
    return table;
}

// These operators are spelled with letters, so they are recognized as whole words and need a
// separator, an operator character or the end of the text around them: "a MOD b" has an operator,
// "aMODb" is one name.
const QHash<QString, int>& operatorWords()
{
    using namespace TemplateOperator;
    static const QHash<QString, int> table{
        {QStringLiteral("XOR"), Xor},
        {QStringLiteral("ENDSWITH"), EndsWith},
        {QStringLiteral("STARTSWITH"), StartsWith},
        {QStringLiteral("CONTAINS"), Contains},
        {QStringLiteral("MOD"), Modulo},
    };
    return table;
}

bool isSeparator(QChar c)
{
    // Commas, dots and colons are not listed, so "v.0" and "2,3" each stay one word. The percent
    // sign splits words just as a blank does.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QLatin1Char('%');
}

// This set and the switch in tokenize() must agree. A character added here alone would end the
// word and then vanish in the default branch; one added only there would be taken as part of a
// word.
bool isOperatorCharacter(QChar c)
{
    switch (c.unicode()) {
    case '!':
    case '<':
    case '>':
    case '&':
    case '=':
    case '|':
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '/':
        return true;
    default:
        return false;
    }
}

TemplateToken wordToken(const QString& word)
{
    // A word that opens with a quote skips all lookups, so "GET" in quotes stays a name and can be
    // used as plain text. Its quotes remain in the token.
    if (!word.startsWith(QLatin1Char('"'))) {
        const auto keyword = keywords().constFind(word);
        if (keyword != keywords().constEnd())
            return TemplateToken::keyword(keyword.value());
        const auto op = operatorWords().constFind(word);
        if (op != operatorWords().constEnd())
            return TemplateToken::operatorToken(op.value());
        if (word == QLatin1String("true"))
            return {TemplateToken::Boolean, QString(), 1};
        if (word == QLatin1String("false"))
            return {TemplateToken::Boolean, QString(), 0};
        bool isNumber = false;
        // The range is that of int: 2147483647 becomes a number, 2147483648 a name. A sign never
        // gets here, since plus and minus end a word.
        const int number = word.toInt(&isNumber, 10);
        if (isNumber)
            return TemplateToken::numberToken(number);
    }
    return TemplateToken::name(word);
}

} // namespace

int TemplateLexer::keywordCode(const QString& word)
{
    // Word operators live in the other table, so "MOD" answers -1 here.
    return keywords().value(word, -1);
}

TemplateTokens TemplateLexer::tokenize(const QString& statement, bool* ok)
{
    using namespace TemplateOperator;
    TemplateTokens tokens;
    bool valid = true;
    QString word;
    bool inWord = false;
    // Testing the flag makes repeated calls harmless: several blanks in a row, or a blank before
    // an operator, add no empty token.
    auto flush = [&]() {
        if (inWord)
            tokens.append(wordToken(word));
        word.clear();
        inWord = false;
    };

    const qsizetype length = statement.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = statement.at(i);
        if (c == QLatin1Char('"')) {
            const qsizetype close = statement.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0) {
                // The rest of the statement, opening quote included, joins the current word, and
                // the flush after the loop still turns it into a token.
                valid = false;
                word += statement.mid(i);
                inWord = true;
                break;
            }
            // The stretch is added to the word already begun, so list."a b" is a single name.
            // There is no escape for a quote inside quotes. The loop's own step then moves past
            // the closing one.
            word += QStringView(statement).mid(i, close - i + 1);
            inWord = true;
            i = close;
            continue;
        }
        if (isSeparator(c)) {
            flush();
            continue;
        }
        if (!isOperatorCharacter(c)) {
            word += c;
            inWord = true;
            continue;
        }
        // The word before the operator must be stored first, or "a==b" would put the operator
        // ahead of a.
        flush();
        // At the end of the text this is a null character, which matches no second operator
        // character, so a final "<" is read as Less.
        const QChar next = i + 1 < length ? statement.at(i + 1) : QChar();
        auto two = [&](int code) {
            tokens.append(TemplateToken::operatorToken(code));
            // Skips the second character, which the loop would otherwise read as an operator of
            // its own.
            ++i;
        };
        switch (c.unicode()) {
        // A lone "=" adds no token; it marks the statement invalid and the scan goes on. The same
        // holds for "&" and "|".
        case '=':
            if (next == QLatin1Char('='))
                two(Equal);
            else
                valid = false;
            break;
        case '!':
            if (next == QLatin1Char('='))
                two(NotEqual);
            else
                tokens.append(TemplateToken::operatorToken(Not));
            break;
        case '<':
            if (next == QLatin1Char('='))
                two(LessOrEqual);
            else
                tokens.append(TemplateToken::operatorToken(Less));
            break;
        case '>':
            if (next == QLatin1Char('='))
                two(GreaterOrEqual);
            else
                tokens.append(TemplateToken::operatorToken(Greater));
            break;
        case '&':
            if (next == QLatin1Char('&'))
                two(And);
            else
                valid = false;
            break;
        case '|':
            if (next == QLatin1Char('|'))
                two(Or);
            else
                valid = false;
            break;
        case '(':
            // Both parentheses share one kind, and the number tells them apart: 0 opens, 1 closes.
            tokens.append({TemplateToken::Parenthesis, QString(), 0});
            break;
        case ')':
            tokens.append({TemplateToken::Parenthesis, QString(), 1});
            break;
        case '*':
            tokens.append(TemplateToken::operatorToken(Times));
            break;
        case '+':
            tokens.append(TemplateToken::operatorToken(Plus));
            break;
        case '-':
            tokens.append(TemplateToken::operatorToken(Minus));
            break;
        case '/':
            tokens.append(TemplateToken::operatorToken(Divide));
            break;
        default:
            break;
        }
    }
    // The last word usually has no separator behind it and would be lost without this.
    flush();
    if (ok)
        *ok = valid;
    return tokens;
}
