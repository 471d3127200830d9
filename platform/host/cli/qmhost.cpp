// qmhost: runs the plug-ins in the stand-in host from the command line.
//
// Setup options apply wherever they stand. Then: load every plug-in of the plug-ins folder,
// send start-up and the application-started notification, run the steps in the order written
// (the first failing step skips the rest) and always send shutdown. Exit status 0 when every
// step ran and no command reported an error (a command's error alert fails the run but not
// the steps after it); otherwise 1 (2 for a usage error) with a one-line reason on standard
// error.
#include "Host.h"
#include "geometry/Render.h"
#include "geometry/TextOutline.h"
#include "io/AtomicFile.h"
#include "io/DocumentFiles.h"
#include "io/EpsWriter.h"
#include "io/Picture.h"
#include "io/Png.h"
#include "io/RegularFile.h"
#include "local_time.h"
#include "save_file_queue.h"
#include "suites/FileFormats.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct OptionInfo {
    // The exact argument text, dashes included, that FindOption compares with; no abbreviation or
    // "--name=value" form matches it.
    const char* name;
    const char* value; // what the value is, for the usage text; null: takes none
    bool step;         // runs in order after start-up, else applies to the whole run
    bool available;    // false: its feature is not in this build yet
    // One line of help; an embedded newline followed by padding continues it under the help column
    // of UsageText.
    const char* help;
};

// Rows with step false are applied by ApplySetup wherever they stand on the line. Rows with step
// true are queued as Steps in the order given and run by RunStep after start-up. Within each
// group, the order of the rows is the order of the usage text.
const OptionInfo kOptions[] = {
    {"--host-version", "N", false, true, "the host version stood in for (default 23)"},
    {"--report-version", "N", false, true,
     "the major version the host reports, its suites staying --host-version's"},
    {"--plugins", "DIR", false, true,
     "the plug-ins folder (default: the build's folder of --host-version, plugins/AI<N>)"},
    {"--prefs", "FILE", false, true, "the preference store"},
    {"--pref", "PREFIX.KEY=VALUE", false, true, "sets a preference before start-up"},
    {"--locale", "NAME", false, true, "the host's locale (default en_US)"},
    {"--dialogs", "ok|cancel|item:N", false, true,
     "ok, cancel: answers every modal dialog; item:N: presses item N in the modal dialog\n"
     "                                  then shown (queued, before ok or cancel)"},
    {"--save-file", "PATH", false, true, "answers the next save-file dialog (queued)"},
    {"--clock", "HH:MM:SS", false, true, "the local time of day the plug-ins read"},
    {"--log-calls", "FILE", false, true, "one line per suite call the plug-ins make"},
    {"--fail-call", "N[:CODE]", false, true, "the Nth counted call from the first step fails"},
    {"--fail-startup-call", "N[:CODE]", false, true,
     "the Nth counted call from the plug-ins' first call fails"},
    {"--cancel-at", "N", false, true, "the Nth poll of the cancel key reports cancel"},
    {"--picture-resolution", "PPI", false, true,
     "pixels an inch of the pictures drawn for what has no vector form: masked and filtered\n"
     "                                  art when a document opens, transparency in an EPS\n"
     "                                  (default 300)"},
    {"--open", "DOC.svg|IMAGE.png", true, true, "opens a document"},
    {"--select-all", nullptr, true, true, "selects visible, unlocked art, as Select All does"},
    {"--menu", "\"ITEM NAME\"", true, true, "runs a menu command"},
    {"--launcher-click", "ID", true, true, "clicks button ID of the launcher palette"},
    {"--tool", "NAME|INDEX", true, true, "chooses a tool by its name, title or index"},
    {"--tool-event", "KIND[@X,Y][+MODS]", true, true,
     "sends the current tool an event at a document point (see below)"},
    {"--undo", nullptr, true, true, "takes back the last command or tool press"},
    {"--save", "DOC.svg", true, true, "saves the document (canonical SVG)"},
    {"--export-eps", "OUT.eps", true, true, "saves a copy as EPS"},
    {"--render", "OUT.png", true, true, "renders the artboard, 72 pixels an inch, on white"},
    {"--list-menus", nullptr, true, true, "prints the menu items"},
};

// Linear search by exact name. It returns null for anything not in the table, which Parse then
// rejects as an unknown option.
const OptionInfo* FindOption(const std::string& name) {
    for (const auto& option : kOptions)
        if (name == option.name) return &option;
    return nullptr;
}

// Builds the help text in two passes over kOptions, setup options first and then steps, so each
// group keeps the order of the table.
std::string UsageText() {
    std::string text = "usage: qmhost [setup options] [steps]\n\nsetup (anywhere):\n";
    for (bool steps : {false, true}) {
        if (steps) text += "\nsteps (in order, after start-up):\n";
        for (const auto& option : kOptions) {
            if (option.step != steps) continue;
            std::string left = std::string("  ") + option.name;
            if (option.value) left += std::string(" ") + option.value;
            // Pads the left column to 34 characters so the help texts line up, and a longer left
            // part still gets one space. For example, "  --plugins DIR" (15 characters) is padded
            // to 34, and a 40-character left part gets 41.
            left.resize(std::max<size_t>(left.size() + 1, 34), ' ');
            text +=
                left + option.help + (option.available ? "" : " (not in this build yet)") + "\n";
        }
    }
    // Notes on value syntax that several options share, appended after both groups.
    text += "\nCODE is a number or four characters such as DOC?; the default is CANT.\n"
            "--log-calls lines are POSITION, SUITE, FUNCTION, RESULT (tab-separated; POSITION\n"
            "is what --fail-call counts, \"-\" for calls not counted).\n"
            "--tool-event KIND is select, deselect, reselect, track, down, drag, up or\n"
            "edit-options; X,Y in points (default 0,0); MODS names modifiers joined by +\n"
            "(shift, alt, ctrl, meta, capslock) or is a word such as 0x0A80. A down to its\n"
            "up is one command and one undoable step.\n";
    return text;
}

