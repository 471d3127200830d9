// The save-file dialog without a display: answers come from the queue file, in order, one a
// dialog, and the host's own file dialogs take theirs from the same queue.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AIUnicodeString.h"
#include "AIUser.h"
#include "Host.h"
#include "save_file_dialog.h"
#include "save_file_queue.h"

namespace {

// Each test gets its own temporary folder holding the queue file, and the queue variable points at
// it. The display variables are cleared so the dialog runs without a display.
struct SaveFileDialogTest : ::testing::Test {
    std::filesystem::path folder, queue;
    // 32 wide characters, so an answer of 31 characters is the longest the buffer takes.
    wchar_t file[32] = L"/jobs/poster.eps";
    SaveFileDialog dialog;
    int error = -1;

    void SetUp() override {
        char pattern[] = "/tmp/qm-win-XXXXXX";
        folder = mkdtemp(pattern);
        queue = folder / "queue";
        dialog.file = file;
        dialog.fileCapacity = std::size(file);
        dialog.filterName = L"eps";
        dialog.defaultExtension = L"eps";
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv(kSaveFileQueueVariable, queue.c_str(), 1);
    }
    void TearDown() override {
        unsetenv(kSaveFileQueueVariable);
        // Removes the queue file with the folder so that no answers carry into the next test.
        std::filesystem::remove_all(folder);
    }
    void Queue(const std::vector<std::string>& answers) {
        std::string reason;
        ASSERT_TRUE(WriteSaveFileQueue(queue, answers, &reason)) << reason;
    }
    // The dialog's answer: the name chosen, or "cancel".
    std::wstring Answer() {
        // The initial name is put back before each call, so a cancel can be told apart from a
        // changed name.
        wcscpy(file, L"/jobs/poster.eps");
        return ShowSaveFileDialog(dialog, &error) ? std::wstring(file) : L"cancel";
    }
};

TEST_F(SaveFileDialogTest, AnswersAreTakenInOrderAndAnEmptyQueueCancels) {
    Queue({"/out/a", "/out/b.eps", "", "/out/a.b/c", "/out/\xC3\xA9t\xC3\xA9.ai"});
    EXPECT_EQ(Answer(), L"/out/a.eps"); // the default extension added
    EXPECT_EQ(Answer(), L"/out/b.eps");
    EXPECT_EQ(Answer(), L"cancel");                     // an empty answer is a Cancel
    EXPECT_EQ(file, std::wstring(L"/jobs/poster.eps")); // the buffer keeps the initial name
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Answer(), L"/out/a.b/c.eps"); // a dot in a folder is no extension
    // This answer already has an extension, so it comes back as given, only converted to wide
    // text.
    EXPECT_EQ(Answer(),
              (std::wstring{L'/', L'o', L'u', L't', L'/', 0xE9, L't', 0xE9, L'.', L'a', L'i'}));
    // All five answers are used up. The empty queue cancels with error 0 and keeps cancelling.
    EXPECT_EQ(Answer(), L"cancel");
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Answer(), L"cancel");
}

TEST_F(SaveFileDialogTest, ANameThatDoesNotFitTheBufferIsRefusedNotCut) {
    // "/out/" takes five characters and ".eps" four, which leaves 22 'n' as the most that fit the
    // 32-character buffer with its terminator.
    Queue({"/out/" + std::string(23, 'n'), "/out/" + std::string(22, 'n'), "/out/x.eps"});
    EXPECT_EQ(Answer(), L"cancel"); // 32 characters with ".eps": no room for the terminator
    EXPECT_EQ(error, ENOBUFS);
    // The refused name is not written, even in part.
    EXPECT_EQ(file, std::wstring(L"/jobs/poster.eps"));
    EXPECT_EQ(Answer(), L"/out/" + std::wstring(22, L'n') + L".eps");
    EXPECT_EQ(Answer(), L"/out/x.eps"); // the refused answer was used up
}

