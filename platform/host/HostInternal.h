// The host's state and the functions its files share. Not for plug-ins or tests.
#pragma once

#include "Host.h"
#include "document/DocumentModel.h"
#include "document/HitTest.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct SPPlugin {
    std::string path;        // absolute
    std::string name;        // SetPluginName, else the file's stem
    std::string entry_name;  // from the property list
    void* library = nullptr; // dlopen handle; null while unloaded
    SPPluginEntryProc entry = nullptr;
    void* globals = nullptr; // kept across unload and reload
    ASInt32 options = 0;     // AI Plugin options
    int accesses = 0;        // SP Access acquisitions outstanding
    bool started = false;    // got "Startup" and not yet "Shutdown"
    bool unloaded = false;   // got "Unload"; reload before the next message
    std::unique_ptr<struct SPAccess> own_access; // GetPluginAccess's, made at first use
    // Every suite it asked for, in the order first asked, with each version it tried.
    struct SuiteRequest {
        std::string name;
        std::vector<int> versions;
        bool acquired = false; // some request was answered
    };
    std::vector<SuiteRequest> suite_requests;
};

struct SPAccess {
    SPPlugin* plugin;
};

struct _AIMenuGroup {
    std::string name;
    std::string near_group;               // placed at this group, or
    struct _AIMenuItem* opener = nullptr; // shown as the sub-menu of this item
};

struct _AIMenuItem {
    std::string name;
    _AIMenuGroup* group;
    std::u32string text;
    SPPlugin* plugin; // the host's own items: the host's plug-in (Host::self)
    ASInt32 options;
    SPErr (*command)(Host& host) = nullptr; // what the host's own item runs
    bool enabled = true;
    bool checked = false;
};

struct _AITool {
    std::string name, title, tooltip;
    SPPlugin* plugin;
    ASInt32 options;
    ASInt32 normal_icon, dark_icon, icon_type; // icon type 0 from the records without one
    ASInt32 same_group, same_toolset;
};

struct _AINotifier {
    std::string name, type;
    SPPlugin* plugin;
    bool active = true;
};

struct _AIPanel {
    SPPlugin* plugin;
    std::u32string id, title;
    void* window; // GtkWidget*, null without GUI
    void* user_data;
    bool shown = false;
};

struct _AIAppContext {
    SPPlugin* plugin;
};

struct _AIUnicodeString {
    std::u32string text;
};

// An art set: handles of the current document's objects, some perhaps gone since.
struct _AIArtSet {
    std::vector<qmdoc::ArtRef> art;
};

struct _AIFilePath {
    std::string path; // UTF-8
};

// A block of the Action Manager's values, by key.
struct _AIActionValueBlock {
    struct Value {
        bool real;
        double number;
        ASInt32 enumeration;
        std::string name;
    };
    std::map<ASUInt32, Value> values;
};

// A hit record of the hit test, alive while the plug-in holds a reference.
struct _AIHitRef {
    qmdoc::Hit hit;
    int references = 1;
};

struct SuiteEntry {
    std::string name;
    int version;
    const void* table;
    size_t size; // bytes of the table: its slots, for the check that none is null
    int acquired = 0;
};

struct FailRule {
    long n;
    SPErr code;
    std::string function; // empty: any counted call
    long seen = 0;
};

// How many steps the user's undo can go back.
constexpr size_t kUndoSteps = 200;

struct Host {
    HostConfig config;
    std::vector<std::unique_ptr<SPPlugin>> plugins;
    std::vector<SPPlugin*> delivering; // plug-ins whose messages are being delivered

    // suite registry
    std::vector<SuiteEntry> suites;

    // menus and notifiers, in the order they were added
    std::vector<std::unique_ptr<_AIMenuGroup>> menu_groups;
    std::vector<std::unique_ptr<_AIMenuItem>> menu_items;
    std::vector<std::unique_ptr<_AINotifier>> notifiers;
    // tools in the order they were added; the current one, or null
    std::vector<std::unique_ptr<_AITool>> tools;
    _AITool* selected_tool = nullptr;
    bool tool_pressed = false; // a mouse press of the current tool awaits its release
    std::vector<std::unique_ptr<_AIPanel>> panels;
    std::vector<std::unique_ptr<_AIAppContext>> contexts; // a stack
    std::vector<std::unique_ptr<SPAccess>> accesses;

