/*
 * Reads CSS colour values and style attributes, and turns document colours and font names back
 * into the forms SVG writes. ParseColor decides by the text's shape: '#' goes to the hex reader, a
 * parenthesis to the rgb or hsl function reader, and anything else to the keyword transparent or a
 * case-insensitive search of the named colour table. ParseStyleAttribute splits a style attribute
 * into declarations that are views into the caller's string. ToRgb reduces each document colour
 * kind to sRGB, HexColor and HexReadsBack round that to bytes, and FirstFamily and CssFamily read
 * and quote font-family values.
 */
#include "SvgPaint.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "SvgNumbers.h"

namespace qmio {

namespace {

// A colour keyword with its sRGB packed as 0xRRGGBB, red in the high byte, as FromBytes unpacks
// it.
struct NamedColor {
    const char* name;
    uint32_t rgb;
};

constexpr NamedColor kNamedColors[] = {
    {"aliceblue", 0xf0f8ff},
    {"antiquewhite", 0xfaebd7},
    {"aqua", 0x00ffff},
    {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff},
    {"beige", 0xf5f5dc},
    {"bisque", 0xffe4c4},
    {"black", 0x000000},
    {"blanchedalmond", 0xffebcd},
    {"blue", 0x0000ff},
    {"blueviolet", 0x8a2be2},
    {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887},
    {"cadetblue", 0x5f9ea0},
    {"chartreuse", 0x7fff00},
    {"chocolate", 0xd2691e},
    {"coral", 0xff7f50},
    {"cornflowerblue", 0x6495ed},
    {"cornsilk", 0xfff8dc},
    {"crimson", 0xdc143c},
    {"cyan", 0x00ffff},
    {"darkblue", 0x00008b},
    {"darkcyan", 0x008b8b},
    {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xa9a9a9},
    {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b},
    {"darkolivegreen", 0x556b2f},
    {"darkorange", 0xff8c00},
    {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000},
    {"darksalmon", 0xe9967a},
    {"darkseagreen", 0x8fbc8f},
    {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f},
    {"darkslategrey", 0x2f4f4f},
    {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3},
    {"deeppink", 0xff1493},
    {"deepskyblue", 0x00bfff},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1e90ff},
    {"firebrick", 0xb22222},
    {"floralwhite", 0xfffaf0},
    {"forestgreen", 0x228b22},
    {"fuchsia", 0xff00ff},
    {"gainsboro", 0xdcdcdc},
    {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700},
    {"goldenrod", 0xdaa520},
    {"gray", 0x808080},
    {"grey", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xadff2f},
    {"honeydew", 0xf0fff0},
    {"hotpink", 0xff69b4},
    {"indianred", 0xcd5c5c},
    {"indigo", 0x4b0082},
    {"ivory", 0xfffff0},
    {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa},
    {"lavenderblush", 0xfff0f5},
    {"lawngreen", 0x7cfc00},
    {"lemonchiffon", 0xfffacd},
    {"lightblue", 0xadd8e6},
    {"lightcoral", 0xf08080},
    {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2},
    {"lightgray", 0xd3d3d3},
    {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3},
    {"lightpink", 0xffb6c1},
    {"lightsalmon", 0xffa07a},
    {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de},
    {"lightyellow", 0xffffe0},
    {"lime", 0x00ff00},
    {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6},
    {"magenta", 0xff00ff},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd},
    {"mediumorchid", 0xba55d3},
    {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371},
    {"mediumslateblue", 0x7b68ee},
    {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc},
    {"mediumvioletred", 0xc71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa},
    {"mistyrose", 0xffe4e1},
    {"moccasin", 0xffe4b5},
    {"navajowhite", 0xffdead},
    {"navy", 0x000080},
    {"oldlace", 0xfdf5e6},
    {"olive", 0x808000},
    {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500},
    {"orangered", 0xff4500},
    {"orchid", 0xda70d6},
    {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98},
    {"paleturquoise", 0xafeeee},
    {"palevioletred", 0xdb7093},
    {"papayawhip", 0xffefd5},
    {"peachpuff", 0xffdab9},
    {"peru", 0xcd853f},
    {"pink", 0xffc0cb},
    {"plum", 0xdda0dd},
    {"powderblue", 0xb0e0e6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xff0000},
    {"rosybrown", 0xbc8f8f},
    {"royalblue", 0x4169e1},
    {"saddlebrown", 0x8b4513},
    {"salmon", 0xfa8072},
    {"sandybrown", 0xf4a460},
    {"seagreen", 0x2e8b57},
    {"seashell", 0xfff5ee},
    {"sienna", 0xa0522d},
    {"silver", 0xc0c0c0},
    {"skyblue", 0x87ceeb},
    {"slateblue", 0x6a5acd},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xfffafa},
    {"springgreen", 0x00ff7f},
    {"steelblue", 0x4682b4},
    {"tan", 0xd2b48c},
    {"teal", 0x008080},
    {"thistle", 0xd8bfd8},
    {"tomato", 0xff6347},
    {"turquoise", 0x40e0d0},
    {"violet", 0xee82ee},
    {"wheat", 0xf5deb3},
    {"white", 0xffffff},
    {"whitesmoke", 0xf5f5f5},
    {"yellow", 0xffff00},
    {"yellowgreen", 0x9acd32},
};

