// The auto-trace plug-in loaded into the stand-in host, alone and beside the main plug-in: its
// start-up in both orders, the menus they give, its version gate, its all-or-nothing suites,
// its tool, its notifiers, its language and its About box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "AIMessages.h"
#include "DocumentFiles.h"
#include "Host.h"
#include "Png.h"
#include "RealPointer.h"
#include "SyntheticInput.h"
#include "widget_search.h"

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

namespace {

// Works the first modal dialog shown as a user would, one step at a time: each step waits
// until the dialog has been quiet for a moment (so it has drawn what the last step changed),
// takes its picture and then does its action. The progress bar (item 40) is watched as it is
// painted, so a trace running inside an action shows how far the bar went.
struct DialogSteps {
    std::vector<std::function<void(GtkWidget*)>> actions;
    std::vector<GdkPixbuf*> pictures;
    std::vector<double> progress; // the bar's filled share at each paint
    gint64 quietSince = 0;
    bool watching = false;
    ~DialogSteps() {
        for (GdkPixbuf* p : pictures)
            g_object_unref(p);
    }

    static gboolean Tick(gpointer data) {
        auto* self = static_cast<DialogSteps*>(data);
        const gint64 now = g_get_monotonic_time();
        GtkWidget* dialog = ShownModalWindow();
        if (dialog == nullptr || self->pictures.size() == self->actions.size()) {
            self->quietSince = now;
            return G_SOURCE_CONTINUE;
        }
        if (!self->watching) {
            self->watching = true;
            g_signal_connect_after(FindNamedWidget(dialog, "qm-item-40"), "draw",
                                   G_CALLBACK(BarDrawn), self);
        }
        if (gtk_events_pending() || now - self->quietSince < 400 * 1000) return G_SOURCE_CONTINUE;
        GdkWindow* shown = gtk_widget_get_window(dialog);
        self->pictures.push_back(gdk_pixbuf_get_from_window(
            shown, 0, 0, gdk_window_get_width(shown), gdk_window_get_height(shown)));
        self->actions[self->pictures.size() - 1](dialog);
        self->quietSince = g_get_monotonic_time();
        return G_SOURCE_CONTINUE;
    }

    // The share of the bar's middle row in the highlight colour, read back as it was painted.
    static gboolean BarDrawn(GtkWidget* bar, cairo_t* cr, gpointer data) {
        cairo_surface_t* target = cairo_get_target(cr);
        cairo_surface_flush(target);
        double x = 0, y = gtk_widget_get_allocated_height(bar) / 2;
        cairo_user_to_device(cr, &x, &y);
        const int width = gtk_widget_get_allocated_width(bar);
        // The device point is where the bar lies on the target, whatever the target's own offset.
        GdkPixbuf* row = gdk_pixbuf_get_from_surface(target, int(x), int(y), width, 1);
        if (row == nullptr) return FALSE;
        const guint8* p = gdk_pixbuf_get_pixels(row);
        const int channels = gdk_pixbuf_get_n_channels(row);
        int filled = 0;
        for (int i = 0; i < width; ++i, p += channels)
            if (p[0] < 60 && p[1] > 150 && p[2] > 200) ++filled;
        static_cast<DialogSteps*>(data)->progress.push_back(double(filled) / width);
        g_object_unref(row);
        return FALSE;
    }

    // A button pressed as GTK delivers a click.
    static void Press(GtkWidget* dialog, int id) {
        GtkWidget* item = FindNamedWidget(dialog, "qm-item-" + std::to_string(id));
        ASSERT_NE(item, nullptr) << id;
        gtk_button_clicked(GTK_BUTTON(item));
    }

