// The message sequence: start-up, notifications, menu commands, About, unload and reload,
// shutdown. Every message goes through DeliverMessage, which fills the common data, keeps the
// globals pointer the plug-in leaves in it, and runs the toolkit's pending work afterwards.
#include "HostInternal.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

// The host's own plug-in is not in host.plugins, so it is matched first; any other ref must be a
// plug-in the host holds, else the result is null.
SPPlugin* FindPlugin(Host& host, SPPluginRef ref) {
    if (ref == &host.self) return &host.self;
    return FindOwned(host.plugins, ref);
}

// Every message starts with SPMessageData, so this writes the common header into whatever message
// is passed; globals come from the value the plug-in left at its previous message.
void FillMessageData(Host& host, SPPlugin& plugin, SPMessageData& data) {
    data.SPCheck = kSPValidSPMessageData;
    data.self = &plugin;
    data.globals = plugin.globals;
    data.basic = const_cast<SPBasicSuite*>(g_basic_suite);
    (void)host;
}

namespace {

SPErr Reload(Host& host, SPPlugin& plugin, std::string* error);

// Sends one message straight to the entry point, without the reload step DeliverMessage adds.
// host.delivering is a stack of the plug-ins currently inside their entry points, and pending
// toolkit work runs only once the outermost call has returned. Example: A's handler sends to B;
// when B returns the stack still holds A, so RunPending waits until A returns.
SPErr CallEntry(Host& host, SPPlugin& plugin, const char* caller, const char* selector,
                void* message) {
    auto* data = static_cast<SPMessageData*>(message);
    FillMessageData(host, plugin, *data);
    host.delivering.push_back(&plugin);
    SPErr result;
    try {
        result = plugin.entry(caller, selector, message);
    } catch (...) {
        // Nothing may cross the entry point; a plug-in that lets an exception out has failed.
        std::fprintf(stderr, "qmhost: %s let an exception out of \"%s\"/\"%s\"\n",
                     plugin.name.c_str(), caller, selector);
        result = kCantHappenErr;
    }
    host.delivering.pop_back();
    // The plug-in may replace data->globals during the call; copying it back is what carries its
    // state to the next message, even when the call failed.
    plugin.globals = data->globals;
    if (host.delivering.empty()) RunPending(host);
    return result;
}

SPErr Reload(Host& host, SPPlugin& plugin, std::string* error) {
    // Only an unloaded plug-in is reloaded. Its code is loaded again only when the library is
    // gone, since an SP Access acquisition can keep it loaded across an unload; if loading fails,
    // the plug-in stays unloaded.
    if (!plugin.unloaded) return kSPNoError;
    if (!plugin.library && !LoadPluginCode(plugin, error)) return kCantHappenErr;
    // Cleared before the Reload message, so a message sent to this plug-in while it handles Reload
    // passes through DeliverMessage instead of reloading again.
    plugin.unloaded = false;
    SPAccessMessage message{};
    return CallEntry(host, plugin, kSPAccessCaller, kSPAccessReloadSelector, &message);
}

SPErr Notify(Host& host, const char* type) {
    // Every matching notifier is tried even after a failure; the first nonzero error is the one
    // returned.
    SPErr first = kSPNoError;
    // Notifiers added while notifying wait for the next notification.
    size_t count = host.notifiers.size();
    for (size_t i = 0; i < count; ++i) {
        // Indexed rather than iterated because a notifier added during delivery can grow the
        // vector; the notifier objects themselves stay put on the heap.
        _AINotifier* notifier = host.notifiers[i].get();
        if (!notifier->active || notifier->type != type || !notifier->plugin->started) continue;
        AINotifierMessage message{};
        message.notifier = notifier;
        message.type = type;
        SPErr result =
            DeliverMessage(host, *notifier->plugin, kCallerAINotify, kSelectorAINotify, &message);
        if (result && !first) first = result;
    }
    return first;
}

SPErr SendMenu(Host& host, _AIMenuItem& item, const char* selector) {
    AIMenuMessage message{};
    message.menuItem = &item;
    // The message goes to the plug-in that owns the item; for the host's own items, that is
    // HostEntry.
    return DeliverMessage(host, *item.plugin, kCallerAIMenu, selector, &message);
}

// The host's own plug-in: runs the command of the host's item the menu message names.
SPErr HostEntry(const char* caller, const char* selector, void* message) {
    // Any message other than Go for a menu item is ignored with kSPNoError.
    if (std::strcmp(caller, kCallerAIMenu) != 0 || std::strcmp(selector, kSelectorAIGoMenuItem))
        return kSPNoError;
    auto* item = FindOwned(g_host->menu_items, static_cast<AIMenuMessage*>(message)->menuItem);
    // The named item must exist and belong to the host plug-in; an item with no command succeeds
    // without doing anything.
    if (!item || item->plugin != &g_host->self) return kSPBadParameterError;
    return item->command ? item->command(*g_host) : kSPNoError;
}

SPPlugin* PluginAt(Host* host, int index) {
    if (index < 0 || index >= int(host->plugins.size())) return nullptr;
    return host->plugins[index].get();
}

} // namespace

