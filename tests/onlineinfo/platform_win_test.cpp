// The Windows stand-ins the news program uses: folder chains, the desktop opener and the
// single-instance mutex.
#include "folder_chain.h"
#include "news_url.h"
#include "single_instance.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

TEST(FolderChain, MakesEveryMissingFolder) {
    TempFolder temp;
    // The doubled and trailing slashes should still make a/b/c.
    std::string deep = temp.path() + "/a/b//c/";
    EXPECT_EQ(CreateFolderChain(deep), 0);
    struct stat st;
    EXPECT_EQ(stat((temp.path() + "/a/b/c").c_str(), &st), 0);
    // EEXIST comes back when the whole chain already exists.
    EXPECT_EQ(CreateFolderChain(deep), EEXIST);
    WriteFileBytes(temp.path() + "/file", "x");
    // A file anywhere in the chain gives ENOTDIR, whether as a parent or as the last part.
    EXPECT_EQ(CreateFolderChain(temp.path() + "/file/sub"), ENOTDIR);
    EXPECT_EQ(CreateFolderChain(temp.path() + "/file"), ENOTDIR);
}

class DesktopOpener : public ::testing::Test {
  protected:
    // The script logs its argument count and first argument as "count|arg". It exits with 4 for
    // any argument containing "fail", which OpenNewsUrl reports as EIO.
    void SetUp() override {
        log_ = temp_.path() + "/opened";
        std::string opener = temp_.path() + "/xdg-open";
        WriteFileBytes(opener, "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" + log_ +
                                   "'\ncase \"$1\" in *fail*) exit 4;; esac\n");
        chmod(opener.c_str(), 0700);
        const char* path = std::getenv("PATH");
        saved_path_ = path ? path : "";
        setenv("PATH", (temp_.path() + ":" + saved_path_).c_str(), 1);
    }
    // PATH is restored so that later tests find the usual programs.
    void TearDown() override { setenv("PATH", saved_path_.c_str(), 1); }

    TempFolder temp_;
    std::string log_, saved_path_;
};

TEST_F(DesktopOpener, OpensHttpUrlsAsOneArgumentAndRefusesOthers) {
    // The shell characters come through unchanged as one argument, as the log shows.
    EXPECT_EQ(OpenNewsUrl("http://a.test/x?y=1&z=$(touch bad); echo"), 0);
    EXPECT_EQ(OpenNewsUrl("HTTPS://a.test/"), 0);
    // None of these reach the opener: the log holds only the three accepted calls.
    for (const char* refused :
         {"", "file:///etc/passwd", "javascript:alert(1)", "-h", "/usr/bin/xterm", "http://"})
        EXPECT_EQ(OpenNewsUrl(refused), EINVAL) << refused;
    EXPECT_EQ(OpenNewsUrl("http://a.test/fail"), EIO);
    EXPECT_EQ(ReadFileBytes(log_), "1|http://a.test/x?y=1&z=$(touch bad); echo\n"
                                   "1|HTTPS://a.test/\n"
                                   "1|http://a.test/fail\n");
    EXPECT_NE(NewsUrlFailureText(EINVAL), "");
}

TEST_F(DesktopOpener, MissingOpenerIsReported) {
    // With PATH holding only the temp folder and the script removed, no opener can be found.
    setenv("PATH", temp_.path().c_str(), 1);
    std::remove((temp_.path() + "/xdg-open").c_str());
    EXPECT_EQ(OpenNewsUrl("http://a.test/"), ENOENT);
}

TEST(NamedMutex, SecondOwnerIsRefusedAndCanRaiseTheFirstWindow) {
    TempFolder runtime;
    // Lock files are made in this folder, one per name, as "<name>.lock".
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    NamedMutex first, second;
    ASSERT_EQ(CreateNamedMutex("HeraldixTest", first), 0);
    EXPECT_EQ(CreateNamedMutex("HeraldixTest", second), EEXIST);
    // A name containing a path separator is refused.
    EXPECT_EQ(CreateNamedMutex("../escape", second), EINVAL);

    // The owner answers from its own loop; the asking side waits for the answer.
    std::vector<std::string> asked;
    // The callback records each title it is asked for and only raises "News".
    auto raise = [](void* context, const std::string& title) {
        static_cast<std::vector<std::string>*>(context)->push_back(title);
        return title == "News";
    };
    bool raised = false, other = true;
    std::thread asker([&] {
        raised = RaiseOwnerWindow("HeraldixTest", "News", 3000);
        other = RaiseOwnerWindow("HeraldixTest", "Other", 3000);
    });
    // The owner answers in its own loop, for up to 300 rounds of 10 ms, until both requests have
    // arrived.
    for (int i = 0; i < 300 && asked.size() < 2; ++i) {
        AnswerRaiseRequests(first, raise, &asked);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    asker.join();
    EXPECT_TRUE(raised);
    EXPECT_FALSE(other);
    EXPECT_EQ(asked, (std::vector<std::string>{"News", "Other"}));

    CloseNamedMutex(first);
    // With the owner closed, the request finds no one to answer it and fails after 100 ms.
    EXPECT_FALSE(RaiseOwnerWindow("HeraldixTest", "News", 100)) << "nobody listens";
    // A lock file put there as a link is not followed.
    std::string target = runtime.path() + "/target";
    ASSERT_EQ(symlink(target.c_str(), (runtime.path() + "/Linked.lock").c_str()), 0);
    // ELOOP shows the link was not followed. The access check then confirms that nothing was
    // created at its target.
    EXPECT_EQ(CreateNamedMutex("Linked", second), ELOOP);
    EXPECT_NE(access(target.c_str(), F_OK), 0) << "nothing made through the link";
    // The name can be taken again once the first owner has closed it.
    EXPECT_EQ(CreateNamedMutex("HeraldixTest", second), 0) << "freed when the owner ends";
    CloseNamedMutex(second);
}