    // preferences
    nlohmann::json prefs = nlohmann::json::object();
    bool prefs_unsaved = false; // the last write of the store failed

    // memory blocks by address, with their sizes; Unicode strings handed out and not disposed
    std::map<void*, size_t> blocks;
    std::set<_AIUnicodeString*> strings;

    // The host as a plug-in: the owner of its own menu items, so that other plug-ins can send
    // them the menu message as they would to any item's plug-in.
    SPPlugin self;

    // the current document, and the state the current command can be taken back to
    std::unique_ptr<qmdoc::Document> document;
    std::string document_name;
    // One snapshot per undoable step, the latest last: the state before that command began.
    // While a command runs, the last one is its own, which UndoChanges returns to.
    std::vector<qmdoc::Snapshot> undo_steps;
    int command_depth = 0; // host-started commands running (nested ones take no snapshot)
    // art sets, file paths and value blocks handed out, until the plug-in disposes of them
    std::vector<std::unique_ptr<_AIArtSet>> art_sets;
    std::vector<std::unique_ptr<_AIFilePath>> file_paths;
    std::vector<std::unique_ptr<_AIActionValueBlock>> value_blocks;
    std::vector<std::unique_ptr<_AIHitRef>> hits;

    // call log and failure injection
    FILE* call_log = nullptr;
    bool record_calls = false;
    std::vector<HostCall> calls;
    bool counting = false;
    long counted = 0;
    std::vector<FailRule> fail_rules;

    // alerts and dialogs
    std::vector<HostAlert> alerts;
    std::vector<std::string> file_dialog_answers;
    HostDialogAnswer dialog_answer = HostDialogAnswer::None;
    std::deque<int> dialog_presses; // item ids, pressed before the standing answer
    int dialogs_answered = 0;
    int dialog_failures = 0;
    unsigned dialog_timer = 0; // GLib source id

    // processes
    std::string process_record_file;

    // memory and pictures
    int64_t free_memory = -1; // reported free memory; negative: the system's
    HostPictureReader picture_reader = nullptr;
    // image ports handed out (AI Draw Art Suite), until destroyed
    std::vector<std::shared_ptr<_AIImagePort>> image_ports;

    // the progress display and the cancel key
    HostProgress progress;
    HostProgressDisplay progress_display = nullptr;
    void* progress_context = nullptr;
    long cancel_polls = 0, cancel_at = 0;

    // GTK
    bool gui = false;
    void* main_window = nullptr; // GtkWidget*
};

// The one host of the process; suite functions reach their state through it.
extern Host* g_host;

// The object behind a handle the host handed out, or null for a handle it does not own (never
// dereferenced before it is found).
template <class T> T* FindOwned(const std::vector<std::unique_ptr<T>>& owned, const T* handle) {
    for (const auto& known : owned)
        if (known.get() == handle) return known.get();
    return nullptr;
}

// Registry (SuiteRegistry.cpp)
// The versions of a suite the host serves when it stands in for host versions 21, 22, 23 and
// 24 (earlier hosts serve the 21 version, later ones the 24 version). Each suite records its
// own beside its registration.
struct SuiteVersions {
    int v21, v22, v23, v24;
};
// One table layout; it serves the versions from `from` up to the next layout's `from`.
struct SuiteLayout {
    int from;
    const void* table;
    size_t size;
};
template <class T> SuiteLayout Layout(int from, const T& table) {
    return {from, &table, sizeof(T)};
}
template <class T> SuiteLayout Layout(const T& table) {
    return {0, &table, sizeof(T)};
}
// Serves the suite at the version of the host's version, from the layout of that version.
void ServeSuite(Host& host, const char* name, SuiteVersions versions,
                std::initializer_list<SuiteLayout> layouts);
void RegisterSuiteAt(Host& host, const char* name, int version, const void* table, size_t size);
extern const SPBasicSuite* g_basic_suite;
// SP Basic's acquisition slots: logged with the suite and versions asked and served, never
// counted, and noted for the plug-in that asked.
SPErr BasicAcquireSuite(const char* name, ASInt32 version, const void** suite);
SPErr BasicReleaseSuite(const char* name, ASInt32 version);

// Each suite file serves its tables (registered at the host's version).
void RegisterBasicSuites(Host& host);        // MemoryBlocks.cpp: SP Basic, SP Blocks, AI Block
void RegisterPluginSuites(Host& host);       // PluginSuites.cpp: SP Access, SP Plug-ins,
                                             // SP Interface, AI Plugin, AI Runtime
