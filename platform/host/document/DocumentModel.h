// The stand-in host's document: layers, the art tree, paint, colours, swatches and undo
// snapshots. A library of its own: no toolkit, no global host, no suites. The host's suites,
// its readers and writers and its geometry all work through these functions.
//
// Objects live in arenas and are reached through handles {slot index, generation}. A slot's
// generation comes from one counter of the document that only ever grows (undo never rewinds
// it), so a handle to an object that was disposed, or that an undo took away, never matches
// again: lookups answer null or Status::BadHandle, never a stale object. Lookup is one index
// and one comparison.
//
// Coordinates are page points, y upwards. Paint order inside a group runs from its first
// child (front) to its last (back); layer 0 is the top layer.
//
// Call order: make a Document, change it through these functions; TakeSnapshot at the start
// of a command, Restore(snapshot) to take the command back (as often as wanted).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qmdoc {

// ---- Results --------------------------------------------------------------------------------

enum class Status {
    Ok,
    BadHandle,       // null, disposed, undone or of another document
    BadParameter,    // an argument out of its range, or an object of the wrong kind
    OutOfRange,      // an index past the count
    TooManySegments, // a path would exceed kMaxSegments
    TooManyObjects,  // the document would hold more than ObjectLimit() objects
    NotFound,        // a lookup by name found nothing
    CantDispose,     // e.g. the last layer, or a layer's root group
    Cancelled,       // a long operation stopped when asked to; nothing changed
};

// The length of the UTF-8 character at the start of text that a saved file holds as it is
// (what XML carries); 0 for a byte that starts none. Saving writes others as U+FFFD.
size_t SavedCharLength(std::string_view text);
// Whether a saved file holds all of text as it is: names that must stay apart (custom
// colours) are refused unless it does.
bool SavedAsIs(std::string_view text);

// Segment counts and indices are 16-bit in the plug-ins.
constexpr int kMaxSegments = 32767;
// Points lie within this far of the origin, in points, so a saved file reads back the same.
constexpr double kMaxCoordinate = 1e12;
// A document holds at most this many art objects (see ArtObjectCount), as many as a file the
// host reads may make: art past it is refused where it would be made, so whatever the host
// holds, it saves in a file it opens again.
constexpr size_t kMaxObjects = 1'000'000;
// The limit in force: kMaxObjects, unless lowered (for tests, to reach it with small input).
size_t ObjectLimit();
void LowerObjectLimit(size_t most);


// ---- Handles --------------------------------------------------------------------------------

// A reference into one arena. Index 0 is never used, so a value-initialised handle is null.
template <class Tag> struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(Handle a, Handle b) = default;
};
struct ArtTag;
struct LayerTag;
struct CustomColorTag;
struct GradientTag;
struct PatternTag;
struct SymbolTag;
using ArtRef = Handle<ArtTag>;
using LayerRef = Handle<LayerTag>;
using CustomColorRef = Handle<CustomColorTag>;
using GradientRef = Handle<GradientTag>;
using PatternRef = Handle<PatternTag>;
using SymbolRef = Handle<SymbolTag>;

// Handles cross the C suites as opaque pointers: generation in the high half, index in the
// low half. A pointer made this way is never dereferenced.
template <class Tag> void* ToPointer(Handle<Tag> h) {
    return reinterpret_cast<void*>(uintptr_t(uint64_t(h.generation) << 32 | h.index));
}
template <class Tag> Handle<Tag> FromPointer(const void* p) {
    uint64_t bits = reinterpret_cast<uintptr_t>(p);
    return {uint32_t(bits), uint32_t(bits >> 32)};
}

// ---- Geometry records -----------------------------------------------------------------------

struct Point {
    double h = 0, v = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
// top > bottom (y up).
struct Rect {
    double left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};
// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    friend bool operator==(const Matrix&, const Matrix&) = default;
};

