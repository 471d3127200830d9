// The news list dialog and the program's user interface on wxWidgets.
#pragma once

#include "news_types.h"
#include "single_instance.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <string>
#include <vector>

class wxListCtrl;
class wxListEvent;
class wxControl;
class wxStaticText;
class wxMouseEvent;
class wxCloseEvent;
class wxKeyEvent;
class wxCommandEvent;
class wxTimerEvent;

// Control ids, as other parts of the program and its tests know them.
enum NewsDialogId {
    kIdNewsList = 1003,
    kIdDetailsLabel = 1006,
    kIdDetails = 1007,
    kIdUrlLabel = 1008,
    kIdDescriptionBox = 1010,
    kIdUrl = 1011,
};

struct NewsWxContext {
    NamedMutex* mutex = nullptr; // answered while the dialog runs; may be null
};

// Message boxes and the list dialog; `context` must outlive the table.
NewsUi MakeWxNewsUi(NewsWxContext& context);

class CVEZivideDaveDlg : public wxDialog {
  public:
    CVEZivideDaveDlg(NewsAppData& app, NamedMutex* mutex);

  private:
    void BuildControls();
    void FillList();
    long SelectedRow() const;
    void UpdateDescription();
    void OpenUrl(const std::string& url);
    void StoreMarks();
    // Every way of closing: the marks go into the items, then the dialog ends.
    void EndWithMarks();

    void OnListChanged(wxListEvent& event);
    void OnListActivated(wxListEvent& event);
    void OnUrlClicked(wxMouseEvent& event);
    void OnCloseButton(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnRaiseTimer(wxTimerEvent& event);

    NewsAppData& app_;
    NamedMutex* mutex_;
    std::vector<size_t> rows_;
    wxListCtrl* list_ = nullptr;
    wxStaticText* details_ = nullptr;
    wxControl* url_ = nullptr;
    wxTimer raise_timer_;
};

// Runs steps of a start that need the toolkit: the single-instance rule under
// `instance_name`, then the run. wxWidgets must be started. Returns the exit status.
int RunHeraldix(const std::string& instance_name, const std::vector<std::string>& args);
