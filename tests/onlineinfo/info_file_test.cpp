// The data file byte for byte, its limits, and reading and writing it safely.
#include "info_file.h"
#include "news_errors.h"
#include "news_messages.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Prefixes a string with the three-byte marker used for UTF-16LE strings, then the coded length in
// code units, then the data.
std::string Tagged(const std::string& length_bytes, const std::string& utf16le) {
    return std::string("\xFF\xFE\xFF", 3) + length_bytes + utf16le;
}

// Only fits ASCII input: each byte gets a zero high byte.
std::string Utf16le(const std::string& ascii) {
    std::string out;
    for (char c : ascii)
        out += std::string(1, c) + '\0';
    return out;
}

InfoItem Item(int confirmed, std::string date, std::string title, std::string details = "",
              std::string url = "") {
    InfoItem item;
    item.confirmed = confirmed;
    item.release_date = std::move(date);
    item.title = std::move(title);
    item.details = std::move(details);
    item.url = std::move(url);
    return item;
}

std::string OpenFailed() {
    return NewsMessage(kMsgOpenFailed, UserNewsLanguage());
}

} // namespace

TEST(InfoArchive, GoldenBytesOfTwoItemsWithALongTitle) {
    std::string long_title(300, 'T');
    std::vector<InfoItem> items = {Item(1, "2019-04-01", "A", "d", "http://x/"),
                                   Item(0, "2020-12-31", long_title)};
    // The count and each confirmed flag are 4-byte little-endian. Each string is a tag, a length
    // and UTF-16LE text. The 300-character title uses the FF escape with a 2-byte length, 0x012C
    // being 300. The second item's empty details and url are a tag with length 0.
    std::string expected = std::string("\x02\0\0\0", 4) + std::string("\x01\0\0\0", 4) +
                           Tagged("\x0A", Utf16le("2019-04-01")) + Tagged("\x01", Utf16le("A")) +
                           Tagged("\x01", Utf16le("d")) + Tagged("\x09", Utf16le("http://x/")) +
                           std::string("\0\0\0\0", 4) + Tagged("\x0A", Utf16le("2020-12-31")) +
                           Tagged(std::string("\xFF\x2C\x01", 3), Utf16le(long_title)) +
                           Tagged(std::string("\0", 1), "") + Tagged(std::string("\0", 1), "");
    std::string bytes = WriteInfoArchive(items);
    EXPECT_EQ(bytes, expected);

    std::vector<InfoItem> back;
    ASSERT_EQ(ReadInfoArchive(bytes, back), 0);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].confirmed, 1);
    EXPECT_EQ(back[1].confirmed, 0);
    EXPECT_EQ(back[0].url, "http://x/");
    EXPECT_EQ(back[1].title, long_title);
    // hidden is not written to the file, so it reads back as 0.
    EXPECT_EQ(back[0].hidden, 0);
}

