// OrvaneTraceLibrary: turns a 32-bit raster into closed outline paths.
//
// The library is a shared object with eighteen plain C exports, loaded at run time by the
// auto-trace plug-in. Paths cross the boundary as std::vector, so both sides must be built
// with the same C++ runtime and share its heap.
//
// A trace runs in this order:
//   1. prepare the raster in place (Monochrome32 or SelectColorsMono, AddMonoRasterData,
//      DelMonoRasterData, TurnMonoRasterData, DilationContractionEffect, labeling);
//   2. OutlineSampling fills the process-wide path list, marking walked pixels green;
//   3. optionally DeleteAllPath and SetListPathData to load paths kept from earlier;
//   4. EraseNoise, ChangeStraightLine, ChangeCurveLine2 rewrite the list;
//   5. GetListCount, GetListChildCount, GetListChildData (or GetNowPathList) read it out.
//
// Not thread-safe: one caller at a time. Only GetProgressInfo may be polled from another
// thread while OutlineSampling runs. ChangeStraightLine and ChangeCurveLine2 may work on
// threads of their own while they run; the paths come out the same.
//
// No exception leaves an export but the std::out_of_range documented below. An export that
// runs out of memory reports it as its comment says; the path list is then either unchanged or
// empty, never half rewritten, and the next call works as usual.
#ifndef ORVANE_TRACE_LIBRARY_H
#define ORVANE_TRACE_LIBRARY_H

#include <cstdint>
#include <vector>

// A caller-owned pixel buffer: row-major from the top, 4 bytes a pixel. Byte 0 is never read
// or written; bytes 1, 2, 3 are red, green, blue. Black (0, 0, 0) is ink, white is background,
// green (0, 255, 0) marks pixels the boundary follower has walked. Pixel (x, y) lies at byte
// (x + y * columns) * 4. Sizes are formed in 64 bits; a raster with a negative size, or with
// pixels but no buffer, is refused (left alone; bool exports return false).
struct TraceRaster {
    unsigned char* pixels;
    int32_t rows;
    int32_t columns;
};

// One path point in pixel units, x to the right and y downwards. The in-handle belongs to the
// segment arriving at the anchor, the out-handle to the one leaving it; a corner has both on
// its anchor.
struct TracePoint {
    double x, y;
    double in_x, in_y;
    double out_x, out_y;
};

// A closed path: the last point joins the first, which is not repeated.
using TracePath = std::vector<TracePoint>;
using TracePathList = std::vector<TracePath>;

// Progress of the last or current OutlineSampling. total and done count pixels and saturate
// at INT32_MAX for rasters larger than that.
struct TraceProgress {
    uint8_t stop;
    int32_t total;
    int32_t done;
};

#define TRACE_EXPORT __attribute__((visibility("default")))

extern "C" {

// Raster operations: in place on the caller's raster; the path list is not touched.

// Grey (green 0.587 + red 0.299) + blue 0.114 at or above threshold turns white, else black.
// A threshold outside 1..255 (or NaN) leaves the raster alone.
TRACE_EXPORT void Monochrome32(double threshold, TraceRaster* raster);
// Pixels whose three channels each lie within +/- tolerance of colour (0..255 scale) turn
// black, all others white.
TRACE_EXPORT void SelectColorsMono(int32_t tolerance, TraceRaster* raster, const float colour[3]);
// Target pixels whose source pixel is black turn black. Rasters of different sizes are refused.
TRACE_EXPORT void AddMonoRasterData(TraceRaster* target, const TraceRaster* source);
// Black target pixels turn white; the others take the source pixel's colour. Rasters of
// different sizes are refused.
TRACE_EXPORT void DelMonoRasterData(TraceRaster* target, const TraceRaster* source);
// Black turns white, anything else black.
TRACE_EXPORT void TurnMonoRasterData(TraceRaster* raster);
// Closing then opening over the 8-neighbourhood. False when the scratch copy cannot be
// allocated (the raster is then unchanged) or the raster is refused.
TRACE_EXPORT bool DilationContractionEffect(const TraceRaster* raster);
// Keeps only the 8-connected black region holding pixel (x, y): it stays black, every other
// pixel turns white. False, with the raster unchanged, when (x, y) is outside the raster or
// not black, or when working memory cannot be had.
TRACE_EXPORT bool labeling(const TraceRaster* raster, int32_t x, int32_t y);

// Clears the path list and fills it with one closed corner path per boundary of the black
// regions; walked pixels turn green. Out of memory, the list is left empty, and the pixels
// walked so far stay green.
TRACE_EXPORT void OutlineSampling(const TraceRaster* raster);

// Path operations: rewrite the path list in place. Out of memory, ChangeStraightLine and
// ChangeCurveLine2 empty the list rather than leave it half rewritten.

// Removes, keeping the order of the rest, every path whose open length is below 4 * level.
TRACE_EXPORT void EraseNoise(int32_t level);
// Keeps only the vertices needed to stay within tolerance pixels of each path; a negative
// tolerance counts as 0.
TRACE_EXPORT void ChangeStraightLine(float tolerance);
// Replaces the smooth runs between corners (turns of at least corner_angle degrees) by cubic
// Bezier segments fitted within fit_error (a squared distance). Right after ChangeStraightLine
// the fit is measured against the pixel boundary each path was straightened from (the middle
// of each of its pixel edges); otherwise, and for paths that were no pixel boundary, against
// the run's points and points every few pixels along its edges. A corner takes the fitted
// handles of the runs on either side; a single smooth point between two corners stays a plain
// point; a path with no corner becomes one smooth loop of at least two segments. The second
// value is ignored. Paths of fewer than three points are left as they are.
TRACE_EXPORT void ChangeCurveLine2(float corner_angle, float ignored, double fit_error);

// The path list.

// Empties the list and gives back the memory OutlineSampling and labeling keep between calls.
TRACE_EXPORT void DeleteAllPath();
// Appends a copy of path (which may be empty); out of memory, the list is unchanged.
TRACE_EXPORT void SetListPathData(const TracePath* path);
TRACE_EXPORT uint64_t GetListCount();
// Throws std::out_of_range for an index outside the list (negative included).
TRACE_EXPORT int32_t GetListChildCount(int32_t index);
// Appends the points of path index to out, behind what out already holds; out of memory, out
// is unchanged. Throws std::out_of_range for an index outside the list.
TRACE_EXPORT void GetListChildData(TracePath* out, int32_t index);
// Replaces out's paths by a copy of the whole list; out of memory, out is left empty.
TRACE_EXPORT void GetNowPathList(TracePathList* out);
// Copies the progress record into out and returns done.
TRACE_EXPORT int32_t GetProgressInfo(TraceProgress* out);

} // extern "C"

#endif
