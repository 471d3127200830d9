/*
 * Runs the news list dialog on wxWidgets and starts a run under a single-instance rule.
 * RunHeraldix takes the named mutex, or asks the running owner to raise its window and ends; it
 * then hands RunNews a NewsUi table whose callbacks show message boxes and run the dialog. The
 * dialog shows only the items not hidden, keeps the marks in its list's check boxes until it
 * closes, and then writes them back into app.current, which RunWxListDialog saves. While it is
 * open, a 200 ms timer answers raise requests from later starts by comparing their title with its
 * own.
 */
#include "news_dialog.h"

#include "info_file.h"
#include "news_messages.h"
#include "news_run.h"
#include "news_settings.h"
#include "news_url.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
// After the native static text, whose declaration it would otherwise suppress.
#include <wx/generic/stattextg.h>

#include <cerrno>

namespace {

// Texts and places of the dialog that differ by language, in dialog units.
struct DialogLayout {
    const char* close;
    const char* description;
    const char* details;
    const char* url;
    // Only these three places move between languages; every other control has the same place in
    // both layouts.
    int box_height;
    wxRect details_label;
    wxRect url_text;
};

const DialogLayout kEnglishLayout = {"Close",
                                     "Description:",
                                     "Details:",
                                     "URL:",
                                     51,
                                     wxRect(11, 141, 35, 8),
                                     wxRect(51, 157, 317, 12)};
const DialogLayout kJapaneseLayout = {
    "閉じる", "概要：", "内容：", "URL：", 49, wxRect(19, 141, 27, 8), wxRect(51, 155, 317, 12)};

// The program keeps its texts in UTF-8 std::string; these two convert at the toolkit boundary in
// both directions.
wxString Wx(const std::string& utf8) {
    return wxString::FromUTF8(utf8.c_str());
}
std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

// Ignores the context: the message box has no parent, as no dialog need exist when RunNews reports
// a failure.
void ShowWxMessage(void*, const std::string& text) {
    wxMessageBox(Wx(text), "Heraldix", wxOK);
}

// Answers each pending request with false, so requests left from before the dialog existed are not
// answered by a window that was not there when they came.
bool NoWindowYet(void*, const std::string&) {
    return false;
}

// Called by RunNews through the NewsUi table, so the context is the NewsWxContext given to
// MakeWxNewsUi.
void RunWxListDialog(void* context, NewsAppData& app) {
    auto* ctx = static_cast<NewsWxContext*>(context);
    // Requests that came while no dialog existed find no window.
    if (ctx->mutex) AnswerRaiseRequests(*ctx->mutex, NoWindowYet, nullptr);
    {
        // The dialog lives in its own scope and is destroyed before the save; the marks it stored
        // in app.current on closing stay behind.
        CVEZivideDaveDlg dialog(app, ctx->mutex);
        dialog.ShowModal();
    }
    // Saves after every close, whatever way it came; a failed save shows its own message, so the
    // code is not used here.
    SaveInfoFile(app, MakeWxNewsUi(*ctx));
}

// Called for each raise request while the dialog runs: true only when the requested title equals
// the dialog's title, which is then brought to the front.
bool RaiseIfTitled(void* context, const std::string& title) {
    auto* dialog = static_cast<wxDialog*>(context);
    if (Utf8(dialog->GetTitle()) != title) return false;
    dialog->Raise();
    return true;
}

} // namespace

// The table keeps a pointer to the context, which RunWxListDialog casts back, so the context must
// outlive every call through it.
NewsUi MakeWxNewsUi(NewsWxContext& context) {
    return NewsUi{kNewsUiVersion, &context, ShowWxMessage, RunWxListDialog};
}

