// CSS colour values and style attributes as SVG uses them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "DocumentModel.h"

namespace qmio {

struct Rgb {
    double red = 0, green = 0, blue = 0; // 0..1
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// #rgb, #rgba, #rrggbb, #rrggbbaa, rgb(), rgba(), hsl(), hsla(), a named colour or
// "transparent", case-insensitive; alpha 0..1. False for anything else.
bool ParseColor(std::string_view text, Rgb* rgb, double* alpha);

struct Declaration {
    std::string_view name, value;
    bool important = false;
};
// The declarations of a style attribute in order, names and values trimmed, "!important"
// taken off the value and noted, comments skipped.
std::vector<Declaration> ParseStyleAttribute(std::string_view style);

// The sRGB a document colour shows as where only sRGB is understood: grey and CMYK by the
// plain conversions, a custom colour by its definition and tint, a gradient by its first stop,
// a pattern by its first colour.
Rgb ToRgb(const qmdoc::Document& doc, const qmdoc::Color& color);
std::string HexColor(const qmdoc::Document& doc, const qmdoc::Color& color);
// #rrggbb reads back as n / 255; whether that gives exactly this RGB colour.
bool HexReadsBack(const qmdoc::Color& color);

// The first family of a font-family list, unquoted.
std::string FirstFamily(std::string_view list);
// A family name as a font-family value: quoted where a list would split or trim it.
std::string CssFamily(const std::string& family);

std::string_view Trim(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

} // namespace qmio
