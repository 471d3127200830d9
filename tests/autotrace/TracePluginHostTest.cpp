// The auto-trace plug-in loaded into the stand-in host, alone and beside the main plug-in: its
// start-up in both orders, the menus they give, its version gate, its all-or-nothing suites,
// its tool, its notifiers, its language and its About box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "Host.h"

namespace fs = std::filesystem;

// Set-ups name only what differs from the default.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

constexpr SPErr kCanceled = 0x7001;
constexpr SPErr kLanguageFileMissing = 0x7004;

struct TraceSetup {
    bool trace = true, main = false;
    bool mainFirst = false; // load the main plug-in before the auto-trace plug-in
    int reportedVersion = 0;
    std::string locale = "en_US";
    bool traceLanguageFiles = true;
    std::string withheldSuite;
};

class TracePluginHostTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Destroy();
        if (!folder.empty()) fs::remove_all(folder);
    }

    // A plug-ins folder of its own with the chosen plug-ins and language files.
    void Create(const TraceSetup& setup) {
        folder = fs::temp_directory_path() /
                 ("qmtrace-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "Language");
        if (setup.traceLanguageFiles)
            for (const auto& file : fs::directory_iterator(QM_TRACE_LANGUAGE_DIR))
                fs::copy_file(file.path(), folder / "Language" / file.path().filename());
        for (const char* file : {"English.tfd", "Japanese.tfd"})
            fs::copy_file(fs::path(QM_LANGUAGE_DIR) / file, folder / "Language" / file);
        HostConfig config;
        config.locale = setup.locale;
        config.reported_version = setup.reportedVersion;
        std::string error;
        host = host_create(config, &error);
        ASSERT_NE(host, nullptr) << error;
        if (!setup.withheldSuite.empty()) host_withhold_suite(host, setup.withheldSuite);
        std::vector<std::string> order;
        if (setup.main) order.push_back("QuillmarchAI23.so");
        if (setup.trace)
            order.insert(setup.mainFirst ? order.end() : order.begin(), "LinnavoAI23.so");
        for (const std::string& name : order) {
            fs::copy_file(name == "LinnavoAI23.so" ? QM_TRACE_PLUGIN_FILE : QM_MAIN_PLUGIN_FILE,
                          folder / name);
            ASSERT_GE(host_load_plugin(host, (folder / name).string(), &error), 0) << error;
        }
    }

    // Start-up went past the host's bookkeeping, so the plug-ins that started are shut down
    // here, in reverse order, as the host does.
    void Destroy() {
        if (host == nullptr) return;
        for (auto it = started.rbegin(); it != started.rend(); ++it) {
            SPInterfaceMessage message{};
            host_send(host, *it, kSPInterfaceCaller, kSPInterfaceShutdownSelector, &message);
        }
        started.clear();
        host_destroy(host);
        host = nullptr;
    }

    // Start-up of each plug-in, in load order.
    std::vector<SPErr> Startup() {
        std::vector<SPErr> results;
        for (int i = 0; i < host_plugin_count(host); ++i) {
            SPInterfaceMessage message{};
            results.push_back(
                host_send(host, i, kSPInterfaceCaller, kSPInterfaceStartupSelector, &message));
            if (results.back() == kSPNoError) started.push_back(i);
        }
        return results;
    }

    std::vector<std::string> Groups() { return host_menu_groups(host); }
    std::vector<HostMenuItem> PluginItems() {
        auto items = host_menu_items(host);
        std::erase_if(items, [](const HostMenuItem& item) { return item.plugin.empty(); });
        return items;
    }
    const HostMenuItem* Item(const std::string& name) {
        items = host_menu_items(host);
        for (const HostMenuItem& item : items)
            if (item.name == name) return &item;
        return nullptr;
    }
    std::vector<std::string> Alerts() {
        std::vector<std::string> texts;
        for (const HostAlert& alert : host_alerts(host))
            texts.push_back(alert.text);
        return texts;
    }

    Host* host = nullptr;
    std::vector<int> started; // plug-ins by index, in start-up order
    fs::path folder;
    std::vector<HostMenuItem> items;
};

