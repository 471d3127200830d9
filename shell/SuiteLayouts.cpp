// Compiled once per build: the layouts this build's import table asks for, the calls through
// them, and the check that the versions acquired have those layouts.
#include "SuiteLayouts.h"

#include <cstring>

#include "AdmLayerOptions.h"
#include "HostBuild.h"
#include "SuiteImport.h"
#include "SuitePointers.h"

namespace {

// Which side of each suite's change of layout this build is on.
constexpr bool kDocument17 = kBuildHostVersion >= 24;
constexpr bool kUser15 = kBuildHostVersion >= 22;
constexpr bool kPathStyle14 = kBuildHostVersion >= 23;

struct MovedSlots {
    const char* suite;
    int32_t changesAt; // the first version of the later layout
    bool callsLaterLayout;
};
constexpr MovedSlots kMovedSlots[] = {
    {kAIDocumentSuite, 17, kDocument17},
    {kAIUserSuite, 15, kUser15},
    {kAIPathStyleSuite, 14, kPathStyle14},
};

template <class Call> decltype(auto) WithDocument(Call call) {
    if constexpr (kDocument17) {
        return call(*reinterpret_cast<AIDocumentSuite17*>(sAIDocument));
    } else {
        return call(*sAIDocument);
    }
}

template <class Call> decltype(auto) WithUser(Call call) {
    if constexpr (kUser15) {
        return call(*sAIUser);
    } else {
        return call(*reinterpret_cast<AIUserSuite14*>(sAIUser));
    }
}

} // namespace

int32_t BuildHostVersion() {
    return kBuildHostVersion;
}

bool BuildSetsPluginName() {
    return kBuildHostVersion >= 22;
}

void ApplyBuildLayerOptions() {
    if constexpr (kBuildHostVersion < 22) {
        AdmLayerOptions options = AdmGetLayerOptions();
        options.multiLineStaticType = false;
        AdmSetLayerOptions(options);
    }
}

const char* SuiteAtOtherLayout() {
    for (const SuiteImportEntry& row : gSuiteImportTable) {
        for (const MovedSlots& moved : kMovedSlots) {
            if (std::strcmp(row.name, moved.suite) == 0 && *row.suite != nullptr &&
                (row.version >= moved.changesAt) != moved.callsLaterLayout) {
                return row.name;
            }
        }
    }
    return nullptr;
}

AIErr DocumentRedraw() {
    return WithDocument([](auto& suite) { return suite.RedrawDocument(); });
}

AIErr DocumentSetFileFormat(AIFileFormatHandle format) {
    return WithDocument([&](auto& suite) { return suite.SetDocumentFileFormat(format); });
}

AIErr DocumentSetFileFormatParameters(void* parameters) {
    return WithDocument(
        [&](auto& suite) { return suite.SetDocumentFileFormatParameters(parameters); });
}

AIErr DocumentWrite(AIFilePathRef file, const char* formatName, AIBoolean askForParms) {
    return WithDocument(
        [&](auto& suite) { return suite.WriteDocument(file, formatName, askForParms); });
}

void UserSetProgressText(AIUnicodeStringRef text) {
    WithUser([&](auto& suite) { suite.SetProgressText(text); });
}

void UserCloseProgress() {
    WithUser([](auto& suite) { suite.CloseProgress(); });
}

AIErr PathStyleGet(AIArtHandle art, AIPathStyle* style) {
    if constexpr (kPathStyle14) {
        AIBoolean advancedFill = false;
        return sAIPathStyle->GetPathStyle(art, style, &advancedFill);
    } else {
        return reinterpret_cast<AIPathStyleSuite13*>(sAIPathStyle)->GetPathStyle(art, style);
    }
}

AIErr PathStyleGetCurrent(AIPathStyle* style, AIPathStyleMap* map,
                          AIAdvancedStrokeParamsRef advancedStroke) {
    if constexpr (kPathStyle14) {
        AIBoolean advancedFill = false;
        return sAIPathStyle->GetCurrentPathStyle(style, map, advancedStroke, &advancedFill);
    } else {
        return reinterpret_cast<AIPathStyleSuite13*>(sAIPathStyle)
            ->GetCurrentPathStyle(style, map, advancedStroke);
    }
}
