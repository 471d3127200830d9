// The command line, the settings file and the choice of language.
#include "command_line.h"
#include "command_line_split.h"
#include "news_messages.h"
#include "news_settings.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

// Spaces and tabs separate arguments, and quotes group and are dropped. Within quotes, a doubled
// quote gives one quote. Before a quote, 2n backslashes give n and the quote groups, while 2n + 1
// give n and a literal quote. Backslashes anywhere else stay as they are.
TEST(SplitCommandLine, WindowsRules) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"Heraldix -N -P:3001 -S:\"/home/u/.config/Orvane/My Data\" -V:1.9.0.0",
         {"Heraldix", "-N", "-P:3001", "-S:/home/u/.config/Orvane/My Data", "-V:1.9.0.0"}},
        {"\"C:\\Program Files\\Heraldix.exe\" a", {"C:\\Program Files\\Heraldix.exe", "a"}},
        {"p  a\tb  ", {"p", "a", "b"}},
        {"p \"\"", {"p", ""}},
        {"p a\\\\\\\"b", {"p", "a\\\"b"}},    // 3 backslashes and a quote: \ and a quote
        {"p \"a\\\\\" b", {"p", "a\\", "b"}}, // 2 backslashes before a quote: \ and grouping
        {"p a\\b\\\\c", {"p", "a\\b\\\\c"}},  // backslashes not before a quote stay
        {"p \"a \"\"quoted\"\" b\"", {"p", "a \"quoted\" b"}},
        {"", {}},
    };
    // An empty line gives no arguments at all, not even a program name.
    for (const auto& [line, args] : cases)
        EXPECT_EQ(SplitCommandLine(line), args) << line;
}

// -N sets notify, and -P:, -S: and -V: take the rest of their argument. The match is
// case-sensitive, and a later repeat overrides an earlier one. The result is true only when all
// three valued options are present, but the fields are filled even when it is false.
TEST(NewsArguments, ReadsTheTable) {
    struct Case {
        std::string line;
        bool ok;
        int notify;
        std::string product, version, folder;
    };
    const Case cases[] = {
        {"H -P:3001 -S:\"/d d\" -V:1.9.0.0", true, 0, "3001", "1.9.0.0", "/d d"},
        {"H -N -P:3001 -S:/d -V:1", true, 1, "3001", "1", "/d"},
        {"H -n -P:3001 -S:/d -V:1", true, 0, "3001", "1", "/d"}, // lower case is ignored
        {"H -P:1 -P:2 -S:/d -V:1", true, 0, "2", "1", "/d"},     // the later one counts
        {"H -P: -S:/d -V:1", true, 0, "", "1", "/d"},            // empty but present
        {"H -p:1 -S:/d -V:1", false, 0, "", "1", "/d"},
        {"H -P:1 -S:/d", false, 0, "1", "", "/d"},
        {"H", false, 0, "", "", ""},
        {"H -N", false, 1, "", "", ""},
    };
    for (const Case& c : cases) {
        // A fresh app for each case keeps fields from one case out of the next.
        NewsAppData app;
        EXPECT_EQ(ReadNewsArguments(SplitCommandLine(c.line), app), c.ok) << c.line;
        EXPECT_EQ(app.notify, c.notify) << c.line;
        EXPECT_EQ(app.product, c.product) << c.line;
        EXPECT_EQ(app.version, c.version) << c.line;
        EXPECT_EQ(app.data_folder, c.folder) << c.line;
    }
}

TEST(NewsSettings, ReadsKeysAndReportsWhatIsMissing) {
    // Lines are "key = value", with spaces around "=" trimmed, a trailing "\r" dropped and "#"
    // lines skipped.
    NewsSettings s = ParseNewsSettings("# comment\n"
                                       "endpoint = https://news.example/orws/orws.asmx\r\n"
                                       "namespace=http://news.example/orws/\n"
                                       "key = Q7#kT2!wZr9$uL\n"
                                       "iv = H4t&Wq8*Xc\n"
                                       "timeout = 7\n",
                                       "x.conf");
    EXPECT_EQ(s.problem, "");
    EXPECT_EQ(s.endpoint, "https://news.example/orws/orws.asmx");
    EXPECT_EQ(s.service_namespace, "http://news.example/orws/");
    EXPECT_EQ(s.timeout_seconds, 7);
    // The key text is copied into the key bytes with zeros after it, as key[14] shows.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.keys.key), 14), "Q7#kT2!wZr9$uL");
    EXPECT_EQ(s.keys.key[14], 0);

    // A missing key is reported with the file name alone, while a bad value or an unknown key is
    // reported with file:line.
    const std::pair<const char*, const char*> broken[] = {
        {"namespace = n\nkey = k\niv = i\n", "x.conf: no endpoint set"},
        {"endpoint = ftp://h/\nnamespace = n\nkey = k\niv = i\n",
         "x.conf:1: endpoint must be an http or https URL"},
        {"endpoint = http://h/\nkey = k\niv = i\n", "x.conf: no namespace set"},
        {"endpoint = http://h/\nnamespace = n\niv = i\n",
         "x.conf: key (1 to 32 bytes) and iv (1 to 16 bytes) must be set"},
        {"endpoint = http://h/\nnamespace = n\nkey = k\niv = i\ntimeout = 0\n",
         "x.conf:5: timeout must be 1 to 600 seconds"},
        {"endpoint = http://h/\nnamespace = n\nkey = k\niv = i\nproxy = p\n",
         "x.conf:5: unknown key \"proxy\""},
    };
    for (const auto& [text, problem] : broken)
        EXPECT_EQ(ParseNewsSettings(text, "x.conf").problem, problem) << text;
    EXPECT_NE(LoadNewsSettings("/nonexistent/Heraldix.conf").problem, "");
}

