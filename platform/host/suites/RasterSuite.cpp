// The AI Raster Suite over the pixels of the document's raster art.
//
// The document keeps a raster in image space: pixel (column c, row r) covers [c, c + 1] x
// [r, r + 1], y downwards. Plug-ins address it in raster space, y upwards: the same pixel
// covers [c, c + 1] x [-r - 1, -r]. The suite's matrix is the document's after that flip.
#include "ServedCall.h"
#include "suites/ArtOfType.h"
#include "suites/RasterRecords.h"
#include "suites/Suites.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

AIErr GetRasterInfo(AIArtHandle raster, AIRasterRecord* info) {
    AIErr error;
    const qmdoc::Art* found = ReadArtOfType(raster, qmdoc::ArtType::Raster, &error);
    if (!found) return error;
    if (!info) return kSPBadParameterError;
    const qmdoc::RasterInfo& r = found->raster_info;
    *info = {
        0, {0, 0, r.width, r.height}, r.byte_width, r.color_space, r.bits_per_pixel, r.color_space};
    return kSPNoError;
}

AIErr SetRasterInfo(AIArtHandle raster, const AIRasterRecord* info) {
    AIErr error;
    qmdoc::Art* found = FindArtOfType(raster, qmdoc::ArtType::Raster, &error);
    if (!found) return error;
    if (!info) return kSPBadParameterError;
    int64_t width = int64_t(info->bounds.right) - info->bounds.left;
    int64_t height = int64_t(info->bounds.bottom) - info->bounds.top;
    int channels = RasterChannels(info->colorSpace);
    bool ok = channels > 0 && info->bitsPerPixel == 8 * channels && width >= 0 && height >= 0 &&
              width <= INT32_MAX && height <= INT32_MAX && info->byteWidth >= width * channels &&
              height * info->byteWidth <= INT32_MAX;
    if (!ok) return kSPBadParameterError;
    auto pixels = std::make_shared<std::vector<uint8_t>>(size_t(height * info->byteWidth));
    found->raster_info = {int32_t(width), int32_t(height), info->colorSpace, info->bitsPerPixel,
                          info->byteWidth};
    found->pixels = std::move(pixels);
    return kSPNoError;
}

// Raster space to image space, and back: its own inverse.
qmdoc::Matrix Flipped(const qmdoc::Matrix& m) {
    return {m.a, m.b, -m.c, -m.d, m.tx, m.ty};
}

AIErr GetRasterMatrix(AIArtHandle raster, AIRealMatrix* matrix) {
    AIErr error;
    const qmdoc::Art* found = ReadArtOfType(raster, qmdoc::ArtType::Raster, &error);
    if (!found) return error;
    if (!matrix) return kSPBadParameterError;
    qmdoc::Matrix m = Flipped(found->matrix);
    *matrix = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    return kSPNoError;
}

AIErr SetRasterMatrix(AIArtHandle raster, const AIRealMatrix* matrix) {
    AIErr error;
    qmdoc::Art* found = FindArtOfType(raster, qmdoc::ArtType::Raster, &error);
    if (!found) return error;
    if (!matrix) return kSPBadParameterError;
    qmdoc::Matrix given{matrix->a, matrix->b, matrix->c, matrix->d, matrix->tx, matrix->ty};
    found->matrix = Flipped(given);
    return kSPNoError;
}

// ---- Tiles ----------------------------------------------------------------------------------

int64_t Rows(const AISlice& s) {
    return int64_t(s.bottom) - s.top;
}
int64_t Columns(const AISlice& s) {
    return int64_t(s.right) - s.left;
}
int64_t Planes(const AISlice& s) {
    return int64_t(s.back) - s.front;
}

bool Inside(const AISlice& s, int64_t rows, int64_t columns, int64_t planes) {
    return s.top >= 0 && s.left >= 0 && s.front >= 0 && Rows(s) >= 0 && Columns(s) >= 0 &&
           Planes(s) >= 0 && s.bottom <= rows && s.right <= columns && s.back <= planes;
}

// Where each byte of a copy lies in the raster and in the tile; checked before any byte moves.
struct TileCopy {
    const AISlice& art;
    const AITile& tile;
    const AISlice& work;
    const qmdoc::RasterInfo& info;