// One queued step: the option name as typed and its value, which is empty for options that take
// none.
struct Step {
    std::string name, value;
};

// Everything the command line sets. config goes to host_create as it stands, and main applies the
// other fields around start-up.
struct Options {
    HostConfig config;
    // Stays empty during the loop unless --plugins is given; Parse fills the build's default only
    // after every option is read.
    std::string plugins;
    std::vector<std::string> prefs;
    // Answers to save-file dialogs in command-line order, handed to the plug-ins by PassToPlugins.
    std::vector<std::string> save_files;
    std::vector<Step> steps;
    HostDialogAnswer dialogs = HostDialogAnswer::None;
    // Pressed in command-line order. main reports the first one left unused.
    std::vector<int> dialog_presses; // item ids
    // 0 means no call is made to fail. --fail-call and --fail-startup-call both write here, so the
    // last one given sets N and fail_option, while a CODE given earlier stays unless the later one
    // gives its own.
    long fail_call = 0;
    std::string fail_option; // which of the two forms gave it
    bool fail_from_startup = false;
    // Used only when fail_call is nonzero; it is the CANT default that the usage text names.
    SPErr fail_code = kCantHappenErr;
    // 0 leaves polling of the cancel key alone; the value is passed to host_set_cancel_at.
    long cancel_at = 0;
    // Kept as the text that ParseClock accepted, because the plug-ins get it as text through the
    // environment.
    std::string clock;
    // main copies this into g_eps_options before any step can open or export a document.
    double picture_resolution = qmio::kPictureResolution;
};

// A usage error exits with 2, while Fail exits with 1 for anything after the command line is read.
// Neither returns, so callers need no path after them.
[[noreturn]] void Usage(const std::string& reason) {
    std::fprintf(stderr, "qmhost: %s\n", reason.c_str());
    std::exit(2);
}

// std::exit runs the atexit handlers, so a save-file queue made by PassToPlugins is removed on
// this path too.
[[noreturn]] void Fail(const std::string& reason) {
    std::fprintf(stderr, "qmhost: %s\n", reason.c_str());
    std::exit(1);
}

// Reads the whole text as a long in base 0, so "12", "0x1F" and "017" (octal, 15) all parse and
// "08" fails. strtol accepts leading spaces and a sign. Trailing characters, overflow or an empty
// text fail, and on failure *value is left as it was.
bool ParseLong(const std::string& text, long* value) {
    if (text.empty()) return false;
    // errno is cleared first because strtol sets it only on overflow, so a stale value would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 0);
    // A nonzero *end means text was left unread, as in "12abc".
    if (errno || *end) return false;
    *value = number;
    return true;
}

// CODE: a number (decimal or 0x...) or four characters such as DOC? or 'DOC?'.
bool ParseCode(std::string text, SPErr* code) {
    // Strips the quotes of the 'DOC?' form so that what remains reads as four characters.
    if (text.size() == 6 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, 4);
    long number;
    // A number within int32 range wins because it is checked first, so the text "1234" is the code
    // 1234, not four characters.
    if (ParseLong(text, &number) && number >= INT32_MIN && number <= INT32_MAX) {
        *code = SPErr(number);
        return true;
    }
    // Otherwise four characters are packed big-endian with the first one highest: "ABCD" gives
    // 0x41424344.
    if (text.size() != 4) return false;
    uint32_t value = 0;
    // unsigned char keeps bytes above 127 from sign-extending into the upper bits.
    for (unsigned char c : text)
        value = value << 8 | c;
    *code = SPErr(value);
    return true;
}

// The build keeps one folder of plug-ins per host version, plugins/AI<N>; a version without
// one ends the run with the versions there are.
std::string DefaultPluginsFolder(int host_version) {
    // ec absorbs filesystem errors. If /proc cannot be read, the lookup falls back to "plugins"
    // relative to the working directory, and if the folder is missing, no versions are listed.
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The folder is two levels up from the executable's path: for X/bin/qmhost it is X/plugins.
    std::filesystem::path all = ec ? "plugins" : self.parent_path().parent_path() / "plugins";
    std::filesystem::path folder = all / ("AI" + std::to_string(host_version));
    if (std::filesystem::is_directory(folder, ec)) return folder.string();
    std::vector<int> versions;
    // Built with an error code, so a folder that cannot be read ends the loop at once instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(all, ec)) {
        std::string name = entry.path().filename().string();
        long number;
        // Keeps only names made of AI and a canonical decimal number. The round trip through
        // to_string rejects other forms, so "AI023" (read as octal 19) and "AI0x17" are skipped.
        if (entry.is_directory(ec) && name.size() > 2 && name.compare(0, 2, "AI") == 0 &&
            ParseLong(name.substr(2), &number) && std::to_string(number) == name.substr(2))
            versions.push_back(int(number));
    }
    // Sorted so the message lists the versions in increasing order.
    std::sort(versions.begin(), versions.end());
    std::string there;
    // Joins the versions as "22", "22 and 23" or "21, 22 and 23".
    for (size_t i = 0; i < versions.size(); ++i)
        there += (i == 0 ? "" : i + 1 == versions.size() ? " and " : ", ") +
                 std::to_string(versions[i]);
    // Fail never returns, so the function needs no return after it.
    Fail("no plug-ins are built for host version " + std::to_string(host_version) + " (" +
         folder.string() + "); " +
         (versions.empty() ? "there are none in " + all.string()
                           : "there are plug-ins for host version" +
                                 std::string(versions.size() > 1 ? "s " : " ") + there));
}

