// The program's texts in English and Japanese, chosen from the user's locale.
#pragma once

#include <string>

enum class NewsLanguage { English, Japanese };

enum NewsMessageId {
    kMsgDialogTitle = 129,
    kMsgColumnCheck = 130,
    kMsgColumnDate = 131,
    kMsgColumnTopics = 132,
    kMsgBadParameter = 133,
    kMsgOpenFailed = 134,
    kMsgNoInformation = 136,
    kMsgCommunicationError = 137,
};

// Japanese for a locale name starting with "ja", English otherwise.
NewsLanguage NewsLanguageOf(const std::string& locale_name);
// From LC_ALL, LC_MESSAGES and LANG, the first one set.
NewsLanguage UserNewsLanguage();

// The text of a message id (UTF-8); empty for an unknown id.
std::string NewsMessage(int id, NewsLanguage language);
