#include "geometry/Expand.h"

#include "geometry/Affine.h"
#include "geometry/TextOutline.h"

#include <cmath>
#include <memory>
#include <string>

namespace qmgeo {

namespace {

using namespace qmdoc;

// Plug-in results inside each other deeper than this are a cycle.
constexpr int kMaxNesting = 64;

void SelectSubtree(Document& doc, ArtRef root) {
    for (ArtRef at = root; at; at = NextInSubtree(doc, root, at))
        EditArt(doc, at)->attributes |= kSelected;
}

void CopyAppearance(const Art& from, Art& to) {
    to.blend_mode = from.blend_mode;
    to.opacity = from.opacity;
    to.isolated = from.isolated;
    to.knockout = from.knockout;
}

// ---- Carrying art to the page ----------------------------------------------------------------

void TransformPaint(Color& color, const Matrix& m) {
    if (color.kind == ColorKind::Gradient)
        color.gradient.matrix = Multiply(m, color.gradient.matrix);
}

// Stroke widths and dashes grow with the mean scale of a matrix.
void ScaleStroke(StrokeStyle& stroke, const Matrix& m) {
    double scale = std::sqrt(std::fabs(Determinant(m)));
    stroke.width *= scale;
    stroke.dash_offset *= scale;
    for (double& d : stroke.dash)
        d *= scale;
}

void TransformStyle(PathStyle& style, const Matrix& m, bool scale_stroke) {
    TransformPaint(style.fill.color, m);
    TransformPaint(style.stroke.color, m);
    if (scale_stroke) ScaleStroke(style.stroke, m);
}

Segment Transformed(const Matrix& m, const Segment& s) {
    return {Apply(m, s.p), Apply(m, s.in), Apply(m, s.out), s.corner};
}

void TransformTree(Document& doc, ArtRef root, const Matrix& m, int nesting);

void TransformOne(Document& doc, ArtRef ref, const Matrix& m, int nesting) {
    Art& art = *EditArt(doc, ref);
    switch (art.type) {
    case ArtType::Path: {
        auto data = std::make_shared<PathData>(*art.path);
        for (Segment& s : data->segments)
            s = Transformed(m, s);
        art.path = std::move(data);
        TransformStyle(art.style.Edit(), m, true);
        return;
    }
    case ArtType::TextFrame:
    case ArtType::LegacyText: {
        // Text measures its strokes in text space, which its matrix carries along.
        auto text = std::make_shared<TextData>(art.text ? *art.text : TextData{});
        text->matrix = Multiply(m, text->matrix);
        art.text = std::move(text);
        TransformStyle(art.style.Edit(), m, false);
        return;
    }
    case ArtType::Raster:
    case ArtType::Placed:
    case ArtType::Symbol:
        art.matrix = Multiply(m, art.matrix);
        return;
    case ArtType::PluginArt: {
        ArtRef result = art.plugin_result;
        if (nesting < kMaxNesting && GetArt(doc, result))
            TransformTree(doc, result, m, nesting + 1);
        return;
    }
    default:
        return;
    }
}

void TransformTree(Document& doc, ArtRef root, const Matrix& m, int nesting) {
    for (ArtRef at = root; at; at = NextInSubtree(doc, root, at))
        TransformOne(doc, at, m, nesting);
}

// ---- Text outlines ---------------------------------------------------------------------------

// A compound path of the glyph's contours, in page space, outer contours still clockwise.
Status AddGlyph(Document& doc, ArtRef group, const GlyphOutline& glyph, const Matrix& m,
                const PathStyle& style) {
    ArtRef compound;
    Status status =
        NewArt(doc, ArtType::CompoundPath, PaintOrder::InsideOnBottom, group, &compound);
    bool mirrored = Determinant(m) < 0;
    for (const Contour& contour : glyph.contours) {
        if (status != Status::Ok) return status;
        Contour placed;
        for (const Segment& s : contour)
            placed.push_back(Transformed(m, s));
        if (mirrored) placed = Reversed(placed);
        ArtRef path;
        status = NewArt(doc, ArtType::Path, PaintOrder::InsideOnBottom, compound, &path);
        if (status == Status::Ok)
            status = SetSegments(doc, path, 0, int(placed.size()), placed.data());
        if (status == Status::Ok) status = SetClosed(doc, path, true);
    }
    if (status == Status::Ok) status = SetStyle(doc, compound, style);
    return status;
}

Status AddGlyphs(Document& doc, ArtRef group, const Art& text,
                 const std::vector<GlyphOutline>& glyphs) {
    const Matrix& m = text.text->matrix;
    PathStyle style = text.style;
    ScaleStroke(style.stroke, m);
    for (const GlyphOutline& glyph : glyphs) {
        Status status = AddGlyph(doc, group, glyph, m, style);
        if (status != Status::Ok) return status;
    }
    return Status::Ok;
}

bool IsText(const Art* art) {
    return art && (art->type == ArtType::TextFrame || art->type == ArtType::LegacyText);
}

} // namespace

Status OutlineTextArt(Document& doc, ArtRef text, ArtRef* outlines) {
    const Art* art = GetArt(doc, text);
    if (!art) return Status::BadHandle;
    if (!IsText(art) || !art->text || !Regular(art->text->matrix)) return Status::BadParameter;
    std::vector<GlyphOutline> glyphs;
    std::string error;
    if (!OutlineText(*art->text, &glyphs, &error)) return Status::NotFound;
    ArtRef group;
    Status status = NewArt(doc, ArtType::Group, PaintOrder::Above, text, &group);
    if (status != Status::Ok) return status;
    status = AddGlyphs(doc, group, *GetArt(doc, text), glyphs);
    if (status != Status::Ok) {
        DisposeArt(doc, group);
        return status;
    }
    SelectSubtree(doc, group);
    if (outlines) *outlines = group;
    return Status::Ok;
}

Status ConvertLegacyText(Document& doc, ArtRef legacy, PaintOrder order, ArtRef prep,
                         ArtRef* group) {
    const Art* art = GetArt(doc, legacy);
    if (!art) return Status::BadHandle;
    if (art->type != ArtType::LegacyText) return Status::BadParameter;
    ArtRef made, frame;
    Status status = NewArt(doc, ArtType::Group, order, prep, &made);
    if (status != Status::Ok) return status;
    status = DuplicateArt(doc, legacy, PaintOrder::InsideOnTop, made, &frame);
    if (status != Status::Ok) {
        DisposeArt(doc, made);
        return status;
    }
    EditArt(doc, frame)->type = ArtType::TextFrame;
    if (group) *group = made;
    return Status::Ok;
}

Status BreakSymbolLink(Document& doc, ArtRef instance, PaintOrder order, ArtRef prep, ArtRef* art) {
    const Art* a = GetArt(doc, instance);
    if (!a) return Status::BadHandle;
    if (a->type != ArtType::Symbol) return Status::BadParameter;
    const Symbol* symbol = GetSymbol(doc, a->symbol);
    if (!symbol || !GetArt(doc, symbol->art)) return Status::BadHandle;
    if (!Regular(a->matrix)) return Status::BadParameter;
    ArtRef copy;
    Status status = DuplicateArt(doc, symbol->art, order, prep, &copy);
    if (status != Status::Ok) return status;
    const Art& source = *GetArt(doc, instance);
    TransformTree(doc, copy, source.matrix, 0);
    Art& made = *EditArt(doc, copy);
    CopyAppearance(source, made);
    made.attributes = source.attributes;
    SelectSubtree(doc, copy);
    if (art) *art = copy;
    return Status::Ok;
}

Status ExpandArt(Document& doc, ArtRef art, Expansion what, ArtRef* result) {
    const Art* a = GetArt(doc, art);
    if (!a) return Status::BadHandle;
    ArtRef made;
    Status status = Status::Ok;
    if (a->type == ArtType::Symbol && what.symbols) {
        status = BreakSymbolLink(doc, art, PaintOrder::Above, art, &made);
    } else if (a->type == ArtType::PluginArt && what.plugin_art && GetArt(doc, a->plugin_result)) {
        status = DuplicateArt(doc, a->plugin_result, PaintOrder::Above, art, &made);
        if (status == Status::Ok) {
            const Art& source = *GetArt(doc, art);
            Art& group = *EditArt(doc, made);
            CopyAppearance(source, group);
            group.attributes = source.attributes;
            SelectSubtree(doc, made);
        }
    } else {
        if (result) *result = art;
        return Status::Ok;
    }
    if (status != Status::Ok) return status;
    // The object came from a layer's tree or a group, so it can go.
    DisposeArt(doc, art);
    if (result) *result = made;
    return Status::Ok;
}

} // namespace qmgeo
