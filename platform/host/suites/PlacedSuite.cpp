// The AI Placed Suite over the document's placed (linked) art. Embedding reads the linked file
// through the picture reader the host program sets (host_set_picture_reader): the host library
// itself reads no picture formats.
#include "AIPlaced.h"
#include "ServedCall.h"
#include "suites/ArtOfType.h"
#include "suites/RasterRecords.h"
#include "suites/Suites.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The handle must name placed art before the output pointer is checked, so a wrong handle reports
// ReadArtOfType's error even when matrix is null.
AIErr GetPlacedMatrix(AIArtHandle placed, AIRealMatrix* matrix) {
    AIErr error;
    const qmdoc::Art* found = ReadArtOfType(placed, qmdoc::ArtType::Placed, &error);
    if (!found) return error;
    if (!matrix) return kSPBadParameterError;
    const qmdoc::Matrix& m = found->matrix;
    *matrix = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    return kSPNoError;
}

// Stores the matrix as given. Unlike raster art, placed art needs no flip between the suite's and
// the document's matrix.
AIErr SetPlacedMatrix(AIArtHandle placed, const AIRealMatrix* matrix) {
    AIErr error;
    qmdoc::Art* found = FindArtOfType(placed, qmdoc::ArtType::Placed, &error);
    if (!found) return error;
    if (!matrix) return kSPBadParameterError;
    found->matrix = {matrix->a, matrix->b, matrix->c, matrix->d, matrix->tx, matrix->ty};
    return kSPNoError;
}

// The stored UTF-8 path is decoded to code points, and each is written to one wchar_t, followed by
// a zero.
AIErr GetPlacedFileSpecification(AIArtHandle placed, SPPlatformFileSpecification* file) {
    AIErr error;
    const qmdoc::Art* found = ReadArtOfType(placed, qmdoc::ArtType::Placed, &error);
    if (!found) return error;
    if (!file) return kSPBadParameterError;
    std::u32string path;
    if (!FromUtf8(found->file, &path)) return kAIConversionErr;
    // The +1 keeps room for the terminating zero, so the longest accepted path is kSPMaxPathLength
    // - 1 code points.
    if (path.size() + 1 > kSPMaxPathLength) return kSPBufferTooSmallError;
    for (size_t i = 0; i < path.size(); ++i)
        file->path[i] = wchar_t(path[i]);
    file->path[path.size()] = 0;
    return kSPNoError;
}

// The raster takes the placed picture's place: it fills the picture's rectangle, whatever its
// pixel size, and lies directly in front of it before the placed art goes.
AIErr MakePlacedObjectNative(AIArtHandle placed, AIArtHandle* native, AIBoolean) {
    AIErr error;
    const qmdoc::Art* found = ReadArtOfType(placed, qmdoc::ArtType::Placed, &error);
    if (!found) return error;
    if (!native) return kSPBadParameterError;
    qmdoc::RasterInfo info;
    auto pixels = std::make_shared<std::vector<uint8_t>>();
    std::string reason;
    // If no reader is set, the reader fails, its pixels don't match info, or the picture has zero
    // width or height, the placed art is left untouched and kPlacedFileUnreadableErr is returned.
    // The reader's reason is not passed on.
    HostPictureReader reader = g_host->picture_reader;
    if (!reader || !reader(found->file, &info, pixels.get(), &reason) ||
        !PixelsFit(info, *pixels) || info.width == 0 || info.height == 0)
        return kPlacedFileUnreadableErr;

    qmdoc::Document& doc = *CurrentDocument();
    qmdoc::ArtRef raster;
    // The raster is created first, directly above the placed art, so it takes that place in paint
    // order. Only then is the placed art disposed.
    qmdoc::Status status = qmdoc::NewArt(doc, qmdoc::ArtType::Raster, qmdoc::PaintOrder::Above,
                                         ToArt(placed), &raster);
    if (status != qmdoc::Status::Ok) return ToError(status);
    found = qmdoc::GetArt(doc, ToArt(placed)); // the arena may have moved
    qmdoc::Art& made = *qmdoc::EditArt(doc, raster);
    // These scales fit the pixels to the picture's size. A picture 200 units wide read as 400
    // pixels gives sx = 0.5, so the raster still spans 200 units. A size of zero or less keeps a
    // scale of 1, one unit per pixel.
    double sx = found->size.h > 0 ? found->size.h / info.width : 1;
    double sy = found->size.v > 0 ? found->size.v / info.height : 1;
    const qmdoc::Matrix& m = found->matrix;
    made.matrix = {m.a * sx, m.b * sx, m.c * sy, m.d * sy, m.tx, m.ty};
    made.attributes = found->attributes;
    made.raster_info = info;
    made.pixels = std::move(pixels);
    // If the placed art can't be disposed, the new raster is removed again, so the document is
    // left as it was. The status of that second dispose is ignored.
    status = qmdoc::DisposeArt(doc, ToArt(placed));
    if (status != qmdoc::Status::Ok) {
        qmdoc::DisposeArt(doc, raster);
        return ToError(status);
    }
    *native = ToHandle(raster);
    return kSPNoError;
}

AIPlacedSuite suite;

} // namespace

void RegisterPlacedSuite(Host& host) {
    QM_SERVE(kAIPlacedSuite, suite, GetPlacedMatrix, GetPlacedMatrix);
    QM_SERVE(kAIPlacedSuite, suite, SetPlacedMatrix, SetPlacedMatrix);
    QM_SERVE(kAIPlacedSuite, suite, GetPlacedFileSpecification, GetPlacedFileSpecification);
    QM_SERVE(kAIPlacedSuite, suite, MakePlacedObjectNative, MakePlacedObjectNative);
    ServeSuite(host, kAIPlacedSuite, {9, 9, 9, 9}, {Layout(suite)});
}

// Sets the reader on the host passed in. MakePlacedObjectNative and Rasterize read it through
// g_host, and with a null reader neither can read placed pictures.
void host_set_picture_reader(Host* host, HostPictureReader reader) {
    host->picture_reader = reader;
}
