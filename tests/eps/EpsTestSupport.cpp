/*
 * Builds small test documents through the qmdoc calls and reads back what Ghostscript makes of the
 * EPS files written from them. Each document helper wraps its model call in an EXPECT, so a failed
 * call marks the test failed but still returns a value for the test to go on with. Each TempFolder
 * is a fresh folder named after the running test. Separate and RenderRgb each run Ghostscript
 * through RunGhostscript into a TempFolder of their own and decode its TIFF plates or PPM picture
 * into Planes. Each Plane carries the page corner from the file's bounding box comment, so At and
 * All take page points.
 */
#include "EpsTestSupport.h"
#include "QmhostRun.h"

#include "geometry/TextOutline.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

// fontconfig keeps part of its configuration where leak checks cannot see it.
extern "C" const char* __lsan_default_options() {
    // print_suppressions=0 keeps the leak report from listing the suppressions that matched.
    return "print_suppressions=0";
}
extern "C" const char* __lsan_default_suppressions() {
    // Any leak whose stack passes through libfontconfig.so is not reported.
    return "leak:libfontconfig.so\n";
}

namespace epstest {

namespace fs = std::filesystem;

// ---- Documents ------------------------------------------------------------------------------

Color Gray(double ink) {
    Color c;
    c.kind = ColorKind::Gray;
    c.gray = ink;
    return c;
}

Color Cmyk(double c, double m, double y, double k) {
    Color color;
    color.kind = ColorKind::Four;
    color.cyan = c, color.magenta = m, color.yellow = y, color.black = k;
    return color;
}

Color Rgb(double r, double g, double b) {
    Color c;
    c.kind = ColorKind::Three;
    c.red = r, c.green = g, c.blue = b;
    return c;
}

Color Custom(Document& doc, const std::string& name, const Color& definition, bool spot,
             double tint) {
    // The name is looked up first, so a later call with the same name reuses the first definition
    // and spot flag and ignores the ones passed.
    CustomColorRef ref = CustomColorByName(doc, name);
    if (!ref) {
        EXPECT_EQ(NewCustomColor(doc, {name, "", definition, spot}, &ref), Status::Ok);
    }
    Color color;
    color.kind = ColorKind::Custom;
    color.custom = ref;
    color.tint = tint;
    return color;
}

Color Spot(Document& doc, const std::string& name, double c, double m, double y, double k,
           double tint) {
    return Custom(doc, name, Cmyk(c, m, y, k), true, tint);
}

Color GradientColor(Document& doc, GradientType type, Point origin, double angle, double length,
                    const std::vector<StopSpec>& stops) {
    Gradient g{"g", type, {}};
    // Each stop is built midpoint first, then ramp, the reverse of StopSpec's field order.
    for (const StopSpec& s : stops)
        g.stops.push_back({s.midpoint, s.ramp, s.color, 1});
    GradientRef ref;
    EXPECT_EQ(NewGradient(doc, g, &ref), Status::Ok);
    Color c;
    c.kind = ColorKind::Gradient;
    c.gradient.gradient = ref;
    c.gradient.origin = origin;
    c.gradient.angle = angle;
    c.gradient.length = length;
    return c;
}

PathStyle Fill(const Color& color, bool overprint) {
    PathStyle s;
    s.fill_paint = true;
    s.fill.color = color;
    s.fill.overprint = overprint;
    return s;
}

PathStyle Stroke(const Color& color, double width, bool overprint) {
    PathStyle s;
    s.stroke_paint = true;
    s.stroke.color = color;
    s.stroke.width = width;
    s.stroke.overprint = overprint;
    return s;
}

PathStyle Unpainted() {
    return {};
}

ArtRef LayerGroup(const Document& doc, int index) {
    return FirstArtOfLayer(doc, NthLayer(doc, index));
}

ArtRef AddArt(Document& doc, ArtRef group, ArtType type) {
    ArtRef art;
    EXPECT_EQ(NewArt(doc, type, PaintOrder::InsideOnTop, group, &art), Status::Ok);
    return art;
}

ArtRef AddPath(Document& doc, ArtRef group, const std::vector<Point>& corners, bool closed,
               const PathStyle& style) {
    ArtRef path = AddArt(doc, group, ArtType::Path);
    std::vector<Segment> segments;
    // Both handles of each segment sit on its point, so every edge of the path is a straight line.
    for (Point p : corners)
        segments.push_back({p, p, p, true});
    // Segments from index 0 for the whole count are replaced with the corners.
    EXPECT_EQ(SetSegments(doc, path, 0, int(segments.size()), segments.data()), Status::Ok);
    EXPECT_EQ(SetClosed(doc, path, closed), Status::Ok);
    EXPECT_EQ(SetStyle(doc, path, style), Status::Ok);
    return path;
}

ArtRef AddRect(Document& doc, ArtRef group, double left, double bottom, double right, double top,
               const PathStyle& style) {
    // The corners run left-bottom, left-top, right-top, right-bottom, and the path is closed back
    // to the first.
    return AddPath(doc, group, {{left, bottom}, {left, top}, {right, top}, {right, bottom}}, true,
                   style);
}

// The contours of every glyph are flattened into one list and appended to whatever *contours
// already holds; on failure OutlineText's error is passed on.
bool GlyphOutlines(const TextData& text, std::vector<std::vector<Segment>>* contours,
                   std::string* error) {
    std::vector<qmgeo::GlyphOutline> glyphs;
    if (!qmgeo::OutlineText(text, &glyphs, error)) return false;
    for (auto& glyph : glyphs)
        for (auto& contour : glyph.contours)
            contours->push_back(std::move(contour));
    return true;
}

qmio::EpsOptions WithGlyphs() {
    return {GlyphOutlines};
}

// ---- Files ----------------------------------------------------------------------------------

TempFolder::TempFolder() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no test info, so the name falls back to "test"; the random
    // number keeps two folders of the same test apart.
    std::string name = std::string("qm-eps-") + (info ? info->name() : "test") + "-" +
                       std::to_string(std::random_device()());
    // Parameterised test names contain '/', which would otherwise make the folder a nested path.
    std::replace(name.begin(), name.end(), '/', '-');
    path_ = fs::temp_directory_path() / name;
    // Anything left under the same name is cleared, so the folder always starts empty.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

std::vector<std::string> TempFolder::Names() const {
    return qmrun::FileNames(path_);
}

std::string ReadFile(const std::string& path) {
    return qmrun::Read(path);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    qmrun::Write(path, bytes);
}

// ---- Ghostscript ----------------------------------------------------------------------------

double Plane::At(double x, double y) const {
    // Pixel columns count from the left and rows from the top. For example, with left and bottom
    // 0, scale 1 and height 100, At(50, 10) gives i = 50 and j = 100 - 1 - 10 = 89.
    int i = int((x - left) * scale), j = height - 1 - int((y - bottom) * scale);
    if (x < left || y < bottom || i >= width || j < 0) return -1;
    return values[size_t(j * width + i)];
}

bool RunGhostscript(const std::string& eps, const std::vector<std::string>& arguments,
                    std::string* log) {
    // -dEPSCrop makes the page the file's bounding box rather than a paper size, so a Plane's
    // corner is that box's corner.
    std::vector<std::string> args = {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    args.push_back(eps);
    QmhostLimits patient; // a page of plates at a high resolution takes a while
    patient.seconds = 600;
    const QmhostResult run = RunCommand(std::move(args), patient);
    *log = run.out + run.err;
    // A negative status means gs did not start or did not end; an empty log then gets a message of
    // its own so the failure is not silent.
    if (run.status < 0 && log->empty()) *log = "cannot start gs, or it did not end";
    // Success needs both a zero exit and no "Error" anywhere in the output.
    return run.status == 0 && log->find("Error") == std::string::npos;
}

namespace {

// Where Ghostscript puts the page's lower left corner: the high-resolution box when there is one.
void PageCorner(const std::string& eps, double* left, double* bottom) {
    // The keys are tried in this order, so the high-resolution box wins wherever it stands in the
    // file; with neither, the corner is 0 0.
    for (const char* key : {"%%HiResBoundingBox:", "%%BoundingBox:"}) {
        size_t at = eps.find(key);
        if (at == std::string::npos) continue;
        std::istringstream in(eps.substr(at + std::strlen(key), 100));
        in >> *left >> *bottom;
        return;
    }
    *left = *bottom = 0;
}

uint32_t Read16(const std::string& b, size_t at) {
    // Little-endian: bytes 0x34 0x12 read as 0x1234.
    return uint8_t(b[at]) | uint32_t(uint8_t(b[at + 1])) << 8;
}
uint32_t Read32(const std::string& b, size_t at) {
    return Read16(b, at) | Read16(b, at + 2) << 16;
}

// An uncompressed 8-bit little-endian TIFF as ink (photometric 1: 0 is full ink).
bool ReadPlate(const std::string& bytes, Plane* plane) {
    // Only little-endian TIFF ("II" then 42) is accepted, since Read16 and Read32 assume that byte
    // order.
    if (bytes.size() < 8 || bytes.compare(0, 4, "II*\0", 4) != 0) return false;
    // Only the first directory is read; its offset is the 32-bit value at byte 4.
    size_t ifd = Read32(bytes, 4);
    uint32_t count = Read16(bytes, ifd), compression = 0, bits = 0;
    std::vector<uint32_t> offsets, sizes;
    // Reads the values of one directory entry. Type 3 (SHORT) takes 2 bytes each and anything else
    // is read as 4-byte LONG. When all values fit in 4 bytes they sit in the entry itself at +8;
    // otherwise that field is their offset, so a one-value SHORT width is read inline.
    auto values = [&](size_t entry) {
        uint32_t type = Read16(bytes, entry + 2), n = Read32(bytes, entry + 4);
        size_t at = n * (type == 3 ? 2 : 4) <= 4 ? entry + 8 : Read32(bytes, entry + 8);
        std::vector<uint32_t> v;
        for (uint32_t k = 0; k < n; ++k)
            v.push_back(type == 3 ? Read16(bytes, at + 2 * k) : Read32(bytes, at + 4 * k));
        return v;
    };
    for (uint32_t e = 0; e < count; ++e) {
        // Entries are 12 bytes each and follow the 2-byte entry count.
        size_t entry = ifd + 2 + 12 * e;
        uint32_t tag = Read16(bytes, entry);
        // These are the standard TIFF tags for width, height, bits per sample, compression, strip
        // offsets and strip byte counts.
        if (tag == 256) plane->width = int(values(entry)[0]);
        if (tag == 257) plane->height = int(values(entry)[0]);
        if (tag == 258) bits = values(entry)[0];
        if (tag == 259) compression = values(entry)[0];
        if (tag == 273) offsets = values(entry);
        if (tag == 279) sizes = values(entry);
    }
    // Only uncompressed 8-bit data with one byte count per strip offset is decoded.
    if (compression != 1 || bits != 8 || offsets.size() != sizes.size()) return false;
    for (size_t s = 0; s < offsets.size(); ++s)
        for (uint32_t k = 0; k < sizes[s]; ++k)
            plane->values.push_back(1 - uint8_t(bytes[offsets[s] + k]) / 255.0f);
    // The byte total must equal width times height, one sample per pixel, or the plate is refused.
    return plane->values.size() == size_t(plane->width) * size_t(plane->height);
}

// Ghostscript writes a plate's name into its file name with %XX for '%' and bytes outside
// ASCII.
std::string PlateName(std::string_view file_part) {
    std::string name;
    for (size_t i = 0; i < file_part.size(); ++i) {
        // Each %XX becomes the single byte with hex value XX.
        if (file_part[i] == '%' && i + 2 < file_part.size()) {
            name += char(std::stoi(std::string(file_part.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            name += file_part[i];
        }
    }
    return name;
}

// Ghostscript 10.0 drops the page offset of -dEPSCrop on the plates when the file lists
// custom colours, so a page that does not start at the origin is separated from a copy moved
// there: its box starts at 0 0 and its drawing is moved by the old corner after the comments.
std::string MovedToOrigin(const std::string& text, double left, double bottom) {
    std::string moved;
    std::istringstream lines(text);
    bool moving = false;
    for (std::string line; std::getline(lines, line);) {
        for (const char* key : {"%%HiResBoundingBox:", "%%BoundingBox:"}) {
            if (!line.starts_with(key)) continue;
            std::istringstream in(line.substr(std::strlen(key)));
            double l, b, r, t;
            in >> l >> b >> r >> t;
            std::ostringstream box;
            // For example, a box 10 20 110 70 with corner 10 20 becomes 0 0 100 50; fractional far
            // edges are rounded up so no mark is cut off.
            box << key << " 0 0 " << std::ceil(r - left) << ' ' << std::ceil(t - bottom);
            line = box.str();
        }
        moved += line + '\n';
        // The translate goes in once, right after the first %%EndComments, so only the drawing is
        // moved and the header stays as rewritten.
        if (!moving && line == "%%EndComments") {
            std::ostringstream shift;
            shift << -left << ' ' << -bottom << " translate\n";
            moved += shift.str();
            moving = true;
        }
    }
    return moved;
}

} // namespace

std::map<std::string, Plane> Separate(const std::string& eps, int dpi) {
    TempFolder folder;
    std::string log;
    std::map<std::string, Plane> plates;
    double left, bottom;
    std::string text = ReadFile(eps);
    PageCorner(text, &left, &bottom);
    std::string source = eps;
    // The moved copy is used only when the corner is off the origin and the file lists custom
    // colours; otherwise Ghostscript reads the original file.
    if ((left != 0 || bottom != 0) && text.find("%%DocumentCustomColors") != std::string::npos) {
        source = folder / "moved.eps";
        WriteFile(source, MovedToOrigin(text, left, bottom));
    }
    if (!RunGhostscript(source,
                        {"-r" + std::to_string(dpi), "-sDEVICE=tiffsep", "-sCompression=none",
                         "-sOutputFile=" + folder / "p.tif"},
                        &log)) {
        ADD_FAILURE() << "Ghostscript failed on " << eps << ":\n" << log;
        return plates;
    }
    for (const std::string& name : folder.Names()) {
        if (!name.starts_with("p(") || !name.ends_with(").tif")) continue;
        Plane plane;
        // Plates keep the original file's corner even when the moved copy was separated, so At
        // still takes the original page points.
        plane.left = left, plane.bottom = bottom, plane.scale = dpi / 72.0;
        if (!ReadPlate(ReadFile(folder / name), &plane)) {
            ADD_FAILURE() << "unreadable plate " << name;
            continue;
        }
        // Seven characters go: "p(" in front and ").tif" behind, so "p(Cyan).tif" becomes "Cyan".
        plates[PlateName(std::string_view(name).substr(2, name.size() - 7))] = std::move(plane);
    }
    return plates;
}

std::vector<Plane> RenderRgb(const std::string& eps, int dpi) {
    TempFolder folder;
    std::string log;
    if (!RunGhostscript(eps,
                        {"-r" + std::to_string(dpi), "-sDEVICE=ppmraw", "-dUseFastColor",
                         "-sOutputFile=" + folder / "p.ppm"},
                        &log)) {
        ADD_FAILURE() << "Ghostscript failed on " << eps << ":\n" << log;
        return {};
    }
    std::string bytes = ReadFile(folder / "p.ppm");
    // The header's four fields, with # comments between them.
    std::string fields[4];
    size_t at = 0;
    for (std::string& field : fields) {
        // Whitespace and # comments are skipped before each field, a comment up to its newline.
        while (at < bytes.size() && (std::isspace(uint8_t(bytes[at])) || bytes[at] == '#'))
            at = bytes[at] == '#' ? bytes.find('\n', at) : at + 1;
        while (at < bytes.size() && !std::isspace(uint8_t(bytes[at])))
            field += bytes[at++];
    }
    // One whitespace byte after the maximum value separates the header from the binary samples.
    ++at;
    std::string magic = fields[0];
    int width = std::atoi(fields[1].c_str()), height = std::atoi(fields[2].c_str()),
        max = std::atoi(fields[3].c_str());
    // Only binary PPM with 8-bit samples and enough bytes for every pixel is read.
    if (magic != "P6" || max != 255 || bytes.size() < at + size_t(width * height * 3)) {
        ADD_FAILURE() << "unreadable picture from Ghostscript";
        return {};
    }
    std::vector<Plane> planes(3);
    double left, bottom;
    // The corner comes from the file that was drawn, so Plane::At and All take page points.
    PageCorner(ReadFile(eps), &left, &bottom);
    for (int c = 0; c < 3; ++c) {
        Plane& p = planes[size_t(c)];
        p.width = width, p.height = height, p.left = left, p.bottom = bottom, p.scale = dpi / 72.0;
        for (int k = 0; k < width * height; ++k)
            p.values.push_back(uint8_t(bytes[at + size_t(k) * 3 + size_t(c)]) / 255.0f);
    }
    return planes;
}

} // namespace epstest