TEST(InfoArchive, LengthCodingAtItsBoundaries) {
    // Lengths up to 254 take one byte. From 255 to 0xFFFD they take FF and a 2-byte length. 0xFFFE
    // takes FF FF FF and a 4-byte length, because FFFE and FFFF in the 2-byte slot are escapes.
    const std::pair<size_t, std::string> cases[] = {
        {254, "\xFE"},
        {255, std::string("\xFF\xFF\x00", 3)},
        {0xFFFD, std::string("\xFF\xFD\xFF", 3)},
        {0xFFFE, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
    };
    for (const auto& [length, coded] : cases) {
        std::string title(length, 'x');
        std::string bytes = WriteInfoArchive({Item(0, "", title)});
        // count, confirmed, empty date, then the title's tag and length.
        EXPECT_EQ(bytes.substr(12, 3 + coded.size()), std::string("\xFF\xFE\xFF", 3) + coded)
            << length;
        std::vector<InfoItem> back;
        ASSERT_EQ(ReadInfoArchive(bytes, back), 0);
        EXPECT_EQ(back.at(0).title.size(), length);
    }
}

TEST(InfoArchive, RoundTripsTextOutsideTheBasicPlane) {
    std::string title = "Neu \xF0\x9F\x8E\x89 \xE6\x97\xA5\xE6\x9C\xAC"; // party popper, Japanese
    std::string bytes = WriteInfoArchive({Item(1, "2021-01-01", title)});
    // The popper is one surrogate pair: 4 + 2 + 1 + 2 = 9 code units.
    EXPECT_EQ(bytes.substr(32, 4), std::string("\xFF\xFE\xFF\x09", 4));
    // Skipping the tag and "Neu " (4 units, 8 bytes) lands on the surrogate pair, high then low,
    // each little-endian.
    EXPECT_EQ(bytes.substr(36 + 8, 4), std::string("\x3C\xD8\x89\xDF", 4));
    std::vector<InfoItem> back;
    ASSERT_EQ(ReadInfoArchive(bytes, back), 0);
    EXPECT_EQ(back.at(0).title, title);
}

TEST(InfoArchive, ReadsUntaggedNarrowStrings) {
    // Without the tag a string is a length followed by that many bytes, kept as they are. Here
    // "T\xC3\xA9st" stays 5 UTF-8 bytes, and the url uses the FF escape with a 2-byte length of 4.
    std::string bytes = std::string("\x01\0\0\0\x01\0\0\0", 8) +
                        "\x0A"
                        "2019-04-01" +
                        "\x05"
                        "T\xC3\xA9st" +
                        std::string("\0", 1) + std::string("\xFF\x04\x00", 3) + "abcd";
    std::vector<InfoItem> back;
    ASSERT_EQ(ReadInfoArchive(bytes, back), 0);
    EXPECT_EQ(back.at(0).title, "T\xC3\xA9st");
    EXPECT_EQ(back.at(0).details, "");
    EXPECT_EQ(back.at(0).url, "abcd");
}

// A damaged file fails with the whole records read before the fault, so that a run can go on
// with them.
TEST(InfoArchive, EveryTruncationAndHugeCountsFailWithTheRecordsBefore) {
    const InfoItem first = Item(1, "2019-04-01", "Title", "Details", "http://a/");
    std::string bytes = WriteInfoArchive({first, Item(0, "2019-04-02", std::string(300, 'y'))});
    const size_t first_end = WriteInfoArchive({first}).size();
    // Every proper prefix fails. The stale item is always dropped, and the first record comes back
    // only once the cut reaches its full length.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::vector<InfoItem> back = {Item(0, "", "stale")};
        EXPECT_NE(ReadInfoArchive(bytes.substr(0, cut), back), 0) << cut;
        ASSERT_EQ(back.size(), cut >= first_end ? 1u : 0u) << cut;
        if (!back.empty()) {
            EXPECT_EQ(back[0].url, "http://a/") << cut;
        }
    }
    std::vector<InfoItem> back;
    // A count beyond the records that follow: those there are read.
    std::string more = bytes;
    more[0] = '\x05';
    EXPECT_EQ(ReadInfoArchive(more, back), kErrHandleEof);
    EXPECT_EQ(back.size(), 2u);
    // Counts and lengths far beyond the file are refused before anything is allocated.
    EXPECT_EQ(ReadInfoArchive(std::string("\xFF\xFF\xFF\xFF", 4), back), kErrHandleEof);
    EXPECT_TRUE(back.empty());
    // Count 1 and a tagged string whose 4-byte length is 0x7FFFFFFF units. The length is checked
    // against the bytes left before any allocation.
    std::string huge_string = std::string("\x01\0\0\0\0\0\0\0", 8) +
                              std::string("\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 10);
    EXPECT_EQ(ReadInfoArchive(huge_string, back), kErrHandleEof);
    // The length escapes go past the 4-byte form. That is refused as invalid data, not as end of
    // file.
    std::string sixty_four_bit =
        std::string("\x01\0\0\0\0\0\0\0", 8) + std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 7);
    EXPECT_EQ(ReadInfoArchive(sixty_four_bit, back), kErrInvalidData);
}

