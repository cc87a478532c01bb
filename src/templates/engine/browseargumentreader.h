#pragma once

#include "templates/engine/browserecord.h"
#include "templates/engine/templatetoken.h"

class DataModelInterface;
class TemplateProcessor;

// Reads the tokens after BROWSE or BROWSEFLAT and asks the data model:
// "node listName" for a named list, "start referenceType direction
// includeSubtypes mask [include]" for a browse. A mask of 0 means every node
// class; a sixth token includeStartingNode or include adds the start node.
class BrowseArgumentReader
{
public:
    static BrowseRecordList browse(TemplateProcessor* processor, DataModelInterface* dataModel,
                                   TemplateTokens tokens);
    static BrowseRecordList browseFlat(TemplateProcessor* processor, DataModelInterface* dataModel,
                                       TemplateTokens tokens);

    static constexpr int allNodeClasses = 1073741823;

private:
    static BrowseRecordList read(TemplateProcessor* processor, DataModelInterface* dataModel, TemplateTokens tokens,
                                 bool flat);
};
