// The host headers compile as C and C++ alike and agree on layouts and codes.
#include "HostAPI.h"

#include <gtest/gtest.h>

// Both are defined in the C file, which compiles the same header as C; extern "C" matches their
// unmangled names.
extern "C" size_t HostApiSizeFromC(int which);
extern "C" long HostApiFourCharFromC(void);

TEST(HostApi, CAndCppAgreeOnRecordSizes) {
    // The order must follow the switch cases in HostApiSizeFromC index by index. The last entry
    // checks where output starts inside AIDrawArtData, not only its total size.
    const size_t cpp[] = {sizeof(SPMessageData),
                          sizeof(AIMenuMessage),
                          sizeof(AINotifierMessage),
                          sizeof(AIToolMessage),
                          sizeof(SPBasicSuite),
                          sizeof(AIMenuSuite),
                          sizeof(AIUserSuite),
                          sizeof(SPPropertyListResource),
                          sizeof(SPPlatformFileSpecification),
                          sizeof(AIPreferenceSuite),
                          sizeof(AIArtSpec),
                          sizeof(AIDocumentSuite17),
                          sizeof(AIPathStyle),
                          sizeof(AIPathSegment),
                          sizeof(AIGradientStop),
                          sizeof(AICustomColor),
                          sizeof(AIRasterRecord),
                          sizeof(AITile),
                          sizeof(AIUserSuite14),
                          sizeof(AIRasterizeSettings),
                          sizeof(AIDrawArtData),
                          offsetof(AIDrawArtData, output)};
    for (int i = 0; i < int(std::size(cpp)); ++i)
        EXPECT_EQ(HostApiSizeFromC(i), cpp[i]) << "record " << i;
}

TEST(HostApi, FourCharCodesPutTheFirstCharacterHighest) {
    // The same number must come back from C, so both languages build the code the same way.
    EXPECT_EQ(kNoDocumentErr, 0x444F433F);
    EXPECT_EQ(HostApiFourCharFromC(), 0x444F433F);
    EXPECT_EQ(kSPPluginKind, 0x53504541);
    EXPECT_EQ(kTooManyMenuItemsErr, 0x3E4D4954);
}

TEST(HostApi, PropertyListHelpersWriteLittleEndian) {
    // Both helpers emit the lowest byte first: the header word gives 1, 0, and the four bytes of
    // the plugin kind come out in reverse of the code's character order.
    const unsigned char bytes[] = {SP_PIPL_LE16(kPIPLHeaderWord), SP_PIPL_LE32(kSPPluginKind)};
    const unsigned char expected[] = {1, 0, 'A', 'E', 'P', 'S'};
    ASSERT_EQ(sizeof bytes, sizeof expected);
    EXPECT_EQ(0, memcmp(bytes, expected, sizeof bytes));
}

TEST(HostApi, MenuMessageExtendsTheCommonData) {
    // With d at offset zero, any of these messages can be read through a pointer to the common
    // data.
    EXPECT_EQ(offsetof(AIMenuMessage, d), 0u);
    EXPECT_EQ(offsetof(AINotifierMessage, d), 0u);
    EXPECT_EQ(offsetof(AIToolMessage, d), 0u);
    EXPECT_GE(offsetof(AIMenuMessage, menuItem), sizeof(SPMessageData));
}
