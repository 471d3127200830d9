// Fuzz target for the SVG reader: any bytes are either refused with one line, or read into a
// document whose canonical SVG reads back and writes the same bytes again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DocumentFiles.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "svg fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto doc = qmio::ReadSvg({reinterpret_cast<const char*>(data), size}, "/nonexistent", &error);
    if (!doc) {
        Check(!error.empty() && error.find('\n') == std::string::npos, "a refusal of one line");
        return 0;
    }
    std::string written = qmio::WriteSvg(*doc);
    auto again = qmio::ReadSvg(written, "/nonexistent", &error);
    if (!again) std::fprintf(stderr, "svg fuzz: %s\n", error.c_str());
    Check(bool(again), "our own SVG reads back");
    Check(qmio::WriteSvg(*again) == written, "our own SVG writes the same bytes again");
    return 0;
}
