#pragma once

#include <QList>
#include <QString>

// One token of a template statement. Names keep their text (a quoted literal
// with its double quotes); numbers, keywords, operators, booleans and
// parentheses keep their value in `number`.
struct TemplateToken
{
    enum Kind { Name = 1, Number = 2, Keyword = 3, Operator = 4, Boolean = 5, Parenthesis = 6 };

    int kind = Name;
    QString text;
    qint64 number = 0;

    bool isKeyword(int code) const { return kind == Keyword && number == code; }
    bool isOperator(int code) const { return kind == Operator && number == code; }

    static TemplateToken name(const QString& text) { return {Name, text, 0}; }
    static TemplateToken numberToken(qint64 value) { return {Number, QString(), value}; }
    static TemplateToken keyword(int code) { return {Keyword, QString(), code}; }
    static TemplateToken operatorToken(int code) { return {Operator, QString(), code}; }
};

using TemplateTokens = QList<TemplateToken>;

// A token read as text: a name's text, a number in decimal, else nothing.
inline QString tokenText(const TemplateToken& token)
{
    if (token.kind == TemplateToken::Name)
        return token.text;
    if (token.kind == TemplateToken::Number)
        return QString::number(token.number);
    return QString();
}

// Keyword codes of the template language.
namespace TemplateKeyword {
enum : int {
    Get = 0,
    Foreach = 1,
    For = 2,
    In = 3,
    End = 4,
    If = 6,
    Unless = 7,
    ElseIf = 8,
    Else = 9,
    OutputName = 10,
    Remove = 11,
    RemoveLast = 12,
    RemovePrefix = 13,
    Filter = 14,
    Counter = 15,
    Set = 16,
    Function = 17,
    SetInt = 18,
    SetNewGuid = 19,
    GetInt = 20,
    Inc = 21,
    Process = 22,
    Append = 23,
    Replace = 24,
    SetBrowseList = 25,
    Browse = 26,
    BrowseFlat = 27,
    MapInsert = 28,
    ListInsert = 29,
    Switch = 30,
    Case = 31,
    Default = 32,
    Comment = 33,
    SetObjectsList = 34,
    SetArgumentList = 35,
    SetArrayDimensionsList = 36,
    ClearArrayDimensionsList = 37,
    SetLocalizedTextList = 38,
    ClearLocalizedTextList = 39,
    SetEnumValueList = 40,
    ClearEnumValueList = 41,
    SetEnumList = 42,
    ClearEnumList = 43,
    Define = 44,
    Import = 45,
    DoNotOverwrite = 46,
    ClearArgumentList = 47,
    ClearExtensionObjectsList = 48,
    ClearBrowseList = 49,
    ClearMap = 50,
    ClearList = 51,
    SetFieldList = 52,
    SetFullFieldList = 53,
    ClearFieldList = 54,
    SetValue = 55,
    CreateDir = 56,
};
}

// Operator codes; 18 marks a condition leaf.
namespace TemplateOperator {
enum : int {
    Equal = 0,
    NotEqual = 1,
    Less = 2,
    LessOrEqual = 3,
    Greater = 4,
    GreaterOrEqual = 5,
    And = 6,
    Or = 7,
    Not = 8,
    Xor = 9,
    EndsWith = 10,
    StartsWith = 11,
    Contains = 12,
    Plus = 13,
    Minus = 14,
    Times = 15,
    Divide = 16,
    Modulo = 17,
    Leaf = 18,
};
}
