#include "save_file_dialog.h"

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <string>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include "code_page.h"
#include "save_file_queue.h"

namespace {

bool Fail(int code, int* error) {
    if (error != nullptr) *error = code;
    return false;
}

bool HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

// The dialog adds the default extension to a name typed without one.
std::wstring WithDefaultExtension(std::wstring name, const wchar_t* extension) {
    size_t slash = name.rfind(L'/');
    size_t start = slash == std::wstring::npos ? 0 : slash + 1;
    if (extension != nullptr && *extension != L'\0' && name.find(L'.', start) == std::wstring::npos)
        name += L'.' + std::wstring(extension);
    return name;
}

bool DecodeAnswer(const std::string& answer, std::wstring* name) {
    if (answer.find('\0') != std::string::npos) return false; // would end the name early
    std::wstring wide(answer.size() + 1, L'\0');
    int count = NarrowToWide(answer.c_str(), -1, wide.data(), int(wide.size()));
    if (count == 0) return false;
    wide.resize(size_t(count - 1));
    *name = std::move(wide);
    return true;
}

// Kept above its owner: the owner's toolkit window when it has one, else the native window.
void OwnBy(wxFileDialog& dialog, void* owner) {
    GtkWidget* widget = dialog.GetHandle();
    if (owner == nullptr || widget == nullptr) return;
    gpointer data = nullptr;
    gdk_window_get_user_data(static_cast<GdkWindow*>(owner), &data);
    if (data != nullptr && GTK_IS_WIDGET(data)) {
        GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(data));
        if (GTK_IS_WINDOW(top)) {
            gtk_window_set_transient_for(GTK_WINDOW(widget), GTK_WINDOW(top));
            return;
        }
    }
    gtk_widget_realize(widget);
    if (GdkWindow* window = gtk_widget_get_window(widget))
        gdk_window_set_transient_for(window, static_cast<GdkWindow*>(owner));
}

// The toolkit's dialog; false on Cancel.
bool AskUser(const SaveFileDialog& request, std::wstring* name) {
    wxFileName initial(wxString(request.file));
    wxString pattern = request.filterPattern != nullptr && *request.filterPattern != L'\0'
                           ? wxString(request.filterPattern)
                           : wxString("*");
    wxString filter = request.filterName != nullptr ? wxString(request.filterName) : pattern;
    long style = wxFD_SAVE | (request.overwritePrompt ? wxFD_OVERWRITE_PROMPT : 0);
    wxFileDialog dialog(nullptr, request.title != nullptr ? wxString(request.title) : wxString(),
                        initial.GetPath(), initial.GetFullName(), filter + "|" + pattern, style);
    OwnBy(dialog, request.owner);
    if (dialog.ShowModal() != wxID_OK) return false;
    *name = dialog.GetPath().ToStdWstring();
    return true;
}

} // namespace

bool ShowSaveFileDialog(SaveFileDialog& dialog, int* error) {
    if (error != nullptr) *error = 0;
    if (dialog.file == nullptr || dialog.fileCapacity == 0) return Fail(EINVAL, error);
    std::wstring name;
    std::string answer;
    switch (TakeSaveFileAnswer(&answer)) {
    case QueuedAnswer::Taken:
        if (answer.empty()) return false;
        if (!DecodeAnswer(answer, &name)) return Fail(EILSEQ, error);
        break;
    case QueuedAnswer::Empty:
        return false;
    case QueuedAnswer::Unreadable:
        return Fail(EIO, error);
    case QueuedAnswer::NoQueue:
        if (!HasDisplay() || wxTheApp == nullptr || !AskUser(dialog, &name)) return false;
        break;
    }
    name = WithDefaultExtension(name, dialog.defaultExtension);
    if (name.size() >= dialog.fileCapacity) return Fail(ENOBUFS, error);
    std::wmemcpy(dialog.file, name.c_str(), name.size() + 1);
    return true;
}