// One anchor with its two handles; corner: the handles are not kept collinear by editing.
struct Segment {
    Point p, in, out;
    bool corner = true;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// ---- Paint ----------------------------------------------------------------------------------

// Grey is an amount of ink (0 white, 1 black); a custom colour's tint is a reduction
// (0 full ink, 1 none). Every component is 0..1.
enum class ColorKind { None, Gray, Four, Three, Custom, Gradient, Pattern };

// A gradient as painted on one object.
struct GradientPaint {
    GradientRef gradient;
    Point origin;
    double angle = 0; // degrees
    double length = 0;
    Matrix matrix;
    double highlight_angle = 0, highlight_length = 0;
    friend bool operator==(const GradientPaint&, const GradientPaint&) = default;
};

struct Color {
    ColorKind kind = ColorKind::None;
    double gray = 0;                                     // Gray
    double cyan = 0, magenta = 0, yellow = 0, black = 0; // Four
    double red = 0, green = 0, blue = 0;                 // Three
    CustomColorRef custom;                               // Custom
    double tint = 0;                                     // Custom
    GradientPaint gradient;                              // Gradient
    PatternRef pattern;                                  // Pattern
    friend bool operator==(const Color&, const Color&) = default;
};

struct FillStyle {
    Color color;
    bool overprint = false;
    friend bool operator==(const FillStyle&, const FillStyle&) = default;
};

enum class LineCap { Butt = 0, Round = 1, Projecting = 2 };
enum class LineJoin { Round = 0, Bevel = 1, Miter = 2 }; // the host's join numbers

struct StrokeStyle {
    Color color;
    bool overprint = false;
    double width = 1;
    std::vector<double> dash; // empty: solid; at most 6 entries
    double dash_offset = 0;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    double miter_limit = 4;
    friend bool operator==(const StrokeStyle&, const StrokeStyle&) = default;
};

struct PathStyle {
    bool fill_paint = false;
    FillStyle fill;
    bool stroke_paint = false;
    StrokeStyle stroke;
    bool clip = false; // this path clips its clipped group
    bool lock_clip = false;
    bool even_odd = false;
    double resolution = 800;
    friend bool operator==(const PathStyle&, const PathStyle&) = default;
};

// ---- Document-level objects -----------------------------------------------------------------

struct CustomColor {
    std::string name;         // UTF-8; several colours may share a name
    std::string display_name; // empty: the name
    Color definition;         // Four or Three
    bool spot = true;         // spot, else global process
};

struct GradientStop {
    double midpoint = 50;  // percent between this stop and the next
    double ramp_point = 0; // percent along the gradient
    Color color;           // Gray, Four, Three or Custom
    double opacity = 1;
    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

enum class GradientType { Linear = 0, Radial = 1 };

struct Gradient {
    std::string name;
    GradientType type = GradientType::Linear;
    std::vector<GradientStop> stops; // by ramp point; at least two once painted
};

// A pattern is kept by name and the colour it is painted as where patterns cannot be drawn.
struct Pattern {
    std::string name;
    Color first_color;
};

struct Swatch {
    std::string name;
    Color color;
};

// A symbol definition: its art is a group outside every layer.
struct Symbol {
    std::string name;
    ArtRef art;
};

struct Layer {
    std::string title;
    bool visible = true, preview = true, editable = true, printed = true, is_template = false;
    ArtRef group; // root group of the layer's art; never in an art set
};

// ---- Art ------------------------------------------------------------------------------------

// A value that copies of an object share until one of them changes it: copying an object
// copies a pointer, and a change copies the value first while others still hold it. Null
// stands for T's default value, so default objects allocate nothing.
template <class T> class Shared {
  public:
    Shared() = default;
    Shared(const T& value) : value_(std::make_shared<T>(value)) {}
    // Shares a value another holder made (non-const); null stands for the default value.
    explicit Shared(std::shared_ptr<const T> value) : value_(std::move(value)) {}
    const T& operator*() const { return value_ ? *value_ : Default(); }
    const T* operator->() const { return &**this; }
    operator const T&() const { return **this; }
    T& Edit() {
        if (!value_)
            value_ = std::make_shared<T>();
        else if (value_.use_count() > 1)
            value_ = std::make_shared<T>(*value_);
        // Every value here was made non-const, so writing it is sound.
        return const_cast<T&>(*value_);
    }
    friend bool operator==(const Shared& a, const Shared& b) {
        return a.value_ == b.value_ || *a == *b;
    }

  private:
    static const T& Default() {
        static const T value{};
        return value;
    }
    std::shared_ptr<const T> value_;
};

// The host's art type numbers.
enum class ArtType : int16_t {
    Any = -1, // only in matching specifications
    Unknown = 0,
    Group = 1,
    Path = 2,
    CompoundPath = 3,
    Placed = 4,
    MysteryPath = 5,
    Raster = 6,
    PluginArt = 7,
    Mesh = 8,
    TextFrame = 9,
    Symbol = 10,
    LegacyText = 11,
};

// User attribute bits.
constexpr uint32_t kSelected = 1, kLocked = 2, kHidden = 4;

// Where a new or moved object goes, relative to prep (an object, or for the layer-wide orders
// nothing).
enum class PaintOrder {
    Above = 1,       // directly in front of prep, in prep's group
    Below = 2,       // directly behind prep
    InsideOnTop = 3, // first child of group prep
    InsideOnBottom = 4,
    AboveAll = 5, // first child of the current layer's group (prep ignored)
    BelowAll = 6, // last child of the current layer's group
};

// Segments are shared between snapshots and copied when written. Data handed to a path from
// outside is made with std::make_shared<PathData>, never as a const object: the library
// writes unshared data in place.
struct PathData {
    std::vector<Segment> segments;
    // Per segment: 0 none, 1 in, 2 out, 3 anchor, 4 all; empty while none was ever selected.
    std::vector<int16_t> selection;
};

struct RasterInfo {
    int32_t width = 0, height = 0; // pixels
    int16_t color_space = 0;       // 0 grey, 1 RGB, 2 CMYK, with 0x10 set when alpha leads
    int16_t bits_per_pixel = 8;
    int32_t byte_width = 0; // bytes a row
};

// Where each line of text stands against its start point.
enum class TextAnchor { Start, Middle, End };

struct TextData {
    std::string text; // UTF-8, lines separated by '\n'
    std::string font_family = "DejaVu Sans";
    double font_size = 12;
    int font_weight = 400; // 1 to 1000, as CSS numbers weights
    bool italic = false;
    TextAnchor anchor = TextAnchor::Start;
    Matrix matrix; // places the baseline start of the first line at (tx, ty)
};

struct Tag {
    std::string name, type, value; // type "string", "integer", "real" or "boolean"
};

// The small fields come first, packed, since every object of the document has one record.
// The blending modes: 0 normal, then multiply, screen, overlay, soft light, hard light, colour
// dodge, colour burn, darken, lighten, difference, exclusion, hue, saturation, colour and
// luminosity.
constexpr int kLastBlendMode = 15;

struct Art {
    ArtType type = ArtType::Unknown;
    bool closed = false;  // Path
    bool clipped = false; // Group
    uint32_t attributes = 0;
    // Tree: indices into the art arena (0: none). The layer group's parent is 0.
    uint32_t parent = 0, first_child = 0, last_child = 0, prev = 0, next = 0;
    uint32_t layer = 0; // index of the owning layer for a layer group; 0 otherwise