// Follows the XDG base-directory convention: XDG_CONFIG_HOME when it is set and non-empty, else
// $HOME/.config, else ./.config.
std::string DefaultPrefsFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path folder =
        config && *config ? config : std::string(home ? home : ".") + "/.config";
    folder /= "Quillmarch";
    std::error_code ec;
    // The folder is made here so the store has somewhere to live; a failure to make it is ignored
    // at this point.
    std::filesystem::create_directories(folder, ec);
    return (folder / "qmhost-preferences.json").string();
}

// Applies one setup option at once, in command-line order. A repeated scalar option keeps its last
// value, while --pref, --save-file and --dialogs item:N add to their lists.
void ApplySetup(Options& options, const std::string& name, const std::string& value) {
    long number;
    if (name == "--host-version") {
        // Accepts 1 to 99. The default plug-ins folder is derived from this only after the whole
        // line is read, so the order of this option and the others does not matter.
        if (!ParseLong(value, &number) || number < 1 || number > 99)
            Usage("--host-version wants a version number, not \"" + value + "\"");
        options.config.host_version = int(number);
    } else if (name == "--report-version") {
        if (!ParseLong(value, &number) || number < 1 || number > 99)
            Usage("--report-version wants a version number, not \"" + value + "\"");
        options.config.reported_version = int(number);
    } else if (name == "--plugins") {
        options.plugins = value;
    } else if (name == "--prefs") {
        options.config.prefs_file = value;
    } else if (name == "--locale") {
        options.config.locale = value;
    } else if (name == "--pref") {
        options.prefs.push_back(value);
    } else if (name == "--save-file") {
        options.save_files.push_back(value);
    } else if (name == "--log-calls") {
        options.config.call_log_file = value;
    } else if (name == "--dialogs") {
        if (value == "ok")
            options.dialogs = HostDialogAnswer::Ok;
        else if (value == "cancel")
            options.dialogs = HostDialogAnswer::Cancel;
        else if (value.rfind("item:", 0) == 0 && ParseLong(value.substr(5), &number) &&
                 number >= INT32_MIN && number <= INT32_MAX)
            options.dialog_presses.push_back(int(number));
        else
            Usage("--dialogs wants ok, cancel or item:N, not \"" + value + "\"");
    } else if (name == "--fail-call" || name == "--fail-startup-call") {
        size_t colon = value.find(':');
        // substr(0, npos) takes the whole text when there is no colon, and N must be at least 1
        // because 0 means off. For example, "5:DOC?" fails the fifth counted call with 'DOC?', and
        // "3" fails the third with the default code.
        if (!ParseLong(value.substr(0, colon), &options.fail_call) || options.fail_call < 1 ||
            (colon != std::string::npos && !ParseCode(value.substr(colon + 1), &options.fail_code)))
            Usage(name + " wants N[:CODE], not \"" + value + "\"");
        options.fail_option = name;
        // Decides where counting starts: for this form main starts counting before host_startup,
        // and otherwise only just before the first step.
        options.fail_from_startup = name == "--fail-startup-call";
    } else if (name == "--clock") {
        // The parsed parts are thrown away: the call only checks the text, and the text itself is
        // what is passed on.
        uint16_t hour, minute, second;
        if (!ParseClock(value.c_str(), &hour, &minute, &second))
            Usage("--clock wants HH:MM:SS from 00:00:00 to 23:59:59, not \"" + value + "\"");
        options.clock = value;
    } else if (name == "--picture-resolution") {
        if (!ParseLong(value, &number) || number < 1 || number > 2400)
            Usage("--picture-resolution wants pixels an inch from 1 to 2400, not \"" + value +
                  "\"");
        options.picture_resolution = double(number);
    } else if (name == "--cancel-at") {
        // ParseLong writes straight into cancel_at; a bad value never stays because Usage exits.
        if (!ParseLong(value, &options.cancel_at) || options.cancel_at < 1)
            Usage("--cancel-at wants a poll number from 1, not \"" + value + "\"");
    }
}

// Declared ahead of their definitions because Parse checks --tool-event values while it reads the
// command line.
struct ToolEventStep;
bool ParseToolEvent(const std::string& text, ToolEventStep* event, std::string* error);
bool ToolEventReads(const std::string& text, std::string* error);

// Reads argv left to right. --help anywhere prints the usage and exits 0 at once, even after other
// options. An option with a value takes the next argument verbatim, so a value may begin with
// dashes.
Options Parse(int argc, char** argv) {
    Options options;
    // batch is set before any option is read, and no option clears it.
    options.config.batch = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(UsageText().c_str(), stdout);
            std::exit(0);
        }
        const OptionInfo* option = FindOption(arg);
        if (!option) Usage("unknown option " + arg);
        if (!option->available) Usage(arg + " is not available in this build yet");
        std::string value;
        if (option->value) {
            if (i + 1 >= argc) Usage(arg + " needs a value");
            value = argv[++i];
        }
        std::string reason;
        // A malformed tool event becomes a usage error (exit 2) here, before any plug-in loads,
        // rather than a failed step after start-up.
        if (arg == "--tool-event" && !ToolEventReads(value, &reason))
            Usage("--tool-event " + value + ": " + reason);
        if (option->step)
            options.steps.push_back({arg, value});
        else
            ApplySetup(options, arg, value);
    }
    // Defaults are resolved after the loop so that --host-version anywhere on the line picks the
    // folder. An explicit --plugins skips this lookup and its Fail.
    if (options.plugins.empty())
        options.plugins = DefaultPluginsFolder(options.config.host_version);
    // DefaultPrefsFile, which creates its folder, runs only when --prefs was not given.
    if (options.config.prefs_file.empty()) options.config.prefs_file = DefaultPrefsFile();
    return options;
}

