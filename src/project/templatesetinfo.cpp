/*
 * Maps step names to their kinds and searches a template set's steps for the one that exports XML
 * to the code generation target.
 */
#include "project/templatesetinfo.h"

#include <algorithm>

PostBuildStepKind postBuildStepKindFromName(const QString& name)
{
    // The position in this list is the enum value: "MakeDir" at index 8 becomes MakeDir = 8. Names
    // and enum must change together.
    static const char* const names[] = {
        "ExportXmlToCodeGenerationTarget",
        "ExportXml",
        "ExportXmlToTarget",
        "ProcessBuiltInExecutable",
        "CopyFromSdk",
        "ForceCopyFromSdk",
        "CopyFromSetting",
        "ProcessSdkExecutable",
        "MakeDir",
        "ProcessSystemExecutable",
        "CopyFromQuorvelle",
        "InitVariable",
        "SetVariable",
    };
    for (int i = 0; i < int(std::size(names)); ++i) {
        if (name == QLatin1String(names[i]))
            return PostBuildStepKind(i);
    }
    return PostBuildStepKind::Unknown;
}

bool TemplateSetInfo::exportsXmlToTarget() const
{
    return std::any_of(m_postBuildSteps.cbegin(), m_postBuildSteps.cend(), [](const PostBuildStep& step) {
        return step.kind == PostBuildStepKind::ExportXmlToCodeGenerationTarget;
    });
}
