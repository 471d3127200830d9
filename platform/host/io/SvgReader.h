// The SVG reader's parts: names resolved through namespace declarations, the context an
// element is read in, and the reader whose members are spread over the SvgRead*.cpp files by
// what they read.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "DocumentModel.h"
#include "SvgFilterGraph.h"
#include "SvgGeometry.h"
#include "SvgStyle.h"
#include "SvgStyleSheet.h"
#include "geometry/Render.h"

namespace qmio::svgread {

using namespace qmdoc;

struct ReadError {
    std::string message;
};

// ---- Names --------------------------------------------------------------------------------

enum class Ns { None, Svg, Xlink, Inkscape, Sodipodi, Qm, Xml, Other };

// The namespace declarations in force at an element, the innermost last.
struct Namespaces {
    std::vector<std::pair<std::string_view, std::string_view>> declarations;

    // element: an element's name, whose unprefixed form is SVG without a declaration.
    Ns Resolve(std::string_view prefix, bool element) const;
};

struct Name {
    Ns ns;
    std::string_view local;
};

// A qualified name split and its prefix resolved.
Name Split(std::string_view qname, const Namespaces& ns, bool element);

class Attributes {
  public:
    Attributes(pugi::xml_node node, const Namespaces& ns) {
        size_t count = 0;
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
            ++count;
        entries_.reserve(count);
        for (pugi::xml_attribute a : node.attributes()) {
            std::string_view name = a.name();
            if (name == "xmlns" || name.starts_with("xmlns:")) continue;
            Name n = Split(name, ns, false);
            entries_.push_back({n.ns, n.local, a.value()});
        }
    }
    // Null when absent.
    const char* Get(Ns ns, std::string_view local) const {
        for (const Entry& e : entries_)
            if (e.ns == ns && e.local == local) return e.value;
        return nullptr;
    }
    std::string_view Text(Ns ns, std::string_view local) const {
        const char* v = Get(ns, local);
        return v ? v : "";
    }
    bool True(Ns ns, std::string_view local) const { return Text(ns, local) == "true"; }
    // SVG 2's href, or xlink:href.
    std::string_view Href() const {
        const char* v = Get(Ns::None, "href");
        return v ? v : Text(Ns::Xlink, "href");
    }
    template <class F> void ForEach(F f) const {
        for (const Entry& e : entries_)
            f(e.ns, e.local, e.value);
    }

  private:
    struct Entry {
        Ns ns;
        std::string_view local;
        const char* value;
    };
    std::vector<Entry> entries_;
};

struct Context {
    Matrix ctm; // user space to page
    SvgStyle style;
    const Namespaces* ns = nullptr;
    int depth = 0;
    bool in_clip = false;
    int symbol = -1; // the symbol whose art is being read
    // Where pictures drawn for masks and filters can show at all, on the page (a mask's art
    // shows only over what it masks); anywhere unless bounded.
    bool bounded = false;
    Rect shows;
};

// Beyond this many pixels a picture of art is drawn at a lower resolution.
constexpr double kMaxPicturePixels = 1 << 24;

// The whole pixels of a picture's side that spans `pixels`, within what a canvas holds.
inline int32_t PictureSide(double pixels) {
    return std::clamp(int32_t(std::ceil(pixels - 1e-6)), 1, qmgeo::kMaxCanvasSide);
}

// Reads a linked picture for the renderer, as the host does.
bool ReadLinkedPicture(const std::string& path, RasterInfo* info, std::vector<uint8_t>* pixels,
                       std::string* error);

// A pattern's tile: its content, drawn through content_space into the tile's space (its top
// left at the origin, width by height), which to_user maps into the painted shape's user space.
struct PatternTile {
    pugi::xml_node content;
    Matrix to_user, content_space;
    double width = 0, height = 0;
};

// The opacity of a fill and of a stroke, 1 where unpainted.
struct PaintAlpha {
    double fill = 1, stroke = 1;
};

// Whether a matrix scales the same both ways, within what no eye tells apart (rotations written
// with six digits, scales rounded by editors): a stroke is then one width on the page.
bool UniformScale(const Matrix& m);

// Where a marker goes: a vertex in user space and the direction of the path there.
struct MarkerVertex {
    Point p;
    double angle = 0; // radians, in user space
};

SvgStyle Unpictured(SvgStyle style);

// The value an element gives a property of its own, by its style attribute over its
// attribute (not from style sheets or its parents); empty where it gives none.
std::string_view OwnProperty(pugi::xml_node node, std::string_view name);

// SVG's white space rules on the characters of a text node.
std::string TextSpaces(std::string_view raw, bool preserve);
// The family, size, weight, slant and anchor a text takes from its style.
void SetFont(const SvgStyle& style, TextData* data);
TextAnchor Anchor(std::string_view text_anchor);
// Whether characters of these styles look alike, so one text frame can hold them.
bool SameTextLook(const SvgStyle& a, const SvgStyle& b);

// Where a span that starts a line places it: its own x and y where it gives them, moved by dy.
struct LineStart {
    bool has_x = false, has_y = false;
    double x = 0, y = 0, dy = 0;
};

// One text frame being gathered from a text element and its spans.
struct TextGather {
    std::vector<std::string> lines;
    std::vector<LineStart> starts; // one a line
    bool started = false;
    bool have_look = false;
    SvgStyle look; // the style of the first characters
    // Why one frame cannot hold the text (several styles, characters placed or turned one by
    // one); empty where it can.
    std::string runs;
    pugi::xml_node on_path; // the textPath the characters are set along, if any
};

// Where a text's lines break, to name the line of an offset once the text is overwritten.
class LineBreaks {
  public:
    void Note(std::string_view text);
    long Line(size_t offset) const; // from 1

