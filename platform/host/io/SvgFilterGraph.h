// Filters as graphs of primitives run over the picture of the art they apply to: each primitive
// reads the art, its alpha or earlier results and writes a result of its own, on premultiplied
// float pixels, in linear RGB or sRGB as it asks; the last result is what the filter draws.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "DocumentModel.h"

namespace qmio::svgread {

// Premultiplied red, green, blue and alpha from 0 to 1, four floats a pixel, rows top down.
struct FilterImage {
    int32_t width = 0, height = 0;
    std::vector<float> px;
};

enum class FilterKind {
    Blur,
    ColorMatrix,
    Offset,
    Flood,
    Composite,
    Merge,
    Blend,
    Morphology,
    ComponentTransfer,
    Tile,
    DisplacementMap,
    Turbulence,
    ConvolveMatrix,
    Lighting,
    Image,
};

// Inputs: the art, its alpha, or the result of an earlier primitive by its place.
constexpr int kSourceGraphic = -1, kSourceAlpha = -2;

enum class CompositeOp { Over, In, Out, Atop, Xor, Arithmetic };

// One channel's transfer function of an feComponentTransfer.
struct TransferFunction {
    enum Type { Identity, Table, Discrete, Linear, Gamma } type = Identity;
    std::vector<double> values; // of a table or discrete function
    double slope = 1, intercept = 0, amplitude = 1, exponent = 1, offset = 0;
};

// Perlin's noise of an feTurbulence, as the SVG 1.1 recommendation gives it.
struct Turbulence {
    double fx = 0, fy = 0; // base frequencies (per user unit)
    int octaves = 1;
    double seed = 0;
    bool fractal = false; // fractal noise, else turbulence
    bool stitch = false;  // frequencies fitted to the subregion so that tiles meet
};

// An feConvolveMatrix: its kernel applied to pixels a kernel unit apart.
struct Convolution {
    int order_x = 3, order_y = 3;
    std::vector<double> kernel; // order_x * order_y, row by row
    double divisor = 1, bias = 0;
    int target_x = 1, target_y = 1;
    enum Edge { Duplicate, Wrap, None } edge = Duplicate;
    bool preserve_alpha = false;
};

// An feDiffuseLighting or feSpecularLighting and its light.
struct Lighting {
    bool specular = false;
    double surface_scale = 1, constant = 1, exponent = 1;
    std::array<double, 3> color{1, 1, 1}; // sRGB
    enum Source { Distant, Point, Spot } source = Distant;
    double azimuth = 0, elevation = 0; // degrees, of a distant light
    std::array<double, 3> position{};  // of a point or spot light (user units)
    std::array<double, 3> points_at{}; // of a spot light
    double spot_exponent = 1;
    std::optional<double> cone; // the spot's limiting cone angle, degrees
};

// The x, y, width and height a primitive gives for its subregion in user units; what it does
// not give comes from its inputs' subregions or the filter region.
struct Subregion {
    std::optional<double> x, y, width, height;
};

struct FilterPrimitive {
    FilterKind kind = FilterKind::Blur;
    std::vector<int> in; // in and in2, or a merge's nodes
    Subregion subregion;
    bool linear = true;              // works in linear RGB, else in sRGB
    double sx = 0, sy = 0;           // blur deviations, morphology radii, offset (user units)
    std::array<double, 20> matrix{}; // rows of red, green, blue, alpha on unpremultiplied values
    std::array<double, 4> color{};   // a flood's sRGB colour and opacity, unpremultiplied
    CompositeOp op = CompositeOp::Over;
    std::array<double, 4> k{}; // arithmetic's k1 to k4
    int blend = 0;             // the document's blend mode number
    bool dilate = false;
    std::array<TransferFunction, 4> transfer; // red, green, blue, alpha
    double scale = 0;                         // the displacement (user units)
    std::array<int, 2> channels{3, 3};        // the displacement's x and y channels (RGBA: 0..3)
    Turbulence turbulence;
    Convolution convolution;
    Lighting lighting;
    // A convolution's or lighting's kernel unit (user units); 0 for the graph's screen pixel.
    double unit_x = 0, unit_y = 0;
    size_t image = 0; // an feImage's picture in FilterGraph::images
};

struct FilterGraph {
    std::vector<FilterPrimitive> primitives;
    bool bounding_box = false; // its values in fractions of the art's box, not user units
    // One pixel of the drawing seen at its size (a CSS pixel), in pixels of the picture.
    double screen_pixel = 1;
    // The pictures of the elements feImage primitives show, sRGB, as the art's picture.
    std::vector<FilterImage> images;
};

// How far beyond its art a filter can draw, in user units, or that it fills its whole region
// (a flood, a tile, a transfer that colours transparent pixels).
struct FilterReach {
    double x = 0, y = 0;
    bool fills = false;
};
FilterReach Reach(const FilterGraph& graph);

// How many passes over the picture a run makes, weighing each primitive by its work.
double Passes(const FilterGraph& graph);

// The most results a run holds at once, the art's picture and the one being made included.
int PeakBuffers(const FilterGraph& graph);

// A rectangle of the picture in pixels, y downwards.
struct PixelBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// Runs the graph over the art's picture (sRGB, premultiplied) whose pixels user space maps to
// by to_pixels, in a filter region of the given pixel bounds; the last result, in sRGB.
FilterImage Evaluate(const FilterGraph& graph, FilterImage source, const qmdoc::Matrix& to_pixels,
                     const PixelBox& region);

} // namespace qmio::svgread
