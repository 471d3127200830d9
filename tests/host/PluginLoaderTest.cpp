// The loader takes only shared objects whose property list says 'SPEA', interface version 2
// and names an exported entry point; anything else is refused with a reason, unrun.
#include "TestHost.h"

#include "HostInternal.h"

#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Appends the value as four bytes, lowest first.
void Add32(Bytes& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back((value >> (8 * i)) & 0xFF);
}

// Builds one property: vendor, key, a zero word and the data length, then the data padded with
// zeros to a multiple of 4. A length given explicitly replaces the real one, to make lists whose
// length is wrong.
Bytes Property(uint32_t vendor, uint32_t key, const Bytes& data, int32_t length = -1) {
    Bytes bytes;
    Add32(bytes, vendor);
    Add32(bytes, key);
    Add32(bytes, 0);
    Add32(bytes, length < 0 ? uint32_t(data.size()) : uint32_t(length));
    bytes.insert(bytes.end(), data.begin(), data.end());
    while (bytes.size() % 4)
        bytes.push_back(0);
    return bytes;
}

Bytes Int(uint32_t value) {
    Bytes bytes;
    Add32(bytes, value);
    return bytes;
}

// Builds a list header of the two bytes 1, 0, a zero word and the property count, followed by the
// properties as given. The count need not match them.
Bytes List(int32_t count, const std::vector<Bytes>& properties) {
    Bytes bytes = {1, 0};
    Add32(bytes, 0);
    Add32(bytes, uint32_t(count));
    for (const auto& p : properties)
        bytes.insert(bytes.end(), p.begin(), p.end());
    return bytes;
}

// "PluginMain", its terminator and one pad byte make 12 bytes, so no padding follows.
const Bytes kEntry = {'P', 'l', 'u', 'g', 'i', 'n', 'M', 'a', 'i', 'n', 0, 0};
const Bytes kKind = Property(kADBEVendor, kKindProperty, Int(kSPPluginKind));
const Bytes kVersion = Property(kADBEVendor, kInterfaceVersionProperty, Int(2));
const Bytes kCode = Property(kADBEVendor, kEntryPointProperty, kEntry);

TEST(PropertyList, ReadsTheEntryPointOfAValidList) {
    // A list holding the three required properties.
    Bytes list = List(3, {kKind, kVersion, kCode});
    std::string entry, error;
    ASSERT_TRUE(ParsePropertyList(list.data(), list.size(), &entry, &error)) << error;
    EXPECT_EQ(entry, "PluginMain");
    // Order does not matter and other vendors' properties are skipped.
    list = List(4, {Property('ABCD', kKindProperty, Int('XXXX')), kCode, kVersion, kKind});
    ASSERT_TRUE(ParsePropertyList(list.data(), list.size(), &entry, &error)) << error;
}