  private:
    std::vector<uint32_t> offsets_; // the breaks' offsets, or
    std::vector<uint64_t> bits_;    // a bit per byte, set at each break, where lines are short
};

class Reader {
  public:
    // The XML is parsed in place in bytes: the file is held once, not once more by the parser.
    Reader(std::string bytes, const std::string& folder, double picture_resolution)
        : bytes_(std::move(bytes)), folder_(folder), picture_resolution_(picture_resolution) {}
    std::unique_ptr<Document> Read();
    // What was read otherwise than the file says, one line each.
    const std::vector<std::string>& Warnings() const { return warnings_; }

  private:
    [[noreturn]] void Fail(pugi::xml_node node, const std::string& message) const;
    [[noreturn]] void FailAt(ptrdiff_t offset, const std::string& message) const;
    std::string AtLine(ptrdiff_t offset, const std::string& message) const;
    std::string AtElement(pugi::xml_node node, const std::string& message) const;
    void Warn(pugi::xml_node node, const std::string& message) const;
    Matrix Transform(pugi::xml_node node, std::string_view text) const;
    void Parse();
    void IndexIds();
    void ReadStyleSheets();
    void Release(pugi::xml_node node);
    void FreeRun(bool ends);
    const Namespaces* Scope(pugi::xml_node node, const Namespaces* outer);
    const Namespaces* ScopeFor(pugi::xml_node node);
    bool IsSvg(pugi::xml_node node, std::string_view local, const Namespaces* ns = nullptr);
    // Our own document data: custom colours, gradients, swatches, the artboard and the like.
    pugi::xml_node DocumentData(pugi::xml_node root);
    void SetUpPage(pugi::xml_node root, const Attributes& attrs);
    void FitToContent();

