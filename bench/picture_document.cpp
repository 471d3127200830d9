/*
 * Builds a document holding one RGB raster art copied from a picture, one pixel per unit, with an
 * artboard that covers it.
 */
#include "picture_document.h"

#include <cstring>
#include <vector>

std::unique_ptr<qmdoc::Document> PictureDocument(const Picture& picture) {
    const int w = picture.width, h = picture.height;
    auto doc = qmdoc::NewDocument();
    doc->state.artboard = {0, double(h), double(w), 0};
    qmdoc::ArtRef art;
    qmdoc::NewArt(*doc, qmdoc::ArtType::Raster, qmdoc::PaintOrder::AboveAll, {}, &art);
    qmdoc::Art* a = qmdoc::EditArt(*doc, art);
    a->raster_info = {w, h, 1, 24, w * 3};
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (size_t i = 0; i < size_t(w) * h; ++i)
        std::memcpy(&rgb[i * 3], &picture.bytes[i * 4 + 1], 3);
    a->pixels = std::make_shared<const std::vector<uint8_t>>(std::move(rgb));
    // This flips y and shifts by h, so pixel row 0 lies at the artboard's top.
    a->matrix = {1, 0, 0, -1, 0, double(h)};
    return doc;
}
