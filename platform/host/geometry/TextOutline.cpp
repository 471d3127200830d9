#include "geometry/TextOutline.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace qmgeo {

namespace {

using qmdoc::Point;
using qmdoc::Segment;

// A face as fontconfig offers it for a family, weight and slant: where no face of the weight or
// slant exists, fontconfig asks for one made bolder or slanted from another, as the renderers
// that use it draw it.
struct Face {
    FT_Face face = nullptr;
    bool embolden = false;
    FcMatrix matrix{1, 0, 0, 1}; // on the glyphs' outlines, in font units
};

// Faces stay open for the life of the process: looking a family up through fontconfig and
// opening its file costs far more than outlining a line of text.
struct FontCache {
    std::mutex mutex;
    FT_Library library = nullptr;
    std::map<std::string, Face> faces; // by family, weight and slant as asked for
};

FontCache& Fonts() {
    static FontCache cache;
    return cache;
}

struct FontFile {
    std::string path;
    int index = 0;
    bool embolden = false;
    FcMatrix matrix{1, 0, 0, 1};
};

// The file and face index fontconfig chooses for the text's family, weight and slant (its
// default font when none has the family).
bool FindFontFile(const qmdoc::TextData& text, FontFile* file) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(text.font_family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT,
                        FcWeightFromOpenType(std::clamp(text.font_weight, 1, 1000)));
    FcPatternAddInteger(pattern, FC_SLANT, text.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* path = nullptr;
    bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
    if (found) file->path = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &file->index) != FcResultMatch) file->index = 0;
    FcBool embolden = FcFalse;
    if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
        file->embolden = embolden;
    FcMatrix* matrix = nullptr;
    if (FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix)
        file->matrix = *matrix;
    FcPatternDestroy(match);
    return found;
}

// Called with the cache locked.
const Face* FaceFor(FontCache& cache, const qmdoc::TextData& text, std::string* error) {
    std::string key = text.font_family + '\n' + std::to_string(text.font_weight) +
                      (text.italic ? " italic" : "");
    auto known = cache.faces.find(key);
    if (known != cache.faces.end()) return &known->second;
    if (!cache.library && FT_Init_FreeType(&cache.library) != 0) {
        cache.library = nullptr;
        *error = "the font library cannot start";
        return nullptr;
    }
    FontFile file;
    if (!FindFontFile(text, &file)) {
        *error = "no font for the family \"" + text.font_family + "\"";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(cache.library, file.path.c_str(), file.index, &face) != 0) {
        *error = file.path + ": the font cannot be read";
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        *error = file.path + ": the font has no outlines";
        return nullptr;
    }
    return &(cache.faces[key] = Face{face, file.embolden, file.matrix});
}

// Code points of UTF-8 text; a byte that starts no valid sequence reads as U+FFFD.
std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t value = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        bool ok = extra >= 0 && i + size_t(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char next = text[i + size_t(k)];
            ok = (next >> 6) == 2;
            value = value << 6 | (next & 0x3F);
        }
        static const char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        ok =
            ok && value >= kLeast[extra] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        out.push_back(ok ? value : U'\uFFFD');
        i += ok ? size_t(extra) + 1 : 1;
    }
    return out;
}

// Collects the contours FreeType walks, placed and scaled into text space.
struct Walk {
    double scale, x, y; // font units to text space: (x + u scale, y + v scale)
    FcMatrix matrix;    // applied to (u, v) first
    std::vector<Contour> contours;

    Point At(const FT_Vector* v) const {
        double u = double(v->x), w = double(v->y);
        return {x + (matrix.xx * u + matrix.xy * w) * scale,
                y + (matrix.yx * u + matrix.yy * w) * scale};
    }
    Segment& Last() { return contours.back().back(); }
    void Add(Point in, Point p) { contours.back().push_back({p, in, p, true}); }
};

Walk& Of(void* user) {
    return *static_cast<Walk*>(user);
}

int MoveTo(const FT_Vector* to, void* user) {
    Walk& w = Of(user);
    Point p = w.At(to);
    w.contours.push_back({{p, p, p, true}});
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    Walk& w = Of(user);
    Point p = w.At(to);
    w.Add(p, p);
    return 0;
}

// A quadratic curve is the cubic whose handles lie two thirds of the way to its control point.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    Walk& w = Of(user);
    Point c = w.At(control), p = w.At(to), from = w.Last().p;
    w.Last().out = {from.h + 2.0 / 3 * (c.h - from.h), from.v + 2.0 / 3 * (c.v - from.v)};
    w.Add({p.h + 2.0 / 3 * (c.h - p.h), p.v + 2.0 / 3 * (c.v - p.v)}, p);
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    Walk& w = Of(user);
    w.Last().out = w.At(c1);
    w.Add(w.At(c2), w.At(to));
    return 0;
}

// A closed path does not repeat its first anchor at the end: the closing curve comes back to it.
void CloseContour(Contour& c) {
    if (c.size() > 1 && c.back().p == c.front().p) {
        c.front().in = c.back().in;
        c.pop_back();
    }
}

// As FreeType's own emboldening of a glyph slot: a 24th of the em, the advance with it.
FT_Pos Emboldening(const Face& font) {
    return font.embolden ? FT_Pos(font.face->units_per_EM) / 24 : 0;
}