    // Presentation attributes, then the style sheets' rules, then the style attribute, then
    // the important declarations of the sheets and of the attribute.
    SvgStyle Cascade(pugi::xml_node node, const Attributes& attrs, const SvgStyle& parent) const;
    SvgPaint ContextPaint(const SvgPaint& paint) const;
    // pictured: masks and filters are the caller's to draw (see DrawPicture), else refused.
    Context Child(pugi::xml_node node, const Attributes& attrs, const Context& outer,
                  const Namespaces* ns, bool pictured = false) const;
    ArtRef NewArtIn(ArtType type, ArtRef parent, pugi::xml_node node,
                    PaintOrder order = PaintOrder::InsideOnTop);
    // Budgets of what a small file can make: geometry read again for uses, decoded pictures.
    void CountShownPoints(pugi::xml_node node, size_t points);
    // What is made anew for each place it shows (copied text, repeating gradients' stops),
    // counted with the points uses show: refused as "<shown_by_><verb>N<what>".
    void CountMade(pugi::xml_node node, size_t points, std::string_view verb,
                   std::string_view what);
    void CountPicture(pugi::xml_node node, size_t bytes);
    // The canvas as a picture in parent, placed on the page by matrix.
    Art* NewPicture(pugi::xml_node node, ArtRef parent, const qmgeo::Canvas& canvas,
                    const Matrix& matrix);
    void Check(Status status, pugi::xml_node node, const std::string& what) const;
    Point Page(const Matrix& m, Point p, pugi::xml_node node) const;
    void CheckMatrix(const Matrix& m, pugi::xml_node node) const;
    double Number(pugi::xml_node node, std::string_view text, const std::string& what) const;
    std::vector<double> Numbers(pugi::xml_node node, std::string_view text, size_t count,
                                const std::string& what) const;
    double Length(pugi::xml_node node, const Attributes& a, std::string_view name, Axis axis,
                  double fallback, const Context& ctx) const;

    void ReadDocumentData(pugi::xml_node node);
    bool ReadQmColor(pugi::xml_node node, const Attributes& a, Ns ns, std::string_view prefix,
                     Color* color) const;
    void ReadSymbols();
    void CheckSymbolCycles() const;
    void ReadLayers(pugi::xml_node root, const Context& ctx);
    void ReadWhole(pugi::xml_node root, const Attributes& a, const Context& ctx);
    void Layer(pugi::xml_node node, LayerRef layer, const Context& outer);

