// A test picture as a document holds it once opened from a PNG file, for the benchmarks that
// run the trace against the host in their own process.
#pragma once

#include <memory>

#include "DocumentModel.h"
#include "bench_bitmaps.h"

// One RGB raster art, one pixel a point, its top-left corner at the origin.
std::unique_ptr<qmdoc::Document> PictureDocument(const Picture& picture);
