// Small helpers shared by the news program's tests.
#pragma once

#include "news_types.h"

#include <string>
#include <vector>

// A fresh temporary folder, removed with everything in it when the object goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// A user interface that records the messages and the dialog runs instead of showing them.
struct RecordingUi {
    std::vector<std::string> messages;
    std::vector<std::vector<InfoItem>> dialogs; // the current items of each dialog run
    // Marks to set, by item index, when the dialog "closes"; the file is then saved.
    std::vector<int> tick_on_close;
    NewsUi Table();
};

// A field encrypted with the shipped key and IV, as the service sends it.
std::string EncryptedField(const std::string& text);
// A getSoftwareResponse envelope with items 1..count: title "Item N", details "Details N",
// URL "http://news.test/N", released on 2019-04-0N.
std::string NumberedItemsAnswer(int count);