    void Element(pugi::xml_node node, ArtRef parent, const Context& outer);
    void Group(pugi::xml_node node, const Attributes& a, ArtRef parent, const Context& ctx);
    void Switch(pugi::xml_node node, const Attributes& a, ArtRef parent, const Context& ctx);
    void Fill(pugi::xml_node node, const Attributes& a, ArtRef art, const Context& ctx);
    void FillEffects(pugi::xml_node node, const Attributes& a, ArtRef group, const Context& ctx,
                     const Matrix& outside, bool clip_outside);
    // Whether an element names a mask or filter of its own.
    bool Pictured(pugi::xml_node node);
    // ns: the element's namespace scope.
    void Common(ArtRef art, pugi::xml_node node, const Attributes& a, const SvgStyle& style,
                const Namespaces* ns, bool leaf);
    void Tags(pugi::xml_node node, ArtRef art, const Namespaces* ns);
    void Clip(pugi::xml_node node, const std::string& id, ArtRef group, const Context& ctx);
    // placed: clipping paths read where they stand, not through the uses that name them;
    // only_placed: read those alone.
    void ClipContent(pugi::xml_node clip, ArtRef group, const Context& ctx,
                     const std::unordered_set<const void*>& placed, bool only_placed);
    int ClipChild(pugi::xml_node node, ArtRef group, const Context& outer);
    void Shape(pugi::xml_node node, const Attributes& a, std::string_view local, ArtRef parent,
               const Context& ctx);
    bool ShapeSubpaths(pugi::xml_node node, std::string_view d, bool own,
                       std::vector<Subpath>* out, Box* bounds);
    // The path data of a shape; made holds what it is made from for shapes other than path.
    std::string_view PathData(pugi::xml_node node, const Attributes& a, std::string_view local,
                              const Context& ctx, std::string& made) const;
    // The bounds of a shape's geometry in its user space; false where it has none.
    bool UserBounds(pugi::xml_node node, const Attributes& a, std::string_view local,
                    const Context& ctx, Box* box) const;
    // Of shapes other than path.
    std::string ShapeData(pugi::xml_node node, const Attributes& a, std::string_view local,
                          const Context& ctx) const;
    // object_space: widths stay as given (text, whose matrix scales them), else are scaled
    // onto the page.
    // alpha: where the fill's and the stroke's opacities go (the caller makes them the
    // opacity of objects); null: paint that is not opaque is refused.
    // outlines: the caller outlines a stroke under a non-uniform scale (see UniformScale),
    // whose width is then given in user space scaled by the matrix's mean scale; else such a
    // stroke is refused.
    PathStyle BuildStyle(pugi::xml_node node, const Attributes& a, const Context& ctx,
                         const Box* bounds, bool object_space = false,
                         PaintAlpha* alpha = nullptr, bool outlines = false);
    // The stroke of subpaths in user space as filled shapes on the page, for a matrix that
    // scales one way more than the other; stroke as BuildStyle gives it.
    std::vector<Subpath> OutlinedStroke(pugi::xml_node node, const std::vector<Subpath>& user,
                                        const StrokeStyle& stroke, const Matrix& ctm) const;
    bool Paint(pugi::xml_node node, const Attributes& a, const SvgPaint& paint, double opacity,
               std::string_view which, const Context& ctx, const Box* bounds, Color* color,
               double* alpha);
    bool Solid(pugi::xml_node node, Rgb rgb, double alpha, std::string_view which, Color* color,
               double* alpha_out) const;
    // An element of one of kinds and those it takes attributes from through href, one after
    // another; a loop is refused as what (its kinds, plural) that refer to each other.
    void HrefChain(pugi::xml_node first, std::initializer_list<std::string_view> kinds,
                   const char* what, std::vector<pugi::xml_node>* chain,
                   std::vector<Attributes>* attrs);
    std::vector<GradientStop> ReadStops(const std::vector<pugi::xml_node>& chain);
    bool GradientPaint(pugi::xml_node node, pugi::xml_node gradient, double opacity,
                       std::string_view which, const Context& ctx, const Box* bounds, Color* color,
                       double* alpha);
    void Text(pugi::xml_node node, const Attributes& a, ArtRef parent, const Context& ctx);
    void GatherText(pugi::xml_node node, const Context& ctx, TextGather& text);
    std::string_view SpaceBefore(pugi::xml_node element) const;
    void TextChars(std::string_view raw, const Context& ctx, TextGather& text);
    // Each tref copies the text anew: its nodes and characters count as what uses show.
    std::string ReferencedText(pugi::xml_node node, const Attributes& a);
    // Text one frame cannot hold, as frames of its runs, grouped.
    void StyledText(pugi::xml_node node, const Attributes& a, ArtRef parent, const Context& ctx);
    double BaselineShift(pugi::xml_node node, const SvgStyle& style) const;
    bool OnPath(pugi::xml_node text);
    // A text frame of data in parent, painted as look's style asks; own: the context whose
    // common properties (visibility, opacity, tags) the frame takes, or none for a frame that
    // is one of a group's.
    ArtRef TextObject(pugi::xml_node node, const Attributes& a, const Context& look,
                      std::shared_ptr<TextData> data, ArtRef parent, const Context* own);
    // The text as the outlines of its glyphs set along the path on_path names; look: the
    // context with the characters' style.
    void TextOnPath(pugi::xml_node node, const Attributes& a, pugi::xml_node on_path,
                    const TextData& data, ArtRef parent, const Context& ctx, const Context& look);
    // Flowed text: its paragraphs wrapped into the shapes of its region.
    void FlowText(pugi::xml_node node, const Attributes& a, ArtRef parent, const Context& ctx);
    void Image(pugi::xml_node node, const Attributes& a, ArtRef parent, const Context& ctx);
    std::string LinkedPath(pugi::xml_node node, std::string_view href) const;
    void Use(pugi::xml_node node, const Attributes& a, ArtRef parent, const Context& ctx);
    pugi::xml_node UseTarget(pugi::xml_node node, const Attributes& a);
    bool SymbolView(pugi::xml_node use, const Attributes& a, pugi::xml_node symbol,
                    const Context& ctx, Matrix* view);

