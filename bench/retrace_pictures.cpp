/*
 * Reads the re-trace benchmarks' options and draws each square picture, names in the outer loop
 * and sizes in the inner, handing each to the measuring callback.
 */
#include "retrace_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bench_args.h"

bool ParseRetraceOptions(int argc, char** argv, const std::string& runs_flag,
                         RetraceOptions* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Every flag takes a value, so a flag given last fails the whole parse.
        if (i + 1 >= argc) return false;
        if (a == "--sizes") {
            options->sizes.clear();
            // The list replaces the default sizes; a size atoi cannot read gives 0 and becomes 1
            // megapixel, as a run count does below.
            for (const std::string& s : split_list(argv[++i]))
                options->sizes.push_back(std::max(1, std::atoi(s.c_str())));
        } else if (a == "--pictures") {
            options->pictures = split_list(argv[++i]);
        } else if (a == runs_flag) {
            options->runs = std::max(1, std::atoi(argv[++i]));
        } else {
            return false;
        }
    }
    return true;
}

void ForEachRetracePicture(
    const RetraceOptions& options,
    const std::function<void(const std::string& name, int megapixels, const Picture& picture)>&
        measure) {
    for (const std::string& name : options.pictures) {
        // Any name but "photo" draws the regions.
        const PictureKind kind = name == "photo" ? PictureKind::Photo : PictureKind::Regions;
        for (int mp : options.sizes) {
            // 1 MP gives a side of 1000, 4 MP gives 2000, 16 MP gives 4000 pixels.
            const int side = int(std::lround(1000 * std::sqrt(double(mp))));
            const Picture picture = draw_picture(kind, side, side);
            if (picture.bytes.empty()) {
                std::printf("%-8s (no photo: set QM_BENCH_PHOTO to a binary PGM)\n", name.c_str());
                // Skips this picture's remaining sizes, so the note prints once for the name; the
                // next name still runs.
                break;
            }
            measure(name, mp, picture);
        }
    }
}
