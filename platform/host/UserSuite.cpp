// The AI User Suite: alerts, the host's file dialogs and the host's locale. The file dialogs
// answer from the queue of scripted answers (qmhost and tests); with none queued they cancel.
#include "ServedCall.h"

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
    if (answers.empty()) return kCanceledErr;
    std::string answer = answers.front();
    answers.erase(answers.begin());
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

AIUserSuite suite;

} // namespace

void RegisterUserSuite(Host& host) {
    QM_SERVE(kAIUserSuite, suite, ErrorAlert, ErrorAlert);
    QM_SERVE(kAIUserSuite, suite, MessageAlert, MessageAlert);
    QM_SERVE(kAIUserSuite, suite, GetFileDialog, GetFileDialog);
    QM_SERVE(kAIUserSuite, suite, GetDirectoryDialog, GetDirectoryDialog);
    QM_SERVE(kAIUserSuite, suite, PutFileDialog, PutFileDialog);
    QM_SERVE(kAIUserSuite, suite, GetLocaleCode, GetLocaleCode);
    ServeSuite(host, kAIUserSuite, {14, 15, 16, 17}, {Layout(suite)});
}

void host_queue_file_dialog_answer(Host* host, const std::string& path) {
    host->file_dialog_answers.push_back(path);
}
