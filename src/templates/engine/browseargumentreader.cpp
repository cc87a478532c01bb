#include "templates/engine/browseargumentreader.h"

#include "templates/engine/datamodelinterface.h"
#include "templates/engine/templateprocessor.h"
#include "templates/engine/templatestatements.h"

namespace {

QString plainText(const QString& text)
{
    if (text.size() > 1 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

UaNodeId nodeIdArgument(TemplateProcessor* processor, const TemplateToken& token)
{
    return UaNodeId::fromShortString(processor->argumentValue(tokenText(token)));
}

bool flagArgument(TemplateProcessor* processor, const TemplateToken& token)
{
    if (token.kind == TemplateToken::Boolean || token.kind == TemplateToken::Number)
        return token.number != 0;
    const QString value = processor->argumentValue(token.text);
    return value == QLatin1String("true") || value == QLatin1String("1");
}

bool asksForStart(TemplateProcessor* processor, const TemplateToken& token)
{
    if (token.kind != TemplateToken::Name)
        return false;
    const QString text = plainText(token.text);
    return text == QLatin1String("includeStartingNode") || text == QLatin1String("include")
           || processor->argumentValue(token.text) == QLatin1String("include");
}

} // namespace

BrowseRecordList BrowseArgumentReader::browse(TemplateProcessor* processor, DataModelInterface* dataModel,
                                              TemplateTokens tokens)
{
    return read(processor, dataModel, std::move(tokens), false);
}

BrowseRecordList BrowseArgumentReader::browseFlat(TemplateProcessor* processor, DataModelInterface* dataModel,
                                                  TemplateTokens tokens)
{
    return read(processor, dataModel, std::move(tokens), true);
}

BrowseRecordList BrowseArgumentReader::read(TemplateProcessor* processor, DataModelInterface* dataModel,
                                            TemplateTokens tokens, bool flat)
{
    if (!dataModel)
        return {};
    processor->expandLoopNames(tokens);
    if (!flat && tokens.size() == 2) {
        const QString listName = tokens.at(1).kind == TemplateToken::Name ? plainText(tokens.at(1).text)
                                                                         : tokenText(tokens.at(1));
        return dataModel->list(nodeIdArgument(processor, tokens.at(0)), listName);
    }
    if (tokens.size() < 5)
        return {};
    const UaNodeId start = nodeIdArgument(processor, tokens.at(0));
    const UaNodeId referenceType = nodeIdArgument(processor, tokens.at(1));
    QString mode = flat ? QStringLiteral("flat") : plainText(tokenText(tokens.at(2)));
    const bool includeSubtypes = flagArgument(processor, tokens.at(3));
    bool maskRead = false;
    int mask = tokens.at(4).kind == TemplateToken::Number
                   ? int(tokens.at(4).number)
                   : processor->argumentValue(tokenText(tokens.at(4))).toInt(&maskRead, 10);
    if (mask == 0)
        mask = allNodeClasses;
    if (tokens.size() > 5 && asksForStart(processor, tokens.at(5)))
        mode += QStringLiteral("Include");
    return dataModel->browse(start, mode, referenceType, includeSubtypes, mask);
}
