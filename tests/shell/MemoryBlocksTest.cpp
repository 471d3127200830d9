/*
 * Checks the block helpers against a fake host that records each live block and its byte size.
 * AppendRecord keeps a growing array of fixed-size records, FreeBlockMemory and the path-memory
 * pair give blocks back, and two string helpers rewrite a C string in place with its length first
 * and turn wide text into UTF-8. The fixture installs the fake host before each test and removes
 * it after, so capacities and live-block counts are read from the fake.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MemoryBlocks.h"
#include "SPTypes.h"
#include "ShellFakes.h"

namespace {

class MemoryBlocksTest : public ::testing::Test {
  protected:
    void SetUp() override { fake = &InstallFakeHost(); }
    void TearDown() override { UninstallFakeHost(); }
    // Reads the byte size the fake recorded for the block; at() throws for a pointer that is not a
    // live block, which fails the test.
    size_t Capacity(void* block) { return fake->blocks.at(block); }
    FakeHost* fake = nullptr;
};

// Four bytes of value and twelve of padding make a 16-byte record, so each capacity divides into
// whole records.
struct Record {
    int32_t value;
    char pad[12];
};

} // namespace

TEST_F(MemoryBlocksTest, AppendGrowsFiveRecordsAtATime) {
    void* block = nullptr;
    Record r{};
    for (int32_t i = 0; i < 11; ++i) {
        r.value = i * 10;
        ASSERT_EQ(AppendRecord(&r, &block, sizeof r, i), 0);
        size_t records = Capacity(block) / sizeof r;
        // Indices 0 to 3 keep 5 records, index 4 already brings 10 and index 9 brings 15: the
        // block grows once the record being written would fill it.
        EXPECT_EQ(records, i < 4 ? 5u : i < 9 ? 10u : 15u) << i;
    }
    auto* records = static_cast<Record*>(block);
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(records[i].value, i * 10);
    EXPECT_EQ(FreeBlockMemory(block), 0);
    EXPECT_TRUE(fake->blocks.empty());
}

// An index far beyond the block grows it far enough (in whole steps of five records).
TEST_F(MemoryBlocksTest, AppendAtADistantIndexGrowsFarEnough) {
    void* block = nullptr;
    Record r{7, {}};
    ASSERT_EQ(AppendRecord(&r, &block, sizeof r, 0), 0);
    ASSERT_EQ(AppendRecord(&r, &block, sizeof r, 23), 0);
    // Index 23 needs 24 records and the next multiple of five is 25; the record lands at index 23
    // and the slots between stay as they were.
    EXPECT_EQ(Capacity(block), 25 * sizeof r);
    EXPECT_EQ(static_cast<Record*>(block)[23].value, 7);
    ASSERT_EQ(AppendRecord(&r, &block, sizeof r, 1000), 0);
    EXPECT_GT(Capacity(block), 1001 * sizeof r);
    EXPECT_EQ(Capacity(block) % (5 * sizeof r), 0u);
    FreeBlockMemory(block);
}

TEST_F(MemoryBlocksTest, BadArgumentsAndHostFailuresChangeNothing) {
    void* block = nullptr;
    Record r{1, {}};
    // A negative index, or a record size whose five-record step overflows size_t, is refused
    // before any block is made, so block stays null.
    EXPECT_EQ(AppendRecord(&r, &block, sizeof r, -1), kSPBadParameterError);
    EXPECT_EQ(AppendRecord(&r, &block, SIZE_MAX / 2, 3), kSPBadParameterError);
    EXPECT_EQ(block, nullptr);

    ASSERT_EQ(AppendRecord(&r, &block, sizeof r, 0), 0);
    void* before = block;
    fake->blockCalls = 0;
    // With the count reset, the fake fails the next block call: growing to hold index 5 fails, and
    // the old block keeps its address and its five records.
    fake->failBlockCall = 1;
    EXPECT_EQ(AppendRecord(&r, &block, sizeof r, 5), kSPOutOfMemoryError);
    EXPECT_EQ(block, before);
    EXPECT_EQ(Capacity(block), 5 * sizeof r);
    FreeBlockMemory(block);
}

TEST_F(MemoryBlocksTest, FreeOfNullCallsNothing) {
    fake->failBlockCall = 1;
    // Freeing null returns 0 without calling the host; a pointer the host never handed out is
    // refused.
    EXPECT_EQ(FreeBlockMemory(nullptr), 0);
    EXPECT_EQ(fake->blockCalls, 0);
    int local = 0;
    EXPECT_EQ(FreeBlockMemory(&local), kSPBadParameterError); // not a host block
}

TEST_F(MemoryBlocksTest, PathMemoryGivesNullWhenTheHostFails) {
    void* block = PathMemoryAllocate(64);
    ASSERT_NE(block, nullptr);
    PathMemoryFree(block);
    PathMemoryFree(nullptr);
    fake->blockCalls = 0;
    fake->failBlockCall = 1;
    // A failed host call gives null and leaves no block behind.
    EXPECT_EQ(PathMemoryAllocate(64), nullptr);
    EXPECT_TRUE(fake->blocks.empty());
}

// The length goes into byte 0 and the text follows, in the caller's own buffer: 255 characters fit
// and the same pointer comes back; 256 return null and leave the C string untouched.
TEST(PascalString, LengthByteFirst) {
    char empty[2] = "";
    unsigned char* p = CToPascalString(empty);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0);

    char text[257];
    std::memset(text, 'q', 255);
    text[255] = '\0';
    p = CToPascalString(text);
    ASSERT_EQ(p, reinterpret_cast<unsigned char*>(text));
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[255], 'q');

    char tooLong[258];
    std::memset(tooLong, 'q', 256);
    tooLong[256] = '\0';
    EXPECT_EQ(CToPascalString(tooLong), nullptr);
    EXPECT_EQ(tooLong[0], 'q');
    EXPECT_EQ(std::strlen(tooLong), 256u);
}

// size counts the terminator: five letters need 6 bytes, two characters of three UTF-8 bytes each
// need 7, one four-byte character needs 5. A buffer too small or an unpaired surrogate leaves out
// empty, never partly written.
TEST(WideToMultiByte, ConvertsWholeOrRefuses) {
    struct Case {
        const wchar_t* wide;
        size_t size;
        int32_t result;
        const char* narrow;
    } cases[] = {
        {L"plain", 6, 0, "plain"},
        {L"plain", 5, kSPBufferTooSmallError, ""},
        {L"\u65e5\u672c", 7, 0, "\xE6\x97\xA5\xE6\x9C\xAC"},
        {L"\u65e5\u672c", 6, kSPBufferTooSmallError, ""},
        {L"\U0001F600", 5, 0, "\xF0\x9F\x98\x80"},
        {L"a\xD800", 10, kAIConversionErr, ""},
        {L"", 1, 0, ""},
    };
    for (const Case& c : cases) {
        char out[16] = "untouched";
        EXPECT_EQ(WideToMultiByte(c.wide, out, c.size), c.result) << c.narrow;
        EXPECT_STREQ(out, c.narrow);
    }
}
