// The host's document files: SVG in and out, PNG in.
//
// SVG follows Inkscape's layer convention (top-level groups with inkscape:groupmode="layer";
// the file's first layer is the bottom one). What plain SVG cannot carry (CMYK, grey and spot
// colours, art types without an SVG form, layer states, tags, gradient midpoints, swatches)
// travels in attributes and elements of the namespace urn:x-quillmarch:document:1, beside a
// plain sRGB form that other programs draw. A file that draws something the document cannot
// hold (masks, filters, markers, ...) is refused as a whole rather than opened differently.
//
// Object spaces of art with a matrix: a raster's is its pixel grid (x right, y down, one unit a
// pixel); placed art's is its picture in points (x right, y down); a symbol instance's and a
// text frame's are page-like (y up), and a text frame's stroke widths and font size are
// measured there. A gradient runs from origin for length at angle (degrees),
// in a space the paint's matrix maps to the page; a radial gradient's highlight lies at
// highlight_length times the radius from the centre, at highlight_angle.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DocumentModel.h"

namespace qmio {

// Pixels an inch of the pictures drawn where art has no vector form, unless the user says.
constexpr double kPictureResolution = 300;

// A new document from an SVG or PNG file, told apart by content. Null with a one-line reason
// that names the file ("a.svg: line 3: unclosed tag"). A file that does not record its own
// path gets the one it was opened from.
// picture_resolution: pixels an inch of the pictures that stand for masked and filtered art.
// warnings: where what an opened file has read otherwise than it says goes, a line each,
// naming the file.
std::unique_ptr<qmdoc::Document> OpenDocument(const std::string& path, std::string* error,
                                              double picture_resolution = kPictureResolution,
                                              std::vector<std::string>* warnings = nullptr);

// folder: where relative links to images are resolved (empty: they stay relative).
std::unique_ptr<qmdoc::Document> ReadSvg(std::string_view bytes, const std::string& folder,
                                         std::string* error,
                                         double picture_resolution = kPictureResolution,
                                         std::vector<std::string>* warnings = nullptr);
// The same, reading bytes in place (they are overwritten) rather than from a copy.
std::unique_ptr<qmdoc::Document> ReadSvgText(std::string&& bytes, const std::string& folder,
                                             std::string* error,
                                             double picture_resolution = kPictureResolution,
                                             std::vector<std::string>* warnings = nullptr);
// One raster on one layer, the artboard the image's size at 72 pixels an inch.
std::unique_ptr<qmdoc::Document> ReadPng(std::string_view bytes, std::string* error);

// Canonical: equal documents give equal bytes, and reading them back gives a document that
// writes the same bytes again. The selection is not written.
std::string WriteSvg(const qmdoc::Document& doc);

// Writes a temporary file beside path and renames it over path; on failure nothing is left.
bool SaveSvg(const qmdoc::Document& doc, const std::string& path, std::string* error);

} // namespace qmio
