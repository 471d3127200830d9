// Names the SVG reader and writer share: namespaces, art types without an SVG element of their
// own, blend modes, and the limits on what a file may ask for.
#pragma once

#include <string_view>

#include "DocumentModel.h"

namespace qmio {

constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";
constexpr std::string_view kXlinkNamespace = "http://www.w3.org/1999/xlink";
constexpr std::string_view kInkscapeNamespace = "http://www.inkscape.org/namespaces/inkscape";
constexpr std::string_view kSodipodiNamespace =
    "http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd";
constexpr std::string_view kQmNamespace = "urn:x-quillmarch:document:1";

// qm:type values, for art that is written as a group or beside its nearest SVG form.
struct ArtTypeName {
    qmdoc::ArtType type;
    std::string_view name;
};
constexpr ArtTypeName kArtTypeNames[] = {
    {qmdoc::ArtType::Unknown, "unknown"},        {qmdoc::ArtType::CompoundPath, "compound-path"},
    {qmdoc::ArtType::Placed, "placed"},          {qmdoc::ArtType::MysteryPath, "mystery-path"},
    {qmdoc::ArtType::PluginArt, "plugin"},       {qmdoc::ArtType::Mesh, "mesh"},
    {qmdoc::ArtType::LegacyText, "legacy-text"},
};

// mix-blend-mode by the host's blend mode numbers.
constexpr std::string_view kBlendModes[] = {
    "normal",      "multiply",   "screen", "overlay",    "soft-light", "hard-light",
    "color-dodge", "color-burn", "darken", "lighten",    "difference", "exclusion",
    "hue",         "saturation", "color",  "luminosity",
};

// Deeper nesting, more objects or larger coordinates are refused.
constexpr int kMaxDepth = 256;
constexpr size_t kMaxObjects = qmdoc::kMaxObjects; // the document's (see ObjectLimit)
constexpr double kMaxCoordinate = qmdoc::kMaxCoordinate; // points
constexpr double kMaxPageSide = 1e6;                      // points

} // namespace qmio