TEST(InfoFile, MissingFileOrFolderIsAnEmptyList) {
    TempFolder temp;
    RecordingUi ui;
    NewsAppData app;
    // A stale list proves that loading a missing file clears stored rather than leaving it as it
    // was.
    app.stored = {Item(1, "x", "y")};
    app.data_folder = temp.path() + "/not/there";
    EXPECT_EQ(LoadInfoFile(app, ui.Table()), 0);
    EXPECT_TRUE(app.stored.empty());
    EXPECT_TRUE(ui.messages.empty());
}

// A damaged file is kept beside the data file under another name, and the data file holds
// the records that could be read: the program goes on, and every later run with it.
TEST(InfoFile, DamagedFileIsKeptAsideAndItsRecordsUsed) {
    TempFolder temp;
    NewsAppData app;
    app.data_folder = temp.path();
    std::string path = InfoFilePath(temp.path());
    const std::string good = WriteInfoArchive({Item(1, "2019-04-01", "A"), Item(0, "x", "B")});
    // Cutting 3 bytes damages only the second record, so one record survives.
    const std::string cut = good.substr(0, good.size() - 3);
    const std::string garbage("\x05\0\0\0\x01", 5);
    // 65 MiB of zeros; the read is expected to keep no records from it.
    const std::string too_large(65u << 20, '\0'); // larger than any data file written
    struct Case {
        std::string bytes;
        size_t records;
        std::string kept_as;
    } cases[] = {
        {cut, 1, path + ".damaged"},
        {garbage, 0, path + ".damaged.2"},
        {too_large, 0, path + ".damaged.3"},
    };
    for (const Case& c : cases) {
        RecordingUi ui;
        WriteFileBytes(path, c.bytes);
        EXPECT_EQ(LoadInfoFile(app, ui.Table()), 0) << c.kept_as;
        EXPECT_TRUE(ui.messages.empty()) << c.kept_as;
        ASSERT_EQ(app.stored.size(), c.records) << c.kept_as;
        EXPECT_TRUE(ReadFileBytes(c.kept_as) == c.bytes) << c.kept_as;
        std::vector<InfoItem> now;
        // The data file is rewritten with just the readable records, so it now reads without
        // error.
        EXPECT_EQ(ReadInfoArchive(ReadFileBytes(path), now), 0) << c.kept_as;
        EXPECT_EQ(now.size(), c.records) << c.kept_as;
    }
    EXPECT_EQ(app.stored.size(), 0u);
    EXPECT_TRUE(ReadFileBytes(path + ".damaged") == cut) << "an earlier copy is never replaced";
    RecordingUi ui;
    EXPECT_EQ(LoadInfoFile(app, ui.Table()), 0); // the next run reads the mended file
    EXPECT_TRUE(ui.messages.empty());
}

TEST(InfoFile, UnreadableFileShowsMessage134) {
    TempFolder temp;
    NewsAppData app;
    app.data_folder = temp.path();
    std::string path = InfoFilePath(temp.path());
    RecordingUi ui;
    // A folder at the file's path cannot be opened as a file. The load reports OpenFailed and
    // leaves the folder exactly as it was.
    mkdir(path.c_str(), 0700); // a folder where the file should be
    EXPECT_NE(LoadInfoFile(app, ui.Table()), 0);
    EXPECT_EQ(ui.messages, std::vector<std::string>{OpenFailed()});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "nothing moved or written";
}

