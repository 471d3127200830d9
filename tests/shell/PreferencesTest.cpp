/*
 * Checks the shell's preference defaults and loading against an in-memory store that stands in for
 * the host's preference suite. SetUp installs the fake host, points gStore at the fixture's map
 * and sAIPreference at gSuite; TearDown undoes this in reverse. Each test runs
 * SetDefaultPreferences and then LoadPreferences, and checks the globals. The tests expect a
 * stored value to win only when it exists, has the right type and fits its field; otherwise the
 * default stays. Keys are stored as "prefix.key", so the shell's names appear under "Quillmarch.".
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <variant>

#include "AIPreference.h"
#include "Preferences.h"
#include "ShellFakes.h"
#include "SuitePointers.h"

namespace {

// A preference store with the host's contract: typed values; a getter changes nothing unless
// it returns 0; a string that needs more than the caller's capacity is refused.
using Value = std::variant<bool, int32_t, double, std::string>;
// Points at the running fixture's map and is set in SetUp, so it is valid only inside a test.
std::map<std::string, Value>* gStore;

std::string Key(const char* prefix, const char* key) {
    return std::string(prefix) + "." + key;
}

// Returns kAIPreferenceNotFoundErr for an absent key and kAIPreferenceTypeErr when the stored
// alternative is not exactly T, leaving *out untouched in both cases. A double therefore never
// reads as an int32_t.
template <typename T> AIErr Get(const char* prefix, const char* key, T* out) {
    auto it = gStore->find(Key(prefix, key));
    if (it == gStore->end()) return kAIPreferenceNotFoundErr;
    if (!std::holds_alternative<T>(it->second)) return kAIPreferenceTypeErr;
    *out = std::get<T>(it->second);
    return 0;
}
template <typename T> AIErr Put(const char* prefix, const char* key, T value) {
    (*gStore)[Key(prefix, key)] = value;
    return 0;
}
// AIBoolean is not bool, so the value is read into a local bool and copied out only on success.
AIErr GetBool(const char* p, const char* k, AIBoolean* v) {
    bool b;
    AIErr e = Get(p, k, &b);
    if (e == 0) *v = b;
    return e;
}
AIErr PutBool(const char* p, const char* k, AIBoolean v) {
    // Any nonzero AIBoolean is stored as true.
    return Put<bool>(p, k, v != 0);
}
AIErr GetString(const char* p, const char* k, char* v, size_t capacity) {
    std::string s;
    AIErr e = Get(p, k, &s);
    if (e != 0) return e;
    // The capacity must also hold the terminator: a 31-character text needs 32 bytes, while a
    // 32-character one is refused with a capacity of 32.
    if (s.size() + 1 > capacity) return kSPBufferTooSmallError;
    std::memcpy(v, s.c_str(), s.size() + 1);
    return 0;
}
AIErr PutString(const char* p, const char* k, const char* v) {
    return Put<std::string>(p, k, v);
}

// The slots the shell's preferences never call stay empty.
AIPreferenceSuite gSuite = {GetBool,     PutBool,   Get<int32_t>, Put<int32_t>, Get<double>,
                            Put<double>, GetString, PutString,    nullptr,      nullptr,
                            nullptr};

class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallFakeHost();
        // The store pointer is set before the suite is installed, so the first call through
        // sAIPreference finds a map.
        gStore = &store;
        sAIPreference = &gSuite;
    }
    void TearDown() override {
        // The suite pointer is cleared first, so nothing after the test reaches the fixture's map,
        // which is destroyed with the fixture.
        sAIPreference = nullptr;
        UninstallFakeHost();
    }
    std::map<std::string, Value> store;
};

} // namespace

TEST_F(PreferencesTest, DefaultsOnAnEmptyStore) {
    for (const char* language : {"ENGLISH", "JAPANESE", "", "FRENCH"}) {
        std::strcpy(gPluginGlobals->languageName, language);
        // Defaults come first because loading only overwrites what the store holds; with an empty
        // store, every field keeps its default.
        SetDefaultPreferences();
        LoadPreferences();
        PluginGlobals* g = gPluginGlobals;
        EXPECT_FLOAT_EQ(g->extractFrameOffset, 2.8346457f);
        EXPECT_EQ(g->extractFrameMiterLimit, 4.0f);
        EXPECT_STREQ(g->extractFrameJoin, "<kRoundJoinType>");
        EXPECT_EQ(g->extractFrameInside, 1);
        EXPECT_EQ(g->onlineInfoCheck, 1);
        EXPECT_EQ(g->printLayerCheck, 0);
        EXPECT_STREQ(g->qmEpsFilePath, "");
        EXPECT_EQ(g->multiLayerMode, 2);
        EXPECT_STREQ(g->brailleType, std::strcmp(language, "JAPANESE") == 0
                                         ? "<kSettingBrailleJISRadio>"
                                         : "<kSettingBrailleADARadio>")
            << language;
    }
}

TEST_F(PreferencesTest, StoredValuesOverrideTheDefaults) {
    PutRealPref("ExtractFrameOffset", 1.5f);
    PutRealPref("ExtractFrameMiterLimit", 9.0f);
    PutStringPref("ExtractFrameJoin", "<kBevelJoinType>");
    PutBooleanPref("ExtractFrameInside", 0);
    PutBooleanPref("OnlineInfoCheck", 0);
    PutStringPref("QMEpsFilePath", "/home/user/out/");
    PutBooleanPref("PrintLayerCheck", 1);
    PutStringPref("BrailleType", "<kSettingBrailleJISRadio>");
    // Shows that the shell's Put helpers write through the fake under the "Quillmarch." prefix.
    EXPECT_TRUE(store.count("Quillmarch.ExtractFrameOffset"));

    std::strcpy(gPluginGlobals->languageName, "ENGLISH");
    SetDefaultPreferences();
    LoadPreferences();
    PluginGlobals* g = gPluginGlobals;
    EXPECT_EQ(g->extractFrameOffset, 1.5f);
    EXPECT_EQ(g->extractFrameMiterLimit, 9.0f);
    EXPECT_STREQ(g->extractFrameJoin, "<kBevelJoinType>");
    EXPECT_EQ(g->extractFrameInside, 0);
    EXPECT_EQ(g->onlineInfoCheck, 0);
    EXPECT_STREQ(g->qmEpsFilePath, "/home/user/out/");
    EXPECT_EQ(g->printLayerCheck, 1);
    EXPECT_STREQ(g->brailleType, "<kSettingBrailleJISRadio>");
}

// A stored text too long for its field counts as missing; other types likewise.
TEST_F(PreferencesTest, ValuesThatDoNotFitOrHaveAnotherTypeCountAsMissing) {
    // 32 characters need 33 bytes, more than the join field takes, and 300 likewise overflow the
    // path field; both count as missing.
    PutStringPref("ExtractFrameJoin", std::string(32, 'j').c_str());
    PutStringPref("QMEpsFilePath", std::string(300, 'p').c_str());
    // Text stored where a real or a boolean is read is a type mismatch, so those defaults stay.
    store["Quillmarch.ExtractFrameOffset"] = std::string("wide");
    store["Quillmarch.PrintLayerCheck"] = std::string("yes");
    std::strcpy(gPluginGlobals->languageName, "JAPANESE");
    SetDefaultPreferences();
    LoadPreferences();
    EXPECT_STREQ(gPluginGlobals->extractFrameJoin, "<kRoundJoinType>");
    EXPECT_STREQ(gPluginGlobals->qmEpsFilePath, "");
    EXPECT_FLOAT_EQ(gPluginGlobals->extractFrameOffset, 2.8346457f);
    EXPECT_EQ(gPluginGlobals->printLayerCheck, 0);

    // A real beyond the float range cannot be narrowed into its field.
    for (double huge : {1e300, -1e39}) {
        // 1e300 is above the float maximum and -1e39 below its negative, about -3.4e38, so neither
        // can be narrowed.
        store["Quillmarch.ExtractFrameOffset"] = huge;
        float field = 2.5f;
        EXPECT_EQ(GetRealPref("ExtractFrameOffset", &field), kAIPreferenceTypeErr) << huge;
        // A refused read leaves the caller's field as it was.
        EXPECT_EQ(field, 2.5f) << huge;
    }

    // 31 characters plus the terminator fill the field exactly; loading again without resetting
    // defaults now takes this value.
    PutStringPref("ExtractFrameJoin", std::string(31, 'j').c_str()); // fits exactly
    LoadPreferences();
    EXPECT_EQ(std::string(gPluginGlobals->extractFrameJoin), std::string(31, 'j'));
}
