// Narrow (UTF-8) and wide text: whole conversions or none.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "code_page.h"

namespace {

TEST(CodePage, NarrowTextBecomesWideWithItsTerminator) {
    wchar_t wide[8];
    // A length of -1 means the text runs to its terminator, which is converted and counted: four
    // wide characters and the terminator make 5, with one wchar_t per character even past 0xFFFF.
    EXPECT_EQ(NarrowToWide("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", -1, wide, 8), 5);
    EXPECT_EQ(std::wstring(wide), (std::wstring{L'a', 0xE9, 0x20AC, wchar_t(0x1F600)}));
    EXPECT_EQ(NarrowToWide("abc", 2, wide, 8), 2); // a counted length converts no terminator
    // Only the two counted characters are written and wide is not terminated, so it is checked one
    // element at a time.
    EXPECT_EQ(wide[0], L'a');
    EXPECT_EQ(wide[1], L'b');
    // An empty text still needs room for its terminator, so a capacity of 1 is enough and the
    // result is 1.
    EXPECT_EQ(NarrowToWide("", -1, wide, 1), 1);
    EXPECT_EQ(wide[0], L'\0');
}

TEST(CodePage, WideTextBecomesNarrowWithItsTerminator) {
    char text[16];
    const wchar_t name[] = {L'p', 0xE9, 0x20AC, wchar_t(0x1F600), 0};
    // The ten bytes of the expected text and its terminator make 11.
    EXPECT_EQ(WideToNarrow(name, -1, text, 16), 11);
    EXPECT_STREQ(text, "p\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST(CodePage, TextThatDoesNotFitIsRefusedNotCut) {
    const struct {
        const char* text;
        int capacity;
    } cases[] = {
        {"abc", 3},              // no room for the terminator
        {"\xC3\xA9\xC3\xA9", 2}, // two characters and a terminator
        {"abcdefghijklmnop", 10},
    };
    // The last case needs 17 wide characters with its terminator, more than the 10 given.
    for (const auto& c : cases) {
        // The buffer is filled with 'x' so the check below shows that a refusal writes a
        // terminator at wide[0].
        wchar_t wide[16] = {L'x', L'x'};
        // errno is cleared first so that ENOBUFS must come from this call.
        errno = 0;
        EXPECT_EQ(NarrowToWide(c.text, -1, wide, c.capacity), 0) << c.text;
        EXPECT_EQ(errno, ENOBUFS) << c.text;
        EXPECT_EQ(wide[0], L'\0') << c.text;
    }
    const wchar_t euro[] = {0x20AC, 0x20AC, 0};
    char text[8] = "xxxxxxx";
    errno = 0;
    EXPECT_EQ(WideToNarrow(euro, -1, text, 6), 0); // 3 + 3 bytes and a terminator
    EXPECT_EQ(errno, ENOBUFS);
    EXPECT_STREQ(text, "");
    // Seven bytes, exactly the six and the terminator, are enough.
    EXPECT_EQ(WideToNarrow(euro, -1, text, 7), 7);
}

TEST(CodePage, InvalidTextIsRefused) {
    const char* narrow[] = {
        "\xC3",             // cut sequence
        "a\x80",            // stray continuation byte
        "\xC0\xAF",         // overlong '/'
        "\xE0\x80\xAF",     // overlong
        "\xED\xA0\x80",     // a surrogate
        "\xF4\x90\x80\x80", // past U+10FFFF
        "\xFF",
    };
    for (const char* text : narrow) {
        wchar_t wide[8] = {L'x'};
        errno = 0;
        // Any invalid sequence refuses the whole text and leaves only an empty string.
        EXPECT_EQ(NarrowToWide(text, -1, wide, 8), 0);
        EXPECT_EQ(errno, EILSEQ);
        EXPECT_EQ(wide[0], L'\0');
    }
    // Each bad value follows an 'a', and the empty result shows that no partial text is kept.
    for (wchar_t bad : {wchar_t(0xD800), wchar_t(0xDFFF), wchar_t(0x110000)}) {
        const wchar_t wide[] = {L'a', bad, 0};
        char text[8] = "x";
        errno = 0;
        EXPECT_EQ(WideToNarrow(wide, -1, text, 8), 0);
        EXPECT_EQ(errno, EILSEQ);
        EXPECT_STREQ(text, "");
    }
    wchar_t wide[4];
    errno = 0;
    EXPECT_EQ(NarrowToWide(nullptr, -1, wide, 4), 0);
    EXPECT_EQ(errno, EINVAL);
    // A length below -1 is refused with EINVAL, as a null text is.
    EXPECT_EQ(NarrowToWide("a", -2, wide, 4), 0);
    EXPECT_EQ(errno, EINVAL);
}

} // namespace