// The outermost command the host starts is one step the user can take back: it takes the
// snapshot UndoChanges returns to, and failure counting runs from it on. Messages plug-ins
// send each other inside it belong to it. The step stays in the history when it ends, so the
// user's undo can take it back later; the oldest steps go beyond the history's length.
void BeginCommand(Host& host) {
    // Only the outermost call does the work: from depth 0 it becomes 1 and takes a snapshot, while
    // a nested call finds 1, raises it to 2 and returns. Without a document, counting still starts
    // but no snapshot is taken.
    if (host.command_depth++ > 0) return;
    host.counting = true;
    if (!host.document) return;
    // History is capped at kUndoSteps by dropping the oldest snapshot before adding the new one.
    if (host.undo_steps.size() >= kUndoSteps) host.undo_steps.erase(host.undo_steps.begin());
    host.undo_steps.push_back(qmdoc::TakeSnapshot(*host.document));
}

void EndCommand(Host& host) {
    // Only lowers the depth; each BeginCommand needs exactly one EndCommand, or later commands are
    // treated as nested and take no snapshot.
    --host.command_depth;
}

bool host_undo(Host* host, std::string* error) {
    // Undo is refused while a command or tool press is in progress. Each successful call restores
    // the latest snapshot and drops it, so repeated calls walk back one step at a time.
    if (host->command_depth > 0 || host->tool_pressed) {
        if (error) *error = "a command is still running";
        return false;
    }
    if (!host->document || host->undo_steps.empty()) {
        if (error) *error = "there is nothing to undo";
        return false;
    }
    qmdoc::Restore(*host->document, host->undo_steps.back());
    host->undo_steps.pop_back();
    return true;
}

size_t host_undo_steps(Host* host) {
    return host->undo_steps.size();
}

SPErr DeliverMessage(Host& host, SPPlugin& plugin, const char* caller, const char* selector,
                     void* message) {
    std::string error;
    // An unloaded plug-in is reloaded first; if that fails, the message is not sent and the reload
    // error is printed.
    if (plugin.unloaded) {
        SPErr reloaded = Reload(host, plugin, &error);
        if (reloaded) {
            std::fprintf(stderr, "qmhost: %s\n", error.c_str());
            return reloaded;
        }
    }
    if (!plugin.entry) return kCantHappenErr;
    return CallEntry(host, plugin, caller, selector, message);
}

// ---- Plug-ins -------------------------------------------------------------------------------

namespace {

int LoadPlugin(Host* host, const std::string& path, std::string* error, bool* library_only) {
    std::error_code ec;
    // The stored path is absolute and normalized, and the name is the file stem: a file Foo.so is
    // named Foo. On failure nothing is added; on success the result is the new plug-in's index.
    auto absolute = std::filesystem::absolute(path, ec);
    if (ec || !std::filesystem::is_regular_file(absolute, ec)) {
        if (error) *error = path + ": no such plug-in file";
        return -1;
    }
    auto plugin = std::make_unique<SPPlugin>();
    plugin->path = absolute.lexically_normal().string();
    plugin->name = absolute.stem().string();
    if (!LoadPluginCode(*plugin, error, library_only)) return -1;
    host->plugins.push_back(std::move(plugin));
    return int(host->plugins.size()) - 1;
}

} // namespace

