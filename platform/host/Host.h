// The stand-in host: loads plug-ins, serves them the host suites and sends them the host's
// messages. This is the API of qmhost and of the tests; plug-ins see only the suites.
//
// One host per process (the suites are plain C function tables without a context). Every
// function runs on the thread that created the host. Between messages the host runs the GLib
// main context until it is idle, so toolkit windows, timers and deferred deletions work.
#pragma once

#include "HostAPI.h"
#include "document/DocumentModel.h"

#include <memory>
#include <string>
#include <vector>

struct Host;

struct HostConfig {
    int host_version = 23; // reported by AI Runtime; chooses the suite versions served
    // The major version AI Runtime reports instead, while the suites stay host_version's
    // (0: host_version), so a plug-in's own version gate can be tried.
    int reported_version = 0;
    std::string prefs_file; // JSON preference store; empty: kept in memory only
    std::string locale = "en_US";
    bool batch = true;         // alerts print "alert: TEXT" on standard error, no windows shown
    bool gui = true;           // start GTK and make the main window; false: no toolkit at all
    std::string call_log_file; // one line per suite call; empty: none
};

// A host, or null with the reason in *error (unreadable preference file, a host already
// exists, no display while gui is asked for).
Host* host_create(const HostConfig& config, std::string* error);
// Sends "Shutdown" to started plug-ins that did not get it yet, unloads them, frees the host.
void host_destroy(Host* host);

// ---- Plug-ins -------------------------------------------------------------------------------
// Loads one shared object: its property list must say 'SPEA', interface version 2 and name
// an exported entry point. Returns the plug-in's index, or -1 with the reason.
int host_load_plugin(Host* host, const std::string& path, std::string* error);
// Loads every "*.so" of the folder, in name order. Returns how many loaded. A shared object
// without a property list (a library beside the plug-ins) is passed over; a plug-in whose
// property list is wrong is an error (-1), and nothing after it is loaded.
int host_load_plugins(Host* host, const std::string& folder, std::string* error);
int host_plugin_count(Host* host);
SPPluginRef host_plugin(Host* host, int index);
std::string host_plugin_name(Host* host, int index); // as set by SetPluginName, else the file
void* host_plugin_globals(Host* host, int index);    // what the host keeps for it
bool host_plugin_loaded(Host* host, int index);      // false between unload and reload
bool host_plugin_started(Host* host, int index);     // started and not yet shut down
// Every suite a plug-in asked for, first asked first: the versions it tried, in order, those
// the host serves, and whether a request was answered.
struct HostSuiteRequest {
    std::string name;
    std::vector<int> asked, served;
    bool acquired;
};
std::vector<HostSuiteRequest> host_plugin_suite_requests(Host* host, int index);

// ---- Messages -------------------------------------------------------------------------------
// Each sends to every plug-in in load order (shutdown: reverse order) and returns the first
// non-zero result of a plug-in, 0 when all returned 0.
SPErr host_startup(Host* host);
SPErr host_application_started(Host* host); // "AI Application Started Notifier"
// Makes document (or a new empty one) the current document, named name, and sends the
// document-opened notification.
SPErr host_open_document(Host* host, const std::string& name);
SPErr host_open_document(Host* host, const std::string& name,
                         std::unique_ptr<qmdoc::Document> document);
qmdoc::Document* host_document(Host* host); // null before a document is opened
// Selects as the host's Select All does: every object that is neither hidden nor locked, nor
// inside art that is, on visible, unlocked layers, at any depth. False without a document.
bool host_select_all(Host* host);
// "AI Menu"/"AI Go" to the owner of the first item named item_name (the host itself for its
// own items). Unknown or disabled items: kSPBadParameterError with the reason in *error.
// The command is one undoable step: it snapshots the document for UndoChanges, and failure
// counting starts with it at the latest; menu messages plug-ins send inside it take neither.
SPErr host_menu_command(Host* host, const std::string& item_name, std::string* error);
// Takes back the last undoable step (a menu command, a click on a panel, a tool's press to
// release), as the user's Undo does; up to 200 steps. False with the reason when there is
// nothing to undo or a command is still running.
bool host_undo(Host* host, std::string* error);
size_t host_undo_steps(Host* host);
// "AI Menu"/"AI Update" to the owner of every item that asked for updates.
SPErr host_update_menus(Host* host);
SPErr host_about(Host* host, int plugin);
// "SP Access"/"Unload": the host keeps the globals pointer the plug-in leaves in the message
// and unloads the code, unless an SP Access acquisition holds it. A later message to it (or
// host_reload) loads it again and sends "SP Access"/"Reload" with the kept pointer first.
SPErr host_unload(Host* host, int plugin);
SPErr host_reload(Host* host, int plugin);
SPErr host_shutdown(Host* host);
// Any message to one plug-in; message starts with SPMessageData, which the host fills.
SPErr host_send(Host* host, int plugin, const char* caller, const char* selector, void* message);
// Runs the GLib main context until nothing is pending.
void host_run_pending(Host* host);

