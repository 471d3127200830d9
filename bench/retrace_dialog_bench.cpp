// The trace dialog's re-trace after a threshold change as the user makes it, on pictures of 1, 4
// and 16 megapixels: the plug-in loaded and started by the host as qmhost does it, its dialog
// opened on the picture, and the easy tab's threshold slider moved a page with the keyboard. The
// change runs whole before the slider's signal returns (capture, binarising and outlines, the
// line arts, the fitting, the progress bar's updates and both preview redraws); the time also
// takes in the repaints the toolkit then owes. Each change is checked to have captured the
// picture again, and the captures a change made are counted: the slider notifies once for the
// page and once for the change, and each notification traces the picture again. Times are the
// median of the changes. Target: at most 1 s at 16 megapixels.
//   retrace_dialog_bench [--sizes 1,4,16] [--pictures regions,photo] [--changes N]
// Needs a display (scripts/bench starts Xvfb when there is none). The photo is read from
// $QM_BENCH_PHOTO (a binary PGM; scripts/bench makes one).
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Host.h"
#include "picture_document.h"
#include "retrace_pictures.h"
#include "widget_search.h"

namespace {

constexpr int kEasyThresholdItem = 61;
constexpr int kCancelItem = 19;

// The changes, made from the main loop once the dialog has been quiet for a moment.
struct Changes {
    Host* host = nullptr;
    int count = 0;
    std::vector<double> ms;
    int untraced = 0;      // changes after which the host was not asked to rasterise
    int most_captures = 0; // the most captures one change made (each a whole re-trace)
    std::string problem;
    gint64 quietSince = 0;
    bool done = false;

    static gboolean Tick(gpointer data) {
        auto* self = static_cast<Changes*>(data);
        GtkWidget* dialog = ShownModalWindow();
        const gint64 now = g_get_monotonic_time();
        if (dialog == nullptr || gtk_events_pending() || self->quietSince == 0) {
            self->quietSince = now;
            return G_SOURCE_CONTINUE;
        }
        if (now - self->quietSince < 300 * 1000) return G_SOURCE_CONTINUE;
        self->Run(dialog);
        self->done = true;
        GtkWidget* cancel = FindNamedWidget(dialog, "qm-item-" + std::to_string(kCancelItem));
        if (cancel != nullptr) gtk_button_clicked(GTK_BUTTON(cancel));
        return G_SOURCE_REMOVE;
    }

    void Run(GtkWidget* dialog) {
        GtkWidget* item = FindNamedWidget(dialog, "qm-item-" + std::to_string(kEasyThresholdItem));
        GtkWidget* range =
            item ? FindWidget(item, [](GtkWidget* w) { return GTK_IS_RANGE(w); }) : nullptr;
        if (range == nullptr) {
            problem = "the easy tab's threshold slider was not found";
            return;
        }
        gtk_widget_grab_focus(range);
        for (int i = 0; i < count; ++i) {
            host_clear_calls(host);
            host_record_calls(host, true);
            const gint64 start = g_get_monotonic_time();
            g_signal_emit_by_name(range, "move-slider",
                                  i % 2 ? GTK_SCROLL_PAGE_BACKWARD : GTK_SCROLL_PAGE_FORWARD);
            while (gtk_events_pending()) gtk_main_iteration();
            ms.push_back((g_get_monotonic_time() - start) / 1000.0);
            int captures = 0;
            for (const HostCall& call : host_calls(host)) captures += call.function == "Rasterize";
            host_record_calls(host, false);
            untraced += captures == 0;
            most_captures = std::max(most_captures, captures);
        }
    }
};

// The median time of the changes on one picture, or a negative number with the reason printed.
double Measure(const Picture& picture, int count) {
    HostConfig config;
    std::string error;
    Host* host = host_create(config, &error);
    if (host == nullptr) {
        std::printf("  no host: %s\n", error.c_str());
        return -1;
    }
    Changes changes;
    changes.host = host;
    changes.count = count;
    double median = -1;
    if (host_load_plugin(host, QM_TRACE_PLUGIN_FILE, &error) < 0 || host_startup(host) != 0 ||
        host_application_started(host) != 0 ||
        host_open_document(host, "picture.png", PictureDocument(picture)) != 0 ||
        !host_select_all(host)) {
        std::printf("  the plug-in did not start on the picture: %s\n", error.c_str());
    } else {
        const guint source = g_timeout_add(20, Changes::Tick, &changes);
        host_menu_command(host, "Quillmarch Trace", &error);
        if (!changes.done) g_source_remove(source);
        for (const HostAlert& alert : host_alerts(host))
            std::printf("  alert: %s\n", alert.text.c_str());
        if (!changes.problem.empty()) {
            std::printf("  %s\n", changes.problem.c_str());
        } else if (changes.ms.empty()) {
            std::printf("  the dialog did not open\n");
        } else if (changes.untraced > 0) {
            std::printf("  %d of %d changes traced nothing\n", changes.untraced, count);
        } else {
            std::sort(changes.ms.begin(), changes.ms.end());
            median = changes.ms[changes.ms.size() / 2];
            std::printf(" %d captures a change,", changes.most_captures);
        }
        host_shutdown(host);
    }
    host_destroy(host);
    return median;
}

} // namespace

int main(int argc, char** argv) {
    RetraceOptions options;
    options.runs = 5;
    if (!ParseRetraceOptions(argc, argv, "--changes", &options)) {
        std::fprintf(stderr, "usage: retrace_dialog_bench [--sizes 1,4,16] [--pictures "
                             "regions,photo] [--changes N]\n");
        return 2;
    }
    std::printf("Threshold changes in the trace dialog (the easy slider moved a page), median of "
                "%d, ms.\n",
                options.runs);
    bool met = true, judged = false;
    ForEachRetracePicture(options, [&](const std::string& name, int mp, const Picture& picture) {
        std::printf("%-8s %5.1f MP:", name.c_str(), picture.width * double(picture.height) / 1e6);
        std::fflush(stdout);
        const double ms = Measure(picture, options.runs);
        if (ms < 0) return;
        std::printf(" %8.1f\n", ms);
        if (mp == 16) {
            judged = true;
            met = met && ms <= 1000;
        }
    });
    std::printf("\nre-trace in the dialog: target (at most 1 s at 16 megapixels) %s\n",
                !judged ? "not judged (no 16-megapixel picture)" : met ? "met" : "NOT MET");
    return 0;
}
