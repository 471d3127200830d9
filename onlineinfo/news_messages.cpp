/*
 * Picks the program's texts by message id from a fixed table, in the language taken from the
 * user's locale variables.
 */
#include "news_messages.h"

#include <cstdlib>

namespace {

struct MessageRow {
    int id;
    const char* english;
    const char* japanese;
};

const MessageRow kMessages[] = {
    {kMsgDialogTitle, "QuillmarchTools Online Information",
     "QuillmarchToolsオンライン・インフォメーション"},
    {kMsgColumnCheck, "Check", "確認済"},
    {kMsgColumnDate, "Release Date", "公開日"},
    {kMsgColumnTopics, "Topics", "タイトル"},
    {kMsgBadParameter, "Error in the parameter.", "パラメータに誤りがあります。"},
    {kMsgOpenFailed, "Opening file failed.", "ファイルオープンに失敗しました。"},
    {kMsgNoInformation, "No information about QuillmarchTools.",
     "現在QuillmarchToolsに関する情報はありません。"},
    {kMsgCommunicationError, "A communication error occurred. Check the network connection.",
     "通信エラーが発生しました。ネットワーク接続を確認してください。"},
};

} // namespace

NewsLanguage NewsLanguageOf(const std::string& locale_name) {
    // A prefix test: "ja_JP.UTF-8" gives Japanese, "en_US" or "C" English.
    return locale_name.rfind("ja", 0) == 0 ? NewsLanguage::Japanese : NewsLanguage::English;
}

NewsLanguage UserNewsLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // A variable that is set but empty is skipped, so an empty LC_ALL falls through to
        // LC_MESSAGES.
        if (value && *value) return NewsLanguageOf(value);
    }
    return NewsLanguage::English;
}

std::string NewsMessage(int id, NewsLanguage language) {
    for (const MessageRow& row : kMessages)
        if (row.id == id) return language == NewsLanguage::Japanese ? row.japanese : row.english;
    // Unknown ids give an empty text rather than a failure.
    return "";
}