// rows_ maps list rows to indexes in app_.current, keeping only items with hidden 0: hidden values
// {0, 1, 0} give rows_ {0, 2}, so list row 1 shows item 2.
CVEZivideDaveDlg::CVEZivideDaveDlg(NewsAppData& app, NamedMutex* mutex)
    : app_(app), mutex_(mutex), raise_timer_(this) {
    for (size_t i = 0; i < app_.current.size(); ++i)
        if (app_.current[i].hidden == 0) rows_.push_back(i);
    NewsLanguage language = UserNewsLanguage();
    Create(nullptr, wxID_ANY, Wx(NewsMessage(kMsgDialogTitle, language)), wxDefaultPosition,
           wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    SetIcon(wxArtProvider::GetIcon(wxART_INFORMATION, wxART_FRAME_ICON));
    // The controls must exist before FillList and UpdateDescription use list_, details_ and url_.
    BuildControls();
    FillList();
    UpdateDescription();
    Bind(wxEVT_CLOSE_WINDOW, &CVEZivideDaveDlg::OnCloseWindow, this);
    Bind(wxEVT_CHAR_HOOK, &CVEZivideDaveDlg::OnCharHook, this);
    Bind(wxEVT_BUTTON, &CVEZivideDaveDlg::OnCloseButton, this, wxID_CANCEL);
    Bind(wxEVT_TIMER, &CVEZivideDaveDlg::OnRaiseTimer, this);
    // The timer runs only when this run owns the mutex; without one no later start can find this
    // window.
    if (mutex_) raise_timer_.Start(200);
}

void CVEZivideDaveDlg::BuildControls() {
    const DialogLayout& l =
        UserNewsLanguage() == NewsLanguage::Japanese ? kJapaneseLayout : kEnglishLayout;
    auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    // Sizes and places are given in dialog units, which follow the dialog font, and converted to
    // pixels here.
    SetClientSize(size(379, 205));

    // wxID_CANCEL ties this button to OnCloseButton, bound in the constructor; as default button
    // it also owns Enter.
    auto* close = new wxButton(this, wxID_CANCEL, Wx(l.close), at(318, 182), size(50, 14));
    close->SetDefault();
    new wxStaticBox(this, kIdDescriptionBox, Wx(l.description), at(7, 126),
                    size(361, l.box_height));
    new wxStaticText(this, kIdDetailsLabel, Wx(l.details), at(l.details_label.x, l.details_label.y),
                     size(l.details_label.width, l.details_label.height), wxALIGN_RIGHT);
    new wxStaticText(this, kIdUrlLabel, Wx(l.url), at(19, 157), size(27, 8), wxALIGN_RIGHT);
    details_ = new wxStaticText(this, kIdDetails, "", at(51, 141), size(317, 8),
                                wxALIGN_LEFT | wxST_NO_AUTORESIZE);
    list_ = new wxListCtrl(this, kIdNewsList, at(7, 7), size(361, 111),
                           wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_SORT_HEADER);
    // A generic control: it receives the clicks and draws in its own colour.
    auto* url = new wxGenericStaticText(this, kIdUrl, "", at(l.url_text.x, l.url_text.y),
                                        size(l.url_text.width, l.url_text.height),
                                        wxALIGN_LEFT | wxST_NO_AUTORESIZE);
    // Underlined font of pixel height 16, blue text and a hand cursor make the URL look like a
    // link.
    url->SetFont(
        wxFont(wxSize(0, 16), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, true));
    url->SetForegroundColour(wxColour(0, 0, 255));
    url->SetCursor(wxCursor(wxCURSOR_HAND));
    url->Bind(wxEVT_LEFT_UP, &CVEZivideDaveDlg::OnUrlClicked, this);
    url_ = url;

    list_->Bind(wxEVT_LIST_ITEM_SELECTED, &CVEZivideDaveDlg::OnListChanged, this);
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, &CVEZivideDaveDlg::OnListChanged, this);
    list_->Bind(wxEVT_LIST_ITEM_CHECKED, &CVEZivideDaveDlg::OnListChanged, this);
    list_->Bind(wxEVT_LIST_ITEM_UNCHECKED, &CVEZivideDaveDlg::OnListChanged, this);
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CVEZivideDaveDlg::OnListActivated, this);
}

void CVEZivideDaveDlg::FillList() {
    NewsLanguage language = UserNewsLanguage();
    // Column 0 carries only the check box; its item text stays empty.
    list_->EnableCheckBoxes(true);
    list_->InsertColumn(0, Wx(NewsMessage(kMsgColumnCheck, language)), wxLIST_FORMAT_LEFT, 80);
    list_->InsertColumn(1, Wx(NewsMessage(kMsgColumnDate, language)), wxLIST_FORMAT_LEFT, 100);
    list_->InsertColumn(2, Wx(NewsMessage(kMsgColumnTopics, language)), wxLIST_FORMAT_LEFT, 420);
    // The topics column takes what the first two columns (80 + 100 = 180) leave of the list's
    // width.
    list_->SetColumnWidth(2, list_->GetClientSize().GetWidth() - 180);
    for (size_t row = 0; row < rows_.size(); ++row) {
        const InfoItem& item = app_.current[rows_[row]];
        // List row equals index in rows_; StoreMarks and the handlers rely on this, which holds
        // because the list is never sorted.
        long at = list_->InsertItem(static_cast<long>(row), "");
        list_->CheckItem(at, item.confirmed != 0);
        list_->SetItem(at, 1, Wx(item.release_date));
        list_->SetItem(at, 2, Wx(item.title));
    }
}