const std::vector<std::string> kPlaceholderGroups = {
    "Quillmarch About Group",  "Quillmarch Plot Group",     "Quillmarch Setup Group",
    "Quillmarch Filter Group", "Quillmarch Tombo Group",    "Quillmarch Weed Group",
    "Quillmarch Shadow Group", "Quillmarch FilePlot Group", "Quillmarch Quillmarch Group",
};

} // namespace

TEST_F(TracePluginHostTest, AloneItAddsTheFamilyGroupWithItsPlaceholders) {
    Create({});
    ASSERT_EQ(Startup(), std::vector<SPErr>{0});
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(host_plugin_name(host, 0), "LinnavoAI");
    auto items = PluginItems();
    ASSERT_EQ(items.size(), 11u);
    EXPECT_EQ(items[0].name, "Quillmarch Group");
    EXPECT_EQ(items[0].group, "Export Document");
    EXPECT_EQ(items[0].text, "Quillmarch");
    for (size_t i = 0; i < kPlaceholderGroups.size(); ++i) {
        EXPECT_EQ(items[i + 1].name, "Quillmarch Dummy Menu");
        EXPECT_EQ(items[i + 1].group, kPlaceholderGroups[i]);
        EXPECT_EQ(items[i + 1].text, "-");
        EXPECT_EQ(items[i + 1].options, 0);
    }
    EXPECT_EQ(items[10].name, "Quillmarch Trace");
    EXPECT_EQ(items[10].group, "Quillmarch Trace Group");
    EXPECT_EQ(items[10].text, "Quillmarch Trace...");
    EXPECT_EQ(items[10].options, 2);
    EXPECT_TRUE(items[10].enabled);
    // The family's groups stand in their order, the trace group after them.
    auto groups = Groups();
    auto first = std::find(groups.begin(), groups.end(), "Quillmarch Group");
    ASSERT_NE(first, groups.end());
    std::vector<std::string> family(first + 1, groups.end());
    std::vector<std::string> expected = kPlaceholderGroups;
    expected.push_back("Quillmarch Trace Group");
    EXPECT_EQ(family, expected);
}

TEST_F(TracePluginHostTest, BothStartInEitherOrderWithOneSetOfGroups) {
    for (bool mainFirst : {false, true}) {
        SCOPED_TRACE(mainFirst ? "main plug-in first" : "auto-trace plug-in first");
        Create({.main = true, .mainFirst = mainFirst});
        ASSERT_EQ(Startup(), (std::vector<SPErr>{0, 0}));
        EXPECT_TRUE(Alerts().empty());
        auto groups = Groups();
        for (const char* group :
             {"Quillmarch Group", "Quillmarch Quillmarch Group", "Quillmarch Trace Group"})
            EXPECT_EQ(std::count(groups.begin(), groups.end(), group), 1) << group;
        ASSERT_NE(Item("Quillmarch Trace"), nullptr);
        EXPECT_EQ(Item("Quillmarch Trace")->group, "Quillmarch Trace Group");
        ASSERT_NE(Item("Quillmarch Cutline"), nullptr);
        EXPECT_EQ(Item("Quillmarch Cutline")->group, "Quillmarch Quillmarch Group");
        const int openers = std::count_if(items.begin(), items.end(), [](const HostMenuItem& i) {
            return i.name == "Quillmarch Group";
        });
        EXPECT_EQ(openers, 1);
        // Placeholders only when the auto-trace plug-in made the family group.
        EXPECT_EQ(std::count(groups.begin(), groups.end(), "Quillmarch Tombo Group"),
                  mainFirst ? 0 : 1);
        EXPECT_EQ(host_shutdown(host), 0);
        Destroy();
        fs::remove_all(folder);
    }
}

