#pragma once

#include "templates/engine/templatetoken.h"

// Splits the text of one statement (between "[%" and "%]") into tokens.
class TemplateLexer
{
public:
    // False in `ok` for an unclosed double quote or a lone "=", "&" or "|";
    // the tokens read so far are answered.
    static TemplateTokens tokenize(const QString& statement, bool* ok = nullptr);

    // The keyword code of a word, or -1.
    static int keywordCode(const QString& word);
};
