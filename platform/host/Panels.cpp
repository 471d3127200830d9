// Host panels (AI Panel Suite): floating utility windows over the main window, hidden until a
// plug-in shows them.
#include "ServedCall.h"
#include "window_widgets.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace {

// Checks the handle against g_host's panels.
_AIPanel* Known(AIPanelRef panel) {
    return FindOwned(g_host->panels, panel);
}

// A panel always gets a record owned by the host. The GTK window exists only when the host runs
// with a GUI; without one, the panel keeps only its shown flag. Any failure adds nothing and
// leaves *out untouched.
AIErr Create(SPPluginRef self, AIUnicodeStringRef id, AIUnicodeStringRef title, ASInt32,
             const AISize* minimum, AIBoolean resizable, void*, void* user_data, AIPanelRef* out) {
    SPPlugin* plugin = FindPlugin(*g_host, self);
    if (!plugin) return kSPPluginNotFoundError;
    if (!UnicodeText(id) || !UnicodeText(title) || !out) return kSPBadParameterError;
    auto panel = std::make_unique<_AIPanel>(
        _AIPanel{plugin, *UnicodeText(id), *UnicodeText(title), nullptr, user_data});
    if (g_host->gui) {
        GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(window), ToUtf8(panel->title).c_str());
        gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_UTILITY);
        // The window is kept over the main window as a utility window, and it stays hidden because
        // nothing here shows it.
        gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(g_host->main_window));
        gtk_window_set_resizable(GTK_WINDOW(window), resizable != 0);
        if (minimum) gtk_widget_set_size_request(window, int(minimum->width), int(minimum->height));
        // Closing the panel hides it; the plug-in destroys it.
        g_signal_connect(window, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
        // Realized without being shown, so GetPlatformWindow can hand out a native window before
        // the first Show.
        gtk_widget_realize(window);
        panel->window = window;
    }
    *out = panel.get();
    g_host->panels.push_back(std::move(panel));
    return kSPNoError;
}

AIErr Destroy(AIPanelRef panel) {
    if (!Known(panel)) return kSPBadParameterError;
    // The widget goes first, then the record; the handle must not be used after this.
    if (panel->window) gtk_widget_destroy(GTK_WIDGET(panel->window));
    std::erase_if(g_host->panels, [&](auto& p) { return p.get() == panel; });
    return kSPNoError;
}

AIErr Show(AIPanelRef panel, AIBoolean show) {
    if (!Known(panel)) return kSPBadParameterError;
    if (panel->window) gtk_widget_set_visible(GTK_WIDGET(panel->window), show != 0);
    panel->shown = show != 0;
    return kSPNoError;
}

// With a window, the answer comes from GTK, so a panel the user closed, which is only hidden,
// reads as not shown even though closing does not update the shown flag.
AIErr IsShown(AIPanelRef panel, AIBoolean* shown) {
    if (!Known(panel) || !shown) return kSPBadParameterError;
    *shown = panel->window ? gtk_widget_get_visible(GTK_WIDGET(panel->window)) : panel->shown;
    return kSPNoError;
}

AIErr GetPlatformWindow(AIPanelRef panel, AIPanelPlatformWindow* window) {
    if (!Known(panel) || !window) return kSPBadParameterError;
    // A panel with no window, as when there is no GUI, has no native window to give.
    if (!panel->window) return kCantHappenErr;
    *window = gtk_widget_get_window(GTK_WIDGET(panel->window));
    return kSPNoError;
}

AIErr GetUserData(AIPanelRef panel, void** user_data) {
    if (!Known(panel) || !user_data) return kSPBadParameterError;
    *user_data = panel->user_data;
    return kSPNoError;
}

AIPanelSuite suite;

} // namespace

bool host_click_panel_button(Host* host, const std::string& panel_id, int button,
                             std::string* error) {
    std::u32string id;
    _AIPanel* found = nullptr;
    // The id is compared as decoded text; with several panels of one id, the last added is used,
    // and a panel without a window counts as absent. error must not be null.
    if (FromUtf8(panel_id, &id))
        for (auto& panel : host->panels)
            if (panel->id == id) found = panel.get();
    if (!found || !found->window) {
        *error = "there is no panel \"" + panel_id + "\"";
        return false;
    }
    // The click runs as one command, so whatever its handler changes becomes one undo step;
    // pending work runs afterwards unless a plug-in is in the middle of a message.
    BeginCommand(*host);
    bool clicked = ClickWindowButton(found->window, button);
    EndCommand(*host);
    if (host->delivering.empty()) RunPending(*host);
    if (!clicked) *error = "the panel \"" + panel_id + "\" has no button " + std::to_string(button);
    return clicked;
}

void RegisterPanelSuite(Host& host) {
    QM_SERVE(kAIPanelSuite, suite, Create, Create);
    QM_SERVE(kAIPanelSuite, suite, Destroy, Destroy);
    QM_SERVE(kAIPanelSuite, suite, Show, Show);
    QM_SERVE(kAIPanelSuite, suite, IsShown, IsShown);
    QM_SERVE(kAIPanelSuite, suite, GetPlatformWindow, GetPlatformWindow);
    QM_SERVE(kAIPanelSuite, suite, GetUserData, GetUserData);
    ServeSuite(host, kAIPanelSuite, {3, 3, 4, 4}, {Layout(suite)});
}
