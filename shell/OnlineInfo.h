// Starting the online-information program (the maker's product news).
#pragma once

#include <cstdint>

// notify non-zero: the quiet check at the first document opening ("-N").
int32_t LaunchOnlineInfo(int32_t notify);
