// The property list as the host reads it, with the plug-in's version resource.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "PluginProperties.h"

namespace {

// Reads `bytes` bytes from p as a little-endian unsigned number. For example, {0x10, 0x27} with
// bytes 2 gives 0x2710 = 10000; at most 4 bytes fit in the result.
uint32_t Le(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint32_t(p[i]) << (8 * i);
    return v;
}

// The properties by (vendor, key), each property's data bytes; empty when the list is
// malformed.
std::map<std::pair<uint32_t, uint32_t>, std::string> Properties(const SPPropertyListResource& r) {
    std::map<std::pair<uint32_t, uint32_t>, std::string> out;
    const unsigned char* p = r.data;
    size_t left = r.size;
    // The list opens with a 10-byte header: a 2-byte word at 0, a 4-byte list version at 2 and a
    // 4-byte property count at 6. A short buffer or either mismatch yields an empty map.
    if (left < 10 || Le(p, 2) != kPIPLHeaderWord || Le(p + 2, 4) != kPIPLListVersion) return {};
    uint32_t count = Le(p + 6, 4);
    p += 10;
    left -= 10;
    for (uint32_t i = 0; i < count; ++i) {
        if (left < 16) return {};
        // Each property has a 16-byte head with vendor at 0, key at 4 and data length at 12. Its
        // data is padded to a multiple of four, so length 10 takes 12 bytes.
        uint32_t length = Le(p + 12, 4), padded = (length + 3) & ~3u;
        // `left - 16` cannot wrap here because the check just above guarantees `left` is at least
        // 16.
        if (padded > left - 16) return {};
        // Only `length` bytes are kept and the padding is dropped; a repeated (vendor, key) pair
        // overwrites the earlier one.
        out[{Le(p, 4), Le(p + 4, 4)}] = std::string(reinterpret_cast<const char*>(p + 16), length);
        p += 16 + padded;
        left -= 16 + padded;
    }
    // Bytes left over after the last counted property make the whole list count as malformed.
    return left == 0 ? out : decltype(out){};
}

} // namespace

TEST(PluginProperties, HostPropertiesAndTheVersionResource) {
    EXPECT_EQ(PluginPropertyList.resourceID, 16000);
    auto properties = Properties(PluginPropertyList);
    ASSERT_EQ(properties.size(), 4u);
    // `operator[]` inserts an empty string for an absent pair, so a missing property fails the
    // comparison instead of throwing.
    auto property = [&](uint32_t vendor, uint32_t key) { return properties[{vendor, key}]; };
    EXPECT_EQ(property(kADBEVendor, kKindProperty), std::string("AEPS", 4));
    EXPECT_EQ(property(kADBEVendor, kInterfaceVersionProperty), std::string("\2\0\0\0", 4));
    EXPECT_EQ(property(kADBEVendor, kEntryPointProperty), std::string("PluginMain\0\0", 12));

    const std::string version = property(kQuillmarchVendor, kVersionResourceProperty);
    ASSERT_GE(version.size(), 16u);
    // number(i) is the i-th 2-byte little-endian field: fields 0–3 are the file version and fields
    // 4–7 the product version, filling bytes 0–15.
    auto number = [&](int i) {
        return Le(reinterpret_cast<const unsigned char*>(&version[2 * i]), 2);
    };
    EXPECT_EQ((std::vector<uint32_t>{number(0), number(1), number(2), number(3)}),
              (std::vector<uint32_t>{1, 4, 2, 0}))
        << "file version";
    EXPECT_EQ((std::vector<uint32_t>{number(4), number(5), number(6), number(7)}),
              (std::vector<uint32_t>{1, 4, 2, 0}))
        << "product version";
    std::vector<std::string> texts;
    // From byte 16 on, NUL-terminated texts follow back to back, and the loop ends exactly at the
    // data's end.
    for (size_t at = 16; at < version.size();) {
        size_t end = version.find('\0', at);
        ASSERT_NE(end, std::string::npos) << "every text is terminated";
        texts.push_back(version.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "plugin");
    EXPECT_EQ(texts[1], "QuillmarchTools");
    EXPECT_NE(texts[2], "");
    EXPECT_NE(texts[3], "");
}