void RegisterMenuSuite(Host& host);          // Menus.cpp
void RegisterNotifierSuite(Host& host);      // Notifiers.cpp
void RegisterPreferenceSuite(Host& host);    // Preferences.cpp
void RegisterUnicodeStringSuite(Host& host); // UnicodeStrings.cpp
void RegisterUserSuite(Host& host);          // UserSuite.cpp
void RegisterWindowSuites(Host& host);       // MainWindow.cpp: AI Context; Panels.cpp: AI Panel
void RegisterPanelSuite(Host& host);
void RegisterToolSuite(Host& host);         // ToolSuite.cpp
void RegisterUrlSuite(Host& host);          // UrlSuite.cpp
void RegisterStringFormatSuite(Host& host); // StringFormatSuite.cpp

// Loader (PluginLoader.cpp)
// Checks a property list; on success the entry point's name is in *entry.
bool ParsePropertyList(const unsigned char* data, size_t size, std::string* entry,
                       std::string* error);
// *library_only, when given, is set for a shared object that exports no property list at all
// (a library beside the plug-ins rather than a broken plug-in).
bool LoadPluginCode(SPPlugin& plugin, std::string* error, bool* library_only = nullptr);
void UnloadPluginCode(SPPlugin& plugin);

// Messages (Messages.cpp)
// A menu item of the host's own, run by the menu message like any plug-in's item.
_AIMenuItem* AddHostMenuItem(Host& host, const std::string& group, const std::string& name,
                             const std::string& text, SPErr (*command)(Host& host));
void InitHostPlugin(Host& host);
SPErr DeliverMessage(Host& host, SPPlugin& plugin, const char* caller, const char* selector,
                     void* message);
void FillMessageData(Host& host, SPPlugin& plugin, SPMessageData& data);
// A command the user starts (a menu item, a click on a panel): see Messages.cpp.
void BeginCommand(Host& host);
void EndCommand(Host& host);
SPPlugin* FindPlugin(Host& host, SPPluginRef ref);
// Ends the command of a tool press still down (ToolEvents.cpp).
void EndToolPress(Host& host);

// Call log (CallLog.cpp) and failure injection (FailureInjection.cpp). Plug-ins make millions
// of calls in one command, nearly always with neither on, so that is checked inline and the
// work is out of line.
// detail, when not empty, ends the line (what an acquisition asked for and what is served).
void WriteCallLog(Host& host, const char* suite, const char* function, long position, SPErr result,
                  bool injected, const std::string& detail = {});
bool MatchFailRules(Host& host, const char* suite, const char* function, SPErr* code);
inline void LogCall(Host& host, const char* suite, const char* function, long position,
                    SPErr result, bool injected) {
    if (host.call_log || host.record_calls)
        WriteCallLog(host, suite, function, position, result, injected);
}
// True when the call at position (0: not counted) is to fail, with *code its result.
inline bool InjectedFailure(Host& host, const char* suite, const char* function, long position,
                            SPErr* code) {
    return position != 0 && !host.fail_rules.empty() && MatchFailRules(host, suite, function, code);
}

// The progress display (UserSuite.cpp), for the host's own long operations as for plug-ins:
// shows progress (opened), or closes it.
void ShowProgress(Host& host, HostProgress progress);
void CloseProgress(Host& host);
// One poll of the cancel key, by a plug-in (AI User Suite Cancel) or by the host's own long
// operations, counted together: true when it is the poll host_set_cancel_at names.
bool PollCancelKey(Host& host);

// Alerts (Alerts.cpp)
void ShowAlert(Host& host, bool error, const std::string& text);

// Unicode strings (UnicodeStrings.cpp)
std::string ToUtf8(const std::u32string& text);
bool FromUtf8(const std::string& text, std::u32string* out);
AIUnicodeStringRef NewUnicodeString(const std::u32string& text);
// Null for a null, disposed or foreign string.
const std::u32string* UnicodeText(AIUnicodeStringRef string);

// Preferences (Preferences.cpp)
bool LoadPreferenceFile(Host& host, std::string* error);

// GTK (MainWindow.cpp) and the dialog script (DialogScript.cpp)
bool StartToolkit(Host& host, std::string* error);
void StopToolkit(Host& host);
void RunPending(Host& host);
void StartDialogScript(Host& host);
void StopDialogScript(Host& host);
