// The order of a run, after the single-instance check: read the arguments, load the stored
// marks, fetch the current items, merge, then show the list dialog or a message.
#pragma once

#include "news_settings.h"
#include "news_types.h"

#include <cstdint>
#include <string>
#include <vector>

// Copies each stored mark to the first current item with the same release date and title;
// in notify mode a ticked item is also hidden.
void MergeStoredMarks(NewsAppData& app);

// Returns 0 when the run went its whole way (dialog or message shown), else the code of
// the step that ended it.
int32_t RunNews(const std::vector<std::string>& args, NewsAppData& app,
                const NewsSettings& settings, const NewsUi& ui);