TEST(PropertyList, RefusesBadLists) {
    // The header is 2 + 4 + 4 = 10 bytes, so keeping seven cuts it short.
    Bytes header_cut = List(3, {kKind, kVersion, kCode});
    header_cut.resize(7);
    Bytes property_cut = List(3, {kKind, kVersion, kCode});
    // The last property, kCode, takes 16 + 12 = 28 bytes, so dropping 14 leaves half of it.
    property_cut.resize(property_cut.size() - 14);
    Bytes bad_header = List(3, {kKind, kVersion, kCode});
    // Only 1 is a known first byte.
    bad_header[0] = 2;
    const struct {
        const char* what;
        Bytes list;
        const char* reason;
    } cases[] = {
        {"header cut short", header_cut, "header"},
        {"unknown header", bad_header, "unknown header"},
        {"negative count", List(-1, {}), "negative"},
        {"count beyond the data", List(4, {kKind, kVersion, kCode}), "cut short"},
        {"property cut short", property_cut, "cut short"},
        {"length past the end", List(1, {Property(kADBEVendor, kKindProperty, Int(1), 1000)}),
         "past the end"},
        {"wrong kind",
         List(3, {Property(kADBEVendor, kKindProperty, Int('SPEB')), kVersion, kCode}), "'SPEB'"},
        {"wrong interface version",
         List(3, {kKind, Property(kADBEVendor, kInterfaceVersionProperty, Int(3)), kCode}),
         "version is 3"},
        {"no kind", List(2, {kVersion, kCode}), "no 'kind'"},
        {"no version", List(2, {kKind, kCode}), "no interface version"},
        {"no entry point", List(2, {kKind, kVersion}), "no entry point"},
        {"unterminated entry name",
         List(3,
              {kKind, kVersion, Property(kADBEVendor, kEntryPointProperty, {'P', 'l', 'u', 'g'})}),
         "not terminated"},
        {"empty entry name",
         List(3, {kKind, kVersion, Property(kADBEVendor, kEntryPointProperty, {0, 0, 0, 0})}),
         "empty"},
        {"kind too short", List(1, {Property(kADBEVendor, kKindProperty, {'A', 'E'})}),
         "too short"},
    };
    // Each case must fail with a message that contains its reason.
    for (const auto& c : cases) {
        std::string entry, error;
        EXPECT_FALSE(ParsePropertyList(c.list.data(), c.list.size(), &entry, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    std::string entry, error;
    // No data at all is refused.
    EXPECT_FALSE(ParsePropertyList(nullptr, 10, &entry, &error));
}

struct Loader : HostFixture {
    void SetUp() override { Create(); }
};

TEST_F(Loader, RefusesSharedObjectsThatAreNotHostPlugins) {
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"BadKind.so", "not 'SPEA'"},
        {"BadVersion.so", "interface version is 3"},
        {"MissingEntry.so", "\"MissingMain\" is not exported"},
        {"NoPropertyList.so", "exports no property list"},
    };
    for (const auto& c : cases) {
        std::string error;
        // Each bad file fails with -1 and a reason naming what is wrong with it.
        EXPECT_EQ(host_load_plugin(host, std::string(BAD_PLUGIN_DIR) + "/" + c.file, &error), -1);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
    }
    std::string error;
    EXPECT_EQ(host_load_plugin(host, temp / "none.so", &error), -1);
    EXPECT_NE(error.find("no such plug-in file"), std::string::npos) << error;
    // None of the refused files was kept.
    EXPECT_EQ(host_plugin_count(host), 0);
}

TEST_F(Loader, AFolderWithABadPluginFailsAsAWhole) {
    std::string error;
    // One bad file fails the whole folder. The good folder then loads its one plug-in, named after
    // its file.
    EXPECT_EQ(host_load_plugins(host, BAD_PLUGIN_DIR, &error), -1);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(host_load_plugins(host, GOOD_PLUGIN_DIR, &error), 1) << error;
    EXPECT_EQ(host_plugin_name(host, 0), "TestPlugin");
    // A missing folder fails too.
    EXPECT_EQ(host_load_plugins(host, temp / "missing", &error), -1);
}

TEST_F(Loader, LibrariesBesideThePluginsArePassedOver) {
    // A library without a property list is refused when loaded by name but skipped inside a
    // folder. Only the plug-in loads, named after its file without the extension.
    std::filesystem::copy_file(TEST_PLUGIN, temp / "b-plugin.so");
    std::filesystem::copy_file(std::string(BAD_PLUGIN_DIR) + "/NoPropertyList.so",
                               temp / "a-library.so");
    std::string error;
    EXPECT_EQ(host_load_plugins(host, temp.path.string(), &error), 1) << error;
    EXPECT_EQ(host_plugin_name(host, 0), "b-plugin");
}

TEST_F(Loader, PluginFileSpecificationIsTheAbsolutePath) {
    LoadTestPlugin();
    const void* suite = nullptr;
    ASSERT_EQ(host_basic_suite(host)->AcquireSuite(kSPPluginsSuite, 6, &suite), 0);
    SPPlatformFileSpecification file;
    ASSERT_EQ(static_cast<const SPPluginsSuite*>(suite)->GetPluginFileSpecification(
                  host_plugin(host, 0), &file),
              0);
    // The wide path is narrowed one character at a time, which matches only for an ASCII path.
    std::wstring path(file.path);
    EXPECT_EQ(std::string(path.begin(), path.end()), TEST_PLUGIN);
}

} // namespace