// Shows a code as its decimal value, followed by its four characters in quotes when every byte is
// printable ASCII. For example, 0x41424344 gives "1094861636 ('ABCD')", and 0 or -1 gives just the
// number.
std::string CodeText(SPErr code) {
    std::string text = std::to_string(code);
    char chars[5] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code), 0};
    for (int i = 0; i < 4; ++i)
        if (chars[i] < 32 || chars[i] > 126) return text;
    return text + " ('" + chars + "')";
}

// The plug-ins carry their own copies of the save-file dialog and the clock, so the answers
// and the time reach them through the environment. A batch run never shows a save-file
// dialog: with nothing queued (an empty queue: /dev/null) every one is a Cancel. A queue file
// is made only for answers given, and removed at exit.
std::string g_save_file_queue;

// Does nothing while no queue file was made.
void RemoveSaveFileQueue() {
    if (!g_save_file_queue.empty()) std::remove(g_save_file_queue.c_str());
}

// main calls this after the preferences are set and before the plug-ins load.
void PassToPlugins(const Options& options) {
    // Without --clock, the variable is left as the calling environment had it.
    if (!options.clock.empty()) setenv(kClockVariable, options.clock.c_str(), 1);
    if (options.save_files.empty()) {
        // Set even with no answers queued, so an inherited value is overwritten and every
        // save-file dialog gets an empty queue.
        setenv(kSaveFileQueueVariable, "/dev/null", 1);
        return;
    }
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/qmhost-save-XXXXXX";
    // mkstemp creates the file with a unique name, replacing XXXXXX in the string in place, so
    // pattern becomes the real path.
    int fd = mkstemp(pattern.data());
    if (fd < 0) Fail("cannot make the save-file queue in " + pattern);
    // Only the name is needed, because WriteSaveFileQueue writes the queue by path.
    close(fd);
    g_save_file_queue = pattern;
    // Registered after the name is stored, so a later exit, including one through Fail, removes
    // the file.
    std::atexit(RemoveSaveFileQueue);
    std::string error;
    // If this fails, Fail exits and the handler just registered removes the file.
    if (!WriteSaveFileQueue(g_save_file_queue, options.save_files, &error)) Fail(error);
    setenv(kSaveFileQueueVariable, g_save_file_queue.c_str(), 1);
}

// ---- Steps: each returns the reason it failed, empty when it ran ---------------------------

std::string ListMenus(Host* host) {
    // Menus are updated first so that the enabled and checked marks printed are current.
    host_update_menus(host);
    for (const auto& item : host_menu_items(host)) {
        // One tab-separated line per item: name, text and group, then "disabled" and "checked"
        // columns only when they apply.
        std::printf("%s\t%s\t%s%s%s\n", item.name.c_str(), item.text.c_str(), item.group.c_str(),
                    item.enabled ? "" : "\tdisabled", item.checked ? "\tchecked" : "");
    }
    // stdout is flushed and checked so that a closed pipe or a full disk fails the step instead of
    // going unnoticed.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) return "cannot write the menu list";
    return "";
}

// Embedding a placed picture (AI Placed Suite) reads its PNG file.
bool ReadPicture(const std::string& path, qmdoc::RasterInfo* info, std::vector<uint8_t>* pixels,
                 std::string* error) {
    // Reads at most kMaxPngBytes. A reason starting with "larger" marks the size limit, and any
    // other reason is passed on inside the message.
    std::string bytes, reason = qmio::ReadRegularFile(path, qmio::kMaxPngBytes, &bytes);
    if (!reason.empty()) {
        *error = path + (reason.starts_with("larger") ? ": too large for a picture"
                                                      : ": cannot be read (" + reason + ")");
        return false;
    }
    qmio::PngImage image;
    // DecodePicture fills *error, and the path is put in front so the message names the file.
    if (!qmio::DecodePicture(bytes, &image, error)) {
        *error = path + ": " + *error;
        return false;
    }
    *info = image.info;
    *pixels = std::move(image.pixels);
    return true;
}

// Text in an EPS is written as its glyphs' outlines.
bool GlyphOutlines(const qmdoc::TextData& text, std::vector<std::vector<qmdoc::Segment>>* contours,
                   std::string* error) {
    std::vector<qmgeo::GlyphOutline> glyphs;
    // The contours of all glyphs are appended to *contours as one flat list in glyph order, after
    // any entries already there.
    if (!qmgeo::OutlineText(text, &glyphs, error)) return false;
    for (auto& glyph : glyphs)
        for (auto& contour : glyph.contours)
            contours->push_back(std::move(contour));
    return true;
}

