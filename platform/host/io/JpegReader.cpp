// libjpeg ends a failed decode by a long jump back to the frame of the step that called it
// (reading the header, or decoding), which holds nothing that needs destroying; the pixels
// live in the caller's image.
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include "Jpeg.h"

namespace qmio {

namespace {

struct Failure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void Fail(j_common_ptr info) {
    auto* f = reinterpret_cast<Failure*>(info->err);
    (*info->err->format_message)(info, f->message);
    std::longjmp(f->jump, 1);
}

void Quiet(j_common_ptr, int) {} // warnings (a cut file) are judged by the result

void CountScans(j_common_ptr info) {
    if (!info->is_decompressor) return;
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMaxJpegScans) return;
    auto* f = reinterpret_cast<Failure*>(info->err);
    std::snprintf(f->message, sizeof f->message, "a progressive JPEG picture of more than %d scans",
                  kMaxJpegScans);
    std::longjmp(f->jump, 1);
}

// The header read and checked; false with the reason in the failure record's message.
bool Header(jpeg_decompress_struct* cinfo, Failure* failure, jpeg_progress_mgr* progress,
            std::string_view bytes) {
    if (setjmp(failure->jump)) return false;
    jpeg_create_decompress(cinfo);
    cinfo->progress = progress;
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(cinfo, TRUE);
    if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK) {
        std::snprintf(failure->message, sizeof failure->message,
                      "CMYK JPEG pictures are not supported");
        return false;
    }
    bool grey = cinfo->jpeg_color_space == JCS_GRAYSCALE;
    cinfo->out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    if (cinfo->image_width > uint32_t(kMaxPngSide) || cinfo->image_height > uint32_t(kMaxPngSide) ||
        uint64_t(cinfo->image_width) * cinfo->image_height > kMaxPicturePixels) {
        std::snprintf(failure->message, sizeof failure->message, "the image is too large");
        return false;
    }
    return true;
}

// The decode proper, after the header; false with the reason in the failure record's message.
bool Decode(jpeg_decompress_struct* cinfo, Failure* failure, PngImage* image) {
    if (setjmp(failure->jump)) return false;
    jpeg_start_decompress(cinfo);
    int channels = cinfo->output_components;
    size_t row = size_t(cinfo->output_width) * size_t(channels);
    image->info = {int32_t(cinfo->output_width), int32_t(cinfo->output_height),
                   int16_t(channels == 3 ? 1 : 0), int16_t(8 * channels), int32_t(row)};
    image->pixels.assign(row * cinfo->output_height, 0);
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW at = image->pixels.data() + row * cinfo->output_scanline;
        jpeg_read_scanlines(cinfo, &at, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

// A decompressor whose failures end in its failure record.
struct Decompressor {
    jpeg_decompress_struct cinfo{};
    Failure failure{};
    jpeg_progress_mgr progress{};
    Decompressor() {
        cinfo.err = jpeg_std_error(&failure.manager);
        failure.manager.error_exit = Fail;
        failure.manager.emit_message = Quiet;
        progress.progress_monitor = CountScans;
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
};

} // namespace

bool IsJpeg(std::string_view bytes) {
    return bytes.size() >= 3 && bytes.substr(0, 3) == "\xff\xd8\xff";
}

bool JpegSize(std::string_view bytes, int32_t* width, int32_t* height, bool* grey,
              std::string* error) {
    if (!IsJpeg(bytes)) {
        *error = "not a JPEG picture";
        return false;
    }
    Decompressor d;
    if (!Header(&d.cinfo, &d.failure, &d.progress, bytes)) {
        *error = d.failure.message;
        return false;
    }
    *width = int32_t(d.cinfo.image_width);
    *height = int32_t(d.cinfo.image_height);
    *grey = d.cinfo.jpeg_color_space == JCS_GRAYSCALE;
    return true;
}

bool DecodeJpeg(std::string_view bytes, PngImage* image, std::string* error) {
    if (!IsJpeg(bytes)) {
        *error = "not a JPEG picture";
        return false;
    }
    Decompressor d;
    bool ok = Header(&d.cinfo, &d.failure, &d.progress, bytes) && Decode(&d.cinfo, &d.failure, image);
    if (!ok) {
        *error = d.failure.message;
        image->pixels.clear();
        image->info = {};
    }
    return ok;
}

} // namespace qmio
