// The pictures and options of the re-trace benchmarks: large smooth regions (as a scanned logo
// or sign gives) and the photo, each square at 1, 4 and 16 megapixels.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bench_bitmaps.h"

struct RetraceOptions {
    std::vector<int> sizes = {1, 4, 16}; // megapixels
    std::vector<std::string> pictures = {"regions", "photo"};
    int runs = 3;
};

// Reads --sizes, --pictures and the count of runs given with runs_flag; false for anything else.
bool ParseRetraceOptions(int argc, char** argv, const std::string& runs_flag,
                         RetraceOptions* options);

// Calls measure for each picture of the options in turn, its side 1000 x the square root of its
// megapixels; without a photo to read, says so once and goes on.
void ForEachRetracePicture(
    const RetraceOptions& options,
    const std::function<void(const std::string& name, int megapixels, const Picture& picture)>&
        measure);
