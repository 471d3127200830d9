// The table of small documents the EPS tests write: each with the ink expected at a few places.
#pragma once

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "EpsTestSupport.h"

namespace epstest {

// Ink expected on a plate at a place; plates R, G and B are the RGB rendering (1 light).
struct Probe {
    const char* plate;
    double x, y, value;
};

struct Picture {
    const char* what;
    std::function<void(Document&, ArtRef layer, const TempFolder&)> build;
    std::vector<Probe> probes;
    std::set<std::string> spots = {}; // plates beyond the four process plates
    // Whether the host's renderer shows the same (it shows no overprint, paints visible layers
    // whether printed or not, and mixes gradients between unlike colours in RGB).
    bool rendered_alike = true;
};

inline void PrintTo(const Picture& p, std::ostream* os) {
    *os << p.what;
}

const std::vector<Picture>& Pictures();
// The picture's document, on a page of 100 x 100 points that an unpainted frame gives its bounds.
std::unique_ptr<Document> Build(const Picture& picture, const TempFolder& folder);
// What it shows, as a test name.
std::string TestName(const Picture& picture);

} // namespace epstest