    // A path, line, polyline or polygon with markers: the shape and a group of the marker's
    // art at each vertex, in a group that takes the element's opacity.
    void MarkedShape(pugi::xml_node node, const Attributes& a, std::string_view local,
                     ArtRef parent, const Context& ctx);
    void PlaceMarker(pugi::xml_node node, const std::string& value, const MarkerVertex& vertex,
                     bool start, ArtRef group, const Context& ctx);
    // The pattern element a paint refers to, or none.
    pugi::xml_node PatternOf(const SvgPaint& paint);
    void PatternedShape(pugi::xml_node node, const Attributes& a, std::string_view local,
                        ArtRef parent, const Context& ctx);
    // box: the shape's bounds in its user space, null where it has none.
    void PatternPart(pugi::xml_node node, const Attributes& a, std::string_view local,
                     pugi::xml_node pattern, bool stroke, ArtRef parent, const Context& ctx,
                     const Box* box);
    bool ResolvePattern(pugi::xml_node pattern, const Box* box, const Context& ctx,
                        PatternTile* tile);
    qmgeo::Canvas DrawTile(pugi::xml_node node, const PatternTile& tile, ArtRef parent,
                           const Context& ctx, int32_t width, int32_t height);
    const qmgeo::Canvas& Tile(pugi::xml_node node, const PatternTile& tile, ArtRef parent,
                              const Context& ctx, int32_t width, int32_t height);
    // Masks and filters: the art read into holder, in parent, becomes a picture in its place
    // (holder stays where the file names a mask or filter that is not there). content: the
    // matrix holder's art was read under.
    void DrawPicture(pugi::xml_node node, ArtRef parent, ArtRef holder, const Context& ctx,
                     const Matrix& content);
    struct SharedPicture {
        SvgStyle style;
        double tx = 0, ty = 0; // the matrix's move where it was drawn
        RasterInfo info;
        std::shared_ptr<const std::vector<uint8_t>> pixels; // none: nothing shows
        Matrix matrix;
    };
    // The pictures of an element drawn under the same matrices but for their move; none where
    // its picture is not shared.
    std::vector<SharedPicture>* PicturesAlike(pugi::xml_node node, const Context& ctx,
                                              const Matrix& content);
    const SharedPicture* FindSharedPicture(pugi::xml_node node, const Context& ctx,
                                           const Matrix& content);
    void KeepSharedPicture(pugi::xml_node node, const Context& ctx, const Matrix& content,
                           const Art* art);
    void PlaceSharedPicture(pugi::xml_node node, ArtRef parent, ArtRef holder,
                            const Context& ctx, const SharedPicture& picture);
    // pixels: what a filter run passes over, each pixel once a pass (see Passes).
    void CountFilterWork(pugi::xml_node node, double pixels);
    // area: the picture's, on the page.
    // bounds: the masked art's, on the page.
    void ApplyMask(pugi::xml_node mask, ArtRef parent, const Context& ctx, const Rect& area,
                   const Rect& bounds, const qmgeo::RenderOptions& options,
                   qmgeo::Canvas& canvas);
    Matrix BoxSpace(pugi::xml_node effect, const Matrix& ctm, const Rect& bounds) const;
    // images: where the elements feImage primitives show go, in the order of their places.
    FilterGraph ReadFilter(pugi::xml_node filter, const Context& ctx,
                           std::vector<pugi::xml_node>* images);
    pugi::xml_node ImageTarget(pugi::xml_node n);
    FilterImage DrawFilterImage(pugi::xml_node target, pugi::xml_node filter, ArtRef parent,
                                const Context& ctx, const qmgeo::RenderOptions& options,
                                int32_t width, int32_t height);
    void ReadPrimitive(pugi::xml_node n, FilterPrimitive& p, const Context& ctx) const;
    void ReadTransfer(pugi::xml_node n, FilterPrimitive& p) const;
    void ReadTurbulence(pugi::xml_node n, Turbulence& t) const;
    void ReadKernelUnit(pugi::xml_node n, FilterPrimitive& p) const;
    void ReadConvolution(pugi::xml_node n, Convolution& k) const;
    void ReadLighting(pugi::xml_node n, Lighting& l, const Context& ctx) const;
    void ReadLight(pugi::xml_node n, Lighting& l) const;
    double FilterNumber(pugi::xml_node n, const char* name, double fallback) const;
    std::vector<double> EffectRegion(pugi::xml_node effect, bool* bounding_box,
                                     const Context& ctx);
    bool IsNamed(pugi::xml_node node, std::string_view local) const;
    double Fraction(pugi::xml_node node, const Attributes& a, const char* name) const;
    // The filter or mask element a value of the property kind refers to; none where no
    // element has its id.
    pugi::xml_node EffectElement(pugi::xml_node node, const std::string& value,
                                 std::string_view kind) const;

