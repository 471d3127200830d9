// The trace settings under the preference prefix "OrvaneTrace". The keys keep their stored
// spellings ("ErasaeNoiseLevel", "ConerRadiusPara").
#include <cstring>

#include "LanguageFile.h"
#include "TraceGlobals.h"
#include "TraceSession.h"
#include "TraceSuites.h"

namespace {

constexpr const char* kPrefix = "OrvaneTrace";
constexpr const char* kFineLineMode = "<kFineLineMode>";

void ReadBoolean(const char* key, int32_t* field) {
    AIBoolean value = false;
    if (sAIPreference->GetBooleanPreference(kPrefix, key, &value) == 0) *field = value ? 1 : 0;
}

void ReadColor(const char* key, TraceColor* field) {
    TraceColor value{};
    if (sAIPreference->GetBlockPreference(kPrefix, key, &value, sizeof value) == 0) *field = value;
}

// A stored mode longer than its field is cut to the field, as the field always was.
void ReadRecommendMode(char (&field)[kTraceKeySize]) {
    char value[1024] = "";
    if (sAIPreference->GetStringPreference(kPrefix, "RecommendMode", value, sizeof value) == 0) {
        CopyWholeText(field, sizeof field, value);
    }
}

} // namespace

void SetTraceRunDefaults() {
    TraceGlobals& g = *gTraceGlobals;
    g.viewPicture = 1;
    g.viewSelectLine = 1;
    g.viewTraceLine = 1;
    g.outlineMode = 0;
    g.selectionKind = kSelectByThreshold;
    g.colourPicked = 0;
    g.dilationErosion = 0;
    g.fitError = 1.0f;
    std::strcpy(g.recommendMode, kFineLineMode);
    g.selectionLineColor = {0, 0, 0};
}

void LoadTraceSettings() {
    TraceGlobals& g = *gTraceGlobals;
    ReadBoolean("ViewPicture", &g.viewPicture);
    ReadBoolean("ViewSelectline", &g.viewSelectLine);
    ReadBoolean("ViewTraceline", &g.viewTraceLine);
    ReadBoolean("bDilationErosion", &g.dilationErosion);
    ReadRecommendMode(g.recommendMode);
    ReadColor("kSLColor", &g.selectionLineColor);
    ReadColor("kTLColor", &g.traceLineColor);
    // What a run always starts with, whatever was stored.
    g.eraseNoiseLevel = 5;
    g.manageMode = 1;
    const bool fine = std::strcmp(g.recommendMode, kFineLineMode) == 0;
    g.toleranceLength = fine ? 1.21f : 4.7f;
    g.cornerRadius = fine ? 49.0f : 50.0f;
}

namespace {

AIErr RemovedOrAbsent(const char* key) {
    const AIErr error = sAIPreference->RemovePreference(kPrefix, key);
    return error == kAIPreferenceNotFoundErr ? 0 : error;
}

} // namespace

int32_t StoreTraceSettings() {
    const TraceGlobals& g = *gTraceGlobals;
    const AIErr results[] = {
        sAIPreference->PutBooleanPreference(kPrefix, "ViewPicture", g.viewPicture != 0),
        sAIPreference->PutBooleanPreference(kPrefix, "ViewSelectline", g.viewSelectLine != 0),
        sAIPreference->PutBooleanPreference(kPrefix, "ViewTraceline", g.viewTraceLine != 0),
        sAIPreference->PutBooleanPreference(kPrefix, "OutlineMode", g.outlineMode != 0),
        sAIPreference->PutIntegerPreference(kPrefix, "KindProcess", g.selectionKind),
        sAIPreference->PutIntegerPreference(kPrefix, "Threshold", g.threshold),
        sAIPreference->PutBooleanPreference(kPrefix, "bDilationErosion", g.dilationErosion != 0),
        sAIPreference->PutIntegerPreference(kPrefix, "ErasaeNoiseLevel", g.eraseNoiseLevel),
        sAIPreference->PutRealPreference(kPrefix, "ToleranceLengthPara", g.toleranceLength),
        sAIPreference->PutRealPreference(kPrefix, "ConerRadiusPara", g.cornerRadius),
        sAIPreference->PutIntegerPreference(kPrefix, "ManageMode", g.manageMode),
        sAIPreference->PutStringPreference(kPrefix, "RecommendMode", g.recommendMode),
        // The colour blocks are written anew; a first store finds none to remove.
        RemovedOrAbsent("kSLColor"),
        RemovedOrAbsent("kTLColor"),
        sAIPreference->PutBlockPreference(kPrefix, "kSLColor", &g.selectionLineColor,
                                          sizeof g.selectionLineColor),
        sAIPreference->PutBlockPreference(kPrefix, "kTLColor", &g.traceLineColor,
                                          sizeof g.traceLineColor),
    };
    for (AIErr error : results) {
        if (error != 0) return error;
    }
    return 0;
}