int host_load_plugin(Host* host, const std::string& path, std::string* error) {
    return LoadPlugin(host, path, error, nullptr);
}

int host_load_plugins(Host* host, const std::string& folder, std::string* error) {
    std::error_code ec;
    std::vector<std::string> files;
    // Only regular files ending in .so are taken; sorting the paths gives a fixed load order,
    // which host_startup follows and host_shutdown reverses.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".so" && entry.is_regular_file())
            files.push_back(entry.path().string());
    if (ec) {
        if (error) *error = folder + ": cannot read the plug-ins folder: " + ec.message();
        return -1;
    }
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const auto& file : files) {
        bool library_only = false;
        // library_only is set by LoadPluginCode; any other failure stops here with -1, keeping the
        // plug-ins loaded so far.
        if (LoadPlugin(host, file, error, &library_only) >= 0)
            ++loaded;
        else if (!library_only)
            return -1; // a library beside the plug-ins is passed over
    }
    // Cleared because a skipped library may have written a message into it.
    if (error) error->clear();
    return loaded;
}

int host_plugin_count(Host* host) {
    return int(host->plugins.size());
}

SPPluginRef host_plugin(Host* host, int index) {
    return PluginAt(host, index);
}

std::string host_plugin_name(Host* host, int index) {
    SPPlugin* plugin = PluginAt(host, index);
    return plugin ? plugin->name : std::string();
}

void* host_plugin_globals(Host* host, int index) {
    SPPlugin* plugin = PluginAt(host, index);
    return plugin ? plugin->globals : nullptr;
}

bool host_plugin_started(Host* host, int index) {
    SPPlugin* plugin = PluginAt(host, index);
    return plugin && plugin->started;
}

bool host_plugin_loaded(Host* host, int index) {
    SPPlugin* plugin = PluginAt(host, index);
    return plugin && !plugin->unloaded;
}

// ---- Messages -------------------------------------------------------------------------------

// A plug-in whose start-up failed gets no further messages, "Shutdown" included.
SPErr host_startup(Host* host) {
    SPErr first = kSPNoError;
    // Plug-ins already started are skipped, so calling this again after loading more plug-ins
    // sends Startup only to those not yet running.
    for (auto& plugin : host->plugins) {
        if (plugin->started) continue;
        SPInterfaceMessage message{};
        SPErr result = DeliverMessage(*host, *plugin, kSPInterfaceCaller,
                                      kSPInterfaceStartupSelector, &message);
        plugin->started = result == kSPNoError;
        if (result && !first) first = result;
    }
    return first;
}

SPErr host_application_started(Host* host) {
    return Notify(*host, kAIApplicationStartedNotifier);
}

// Marking the host plug-in started lets its items pass the started checks in host_menu_command and
// host_update_menus.
void InitHostPlugin(Host& host) {
    host.self.name = "qmhost";
    host.self.entry = HostEntry;
    host.self.started = true;
}

_AIMenuItem* AddHostMenuItem(Host& host, const std::string& group, const std::string& name,
                             const std::string& text, SPErr (*command)(Host& host)) {
    _AIMenuGroup* found = nullptr;
    // There is no early exit, so with several groups of one name the last one wins.
    for (auto& known : host.menu_groups)
        if (known->name == group) found = known.get();
    std::u32string decoded;
    // An unknown group, an empty name or text that is not valid UTF-8 gives null and adds nothing.
    if (!found || name.empty() || !FromUtf8(text, &decoded)) return nullptr;
    auto item = std::make_unique<_AIMenuItem>();
    item->name = name;
    item->group = found;
    item->text = decoded;
    item->plugin = &host.self;
    item->options = 0;
    item->command = command;
    host.menu_items.push_back(std::move(item));
    return host.menu_items.back().get();
}

SPErr host_open_document(Host* host, const std::string& name) {
    return host_open_document(host, name, qmdoc::NewDocument());
}

// A null document is refused and the open one is kept; otherwise the old document is replaced
// before the opened notification goes out.
SPErr host_open_document(Host* host, const std::string& name,
                         std::unique_ptr<qmdoc::Document> document) {
    if (!document) return kSPBadParameterError;
    host->document = std::move(document);
    host->document_name = name;
    host->undo_steps.clear(); // steps of another document
    return Notify(*host, kAIDocumentOpenedNotifier);
}

