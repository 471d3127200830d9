/*
 * Reads picture files by what their bytes hold: a JPEG is known by its first three bytes and
 * anything else goes to the PNG reader. ReadPictureStart fetches just enough for ReadPictureSize,
 * and PictureFileBytes chains the two to size a picture without decoding it.
 */
#include "Picture.h"

#include "Jpeg.h"
#include "RegularFile.h"

namespace qmio {

std::string ReadPictureStart(const std::string& path, std::string* bytes) {
    std::string reason = ReadRegularFileHead(path, 33, bytes); // to a PNG header's end
    if (reason.empty() && IsJpeg(*bytes)) reason = ReadRegularFile(path, kMaxPngBytes, bytes);
    return reason;
}

bool ReadPictureSize(std::string_view bytes, PictureSize* size, std::string* error) {
    if (IsJpeg(bytes)) return JpegSize(bytes, &size->width, &size->height, &size->grey, error);
    if (!PngSize(bytes, &size->width, &size->height, error)) return false;
    if (bytes.size() < 26) {
        *error = "not a PNG image";
        return false;
    }
    // The colour type sits at byte 25: 8 signature, 4 length, 4 "IHDR", 4 width, 4 height, 1 bit
    // depth. Types 0 and 4 are grey, without and with alpha.
    int color_type = static_cast<unsigned char>(bytes[25]); // the header's colour type
    size->grey = color_type == 0 || color_type == 4;
    return true;
}

bool DecodePicture(std::string_view bytes, PngImage* image, std::string* error) {
    return IsJpeg(bytes) ? DecodeJpeg(bytes, image, error) : DecodePng(bytes, image, error);
}

size_t PictureFileBytes(const std::string& path) {
    std::string bytes, error;
    PictureSize size;
    if (!ReadPictureStart(path, &bytes).empty() || !ReadPictureSize(bytes, &size, &error))
        return 0;
    // One byte a channel, alpha not counted: a 100 x 50 RGB picture gives 15000.
    return size_t(size.width) * size_t(size.height) * (size.grey ? 1 : 3);
}

} // namespace qmio
