// Ghostscript's picture of each EPS against the host's own renderer on the same document: where
// the host paints a pixel and its neighbours alike, Ghostscript must paint that colour too (at
// edges the two may take a pixel either way).
#include <cmath>
#include <gtest/gtest.h>

#include "EpsPictures.h"
#include "Png.h"
#include "geometry/Render.h"

namespace {

using namespace epstest;

bool ReadPicture(const std::string& path, RasterInfo* info, std::vector<uint8_t>* pixels,
                 std::string* error) {
    qmio::PngImage image;
    if (!qmio::DecodePng(ReadFile(path), &image, error)) return false;
    *info = image.info;
    *pixels = std::move(image.pixels);
    return true;
}

// The host's picture of the 100 x 100 point page at 72 dpi over white, as red, green and blue.
std::vector<Plane> HostRendering(const Document& doc) {
    qmgeo::Canvas canvas = qmgeo::NewCanvas(100, 100);
    qmgeo::RenderOptions options;
    options.to_canvas = {1, 0, 0, -1, 0, 100};
    options.antialias = false;
    options.read_picture = ReadPicture;
    qmgeo::DrawLayers(doc, canvas, options);
    std::vector<uint8_t> argb = qmgeo::ArgbBytes(canvas);
    std::vector<Plane> planes(3);
    for (int c = 0; c < 3; ++c) {
        planes[size_t(c)].width = planes[size_t(c)].height = 100;
        for (size_t k = 0; k < 100 * 100; ++k) {
            double alpha = argb[k * 4] / 255.0, v = argb[k * 4 + 1 + size_t(c)] / 255.0;
            planes[size_t(c)].values.push_back(float(v * alpha + (1 - alpha)));
        }
    }
    return planes;
}

// Whether the host's pixel and its neighbours are alike: not at an edge (a ramp of a gradient
// changes by less than this from one pixel to the next here).
bool Smooth(const std::vector<Plane>& rgb, int i, int j) {
    for (const Plane& p : rgb)
        for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di) {
                int x = i + di, y = j + dj;
                if (x < 0 || y < 0 || x >= p.width || y >= p.height) return false;
                if (std::fabs(p.values[size_t(y * p.width + x)] -
                              p.values[size_t(j * p.width + i)]) > 0.03f)
                    return false;
            }
    return true;
}

std::vector<Picture> AlikePictures() {
    std::vector<Picture> alike;
    for (const Picture& p : Pictures())
        if (p.rendered_alike) alike.push_back(p);
    return alike;
}

class EpsRendering : public testing::TestWithParam<Picture> {};

TEST_P(EpsRendering, GhostscriptShowsWhatTheHostShows) {
    const Picture& p = GetParam();
    TempFolder folder;
    auto doc = Build(p, folder);
    std::string path = folder / "picture.eps", error;
    ASSERT_TRUE(qmio::WriteEps(*doc, path, &error, WithGlyphs())) << error;
    std::vector<Plane> gs = RenderRgb(path), host = HostRendering(*doc);
    ASSERT_EQ(gs.size(), 3u);
    ASSERT_EQ(gs[0].width, 100);
    ASSERT_EQ(gs[0].height, 100);
    int compared = 0, differing = 0;
    std::string first;
    for (int j = 0; j < 100; ++j)
        for (int i = 0; i < 100; ++i) {
            if (!Smooth(host, i, j)) continue;
            ++compared;
            for (int c = 0; c < 3; ++c) {
                float a = gs[size_t(c)].values[size_t(j * 100 + i)];
                float b = host[size_t(c)].values[size_t(j * 100 + i)];
                if (std::fabs(a - b) <= 0.04f) continue;
                if (differing++ == 0)
                    first = "pixel " + std::to_string(i) + ", " + std::to_string(j) + " channel " +
                            std::to_string(c) + ": Ghostscript " + std::to_string(a) + ", host " +
                            std::to_string(b);
                break;
            }
        }
    EXPECT_GT(compared, 100 * 100 / 2);
    EXPECT_EQ(differing, 0) << "first: " << first;
}

INSTANTIATE_TEST_SUITE_P(Pictures, EpsRendering, testing::ValuesIn(AlikePictures()),
                         [](const auto& info) { return TestName(info.param); });

} // namespace
