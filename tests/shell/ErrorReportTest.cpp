#include <gtest/gtest.h>

#include <string>

#include "ErrorCodeText.h"
#include "ErrorCodes.h"
#include "ErrorReport.h"
#include "ShellFakes.h"

namespace {

class ErrorReportTest : public ::testing::Test {
  protected:
    void SetUp() override { fake = &InstallFakeHost(); }
    void TearDown() override { UninstallFakeHost(); }
    std::string LastErrorAlert() const {
        return fake->errorAlerts.empty() ? "" : fake->errorAlerts.back();
    }
    FakeHost* fake = nullptr;
};

} // namespace

TEST_F(ErrorReportTest, CodesShowTheirTexts) {
    LoadLanguageText("<kErrorMsg>=Error %d.\n<kNoDocumentErrMsg>=No document.\n"
                     "<kUnknownErrorMsg>=Unknown.\n");
    struct Case {
        int32_t code;
        const char* shown;
    } cases[] = {
        {kNoDocumentError, "No document."},
        {kUnknownError, "Unknown."},
        {1, "Error 1."},
        {kMenuGroupMissingError, "Error 1045252436."},
        // No language table is needed for this one: it has a fixed English sentence.
        {kLanguageFileError, "The language file used by Quillmarch is not found."},
        // A key the file lacks shows as the key.
        {kNoDataError, "<kNoDataError2Msg>"},
    };
    for (const Case& c : cases) {
        ReportError(c.code);
        EXPECT_EQ(LastErrorAlert(), c.shown) << c.code;
    }
    EXPECT_TRUE(fake->messageAlerts.empty());
}

TEST_F(ErrorReportTest, UnknownCodeWithoutLanguageTableShowsKeyAndCode) {
    ReportError(7);
    EXPECT_EQ(LastErrorAlert(), "<kErrorMsg> (7)");
}

TEST_F(ErrorReportTest, InfoMessagesByIdOnly) {
    LoadLanguageText("<kPathNotSelectMsg>=No path.\n<kLayerNotSelectMag>=No layer.\n");
    ShowInfoMessage(0);
    ShowInfoMessage(1);
    ShowInfoMessage(2);
    ShowInfoMessage(-1);
    EXPECT_EQ(fake->messageAlerts, (std::vector<std::string>{"No path.", "No layer."}));
    EXPECT_TRUE(fake->errorAlerts.empty());
}

// The "<kErrorMsg>" text comes from a file: only a format with exactly one integer conversion
// is used as a format; the result never exceeds 127 bytes nor ends inside a character.
TEST(ErrorCodeText, FormatsOnlyOneIntegerConversion) {
    struct Case {
        const char* format;
        int32_t code;
        const char* shown;
    } cases[] = {
        {"Error %d.", 5, "Error 5."},
        {"Error %i", -3, "Error -3"},
        {"Code 0x%08X", 0x7001, "Code 0x00007001"},
        {"100%% sure: %d", 9, "100% sure: 9"},
        {"%s", 5, "%s (5)"},
        {"%d and %d", 5, "%d and %d (5)"},
        {"%n", 5, "%n (5)"},
        {"%.500d", 5, "%.500d (5)"},
        {"%ld", 5, "%ld (5)"},
        {"no conversion", 5, "no conversion (5)"},
        {"trailing %", 5, "trailing % (5)"},
        {"%100000d", 5, "%100000d (5)"},
    };
    for (const Case& c : cases) {
        char out[128];
        FormatErrorCodeText(c.format, c.code, out, sizeof out);
        EXPECT_STREQ(out, c.shown) << c.format;
    }
}

TEST(ErrorCodeText, LongTextIsCutAtAWholeCharacter) {
    std::string format = std::string(125, 'a') + "\xE3\x81\x82 %d";
    char out[128];
    FormatErrorCodeText(format.c_str(), 1, out, sizeof out);
    EXPECT_EQ(std::string(out), std::string(125, 'a'));

    std::string wide = "%d" + std::string(200, 'b');
    FormatErrorCodeText(wide.c_str(), 12, out, sizeof out);
    EXPECT_EQ(std::string(out).size(), 127u);
    EXPECT_EQ(std::string(out).substr(0, 3), "12b");
}