    // A left click at (x, y) of an item that draws itself.
    static void ClickAt(GtkWidget* dialog, int id, int x, int y) {
        GtkWidget* item = FindNamedWidget(dialog, "qm-item-" + std::to_string(id));
        ASSERT_NE(item, nullptr) << id;
        SendSyntheticClick(item, x, y);
    }
};

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

// The pixels of a rectangle of the picture that pass the test, and the box around them.
template <typename Test>
Box Find(GdkPixbuf* pixbuf, int left, int top, int right, int bottom, Test test) {
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guint8* bytes = gdk_pixbuf_get_pixels(pixbuf);
    Box box;
    for (int y = top; y < bottom && y < gdk_pixbuf_get_height(pixbuf); ++y)
        for (int x = left; x < right && x < gdk_pixbuf_get_width(pixbuf); ++x) {
            const guint8* p = bytes + y * stride + x * channels;
            if (!test(p[0], p[1], p[2])) continue;
            ++box.count;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
}

// A white picture with two blue shapes, wider than the preview's shape, white in its middle so
// that the overview's frame shows over white at every zoom the test takes.
std::unique_ptr<qmdoc::Document> BlueInkPicture(const fs::path& path) {
    constexpr int w = 90, h = 60;
    std::vector<uint8_t> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x + 0.5 - 17, dy = y + 0.5 - 30;
            const bool ink = dx * dx + dy * dy <= 13.5 * 13.5 || (x >= 62 && x < 86 && y >= 8 && y < 52);
            rgb.insert(rgb.end(), {uint8_t(ink ? 0 : 255), uint8_t(ink ? 0 : 255), uint8_t(ink ? 170 : 255)});
        }
    std::ofstream(path, std::ios::binary) << qmio::EncodePng({w, h, 1, 24, w * 3}, rgb.data());
    std::string error;
    auto document = qmio::OpenDocument(path.string(), &error);
    EXPECT_NE(document, nullptr) << error;
    return document;
}

// The plug-ins of folder started with the tracing library beside them, and the blue ink picture
// open and selected.
void StartOnBlueInk(Host* host, const fs::path& folder) {
    fs::copy_file(QM_TRACE_LIBRARY_FILE, folder / "libOrvaneTraceLibrary.so");
    ASSERT_EQ(host_startup(host), 0);
    ASSERT_EQ(host_application_started(host), 0);
    const fs::path png = folder / "ink.png";
    ASSERT_EQ(host_open_document(host, png.string(), BlueInkPicture(png)), 0);
    ASSERT_TRUE(host_select_all(host));
}

} // namespace