    // Paths (and the paint of compound paths' members, text frames)
    std::shared_ptr<const PathData> path; // Path only; never null on a path
    Shared<PathStyle> style;              // change through Edit()

    // Appearance
    int blend_mode = 0; // 0 normal to kLastBlendMode; any other paints normally
    bool isolated = false, knockout = false;
    double opacity = 1;
    std::string art_style; // empty: plain paint

    std::vector<Tag> tags;

    // Raster and placed art, text, symbol instances, plug-in art
    RasterInfo raster_info;
    std::shared_ptr<const std::vector<uint8_t>> pixels; // Raster: height * byte_width bytes
    Matrix matrix;    // Raster, Placed, Symbol instance: object space to page
    std::string file; // Placed: the linked file
    Point size;       // Placed: width and height of the linked picture in points
    std::shared_ptr<const TextData> text; // TextFrame, LegacyText
    SymbolRef symbol;                     // Symbol instance
    ArtRef plugin_result;                 // PluginArt: the group it draws as (outside every layer)
    std::string plugin_name;
};

// ---- The document ---------------------------------------------------------------------------

// An arena's slots, kept in chunks that snapshots share: taking a snapshot copies one pointer
// a chunk, and the first change to a slot of a shared chunk copies that chunk alone, so a
// command pays for what it changes, not for the size of the document. Reading goes through the
// const accessors; any non-const access to a slot is taken as a change. Chunks are small, so
// changing one object copies few others.
template <class Slot> class SlotChunks {
  public:
    static constexpr size_t kChunk = 32;
    using Chunk = std::array<Slot, kChunk>;

    SlotChunks() { emplace_back(); } // slot 0, never used
    size_t size() const { return size_; }
    void reserve(size_t) {}
    const Slot& operator[](size_t i) const { return (*chunks_[i / kChunk])[i % kChunk]; }
    Slot& operator[](size_t i) {
        std::shared_ptr<Chunk>& chunk = chunks_[i / kChunk];
        if (chunk.use_count() > 1) chunk = std::make_shared<Chunk>(*chunk);
        return (*chunk)[i % kChunk];
    }
    void emplace_back() {
        if (size_ % kChunk == 0) chunks_.push_back(std::make_shared<Chunk>());
        (*this)[size_++] = Slot{};
    }

    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Slot;
        using difference_type = std::ptrdiff_t;
        using pointer = const Slot*;
        using reference = const Slot&;
        const_iterator(const SlotChunks* slots, size_t i) : slots_(slots), i_(i) {}
        reference operator*() const { return (*slots_)[i_]; }
        pointer operator->() const { return &(*slots_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) { return {slots_, i_++}; }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

      private:
        const SlotChunks* slots_;
        size_t i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

  private:
    std::vector<std::shared_ptr<Chunk>> chunks_;
    size_t size_ = 0;
};

template <class T> struct Arena {
    struct Slot {
        uint32_t generation = 0; // 0: free
        T value{};
    };
    SlotChunks<Slot> slots; // slot 0 unused
    std::vector<uint32_t> free;
};

// Everything an undo brings back.
struct DocumentState {
    Arena<Art> art;
    Arena<Layer> layers;
    std::vector<LayerRef> layer_order; // index 0 on top
    LayerRef current_layer;
    Arena<CustomColor> custom_colors;
    std::vector<CustomColorRef> custom_color_order; // in creation order
    Arena<Gradient> gradients;
    std::vector<GradientRef> gradient_order;
    Arena<Pattern> patterns;
    std::vector<PatternRef> pattern_order;
    Arena<Symbol> symbols;
    std::vector<SymbolRef> symbol_order;
    std::vector<Swatch> swatches;
    PathStyle current_style; // what new paths get
    std::string file_path;   // the document's file specification
    std::string file_format; // e.g. "Adobe Illustrator EPSF"; empty: the native format
    std::string file_format_parameters;
    int16_t ruler_units = 3; // points
    Rect artboard{0, 792, 612, 0};
};

struct Document {
    DocumentState state;
    uint32_t next_generation = 1; // outside the state: an undo never rewinds it
    // The styles art and snapshots hold, by hash, so art given an equal style shares one.
    // Weak: a style goes with the last holder, and its entry with the next sweep.
    std::unordered_multimap<std::size_t, std::weak_ptr<const PathStyle>> styles;
    std::size_t styles_after_sweep = 0;
};

// A new document: one layer "Layer 1", current, with an empty group.
std::unique_ptr<Document> NewDocument();

using Snapshot = DocumentState;
Snapshot TakeSnapshot(const Document& doc);
// Brings back the snapshot's state; handles of objects in it are valid again, handles made
// since are stale.
void Restore(Document& doc, const Snapshot& snapshot);

// ---- Layers ---------------------------------------------------------------------------------

int CountLayers(const Document& doc);
LayerRef NthLayer(const Document& doc, int index); // null past the count
const Layer* GetLayer(const Document& doc, LayerRef layer);
Layer* EditLayer(Document& doc, LayerRef layer);     // title and flags; not the group
int LayerIndex(const Document& doc, LayerRef layer); // -1 for a bad handle
// order: Above or Below prep, or AboveAll / BelowAll (prep null). A new layer is visible,
// editable, printed, preview on, template off, titled "Layer N". The current layer stays.
Status InsertLayer(Document& doc, LayerRef prep, PaintOrder order, LayerRef* layer);
// Disposes of the layer and all its art; the last layer cannot go.
Status DeleteLayer(Document& doc, LayerRef layer);
LayerRef LayerByTitle(const Document& doc, const std::string& title); // first from the top
Status SetCurrentLayer(Document& doc, LayerRef layer);

// ---- Art tree -------------------------------------------------------------------------------

const Art* GetArt(const Document& doc, ArtRef art);
// For changes of attributes, style, tags and the like; not for the tree links.
Art* EditArt(Document& doc, ArtRef art);
// Alive and inside a layer's tree: the art of symbols and plug-in results is alive but not valid.
bool ValidArt(const Document& doc, ArtRef art);
ArtRef RefOf(const Document& doc, uint32_t index); // the handle of a live slot, else null
std::size_t LiveArtCount(const Document& doc);     // every live object, root groups included
// The objects counted against ObjectLimit(): every live one but the root groups of layers and
// symbols (a plug-in art's result group counts, as it is saved as art of its own).
std::size_t ArtObjectCount(const Document& doc);

// A new empty object of type (not Any/Unknown... any concrete type), placed by order and prep.
// A compound path holds paths only. New plug-in art comes with an empty result group.
Status NewArt(Document& doc, ArtType type, PaintOrder order, ArtRef prep, ArtRef* art);
// Disposes of the object and everything below it. Root groups (of a layer, a symbol, plug-in
// art) cannot be disposed of: CantDispose.
Status DisposeArt(Document& doc, ArtRef art);
// Moves art (with its subtree) to the place order/prep names; not into its own subtree, and
// no root group.
Status ReorderArt(Document& doc, PaintOrder order, ArtRef prep, ArtRef art);
// A deep copy placed by order and prep, with the user attributes of the source.
Status DuplicateArt(Document& doc, ArtRef art, PaintOrder order, ArtRef prep, ArtRef* copy);

ArtRef Parent(const Document& doc, ArtRef art);     // null for a layer group
ArtRef FirstChild(const Document& doc, ArtRef art); // null without children
ArtRef LastChild(const Document& doc, ArtRef art);
ArtRef NextSibling(const Document& doc, ArtRef art); // towards the back
ArtRef PriorSibling(const Document& doc, ArtRef art);
LayerRef LayerOf(const Document& doc, ArtRef art);           // null for art outside the layers
ArtRef FirstArtOfLayer(const Document& doc, LayerRef layer); // the layer group

// Geometric bounds (curves tightened, stroke width not counted); of a group the union of its
// children's, a clipped group's being its clipping paths'. Empty (no geometry): false. Text has
// no outline without its font, so it adds nothing here.
bool ArtBounds(const Document& doc, ArtRef art, Rect* bounds);
// Where art puts ink: its geometric bounds with every painted stroke's reach (half its width
// across the outline, round and projecting caps, round joins, miter tips within the limit;
// clipping paths paint nothing). Text adds nothing here either.
bool PaintedBounds(const Document& doc, ArtRef art, Rect* bounds);
// Text by its glyph outlines (closed contours in text space, from the fonts geometry reads):
// their control points under the matrix, with the reach of a stroke style paints. False
// without a point.
bool TextBounds(const std::vector<std::vector<Segment>>& contours, const Matrix& matrix,
                const PathStyle& style, Rect* bounds);

// ---- Art sets -------------------------------------------------------------------------------
// Tree order, front to back, parents before children, layer by layer from the top; layer
// groups are never listed.

struct MatchSpec {
    ArtType type = ArtType::Any;
    uint32_t mask = 0, value = 0; // (attributes & mask) == value
};
std::vector<ArtRef> SelectedArt(const Document& doc); // objects whose own selected bit is set
// Objects matching any of the specifications.
std::vector<ArtRef> MatchingArt(const Document& doc, const std::vector<MatchSpec>& specs);
std::vector<ArtRef> LayerArt(const Document& doc, LayerRef layer);
// Depth-first successor of art inside root's subtree (root itself excluded), null at the end.
ArtRef NextInSubtree(const Document& doc, ArtRef root, ArtRef art);

// What drawing roots takes once symbols are expanded: each symbol instance and plug-in art
// counts itself and the tree it draws, hidden objects and what they hold count nowhere, and a
// symbol that shows itself counts once.
struct ExpandedSize {
    size_t objects = 0;
    size_t points = 0;        // of paths, and of text at kTextBytePoints a byte
    size_t picture_bytes = 0; // raster art's pixels
    size_t longest_text = 0;  // bytes of the longest text object
};

// A glyph's outline takes about this many points, so drawing a byte of text costs as much as
// drawing that many points of a path.
constexpr size_t kTextBytePoints = 32;

// Symbol instances inside symbols multiply: a file of a few kilobytes can show billions of
// objects, gigabytes of geometry or pictures. Drawings past this are refused before a rendering
// or a written file is begun. A text object's glyphs are outlined at once, so its length is
// bounded by itself (OutlineText refuses longer text).
constexpr ExpandedSize kExpandedBudget{4'000'000, 10'000'000, size_t(512) << 20, 32'768};

// The bytes of pixels the picture a placed object links to decodes to, as far as its file tells
// (0 when it cannot be read): placed pictures are read each time they are drawn.
using PlacedPictureBytes = std::function<size_t(const std::string& file)>;

// Counting stops once a measure passes most, which then reads above it: a file whose symbols
// multiply to billions is measured in time linear in its size. Placed pictures count when
// placed is given.
ExpandedSize MeasureExpanded(const Document& doc, const std::vector<ArtRef>& roots,
                             const ExpandedSize& most, const PlacedPictureBytes& placed = {});

// Within kExpandedBudget: empty; else what passes it ("more than 4000000 objects once its
// symbols are expanded", "text of more than 32768 bytes in one object").
std::string ExpandedSizeRefusal(const Document& doc, const std::vector<ArtRef>& roots,
                                const PlacedPictureBytes& placed = {});

// ---- Paths ----------------------------------------------------------------------------------

int SegmentCount(const Document& doc, ArtRef path); // -1 when not a path
// Whether every point of the segments lies within kMaxCoordinate; segments beyond it are
// refused with BadParameter.
bool SegmentsInRange(const Segment* segments, size_t count);
Status GetSegments(const Document& doc, ArtRef path, int first, int count, Segment* out);
// Overwrites count segments from first; the path grows when they run past its end.
Status SetSegments(Document& doc, ArtRef path, int first, int count, const Segment* in);
Status InsertSegments(Document& doc, ArtRef path, int before, int count, const Segment* in);
Status DeleteSegments(Document& doc, ArtRef path, int first, int count);
Status SetSegmentCount(Document& doc, ArtRef path, int count); // new segments at the origin
Status ReverseSegments(Document& doc, ArtRef path);
Status SetClosed(Document& doc, ArtRef path, bool closed);
Status SetSegmentSelection(Document& doc, ArtRef path, int index, int16_t selection);

// Path style of art: a path's own; a compound path's from its first path; a text frame's;
// other art (groups, rasters, placed art) reports fill and stroke unpainted.
// The reference holds until the art's style changes or the art goes.
const PathStyle& GetStyle(const Document& doc, ArtRef art);
// On a path: its style. On a compound path: every path in it. On a text frame: its paint.
// Other art: BadParameter.
Status SetStyle(Document& doc, ArtRef art, const PathStyle& style);

// ---- Colours, gradients, swatches -----------------------------------------------------------

Status NewCustomColor(Document& doc, const CustomColor& color, CustomColorRef* ref);
const CustomColor* GetCustomColor(const Document& doc, CustomColorRef ref);
Status SetCustomColor(Document& doc, CustomColorRef ref, const CustomColor& color);
// CantDispose while any paint (art, current style, gradient, pattern, swatch) still uses it.
Status DeleteCustomColor(Document& doc, CustomColorRef ref);
CustomColorRef CustomColorByName(const Document& doc, const std::string& name); // first made

Status NewGradient(Document& doc, const Gradient& gradient, GradientRef* ref);
const Gradient* GetGradient(const Document& doc, GradientRef ref);
Gradient* EditGradient(Document& doc, GradientRef ref);

Status NewPattern(Document& doc, const Pattern& pattern, PatternRef* ref);
const Pattern* GetPattern(const Document& doc, PatternRef ref);

Status NewSymbol(Document& doc, const std::string& name, SymbolRef* ref); // with an empty group
const Symbol* GetSymbol(const Document& doc, SymbolRef ref);

int CountSwatches(const Document& doc);
int SwatchByName(const Document& doc, const std::string& name); // first; -1 when none
// index -1 or the count appends.
Status InsertSwatch(Document& doc, int index, const Swatch& swatch);
Status RemoveSwatch(Document& doc, int index);

// ---- Tags -----------------------------------------------------------------------------------

Status SetTag(Document& doc, ArtRef art, const Tag& tag); // replaces a tag of the same name
const Tag* GetTag(const Document& doc, ArtRef art, const std::string& name);

} // namespace qmdoc