// ---- Menus and notifiers --------------------------------------------------------------------
struct HostMenuItem {
    std::string name, group, text, plugin; // plugin empty for the host's own items
    int options = 0;
    bool enabled = true, checked = false;
};
std::vector<HostMenuItem> host_menu_items(Host* host);
std::vector<std::string> host_menu_groups(Host* host);
// The host's own groups and items, as another plug-in would add them.
SPErr host_add_menu_group(Host* host, const std::string& name, const std::string& near_group);
SPErr host_add_menu_item(Host* host, const std::string& group, const std::string& name,
                         const std::string& text);
// A group shown as the sub-menu of the last item named item_name.
SPErr host_add_submenu_group(Host* host, const std::string& name, const std::string& item_name);

struct HostTool {
    std::string name, title, tooltip, plugin;
    int options = 0;
    int normal_icon = 0, dark_icon = 0, icon_type = 0;
    int same_group = 0, same_toolset = 0;
    bool selected = false; // the current tool
};
std::vector<HostTool> host_tools(Host* host); // in the order they were added

// Chooses a tool as the user would: "AI Deselect" to the current tool's plug-in, then
// "AI Select" to the new one's ("AI Reselect" when it is current already). The tool is named by
// its name or its title, or by its index in host_tools. kSPBadParameterError with the reason
// for an unknown tool.
SPErr host_select_tool(Host* host, const std::string& name_or_title, std::string* error);
SPErr host_select_tool(Host* host, int index, std::string* error);

// A tool message to the plug-in that owns the current tool, at a point of the document with
// the event's modifier word. A press (Down) to its release (Up) is one command: one snapshot
// for UndoChanges and one undoable step. Track goes only to a tool that asked for cursor
// tracking. kSPBadParameterError with the reason when no tool is current, a drag or release
// comes without a press, or a press comes during one.
enum class HostToolEvent { Select, Deselect, Reselect, Track, Down, Drag, Up, EditOptions };
SPErr host_tool_event(Host* host, HostToolEvent event, double x, double y, uint16_t modifiers,
                      std::string* error);

// The modifier bits of a tool event's word, as the product reads them.
constexpr uint16_t kHostCapsLockModifier = 0x0001;
constexpr uint16_t kHostMetaModifier = 0x0008;
constexpr uint16_t kHostControlModifier = 0x0080;
constexpr uint16_t kHostShiftModifier = 0x0200;
constexpr uint16_t kHostAltModifier = 0x0800;

// The id of the cursor resource a plug-in last set on the document window, 0 while none is.
int host_cursor(Host* host);

struct HostNotifier {
    std::string name, type, plugin;
    bool active = true;
};
std::vector<HostNotifier> host_notifiers(Host* host);

// ---- Panels ---------------------------------------------------------------------------------
// Clicks the button whose window id is button on the panel whose identifier is panel_id, as
// the user would, shown or not; like a menu command it is one undoable step. False with the
// reason when there is no such panel or button.
bool host_click_panel_button(Host* host, const std::string& panel_id, int button,
                             std::string* error);

// ---- Suite registry -------------------------------------------------------------------------
// The host's SP Basic Suite, as a message carries it: tests acquire suites through it directly.
const SPBasicSuite* host_basic_suite(Host* host);
int host_suite_version(Host* host, const std::string& name);   // 0: not served
void host_withhold_suite(Host* host, const std::string& name); // every version refused
// Serves the suite only at version (e.g. one below what the plug-in asks for).
void host_offer_suite_version(Host* host, const std::string& name, int version);
// Adds a suite of the test's own (e.g. an "ADM Basic Suite" a plug-in must overwrite).
void host_add_suite(Host* host, const std::string& name, int version, const void* table);
int host_suite_acquisitions(Host* host, const std::string& name); // outstanding
// Every table the registry holds, for the check that no served slot is null.
struct HostSuiteTable {
    std::string name;
    int version;
    const void* table;
    size_t size; // bytes
};
std::vector<HostSuiteTable> host_suite_tables(Host* host);

