// The plug-in's compiled-in resources, as the dialog layer finds them by id.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "AdmPluginContext.h"
#include "PluginResources.h"

namespace {

struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // straight RGBA, rows top to bottom
    uint8_t Channel(int x, int y, int c) const { return pixels[(y * width + x) * 4 + c]; }
    int Luminance(int x, int y) const {
        return (Channel(x, y, 0) * 30 + Channel(x, y, 1) * 59 + Channel(x, y, 2) * 11) / 100;
    }
};

// Decodes the whole image, so a damaged stream fails here rather than in the toolkit.
bool DecodePng(const AdmResource& resource, Rgba& out, bool& hasAlpha) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, resource.png, resource.size)) return false;
    hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

Rgba DecodeIcon(int32_t id) {
    Rgba icon;
    const AdmResource* resource = AdmFindResource(id, kAdmIconResource);
    EXPECT_NE(resource, nullptr) << id;
    if (resource == nullptr) return icon;
    bool hasAlpha = false;
    EXPECT_TRUE(DecodePng(*resource, icon, hasAlpha)) << id;
    EXPECT_TRUE(hasAlpha) << id;
    return icon;
}

// The darkest opaque pixel: the ring of an enabled mark is darker than a greyed one's.
int DarkestOpaque(const Rgba& icon) {
    int darkest = 255;
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x)
            if (icon.Channel(x, y, 3) == 255) darkest = std::min(darkest, icon.Luminance(x, y));
    return darkest;
}

} // namespace

// The text radio button's four state marks: each a 16x16 icon with a transparent corner, a dot in
// the middle only when checked, and greyed when disabled.
TEST(PluginResources, RadioButtonIconsShowTheirState) {
    struct Case {
        int32_t id;
        bool enabled;
        bool checked;
    };
    const Case cases[] = {
        {9998, true, true}, {9999, true, false}, {9996, false, true}, {9997, false, false}};
    std::vector<std::pair<Case, Rgba>> icons;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Rgba icon = DecodeIcon(c.id);
        ASSERT_EQ(icon.width, 16);
        ASSERT_EQ(icon.height, 16);
        EXPECT_EQ(icon.Channel(0, 0, 3), 0);
        EXPECT_EQ(icon.Channel(7, 7, 3), 255);
        if (c.checked)
            EXPECT_LT(icon.Luminance(7, 7), 192);
        else
            EXPECT_GE(icon.Luminance(7, 7), 224);
        icons.emplace_back(c, std::move(icon));
    }
    // Enabled marks are drawn darker than their greyed counterparts, dot and ring alike.
    for (const auto& [enabled, enabledIcon] : icons) {
        if (!enabled.enabled) continue;
        for (const auto& [disabled, disabledIcon] : icons) {
            if (disabled.enabled || disabled.checked != enabled.checked) continue;
            SCOPED_TRACE(enabled.id);
            EXPECT_LT(DarkestOpaque(enabledIcon) + 64, DarkestOpaque(disabledIcon));
        }
    }
}

// An id of another kind, or none at all, finds nothing; the picture loader then tries the next
// kind or leaves the control as it is.
TEST(PluginResources, UnknownIdsFindNothing) {
    const std::pair<int32_t, AdmResourceKind> cases[] = {
        {0, kAdmIconResource},      {1, kAdmIconResource},      {9995, kAdmIconResource},
        {10000, kAdmIconResource},  {-9998, kAdmIconResource},  {9998, kAdmBitmapResource},
        {9998, kAdmCursorResource}, {9999, kAdmBitmapResource},
    };
    for (const auto& [id, kind] : cases)
        EXPECT_EQ(AdmFindResource(id, kind), nullptr) << id << " kind " << kind;
}

// Whatever is dropped into resources/ later must reach the toolkit as a whole image.
TEST(PluginResources, EveryResourceIsAWholePngWithAnIdOfItsOwn) {
    std::set<std::pair<int32_t, int32_t>> seen;
    for (size_t i = 0; i < kPluginResourceCount; ++i) {
        const AdmResource& resource = kPluginResources[i];
        SCOPED_TRACE(resource.id);
        EXPECT_TRUE(seen.insert({resource.id, resource.kind}).second);
        EXPECT_EQ(AdmFindResource(resource.id, resource.kind), &resource);
        Rgba image;
        bool hasAlpha = false;
        EXPECT_TRUE(DecodePng(resource, image, hasAlpha));
        EXPECT_GT(image.width, 0);
        EXPECT_GT(image.height, 0);
    }
}
