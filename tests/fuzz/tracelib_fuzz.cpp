// libFuzzer target for the tracing library: random rasters and paths through every export,
// checking what must hold whatever the input (no pixel marker byte touched, binarised results,
// walked paths on the raster, list readers agreeing).
#include "trace_library.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// The value written into byte 0 of every pixel. No operation may change it, and run_op checks this
// after each step, so any write that strays into that byte is caught.
constexpr unsigned char kMarker = 0x5A;

// Names the broken property on standard error and aborts, which libFuzzer records as a crash for
// the current input.
void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "tracelib fuzz: %s\n", what);
    std::abort();
}

// Cursor over the fuzz bytes. Once they run out, byte() keeps returning 0xFF, so every reader
// still yields a value and nothing reads past size.
struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool done() const { return at >= size; }
    uint8_t byte() { return at < size ? data[at++] : 0xFF; }
    // Builds a T from the next sizeof(T) bytes in host byte order, so any bit pattern can appear,
    // including NaN and infinities for the floating types.
    template <typename T> T raw() {
        T v{};
        unsigned char b[sizeof(T)];
        for (auto& c : b)
            c = byte();
        std::memcpy(&v, b, sizeof(T));
        return v;
    }
    // Mostly small, sometimes anything: edge values come from the raw form.
    int32_t int32() { return byte() & 1 ? int32_t(byte()) - 64 : raw<int32_t>(); }
    // With the flag bit set the value is byte / 8 - 4, steps of 0.125 over [-4, 27.875]; for
    // example, byte 40 gives 1.0.
    float real32() { return byte() & 1 ? float(byte()) / 8 - 4 : raw<float>(); }
    // The small branch gives whole numbers from 0 to 255.
    double real64() { return byte() & 1 ? double(byte()) : raw<double>(); }
};

// Owns four bytes per pixel (the marker, then three channels) and a descriptor that points into
// them. Copying a Raster would leave r pointing at the original's bytes.
struct Raster {
    std::vector<unsigned char> bytes;
    TraceRaster r{};
    // A zero row or column count gives an empty vector; 39 x 39 gives 6084 bytes.
    Raster(Input& in, int rows, int columns) : bytes(size_t(rows) * columns * 4) {
        // One mode is picked for the whole raster, so a raster is entirely two-colour, four-colour
        // or free colour.
        const uint8_t mode = in.byte() % 3;
        for (size_t i = 0; i < bytes.size(); i += 4) {
            bytes[i] = kMarker;
            uint8_t v = in.byte();
            if (mode == 0) { // black and white
                bytes[i + 1] = bytes[i + 2] = bytes[i + 3] = v & 1 ? 0 : 255;
            } else if (mode == 1) { // black, white, green, grey
                static const unsigned char palette[4][3] = {
                    {0, 0, 0}, {255, 255, 255}, {0, 255, 0}, {128, 128, 128}};
                std::memcpy(&bytes[i + 1], palette[v & 3], 3);
            } else {
                // In free mode each pixel takes three input bytes instead of one.
                bytes[i + 1] = v, bytes[i + 2] = in.byte(), bytes[i + 3] = in.byte();
            }
        }
        // Set only after the vector is filled at its final size, so data() stays valid for the
        // Raster's life.
        r = {bytes.data(), rows, columns};
    }
    bool markers_intact() const {
        for (size_t i = 0; i < bytes.size(); i += 4)
            if (bytes[i] != kMarker) return false;
        return true;
    }
    // True when every pixel is pure black or pure white in all three channels. The marker byte is
    // not looked at.
    bool binary() const {
        for (size_t i = 0; i < bytes.size(); i += 4) {
            unsigned char v = bytes[i + 1];
            if ((v != 0 && v != 255) || bytes[i + 2] != v || bytes[i + 3] != v) return false;
        }
        return true;
    }
};

// Paths of 0 to 23 points. About half the points lie on a 0 to 31 grid, and the rest are raw
// doubles that may be NaN or huge. Handles equal their anchor, so every segment is straight.
TracePath random_path(Input& in) {
    TracePath p(in.byte() % 24);
    for (TracePoint& q : p) {
        if (in.byte() & 1) {
            q.x = in.byte() % 32;
            q.y = in.byte() % 32;
        } else {
            q.x = in.raw<double>();
            q.y = in.raw<double>();
        }
        q.in_x = q.out_x = q.x;
        q.in_y = q.out_y = q.y;
    }
    return p;
}

// Cross-checks the count, the whole list and each child against one another. It then requires an
// index one past the end to throw, so an empty list must still throw for index 0.
void check_list_readers() {
    const uint64_t n = GetListCount();
    TracePathList all;
    GetNowPathList(&all);
    check(all.size() == n, "GetNowPathList size");
    for (uint64_t i = 0; i < n; ++i) {
        TracePath one;
        GetListChildData(&one, int32_t(i));
        check(one.size() == size_t(GetListChildCount(int32_t(i))), "child count");
        // memcmp compares bytes, so points holding NaN still count as equal to themselves.
        check(one.empty() ||
                  std::memcmp(one.data(), all[i].data(), one.size() * sizeof(TracePoint)) == 0,
              "child data");
    }
    bool threw = false;
    try {
        GetListChildCount(int32_t(n));
    } catch (const std::out_of_range&) {
        threw = true;
    }
    check(threw, "index past the end must throw");
}