TEST(InfoFile, SaveMakesTheFolderChainAndReadsBack) {
    TempFolder temp;
    RecordingUi ui;
    NewsAppData app;
    // Every missing folder along the path is expected to be created by the save.
    app.data_folder = temp.path() + "/Orvane/QuillmarchPlugin/AI23/ENGLISH";
    app.current = {Item(1, "2019-04-01", "A"), Item(0, "2019-04-02", "B")};
    app.current[0].hidden = 1; // hidden items are written like the others
    ASSERT_EQ(SaveInfoFile(app, ui.Table()), 0);
    // The saved file is exactly the archive of current.
    EXPECT_EQ(ReadFileBytes(InfoFilePath(app.data_folder)), WriteInfoArchive(app.current));
    ASSERT_EQ(LoadInfoFile(app, ui.Table()), 0);
    ASSERT_EQ(app.stored.size(), 2u);
    EXPECT_EQ(app.stored[0].confirmed, 1);
    EXPECT_EQ(app.stored[0].hidden, 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(InfoFile, FailedSaveKeepsTheOldFile) {
    TempFolder temp;
    RecordingUi ui;
    NewsAppData app;
    app.data_folder = temp.path();
    std::string path = InfoFilePath(temp.path());
    WriteFileBytes(path, "old marks");
    app.current = {Item(1, "2019-04-01", std::string(400, 'A'))};
    // A file-size limit makes the write fail half-way, whoever runs the test.
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process. The limit and handler are put back before any check, so a failing expectation
    // cannot leave them set.
    auto old_handler = signal(SIGXFSZ, SIG_IGN);
    // 64 bytes is far below the archive of a 400-character title.
    rlimit small = {64, saved.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    int32_t err = SaveInfoFile(app, ui.Table());
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, old_handler);
    EXPECT_NE(err, 0);
    // The old bytes survive and only one entry remains, so the save must not have written over the
    // file in place.
    EXPECT_EQ(ReadFileBytes(path), "old marks");
    EXPECT_EQ(ui.messages, std::vector<std::string>{OpenFailed()});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file left behind";
}

TEST(InfoFile, SaveIntoAFileStandingInForTheFolderFails) {
    TempFolder temp;
    RecordingUi ui;
    NewsAppData app;
    WriteFileBytes(temp.path() + "/blocker", "x");
    // A file stands where a folder is needed, so the folder chain cannot be made.
    app.data_folder = temp.path() + "/blocker/sub";
    app.current = {Item(1, "2019-04-01", "A")};
    EXPECT_NE(SaveInfoFile(app, ui.Table()), 0);
    EXPECT_EQ(ui.messages, std::vector<std::string>{OpenFailed()});
    EXPECT_EQ(ReadFileBytes(temp.path() + "/blocker"), "x");
}

TEST(InfoFile, PathLimitIs259Utf16Units) {
    // "/VEZivideDave.dat" adds 17; the folder does not exist, which is no error.
    const std::string base = "/nonexistent-heraldix/";
    const std::string japanese = "\xE6\x97\xA5";   // one unit, three bytes
    const std::string popper = "\xF0\x9F\x8E\x89"; // two units, four bytes
    // The limit counts UTF-16 units. 242 + 17 = 259 passes and 243 fails. With 241 ASCII bytes, a
    // 3-byte character is one unit (259) and passes, while the 4-byte popper is two units (260)
    // and fails.
    const std::pair<std::string, int32_t> cases[] = {
        {base + std::string(242 - base.size(), 'f'), 0},
        {base + std::string(243 - base.size(), 'f'), kErrFilenameTooLong},
        {base + std::string(241 - base.size(), 'f') + japanese, 0},
        {base + std::string(241 - base.size(), 'f') + popper, kErrFilenameTooLong},
    };
    for (const auto& [folder, code] : cases) {
        RecordingUi ui;
        NewsAppData app;
        app.data_folder = folder;
        EXPECT_EQ(LoadInfoFile(app, ui.Table()), code) << folder.size();
        // Exactly one message is expected when the path is refused, and none when it fits.
        EXPECT_EQ(ui.messages.size(), code ? 1u : 0u) << folder.size();
    }
}

TEST(InfoFile, PathsLongerThan259CharactersFail) {
    RecordingUi ui;
    NewsAppData app;
    // 5 + 250 + 17 = 272 units, over the limit for both load and save, each showing its own
    // message.
    app.data_folder = "/tmp/" + std::string(250, 'f'); // 255 + "/VEZivideDave.dat"
    EXPECT_EQ(LoadInfoFile(app, ui.Table()), kErrFilenameTooLong);
    EXPECT_EQ(SaveInfoFile(app, ui.Table()), kErrFilenameTooLong);
    EXPECT_EQ(ui.messages.size(), 2u);
}