TEST_F(TracePluginHostTest, TheToolAndTheNotifiersAreRegistered) {
    Create({.locale = "ja_JP"});
    ASSERT_EQ(Startup(), std::vector<SPErr>{0});
    auto tools = host_tools(host);
    ASSERT_EQ(tools.size(), 1u);
    EXPECT_EQ(tools[0].name, "ライン編集"); // the caption in the user's language
    EXPECT_EQ(tools[0].title, tools[0].name);
    EXPECT_EQ(tools[0].tooltip, tools[0].name);
    EXPECT_EQ(tools[0].normal_icon, 16065);
    EXPECT_EQ(tools[0].dark_icon, 16065);
    EXPECT_EQ(tools[0].icon_type, 2);
    EXPECT_EQ(tools[0].same_group, -2);
    EXPECT_EQ(tools[0].same_toolset, -2);
    EXPECT_EQ(tools[0].options, 1);
    EXPECT_EQ(tools[0].plugin, "LinnavoAI");
    std::vector<std::string> types;
    for (const HostNotifier& n : host_notifiers(host)) {
        EXPECT_EQ(n.name, "notifierName");
        types.push_back(n.type);
    }
    EXPECT_EQ(types, (std::vector<std::string>{"AI Application Started Notifier",
                                               "AI Art Selection Changed Notifier"}));
    EXPECT_EQ(Item("Quillmarch Trace")->text, "Quillmarch トレース...");
}

TEST_F(TracePluginHostTest, AnOlderReportedVersionStopsItQuietly) {
    Create({.reportedVersion = 15});
    ASSERT_EQ(Startup(), std::vector<SPErr>{kCanceled});
    EXPECT_TRUE(Alerts().empty());
    EXPECT_TRUE(PluginItems().empty());
    EXPECT_TRUE(host_tools(host).empty());
    EXPECT_TRUE(host_notifiers(host).empty());
}

TEST_F(TracePluginHostTest, AMissingSuiteStopsStartupWithNothingAdded) {
    for (const char* suite : {"AI Context Suite", "AI Hit Test Suite", "AI File Path Suite"}) {
        SCOPED_TRACE(suite);
        Create({.withheldSuite = suite});
        ASSERT_EQ(Startup(), std::vector<SPErr>{kSPSuiteNotFoundError});
        EXPECT_TRUE(Alerts().empty());
        EXPECT_TRUE(PluginItems().empty());
        EXPECT_TRUE(host_tools(host).empty());
        // What was acquired before the missing row is handed back.
        EXPECT_EQ(host_suite_acquisitions(host, "AI Context Suite"), 0);
        Destroy();
        fs::remove_all(folder);
    }
}

TEST_F(TracePluginHostTest, WithoutItsLanguageFilesItStopsWithTheFixedSentence) {
    Create({.traceLanguageFiles = false});
    ASSERT_EQ(Startup(), std::vector<SPErr>{kLanguageFileMissing});
    EXPECT_EQ(Alerts(),
              std::vector<std::string>{"The language file used by Quillmarch is not found."});
    EXPECT_TRUE(PluginItems().empty());
}

TEST_F(TracePluginHostTest, UnknownLocalesReadEnglish) {
    Create({.locale = "en_GB"});
    ASSERT_EQ(Startup(), std::vector<SPErr>{0});
    EXPECT_EQ(Item("Quillmarch Trace")->text, "Quillmarch Trace...");
    EXPECT_EQ(host_tools(host)[0].name, "Line Edit");
}

