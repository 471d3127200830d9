#include "Preferences.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "PluginGlobals.h"
#include "SuitePointers.h"

int32_t GetBooleanPref(const char* key, int32_t* value) {
    AIBoolean stored = 0;
    AIErr error = sAIPreference->GetBooleanPreference(kPreferencePrefix, key, &stored);
    if (error == 0) {
        *value = stored ? 1 : 0;
    }
    return error;
}

int32_t PutBooleanPref(const char* key, int32_t value) {
    return sAIPreference->PutBooleanPreference(kPreferencePrefix, key, value != 0);
}

int32_t GetIntegerPref(const char* key, int32_t* value) {
    ASInt32 stored = 0;
    AIErr error = sAIPreference->GetIntegerPreference(kPreferencePrefix, key, &stored);
    if (error == 0) {
        *value = stored;
    }
    return error;
}

int32_t PutIntegerPref(const char* key, int32_t value) {
    return sAIPreference->PutIntegerPreference(kPreferencePrefix, key, value);
}

int32_t GetRealPref(const char* key, float* value) {
    double stored = *value;
    AIErr error = sAIPreference->GetRealPreference(kPreferencePrefix, key, &stored);
    // A stored value beyond the float range cannot be narrowed into the field: not a float.
    if (error == 0 && !(std::fabs(stored) <= std::numeric_limits<float>::max())) {
        error = kAIPreferenceTypeErr;
    }
    if (error == 0) {
        *value = static_cast<float>(stored);
    }
    return error;
}

int32_t PutRealPref(const char* key, float value) {
    return sAIPreference->PutRealPreference(kPreferencePrefix, key, static_cast<double>(value));
}

int32_t GetStringPref(const char* key, char* value, size_t capacity) {
    return sAIPreference->GetStringPreference(kPreferencePrefix, key, value, capacity);
}

int32_t PutStringPref(const char* key, const char* value) {
    return sAIPreference->PutStringPreference(kPreferencePrefix, key, value);
}

void SetDefaultPreferences() {
    PluginGlobals* g = gPluginGlobals;
    g->extractFrameOffset = static_cast<float>(72.0 / 25.4); // 1 mm in points
    g->extractFrameMiterLimit = 4.0f;
    std::strcpy(g->extractFrameJoin, "<kRoundJoinType>");
    g->extractFrameInside = 1;
    g->onlineInfoCheck = 1;
    g->printLayerCheck = 0;
    std::strcpy(g->brailleType, std::strcmp(g->languageName, "JAPANESE") == 0
                                    ? "<kSettingBrailleJISRadio>"
                                    : "<kSettingBrailleADARadio>");
    g->multiLayerMode = 2;
}

namespace {

// A stored value outside the dialog's range would pass its OK unchanged and fail the command:
// it is brought into the range.
void GetDialogRealPref(const char* key, float* value) {
    GetRealPref(key, value);
    *value = std::clamp(*value, -kExtractFrameValueLimit, kExtractFrameValueLimit);
}

} // namespace

void LoadPreferences() {
    PluginGlobals* g = gPluginGlobals;
    GetDialogRealPref("ExtractFrameOffset", &g->extractFrameOffset);
    GetDialogRealPref("ExtractFrameMiterLimit", &g->extractFrameMiterLimit);
    GetStringPref("ExtractFrameJoin", g->extractFrameJoin, sizeof g->extractFrameJoin);
    GetBooleanPref("ExtractFrameInside", &g->extractFrameInside);
    GetBooleanPref("OnlineInfoCheck", &g->onlineInfoCheck);
    GetStringPref("QMEpsFilePath", g->qmEpsFilePath, sizeof g->qmEpsFilePath);
    GetBooleanPref("PrintLayerCheck", &g->printLayerCheck);
    GetStringPref("BrailleType", g->brailleType, sizeof g->brailleType);
}
