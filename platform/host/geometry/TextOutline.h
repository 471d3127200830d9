// Glyph outlines of text: the font fontconfig finds for the text's family, read by FreeType.
// Nothing is shaped: one glyph a character, advanced by the font's widths and kerning.
#pragma once

#include "document/DocumentModel.h"

#include <string>
#include <vector>

namespace qmgeo {

// The distance between the baselines of two lines of text, in font sizes; the SVG files show
// text with the same.
constexpr double kLeading = 1.2;

// One closed outline, as a closed path keeps its segments.
using Contour = std::vector<qmdoc::Segment>;

// The contours of one glyph.
struct GlyphOutline {
    std::vector<Contour> contours;
};

// The glyphs of text in text space (text.matrix not applied): the first baseline on y = 0 from
// x = 0 (ending there, or centred on it, by the anchor), each further line kLeading font sizes
// below. The face is fontconfig's choice for the family, weight and slant, made bolder or
// slanted as fontconfig asks where the family has no such face. Outer contours run clockwise with y up,
// counters counter-clockwise. Characters without an outline (spaces, control characters) give
// no glyph. False with a reason when the size is not a positive number or no usable font is
// found.
bool OutlineText(const qmdoc::TextData& text, std::vector<GlyphOutline>* glyphs,
                 std::string* error);

// How much room a line of text takes, in text space: the advance of its glyphs (kerning
// included) and the face's ascent and descent (its typographic ones where it has them, scaled
// so that together they make the font size, as CSS lays lines out).
struct LineExtent {
    double advance = 0, ascent = 0, descent = 0;
};

// The extent of the text's first line in the face OutlineText draws it with; false as
// OutlineText.
bool MeasureLine(const qmdoc::TextData& text, LineExtent* extent, std::string* error);

// A contour run the other way round: the same outline, its orientation reversed.
Contour Reversed(const Contour& contour);

} // namespace qmgeo