// The trace dialog as the user meets it, in English and Japanese: the preview shows the picture
// at the threshold (grey) with the traced lines over it (red on the easy tab), the overview the
// whole picture with a black frame around the preview's visible part, which shrinks as the zoom
// button is pressed twice; the details tab shows the picture itself, and a trace started there
// moves the progress bar, which is left empty when it ends. Cancel then leaves no frame layer.
// The pictures are kept as trace-dialog-<locale>-<n>.png to look at.
TEST_F(TracePluginHostTest, TheTraceDialogPreviewsTheTraceAndItsOverviewFollowsTheZoom) {
    for (const char* locale : {"en_US", "ja_JP"}) {
        SCOPED_TRACE(locale);
        TraceSetup setup;
        setup.locale = locale;
        Create(setup);
        ASSERT_NO_FATAL_FAILURE(StartOnBlueInk(host, folder));
        DialogSteps steps;
        steps.actions = {
            [](GtkWidget* d) { DialogSteps::Press(d, 10); },
            [](GtkWidget* d) { DialogSteps::Press(d, 10); },
            // Back to the fit zoom, and the details tab, right of the easy tab in the strip.
            [](GtkWidget* d) {
                DialogSteps::Press(d, 8);
                DialogSteps::Press(d, 8);
                DialogSteps::ClickAt(d, 60, 90, 7);
            },
            // Custom line parameters trace again.
            [&steps](GtkWidget* d) {
                steps.progress.clear();
                DialogSteps::ClickAt(d, 21, 6, 8);
            },
            [](GtkWidget* d) { DialogSteps::Press(d, 19); },
        };
        const guint source = g_timeout_add(20, DialogSteps::Tick, &steps);
        std::string error;
        EXPECT_EQ(host_menu_command(host, "Quillmarch Trace", &error), 0) << error;
        g_source_remove(source);
        EXPECT_TRUE(Alerts().empty()) << Alerts().front();
        ASSERT_EQ(steps.pictures.size(), 5u);
        for (size_t i = 0; i < steps.pictures.size(); ++i)
            gdk_pixbuf_save(steps.pictures[i],
                            ("trace-dialog-" + std::string(locale) + "-" + std::to_string(i) +
                             ".png").c_str(),
                            "png", nullptr, nullptr);
        const auto& pictures = steps.pictures;
        GdkPixbuf* opened = pictures[0];
        EXPECT_EQ(gdk_pixbuf_get_width(opened), 793);
        EXPECT_EQ(gdk_pixbuf_get_height(opened), 580);
        // The preview (10, 30, 420 x 500): the picture's ink in the threshold preview's grey,
        // and the traced lines in red.
        const auto grey = [](int r, int g, int b) {
            return std::abs(r - 155) < 20 && std::abs(g - 155) < 20 && std::abs(b - 155) < 20;
        };
        // The lines are half a pixel wide, so they show as a blend of red over the picture.
        const auto red = [](int r, int g, int b) { return r - g > 60 && r - b > 60; };
        EXPECT_GT(Find(opened, 11, 31, 429, 529, grey).count, 20000);
        EXPECT_GT(Find(opened, 11, 31, 429, 529, red).count, 500);
        // The overview (442, 30, 342 x 150): the blue ink, and the frame's neutral dark lines,
        // inside the item's own black border.
        const auto blue = [](int r, int g, int b) { return b > 120 && r < 80 && g < 80; };
        const auto frame = [](int r, int g, int b) {
            return std::max({r, g, b}) - std::min({r, g, b}) < 24 && r < 200;
        };
        EXPECT_GT(Find(opened, 443, 31, 783, 179, blue).count, 2000);
        std::vector<Box> frames;
        for (size_t i = 0; i < 3; ++i) frames.push_back(Find(pictures[i], 444, 32, 782, 178, frame));
        // At the fit zoom the whole picture's width shows: the frame is as wide as the picture
        // (90 points at the overview's scale of 332 / 90 ... 140 / 60, 2.33) and a little more.
        EXPECT_NEAR(frames[0].right - frames[0].left, 420 / ((420.0 - 10) / 90) * (140.0 / 60), 6);
        // Each press of zoom in halves the frame about the same centre.
        for (size_t i = 1; i < 3; ++i) {
            SCOPED_TRACE(i);
            const double wide = (frames[i - 1].right - frames[i - 1].left) / 2.0;
            EXPECT_NEAR(frames[i].right - frames[i].left, wide, 3);
            EXPECT_NEAR(frames[i].left + frames[i].right, frames[i - 1].left + frames[i - 1].right, 3);
        }
        // The details tab previews the picture in its own colours.
        EXPECT_GT(Find(pictures[3], 11, 31, 429, 529, blue).count, 20000);
        EXPECT_LT(Find(pictures[3], 11, 31, 429, 529, grey).count, 100);
        // The progress bar (130, 550, 300 x 16) went step by step during the trace the custom
        // parameters started, and is left empty when the trace ends.
        const auto highlight = [](int r, int g, int b) { return r < 60 && g > 150 && b > 200; };
        ASSERT_FALSE(steps.progress.empty());
        std::set<double> between;
        for (double share : steps.progress)
            if (share > 0 && share < 1) between.insert(share);
        EXPECT_GE(between.size(), 3u);
        EXPECT_EQ(steps.progress.back(), 0.0);
        for (size_t i : {0, 4})
            EXPECT_LT(Find(pictures[i], 131, 551, 429, 565, highlight).count, 10) << i;
        // Cancel took everything back.
        EXPECT_EQ(qmdoc::CountLayers(*host_document(host)), 1);
        EXPECT_EQ(host_shutdown(host), 0);
        host_destroy(host);
        host = nullptr;
        fs::remove_all(folder);
    }
}

namespace {

// The pixels of a widget's own painting that are not white, painted afresh into a picture of
// its own as an expose paints it.
int PaintedInk(GtkWidget* widget) {
    const int w = gtk_widget_get_allocated_width(widget), h = gtk_widget_get_allocated_height(widget);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    gtk_widget_draw(widget, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* bytes = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int ink = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = bytes + y * stride + x * 4;
            ink += p[0] < 200 || p[1] < 200 || p[2] < 200;
        }
    cairo_surface_destroy(surface);
    return ink;
}

} // namespace