qmdoc::Document* host_document(Host* host) {
    return host->document.get();
}

SPErr host_menu_command(Host* host, const std::string& item_name, std::string* error) {
    // Runs the first item with this name inside one command, so a snapshot is taken before the
    // plug-in changes the document.
    for (auto& item : host->menu_items) {
        if (item->name != item_name) continue;
        if (!item->enabled) {
            if (error) *error = "menu item \"" + item_name + "\" is disabled";
            return kSPBadParameterError;
        }
        if (!item->plugin->started) {
            if (error) *error = "menu item \"" + item_name + "\" belongs to a stopped plug-in";
            return kSPBadParameterError;
        }
        BeginCommand(*host);
        SPErr result = SendMenu(*host, *item, kSelectorAIGoMenuItem);
        EndCommand(*host);
        return result;
    }
    if (error) *error = "no menu item \"" + item_name + "\"";
    return kSPBadParameterError;
}

SPErr host_update_menus(Host* host) {
    SPErr first = kSPNoError;
    // The count is fixed first, so items added while updating wait for the next update; only items
    // that ask for updates and belong to started plug-ins get one.
    size_t count = host->menu_items.size();
    for (size_t i = 0; i < count; ++i) {
        _AIMenuItem& item = *host->menu_items[i];
        if (!(item.options & kMenuItemWantsUpdateOption) || !item.plugin->started) continue;
        SPErr result = SendMenu(*host, item, kSelectorAIUpdateMenuItem);
        if (result && !first) first = result;
    }
    return first;
}

SPErr host_about(Host* host, int index) {
    SPPlugin* plugin = PluginAt(host, index);
    if (!plugin || !plugin->started) return kSPBadParameterError;
    SPInterfaceMessage message{};
    return DeliverMessage(*host, *plugin, kSPInterfaceCaller, kSPInterfaceAboutSelector, &message);
}

SPErr host_unload(Host* host, int index) {
    SPPlugin* plugin = PluginAt(host, index);
    if (!plugin) return kSPBadParameterError;
    // A second unload is a no-op; the Unload message goes through CallEntry, so it never triggers
    // a reload.
    if (plugin->unloaded) return kSPNoError;
    SPAccessMessage message{};
    SPErr result = CallEntry(*host, *plugin, kSPAccessCaller, kSPAccessUnloadSelector, &message);
    // An SP Access acquisition keeps the code loaded: the plug-in gets "Reload" all the same.
    if (plugin->accesses == 0) UnloadPluginCode(*plugin);
    // Set even when the Unload message failed, so the next delivery sends Reload first.
    plugin->unloaded = true;
    return result;
}

SPErr host_reload(Host* host, int index) {
    SPPlugin* plugin = PluginAt(host, index);
    if (!plugin) return kSPBadParameterError;
    std::string error;
    SPErr result = Reload(*host, *plugin, &error);
    if (!error.empty()) std::fprintf(stderr, "qmhost: %s\n", error.c_str());
    return result;
}

SPErr host_shutdown(Host* host) {
    SPErr first = kSPNoError;
    EndToolPress(*host);
    // Shutdown runs in reverse load order, and each plug-in is marked stopped whatever it returns.
    for (auto it = host->plugins.rbegin(); it != host->plugins.rend(); ++it) {
        SPPlugin& plugin = **it;
        if (!plugin.started) continue;
        SPInterfaceMessage message{};
        SPErr result = DeliverMessage(*host, plugin, kSPInterfaceCaller,
                                      kSPInterfaceShutdownSelector, &message);
        plugin.started = false;
        if (result && !first) first = result;
    }
    return first;
}

SPErr host_send(Host* host, int index, const char* caller, const char* selector, void* message) {
    SPPlugin* plugin = PluginAt(host, index);
    // message must begin with SPMessageData, since DeliverMessage writes the common header into
    // it.
    if (!plugin || !message) return kSPBadParameterError;
    return DeliverMessage(*host, *plugin, caller, selector, message);
}

void host_run_pending(Host* host) {
    RunPending(*host);
}
