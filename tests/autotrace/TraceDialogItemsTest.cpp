// The trace dialog worked item by item from inside its modal run, as a user works it, on a
// picture with a black square, a black ring and a grey square: what each item traces again and
// what it leaves alone, the threshold carried between the tabs, colour picks with their keys,
// the overview's drag, and OK with and without the outline mode.
#include "DialogFixture.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include "AIMessages.h"
#include "DocumentFiles.h"
#include "ModalDialogDriver.h"
#include "Png.h"
#include "TraceDialog.h"
#include "TraceFrame.h"
#include "TraceGlobals.h"
#include "TraceLibrary.h"
#include "TraceSession.h"
#include "TraceSuites.h"
#include "TraceView.h"

namespace fs = std::filesystem;

namespace {

// 60 × 40 white: a black square at (3, 4) of 12, a black ring from (22, 4) to (38, 20) with a
// hole from (26, 8) to (34, 16), and a square of grey 150 at (44, 4) of 12. At a threshold above
// 150 the grey square is ink: four outlines (the ring has two); at 150 and below, three.
std::string WritePicture(const fs::path& folder) {
    const int w = 60, h = 40;
    std::vector<uint8_t> rgb(size_t(w) * h * 3, 255);
    auto fill = [&](int x0, int y0, int x1, int y1, uint8_t grey) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int k = 0; k < 3; ++k)
                    rgb[size_t(y * w + x) * 3 + k] = grey;
    };
    fill(3, 4, 15, 16, 0);
    fill(22, 4, 38, 20, 0);
    fill(26, 8, 34, 16, 255);
    fill(44, 4, 56, 16, 150);
    const std::string path = (folder / "shapes.png").string();
    std::ofstream(path, std::ios::binary) << qmio::EncodePng({w, h, 1, 24, w * 3}, rgb.data());
    return path;
}

// The tracing library bound as the plug-in binds it beside its own file, which is not loaded
// here: the run finds it bound and frees it when it ends.
template <class Function> void Bind(void* module, const char* name, Function& slot) {
    slot = reinterpret_cast<Function>(dlsym(module, name));
    ASSERT_NE(slot, nullptr) << name;
}

