// Drawers and images: colours, shapes, pictures and text on an image's drawer, pixel access.
#include <utility>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include "AdmTestHost.h"
#include "WxADMDrawer.h"
#include "WxADMImage.h"

namespace {

ADMDrawerSuite* draw = &AdmDrawerSuite;
ADMImageSuite* images = &AdmImageSuite;

class DrawerSuiteTest : public ::testing::Test {
  protected:
    // Each test starts from a 64 x 48 image with a drawer open on it, filled with code 1, which
    // the tests read back as white.
    void SetUp() override {
        StartTestToolkit();
        InitAllSuites();
        image = images->Create(64, 48);
        drawer = images->BeginDrawer(image);
        draw->SetADMColor(drawer, 1);
        const AdmRect all{0, 0, 64, 48};
        draw->FillRect(drawer, &all);
    }
    void TearDown() override {
        // A test may replace image or leave it null, so only a live image is ended and destroyed.
        if (image) {
            images->EndDrawer(image);
            images->Destroy(image);
        }
    }
    // Reads the image outside a drawer, then opens one again with the same colour.
    wxColour At(int x, int y) {
        // Only the colour is carried over to the new drawer, not the draw mode. The fixture's
        // drawer pointer is replaced, so a test must not keep the old one.
        const wxColour current = drawer->color;
        // The drawer is ended first, so the pixels are read from the image itself.
        images->EndDrawer(image);
        const wxColour c = PixelAt(*image, x, y);
        drawer = images->BeginDrawer(image);
        drawer->color = current;
        return c;
    }
    AdmImageHandle image = nullptr;
    AdmDrawerHandle drawer = nullptr;
};

TEST_F(DrawerSuiteTest, ServedSlots) {
    EXPECT_EQ((std::vector<int>{1,  2,  15, 17, 19, 21, 24, 25, 26, 27, 28,
                                30, 31, 34, 37, 38, 46, 49, 51, 53, 63}),
              ServedSlots(AdmDrawerSuite));
    EXPECT_EQ((std::vector<int>{0, 1, 6, 7, 8, 9}), ServedSlots(AdmImageSuite));
}

TEST_F(DrawerSuiteTest, ColourCodes) {
    const struct {
        int32_t code;
        wxColour colour;
    } cases[] = {{0, wxColour(0, 0, 0)},        {1, wxColour(255, 255, 255)},
                 {-1, wxColour(255, 255, 255)}, {2, wxColour(0, 192, 255)},
                 {6, wxColour(128, 128, 128)},  {16, wxColour(255, 0, 0)},
                 {254, wxColour(0, 0, 254)},    {77, wxColour(0, 0, 0)}};
    // Code -1 reads as white, like 1, and an unlisted code such as 77 reads as black.
    for (const auto& c : cases) {
        draw->SetADMColor(drawer, c.code);
        EXPECT_EQ(c.colour, drawer->color) << c.code;
    }
    draw->SetADMColor(drawer, 5);
    // Code 5 takes the drawing context's background colour.
    EXPECT_EQ(drawer->dc->GetBackground().GetColour(), drawer->color);
    const AdmRGBColor rgb{0x12FF, 0x3400, 0xFFFF};
    // Each 16-bit channel keeps only its high byte, so 0x12FF becomes 0x12 rather than rounding up
    // to 0x13.
    draw->SetRGBColor(drawer, &rgb);
    EXPECT_EQ(wxColour(0x12, 0x34, 0xFF), drawer->color);
}

TEST_F(DrawerSuiteTest, PolygonOutlineLeavesTheLastSideOpenAndFillCoversTheTriangle) {
    const AdmPoint triangle[] = {{10, 10}, {40, 10}, {10, 40}};
    draw->SetADMColor(drawer, 16);
    // The outline is stroked through the points in order, and the last point is not joined back to
    // the first.
    draw->DrawPolygon(drawer, triangle, 3);
    EXPECT_EQ(*wxRED, At(25, 10));   // first side
    EXPECT_NE(*wxWHITE, At(25, 25)); // second side (40,10)-(10,40), smoothed
    EXPECT_EQ(*wxWHITE, At(10, 30)); // (10,40)-(10,10) not joined back
    EXPECT_EQ(*wxWHITE, At(15, 15)); // inside stays empty
    draw->FillPolygon(drawer, triangle, 3);
    EXPECT_EQ(*wxRED, At(15, 15));
    EXPECT_EQ(*wxWHITE, At(35, 35));
}

TEST_F(DrawerSuiteTest, RectanglesAndBevels) {
    const AdmRect box{5, 5, 20, 15};
    draw->SetADMColor(drawer, 0);
    draw->DrawRect(drawer, &box);
    EXPECT_EQ(*wxBLACK, At(5, 10));
    EXPECT_EQ(*wxWHITE, At(10, 10));
    draw->FillRect(drawer, &box);
    EXPECT_EQ(*wxBLACK, At(10, 10));
    EXPECT_EQ(*wxWHITE, At(20, 10)); // width is right - left
    const AdmRect sunken{30, 5, 50, 25};
    draw->DrawSunkenRect(drawer, &sunken);
    // The sunken bevel draws its top edge grey and its right edge, on column 50 itself, white. The
    // raised bevel over the same rect swaps the two colours.
    EXPECT_EQ(wxMEDIUM_GREY_PEN->GetColour(), At(40, 5));
    EXPECT_EQ(*wxWHITE, At(50, 15));
    draw->DrawRaisedRect(drawer, &sunken);
    EXPECT_EQ(*wxWHITE, At(40, 5));
    EXPECT_EQ(wxMEDIUM_GREY_PEN->GetColour(), At(50, 15));
}

TEST_F(DrawerSuiteTest, DrawModeOneInvertsWhatShapesCover) {
    const AdmRect strip{0, 0, 20, 48};
    draw->SetADMColor(drawer, 16);
    draw->FillRect(drawer, &strip); // red on the left, white elsewhere
    // In mode 1 each pixel a shape covers is inverted: red (255, 0, 0) turns cyan, white turns
    // black, and a line drawn twice cancels out.
    draw->SetDrawMode(drawer, 1);
    draw->SetADMColor(drawer, 2); // the colour plays no part
    const AdmRect box{10, 10, 30, 20};
    draw->FillRect(drawer, &box);
    const AdmPoint from{0, 30}, to{40, 30};
    draw->DrawLine(drawer, &from, &to);
    draw->DrawLine(drawer, &from, &to); // inverted twice: as before
    draw->SetDrawMode(drawer, 0);
    const AdmRect copied{50, 0, 60, 10};
    // Back in mode 0, this square is filled in code 2, showing the colour set during mode 1 is
    // still held. At is called only from here on, because it does not carry the draw mode over.
    draw->FillRect(drawer, &copied);
    EXPECT_EQ(*wxCYAN, At(15, 15));  // red inverted
    EXPECT_EQ(*wxBLACK, At(25, 15)); // white inverted
    EXPECT_EQ(*wxRED, At(10, 30));
    EXPECT_EQ(*wxWHITE, At(30, 30));
    EXPECT_EQ(wxColour(0, 192, 255), At(55, 5)); // mode 0 copies in the current colour again
}

TEST_F(DrawerSuiteTest, CentredPictureAndTextPlacement) {
    // A 16 x 16 icon in {10, 10, 41, 31} lands at (17, 12).
    const AdmRect r{10, 10, 41, 31};
    // Centring drops the odd pixel. The rect is 31 wide and 21 high, so x = 10 + (31 - 16) / 2 =
    // 17 and y = 10 + (21 - 16) / 2 = 12, and the icon covers columns 17 to 32 and rows 12 to 27.
    draw->DrawResPictureCentered(drawer, nullptr, kTestIcon16Red, &r);
    EXPECT_EQ(*wxRED, At(17, 12));
    EXPECT_EQ(*wxRED, At(32, 27));
    EXPECT_EQ(*wxWHITE, At(16, 12));
    EXPECT_EQ(*wxWHITE, At(17, 11));
    const AdmPoint at{2, 40};
    draw->DrawResPicture(drawer, nullptr, kTestBitmap20Blue, &at);
    EXPECT_EQ(*wxBLUE, At(2, 40));
    draw->DrawResPicture(drawer, nullptr, 0, &at); // id 0 draws nothing

    AdmRect bounds{};
    draw->GetBoundsRect(drawer, &bounds);
    // The drawer's bounds are the whole image, with right and bottom at its width and height.
    EXPECT_EQ(64, bounds.right);
    EXPECT_EQ(48, bounds.bottom);
    EXPECT_GT(draw->GetTextWidth(drawer, "Wide text"), draw->GetTextWidth(drawer, "W"));
}

TEST_F(DrawerSuiteTest, TextTopIsOneFontHeightAboveThePoint) {
    images->EndDrawer(image);
    images->Destroy(image);
    image = images->Create(200, 100);
    drawer = images->BeginDrawer(image);
    AdmRect bounds{};
    draw->GetBoundsRect(drawer, &bounds);
    EXPECT_EQ(200, bounds.right);
    EXPECT_EQ(100, bounds.bottom);
    draw->SetADMColor(drawer, 1);
    draw->FillRect(drawer, &bounds);
    draw->SetADMColor(drawer, 0);
    // The font height is read before drawing, so the band the text may occupy can be checked
    // afterwards.
    const int height = drawer->dc->GetCharHeight();
    const AdmPoint at{20, 60};
    draw->DrawText(drawer, "MMMM", &at);
    images->EndDrawer(image);
    const wxImage pixels = image->ConvertToImage();
    int top = -1;
    // Scans rows from the top for the first dark pixel. The inner break ends that row, and the
    // outer condition stops the scan at the first row found.
    for (int y = 0; y < 100 && top < 0; ++y)
        for (int x = 0; x < 200; ++x)
            if (pixels.GetRed(x, y) < 128) {
                top = y;
                break;
            }
    // Text drawn at y = 60 must start within one font height above 60, so the point marks the
    // bottom of the text's band, not its top.
    EXPECT_GE(top, 60 - height);
    EXPECT_LT(top, 60);
    // A drawer is opened again so that TearDown has one to end.
    drawer = images->BeginDrawer(image);
}

TEST_F(DrawerSuiteTest, PixelAccessWritesThroughToTheImage) {
    images->EndDrawer(image);
    drawer = nullptr;
    // Pixels are three bytes each, red then green then blue, in rows of 64, so (0, 1) starts at
    // byte 3 * 64 = 192.
    uint8_t* pixels = images->BeginPixelAccess(image);
    ASSERT_NE(nullptr, pixels);
    pixels[0] = 255;
    pixels[1] = 0;
    pixels[2] = 0;
    pixels[3 * 64 + 0] = 0; // (0, 1) stays as it was in the bitmap until written: now green
    pixels[3 * 64 + 1] = 255;
    pixels[3 * 64 + 2] = 0;
    images->EndPixelAccess(image);
    EXPECT_EQ(*wxRED, PixelAt(*image, 0, 0));
    EXPECT_EQ(*wxGREEN, PixelAt(*image, 0, 1));
    EXPECT_EQ(*wxWHITE, PixelAt(*image, 1, 0));

    // With a drawer open, the pixels are drawn into the drawer's context.
    drawer = images->BeginDrawer(image);
    // Pixel (1, 0) starts at byte 3. At then ends the drawer and reads the image, where the blue
    // pixel must appear.
    pixels = images->BeginPixelAccess(image);
    pixels[3] = 0;
    pixels[4] = 0;
    pixels[5] = 255;
    images->EndPixelAccess(image);
    EXPECT_EQ(*wxBLUE, At(1, 0));
}

TEST_F(DrawerSuiteTest, ImageDrawnIntoAnotherDrawer) {
    AdmImageHandle small = images->Create(4, 4);
    AdmDrawerHandle d = images->BeginDrawer(small);
    draw->SetADMColor(d, 16);
    const AdmRect all{0, 0, 4, 4};
    draw->FillRect(d, &all);
    images->EndDrawer(small);
    const AdmPoint at{30, 30};
    // The 4 x 4 red image placed at (30, 30) covers 30 to 33 on each axis, so (34, 34) stays
    // white.
    draw->DrawADMImage(drawer, small, &at);
    EXPECT_EQ(*wxRED, At(33, 33));
    EXPECT_EQ(*wxWHITE, At(34, 34));
    images->Destroy(small);
    images->Destroy(nullptr); // ignored
    // Destroying an image with its drawer still open is safe.
    AdmImageHandle open = images->Create(4, 4);
    images->BeginDrawer(open);
    // The drawer returned by BeginDrawer is not ended first; the test needs only that Destroy
    // returns.
    images->Destroy(open);
}

TEST_F(DrawerSuiteTest, EmptyImagesCanBeDrawnAndRead) {
    // A zero width, a zero width with a height, and a negative width each still yield an image, a
    // drawer and pixel memory, and drawing past their area is accepted.
    for (const auto& size : {std::pair{0, 0}, std::pair{0, 50}, std::pair{-5, 10}}) {
        SCOPED_TRACE(size.first);
        AdmImageHandle empty = images->Create(size.first, size.second);
        ASSERT_NE(nullptr, empty);
        AdmDrawerHandle d = images->BeginDrawer(empty);
        ASSERT_NE(nullptr, d);
        const AdmRect r{0, 0, 5, 5};
        draw->FillRect(d, &r);
        const AdmPoint p{1, 12};
        draw->DrawText(d, "x", &p);
        EXPECT_NE(nullptr, images->BeginPixelAccess(empty));
        images->EndPixelAccess(empty);
        images->EndDrawer(empty);
        images->Destroy(empty);
    }
}

} // namespace
