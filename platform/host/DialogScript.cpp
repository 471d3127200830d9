// The dialog script: answers modal dialogs without a user. Working at GTK level only, it
// watches for a shown modal window and acts on it as a user would: queued item presses first,
// one at a time (a click on the widget the dialog layer named "qm-item-<id>"), then one Return
// (ok) or Escape (cancel) key press. A dialog that is still open five seconds after the last
// action, or that nothing in the script is left for, is asked to close like the window manager
// would, and counts as a failure of the script.
#include "HostInternal.h"
#include "SyntheticInput.h"
#include "widget_search.h"

#include <gtk/gtk.h>

#include <string>

namespace {

constexpr guint kPollMs = 50;
constexpr gint64 kSettleUs = 150 * 1000; // let the dialog finish showing (or handling) and focus
constexpr gint64 kGiveUpUs = 5 * 1000 * 1000;

struct ScriptState {
    gint64 seen_at = 0;
    gint64 acted_at = 0; // the last press or key, else when it was seen
    bool key_sent = false;
    bool close_asked = false;
};

bool IsScriptedDialog(Host& host, GtkWidget* window) {
    if (window == host.main_window) return false;
    return gtk_window_get_modal(GTK_WINDOW(window)) && gtk_widget_get_mapped(window);
}

ScriptState* StateOf(GtkWidget* window) {
    return static_cast<ScriptState*>(g_object_get_data(G_OBJECT(window), "qm-script"));
}

// Presses the item a user could press; else says why not.
bool PressItem(GtkWidget* window, int id, std::string* why) {
    GtkWidget* item = FindNamedWidget(window, "qm-item-" + std::to_string(id));
    if (!item)
        *why = "has no item " + std::to_string(id);
    else if (!gtk_widget_is_visible(item))
        *why = "shows no item " + std::to_string(id);
    else if (!gtk_widget_is_sensitive(item))
        *why = "has item " + std::to_string(id) + " disabled";
    else if (GTK_IS_BUTTON(item))
        gtk_button_clicked(GTK_BUTTON(item)); // buttons take a click on their own input window
    else
        SendSyntheticClick(item, gtk_widget_get_allocated_width(item) / 2.0,
                           gtk_widget_get_allocated_height(item) / 2.0);
    return why->empty();
}

void GiveUp(Host& host, GtkWidget* window, ScriptState& state, const std::string& reason) {
    state.close_asked = true;
    ++host.dialog_failures;
    std::fprintf(stderr, "qmhost: %s; closing it\n", reason.c_str());
    gtk_window_close(GTK_WINDOW(window));
}

void Act(Host& host, GtkWidget* window, ScriptState& state, gint64 now) {
    if (state.close_asked || now - state.acted_at < kSettleUs) return;
    const bool first = state.acted_at == state.seen_at;
    if (!host.dialog_presses.empty()) {
        const int id = host.dialog_presses.front();
        host.dialog_presses.pop_front();
        state.acted_at = now;
        if (first) ++host.dialogs_answered;
        std::string why;
        if (!PressItem(window, id, &why)) GiveUp(host, window, state, "the dialog " + why);
    } else if (host.dialog_answer != HostDialogAnswer::None && !state.key_sent) {
        state.key_sent = true;
        state.acted_at = now;
        if (first) ++host.dialogs_answered;
        const guint key =
            host.dialog_answer == HostDialogAnswer::Ok ? GDK_KEY_Return : GDK_KEY_Escape;
        SendSyntheticKey(gtk_widget_get_window(window), key);
    } else if (now - state.acted_at > kGiveUpUs) {
        GiveUp(host, window, state,
               first ? "a dialog came up with nothing left in the dialog script"
                     : "a dialog did not end on its scripted answer");
    }
}

gboolean Poll(gpointer data) {
    Host& host = *static_cast<Host*>(data);
    gint64 now = g_get_monotonic_time();
    GList* windows = gtk_window_list_toplevels();
    for (GList* it = windows; it; it = it->next)
        g_object_ref(it->data);
    // The script acts on the newest modal dialog only: one shown over another is the one a
    // user could reach, and the one below waits for it.
    GtkWidget* newest = nullptr;
    for (GList* it = windows; it; it = it->next) {
        GtkWidget* window = GTK_WIDGET(it->data);
        if (!IsScriptedDialog(host, window)) continue;
        ScriptState* state = StateOf(window);
        if (!state) {
            state = new ScriptState{now, now};
            g_object_set_data_full(G_OBJECT(window), "qm-script", state,
                                   [](gpointer p) { delete static_cast<ScriptState*>(p); });
        }
        if (!newest || state->seen_at >= StateOf(newest)->seen_at) newest = window;
    }
    if (newest) Act(host, newest, *StateOf(newest), now);
    g_list_free_full(windows, g_object_unref);
    return G_SOURCE_CONTINUE;
}

bool ScriptHasWork(const Host& host) {
    return host.dialog_answer != HostDialogAnswer::None || !host.dialog_presses.empty();
}

} // namespace

void StartDialogScript(Host& host) {
    if (!host.gui || host.dialog_timer || !ScriptHasWork(host)) return;
    // Below every other source, the toolkit's idle work included: a dialog acts on what it
    // was shown with (the focus it moves once shown) before the script presses anything, however
    // late a busy machine lets it run.
    host.dialog_timer = g_timeout_add_full(G_PRIORITY_LOW + 10, kPollMs, Poll, &host, nullptr);
}

void StopDialogScript(Host& host) {
    if (host.dialog_timer) g_source_remove(host.dialog_timer);
    host.dialog_timer = 0;
}

void host_set_dialog_script(Host* host, HostDialogAnswer answer) {
    StopDialogScript(*host);
    host->dialog_answer = answer;
    StartDialogScript(*host);
}

void host_queue_dialog_press(Host* host, int item_id) {
    host->dialog_presses.push_back(item_id);
    StartDialogScript(*host);
}

size_t host_dialog_presses_left(Host* host) {
    return host->dialog_presses.size();
}

int host_dialogs_answered(Host* host) {
    return host->dialogs_answered;
}
int host_dialog_failures(Host* host) {
    return host->dialog_failures;
}

namespace {

// The shown top-level window of that title, other than the main window.
GtkWidget* ShownWindow(Host& host, const std::string& title) {
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* it = windows; it != nullptr && found == nullptr; it = it->next) {
        GtkWidget* window = GTK_WIDGET(it->data);
        const char* text = gtk_window_get_title(GTK_WINDOW(window));
        if (window != host.main_window && text != nullptr && title == text &&
            gtk_widget_get_visible(window))
            found = window;
    }
    g_list_free(windows);
    return found;
}

} // namespace

bool host_window_shown(Host* host, const std::string& title) {
    return host->gui && ShownWindow(*host, title) != nullptr;
}

bool host_press_window_item(Host* host, const std::string& title, int item_id, std::string* error) {
    error->clear();
    GtkWidget* window = host->gui ? ShownWindow(*host, title) : nullptr;
    if (window == nullptr) {
        *error = "no window \"" + title + "\" is shown";
        return false;
    }
    std::string why;
    if (!PressItem(window, item_id, &why)) {
        *error = "the window " + why;
        return false;
    }
    host_run_pending(host);
    return true;
}
