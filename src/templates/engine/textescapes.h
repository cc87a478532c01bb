#pragma once

#include <QString>

class NodeAccessInfo;

// Text forms that generated code needs: escapes for C string literals and
// comments, and the case modifiers of the template language.

// The UTF-8 bytes of 128 and above as a backslash and three octal digits.
QString escapeNonAsciiOctal(const QString& text);
// Backslashes doubled, then the octal escape, then double quotes escaped and
// every line break (CR LF, CR, LF) written as \n.
QString escapeForCString(const QString& text);
// Every double quote preceded by a backslash.
QString escapeQuotes(const QString& text);
// Every line break (CR LF, lone CR, lone LF) as a backslash and "n".
QString escapeLineBreaks(const QString& text);
// Every "*/" as "* /", so the text can stand in a block comment.
QString escapeCommentEnd(const QString& text);

// "upper"/"toupper", "lower"/"tolower", "firstupper", "firstlower" and
// "decamelcase"; any other name leaves the text as it is.
QString applyTextModifier(const QString& text, const QString& modifier);

// The access rights of generated code: the masks of the first user
// permission, the first group permission and all others, each as 0x and four
// hexadecimal digits, joined by ", ".
QString nodeAccessFlagExpression(const NodeAccessInfo& info);