void BindLibrary() {
    TraceLibraryApi& api = gTraceLibrary;
    api.module = dlopen(QM_TRACE_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(api.module, nullptr) << dlerror();
    void* m = api.module;
    Bind(m, "EraseNoise", api.eraseNoise);
    Bind(m, "ChangeStraightLine", api.changeStraightLine);
    Bind(m, "ChangeCurveLine2", api.changeCurveLine2);
    Bind(m, "Monochrome32", api.monochrome32);
    Bind(m, "SelectColorsMono", api.selectColorsMono);
    Bind(m, "DilationContractionEffect", api.dilationContractionEffect);
    Bind(m, "OutlineSampling", api.outlineSampling);
    Bind(m, "AddMonoRasterData", api.addMonoRasterData);
    Bind(m, "DelMonoRasterData", api.delMonoRasterData);
    Bind(m, "TurnMonoRasterData", api.turnMonoRasterData);
    Bind(m, "labeling", api.labelRegion);
    Bind(m, "GetNowPathList", api.getNowPathList);
    Bind(m, "GetListCount", api.getListCount);
    Bind(m, "GetListChildCount", api.getListChildCount);
    Bind(m, "GetListChildData", api.getListChildData);
    Bind(m, "SetListPathData", api.setListPathData);
    Bind(m, "DeleteAllPath", api.deleteAllPath);
}

// The toolkit is ended before the program ends: once the tracing library has been loaded and
// freed in the process, the leak check at exit reports what the toolkit keeps until its end.
struct EndToolkit : ::testing::Environment {
    void TearDown() override {
        if (wxTheApp == nullptr) return;
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
};
::testing::Environment* const kEndToolkit = ::testing::AddGlobalTestEnvironment(new EndToolkit);

struct TraceDialogItems : DialogFixture {
    fs::path folder;

    void SetUp() override {
        folder = fs::temp_directory_path() / ("qmtrace-items-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        host_clear_alerts(host);
    }
    void TearDown() override { fs::remove_all(folder); }

    void OpenPicture() {
        const std::string path = WritePicture(folder);
        std::string error;
        auto document = qmio::OpenDocument(path, &error);
        ASSERT_NE(document, nullptr) << error;
        ASSERT_EQ(host_open_document(host, path, std::move(document)), 0);
        ASSERT_TRUE(host_select_all(host));
    }

    // One trace run on the picture, act working its dialog.
    void Trace(const std::function<void(AdmDialogHandle)>& act) {
        OpenPicture();
        ASSERT_NO_FATAL_FAILURE(BindLibrary());
        AIMenuMessage message{};
        RunModal([&] { RunTraceDialog(&message); }, act);
        // The run's end frees the library.
        EXPECT_EQ(gTraceLibrary.module, nullptr);
        for (const HostAlert& alert : host_alerts(host))
            ADD_FAILURE() << alert.text;
    }

    // The trace OK left selected: its paths, and the compound paths that hold some of them.
    std::pair<int, int> SelectedTrace() {
        int paths = 0, compounds = 0;
        qmdoc::Document& doc = *host_document(host);
        for (qmdoc::ArtRef art : qmdoc::SelectedArt(doc)) {
            const qmdoc::Art* object = qmdoc::GetArt(doc, art);
            paths += object->type == qmdoc::ArtType::Path;
            compounds += object->type == qmdoc::ArtType::CompoundPath;
        }
        return {paths, compounds};
    }
};

AdmItemHandle Item(AdmDialogHandle dialog, int32_t id) {
    return sADMDialog->GetItem(dialog, id);
}

// A value typed or slid into an item.
void Enter(AdmDialogHandle dialog, int32_t id, int32_t value) {
    sADMItem->SetIntValue(Item(dialog, id), value);
    sADMItem->SendNotify(Item(dialog, id), kADMUserChangedNotifier);
}

int32_t Value(AdmDialogHandle dialog, int32_t id) {
    return sADMItem->GetIntValue(Item(dialog, id));
}

// The anchors of each outline, x and y in turn.
std::vector<std::vector<double>> Anchors(const TracePathList& list) {
    std::vector<std::vector<double>> anchors;
    for (const TracePath& path : list) {
        anchors.emplace_back();
        for (const TracePoint& point : path)
            anchors.back().insert(anchors.back().end(), {point.x, point.y});
    }
    return anchors;
}

// The tab strip's tabs, left of x = 5 + the easy tab's width: the easy tab, then details.
void ChooseTab(AdmDialogHandle dialog, bool details) {
    ClickAt(Item(dialog, kModeTabsItem), details ? 90 : 8, 7);
}

TEST_F(TraceDialogItems, ThresholdsAndSelectionKindsTraceWhenTheyChangeTheResult) {
    Trace([&](AdmDialogHandle dialog) {
        TraceGlobals& g = *gTraceGlobals;
        // The suggested threshold of mostly white paper lies above the grey square.
        ASSERT_GT(g.threshold, 150);
        EXPECT_EQ(gWorkingList.size(), 4u);
        ChooseTab(dialog, true);
        EXPECT_EQ(g.modeTab, 1);
        EXPECT_EQ(Value(dialog, kThresholdEditItem), g.threshold);
        // The same value typed again traces nothing.
        gWorkingList.clear();
        gResultList.clear();
        Enter(dialog, kThresholdEditItem, g.threshold);
        EXPECT_TRUE(gResultList.empty());
        // A new one traces at once, the slider following.
        Enter(dialog, kThresholdEditItem, 120);
        EXPECT_EQ(g.threshold, 120);
        EXPECT_EQ(Value(dialog, kThresholdSliderItem), 120);
        EXPECT_EQ(gWorkingList.size(), 3u);
        EXPECT_FALSE(gResultList.empty());
        // The threshold goes with the tab: the easy slider takes the details tab's, and back.
        ChooseTab(dialog, false);
        EXPECT_EQ(g.modeTab, 0);
        EXPECT_EQ(Value(dialog, kEasyThresholdItem), 120);
        Enter(dialog, kEasyThresholdItem, 200);
        EXPECT_EQ(gWorkingList.size(), 4u);
        ChooseTab(dialog, true);
        EXPECT_EQ(Value(dialog, kThresholdEditItem), 200);
        EXPECT_EQ(Value(dialog, kThresholdSliderItem), 200);
        // In a colour mode the threshold is a colour tolerance: changing it traces nothing.
        ClickRadio(Item(dialog, kSelectRangeItem));
        EXPECT_EQ(g.selectionKind, 1);
        EXPECT_EQ(g.viewPicture, 1);
        EXPECT_EQ(sADMItem->GetBooleanValue(Item(dialog, kSelectAllItem)), 0);
        const AIArtHandle selectionLines = g.selectionLineArt, traceLines = g.traceLineArt;
        ASSERT_NE(traceLines, nullptr);
        Enter(dialog, kThresholdEditItem, 100);
        EXPECT_EQ(g.threshold, 100);
        EXPECT_EQ(g.selectionLineArt, selectionLines);
        EXPECT_EQ(g.traceLineArt, traceLines);
        EXPECT_TRUE(sAIArt->ValidArt(traceLines, true));
        // Back to the threshold kind: traced at once, at the threshold set meanwhile.
        ClickRadio(Item(dialog, kSelectAllItem));
        EXPECT_EQ(g.selectionKind, 0);
        EXPECT_EQ(gWorkingList.size(), 3u);
        EXPECT_FALSE(gResultList.empty());
        ClickButton(Item(dialog, kTraceCancelItem));
    });
}

// Invert swaps ink and paper and a second press swaps them back; "Smooth edges" smooths the
// selection; the line-mode popup and the custom values set the fitting parameters and trace.
TEST_F(TraceDialogItems, SelectionAndLineItemsTraceAgain) {
    Trace([&](AdmDialogHandle dialog) {
        TraceGlobals& g = *gTraceGlobals;
        ChooseTab(dialog, true);
        const auto shapes = Anchors(gWorkingList);
        ASSERT_EQ(shapes.size(), 4u);
        ClickButton(Item(dialog, kInvertItem));
        EXPECT_NE(Anchors(gWorkingList), shapes);
        ClickButton(Item(dialog, kInvertItem));
        EXPECT_EQ(Anchors(gWorkingList), shapes);
        ClickButton(Item(dialog, kUnevennessItem));
        EXPECT_EQ(g.dilationErosion, 1);
        EXPECT_EQ(gWorkingList.size(), 4u);

        // The recommended mode's popup: the second entry is the fast line mode.
        ASSERT_EQ(g.manageMode, 1);
        AdmListHandle list = sADMItem->GetList(Item(dialog, kLineModeItem));
        sADMEntry->Select(sADMList->IndexEntry(list, 1), 1);
        gResultList.clear();
        sADMItem->SendNotify(Item(dialog, kLineModeItem), kADMUserChangedNotifier);
        EXPECT_FLOAT_EQ(g.toleranceLength, 4.7f);
        EXPECT_FLOAT_EQ(g.cornerRadius, 50.0f);
        EXPECT_STREQ(g.recommendMode, "<kFastLineMode>");
        EXPECT_FALSE(gResultList.empty());
        // The custom mode shows those values and takes a typed one.
        ClickRadio(Item(dialog, kParticularItem));
        EXPECT_EQ(g.manageMode, 0);
        EXPECT_FLOAT_EQ(sADMItem->GetFloatValue(Item(dialog, kTraceLengthEditItem)), 4.7f);
        EXPECT_FLOAT_EQ(sADMItem->GetFloatValue(Item(dialog, kCornerSliderItem)), 50.0f);
        gResultList.clear();
        sADMItem->SetFloatValue(Item(dialog, kTraceLengthEditItem), 2.5f);
        sADMItem->SendNotify(Item(dialog, kTraceLengthEditItem), kADMUserChangedNotifier);
        EXPECT_FLOAT_EQ(g.toleranceLength, 2.5f);
        // The slider moves in whole steps.
        EXPECT_NEAR(sADMItem->GetFloatValue(Item(dialog, kTraceLengthSliderItem)), 2.5f, 0.5f);
        EXPECT_FALSE(gResultList.empty());
        ClickButton(Item(dialog, kTraceCancelItem));
    });
}

// A point of the preview over the picture's pixel.
AdmPoint PreviewPointOf(AdmDialogHandle dialog, int32_t column, int32_t row) {
    AdmRect preview{};
    sADMItem->GetLocalRect(Item(dialog, kPreviewItem), &preview);
    for (int32_t y = preview.top; y < preview.bottom; ++y)
        for (int32_t x = preview.left; x < preview.right; ++x) {
            int32_t c = -1, r = -1;
            if (PixelAtPreviewPoint(*gTraceGlobals, x, y, &c, &r) && c == column && r == row)
                return {x, y};
        }
    ADD_FAILURE() << "no point of the preview shows pixel " << column << ", " << row;
    return {};
}

// In the colour-region kind a click on the preview picks the region under it: alone, with
// Shift added to the selection, with Alt taken out of it. The overview moves the preview's
// centre when dragged, not when clicked.
TEST_F(TraceDialogItems, PicksFollowTheirKeysAndTheOverviewFollowsADrag) {
    Trace([&](AdmDialogHandle dialog) {
        TraceGlobals& g = *gTraceGlobals;
        ChooseTab(dialog, true);
        ClickRadio(Item(dialog, kSelectRegionItem));
        ASSERT_EQ(g.selectionKind, 2);
        Enter(dialog, kThresholdEditItem, 10); // the colour tolerance
        const AdmPoint square = PreviewPointOf(dialog, 8, 10), ring = PreviewPointOf(dialog, 30, 6);
        AdmItemHandle preview = Item(dialog, kPreviewItem);
        ClickAt(preview, ring.x, ring.y);
        EXPECT_EQ(gWorkingList.size(), 2u); // the ring's two outlines
        ClickAt(preview, square.x, square.y, true);
        EXPECT_EQ(gWorkingList.size(), 3u);
        ClickAt(preview, ring.x, ring.y, false, true);
        EXPECT_EQ(gWorkingList.size(), 1u);
        EXPECT_FALSE(gResultList.empty());

        AdmItemHandle overview = Item(dialog, kOverviewItem);
        const double x = g.previewCenterX, y = g.previewCenterY;
        ClickAt(overview, 40, 40);
        EXPECT_EQ(g.previewCenterX, x);
        EXPECT_EQ(g.previewCenterY, y);
        DragAcross(overview, 40, 40, 60, 50);
        const AIRealPoint moved = OverviewToArt(g, 60, 50);
        EXPECT_EQ(g.previewCenterX, moved.h);
        EXPECT_EQ(g.previewCenterY, moved.v);
        ClickButton(Item(dialog, kTraceCancelItem));
    });
}

// OK leaves the traced paths selected: each outline of the picture, or in outline mode one
// compound path of the shapes united, the ring's two outlines one shape.
TEST_F(TraceDialogItems, OkLeavesTheTraceAndTheOutlineModeUnitesIt) {
    for (bool outline : {false, true}) {
        SCOPED_TRACE(outline ? "outline mode" : "lines");
        Trace([&](AdmDialogHandle dialog) {
            ChooseTab(dialog, true);
            // The mode a run starts in is the one the last OK stored.
            if (gTraceGlobals->outlineMode != int32_t(outline))
                sADMItem->SendNotify(Item(dialog, kOutlineModeItem), kADMUserChangedNotifier);
            EXPECT_EQ(gTraceGlobals->outlineMode, int32_t(outline));
            EXPECT_EQ(sADMItem->GetBooleanValue(Item(dialog, kOutlineModeItem)), int(outline));
            ClickButton(Item(dialog, kTraceOkItem));
        });
        // The ring's two outlines give one shape once united.
        EXPECT_EQ(SelectedTrace(), outline ? std::make_pair(3, 1) : std::make_pair(4, 0));
        EXPECT_EQ(gTraceGlobals->outlineMode, outline ? 1 : 0);
    }
}

} // namespace