// Transparency in an EPS is drawn as a picture of its area by the host's renderer, on white.
bool PaintArea(const qmdoc::Document& doc, qmdoc::ArtRef art, const qmdoc::Rect& area,
               double resolution, qmdoc::RasterInfo* info, std::vector<uint8_t>* pixels,
               std::string* error) {
    // The area's top is above its bottom in document space, so height is top minus bottom and the
    // mapping below flips y.
    double width = area.right - area.left, height = area.top - area.bottom;
    // Gives the longer side in pixels, since a point is 1/72 inch: a 144 pt area at 300 ppi is 600
    // pixels.
    double side = std::max(width, height) * resolution / 72;
    // Written as negated tests so that a NaN width, height or side also fails.
    if (!(width > 0 && height > 0) || !(side <= qmgeo::kMaxCanvasSide)) {
        *error = "an area of " + std::to_string(width) + " x " + std::to_string(height) + " pt";
        return false;
    }
    // Rounds up, with 1e-6 of slack so that a size that is whole up to float error gains no pixel,
    // and never goes below 1. For example, 100 pt at 300 ppi is 416.67, which becomes 417 pixels.
    int32_t w = std::max(1, int32_t(std::ceil(width * resolution / 72 - 1e-6)));
    int32_t h = std::max(1, int32_t(std::ceil(height * resolution / 72 - 1e-6)));
    qmgeo::Canvas canvas = qmgeo::NewCanvas(w, h);
    // Art that blends, blends with the paper too, as the page shows it.
    std::fill(canvas.pixels.begin(), canvas.pixels.end(), 0xFFFFFFFFu);
    qmgeo::RenderOptions options;
    // sx and sy are the pixels per point after rounding, so the area fills the canvas exactly.
    double sx = w / width, sy = h / height;
    // Puts the area's left edge at x 0 and its top at y 0, scaling by sx and sy and flipping y: x'
    // = sx·x − left·sx, y' = top·sy − sy·y.
    options.to_canvas = {sx, 0, 0, -sy, -area.left * sx, area.top * sy};
    options.read_picture = ReadPicture;
    // A false result from DrawUpTo is reported as the art not lying on a layer.
    if (!qmgeo::DrawUpTo(doc, art, canvas, options)) {
        *error = "it is not on a layer";
        return false;
    }
    // Four bytes a pixel with alpha first, which is how the loop below indexes them.
    std::vector<uint8_t> argb = qmgeo::ArgbBytes(canvas);
    pixels->resize(size_t(w) * size_t(h) * 3);
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
        // Blends each channel over white with rounding: out = (c·a + 255·(255 − a) + 127) / 255.
        // With a = 0 the result is 255, and with c = 0, a = 128 it is 32512/255, which gives 127.
        unsigned a = argb[4 * i];
        for (int c = 0; c < 3; ++c)
            (*pixels)[3 * i + size_t(c)] =
                uint8_t((argb[4 * i + 1 + size_t(c)] * a + 255 * (255 - a) + 127) / 255);
    }
    *info = {w, h, 1, 24, w * 3};
    return true;
}

// The picture resolution is the run's, set once its options are read.
qmio::EpsOptions g_eps_options{GlyphOutlines, PaintArea};

// The host's "Adobe Illustrator EPSF" format, for WriteDocument: the reason of a failure goes to
// standard error and back to the host, which shows it.
AIErr WriteEpsFormat(const qmdoc::Document& doc, const std::string& path, std::string* reason) {
    // main registers this writer for the EPS format through SetFileFormatWriter.
    if (qmio::WriteEps(doc, path, reason, g_eps_options)) return kSPNoError;
    std::fprintf(stderr, "qmhost: %s\n", reason->c_str());
    // Every writer failure becomes kCantHappenErr; the detail is only in the message printed
    // above.
    return kCantHappenErr;
}

// Reads the file at the run's picture resolution. Warnings go to standard error and do not fail
// the step.
std::string Open(Host* host, const std::string& path) {
    std::string error;
    std::vector<std::string> warnings;
    auto document = qmio::OpenDocument(path, &error, g_eps_options.picture_resolution, &warnings);
    if (!document) return error;
    for (const std::string& w : warnings)
        std::fprintf(stderr, "qmhost: warning: %s\n", w.c_str());
    // A document saved by the host keeps the file it came from; others are known by this one.
    if (document->state.file_path.empty()) {
        std::error_code ec;
        // The path is made absolute against the working directory and lexically normalized, so
        // "./a/../doc.svg" run from /work becomes /work/doc.svg.
        document->state.file_path = std::filesystem::absolute(path, ec).lexically_normal();
    }
    // The host gets only the file name, for example "doc.svg" for "art/doc.svg".
    std::string name = std::filesystem::path(path).filename();
    // The document is handed to the host before the notification's result is known, so a failing
    // notification fails the step with the document already passed on.
    if (SPErr result = host_open_document(host, name, std::move(document)))
        return "the document-opened notification failed with code " + CodeText(result);
    return "";
}

std::string Save(Host* host, const std::string& path) {
    // Save, ExportEps and Render all act on host_document, which is null when no document is open.
    qmdoc::Document* document = host_document(host);
    if (!document) return "--save: no document is open";
    std::string error;
    return qmio::SaveSvg(*document, path, &error) ? "" : error;
}

// The host's own save-a-copy, through the same writer as the format.
std::string ExportEps(Host* host, const std::string& path) {
    qmdoc::Document* document = host_document(host);
    if (!document) return "--export-eps: no document is open";
    std::string error;
    // Uses the same writer and options as WriteEpsFormat, but the reason comes back as the step's
    // failure instead of being printed there.
    return qmio::WriteEps(*document, path, &error, g_eps_options) ? "" : error;
}

// Beyond this many pixels a rendering is refused rather than tried.
constexpr double kMaxRenderPixels = 1 << 26;

