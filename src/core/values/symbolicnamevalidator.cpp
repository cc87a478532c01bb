/*
 * Tests a text against an ASCII identifier pattern and a sorted keyword list, and rewrites texts
 * that don't fit. check() stops at the first rule that is broken, while makeValid() applies a
 * chain of replacements whose order matters. Both rely on patterns and a list that are set up in
 * the constructor and not changed afterwards, so one const instance can be shared.
 */
#include "core/values/symbolicnamevalidator.h"

#include <algorithm>

SymbolicNameValidator::SymbolicNameValidator()
    : m_identifier(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z][A-Za-z0-9_]*")),
                   QRegularExpression::UseUnicodePropertiesOption)
    , m_invalidCharacter(QStringLiteral("[^A-Za-z0-9_]"), QRegularExpression::UseUnicodePropertiesOption)
    // Spelled out rather than "\W": a word character is a letter, a number, a
    // mark or "_", whatever the PCRE version counts as \w.
    , m_nonWordCharacter(QStringLiteral("[^\\p{L}\\p{N}\\p{M}_]"), QRegularExpression::UseUnicodePropertiesOption)
    , m_reservedWords({
          // C++ keywords, alternative operator tokens included, and C# words.
          "abstract", "alignas", "alignof", "and", "and_eq", "as", "asm", "auto", "base", "bitand",
          "bitor", "bool", "break", "byte", "case", "catch", "char", "char16_t", "char32_t", "class",
          "compl", "const", "const_cast", "constexpr", "continue", "decimal", "decltype", "default",
          "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern",
          "false", "final", "finally", "float", "for", "foreach", "friend", "goto", "if", "implicit",
          "in", "inline", "int", "interface", "internal", "lock", "long", "mutable", "namespace", "new",
          "noexcept", "not", "not_eq", "null", "nullptr", "object", "operator", "or", "or_eq", "out",
          "override", "params", "private", "protected", "public", "readonly", "ref", "register",
          "reinterpret_cast", "return", "sealed", "short", "signed", "sizeof", "static",
          "static_assert", "static_cast", "string", "struct", "super", "switch", "template", "this",
          "thread_local", "throw", "true", "try", "typedef", "typeid", "typename", "typeof", "uint",
          "ulong", "unchecked", "union", "unsigned", "ushort", "using", "virtual", "void", "volatile",
          "wchar_t", "while", "xor", "xor_eq",
      })
{
    // isReservedWord() does a binary search, which needs this order. Because of the sort, a new
    // word may go anywhere in the list above.
    std::sort(m_reservedWords.begin(), m_reservedWords.end());
}

const SymbolicNameValidator& SymbolicNameValidator::instance()
{
    static const SymbolicNameValidator validator;
    return validator;
}

bool SymbolicNameValidator::isReservedWord(const QString& name) const
{
    return std::binary_search(m_reservedWords.cbegin(), m_reservedWords.cend(), name);
}

int SymbolicNameValidator::check(const QString& name) const
{
    // The pattern would reject an empty text too, so it is tested first to get its own result.
    // "1a" and "a b" fail the pattern, while "class" passes it and is caught by the word list.
    if (name.isEmpty())
        return Empty;
    if (!m_identifier.match(name).hasMatch())
        return NotAnIdentifier;
    if (isReservedWord(name))
        return ReservedWord;
    return Valid;
}

QString SymbolicNameValidator::makeValid(const QString& name) const
{
    QString result = name;
    // "<Name>" becomes "Name"; "<>" becomes empty and stays so through the steps below.
    if (result.startsWith(QLatin1Char('<')) && result.endsWith(QLatin1Char('>')))
        result = result.size() > 1 ? result.mid(1, result.size() - 2) : QString();
    if (!result.isEmpty()) {
        // Whole code point, so that letters outside the basic plane count too.
        const char32_t first = result.at(0).isHighSurrogate() && result.size() > 1
            ? QChar::surrogateToUcs4(result.at(0), result.at(1))
            : result.at(0).unicode();
        // The pattern wants a letter first, so "3rd" becomes "S3rd" and "_x" becomes "S_x".
        if (QChar::isDigit(first) || !QChar::isLetter(first))
            result.prepend(QLatin1Char('S'));
    }
    // Letters of every script survive this pass, which leaves the umlauts for the table below.
    result.replace(m_nonWordCharacter, QStringLiteral("_"));
    static const struct
    {
        const char16_t* from;
        const char* to;
    } umlauts[] = {
        {u"Ä", "Ae"}, {u"Ö", "Oe"}, {u"Ü", "Ue"}, {u"ä", "ae"}, {u"ö", "oe"}, {u"ü", "ue"}, {u"ß", "ss"},
    };
    // Must come before the ASCII-only replacement, which would turn each umlaut into "_". "Maß-1"
    // is "Maß_1" by now and becomes "Mass_1" here.
    for (const auto& umlaut : umlauts)
        result.replace(QString::fromUtf16(umlaut.from), QLatin1String(umlaut.to));
    result.replace(m_invalidCharacter, QStringLiteral("_"));
    // The listed words are all lowercase and the comparison is exact, so "class" becomes "Class"
    // and is no longer reserved.
    if (isReservedWord(name))
        result[0] = result.at(0).toUpper();
    return result;
}
