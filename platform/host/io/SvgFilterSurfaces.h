// The filter primitives that make pictures of their own or read neighbourhoods of pixels:
// noise, convolution kernels and lit surfaces. Shared by the filter graph alone.
#pragma once

#include "SvgFilterGraph.h"

namespace qmio::svgread {

// Whole pixels of the picture, clipped to it.
struct Box {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Has(int32_t x, int32_t y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

FilterImage Blank(int32_t width, int32_t height);
float ToLinear(float c);

// Noise over box, whose subregion in user units stitched tiles fit to is area.
FilterImage TurbulenceImage(const FilterPrimitive& p, const qmdoc::Matrix& to_pixels, int32_t width,
                            int32_t height, const Box& box, const PixelBox& area);
// screen: the graph's screen pixel, the kernel unit of kernels that give none.
FilterImage Convolve(const FilterImage& in, const FilterPrimitive& p,
                     const qmdoc::Matrix& to_pixels, double screen);
// The light a surface whose heights are in's alpha sends back, over box.
FilterImage Light(const FilterImage& in, const FilterPrimitive& p, const qmdoc::Matrix& to_pixels,
                  double screen, const Box& box);

} // namespace qmio::svgread