// Loads the glyph into the face's slot unscaled, so that its advance is in font units.
bool LoadGlyph(const Face& font, FT_UInt glyph) {
    return FT_Load_Glyph(font.face, glyph,
                         FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0;
}

// The glyph's contours in text space, outer ones clockwise; its advance in font units.
GlyphOutline OutlineGlyph(const Face& font, FT_UInt glyph, double scale, double x, double y,
                          FT_Pos* advance) {
    GlyphOutline result;
    FT_Face face = font.face;
    *advance = 0;
    if (!LoadGlyph(font, glyph)) return result;
    *advance = face->glyph->advance.x + Emboldening(font);
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return result;
    FT_Outline& outline = face->glyph->outline;
    if (font.embolden) FT_Outline_Embolden(&outline, Emboldening(font));
    static const FT_Outline_Funcs kFuncs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    Walk walk{scale, x, y, font.matrix, {}};
    if (FT_Outline_Decompose(&outline, &kFuncs, &walk) != 0) return result;
    bool reverse = FT_Outline_Get_Orientation(&outline) == FT_ORIENTATION_POSTSCRIPT;
    for (Contour& c : walk.contours) {
        CloseContour(c);
        if (c.size() < 2) continue;
        result.contours.push_back(reverse ? Reversed(c) : std::move(c));
    }
    return result;
}

// Walks the glyphs of a line from x = 0, calling place(glyph, x) for each at its pen position
// after kerning, which answers the glyph's advance in font units; the line's advance.
template <class Place>
double WalkLine(const Face& font, const std::vector<char32_t>& line, double scale, Place place) {
    FT_Face face = font.face;
    double x = 0;
    FT_UInt previous = 0;
    for (char32_t c : line) {
        if (c < 0x20 || c == 0x7F) continue;
        FT_UInt glyph = FT_Get_Char_Index(face, c);
        FT_Vector kern{0, 0};
        if (previous && FT_HAS_KERNING(face))
            FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNSCALED, &kern);
        x += double(kern.x) * scale;
        x += double(place(glyph, x)) * scale;
        previous = glyph;
    }
    return x;
}

// The glyphs of one line, starting at (0, y) and then moved by its anchor.
void OutlineLine(const Face& font, const std::vector<char32_t>& line, double scale, double y,
                 qmdoc::TextAnchor anchor, std::vector<GlyphOutline>* glyphs) {
    size_t first = glyphs->size();
    double x = WalkLine(font, line, scale, [&](FT_UInt glyph, double at) {
        FT_Pos advance;
        GlyphOutline outline = OutlineGlyph(font, glyph, scale, at, y, &advance);
        if (!outline.contours.empty()) glyphs->push_back(std::move(outline));
        return advance;
    });
    double shift = anchor == qmdoc::TextAnchor::End      ? -x
                   : anchor == qmdoc::TextAnchor::Middle ? -x / 2
                                                         : 0;
    if (shift == 0) return;
    for (size_t i = first; i < glyphs->size(); ++i)
        for (Contour& contour : (*glyphs)[i].contours)
            for (Segment& s : contour)
                for (Point* p : {&s.p, &s.in, &s.out})
                    p->h += shift;
}

} // namespace

Contour Reversed(const Contour& contour) {
    Contour out(contour.rbegin(), contour.rend());
    for (Segment& s : out)
        std::swap(s.in, s.out);
    return out;
}

namespace {

// All glyphs of a text are held at once: longer text would take gigabytes.
bool Measurable(const qmdoc::TextData& text, std::string* error) {
    if (text.text.size() > qmdoc::kExpandedBudget.longest_text) {
        *error = "text of more than " + std::to_string(qmdoc::kExpandedBudget.longest_text) +
                 " bytes in one object";
        return false;
    }
    if (!std::isfinite(text.font_size) || text.font_size <= 0) {
        *error = "a font size that is not a positive number";
        return false;
    }
    return true;
}

} // namespace

bool MeasureLine(const qmdoc::TextData& text, LineExtent* extent, std::string* error) {
    if (!Measurable(text, error)) return false;
    FontCache& cache = Fonts();
    std::lock_guard lock(cache.mutex);
    const Face* font = FaceFor(cache, text, error);
    if (!font) return false;
    FT_Face face = font->face;
    double scale = text.font_size / face->units_per_EM;
    std::vector<char32_t> line = CodePoints(text.text.substr(0, text.text.find('\n')));
    extent->advance = WalkLine(*font, line, scale, [&](FT_UInt glyph, double) {
        return LoadGlyph(*font, glyph) ? face->glyph->advance.x + Emboldening(*font) : FT_Pos(0);
    });
    double ascent = face->ascender, descent = -double(face->descender);
    auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->sTypoAscender - os2->sTypoDescender > 0)
        ascent = os2->sTypoAscender, descent = -double(os2->sTypoDescender);
    double sum = ascent + descent;
    extent->ascent = sum > 0 ? ascent / sum * text.font_size : 0.8 * text.font_size;
    extent->descent = sum > 0 ? descent / sum * text.font_size : 0.2 * text.font_size;
    return true;
}

bool OutlineText(const qmdoc::TextData& text, std::vector<GlyphOutline>* glyphs,
                 std::string* error) {
    glyphs->clear();
    if (!Measurable(text, error)) return false;
    FontCache& cache = Fonts();
    std::lock_guard lock(cache.mutex);
    const Face* font = FaceFor(cache, text, error);
    if (!font) return false;
    double scale = text.font_size / font->face->units_per_EM;
    std::vector<char32_t> line;
    double y = 0;
    for (char32_t c : CodePoints(text.text + "\n")) {
        if (c != U'\n') {
            line.push_back(c);
            continue;
        }
        OutlineLine(*font, line, scale, y, text.anchor, glyphs);
        line.clear();
        y -= kLeading * text.font_size;
    }
    return true;
}

} // namespace qmgeo
