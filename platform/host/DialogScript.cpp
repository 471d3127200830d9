// The dialog script: answers modal dialogs without a user. Working at GTK level only, it
// watches for a shown modal window and sends it one Return (ok) or Escape (cancel) key press,
// as a user's key would arrive. A dialog that is still open five seconds later is asked to
// close like the window manager would, and counts as a failure of the script.
#include "HostInternal.h"
#include "SyntheticKey.h"

#include <gtk/gtk.h>

namespace {

constexpr guint kPollMs = 50;
constexpr gint64 kSettleUs = 150 * 1000; // let the dialog finish showing and take focus
constexpr gint64 kGiveUpUs = 5 * 1000 * 1000;

struct ScriptState {
    gint64 seen_at = 0;
    gint64 answered_at = 0;
    bool close_asked = false;
};

bool IsScriptedDialog(Host& host, GtkWidget* window) {
    if (window == host.main_window) return false;
    return gtk_window_get_modal(GTK_WINDOW(window)) && gtk_widget_get_mapped(window);
}

void Answer(Host& host, GtkWidget* window, gint64 now) {
    auto* state = static_cast<ScriptState*>(g_object_get_data(G_OBJECT(window), "qm-script"));
    if (!state) {
        state = new ScriptState{now};
        g_object_set_data_full(G_OBJECT(window), "qm-script", state,
                               [](gpointer p) { delete static_cast<ScriptState*>(p); });
        return;
    }
    if (!state->answered_at) {
        if (now - state->seen_at < kSettleUs) return;
        state->answered_at = now;
        ++host.dialogs_answered;
        const guint key =
            host.dialog_answer == HostDialogAnswer::Ok ? GDK_KEY_Return : GDK_KEY_Escape;
        SendSyntheticKey(gtk_widget_get_window(window), key);
    } else if (!state->close_asked && now - state->answered_at > kGiveUpUs) {
        state->close_asked = true;
        ++host.dialog_failures;
        std::fprintf(stderr, "qmhost: a dialog did not end on its scripted key; closing it\n");
        gtk_window_close(GTK_WINDOW(window));
    }
}

gboolean Poll(gpointer data) {
    Host& host = *static_cast<Host*>(data);
    gint64 now = g_get_monotonic_time();
    GList* windows = gtk_window_list_toplevels();
    for (GList* it = windows; it; it = it->next)
        g_object_ref(it->data);
    for (GList* it = windows; it; it = it->next) {
        GtkWidget* window = GTK_WIDGET(it->data);
        if (IsScriptedDialog(host, window)) Answer(host, window, now);
    }
    g_list_free_full(windows, g_object_unref);
    return G_SOURCE_CONTINUE;
}

} // namespace

void StartDialogScript(Host& host) {
    if (!host.gui || host.dialog_timer || host.dialog_answer == HostDialogAnswer::None) return;
    host.dialog_timer = g_timeout_add(kPollMs, Poll, &host);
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

int host_dialogs_answered(Host* host) {
    return host->dialogs_answered;
}
int host_dialog_failures(Host* host) {
    return host->dialog_failures;
}