// After OutlineSampling, each path needs at least two points on the raster, with a whole-number x
// and handles equal to the point on the axes checked.
void check_sampled(const Raster& r) {
    TracePathList all;
    GetNowPathList(&all);
    for (const TracePath& p : all) {
        check(p.size() >= 2, "sampled path of fewer than 2 points");
        for (const TracePoint& q : p) {
            check(q.x >= 0 && q.y >= 0 && q.x < r.r.columns && q.y < r.r.rows, "point off raster");
            check(q.x == std::floor(q.x) && q.in_x == q.x && q.out_y == q.y, "not a pixel corner");
        }
    }
}

// Sixteen selectors, with 15 falling to default. The library's path list carries over from op to
// op within one input, so later ops work on what earlier ones left.
void run_op(Input& in, Raster& a, Raster& b) {
    switch (in.byte() % 16) {
    case 0: {
        double t = in.real64();
        Monochrome32(t, &a.r);
        // Only thresholds in [1, 255] must give a binary result; other values, including NaN, are
        // left unchecked.
        if (t >= 1 && t <= 255) check(a.binary(), "Monochrome32 result not binary");
        break;
    }
    case 1: {
        // Small components range from -256 to 1784, so out-of-range colours are exercised too.
        float colour[3] = {in.real32() * 64, in.real32() * 64, in.real32() * 64};
        SelectColorsMono(in.int32(), &a.r, colour);
        check(a.binary(), "SelectColorsMono result not binary");
        break;
    }
    case 2:
        AddMonoRasterData(&a.r, &b.r);
        break;
    case 3:
        DelMonoRasterData(&a.r, &b.r);
        break;
    case 4:
        TurnMonoRasterData(&a.r);
        check(a.binary(), "TurnMonoRasterData result not binary");
        break;
    case 5:
        DilationContractionEffect(&a.r);
        break;
    case 6: {
        std::vector<unsigned char> before = a.bytes;
        // A failed labeling must leave the raster byte for byte as it was.
        if (labeling(&a.r, in.int32(), in.int32()))
            check(a.binary(), "labeling result not binary");
        else
            check(a.bytes == before, "failed labeling changed the raster");
        break;
    }
    case 7:
        OutlineSampling(&a.r);
        check_sampled(a);
        break;
    case 8: {
        uint64_t n = GetListCount();
        EraseNoise(in.int32());
        // EraseNoise may only remove paths, never add them.
        check(GetListCount() <= n, "EraseNoise grew the list");
        break;
    }
    case 9:
        ChangeStraightLine(in.real32());
        break;
    case 10: {
        float angle = in.real32() * 16, ignored = in.real32();
        ChangeCurveLine2(angle, ignored, in.real64());
        break;
    }
    case 11: {
        TracePath p = random_path(in);
        SetListPathData(&p);
        break;
    }
    case 12:
        DeleteAllPath();
        break;
    case 13:
        check_list_readers();
        break;
    case 14: {
        TraceProgress p{};
        // The return value must equal the done count, and done may not pass total.
        check(GetProgressInfo(&p) == p.done && p.done <= p.total, "progress");
        break;
    }
    default: {
        // Impossible descriptors are refused without touching anything.
        TraceRaster bad[] = {{a.bytes.data(), -int32_t(in.byte()) - 1, a.r.columns},
                             {a.bytes.data(), a.r.rows, -1},
                             {nullptr, 1 + in.byte(), 1 + in.byte()}};
        // The three descriptors have negative rows (-1 to -256), negative columns, and null data
        // with a positive size.
        std::vector<unsigned char> before = a.bytes;
        for (TraceRaster& r : bad) {
            Monochrome32(128, &r);
            TurnMonoRasterData(&r);
            check(!DilationContractionEffect(&r) && !labeling(&r, 0, 0), "bad raster accepted");
            // Adding a refused raster into a must leave a unchanged, which the check after the
            // loop confirms.
            AddMonoRasterData(&a.r, &r);
            OutlineSampling(&r);
            // Even when earlier ops left paths, sampling a refused raster must leave the list
            // empty.
            check(GetListCount() == 0, "bad raster sampled");
        }
        check(a.bytes == before, "bad raster changed pixels");
        break;
    }
    }
    // Runs after every op, whichever case was taken.
    check(a.markers_intact() && b.markers_intact(), "byte 0 of a pixel changed");
}

} // namespace

// Sizes run from 0 to 39. Half the time b matches a; otherwise it is sized separately, so the add
// and delete ops also see mismatched rasters.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in{data, size};
    const int rows = in.byte() % 40, columns = in.byte() % 40;
    Raster a(in, rows, columns);
    const bool same = in.byte() & 1;
    Raster b(in, same ? rows : in.byte() % 40, same ? columns : in.byte() % 40);
    // At most 24 ops, stopping early once the input is used up.
    for (int op = 0; op < 24 && !in.done(); ++op)
        run_op(in, a, b);
    check_list_readers();
    // Clears the list so the next input starts from an empty path list.
    DeleteAllPath();
    return 0;
}
