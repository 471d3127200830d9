// qmhost from the outside: its command line, its output and its exit status.
#include "TestHost.h"

#include <sys/wait.h>

#include <fcntl.h>
#include <fstream>
#include <sstream>

namespace {

struct Outcome {
    int status;
    std::string out, err;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Qmhost : ::testing::Test {
    TempFolder temp;

    // qmhost with the test plug-in and a preference file of this test, then args.
    // Standard output goes to a file of the test's folder, or to out when given (then not read
    // back: it may be a device such as /dev/full).
    Outcome Start(std::vector<std::string> args, std::string out = "") {
        args.insert(args.begin(),
                    {QMHOST, "--plugins", GOOD_PLUGIN_DIR, "--prefs", temp / "p.json"});
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        bool read_out = out.empty();
        if (read_out) out = temp / "out";
        std::string err = temp / "err";
        pid_t pid = fork();
        if (pid == 0) {
            dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_out ? ReadFile(out) : "",
                ReadFile(err)};
    }
};

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(Qmhost, ListsTheMenusOfItsPlugins) {
    Outcome run = Start({"--list-menus"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "Test Hello\tHello\tTest Group\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "Test Watch\tWatch\tTool Palettes\n")) << run.out;
}

TEST_F(Qmhost, AMenuListThatCannotBeWrittenFailsTheRun) {
    Outcome run = Start({"--list-menus"}, "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Has(run.err, "qmhost: cannot write the menu list\n")) << run.err;
}

TEST_F(Qmhost, RunsMenuCommandsInOrderAndShowsAlerts) {
    Outcome run = Start({"--menu", "Test Hello", "--menu", "Test Hello"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.err, "alert: event: go hello 1\nalert: event: go hello 2\n")) << run.err;
}

TEST_F(Qmhost, RefusesBadUseWithAOneLineReason) {
    const struct {
        std::vector<std::string> args;
        int status;
        const char* reason;
    } cases[] = {
        {{"--menu", "Nope"}, 1, "qmhost: no menu item \"Nope\"\n"},
        {{"--frobnicate"}, 2, "qmhost: unknown option --frobnicate\n"},
        {{"--export-eps", "x.eps"}, 1, "qmhost: --export-eps: no document is open\n"},
        {{"--menu"}, 2, "qmhost: --menu needs a value\n"},
        {{"--fail-call", "0"}, 2, "--fail-call wants N[:CODE]"},
        {{"--fail-call", "3:TOOLONG"}, 2, "--fail-call wants N[:CODE]"},
        {{"--dialogs", "maybe"}, 2, "--dialogs wants ok, cancel or item:N"},
        {{"--dialogs", "item:"}, 2, "--dialogs wants ok, cancel or item:N"},
        {{"--dialogs", "item:4x"}, 2, "--dialogs wants ok, cancel or item:N"},
        // A press queued for a dialog that never comes is not silently dropped.
        {{"--dialogs", "item:1", "--menu", "Test Hello"},
         1,
         "qmhost: --dialogs item:1: no dialog was left to press it in\n"},
        {{"--clock", "24:00:00"}, 2, "--clock wants HH:MM:SS"},
        {{"--clock", "9:30:00"}, 2, "--clock wants HH:MM:SS"},
        {{"--host-version", "x"}, 2, "--host-version wants a version number"},
        {{"--picture-resolution", "0"}, 2, "--picture-resolution wants pixels an inch"},
        {{"--picture-resolution", "2401"}, 2, "--picture-resolution wants pixels an inch"},
        {{"--pref", "NoDot=1"}, 1, "is not PREFIX.KEY=VALUE"},
        {{"--host-version", "13"}, 1, "qmhost: start-up failed with code 28673\n"},
        {{"--fail-call", "100", "--menu", "Test Probe"}, 1, "--fail-call 100: the run made only"},
        {{"--fail-startup-call", "x"}, 2, "--fail-startup-call wants N[:CODE]"},
        {{"--save", "x.svg"}, 1, "qmhost: --save: no document is open\n"},
        {{"--select-all"}, 1, "qmhost: --select-all: no document is open\n"},
        {{"--open", "/nonexistent/a.svg"}, 1, "qmhost: /nonexistent/a.svg: "},
        {{"--log-calls", "/dev/full", "--menu", "Test Hello"},
         1,
         "qmhost: /dev/full: cannot write the call log\n"},
    };
    for (const auto& c : cases) {
        Outcome run = Start(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[0] << ": " << run.err;
        EXPECT_TRUE(Has(run.err, c.reason)) << c.args[0] << ": " << run.err;
    }
}

TEST_F(Qmhost, InjectsAFailureAndLogsTheCalls) {
    Outcome run =
        Start({"--log-calls", temp / "calls.log", "--fail-call", "2:DOC?", "--menu", "Test Probe"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.err, "alert: event: probe 0 1146045247 0\n")) << run.err;
    std::string log = ReadFile(temp / "calls.log");
    EXPECT_TRUE(Has(log, "2\tAI Menu Suite\tCountMenuItems\t1146045247 'DOC?'\tinjected\n")) << log;
    run = Start({"--fail-call", "3:0x7001", "--menu", "Test Probe"});
    EXPECT_TRUE(Has(run.err, "alert: event: probe 0 0 28673\n")) << run.err;
}

TEST_F(Qmhost, RunsStepsInTheOrderWrittenAndSkipsTheRestAfterAFailure) {
    Outcome run =
        Start({"--menu", "Test Hello", "--open", temp / "missing.svg", "--menu", "Test Hello"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Has(run.err, "alert: event: go hello 1\n")) << run.err;
    EXPECT_FALSE(Has(run.err, "go hello 2")) << run.err;
    EXPECT_TRUE(Has(run.err, "qmhost: " + temp / "missing.svg")) << run.err;
}

TEST_F(Qmhost, ABadDocumentIsRefusedInOneLineAndNothingIsSaved) {
    const struct {
        const char* name;
        const char* content;
    } cases[] = {
        {"unclosed.svg", "<svg xmlns='http://www.w3.org/2000/svg'><g>"},
        {"filtered.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                         "<filter id='f'><feDropShadow/></filter>"
                         "<rect width='5' height='5' filter='url(#f)'/></svg>"},
        {"fake.png", "\x89PNG\r\n\x1a\n not really"},
    };
    for (const auto& c : cases) {
        std::ofstream(temp / c.name) << c.content;
        Outcome run = Start({"--open", temp / c.name, "--save", temp / "out.svg"});
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_TRUE(Has(run.err, "qmhost: " + temp / c.name + ": ")) << run.err;
        EXPECT_EQ(Count(run.err, "qmhost: "), 1) << run.err;
        EXPECT_FALSE(std::filesystem::exists(temp / "out.svg")) << c.name;
    }
}

TEST_F(Qmhost, FailureCountingCanStartWithThePluginsFirstCall) {
    // The test plug-in's third call at start-up adds its menu group.
    Outcome run = Start({"--fail-startup-call", "3:DOC?", "--list-menus"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Has(run.err, "qmhost: start-up failed with code 1146045247 ('DOC?')\n"))
        << run.err;
    EXPECT_EQ(run.out, ""); // the steps after it did not run
}

TEST_F(Qmhost, ASavedDocumentReopensToTheSameBytes) {
    std::ofstream(temp / "in.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' "
           "xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape' width='100' "
           "height='80'><g inkscape:groupmode='layer' inkscape:label='Art'>"
           "<rect x='10' y='10' width='30' height='20' fill='#ff0000'/></g>"
           "<g inkscape:groupmode='layer' inkscape:label='Cut' style='display:none'>"
           "<circle cx='50' cy='40' r='15' fill='none' stroke='#000' stroke-width='0.5'/>"
           "</g></svg>";
    Outcome run = Start({"--open", temp / "in.svg", "--select-all", "--save", temp / "a.svg"});
    ASSERT_EQ(run.status, 0) << run.err;
    run = Start({"--open", temp / "a.svg", "--save", temp / "b.svg"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string first = ReadFile(temp / "a.svg");
    EXPECT_TRUE(Has(first, "Cut")) << first;
    EXPECT_EQ(first, ReadFile(temp / "b.svg"));
}

TEST_F(Qmhost, TheSaveFileQueueLivesInTheTemporaryFolderForOneRun) {
    const char* old = std::getenv("TMPDIR");
    std::string saved = old ? old : "";
    setenv("TMPDIR", temp.path.c_str(), 1);
    Outcome run = Start({"--clock", "14:25:30", "--save-file", temp / "a.eps", "--list-menus"});
    EXPECT_EQ(run.status, 0) << run.err;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path))
        EXPECT_EQ(entry.path().filename().string().find("qmhost-save-"), std::string::npos);
    setenv("TMPDIR", (temp / "missing").c_str(), 1);
    EXPECT_EQ(Start({"--list-menus"}).status, 0); // without answers no queue file is made
    run = Start({"--save-file", temp / "a.eps", "--list-menus"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Has(run.err, "cannot make the save-file queue")) << run.err;
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST_F(Qmhost, StoresPreferencesGivenOnTheCommandLine) {
    Outcome run = Start({"--pref", "Quillmarch.ExtractFrameOffset=1.5", "--pref",
                         "Quillmarch.QMEpsFilePath=/tmp/out/"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::string store = ReadFile(temp / "p.json");
    EXPECT_TRUE(Has(store, "\"ExtractFrameOffset\": 1.5")) << store;
    EXPECT_TRUE(Has(store, "\"QMEpsFilePath\": \"/tmp/out/\"")) << store;
}

} // namespace
