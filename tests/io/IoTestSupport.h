// Small inputs and lookups shared by the document file tests.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DocumentFiles.h"

namespace iotest {

// An SVG page of 100 x 100 points whose user units are points, around body.
std::string Svg(const std::string& body, const std::string& root_attributes = "");
// body read as the content of such a page; null with the reason in *error.
std::unique_ptr<qmdoc::Document> ReadBody(const std::string& body, std::string* error = nullptr);
// The children of art, front first.
std::vector<qmdoc::ArtRef> Kids(const qmdoc::Document& doc, qmdoc::ArtRef art);
// The frontmost object of a layer.
qmdoc::ArtRef Front(const qmdoc::Document& doc, int layer = 0);
qmdoc::Rect Bounds(const qmdoc::Document& doc, qmdoc::ArtRef art);

// A PNG made with libpng: rows of packed samples as the colour type and depth want them.
std::string MakePng(int width, int height, int color_type, int bit_depth,
                    const std::vector<uint8_t>& samples, bool interlaced = false);

} // namespace iotest

// Readable values in test failures.
namespace qmdoc {
inline void PrintTo(const Point& p, std::ostream* os) {
    *os << "(" << p.h << ", " << p.v << ")";
}
inline void PrintTo(const Segment& s, std::ostream* os) {
    *os << "{p ";
    PrintTo(s.p, os);
    *os << " in ";
    PrintTo(s.in, os);
    *os << " out ";
    PrintTo(s.out, os);
    *os << (s.corner ? " corner}" : " smooth}");
}
inline void PrintTo(const Matrix& m, std::ostream* os) {
    *os << "[" << m.a << " " << m.b << " " << m.c << " " << m.d << " " << m.tx << " " << m.ty
        << "]";
}
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.left << " " << r.top << " " << r.right << " " << r.bottom << "}";
}
} // namespace qmdoc