// Exposing the trace dialog repaints the preview and the overview from the pictures kept of
// them: they show what was rendered (the inked picture and its lines, the overview's picture and
// frame), and no call reaches the host, however often the views or the whole dialog are painted.
TEST_F(TracePluginHostTest, RepaintingTheViewsCallsNoHostFunction) {
    Create({});
    ASSERT_NO_FATAL_FAILURE(StartOnBlueInk(host, folder));
    std::vector<HostCall> calls;
    int previewInk = 0, overviewInk = 0;
    DialogSteps steps;
    steps.actions = {[&](GtkWidget* d) {
        host_clear_calls(host);
        host_record_calls(host, true);
        for (int round = 0; round < 3; ++round) {
            previewInk = PaintedInk(FindNamedWidget(d, "qm-item-2"));
            overviewInk = PaintedInk(FindNamedWidget(d, "qm-item-3"));
            PaintedInk(d); // the whole dialog, every item of it
        }
        calls = host_calls(host);
        host_record_calls(host, false);
        DialogSteps::Press(d, 19);
    }};
    const guint source = g_timeout_add(20, DialogSteps::Tick, &steps);
    std::string error;
    EXPECT_EQ(host_menu_command(host, "Quillmarch Trace", &error), 0) << error;
    g_source_remove(source);
    ASSERT_EQ(steps.pictures.size(), 1u);
    EXPECT_GT(previewInk, 20000);
    EXPECT_GT(overviewInk, 2000);
    EXPECT_TRUE(calls.empty()) << calls.size() << " calls, the first " << calls.front().suite
                               << " " << calls.front().function;
    EXPECT_EQ(host_shutdown(host), 0);
}

namespace {

// The arts of a layer's tree below its group, each as its type and depth, front to back:
// "group 0", "path 1", ...
std::vector<std::string> LayerTree(const qmdoc::Document& doc, const std::string& title) {
    std::vector<std::string> tree;
    for (int i = 0; i < qmdoc::CountLayers(doc); ++i) {
        const qmdoc::Layer* layer = qmdoc::GetLayer(doc, qmdoc::NthLayer(doc, i));
        if (layer->title != title) continue;
        std::function<void(qmdoc::ArtRef, int)> walk = [&](qmdoc::ArtRef parent, int depth) {
            for (qmdoc::ArtRef art = qmdoc::FirstChild(doc, parent); art;
                 art = qmdoc::NextSibling(doc, art)) {
                const qmdoc::ArtType type = qmdoc::GetArt(doc, art)->type;
                tree.push_back(std::string(type == qmdoc::ArtType::Group  ? "group"
                                           : type == qmdoc::ArtType::Path ? "path"
                                           : type == qmdoc::ArtType::CompoundPath
                                               ? "compound"
                                               : "other") +
                               " " + std::to_string(depth));
                walk(art, depth + 1);
            }
        };
        walk(layer->group, 0);
    }
    return tree;
}

// Runs the trace command through its dialog, doing each action in turn once the dialog is quiet.
void TraceThrough(Host* host, std::vector<std::function<void(GtkWidget*)>> actions) {
    DialogSteps steps;
    steps.actions = std::move(actions);
    const guint source = g_timeout_add(20, DialogSteps::Tick, &steps);
    std::string error;
    EXPECT_EQ(host_menu_command(host, "Quillmarch Trace", &error), 0) << error;
    g_source_remove(source);
    EXPECT_EQ(steps.pictures.size(), steps.actions.size());
}

void DetailsTab(GtkWidget* d) {
    DialogSteps::ClickAt(d, 60, 90, 7);
}

} // namespace