TEST_F(SaveFileDialogTest, ABadQueueIsACancelWithAnError) {
    // The first line is a JSON string and the second is not. The whole queue is refused with EIO
    // and nothing is taken from it, not even the first answer.
    std::ofstream(queue) << "\"/out/a.eps\"\nnot json\n";
    EXPECT_EQ(Answer(), L"cancel");
    EXPECT_EQ(error, EIO);
    EXPECT_EQ(Answer(), L"cancel"); // the queue is left as it was
    EXPECT_EQ(error, EIO);
    // A JSON string that holds a NUL character is refused with EILSEQ.
    std::ofstream(queue) << "\"/out/a\\u0000b\"\n";
    EXPECT_EQ(Answer(), L"cancel");
    EXPECT_EQ(error, EILSEQ);
    // A missing queue file is no error: the dialog cancels with error 0.
    std::filesystem::remove(queue);
    EXPECT_EQ(Answer(), L"cancel"); // no file: nothing queued
    EXPECT_EQ(error, 0);
    std::string reason;
    // An answer that is not valid UTF-8 is refused.
    EXPECT_FALSE(WriteSaveFileQueue(queue, {"\xFF"}, &reason));
    // A queue in a folder that does not exist cannot be written, and the reason says so.
    EXPECT_FALSE(WriteSaveFileQueue(folder / "none" / "queue", {"a"}, &reason));
    EXPECT_NE(reason.find("cannot be written"), std::string::npos) << reason;
}

TEST_F(SaveFileDialogTest, WithoutAQueueOrADisplayNoDialogIsShown) {
    unsetenv(kSaveFileQueueVariable);
    EXPECT_EQ(Answer(), L"cancel");
    EXPECT_EQ(error, 0);
    // Even without a queue, a null file buffer is refused with EINVAL rather than read as a
    // cancel.
    dialog.file = nullptr;
    EXPECT_FALSE(ShowSaveFileDialog(dialog, &error));
    EXPECT_EQ(error, EINVAL);
}

TEST_F(SaveFileDialogTest, TheHostsFileDialogsShareTheQueue) {
    // The host is made without a GUI and keeps its preferences in the test folder, which TearDown
    // removes.
    HostConfig config;
    config.gui = false;
    config.prefs_file = (folder / "prefs.json").string();
    std::string reason;
    Host* host = host_create(config, &reason);
    ASSERT_NE(host, nullptr) << reason;
    const SPBasicSuite* basic = host_basic_suite(host);
    const void* user = nullptr;
    const void* strings = nullptr;
    ASSERT_EQ(basic->AcquireSuite(kAIUserSuite, kAIUserSuiteVersion, &user), 0);
    ASSERT_EQ(basic->AcquireSuite(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion, &strings),
              0);
    // Calls the host's PutFileDialog through its user suite and reads the chosen path back as
    // platform text. Any nonzero result counts as a cancel.
    auto hostDialog = [&]() -> std::string {
        AIUnicodeStringRef path = nullptr;
        auto* u = static_cast<const AIUserSuite*>(user);
        auto* s = static_cast<const AIUnicodeStringSuite*>(strings);
        if (u->PutFileDialog(nullptr, nullptr, 0, nullptr, nullptr, &path) != 0) return "cancel";
        char text[64] = "";
        s->GetPlatformString(path, text, sizeof text);
        s->Dispose(path);
        return text;
    };
    // Host and plugin dialogs take answers from one queue in call order, so the order of the calls
    // below decides which dialog gets which answer.
    Queue({"/out/host.eps", "/out/plugin.eps", "/out/host2.eps"});
    EXPECT_EQ(hostDialog(), "/out/host.eps");
    EXPECT_EQ(Answer(), L"/out/plugin.eps");
    EXPECT_EQ(hostDialog(), "/out/host2.eps");
    EXPECT_EQ(hostDialog(), "cancel");
    EXPECT_EQ(Answer(), L"cancel");
    // Destroyed before TearDown removes the folder that holds its preferences file.
    host_destroy(host);
}

} // namespace