long CVEZivideDaveDlg::SelectedRow() const {
    // -1 when no row is selected; single selection means at most one match.
    return list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void CVEZivideDaveDlg::UpdateDescription() {
    long row = SelectedRow();
    std::string details, url;
    // With nothing selected both texts are cleared.
    if (row >= 0 && static_cast<size_t>(row) < rows_.size()) {
        details = app_.current[rows_[row]].details;
        url = app_.current[rows_[row]].url;
    }
    details_->SetLabelText(Wx(details));
    url_->SetLabelText(Wx(url)); // shown as it is: "&" in a URL is no mnemonic
    // Repaints at once, so the new texts show before further events are handled.
    Update();
}

void CVEZivideDaveDlg::OpenUrl(const std::string& url) {
    int err = OpenNewsUrl(url);
    // A nonzero result shows its failure text modal to this dialog.
    if (err != 0) wxMessageBox(Wx(NewsUrlFailureText(err)), "Heraldix", wxOK, this);
}

// Only shown items are written; hidden items keep the confirmed value they had.
void CVEZivideDaveDlg::StoreMarks() {
    for (size_t row = 0; row < rows_.size(); ++row)
        app_.current[rows_[row]].confirmed = list_->IsItemChecked(static_cast<long>(row)) ? 1 : 0;
}

// Bound to selection and check changes alike; Skip lets the list's own handling go on.
void CVEZivideDaveDlg::OnListChanged(wxListEvent& event) {
    UpdateDescription();
    event.Skip();
}

void CVEZivideDaveDlg::OnListActivated(wxListEvent& event) {
    // A double click on the check box only ticks it.
    wxPoint at = list_->ScreenToClient(wxGetMousePosition());
    long row = SelectedRow();
    // The mouse position is taken in list client coordinates; an activation within the first 15
    // pixels opens nothing.
    if (at.x > 15 && row >= 0 && static_cast<size_t>(row) < rows_.size())
        OpenUrl(app_.current[rows_[row]].url);
    event.Skip();
}

// Opens whatever the URL label holds, so it follows the current selection.
void CVEZivideDaveDlg::OnUrlClicked(wxMouseEvent& event) {
    OpenUrl(Utf8(url_->GetLabelText()));
    event.Skip();
}

// Marks are stored before EndModal so that RunWxListDialog saves them; stopping the timer ends
// raise answers once the dialog is closing.
void CVEZivideDaveDlg::EndWithMarks() {
    StoreMarks();
    raise_timer_.Stop();
    EndModal(wxID_CANCEL);
}

void CVEZivideDaveDlg::OnCloseButton(wxCommandEvent&) {
    EndWithMarks();
}

// The close is never vetoed: the modal loop ends like the Close button, with the marks stored.
void CVEZivideDaveDlg::OnCloseWindow(wxCloseEvent&) {
    EndWithMarks();
}

void CVEZivideDaveDlg::OnCharHook(wxKeyEvent& event) {
    // Enter belongs to the default button, Close, before the list can take it as activation.
    int key = event.GetKeyCode();
    // Every other key goes on to normal processing.
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER) {
        event.Skip();
        return;
    }
    EndWithMarks();
}

void CVEZivideDaveDlg::OnRaiseTimer(wxTimerEvent&) {
    if (mutex_) AnswerRaiseRequests(*mutex_, RaiseIfTitled, this);
}

int RunHeraldix(const std::string& instance_name, const std::vector<std::string>& args) {
    NamedMutex mutex;
    int rc = CreateNamedMutex(instance_name, mutex);
    // EEXIST means another instance holds the mutex: its window is asked to come forward, and this
    // start ends with status 0.
    if (rc == EEXIST) {
        RaiseOwnerWindow(instance_name, NewsMessage(kMsgDialogTitle, UserNewsLanguage()), 1000);
        return 0;
    }
    // Without the mutex the program still runs; it only cannot keep others out.
    NewsWxContext context;
    // Any other failure to create the mutex leaves it null, so no raise requests are answered.
    context.mutex = rc == 0 ? &mutex : nullptr;
    NewsAppData app;
    NewsSettings settings = LoadNewsSettings(NewsSettingsPath());
    int32_t err = RunNews(args, app, settings, MakeWxNewsUi(context));
    CloseNamedMutex(mutex);
    // Any nonzero code, including the negative kErrServiceReported, becomes exit status 1.
    return err == 0 ? 0 : 1;
}