// The value of one hex digit in either case, or -1 so the caller can reject the whole text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Unpacks 0xRRGGBB into channels of 0..1, dividing each byte by 255.
Rgb FromBytes(uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

bool ParseHex(std::string_view hex, Rgb* rgb, double* alpha) {
    // Only 3, 4, 6 or 8 digits form a colour, and digits has room for the longest.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    int digits[8];
    for (size_t i = 0; i < hex.size(); ++i)
        if ((digits[i] = HexDigit(hex[i])) < 0) return false;
    auto byte = [&](int i, bool shortForm) {
        // A short-form digit stands for itself repeated, which is digit * 17: "#f80" gives 255,
        // 136 and 0. The fourth digit or pair is alpha, so "#0000ff80" has alpha 128 / 255;
        // without it alpha is 1.
        return shortForm ? digits[i] * 17 : digits[2 * i] * 16 + digits[2 * i + 1];
    };
    bool shortForm = hex.size() == 3 || hex.size() == 4;
    *rgb = {byte(0, shortForm) / 255.0, byte(1, shortForm) / 255.0, byte(2, shortForm) / 255.0};
    *alpha = hex.size() == 4 || hex.size() == 8 ? byte(3, shortForm) / 255.0 : 1;
    return true;
}

// The arguments of a colour function: numbers with optional '%', separated by commas or
// spaces, the alpha optionally after '/'.
bool FunctionArguments(std::string_view text, std::vector<double>* values,
                       std::vector<bool>* percent) {
    NumberScanner scan(text);
    scan.SkipSpaces();
    while (!scan.AtEnd()) {
        double v;
        if (!scan.Number(&v)) return false;
        bool pct = scan.Peek() == '%';
        if (pct) scan.Advance();
        // Angle units in hsl()
        if (scan.Peek() == 'd') {
            // Only "deg" may follow a number as a unit; any other word starting with 'd' fails the
            // whole value, and any other letter fails on the next Number.
            for (char c : std::string_view("deg")) {
                if (scan.Peek() != c) return false;
                scan.Advance();
            }
        }
        values->push_back(v);
        percent->push_back(pct);
        scan.SkipSpaces();
        // One comma or slash is taken between any two values: "rgb(255 0 0 / 50%)" gives 255, 0, 0
        // and 50, with the last marked as a percentage.
        if (scan.Peek() == ',' || scan.Peek() == '/') scan.Advance();
        scan.SkipSpaces();
    }
    // Three values are a colour and four add alpha; any other count fails.
    return values->size() == 3 || values->size() == 4;
}

double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

double HueToRgb(double p, double q, double t) {
    // The offset hue is brought back into 0..1 once, which covers the ±1/3 added to a hue already
    // in 0..1. It is then read off a piecewise-linear ramp between p and q.
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 1.0 / 2) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

bool ParseFunction(std::string_view name, std::string_view args, Rgb* rgb, double* alpha) {
    std::vector<double> v;
    std::vector<bool> pct;
    // A percentage alpha is divided by 100, a plain one is taken as 0..1, and either is clamped;
    // without a fourth value alpha is 1.
    if (!FunctionArguments(args, &v, &pct)) return false;
    *alpha = v.size() == 4 ? Clamp01(pct[3] ? v[3] / 100 : v[3]) : 1;
    if (EqualsNoCase(name, "rgb") || EqualsNoCase(name, "rgba")) {
        double c[3];
        // Channels are 0..255, or percentages when marked; both are clamped to 0..1, so rgb(300,
        // 0, 0) is plain red.
        for (int i = 0; i < 3; ++i)
            c[i] = Clamp01(pct[i] ? v[i] / 100 : v[i] / 255);
        *rgb = {c[0], c[1], c[2]};
        return true;
    }
    if (EqualsNoCase(name, "hsl") || EqualsNoCase(name, "hsla")) {
        // The hue is wrapped into 0..360 even when negative, then becomes a fraction: -120 gives
        // fmod -120, plus 360 is 240, which is 2/3.
        double h = std::fmod(std::fmod(v[0], 360) + 360, 360) / 360;
        // Saturation and lightness are divided by 100 whether or not they carry '%'.
        double s = Clamp01(v[1] / 100), l = Clamp01(v[2] / 100);
        // Example: hsl(0, 100%, 50%) gives q = 1 and p = 0, and HueToRgb then yields red 1, green
        // 0 and blue 0.
        double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
        *rgb = {HueToRgb(p, q, h + 1.0 / 3), HueToRgb(p, q, h), HueToRgb(p, q, h - 1.0 / 3)};
        return true;
    }
    return false;
}

} // namespace