    bool Valid(const std::vector<uint8_t>& pixels) const {
        const AISlice& b = tile.bounds;
        int channels = RasterChannels(info.color_space);
        bool sizes =
            Rows(art) == Rows(work) && Columns(art) == Columns(work) && Planes(art) == Planes(work);
        bool in_tile = work.top >= b.top && work.bottom <= b.bottom && work.left >= b.left &&
                       work.right <= b.right && work.front >= 0 && work.back <= 32;
        bool layout = tile.data && tile.rowBytes >= 0 && tile.colBytes >= 0 && tile.planeBytes >= 0;
        return PixelsFit(info, pixels) && sizes && in_tile && layout &&
               Inside(art, info.height, info.width, channels) && Interleave();
    }
    bool Interleave() const {
        for (int k = work.front; k < work.back; ++k)
            if (tile.channelInterleave[k] < 0) return false;
        return true;
    }
    // Calls move(raster byte index, tile bytes, count) for runs of bytes that lie in a row on
    // both sides: a whole row of pixels when the tile holds them packed as the raster does,
    // else one byte at a time. A pixel's plane offsets in the tile are worked out once.
    template <class Move> void ForEachRun(Move move) const {
        const int64_t channels = RasterChannels(info.color_space);
        const int64_t rows = Rows(art), columns = Columns(art), planes = Planes(art);
        const int64_t step = tile.planeBytes ? tile.planeBytes : 1;
        int64_t plane_offset[32] = {};
        bool packed = planes == channels && tile.colBytes == channels;
        for (int64_t p = 0; p < planes; ++p) {
            plane_offset[p] = tile.channelInterleave[work.front + p] * step;
            packed = packed && plane_offset[p] == p;
        }
        for (int64_t r = 0; r < rows; ++r) {
            const size_t raster_row = size_t((art.top + r) * info.byte_width +
                                             art.left * channels + art.front);
            uint8_t* tile_row = static_cast<uint8_t*>(tile.data) +
                                (work.top + r - tile.bounds.top) * int64_t(tile.rowBytes) +
                                (work.left - tile.bounds.left) * int64_t(tile.colBytes);
            if (packed) {
                move(raster_row, tile_row, size_t(columns * channels));
                continue;
            }
            for (int64_t c = 0; c < columns; ++c)
                for (int64_t p = 0; p < planes; ++p)
                    move(raster_row + size_t(c * channels + p),
                         tile_row + c * int64_t(tile.colBytes) + plane_offset[p], size_t(1));
        }
    }
};

AIErr GetRasterTile(AIArtHandle raster, const AISlice* artSlice, AITile* tile,
                    const AISlice* workSlice) {
    AIErr error;
    const qmdoc::Art* found = ReadArtOfType(raster, qmdoc::ArtType::Raster, &error);
    if (!found) return error;
    if (!artSlice || !tile || !workSlice || !found->pixels) return kSPBadParameterError;
    TileCopy copy{*artSlice, *tile, *workSlice, found->raster_info};
    if (!copy.Valid(*found->pixels)) return kSPBadParameterError;
    const uint8_t* pixels = found->pixels->data();
    copy.ForEachRun([&](size_t i, uint8_t* bytes, size_t n) { std::memcpy(bytes, pixels + i, n); });
    return kSPNoError;
}

// The pixels may be shared with undo snapshots: the raster gets a changed copy.
AIErr SetRasterTile(AIArtHandle raster, const AISlice* artSlice, AITile* tile,
                    const AISlice* workSlice) {
    AIErr error;
    qmdoc::Art* found = FindArtOfType(raster, qmdoc::ArtType::Raster, &error);
    if (!found) return error;
    if (!artSlice || !tile || !workSlice || !found->pixels) return kSPBadParameterError;
    TileCopy copy{*artSlice, *tile, *workSlice, found->raster_info};
    if (!copy.Valid(*found->pixels)) return kSPBadParameterError;
    auto pixels = std::make_shared<std::vector<uint8_t>>(*found->pixels);
    copy.ForEachRun(
        [&](size_t i, const uint8_t* bytes, size_t n) { std::memcpy(pixels->data() + i, bytes, n); });
    found->pixels = std::move(pixels);
    return kSPNoError;
}

AIRasterSuite suite;

} // namespace

void RegisterRasterSuite(Host& host) {
    QM_SERVE(kAIRasterSuite, suite, GetRasterInfo, GetRasterInfo);
    QM_SERVE(kAIRasterSuite, suite, SetRasterInfo, SetRasterInfo);
    QM_SERVE(kAIRasterSuite, suite, GetRasterMatrix, GetRasterMatrix);
    QM_SERVE(kAIRasterSuite, suite, SetRasterMatrix, SetRasterMatrix);
    QM_SERVE(kAIRasterSuite, suite, GetRasterTile, GetRasterTile);
    QM_SERVE(kAIRasterSuite, suite, SetRasterTile, SetRasterTile);
    ServeSuite(host, kAIRasterSuite, {10, 10, 10, 10}, {Layout(suite)});
}
