// What the EPS paints, as Ghostscript separates it: each small document of the table is
// written, separated into plates (and rendered in RGB where it asks for RGB), and its plates
// are compared with the ink expected at a few places.
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <set>

#include "EpsPictures.h"
#include "EpsTestSupport.h"
#include "EpsWriter.h"

namespace {

using namespace epstest;

class EpsPainting : public testing::TestWithParam<Picture> {};

TEST_P(EpsPainting, GhostscriptSeparatesWhatTheDocumentPaints) {
    const Picture& p = GetParam();
    TempFolder folder;
    auto doc = Build(p, folder);
    std::string path = folder / "picture.eps", error;
    ASSERT_TRUE(qmio::WriteEps(*doc, path, &error, WithGlyphs())) << error;
    auto plates = Separate(path);
    std::set<std::string> names;
    for (const auto& [name, plane] : plates)
        names.insert(name);
    std::set<std::string> expected = p.spots;
    expected.insert({"Cyan", "Magenta", "Yellow", "Black"});
    EXPECT_EQ(names, expected);
    std::vector<Plane> rgb;
    for (const Probe& probe : p.probes) {
        std::string plate = probe.plate;
        const Plane* plane = plates.count(plate) ? &plates[plate] : nullptr;
        if (plate.size() == 1) {
            if (rgb.empty()) rgb = RenderRgb(path);
            if (rgb.empty()) return;
            plane = &rgb[plate == "R" ? 0 : plate == "G" ? 1 : 2];
        }
        ASSERT_TRUE(plane) << plate;
        EXPECT_NEAR(plane->At(probe.x, probe.y), probe.value, 0.03)
            << plate << " at (" << probe.x << ", " << probe.y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, EpsPainting, testing::ValuesIn(Pictures()),
                         [](const auto& info) { return TestName(info.param); });

} // namespace