// ---- Call log and failure injection ---------------------------------------------------------
struct HostCall {
    long position; // the failure-injection position; 0 for calls not counted
    std::string suite, function;
    SPErr result;
    bool injected;
    std::string detail; // acquisitions and releases: "AI User Suite 16, served 17"
};
// False when some line of the call log could not be written (a full disk, say).
bool host_call_log_complete(Host* host);
void host_record_calls(Host* host, bool on); // keep calls in memory for host_calls
std::vector<HostCall> host_calls(Host* host);
void host_clear_calls(Host* host);
// Calls are counted from the first menu command to the end of the run, shutdown included.
// The nth counted call (1-based) fails with code without running. function, when not empty,
// ("ErrorAlert" or "AI User Suite.ErrorAlert") counts only calls of that function instead.
// SP Basic's AcquireSuite and ReleaseSuite are logged but never counted; IsEqual, a string
// comparison, is neither logged nor counted.
void host_fail_call(Host* host, long n, SPErr code, const std::string& function = "");
void host_start_counting(Host* host); // otherwise counting starts at the first menu command
long host_counted_calls(Host* host);

// ---- Alerts, dialogs, processes, memory -----------------------------------------------------
struct HostAlert {
    bool error; // ErrorAlert, else MessageAlert
    std::string text;
};
std::vector<HostAlert> host_alerts(Host* host);
void host_clear_alerts(Host* host);

// Modal dialogs over the main window are answered with a Return key press (Ok) or an Escape
// key press (Cancel) once shown. A dialog still open 5 s later is asked to close and counts
// as a script failure.
enum class HostDialogAnswer { None, Ok, Cancel };
void host_set_dialog_script(Host* host, HostDialogAnswer answer);
// Queues a click on the item of that id (the widget named "qm-item-<id>") in the modal dialog
// shown then; queued clicks go first, one at a time, before the standing answer. An item that
// is missing, hidden or disabled closes its dialog and counts as a script failure.
void host_queue_dialog_press(Host* host, int item_id);
size_t host_dialog_presses_left(Host* host);
int host_dialogs_answered(Host* host);
int host_dialog_failures(Host* host);
void* host_main_window(Host* host); // GtkWidget*, null without GUI
// A plug-in's modeless windows (palettes) by title: whether one is shown, and a click on its
// item of that id as the user's click arrives, handled before it returns. An item that is
// missing, hidden or disabled is not pressed: false, and error says why.
bool host_window_shown(Host* host, const std::string& title);
bool host_press_window_item(Host* host, const std::string& title, int item_id, std::string* error);

// The host's file dialogs answer path (empty: as if the user cancelled), in order; with no
// answer queued they cancel.
void host_queue_file_dialog_answer(Host* host, const std::string& path);

// While recording, programs the plug-ins start are recorded instead of run.
struct HostStartedProcess {
    std::string program;
    std::vector<std::string> args;
};
void host_record_process_starts(Host* host, bool on);
std::vector<HostStartedProcess> host_started_processes(Host* host);

size_t host_live_blocks(Host* host);  // host memory blocks not yet freed
size_t host_live_strings(Host* host); // Unicode strings handed out and not yet disposed
// What GetAppFreeMemory (AI Runtime Suite) reports instead of the system's available memory;
// a negative value reports the system's again.
void host_set_free_memory(Host* host, int64_t bytes);

// ---- Pictures -------------------------------------------------------------------------------
// Reads a picture file into raster pixels, or answers false with the reason. Embedding placed
// art (AI Placed Suite MakePlacedObjectNative) reads the linked file through it; qmhost sets
// the PNG reader of its file library. Without a reader, embedding answers
// kPlacedFileUnreadableErr.
using HostPictureReader = bool (*)(const std::string& path, qmdoc::RasterInfo* info,
                                   std::vector<uint8_t>* pixels, std::string* error);
void host_set_picture_reader(Host* host, HostPictureReader reader);

// ---- Progress and the cancel key ------------------------------------------------------------
// The host's progress display, as plug-ins (AI User Suite) and the host's own long operations
// set it.
struct HostProgress {
    bool open = false;
    std::string text;
    long current = 0, max = 0; // max 0 or less: no count shown
};
// Called with the display each time it changes (opened, updated, closed).
using HostProgressDisplay = void (*)(const HostProgress& progress, void* context);
void host_set_progress_display(Host* host, HostProgressDisplay display, void* context);
HostProgress host_progress(Host* host);
// The nth poll of the cancel key (AI User Suite Cancel), counted from the host's creation,
// answers true; every other poll false. 0: none does.
void host_set_cancel_at(Host* host, long n);
long host_cancel_polls(Host* host);

// ---- Preferences ----------------------------------------------------------------------------
// "PREFIX.KEY=VALUE": VALUE as JSON when it reads as a JSON number, true/false or a quoted
// string, else the text as it is. Returns false with the reason for a malformed assignment.
bool host_set_pref(Host* host, const std::string& assignment, std::string* error);
std::string host_prefs_json(Host* host); // the whole store