// OK leaves only the result in the traced layer, with the outline mode off and on: the work
// copy, the threshold preview, the preview's lines and the group the outlines were united from
// are all gone.
TEST_F(TracePluginHostTest, OkLeavesOnlyTheResultInTheTracedLayer) {
    for (bool outline : {false, true}) {
        SCOPED_TRACE(outline ? "outline mode" : "lines");
        Create({});
        ASSERT_NO_FATAL_FAILURE(StartOnBlueInk(host, folder));
        std::vector<std::function<void(GtkWidget*)>> actions = {DetailsTab};
        if (outline) actions.push_back([](GtkWidget* d) { DialogSteps::ClickAt(d, 54, 16, 16); });
        actions.push_back([](GtkWidget* d) { DialogSteps::Press(d, 18); });
        TraceThrough(host, actions);
        EXPECT_TRUE(Alerts().empty()) << Alerts().front();
        const std::vector<std::string> tree = LayerTree(*host_document(host), "Trace1");
        std::string shown;
        for (const std::string& art : tree) shown += art + ", ";
        SCOPED_TRACE(shown);
        ASSERT_FALSE(tree.empty());
        EXPECT_EQ(std::count(tree.begin(), tree.end(), "group 0"), 1);
        EXPECT_EQ(std::count(tree.begin(), tree.end(), "path 0"), 0);
        for (size_t i = 0; i < tree.size(); ++i)
            if (tree[i].rfind("group ", 0) == 0) {
                EXPECT_TRUE(i + 1 < tree.size() && tree[i + 1].back() == tree[i].back() + 1)
                    << "an empty group at " << i;
            }
        EXPECT_EQ(host_shutdown(host), 0);
        host_destroy(host);
        host = nullptr;
        fs::remove_all(folder);
    }
}