// The artboard at 72 pixels an inch, every visible layer painted on white paper.
std::string Render(Host* host, const std::string& path) {
    qmdoc::Document* document = host_document(host);
    if (!document) return "--render: no document is open";
    const qmdoc::Rect& board = document->state.artboard;
    // One pixel per point, rounded up with a little slack: 612.0000001 stays 612 and 612.5 becomes
    // 613.
    double width = std::ceil(board.right - board.left - 1e-6);
    double height = std::ceil(board.top - board.bottom - 1e-6);
    // Negated so that NaN fails too. Each side must fit the canvas limit, and their product must
    // fit kMaxRenderPixels.
    if (!(width >= 1 && height >= 1 && width <= qmgeo::kMaxCanvasSide &&
          height <= qmgeo::kMaxCanvasSide && width * height <= kMaxRenderPixels))
        return "--render: an artboard of " + std::to_string(width) + " x " +
               std::to_string(height) + " pt cannot be rendered";
    qmgeo::Canvas canvas = qmgeo::NewCanvas(int32_t(width), int32_t(height));
    std::fill(canvas.pixels.begin(), canvas.pixels.end(), 0xFFFFFFFFu);
    qmgeo::RenderOptions options;
    // Maps the artboard's top-left corner to pixel 0,0 at one pixel per point, flipping y.
    options.to_canvas = {1, 0, 0, -1, -board.left, board.top};
    options.read_picture = ReadPicture;
    // Unlike PaintArea, this rendering is also given the bytes of placed picture files.
    options.placed_bytes = qmio::PictureFileBytes;
    std::string refused;
    // refused names what could not be drawn, and the step fails instead of writing part of a
    // picture.
    if (!qmgeo::DrawLayers(*document, canvas, options, &refused))
        return "--render: the drawing shows " + refused;
    // The paper is opaque: the picture is RGB.
    std::vector<uint8_t> argb = qmgeo::ArgbBytes(canvas), rgb;
    rgb.reserve(argb.size() / 4 * 3);
    // Copies bytes 1 to 3 of each ARGB pixel, dropping alpha and keeping R, G and B in order.
    for (size_t i = 0; i < argb.size(); i += 4)
        rgb.insert(rgb.end(), argb.begin() + long(i) + 1, argb.begin() + long(i) + 4);
    qmdoc::RasterInfo info{canvas.width, canvas.height, 1, 24, canvas.width * 3};
    std::string png = qmio::EncodePng(info, rgb.data());
    if (png.empty()) return path + ": the picture cannot be encoded";
    // Written atomically, so a failed write leaves any file already at path as it was.
    std::string reason = qmio::WriteFileAtomically(path, png);
    return reason.empty() ? "" : path + ": " + reason;
}

// Progress the product reports, shown as one line of standard error written over each time.
// Control characters in the text are shown as spaces, so a text cannot steer the terminal.
void ShowProgressLine(const HostProgress& progress, void*) {
    // Starts with a carriage return so each update overwrites the same terminal line.
    std::string line = "\r";
    // A closed progress writes only the return and the clear, which erases the line.
    if (progress.open) {
        std::string text = progress.text;
        std::replace_if(
            text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }, ' ');
        line += text;
        // The count is shown only when max is positive, as in "Saving 3/10".
        if (progress.max > 0)
            line += (text.empty() ? "" : " ") + std::to_string(progress.current) + "/" +
                    std::to_string(progress.max);
    }
    line += "\x1b[K"; // the rest of the line cleared
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

std::string Menu(Host* host, const std::string& item) {
    std::string error;
    // An error text from the host takes precedence over the result code.
    SPErr result = host_menu_command(host, item, &error);
    if (!error.empty()) return error;
    if (result) return "menu item \"" + item + "\" failed with code " + CodeText(result);
    return "";
}

// The main plug-in's launcher palette, by its panel identifier.
constexpr const char* kLauncherPanel = "QuillmarchTools Launcher Dialog";

std::string LauncherClick(Host* host, const std::string& value) {
    long id = 0;
    // Button numbers are limited to 1 to 0xFFFF and read like any ParseLong value, so hex works.
    if (!ParseLong(value, &id) || id < 1 || id > 0xFFFF)
        return "--launcher-click wants a button number, not \"" + value + "\"";
    std::string error;
    // A true result means the click was delivered; otherwise error holds the reason.
    if (host_click_panel_button(host, kLauncherPanel, int(id), &error)) return "";
    return "--launcher-click " + value + ": " + error;
}

// Omitted parts default to the point 0,0 and no modifiers.
struct ToolEventStep {
    HostToolEvent kind;
    double x = 0, y = 0;
    uint16_t modifiers = 0;
};

// Strict reading of a double: the whole text must be used, without overflow and with a finite
// result, so "1e999" and "nan" are rejected.
bool ParseNumber(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    *value = std::strtod(text.c_str(), &end);
    return !errno && *end == '\0' && std::isfinite(*value);
}

// KIND[@X,Y][+MODS]; the reason in *error when it does not read.
bool ParseToolEvent(const std::string& text, ToolEventStep* event, std::string* error) {
    static const std::pair<const char*, HostToolEvent> kKinds[] = {
        {"select", HostToolEvent::Select}, {"deselect", HostToolEvent::Deselect},
        {"reselect", HostToolEvent::Reselect}, {"track", HostToolEvent::Track},
        {"down", HostToolEvent::Down}, {"drag", HostToolEvent::Drag},
        {"up", HostToolEvent::Up}, {"edit-options", HostToolEvent::EditOptions}};
    static const std::pair<const char*, uint16_t> kModifiers[] = {
        {"shift", kHostShiftModifier}, {"alt", kHostAltModifier},
        {"ctrl", kHostControlModifier}, {"meta", kHostMetaModifier},
        {"capslock", kHostCapsLockModifier}};
    // Splits at the first '+' and the first '@', and the kind is whatever comes before whichever
    // is found first.
    size_t plus = text.find('+'), at = text.find('@');
    std::string kind = text.substr(0, std::min(plus, at));
    bool known = false;
    for (const auto& [name, value] : kKinds)
        if (kind == name) event->kind = value, known = true;
    // The comma operator sets the reason and then returns false.
    if (!known) return *error = "unknown tool event \"" + kind + "\"", false;
    // A point counts only when '@' comes before any '+'. In "down+shift@1,2" no point is read, and
    // the modifier loop then rejects "shift@1,2" as a name.
    if (at != std::string::npos && at < plus) {
        // Takes the text between '@' and the next '+' or the end: "drag@10,20+shift" gives
        // "10,20".
        std::string point = text.substr(at + 1, plus == std::string::npos ? plus : plus - at - 1);
        size_t comma = point.find(',');
        // Splits at the first comma, so in "1,2,3" y would be "2,3", which ParseNumber rejects.
        if (comma == std::string::npos || !ParseNumber(point.substr(0, comma), &event->x) ||
            !ParseNumber(point.substr(comma + 1), &event->y))
            return *error = "the point \"" + point + "\" is not X,Y in points", false;
    }
    // ORs in each '+'-separated name. Names and numbers may be mixed and repeated, as in
    // "up+shift+0x0100", and an empty name such as one after a trailing '+' fails.
    for (size_t from = plus; from != std::string::npos;) {
        size_t next = text.find('+', from + 1);
        std::string name = text.substr(from + 1, next == std::string::npos ? next : next - from - 1);
        long word = 0;
        bool found = false;
        for (const auto& [modifier, value] : kModifiers)
            if (name == modifier) event->modifiers |= value, found = true;
        // ParseLong reads in base 0, so 0x0A80 is taken as hex and 010 as octal 8.
        if (!found && ParseLong(name, &word) && word >= 0 && word <= 0xFFFF)
            event->modifiers |= uint16_t(word), found = true;
        if (!found) return *error = "unknown modifier \"" + name + "\"", false;
        from = next;
    }
    return true;
}