namespace {

// The first modal dialog over the host's window, as the user saw it once it had been shown for
// a moment and before the dialog script pressed anything (it waits 150 ms); saved as
// trace-about-box.png in the working folder to look at.
struct DialogPicture {
    GdkPixbuf* pixbuf = nullptr;
    gint64 seenAt = 0;
    ~DialogPicture() {
        if (pixbuf) g_object_unref(pixbuf);
    }
    static gboolean Take(gpointer data) {
        auto* self = static_cast<DialogPicture*>(data);
        GList* windows = gtk_window_list_toplevels();
        for (GList* it = windows; it != nullptr && self->pixbuf == nullptr; it = it->next) {
            GtkWidget* window = GTK_WIDGET(it->data);
            if (!gtk_window_get_modal(GTK_WINDOW(window)) || !gtk_widget_get_mapped(window))
                continue;
            const gint64 now = g_get_monotonic_time();
            if (self->seenAt == 0) self->seenAt = now;
            if (now - self->seenAt < 80 * 1000) break;
            GdkWindow* shown = gtk_widget_get_window(window);
            self->pixbuf = gdk_pixbuf_get_from_window(shown, 0, 0, gdk_window_get_width(shown),
                                                      gdk_window_get_height(shown));
        }
        g_list_free(windows);
        return self->pixbuf == nullptr ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
    }
    // How many pixels of the rectangle are a clear blue (the link's text is smoothed).
    int CountBlue(int left, int top, int right, int bottom) const {
        const int channels = gdk_pixbuf_get_n_channels(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guint8* bytes = gdk_pixbuf_get_pixels(pixbuf);
        int n = 0;
        for (int y = top; y < bottom && y < gdk_pixbuf_get_height(pixbuf); ++y)
            for (int x = left; x < right && x < gdk_pixbuf_get_width(pixbuf); ++x) {
                const guint8* p = bytes + y * stride + x * channels;
                n += p[2] >= 160 && p[0] <= 90 && p[1] <= 90;
            }
        return n;
    }
};

} // namespace

// The About box as the user meets it: its pictures, the web address drawn as a blue link, and
// a click on the link that opens the address through the host's browser; OK ends it. A link
// text that is not a web address opens nothing.
TEST_F(TracePluginHostTest, TheAboutBoxOpensItsWebLinkOnly) {
    const struct {
        const char* link;
        bool opened;
    } cases[] = {
        {"https://www.orvane.example/", true},
        {"file:///etc/passwd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        Create({});
        const fs::path english = folder / "Language" / "QMTrace-English.tfd";
        std::ifstream in(english);
        std::string texts((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const std::string key = "<kAboutOrvaneURL>=";
        const size_t at = texts.find(key);
        ASSERT_NE(at, std::string::npos);
        texts.replace(at + key.size(), texts.find('\n', at) - at - key.size(), c.link);
        std::ofstream(english) << texts;
        ASSERT_EQ(Startup(), std::vector<SPErr>{0});
        host_record_process_starts(host, true);
        host_queue_dialog_press(host, 6);
        host_set_dialog_script(host, HostDialogAnswer::Ok);
        DialogPicture picture;
        const guint source = g_timeout_add(10, DialogPicture::Take, &picture);
        SPInterfaceMessage message{};
        EXPECT_EQ(host_send(host, 0, kSPInterfaceCaller, kSPInterfaceAboutSelector, &message), 0);
        if (picture.pixbuf == nullptr) g_source_remove(source);
        EXPECT_EQ(host_dialogs_answered(host), 1);
        EXPECT_EQ(host_dialog_failures(host), 0);
        EXPECT_TRUE(Alerts().empty());
        std::vector<std::vector<std::string>> opened;
        for (const HostStartedProcess& start : host_started_processes(host))
            opened.push_back(start.args);
        EXPECT_EQ(opened, c.opened ? std::vector<std::vector<std::string>>{{c.link}}
                                   : std::vector<std::vector<std::string>>{});
        ASSERT_NE(picture.pixbuf, nullptr);
        if (c.opened)
            gdk_pixbuf_save(picture.pixbuf, "trace-about-box.png", "png", nullptr, nullptr);
        EXPECT_EQ(gdk_pixbuf_get_width(picture.pixbuf), 450);
        EXPECT_EQ(gdk_pixbuf_get_height(picture.pixbuf), 170);
        // The link's text and underline in blue, inside its item only.
        EXPECT_GT(picture.CountBlue(24, 102, 342, 118), 150);
        EXPECT_EQ(picture.CountBlue(0, 0, 450, 100), 0);
        EXPECT_EQ(host_shutdown(host), 0);
        Destroy();
        fs::remove_all(folder);
    }
}