// In a colour kind OK outputs what was picked: with nothing picked it says so and the run is
// undone, though the dialog opened with a threshold trace; after a pick of the disk's region
// the traced layer holds its outline alone.
TEST_F(TracePluginHostTest, OkInAColourKindOutputsThePicksOnly) {
    const struct {
        const char* name;
        int kindRadio;
        bool pick;
    } cases[] = {
        {"colour range, nothing picked", 13, false},
        {"colour region, nothing picked", 14, false},
        {"colour region, the disk picked", 14, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Create({});
        ASSERT_NO_FATAL_FAILURE(StartOnBlueInk(host, folder));
        std::vector<std::function<void(GtkWidget*)>> actions = {
            DetailsTab, [&c](GtkWidget* d) { DialogSteps::ClickAt(d, c.kindRadio, 6, 8); }};
        // The disk's centre, pixel (17, 30) of the 90 x 60 picture at the fit zoom (410 / 90).
        if (c.pick) actions.push_back([](GtkWidget* d) { DialogSteps::ClickAt(d, 2, 85, 252); });
        actions.push_back([](GtkWidget* d) { DialogSteps::Press(d, 18); });
        TraceThrough(host, actions);
        const qmdoc::Document& doc = *host_document(host);
        if (c.pick) {
            EXPECT_TRUE(Alerts().empty()) << Alerts().front();
            EXPECT_EQ(LayerTree(doc, "Trace1"), (std::vector<std::string>{"group 0", "path 1"}));
        } else {
            EXPECT_EQ(Alerts(), std::vector<std::string>{"There is no selected area to trace."});
            EXPECT_EQ(qmdoc::CountLayers(doc), 1);
        }
        EXPECT_EQ(host_shutdown(host), 0);
        host_destroy(host);
        host = nullptr;
        fs::remove_all(folder);
    }
}

namespace {

// The host calls of a name among calls[from, to).
long CountCalls(const std::vector<HostCall>& calls, size_t from, size_t to, const char* function) {
    long n = 0;
    for (size_t i = from; i < to && i < calls.size(); ++i) n += calls[i].function == function;
    return n;
}

} // namespace

// Dragging the easy tab's threshold slider rebuilds the grey threshold preview once for each
// change of its value, and traces nothing; releasing it traces once (one capture of the
// picture). The slider is dragged by the pointer, as a user drags it.
TEST_F(TracePluginHostTest, TheEasySliderPreviewsOncePerChangeAndTracesOnceOnRelease) {
    Create({});
    ASSERT_NO_FATAL_FAILURE(StartOnBlueInk(host, folder));
    GtkWidget* slider = nullptr;
    int thumb = 0, middle = 0;
    std::vector<size_t> marks; // the calls recorded before each step
    std::vector<int> values;   // the slider's value at each step
    auto step = [&](int dx, Button button) {
        return [&, dx, button](GtkWidget* d) {
            if (slider == nullptr) {
                slider = FindNamedWidget(d, "qm-item-61");
                ASSERT_TRUE(slider != nullptr && GTK_IS_RANGE(slider));
                int start = 0, end = 0;
                gtk_range_get_slider_range(GTK_RANGE(slider), &start, &end);
                thumb = (start + end) / 2;
                middle = gtk_widget_get_allocated_height(slider) / 2;
                host_clear_calls(host);
                host_record_calls(host, true);
            }
            marks.push_back(host_calls(host).size());
            values.push_back(int(gtk_range_get_value(GTK_RANGE(slider))));
            PointerAt(slider, thumb + dx, middle, button);
        };
    };
    TraceThrough(host, {step(0, Button::Press), step(-25, Button::Keep), step(-50, Button::Keep),
                        step(-50, Button::Release), step(-50, Button::Keep),
                        [](GtkWidget* d) { DialogSteps::Press(d, 19); }});
    const std::vector<HostCall> calls = host_calls(host);
    host_record_calls(host, false);
    ASSERT_EQ(marks.size(), 5u);
    // The thumb followed the pointer: each move changed the threshold.
    EXPECT_GT(values[0], values[2]);
    EXPECT_GT(values[2], values[3]);
    for (size_t i : {1, 2}) {
        SCOPED_TRACE("a move of the thumb");
        EXPECT_EQ(CountCalls(calls, marks[i], marks[i + 1], "SetRasterTile"), 1);
        EXPECT_EQ(CountCalls(calls, marks[i], marks[i + 1], "Rasterize"), 0);
    }
    SCOPED_TRACE("the release");
    EXPECT_EQ(CountCalls(calls, marks[3], marks[4], "Rasterize"), 1);
    EXPECT_EQ(CountCalls(calls, marks[3], marks[4], "SetRasterTile"), 0);
    EXPECT_TRUE(Alerts().empty()) << Alerts().front();
    EXPECT_EQ(host_shutdown(host), 0);
}

// "AI Go" on the trace item while the trace dialog is open is ignored (the dialog disables the
// host's window), and one for an item the plug-in does not own runs nothing.
TEST_F(TracePluginHostTest, MenuMessagesThatAreNotATraceToStartRunNothing) {
    Create({});
    ASSERT_NO_FATAL_FAILURE(StartOnBlueInk(host, folder));
    SPErr again = -1;
    size_t shownWhenItReturned = 0;
    DialogSteps steps;
    steps.actions = {
        [&](GtkWidget*) {
            std::string error;
            again = host_menu_command(host, "Quillmarch Trace", &error);
            shownWhenItReturned = steps.pictures.size();
        },
        // Cancel, and once more for the first dialog should a second one have opened.
        [](GtkWidget* d) { DialogSteps::Press(d, 19); },
        [](GtkWidget* d) { DialogSteps::Press(d, 19); },
    };
    const guint source = g_timeout_add(20, DialogSteps::Tick, &steps);
    std::string error;
    EXPECT_EQ(host_menu_command(host, "Quillmarch Trace", &error), 0) << error;
    g_source_remove(source);
    EXPECT_EQ(again, 0);
    EXPECT_EQ(shownWhenItReturned, 1u) << "a second trace dialog opened";
    EXPECT_EQ(qmdoc::CountLayers(*host_document(host)), 1);

    // Another plug-in's item: no dialog, nothing changed.
    host_set_dialog_script(host, HostDialogAnswer::Cancel);
    const size_t steps_before = host_undo_steps(host);
    AIMenuMessage message{};
    message.menuItem = reinterpret_cast<AIMenuItemHandle>(&message);
    EXPECT_EQ(host_send(host, 0, kCallerAIMenu, kSelectorAIGoMenuItem, &message), 0);
    EXPECT_EQ(host_dialogs_answered(host), 0);
    EXPECT_EQ(host_undo_steps(host), steps_before);
    EXPECT_EQ(qmdoc::CountLayers(*host_document(host)), 1);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(host_shutdown(host), 0);
}