std::string_view Trim(std::string_view text) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool ParseColor(std::string_view text, Rgb* rgb, double* alpha) {
    text = Trim(text);
    if (text.empty()) return false;
    // The text was trimmed first, so everything after '#' must be hex digits.
    if (text[0] == '#') return ParseHex(text.substr(1), rgb, alpha);
    size_t open = text.find('(');
    if (open != std::string_view::npos) {
        // A parenthesis means a function that must end the text; the name before it is trimmed, so
        // "rgb (1,2,3)" is read.
        if (text.back() != ')') return false;
        return ParseFunction(Trim(text.substr(0, open)),
                             text.substr(open + 1, text.size() - open - 2), rgb, alpha);
    }
    // transparent is black with alpha 0.
    if (EqualsNoCase(text, "transparent")) {
        *rgb = {};
        *alpha = 0;
        return true;
    }
    // A linear, case-insensitive search of the table; the gray and grey spellings are separate
    // entries.
    for (const NamedColor& c : kNamedColors) {
        if (EqualsNoCase(text, c.name)) {
            *rgb = FromBytes(c.rgb);
            *alpha = 1;
            return true;
        }
    }
    return false;
}

// The returned names and values are views into style, so style must outlive them.
std::vector<Declaration> ParseStyleAttribute(std::string_view style) {
    // A declaration holding a comment is skipped rather than read in part.
    std::vector<Declaration> out;
    size_t start = 0;
    int depth = 0;
    char quote = 0;
    // One step past the end reads as a ';', which flushes the last declaration without a trailing
    // semicolon; the i == style.size() test flushes it even inside unbalanced parentheses.
    for (size_t i = 0; i <= style.size(); ++i) {
        char c = i < style.size() ? style[i] : ';';
        // Inside quotes nothing separates or nests. An unclosed quote also swallows the final ';',
        // so the declaration it starts is dropped.
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        // Parentheses keep a ';' inside a value such as url(...) from splitting it, and a stray
        // ')' cannot take depth below zero.
        if (c == '"' || c == '\'')
            quote = c;
        else if (c == '(')
            ++depth;
        else if (c == ')')
            depth = std::max(0, depth - 1);
        else if (c == ';' && (depth == 0 || i == style.size())) {
            std::string_view decl = style.substr(start, i - start);
            start = i + 1;
            if (decl.find("/*") != std::string_view::npos) continue;
            size_t colon = decl.find(':');
            if (colon == std::string_view::npos) continue;
            std::string_view name = Trim(decl.substr(0, colon));
            std::string_view value = Trim(decl.substr(colon + 1));
            // The last '!' counts only when "important" in any case follows it: "fill: red !
            // important" gives value "red" with important set.
            size_t bang = value.rfind('!');
            bool important = bang != std::string_view::npos &&
                             EqualsNoCase(Trim(value.substr(bang + 1)), "important");
            if (important) value = Trim(value.substr(0, bang));
            // Declarations with no colon or an empty name are dropped.
            if (!name.empty()) out.push_back({name, value, important});
        }
    }
    return out;
}

