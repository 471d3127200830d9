// Records shared by the stages of the news program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One news item. Texts are UTF-8.
struct InfoItem {
    int32_t confirmed = 0;    // 1 when the user ticked the item
    std::string release_date; // such as 2019-04-01
    std::string title;
    std::string details;
    std::string url;
    int32_t hidden = 0; // not shown in this run; never stored
};

// What one run of the program works on.
struct NewsAppData {
    std::vector<InfoItem> current; // as the service delivered them in this run
    std::vector<InfoItem> stored;  // as read from the data file
    std::string product;           // "-P:"
    std::string version;           // "-V:"
    std::string data_folder;       // "-S:"
    int32_t notify = 0;            // "-N" given
};

// The user-interface services the run needs, as a table so that the run can be driven
// without a display. Version 1.
struct NewsUi {
    int version;
    void* context;
    // Shows a text in a message box with an OK button and waits for it.
    void (*show_message)(void* context, const std::string& text);
    // Runs the list dialog modally; on closing it stores the marks and writes the file.
    void (*run_list_dialog)(void* context, NewsAppData& app);
};
constexpr int kNewsUiVersion = 1;
