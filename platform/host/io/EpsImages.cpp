/*
 * Writes raster art and linked placed pictures into the EPS as PostScript image dictionaries with
 * Ascii85 pixel data, and notes the process inks they use. Each writer checks the art first, then
 * tries its matrix on a local Out and paints nothing if Concat refuses it. It records inks, and
 * only when out is writing emits the image and ends with Q. A placed picture's start is read for
 * its greyness on every walk, but the whole file is read and decoded only when writing.
 */
#include "EpsImages.h"

#include <cmath>

#include "Picture.h"
#include "RegularFile.h"

namespace qmio::eps {

namespace {

using namespace qmdoc;

[[noreturn]] void Fail(const std::string& message) {
    throw EpsError{message};
}

// Bit 0x10 adds an alpha channel to base space 0 grey, 1 RGB or 2 CMYK: 0x11 gives 3+1 = 4. Any
// other base returns 0, which callers take as unknown.
int Channels(int16_t color_space) {
    static const int kColorChannels[] = {1, 3, 4};
    int base = color_space & ~0x10;
    if (base < 0 || base > 2) return 0;
    return kColorChannels[base] + ((color_space & 0x10) ? 1 : 0);
}

// Sizes are widened to 64 bits so the products cannot overflow. A null buffer counts as empty, so
// it passes only when height or byte_width is 0.
void CheckPixels(const RasterInfo& info, const std::vector<uint8_t>* pixels) {
    int channels = Channels(info.color_space);
    if (channels == 0 || info.bits_per_pixel != 8 * channels)
        Fail("an image in a form the host does not know (colour space " +
             std::to_string(info.color_space) + ", " + std::to_string(info.bits_per_pixel) +
             " bits a pixel)");
    if (info.width < 0 || info.height < 0 ||
        int64_t(info.byte_width) < int64_t(info.width) * channels ||
        uint64_t(pixels ? pixels->size() : 0) < uint64_t(info.height) * uint64_t(info.byte_width))
        Fail("an image whose pixels do not match its size");
}

// Grey, with or without alpha, marks only process[3]; every other space marks all process inks.
void AddInks(int16_t color_space, Inks& inks) {
    if ((color_space & ~0x10) == 0)
        inks.process[3] = true;
    else
        inks.AddAllProcess();
}

void ImageDict(Out& out, const RasterInfo& info, int components, const std::string& matrix) {
    out << "<< /ImageType 1 /Width " << std::to_string(info.width) << " /Height "
        << std::to_string(info.height) << " /BitsPerComponent 8 /Decode [";
    // One "0 1" Decode pair per colour component.
    for (int i = 0; i < components; ++i)
        out << "0 1 ";
    out << "] /ImageMatrix " << matrix << " >>";
}

// The image under the current matrix; matrix maps that space to the pixel grid.
void WritePixels(Out& out, const RasterInfo& info, const uint8_t* pixels,
                 const std::string& matrix) {
    static const char* const kSpaces[] = {"/DeviceGray", "/DeviceRGB", "/DeviceCMYK"};
    int channels = Channels(info.color_space);
    bool alpha = info.color_space & 0x10;
    // Indexing by the base space relies on CheckPixels having accepted color_space.
    out << kSpaces[info.color_space & ~0x10] << " setcolorspace\n";
    if (alpha) {
        out << "<< /ImageType 3 /InterleaveType 1 /DataDict ";
        // The colour dictionary takes channels - 1 components because the alpha sample,
        // interleaved per pixel, goes to the mask.
        ImageDict(out, info, channels - 1, matrix);
        out << "\n/MaskDict << /ImageType 1 /Width " << std::to_string(info.width) << " /Height "
            << std::to_string(info.height) << " /BitsPerComponent 8 /Decode [1 0] /ImageMatrix "
            << matrix << " >> >> dup /DataDict get qmimage\n";
    } else {
        ImageDict(out, info, channels, matrix);
        out << " dup qmimage\n";
    }
    Ascii85 data(out);
    // Each row sends width*channels bytes and skips any padding up to byte_width.
    size_t row = size_t(info.width) * size_t(channels);
    for (int32_t y = 0; y < info.height; ++y)
        data.Add(pixels + size_t(y) * size_t(info.byte_width), row);
    data.Finish();
}

std::string LinkedFile(const Art& art) {
    return "the linked picture \"" + art.file + "\"";
}

// Only plain files are read: a link to a device or a pipe could block the write for ever.
// whole: the file, else what tells its size.
std::string ReadLink(const Art& art, bool whole) {
    std::string bytes;
    std::string reason = whole ? ReadRegularFile(art.file, kMaxPngBytes, &bytes)
                               : ReadPictureStart(art.file, &bytes);
    // A reason starting "larger" means the size limit was exceeded; any other reason, or an empty
    // file, is unreadable.
    if (reason.starts_with("larger")) Fail(LinkedFile(art) + " is too large");
    if (!reason.empty() || bytes.empty()) Fail(LinkedFile(art) + " cannot be read");
    return bytes;
}

// Whether the link is a picture and whether it is grey, without decoding it.
bool LinkIsGrey(const Art& art) {
    PictureSize size;
    std::string reason;
    if (!ReadPictureSize(ReadLink(art, false), &size, &reason))
        Fail(LinkedFile(art) + ": " + reason);
    return size.grey;
}

PngImage LoadLink(const Art& art) {
    std::string bytes = ReadLink(art, true);
    PngImage image;
    std::string reason;
    if (!DecodePicture(bytes, &image, &reason)) Fail(LinkedFile(art) + ": " + reason);
    return image;
}

} // namespace

void WriteRaster(Out& out, const Art& art, Inks& inks) {
    const RasterInfo& info = art.raster_info;
    CheckPixels(info, art.pixels.get());
    // Validation runs first, so bad pixel data throws even for an empty image.
    if (info.width == 0 || info.height == 0) return;
    Out nowhere;
    if (!Concat(nowhere, art.matrix)) return;
    AddInks(info.color_space, inks);
    // The walk that writes nothing stops here, having only noted inks.
    if (!out.Writing()) return;
    Concat(out, art.matrix);
    WritePixels(out, info, art.pixels->data(), "[1 0 0 1 0 0]");
    out << "Q\n";
}

void WritePlaced(Out& out, const Art& art, Inks& inks) {
    if (art.file.empty()) Fail("placed art without a linked file");
    if (!std::isfinite(art.size.h) || !std::isfinite(art.size.v) ||
        std::fabs(art.size.h) > kMaxCoordinate || std::fabs(art.size.v) > kMaxCoordinate)
        Fail("a placed size out of range");
    Out nowhere;
    // Sizes smaller than 1e-9 in either direction paint nothing, and no file is read.
    if (!Concat(nowhere, art.matrix) || std::fabs(art.size.h) < 1e-9 ||
        std::fabs(art.size.v) < 1e-9)
        return;
    // Only the file's start is read here, so the noting walk never decodes the picture.
    bool grey = LinkIsGrey(art);
    if (grey)
        inks.process[3] = true;
    else
        inks.AddAllProcess();
    if (!out.Writing()) return;
    PngImage image = LoadLink(art);
    Concat(out, art.matrix);
    std::string matrix = "[";
    char factor[64];
    std::snprintf(factor, sizeof factor, "%.9g 0 0 %.9g 0 0]", image.info.width / art.size.h,
                  image.info.height / art.size.v);
    WritePixels(out, image.info, image.pixels.data(), matrix + factor);
    out << "Q\n";
}

// Uses the same size checks as CheckPixels, so data it would refuse returns false. Any alpha byte
// other than 0 or 255, say 128, makes it true.
bool PartlyTransparent(const Art& art) {
    const RasterInfo& info = art.raster_info;
    int channels = Channels(info.color_space);
    if (!(info.color_space & 0x10) || !art.pixels || channels == 0 || info.width <= 0 ||
        info.height <= 0 || int64_t(info.byte_width) < int64_t(info.width) * channels ||
        art.pixels->size() < uint64_t(info.height) * uint64_t(info.byte_width))
        return false; // refused as it is written
    for (int32_t y = 0; y < info.height; ++y) {
        const uint8_t* row = art.pixels->data() + size_t(y) * size_t(info.byte_width);
        for (int32_t x = 0; x < info.width; ++x) {
            uint8_t alpha = row[size_t(x) * size_t(channels)]; // alpha comes first
            if (alpha != 0 && alpha != 255) return true;
        }
    }
    return false;
}

} // namespace qmio::eps
