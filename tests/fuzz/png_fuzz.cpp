// Fuzz target for the PNG reader: any bytes are either refused with one line, or read into one
// raster whose pixels fill it and survive a trip through SVG unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DocumentFiles.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "png fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto doc = qmio::ReadPng({reinterpret_cast<const char*>(data), size}, &error);
    if (!doc) {
        Check(!error.empty() && error.find('\n') == std::string::npos, "a refusal of one line");
        return 0;
    }
    const qmdoc::Art* raster = qmdoc::GetArt(
        *doc, qmdoc::FirstChild(*doc, qmdoc::FirstArtOfLayer(*doc, qmdoc::NthLayer(*doc, 0))));
    Check(raster && raster->type == qmdoc::ArtType::Raster, "one raster");
    const qmdoc::RasterInfo& info = raster->raster_info;
    Check(info.width > 0 && info.height > 0 &&
              raster->pixels->size() == size_t(info.height) * size_t(info.byte_width),
          "pixels that fill the raster");
    std::string svg = qmio::WriteSvg(*doc);
    auto again = qmio::ReadSvg(svg, "", &error);
    Check(bool(again), "the raster reads back from SVG");
    const qmdoc::Art* back = qmdoc::GetArt(
        *again,
        qmdoc::FirstChild(*again, qmdoc::FirstArtOfLayer(*again, qmdoc::NthLayer(*again, 0))));
    Check(back && *back->pixels == *raster->pixels, "the same pixels");
    return 0;
}
