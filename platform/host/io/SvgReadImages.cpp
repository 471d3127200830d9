// Images into raster art (embedded PNG and JPEG) and placed art (linked files).
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Base64.h"
#include "Picture.h"
#include "RegularFile.h"
#include "SvgNames.h"
#include "SvgNumbers.h"
#include "SvgReader.h"

namespace qmio::svgread {

// ---- Images and linked files --------------------------------------------------------------

namespace {

// Gives the value of one hex digit in either case, or -1 for any other character. The cast to
// unsigned char keeps std::tolower defined for bytes above 127.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Replaces each %XX escape by its byte and copies other characters unchanged, so "a%20b" gives "a
// b". An escape cut short by the end of the text, or one holding a non-hex digit, makes it return
// false; out then holds what was decoded so far.
bool PercentDecode(std::string_view text, std::string* out) {
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            *out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return false;
        int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        *out += char(hi * 16 + lo);
        // Skips both hex digits; the loop's own increment then moves past the second.
        i += 2;
    }
    return true;
}

// Maps a picture of size (w, h) into the box by preserveAspectRatio; false where the picture
// would be cut (slice with another shape).
bool FitPicture(double w, double h, double bx, double by, double bw, double bh,
                std::string_view aspect, Matrix* m) {
    // Each axis alone would scale by bw/w and bh/h, and with "none" the picture is stretched to
    // fill the box from its corner. Otherwise one scale serves both axes: the smaller (meet) or
    // the larger (slice). For a 100×50 picture in a 200×200 box, sx is 2 and sy is 4. Meet takes 2
    // and leaves 100 units of height to share out by the y alignment.
    double sx = bw / w, sy = bh / h, tx = 0, ty = 0;
    aspect = Trim(aspect);
    if (aspect != "none") {
        bool slice = aspect.find("slice") != std::string_view::npos;
        double s = slice ? std::max(sx, sy) : std::min(sx, sy);
        // Slice only draws the whole picture when both scales agree, and then it is the same as
        // meet.
        if (slice && sx != sy) return false;
        auto align = [&](std::string_view key) {
            size_t at = aspect.find(key);
            if (aspect.empty() || at == std::string_view::npos) return 0.5;
            // The two letters after "xM" or "YM" tell Min, Mid and Max apart ("in", "id", "ax"),
            // giving 0, 0.5 or 1 of the free space. An absent key, as in an empty value, centres
            // the picture.
            std::string_view which = aspect.substr(at + 2, 2);
            return which == "in" ? 0.0 : which == "id" ? 0.5 : 1.0;
        };
        tx = (bw - w * s) * align("xM");
        ty = (bh - h * s) * align("YM");
        sx = sy = s;
    }
    *m = {sx, 0, 0, sy, bx + tx, by + ty};
    return true;
}

} // namespace

// Turns an image reference into a local path. A file URL must name no host or localhost, any other
// scheme is refused, and a relative path is joined to folder_ when folder_ is set.
std::string Reader::LinkedPath(pugi::xml_node node, std::string_view href) const {
    std::string path;
    std::string_view rest = href;
    bool file_url = href.starts_with("file://");
    if (file_url) {
        rest = href.substr(7);
        // Dropping nine characters of "localhost/" keeps its slash, so the path stays absolute.
        if (rest.starts_with("localhost/")) rest = rest.substr(9);
        if (!rest.starts_with("/")) Fail(node, "a file URL that names another computer");
    } else {
        // A colon before the first slash names a scheme such as http:, while a colon after a slash
        // is part of a path.
        size_t colon = href.find(':'), slash = href.find('/');
        if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash))
            Fail(node, "linked images must be local files");
    }
    // A %00 escape would put a NUL into the path, so that is refused along with an empty path.
    if (!PercentDecode(rest, &path) || path.empty() || path.find('\0') != std::string::npos)
        Fail(node, "a bad image link");
    if (path[0] != '/' && !folder_.empty())
        path = (std::filesystem::path(folder_) / path).lexically_normal().string();
    return path;
}