    std::string bytes_; // the parser's text once parsed, no longer the file's
    mutable std::vector<std::string> warnings_;
    mutable std::unordered_set<std::string> warned_;
    LineBreaks line_breaks_;
    std::string folder_;
    double picture_resolution_; // pixels an inch
    std::unordered_set<const void*> effects_; // masks whose art is being read
    std::unordered_set<const void*> patterns_; // patterns whose tiles are being drawn
    // Tiles drawn: by content, its space, the tile's size and its size in pixels.
    using TileKey = std::tuple<const void*, double, double, double, double, double, double, double,
                               double, int32_t, int32_t>;
    std::map<TileKey, qmgeo::Canvas> tiles_;
    const SvgStyle* context_ = nullptr; // the shape whose marker is being read
    pugi::xml_document xml_;
    std::unique_ptr<Document> doc_;
    std::unordered_map<std::string_view, pugi::xml_node> ids_; // of named elements alone
    std::vector<pugi::xml_node> style_nodes_;
    StyleSheet sheet_;
    std::unordered_set<const void*> named_;
    struct Run { // shapes let go of, one after another (offsets in bytes_)
        size_t start = 0, end = 0, freed = 0;
        pugi::xml_node parent, before; // where they stood: what stands before the first
    } run_;
    std::vector<Subpath> subpaths_; // of the shape being read, kept for the next one's use
    // Paths read again for uses, in user space, parsed once (by element) from their second
    // reading on.
    struct ParsedShape {
        std::vector<Subpath> subpaths;
        size_t points = 0;
        Box bounds;
        bool has_bounds = false;
    };
    std::unordered_set<const void*> shown_shapes_;
    std::unordered_map<const void*, ParsedShape> parsed_shapes_;
    std::vector<pugi::xml_node> symbol_nodes_;
    std::unordered_map<std::string_view, int> symbol_index_;
    std::vector<SymbolRef> symbols_;
    std::vector<bool> symbol_transparent_;         // whose art holds transparency or blending
    std::vector<std::pair<int, int>> symbol_uses_; // symbol i's art shows symbol j
    std::unordered_map<std::string_view, GradientRef> svg_gradients_;
    // Repeating gradients laid out over shapes: by element, cycles and whether the first is
    // turned (reflected).
    using LaidGradient = std::tuple<const void*, int, bool>;
    std::map<LaidGradient, GradientRef> laid_gradients_;
    std::unordered_map<const void*, std::vector<GradientStop>> gradient_stops_; // by element
    std::vector<GradientRef> qm_gradients_;
    std::vector<PatternRef> qm_patterns_;
    std::deque<Namespaces> scopes_;
    std::unordered_map<const void*, const Namespaces*> scope_cache_;
    Namespaces no_declarations_;
    std::unordered_set<const void*> expanding_; // use elements and markers being expanded
    struct Picture {
        RasterInfo info;
        std::shared_ptr<const std::vector<uint8_t>> pixels;
    };
    // Embedded pictures by their image element, decoded once however often they are used.
    std::unordered_map<const void*, Picture> pictures_;
    Matrix root_, root_inverse_;
    Matrix viewport_matrix_; // the root's own user space, outside its viewBox
    Viewport viewport_;
    SvgStyle root_style_;
    bool own_file_ = false; // the file carries our document data
    bool fit_to_content_ = false;
    size_t objects_ = 0;
    size_t shown_by_uses_ = 0; // elements read again for uses
    const char* shown_by_ = "uses"; // what reads them again, as refusals name it
    size_t shown_points_ = 0;  // points of paths and text read again for uses
    size_t picture_bytes_ = 0; // of the pictures decoded or drawn
    double filter_work_ = 0;   // pixels filter runs passed over, a pass each
    // Filter and mask pictures drawn, by element, matrix but for its move, and the content's
    // matrix within it.
    using PictureKey = std::tuple<const void*, double, double, double, double, double, double,
                                  double, double, double, double>;
    std::map<PictureKey, std::vector<SharedPicture>> shared_pictures_;
    size_t elements_ = 0;
};

} // namespace qmio::svgread