TEST(NewsSettings, ShippedFileHasTheServiceKeyButNoHost) {
    NewsSettings s = LoadNewsSettings(SHIPPED_SETTINGS);
    // This reads the key as a C string, which relies on the zero fill after its 14 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.keys.key)), "Q7#kT2!wZr9$uL");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.keys.iv), 10), "H4t&Wq8*Xc");
    // The keys are filled even though the empty endpoint leaves a problem set.
    EXPECT_EQ(s.endpoint, "");
    EXPECT_NE(s.problem, "");
}

// The settings file is outside input like the data file: only a regular file of bounded size
// is read, and nothing in its place can make the program wait or grow without end.
TEST(NewsSettings, ReadsOnlyARegularFileOfBoundedSize) {
    TempFolder temp;
    const std::string fifo = temp.path() + "/fifo.conf";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = temp.path() + "/large.conf";
    // About 70 KiB of comment is still valid settings text, so only its size can refuse it.
    WriteFileBytes(large, "# " + std::string(70 * 1024, 'x') + "\n");
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/zero", "/dev/zero: not a regular file"},
        {fifo, fifo + ": not a regular file"},
        {temp.path(), temp.path() + ": not a regular file"},
        {large, large + ": larger than 64 KiB"},
        {temp.path() + "/none.conf", temp.path() + "/none.conf: cannot read the settings file"},
    };
    // The path is kept in s.path even when the file is refused.
    for (const auto& [path, problem] : cases) {
        NewsSettings s = LoadNewsSettings(path);
        EXPECT_EQ(s.problem, problem);
        EXPECT_EQ(s.path, path);
    }
}

// What the user is shown for settings that cannot be used: the missing address by name, other
// faults with the file and line they come from.
TEST(NewsSettings, MessageSaysWhatIsWrongAndWhere) {
    NewsSettings unset = ParseNewsSettings("namespace = n\nkey = k\niv = i\n", "/etc/h.conf");
    // A missing endpoint gets its own sentence that names the key and the file; every other
    // problem is shown verbatim after a common lead-in.
    EXPECT_EQ(NewsSettingsMessage(unset, NewsLanguage::English),
              "The address of the news service is not set: set \"endpoint\" in /etc/h.conf.");
    EXPECT_EQ(NewsSettingsMessage(unset, NewsLanguage::Japanese),
              "ニュースサービスのアドレスが設定されていません。/etc/h.conf の \"endpoint\" "
              "を設定してください。");
    NewsSettings bad = ParseNewsSettings(
        "endpoint = http://h/\nnamespace = n\nkey = k\niv = i\ntimeout = 0\n", "/etc/h.conf");
    EXPECT_EQ(NewsSettingsMessage(bad, NewsLanguage::English),
              "The settings of the news program cannot be used: /etc/h.conf:5: timeout must be 1 "
              "to 600 seconds");
    NewsSettings missing = LoadNewsSettings("/nonexistent/h.conf");
    EXPECT_EQ(NewsSettingsMessage(missing, NewsLanguage::English),
              "The settings of the news program cannot be used: /nonexistent/h.conf: cannot read "
              "the settings file");
}

TEST(NewsMessages, LanguageFromLocale) {
    // Locales starting "ja" select Japanese; all others, including "C", fall back to English.
    EXPECT_EQ(NewsLanguageOf("ja_JP.UTF-8"), NewsLanguage::Japanese);
    EXPECT_EQ(NewsLanguageOf("en_US.UTF-8"), NewsLanguage::English);
    EXPECT_EQ(NewsLanguageOf("C"), NewsLanguage::English);
    EXPECT_EQ(NewsMessage(134, NewsLanguage::English), "Opening file failed.");
    EXPECT_EQ(NewsMessage(137, NewsLanguage::Japanese),
              "通信エラーが発生しました。ネットワーク接続を確認してください。");
    // Ids 129 to 137 other than 135 have text in both languages; 135 gives an empty string.
    for (int id : {129, 130, 131, 132, 133, 134, 136, 137}) {
        EXPECT_NE(NewsMessage(id, NewsLanguage::English), "") << id;
        EXPECT_NE(NewsMessage(id, NewsLanguage::Japanese), "") << id;
    }
    EXPECT_EQ(NewsMessage(135, NewsLanguage::English), "");
}