// Only checks that the text reads; the parsed event is discarded.
bool ToolEventReads(const std::string& text, std::string* error) {
    ToolEventStep event;
    return ParseToolEvent(text, &event, error);
}

std::string Tool(Host* host, const std::string& value) {
    std::string error;
    long index = 0;
    // A value that reads as a non-negative number is an index, so "010" is index 8. Anything else,
    // including "-1", is looked up as a name or title.
    SPErr result = ParseLong(value, &index) && index >= 0 && index <= INT32_MAX
                       ? host_select_tool(host, int(index), &error)
                       : host_select_tool(host, value, &error);
    if (!error.empty()) return "--tool " + value + ": " + error;
    if (result) return "--tool " + value + " failed with code " + CodeText(result);
    return "";
}

std::string ToolEvent(Host* host, const std::string& value) {
    ToolEventStep event;
    std::string error;
    if (!ParseToolEvent(value, &event, &error)) return "--tool-event " + value + ": " + error;
    // X and Y are passed in document points exactly as written.
    SPErr result = host_tool_event(host, event.kind, event.x, event.y, event.modifiers, &error);
    if (!error.empty()) return "--tool-event " + value + ": " + error;
    if (result) return "--tool-event " + value + " failed with code " + CodeText(result);
    return "";
}

std::string Undo(Host* host) {
    std::string error;
    return host_undo(host, &error) ? "" : "--undo: " + error;
}

// A command that reported an error (an error alert while it ran) fails the run, so batch
// scripts see it; the steps after it still run, so a script can save what it left.
std::string ReportedError(Host* host, size_t alerts_before, const Step& step) {
    // Only menu commands and launcher clicks are checked for error alerts; alerts raised by other
    // steps are not reported here.
    if (step.name != "--menu" && step.name != "--launcher-click") return "";
    std::vector<HostAlert> alerts = host_alerts(host);
    // Looks only at alerts raised since the step began, counted by main before it ran, and the
    // first error alert wins.
    for (size_t i = alerts_before; i < alerts.size(); ++i) {
        if (!alerts[i].error) continue;
        std::string text = alerts[i].text;
        // Line breaks are turned into spaces so that the reason stays on one line of standard
        // error.
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        return step.name + " " + step.value + " reported an error: " + text;
    }
    return "";
}

// Dispatches on the option name and returns an empty text when the step ran.
std::string RunStep(Host* host, const Step& step) {
    if (step.name == "--open") return Open(host, step.value);
    if (step.name == "--select-all") {
        return host_select_all(host) ? "" : "--select-all: no document is open";
    }
    if (step.name == "--menu") return Menu(host, step.value);
    if (step.name == "--launcher-click") return LauncherClick(host, step.value);
    if (step.name == "--tool") return Tool(host, step.value);
    if (step.name == "--tool-event") return ToolEvent(host, step.value);
    if (step.name == "--undo") return Undo(host);
    if (step.name == "--save") return Save(host, step.value);
    if (step.name == "--export-eps") return ExportEps(host, step.value);
    if (step.name == "--render") return Render(host, step.value);
    if (step.name == "--list-menus") return ListMenus(host);
    return step.name + " is not available in this build yet";
}

} // namespace

// The toolkit libraries keep caches alive until exit; leak reports stay on for everything else.
extern "C" const char* __lsan_default_options() {
    // print_suppressions=0 keeps the list of matched suppressions out of the leak report.
    return "print_suppressions=0";
}
extern "C" const char* __lsan_default_suppressions() {
    // One "leak:" pattern per line, each matched against the module names in a leak's stack.
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\nleak:libpango\n"
           "leak:libcairo.so\nleak:libX11.so\nleak:libatk\nleak:libwx_\n";
}

// A save cut short by a signal leaves no temporary file behind; the signal then ends the
// process as it would have.
static void EndOnSignal(int signal) {
    // Removes what an atomic write in progress has left.
    qmio::RemoveTemporaryFilesOnSignal();
    raise(signal); // the handler was reset: the default action now
}

static void RemoveTemporaryFilesOnSignals() {
    struct sigaction action {};
    action.sa_handler = EndOnSignal;
    // SA_RESETHAND restores the default action as the handler is entered, so the raise ends the
    // process instead of re-entering this handler.
    action.sa_flags = SA_RESETHAND;
    // No other signals are blocked while the handler runs.
    sigemptyset(&action.sa_mask);
    // Only these four signals are caught; every other signal keeps its default action.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaction(signal, &action, nullptr);
}