void Reader::Image(pugi::xml_node node, const Attributes& a, ArtRef parent, const Context& ctx) {
    std::string_view href = Trim(a.Href());
    bool placed_type = a.Text(Ns::Qm, "type") == "placed";
    if (const char* t = a.Get(Ns::Qm, "type"); t && !placed_type)
        Fail(node, "an unknown qm:type on an image");
    const char* raw = a.Get(Ns::Qm, "raster");
    if (href.empty() && !raw) return; // nothing to draw
    double w = 0, h = 0;              // the picture's own size
    PngImage image;
    std::shared_ptr<const std::vector<uint8_t>> shared; // pixels decoded before, or to keep
    std::string file;
    if (raw) {
        std::vector<double> v = Numbers(node, raw, 5, "qm:raster");
        for (double x : v)
            if (x != std::floor(x) || std::fabs(x) > 1e9) Fail(node, "bad qm:raster");
        image.info = {int32_t(v[0]), int32_t(v[1]), int16_t(v[2]), int16_t(v[3]), int32_t(v[4])};
        std::string bytes;
        if (!DecodeBase64(a.Text(Ns::Qm, "pixels"), &bytes)) Fail(node, "bad qm:pixels");
        // The pixel bytes must be exactly height rows of byte_width bytes each. Multiplying in 64
        // bits keeps two values of up to 1e9 from overflowing.
        if (image.info.height < 0 || image.info.byte_width < 0 ||
            uint64_t(image.info.height) * uint64_t(image.info.byte_width) != bytes.size())
            Fail(node, "qm:pixels do not fill the raster");
        CountPicture(node, bytes.size());
        image.pixels.assign(bytes.begin(), bytes.end());
        w = image.info.width, h = image.info.height;
    } else if (auto known = pictures_.find(node.internal_object()); known != pictures_.end()) {
        image.info = known->second.info;
        shared = known->second.pixels;
        w = image.info.width, h = image.info.height;
    } else if (href.starts_with("data:")) {
        size_t comma = href.find(',');
        std::string_view header = href.substr(5, comma == std::string_view::npos ? 0 : comma - 5);
        if (comma == std::string_view::npos) Fail(node, "a bad data URL");
        // A URL that names no type (as old exporters write them) is told by its bytes.
        std::string_view type = header.substr(0, header.find(';'));
        bool jpeg = EqualsNoCase(type, "image/jpeg") || EqualsNoCase(type, "image/jpg");
        if (!jpeg && !type.empty() && !EqualsNoCase(type, "image/png"))
            Fail(node, "images other than PNG and JPEG are not supported (" + std::string(type) +
                           ")");
        if (!header.ends_with(";base64")) Fail(node, "an embedded image that is not base64");
        std::string bytes, error;
        if (!DecodeBase64(href.substr(comma + 1), &bytes)) Fail(node, "bad base64 image data");
        // Writers label pictures loosely: the data says what it is.
        if (!DecodePicture(bytes, &image, &error)) Fail(node, "embedded image: " + error);
        CountPicture(node, image.pixels.size());
        w = image.info.width, h = image.info.height;
        shared = std::make_shared<const std::vector<uint8_t>>(std::move(image.pixels));
        pictures_[node.internal_object()] = {image.info, shared};
    } else {
        file = LinkedPath(node, href);
        if (placed_type) {
            w = Length(node, a, "width", Axis::X, 0, ctx);
            h = Length(node, a, "height", Axis::Y, 0, ctx);
        } else {
            // Only what tells the size is read here; a pipe or device in the picture's place
            // is refused.
            std::string bytes;
            std::string error = ReadPictureStart(file, &bytes);
            if (!error.empty() || bytes.empty())
                Fail(node, "the linked image " + file + " cannot be read" +
                               (error.empty() ? "" : ": " + error));
            PictureSize size;
            if (!ReadPictureSize(bytes, &size, &error))
                Fail(node, "the linked image " + file + ": " + error);
            w = size.width, h = size.height;
        }
    }
    double bw = Length(node, a, "width", Axis::X, w, ctx),
           bh = Length(node, a, "height", Axis::Y, h, ctx);
    if (bw < 0 || bh < 0) Fail(node, "an image of negative size");
    Matrix fit;
    bool keep_empty = raw || placed_type; // our own art keeps its place even when empty
    if (!keep_empty && (bw == 0 || bh == 0 || w == 0 || h == 0)) return;
    // Only raster or placed art of this format gets here with a zero size. A zero size cannot be
    // divided into the box, so that art is only moved to x and y.
    if (w == 0 || h == 0 || bw == 0 || bh == 0) {
        fit = Translation(Length(node, a, "x", Axis::X, 0, ctx),
                          Length(node, a, "y", Axis::Y, 0, ctx));
    } else if (!FitPicture(w, h, Length(node, a, "x", Axis::X, 0, ctx),
                           Length(node, a, "y", Axis::Y, 0, ctx), bw, bh,
                           a.Text(Ns::None, "preserveAspectRatio"), &fit)) {
        Fail(node, "images cut to their box (slice) are not supported");
    }
    Matrix m = Multiply(ctx.ctm, fit);
    CheckMatrix(m, node);
    bool is_placed = !file.empty();
    ArtRef art = NewArtIn(is_placed ? ArtType::Placed : ArtType::Raster, parent, node);
    Art* x = EditArt(*doc_, art);
    x->matrix = m;
    if (is_placed) {
        x->file = file;
        x->size = {w, h};
    } else {
        x->raster_info = image.info;
        x->pixels =
            shared ? shared : std::make_shared<const std::vector<uint8_t>>(std::move(image.pixels));
    }
    Common(art, node, a, ctx.style, ctx.ns, true);
}

} // namespace qmio::svgread
