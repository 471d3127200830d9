// Alerts the plug-ins show through the host. They are recorded for tests; in batch use they
// print as "alert: TEXT" on standard error, otherwise they are modal message boxes over the
// main window.
#include "HostInternal.h"

#include <gtk/gtk.h>

void ShowAlert(Host& host, bool error, const std::string& text) {
    host.alerts.push_back({error, text});
    if (host.config.batch || !host.gui) {
        // Texts from language files end their lines in CR LF; the terminal wants LF alone.
        std::string printed;
        for (size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
                printed.push_back(text[i]);
        std::fprintf(stderr, "alert: %s\n", printed.c_str());
        return;
    }
    GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(host.main_window), GTK_DIALOG_MODAL,
                                            error ? GTK_MESSAGE_ERROR : GTK_MESSAGE_INFO,
                                            GTK_BUTTONS_OK, "%s", text.c_str());
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
}

std::vector<HostAlert> host_alerts(Host* host) {
    return host->alerts;
}
void host_clear_alerts(Host* host) {
    host->alerts.clear();
}
