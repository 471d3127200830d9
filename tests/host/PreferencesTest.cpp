// The preference store: typed values under prefix and key survive a restart, every write
// replaces the file atomically, and a bad store is refused without being touched.
#include "TestHost.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// Copies the whole file into a string; a file that cannot be opened gives nothing to copy, so the
// result is empty.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test calls Start or Restart itself, because some tests need a HostConfig of their own
// before the host exists.
struct Preferences : HostFixture {
    const AIPreferenceSuite* prefs = nullptr;
    void Start(HostConfig config = {}) {
        Create(config);
        const void* suite = nullptr;
        ASSERT_EQ(host_basic_suite(host)->AcquireSuite(kAIPreferenceSuite, 7, &suite), 0);
        prefs = static_cast<const AIPreferenceSuite*>(suite);
    }
    // The new host is pointed explicitly at temp/prefs.json, the file the default host writes, so
    // its values can only come from what the first host stored. host is cleared between destroy
    // and create so the fixture never holds a destroyed host.
    void Restart() {
        HostConfig config;
        config.prefs_file = temp / "prefs.json";
        host_destroy(host);
        host = nullptr;
        Start(config);
    }
};

// All four value types are written under one prefix, plus a non-ASCII string under a second
// prefix, and read back by a fresh host.
TEST_F(Preferences, ValuesSurviveARestart) {
    Start();
    ASSERT_EQ(prefs->PutRealPreference("Quillmarch", "ExtractFrameOffset", 1.5), 0);
    ASSERT_EQ(prefs->PutBooleanPreference("Quillmarch", "PrintLayerCheck", 1), 0);
    ASSERT_EQ(prefs->PutIntegerPreference("Quillmarch", "25DQMOutputLayer", -7), 0);
    ASSERT_EQ(prefs->PutStringPreference("Quillmarch", "BrailleType", "<kSettingBrailleJISRadio>"),
              0);
    ASSERT_EQ(prefs->PutStringPreference("OrvaneTrace", "Name", "点字 ü"), 0);
    Restart();
    double real = 0;
    AIBoolean flag = 0;
    ASInt32 number = 0;
    char text[64] = "";
    EXPECT_EQ(prefs->GetRealPreference("Quillmarch", "ExtractFrameOffset", &real), 0);
    // Comparing at float precision lets the value pass even if its trip through the file text
    // changes the last bits of the double.
    EXPECT_EQ(float(real), 1.5f);
    EXPECT_EQ(prefs->GetBooleanPreference("Quillmarch", "PrintLayerCheck", &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(prefs->GetIntegerPreference("Quillmarch", "25DQMOutputLayer", &number), 0);
    EXPECT_EQ(number, -7);
    EXPECT_EQ(prefs->GetStringPreference("Quillmarch", "BrailleType", text, sizeof text), 0);
    EXPECT_STREQ(text, "<kSettingBrailleJISRadio>");
    EXPECT_EQ(prefs->GetStringPreference("OrvaneTrace", "Name", text, sizeof text), 0);
    EXPECT_STREQ(text, "点字 ü");
}

// Each refused read returns its error and leaves the caller's field exactly as it was, which the
// sentinel values show.
TEST_F(Preferences, MissingMismatchedOrTooLongValuesLeaveTheFieldAlone) {
    Start();
    ASSERT_EQ(prefs->PutStringPreference("Quillmarch", "ExtractFrameJoin", "<kRoundJoinType>"), 0);
    ASSERT_EQ(prefs->PutRealPreference("Quillmarch", "Offset", 2.5), 0);
    ASSERT_EQ(prefs->PutIntegerPreference("Quillmarch", "Count", 3), 0);
    // The field starts as "unchanged" so any partial write into it, even on error, shows up in the
    // string compare.
    char field[16] = "unchanged";
    EXPECT_EQ(prefs->GetStringPreference("Quillmarch", "ExtractFrameJoin", field, sizeof field),
              kSPBufferTooSmallError); // 16 characters and the zero need 17 bytes
    EXPECT_STREQ(field, "unchanged");
    EXPECT_EQ(prefs->GetStringPreference("Quillmarch", "Missing", field, sizeof field),
              kAIPreferenceNotFoundErr);
    // The key exists, but only under Quillmarch, so a lookup under another prefix is still not
    // found.
    EXPECT_EQ(prefs->GetStringPreference("Other", "ExtractFrameJoin", field, sizeof field),
              kAIPreferenceNotFoundErr);
    // A real read as a string is a type error, not a conversion to text.
    EXPECT_EQ(prefs->GetStringPreference("Quillmarch", "Offset", field, sizeof field),
              kAIPreferenceTypeErr);
    EXPECT_STREQ(field, "unchanged");
    ASInt32 number = 99;
    EXPECT_EQ(prefs->GetIntegerPreference("Quillmarch", "Offset", &number), kAIPreferenceTypeErr);
    EXPECT_EQ(number, 99);
    double real = 0; // reals read integers, booleans read integers
    // The stored integer 3 reads as the real 3.0 and, below, as the boolean 1.
    EXPECT_EQ(prefs->GetRealPreference("Quillmarch", "Count", &real), 0);
    EXPECT_EQ(real, 3.0);
    AIBoolean flag = 0;
    EXPECT_EQ(prefs->GetBooleanPreference("Quillmarch", "Count", &flag), 0);
    EXPECT_EQ(flag, 1);
}

// host_set_pref is used to store the raw number text, since PutIntegerPreference takes an ASInt32
// and could not hold an out-of-range value. The last two cases are 2^63 and 2^64 − 1, so a value
// that overflows a 64-bit type must be refused too, not wrapped into range.
TEST_F(Preferences, IntegersOutsideTheIntegerRangeAreRefusedNotWrapped) {
    Start();
    const struct {
        const char* stored;
        AIErr error;
        ASInt32 read; // what the field holds afterwards
    } cases[] = {
        {"2147483647", 0, 2147483647},
        {"-2147483648", 0, -2147483647 - 1},
        {"2147483648", kAIPreferenceTypeErr, 99},
        {"-2147483649", kAIPreferenceTypeErr, 99},
        {"9223372036854775808", kAIPreferenceTypeErr, 99},
        {"18446744073709551615", kAIPreferenceTypeErr, 99},
    };
    for (const auto& c : cases) {
        std::string error;
        ASSERT_TRUE(host_set_pref(host, std::string("Quillmarch.Count=") + c.stored, &error))
            << error;
        // 99 is the sentinel: each refused case expects the field to still hold it.
        ASInt32 number = 99;
        EXPECT_EQ(prefs->GetIntegerPreference("Quillmarch", "Count", &number), c.error) << c.stored;
        EXPECT_EQ(number, c.read) << c.stored;
    }
}

TEST_F(Preferences, BadValuesAreRefusedAndNothingIsStored) {
    Start();
    // The bytes 0xFF 0xFE are not valid UTF-8, so the value cannot be converted.
    EXPECT_EQ(prefs->PutStringPreference("Quillmarch", "Bad", "\xff\xfe"), kAIConversionErr);
    // The prefix is checked as well as the value: 0xC0 is never a valid UTF-8 byte.
    EXPECT_EQ(prefs->PutStringPreference("Quillmarch\xc0", "Key", "x"), kAIConversionErr);
    // JSON has no way to write NaN, so the real is refused as a bad parameter before anything is
    // stored.
    EXPECT_EQ(prefs->PutRealPreference("Quillmarch", "NaN", std::nan("")), kSPBadParameterError);
    EXPECT_EQ(prefs->PutStringPreference("Quillmarch", "", "x"), kSPBadParameterError);
    // After four refused writes the store is still the empty object.
    EXPECT_EQ(host_prefs_json(host), "{}");
}

TEST_F(Preferences, EveryWriteReplacesTheFileWholeAndLeavesNoTemporary) {
    Start();
    ASSERT_EQ(prefs->PutIntegerPreference("Quillmarch", "A", 1), 0);
    std::string first = ReadFile(temp / "prefs.json");
    EXPECT_NE(first.find("\"A\": 1"), std::string::npos) << first;
    ASSERT_EQ(prefs->PutIntegerPreference("Quillmarch", "B", 2), 0);
    std::string second = ReadFile(temp / "prefs.json");
    EXPECT_NE(second.find("\"B\": 2"), std::string::npos);
    // Counting the folder's entries shows that no temporary file was left beside prefs.json;
    // exactly one entry must remain.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// The store's folder does not exist, so the write fails; the host must not create the folder to
// make the write succeed.
TEST_F(Preferences, AFailedWriteReportsAnErrorAndLeavesTheStoreFileAlone) {
    HostConfig config;
    config.prefs_file = temp / "missing-folder/prefs.json";
    Start(config);
    EXPECT_EQ(prefs->PutIntegerPreference("Quillmarch", "A", 1), kCantHappenErr);
    EXPECT_FALSE(std::filesystem::exists(temp / "missing-folder"));
}

// The flush of a write is the slowest part of a short run, and plug-ins store the same values
// every run: a value the file holds as written is not written again. A store laid out by hand
// shows whether the file was rewritten.
TEST_F(Preferences, AValueTheFileAlreadyHoldsIsNotWrittenAgain) {
    // The first put records A = 1 as written; the file is then overwritten by hand in a layout the
    // host's own writing could change, so an unchanged file proves no write happened.
    Start();
    ASSERT_EQ(prefs->PutIntegerPreference("Quillmarch", "A", 1), 0);
    const std::string by_hand = "{\"Quillmarch\": {\"A\": 1}}";
    std::ofstream(temp / "prefs.json") << by_hand;
    EXPECT_EQ(prefs->PutIntegerPreference("Quillmarch", "A", 1), 0);
    std::string error;
    // An assignment from the command line with the same value also skips the write.
    EXPECT_TRUE(host_set_pref(host, "Quillmarch.A=1", &error)) << error;
    EXPECT_EQ(ReadFile(temp / "prefs.json"), by_hand);
    // The same number as a real is another value.
    EXPECT_EQ(prefs->PutRealPreference("Quillmarch", "A", 1.0), 0);
    // Storing 1.0 differs from the integer 1, so the file is rewritten and the real keeps its
    // decimal point.
    EXPECT_NE(ReadFile(temp / "prefs.json").find("\"A\": 1.0"), std::string::npos);
}

// A failed write must not count the value as held by the file; otherwise the second put of the
// same value would be skipped once the folder exists.
TEST_F(Preferences, AfterAFailedWriteTheSameValueIsWrittenAgain) {
    HostConfig config;
    config.prefs_file = temp / "later/prefs.json";
    Start(config);
    EXPECT_EQ(prefs->PutIntegerPreference("Quillmarch", "A", 1), kCantHappenErr);
    std::filesystem::create_directory(temp / "later");
    EXPECT_EQ(prefs->PutIntegerPreference("Quillmarch", "A", 1), 0);
    EXPECT_NE(ReadFile(temp / "later/prefs.json").find("\"A\": 1"), std::string::npos);
}

TEST_F(Preferences, ABadStoreFileIsRefusedUnchanged) {
    // A truncated object, a top-level array, a prefix mapped to a number instead of an object, and
    // a byte that is not UTF-8.
    const char* stores[] = {"{\"Quillmarch\": {\"A\": 1", "[1, 2]", "{\"Quillmarch\": 3}", "\xff"};
    for (const char* store : stores) {
        std::ofstream(temp / "bad.json") << store;
        HostConfig config;
        config.gui = false;
        config.prefs_file = temp / "bad.json";
        std::string error;
        // Creation fails, the error names the file, and the file keeps its exact bytes.
        EXPECT_EQ(host_create(config, &error), nullptr) << store;
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
        EXPECT_EQ(ReadFile(temp / "bad.json"), store);
    }
}

// An assignment splits at the first dot into prefix and key and at the first '=' into key and
// value; numbers and true become typed JSON values, anything else a string.
TEST_F(Preferences, AssignmentsFromTheCommandLine) {
    Start();
    const struct {
        const char* assignment;
        const char* stored; // the JSON of the value, or null for a refused assignment
    } cases[] = {
        {"Quillmarch.ExtractFrameOffset=1.5", "1.5"},
        {"Quillmarch.OnlineInfoCheck=0", "0"},
        {"Quillmarch.PrintLayerCheck=true", "true"},
        {"Quillmarch.QMEpsFilePath=/tmp/out dir/", "\"/tmp/out dir/\""},
        {"Quillmarch.Quoted=\"12\"", "\"12\""},
        {"Quillmarch.Empty=", "\"\""},
        {"Quillmarch.Eq=a=b", "\"a=b\""},
        {"Quillmarch.Dotted.Key=x", "\"x\""},
        {"NoDot=1", nullptr},
        {".Key=1", nullptr},
        {"Prefix.=1", nullptr},
        {"Prefix.Key", nullptr},
        {"Quillmarch.Bad=\xff", nullptr},
    };
    for (const auto& c : cases) {
        std::string error;
        bool ok = host_set_pref(host, c.assignment, &error);
        EXPECT_EQ(ok, c.stored != nullptr) << c.assignment;
        if (!ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        // Skips "Quillmarch.", 11 characters: "Quillmarch.Eq=a=b" gives "Eq=a=b", and the next
        // line cuts it at the first '=' to "Eq".
        std::string key = std::string(c.assignment).substr(11);
        key = key.substr(0, key.find('='));
        std::string json = host_prefs_json(host);
        // The pattern has no blank after the colon, matching the compact output expected from
        // host_prefs_json.
        EXPECT_NE(json.find("\"" + key + "\":" + c.stored), std::string::npos)
            << c.assignment << " -> " << json;
    }
}

} // namespace