namespace {

// Tint 0 keeps the colour and tint 1 gives white: a channel of 0.2 at tint 0.5 becomes 1 - 0.8 *
// 0.5 = 0.6.
Rgb Tinted(Rgb c, double tint) {
    auto t = [&](double v) { return 1 - (1 - v) * (1 - tint); };
    return {t(c.red), t(c.green), t(c.blue)};
}

// Clamped to 0..1, then rounded to the nearest of 0..255.
int Byte(double v) {
    return int(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

} // namespace

Rgb ToRgb(const qmdoc::Document& doc, const qmdoc::Color& c) {
    using qmdoc::ColorKind;
    switch (c.kind) {
    case ColorKind::Gray:
        // Grey is read as ink coverage, so 0 is white and 1 black.
        return {1 - c.gray, 1 - c.gray, 1 - c.gray};
    case ColorKind::Four:
        // Each channel is what its own ink and the black ink leave, multiplied together.
        return {(1 - c.cyan) * (1 - c.black), (1 - c.magenta) * (1 - c.black),
                (1 - c.yellow) * (1 - c.black)};
    case ColorKind::Three:
        return {c.red, c.green, c.blue};
    case ColorKind::Custom: {
        const qmdoc::CustomColor* custom = qmdoc::GetCustomColor(doc, c.custom);
        // Only one level of custom colour is followed; a missing colour, or one defined by another
        // custom colour, shows as black.
        if (!custom || custom->definition.kind == ColorKind::Custom) return {};
        return Tinted(ToRgb(doc, custom->definition), c.tint);
    }
    case ColorKind::Gradient: {
        const qmdoc::Gradient* g = qmdoc::GetGradient(doc, c.gradient.gradient);
        // A missing gradient, one with no stops, or a first stop that is itself a gradient shows
        // as black.
        if (!g || g->stops.empty() || g->stops[0].color.kind == ColorKind::Gradient) return {};
        return ToRgb(doc, g->stops[0].color);
    }
    case ColorKind::Pattern: {
        const qmdoc::Pattern* p = qmdoc::GetPattern(doc, c.pattern);
        if (!p || p->first_color.kind == ColorKind::Pattern) return {};
        return ToRgb(doc, p->first_color);
    }
    case ColorKind::None:
        break;
    }
    // None, and any kind not handled above, gives black.
    return {};
}

std::string HexColor(const qmdoc::Document& doc, const qmdoc::Color& color) {
    Rgb c = ToRgb(doc, color);
    char text[8];
    // Byte clamps to 0..255, so each field is exactly two digits, and the seven characters plus
    // the terminator fill text.
    std::snprintf(text, sizeof text, "#%02x%02x%02x", Byte(c.red), Byte(c.green), Byte(c.blue));
    return text;
}

bool HexReadsBack(const qmdoc::Color& c) {
    // 0.5 does not read back: Byte gives 128, and 128 / 255 is not 0.5. 0 and 1 do read back, and
    // values outside 0..1 never do.
    auto exact = [](double v) { return v >= 0 && v <= 1 && Byte(v) / 255.0 == v; };
    return exact(c.red) && exact(c.green) && exact(c.blue);
}

std::string FirstFamily(std::string_view list) {
    list = Trim(list);
    // A quoted first family runs to the matching quote, or to the end when that quote is not
    // closed, and the quotes are dropped: "'Open Sans', serif" gives Open Sans.
    if (!list.empty() && (list[0] == '"' || list[0] == '\'')) {
        size_t end = list.find(list[0], 1);
        return std::string(list.substr(1, end == std::string_view::npos ? end : end - 1));
    }
    // An unquoted first family runs to the first comma and is trimmed.
    return std::string(Trim(list.substr(0, list.find(','))));
}

std::string CssFamily(const std::string& family) {
    // A name that FirstFamily reads back unchanged is written bare. "Times, Bold" is not, so it is
    // wrapped in whichever quote it does not contain.
    if (FirstFamily(family) == family) return family;
    if (family.find('\'') == std::string::npos) return "'" + family + "'";
    if (family.find('"') == std::string::npos) return '"' + family + '"';
    return family; // the exact name goes beside it
}

} // namespace qmio