// Every suite a plug-in that did not start asked for, with the versions asked and served, so a
// start-up that failed for a missing or too old suite is explained.
static void ExplainFailedStartups(Host* host) {
    // Formats a list of versions as "2, 3", or as "none" when it is empty.
    auto versions = [](const std::vector<int>& list) {
        std::string text;
        for (int version : list)
            text += (text.empty() ? "" : ", ") + std::to_string(version);
        return text.empty() ? std::string("none") : text;
    };
    // Plug-ins that started are skipped, so a start-up with no failed plug-in prints nothing here.
    for (int i = 0; i < host_plugin_count(host); ++i) {
        if (host_plugin_started(host, i)) continue;
        auto requests = host_plugin_suite_requests(host, i);
        std::string name = host_plugin_name(host, i);
        std::fprintf(stderr, "qmhost: %s did not start; the suites it asked for:\n", name.c_str());
        for (const auto& request : requests)
            std::fprintf(stderr, "qmhost:   %s: asked %s; served %s%s\n", request.name.c_str(),
                         versions(request.asked).c_str(), versions(request.served).c_str(),
                         request.acquired ? "" : " (not acquired)");
    }
}

// Tests reach the document's object limit with small input by lowering it in this variable.
static void LowerObjectLimitForTests() {
    // When the variable is unset, the limit is left as it is.
    const char* most = std::getenv("QM_OBJECT_LIMIT");
    if (!most) return;
    char* end = nullptr;
    errno = 0;
    unsigned long long n = std::strtoull(most, &end, 10);
    // Requiring a digit first rejects a leading space or sign, which strtoull would otherwise
    // accept; "-1" would wrap around to a huge number.
    if (!std::isdigit(static_cast<unsigned char>(*most)) || *end || errno)
        Fail(std::string("QM_OBJECT_LIMIT wants a number of objects, not \"") + most + "\"");
    // Runs after the command line is read and before the host is made.
    qmdoc::LowerObjectLimit(size_t(n));
}

int main(int argc, char** argv) {
    // Handlers come first so that a signal during any later save still removes its temporary file.
    RemoveTemporaryFilesOnSignals();
    // Parse may exit with 0 (help) or 2 (usage) before anything else happens.
    Options options = Parse(argc, argv);
    LowerObjectLimitForTests();
    // Must be set before any step runs, since both Open and the EPS writers read g_eps_options.
    g_eps_options.picture_resolution = options.picture_resolution;
    std::string error;
    Host* host = host_create(options.config, &error);
    if (!host) Fail(error);
    // The host reads placed pictures with the same ReadPicture the renderers use.
    host_set_picture_reader(host, ReadPicture);
    host_set_cancel_at(host, options.cancel_at);
    if (isatty(STDERR_FILENO)) host_set_progress_display(host, ShowProgressLine, nullptr);
    SetFileFormatWriter(kAIEPSFileFormatName, WriteEpsFormat);
    std::string failure; // the first step that did not run
    for (const auto& pref : options.prefs)
        if (!host_set_pref(host, pref, &error)) Fail(error);
    PassToPlugins(options);
    // A negative count is a failure.
    if (host_load_plugins(host, options.plugins, &error) < 0) Fail(error);
    // Arms the failing call; numbering begins at a host_start_counting call, here or just before
    // the steps.
    if (options.fail_call) host_fail_call(host, options.fail_call, options.fail_code);
    // With --fail-startup-call, counting starts before start-up, so calls made during start-up are
    // numbered too.
    if (options.fail_from_startup) host_start_counting(host);

    SPErr result = host_startup(host);
    if (result) {
        failure = "start-up failed with code " + CodeText(result);
        // 0x7001 is a plug-in's quiet stop (an old host), not a suite it missed.
        if (result != 0x7001) ExplainFailedStartups(host);
    }
    // The application-started notification is sent only when start-up succeeded.
    if (failure.empty() && (result = host_application_started(host)))
        failure = "the application-started notification failed with code " + CodeText(result);
    // The dialog script and the queued presses are installed only after start-up and the
    // notification.
    host_set_dialog_script(host, options.dialogs);
    for (int id : options.dialog_presses)
        host_queue_dialog_press(host, id);
    // For --fail-call this is where counting starts, so the first counted call of the first step
    // is number 1.
    host_start_counting(host);
    std::string reported; // the first error a command reported
    // A start-up failure skips every step, and otherwise the steps stop at the first one that
    // fails.
    for (const auto& step : options.steps) {
        if (!failure.empty()) break;
        size_t alerts = host_alerts(host).size();
        failure = RunStep(host, step);
        // Only the first reported error is kept; the steps after it still run.
        if (reported.empty()) reported = ReportedError(host, alerts, step);
    }
    // A step that failed takes precedence over an error that a command reported.
    if (failure.empty()) failure = reported;
    // Shutdown is sent whether or not anything failed, and its own failure is reported only when
    // nothing failed earlier.
    if ((result = host_shutdown(host)) && failure.empty())
        failure = "shutdown failed with code " + CodeText(result);
    // The checks after shutdown run in this order, and the first that fails gives the reason.
    if (failure.empty() && !host_call_log_complete(host))
        failure = options.config.call_log_file + ": cannot write the call log";
    if (failure.empty() && host_dialog_failures(host))
        failure = "a dialog did not end as the --dialogs script said";
    // size − left indexes the first unused press: with presses 4, 7 and 9 and one left, index 2
    // names item 9.
    if (failure.empty() && host_dialog_presses_left(host))
        failure = "--dialogs item:" +
                  std::to_string(options.dialog_presses[options.dialog_presses.size() -
                                                         host_dialog_presses_left(host)]) +
                  ": no dialog was left to press it in";
    // A call number beyond the number of counted calls means no call was failed, and the run fails
    // to say so: for example, --fail-call 50 in a run of 30 counted calls.
    if (failure.empty() && options.fail_call > host_counted_calls(host))
        failure = options.fail_option + " " + std::to_string(options.fail_call) +
                  ": the run made only " + std::to_string(host_counted_calls(host)) +
                  " counted calls";
    // The host is destroyed before Fail, which exits with 1 and removes the save-file queue
    // through atexit.
    host_destroy(host);
    if (!failure.empty()) Fail(failure);
    return 0;
}
