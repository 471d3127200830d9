// The AI User Suite: alerts, the host's file dialogs, the host's locale, its progress display
// and the cancel key. The file dialogs answer from the queue of scripted answers (qmhost and
// tests); with none queued they cancel. The cancel key is scripted too: the poll a test or
// qmhost --cancel-at names answers true.
#include "ServedCall.h"
#include "save_file_queue.h"

#include <cstddef>
#include <new>

static_assert(offsetof(AIUserSuite14, Cancel) == offsetof(AIUserSuite, Cancel));
static_assert(offsetof(AIUserSuite14, UpdateProgress) == offsetof(AIUserSuite, UpdateProgress));
static_assert(offsetof(AIUserSuite14, SetProgressText) + sizeof(void*) ==
              offsetof(AIUserSuite, SetProgressText));
static_assert(sizeof(AIUserSuite14) + sizeof(void*) == sizeof(AIUserSuite));

namespace {

AIErr ErrorAlert(AIUnicodeStringRef text) {
    if (!UnicodeText(text)) return kSPBadParameterError;
    ShowAlert(*g_host, true, ToUtf8(*UnicodeText(text)));
    return kSPNoError;
}

AIErr MessageAlert(AIUnicodeStringRef text) {
    if (!UnicodeText(text)) return kSPBadParameterError;
    ShowAlert(*g_host, false, ToUtf8(*UnicodeText(text)));
    return kSPNoError;
}

AIErr ScriptedPath(AIUnicodeStringRef* path) {
    if (!path) return kSPBadParameterError;
    auto& answers = g_host->file_dialog_answers;
    std::string answer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.erase(answers.begin());
    } else if (TakeSaveFileAnswer(&answer) != QueuedAnswer::Taken) {
        return kCanceledErr; // the queue qmhost shares with the plug-ins' own dialogs
    }
    std::u32string decoded;
    if (answer.empty() || !FromUtf8(answer, &decoded)) return kCanceledErr;
    *path = NewUnicodeString(decoded);
    return kSPNoError;
}

AIErr GetFileDialog(AIUnicodeStringRef, const AIFileDialogFilter*, ASInt32, AIUnicodeStringRef,
                    AIUnicodeStringRef* path) {
    return ScriptedPath(path);
}

AIErr GetDirectoryDialog(AIUnicodeStringRef, AIUnicodeStringRef, AIUnicodeStringRef* path) {
    return ScriptedPath(path);
}

AIErr PutFileDialog(AIUnicodeStringRef, const AIFileDialogFilter*, ASInt32, AIUnicodeStringRef,
                    AIUnicodeStringRef, AIUnicodeStringRef* path) {
    return ScriptedPath(path);
}

AIErr GetLocaleCode(AIUnicodeStringRef* code) {
    std::u32string decoded;
    if (!code || !FromUtf8(g_host->config.locale, &decoded)) return kSPBadParameterError;
    *code = NewUnicodeString(decoded);
    return kSPNoError;
}

AIBoolean Cancel() {
    return PollCancelKey(*g_host);
}

void UpdateProgress(ASInt32 current, ASInt32 max) {
    HostProgress progress = g_host->progress;
    progress.current = current, progress.max = max;
    ShowProgress(*g_host, progress);
}

AIErr Reserved15() {
    return kSPUnimplementedError;
}

// The text and close slots are the ones the suite's two layouts place differently, so they are
// logged (never counted) to show which slot a plug-in reached; UpdateProgress stays plain.
void LogProgressSlot(const char* slot) {
    try {
        LogCall(*g_host, kAIUserSuite, slot, 0, kSPNoError, false);
    } catch (const std::bad_alloc&) {
        // the slot returns nothing: a line the log could not take is passed over
    }
}

void SetProgressText(AIUnicodeStringRef text) {
    LogProgressSlot("SetProgressText");
    HostProgress progress = g_host->progress;
    const std::u32string* known = UnicodeText(text);
    progress.text = known ? ToUtf8(*known) : "";
    ShowProgress(*g_host, progress);
}

void CloseProgressDisplay() {
    LogProgressSlot("CloseProgress");
    CloseProgress(*g_host);
}

AIUserSuite suite;
AIUserSuite14 suite14;

template <class Table> void Serve(Table& table) {
    QM_SERVE(kAIUserSuite, table, ErrorAlert, ErrorAlert);
    QM_SERVE(kAIUserSuite, table, MessageAlert, MessageAlert);
    QM_SERVE(kAIUserSuite, table, GetFileDialog, GetFileDialog);
    QM_SERVE(kAIUserSuite, table, GetDirectoryDialog, GetDirectoryDialog);
    QM_SERVE(kAIUserSuite, table, PutFileDialog, PutFileDialog);
    QM_SERVE(kAIUserSuite, table, GetLocaleCode, GetLocaleCode);
    QM_SERVE_PURE(table, Cancel, Cancel);
    QM_SERVE_PURE(table, UpdateProgress, UpdateProgress);
    QM_SERVE_PURE(table, SetProgressText, SetProgressText);
    QM_SERVE_PURE(table, CloseProgress, CloseProgressDisplay);
}

} // namespace

void RegisterUserSuite(Host& host) {
    Serve(suite14);
    Serve(suite);
    QM_SERVE(kAIUserSuite, suite, Reserved15, Reserved15);
    ServeSuite(host, kAIUserSuite, {14, 15, 16, 17}, {Layout(14, suite14), Layout(15, suite)});
}

void ShowProgress(Host& host, HostProgress progress) {
    progress.open = true;
    host.progress = progress;
    if (host.progress_display) host.progress_display(host.progress, host.progress_context);
}

void CloseProgress(Host& host) {
    if (!host.progress.open) return;
    host.progress = {};
    if (host.progress_display) host.progress_display(host.progress, host.progress_context);
}

bool PollCancelKey(Host& host) {
    return ++host.cancel_polls == host.cancel_at;
}

void host_set_progress_display(Host* host, HostProgressDisplay display, void* context) {
    host->progress_display = display;
    host->progress_context = context;
}

HostProgress host_progress(Host* host) {
    return host->progress;
}

void host_set_cancel_at(Host* host, long n) {
    host->cancel_at = n;
}

long host_cancel_polls(Host* host) {
    return host->cancel_polls;
}

void host_queue_file_dialog_answer(Host* host, const std::string& path) {
    host->file_dialog_answers.push_back(path);
}
