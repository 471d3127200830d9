// The auto-trace plug-in's own code, linked into the test and run against the stand-in host in
// the same process: its error texts and language files, the tracing library's binding and the
// capture of the selected picture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AdmLayerOptions.h"
#include "DocumentFiles.h"
#include "Host.h"
#include "LanguageFile.h"
#include "MemoryBlocks.h"
#include "PluginEntry.h"
#include "Png.h"
#include "TraceErrors.h"
#include "TraceFrame.h"
#include "TraceGlobals.h"
#include "TraceLanguage.h"
#include "TraceLibrary.h"
#include "TraceOutput.h"
#include "TracePipelines.h"
#include "TraceSession.h"
#include "TraceSuites.h"
#include "TraceView.h"
#include "WxADMItem.h"

namespace fs = std::filesystem;

namespace {

// A picture with many grey values: RGB bytes of width × height pixels.
std::vector<uint8_t> TestPixels(int w, int h) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            rgb.push_back(uint8_t((x * 37 + y * 11) % 256));
            rgb.push_back(uint8_t((x * 5 + y * 53) % 256));
            rgb.push_back(uint8_t((x * y * 7 + 90) % 256));
        }
    return rgb;
}

bool ReadPngPicture(const std::string& path, qmdoc::RasterInfo* info, std::vector<uint8_t>* pixels,
                    std::string* error) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    qmio::PngImage image;
    if (!qmio::DecodePng(bytes, &image, error)) return false;
    *info = image.info;
    *pixels = std::move(image.pixels);
    return true;
}

class TraceUnits : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("qmtrace-units-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(QM_TRACE_PLUGIN_FILE, folder / "LinnavoAI23.so");
        HostConfig config;
        config.gui = false;
        std::string error;
        host = host_create(config, &error);
        ASSERT_NE(host, nullptr) << error;
        host_set_picture_reader(host, ReadPngPicture);
        // Loaded, not started: the plug-in reference the code under test reports as its own.
        ASSERT_EQ(host_load_plugin(host, (folder / "LinnavoAI23.so").string(), &error), 0)
            << error;
        globals = TraceGlobals{};
        globals.pluginRef = host_plugin(host, 0);
        gTraceGlobals = &globals;
        basic = const_cast<SPBasicSuite*>(host_basic_suite(host));
        ASSERT_EQ(AcquireSuites(basic), 0);
    }

    void TearDown() override {
        ReleaseTraceSession();
        if (gTraceBuffers.grey) sAIBlock->DisposeBlock(gTraceBuffers.grey);
        gTraceBuffers.grey = nullptr;
        FreeBlockMemory(globals.languageTable);
        ReleaseSuites(basic);
        gTraceGlobals = nullptr;
        if (host) host_destroy(host);
        fs::remove_all(folder);
    }

    void LoadTexts(const char* file) {
        FreeBlockMemory(globals.languageTable);
        globals.languageTable = nullptr;
        const std::string path = std::string(QM_TRACE_LANGUAGE_DIR) + "/" + file;
        ASSERT_EQ(ReadLanguageFileAt(path.c_str(), &globals.languageTable, &globals.languageCount,
                                     kTraceValueLimit),
                  0)
            << path;
    }

    // Writes the test picture as a PNG file and returns its path.
    std::string WritePicture(int w, int h) {
        const std::vector<uint8_t> rgb = TestPixels(w, h);
        const std::string png = qmio::EncodePng({w, h, 1, 24, w * 3}, rgb.data());
        const std::string path = (folder / "picture.png").string();
        std::ofstream(path, std::ios::binary) << png;
        return path;
    }

    void Open(const std::string& path) {
        std::string error;
        auto document = qmio::OpenDocument(path, &error);
        ASSERT_NE(document, nullptr) << error;
        ASSERT_EQ(host_open_document(host, path, std::move(document)), 0);
        ASSERT_TRUE(host_select_all(host));
    }

    // The work copy, its size and the grey buffer, as a trace run prepares them.
    void PrepareWorkCopy() {
        ASSERT_EQ(CopySelectionForTrace(&globals.workCopy), 0);
        ASSERT_EQ(sAIRaster->GetRasterInfo(globals.workCopy, &globals.rasterRecord), 0);
        ASSERT_EQ(RasterSize(globals.rasterRecord, &globals.rasterWidth, &globals.rasterHeight),
                  0);
        void* grey = nullptr;
        ASSERT_EQ(sAIBlock->AllocateBlock(size_t(globals.rasterWidth) * globals.rasterHeight, &grey),
                  0);
        gTraceBuffers.grey = static_cast<unsigned char*>(grey);
    }

    // The grey values and threshold the plug-in's rules give for the test picture.
    void ExpectCapturedLikeThePicture(int w, int h) {
        ASSERT_EQ(globals.rasterWidth, w);
        ASSERT_EQ(globals.rasterHeight, h);
        void* pixels = nullptr;
        ASSERT_EQ(sAIBlock->AllocateBlock(size_t(w) * h * 4, &pixels), 0);
        ASSERT_EQ(CaptureRaster(globals.workCopy, static_cast<unsigned char*>(pixels),
                                &globals.artSlice, &globals.workSlice, &globals.tile,
                                &globals.rasterRecord),
                  0);
        sAIBlock->DisposeBlock(pixels);
        const std::vector<uint8_t> rgb = TestPixels(w, h);
        long sumOfRowMeans = 0;
        int wrong = 0;
        for (int y = 0; y < h; ++y) {
            long sum = 0;
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &rgb[size_t(y * w + x) * 3];
                const int grey = int(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]);
                sum += grey;
                wrong += gTraceBuffers.grey[y * w + x] != grey;
            }
            sumOfRowMeans += sum / w;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(globals.suggestedThreshold, int(sumOfRowMeans / h) + 1);
    }

    Host* host = nullptr;
    SPBasicSuite* basic = nullptr;
    TraceGlobals globals{};
    fs::path folder;
};

// The keys the plug-in shows so far.
const char* const kKeys[] = {
    "<kAutoTraceMenuText>",        "<kOutlineDlgCaption>",       "<kLineEditDlgCaption>",
    "<kFineLineMode>",             "<kFastLineMode>",            "<kFrameLayerName>",
    "<kOutlineActionButtonText>",  "<kOutlineCancelButtonText>", "<kAboutOrvaneURL>",
    "<kUserCanceledMsg>",          "<kOutlineNotFoundErrMsg>",   "<knotFoundMsg>",
    "<kOutlineErrorMsg>",          "<kNotSelectAreaErrorMsg>",   "<kOutOfMemoryErrorMsg>",
    "<kFixedOverflowMsg>",         "<kOutlineErrorSelectPictMsg>",
};

const char* const kLanguageFiles[] = {
    "QMTrace-English.tfd",           "QMTrace-French.tfd",      "QMTrace-German.tfd",
    "QMTrace-Spanish.tfd",           "QMTrace-Italian.tfd",     "QMTrace-Portuguese.tfd",
    "QMTrace-Russian.tfd",           "QMTrace-Korea.tfd",       "QMTrace-Japanese.tfd",
    "QMTrace-SimplifiedChinese.tfd", "QMTrace-TraditionalChinese.tfd",
};

// Each entry of a file as its section and key, a line each in file order.
std::string Outline(const TraceGlobals& g) {
    std::string outline;
    const auto* entries = static_cast<const LanguageEntry*>(g.languageTable);
    for (int32_t i = 0; i < g.languageCount; ++i)
        outline += std::string(entries[i].section) + entries[i].key + "\n";
    return outline;
}

} // namespace

TEST_F(TraceUnits, EveryLanguageFileHoldsEveryKeyAsTheEnglishOneDoes) {
    LoadTexts("QMTrace-English.tfd");
    const std::string english = Outline(globals);
    for (const char* file : kLanguageFiles) {
        SCOPED_TRACE(file);
        LoadTexts(file);
        for (const char* key : kKeys) {
            EXPECT_STRNE(Translate(key), key) << key;
            EXPECT_LE(std::strlen(Translate(key)), kTraceValueLimit) << key;
        }
        EXPECT_EQ(Outline(globals), english);
        EXPECT_EQ(std::strncmp(Translate("<kAboutOrvaneURL>"), "https://", 8), 0);
    }
}

TEST_F(TraceUnits, ErrorCodesShowTheirTextsInEnglishAndJapanese) {
    const int32_t withText[] = {kTraceNoDocumentError,   kTraceLibraryMissingError,
                                kTraceUnknownTableError, kTraceNothingToTraceError,
                                kTraceOutOfMemoryError,  kTraceOverflowError,
                                kTraceNoPictureError};
    for (const char* file : {"QMTrace-English.tfd", "QMTrace-Japanese.tfd"}) {
        SCOPED_TRACE(file);
        LoadTexts(file);
        std::vector<std::string> seen;
        for (int32_t code : withText) {
            const char* text = TraceErrorText(code);
            ASSERT_NE(text, nullptr) << std::hex << code;
            EXPECT_NE(text[0], '<') << text;
            host_clear_alerts(host);
            ReportError(code);
            ASSERT_EQ(host_alerts(host).size(), 1u);
            EXPECT_TRUE(host_alerts(host)[0].error);
            EXPECT_EQ(host_alerts(host)[0].text, text);
            seen.push_back(text);
        }
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "two codes, one text";
        // No language file could be read: the sentence is fixed.
        EXPECT_STREQ(TraceErrorText(0x7004), "The language file used by Quillmarch is not found.");
        // Codes outside the table show nothing.
        host_clear_alerts(host);
        for (int32_t code : {kTraceRegionError, int32_t(0x7007), int32_t(kSPUnimplementedError)})
            ReportError(code);
        EXPECT_TRUE(host_alerts(host).empty());
    }
    LoadTexts("QMTrace-Japanese.tfd");
    EXPECT_STREQ(TraceErrorText(kTraceNoPictureError),
                 "トレースするラスター画像または配置画像を1つ選択してください。");
}

TEST_F(TraceUnits, ValuesAreKeptToTheirFirst255Bytes) {
    const std::string path = (folder / "long.tfd").string();
    std::ofstream(path) << "<kLong>=" << std::string(300, 'x') << "\n<kJa>=" << std::string(254, 'y')
                        << "あ\n";
    ASSERT_EQ(ReadLanguageFileAt(path.c_str(), &globals.languageTable, &globals.languageCount,
                                 kTraceValueLimit),
              0);
    EXPECT_EQ(std::string(Translate("<kLong>")), std::string(255, 'x'));
    EXPECT_EQ(std::string(Translate("<kJa>")), std::string(254, 'y')); // never half a letter
}

TEST_F(TraceUnits, TheLibraryBindsBesideThePluginOrNotAtAll) {
    const fs::path library = folder / kTraceLibraryFile;
    EXPECT_EQ(BindTraceLibrary(), kTraceLibraryMissingError);
    EXPECT_EQ(gTraceLibrary.module, nullptr);

    fs::copy_file(QM_INCOMPLETE_TRACE_LIBRARY, library);
    EXPECT_EQ(BindTraceLibrary(), kTraceLibraryMissingError); // no GetNowPathList
    EXPECT_EQ(gTraceLibrary.module, nullptr);
    // Not one of the entry points found before the missing one points into the freed library.
    const void* bound[] = {
        (void*)gTraceLibrary.eraseNoise,        (void*)gTraceLibrary.changeStraightLine,
        (void*)gTraceLibrary.changeCurveLine2,  (void*)gTraceLibrary.monochrome32,
        (void*)gTraceLibrary.selectColorsMono,  (void*)gTraceLibrary.dilationContractionEffect,
        (void*)gTraceLibrary.outlineSampling,   (void*)gTraceLibrary.addMonoRasterData,
        (void*)gTraceLibrary.delMonoRasterData, (void*)gTraceLibrary.turnMonoRasterData,
        (void*)gTraceLibrary.labelRegion,       (void*)gTraceLibrary.deleteAllPath};
    for (size_t k = 0; k < std::size(bound); ++k)
        EXPECT_EQ(bound[k], nullptr) << "entry " << k;

    fs::remove(library);
    fs::copy_file(QM_TRACE_LIBRARY_FILE, library);
    ASSERT_EQ(BindTraceLibrary(), 0);
    void* module = gTraceLibrary.module;
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(BindTraceLibrary(), 0);
    EXPECT_EQ(gTraceLibrary.module, module); // bound once
    EXPECT_EQ(gTraceLibrary.getListCount(), 0u);
    ASSERT_NE(gTraceLibrary.getNowPathList, nullptr);
    ReleaseTraceSession();
    EXPECT_EQ(gTraceLibrary.module, nullptr);
    EXPECT_EQ(gTraceLibrary.getListCount, nullptr);
}

namespace {
SPErr RefuseRelease(const char*, int32_t) {
    return kSPSuiteNotAcquiredError;
}
} // namespace

// The suites are acquired by the outermost message only; a release the host refuses, or a
// reload that arrives inside a message, leaves the next message to acquire every suite again,
// never a nesting count that keeps the suites it no longer holds.
TEST_F(TraceUnits, AFailedReleaseOrAReloadLeavesTheNextMessageToAcquireTheSuitesAgain) {
    auto held = [&] { return host_suite_acquisitions(host, "AI Art Suite"); };
    ASSERT_EQ(held(), 1);
    EXPECT_EQ(AcquireSuites(basic), 0); // a nested message
    EXPECT_EQ(held(), 1);
    EXPECT_EQ(ReleaseSuites(basic), 0);
    EXPECT_EQ(held(), 1);
    SPBasicSuite refusing = *basic;
    refusing.ReleaseSuite = RefuseRelease;
    ReleaseSuites(&refusing);
    EXPECT_EQ(held(), 1); // still held by the host's count
    EXPECT_EQ(AcquireSuites(basic), 0);
    EXPECT_EQ(held(), 2);
    ASSERT_NE(sAIArt, nullptr);
    // A reload inside a message: the globals come back and the count starts again.
    SPAccessMessage reload{};
    reload.d.globals = &globals;
    gTraceGlobals = nullptr;
    EXPECT_EQ(ReloadPlugin(&reload), 0);
    EXPECT_EQ(gTraceGlobals, &globals);
    EXPECT_EQ(AcquireSuites(basic), 0);
    EXPECT_EQ(held(), 3);
    ReleaseSuites(basic);
    EXPECT_EQ(held(), 2);
    EXPECT_EQ(AcquireSuites(basic), 0); // for the fixture's own release
}

TEST_F(TraceUnits, ASelectedPictureIsCapturedWithItsGreyValuesAndThreshold) {
    Open(WritePicture(37, 23));
    PrepareWorkCopy();
    ExpectCapturedLikeThePicture(37, 23);
}

// A picture with transparency is captured as the document shows it, over white paper: a
// transparent pixel is paper, not black ink, and a partly transparent one is lightened as the
// renderer draws it. Both the library's raster and the grey values see it so.
TEST_F(TraceUnits, TransparentPixelsAreCapturedOverWhitePaper) {
    const struct {
        uint8_t argb[4];
        uint8_t shown[3]; // red, green, blue over white
    } cases[] = {
        {{0, 0, 0, 0}, {255, 255, 255}},        // transparent, as the host's copy leaves it
        {{0, 40, 90, 200}, {255, 255, 255}},    // transparent, whatever its colour
        {{255, 10, 20, 30}, {10, 20, 30}},      // opaque: unchanged
        {{128, 0, 0, 0}, {127, 127, 127}},      // half black
        {{64, 200, 100, 0}, {241, 216, 191}},   // a quarter of orange
    };
    const int w = int(std::size(cases)), h = 2;
    std::vector<uint8_t> argb;
    for (int y = 0; y < h; ++y)
        for (const auto& c : cases) argb.insert(argb.end(), c.argb, c.argb + 4);
    const std::string path = (folder / "transparent.png").string();
    std::ofstream(path, std::ios::binary) << qmio::EncodePng({w, h, 0x11, 32, w * 4}, argb.data());
    Open(path);
    PrepareWorkCopy();
    std::vector<unsigned char> pixels(size_t(w) * h * 4);
    void* block = nullptr;
    ASSERT_EQ(sAIBlock->AllocateBlock(pixels.size(), &block), 0);
    ASSERT_EQ(CaptureRaster(globals.workCopy, static_cast<unsigned char*>(block), &globals.artSlice,
                            &globals.workSlice, &globals.tile, &globals.rasterRecord),
              0);
    std::memcpy(pixels.data(), block, pixels.size());
    sAIBlock->DisposeBlock(block);
    for (int x = 0; x < w; ++x) {
        SCOPED_TRACE(x);
        const uint8_t* shown = cases[x].shown;
        const unsigned char* p = &pixels[size_t(w + x) * 4];
        EXPECT_EQ((std::vector<int>{p[1], p[2], p[3]}),
                  (std::vector<int>{shown[0], shown[1], shown[2]}));
        EXPECT_EQ(int(gTraceBuffers.grey[w + x]),
                  int(0.299 * shown[0] + 0.587 * shown[1] + 0.114 * shown[2]));
    }
}

TEST_F(TraceUnits, APlacedPictureIsMadeNativeFirst) {
    WritePicture(29, 17);
    const std::string svg = (folder / "placed.svg").string();
    std::ofstream(svg)
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "xmlns:qm=\"urn:x-quillmarch:document:1\" width=\"200pt\" height=\"200pt\" "
           "viewBox=\"0 0 200 200\"><image qm:type=\"placed\" width=\"29\" height=\"17\" "
           "transform=\"matrix(2 0 0 3 10 20)\" xlink:href=\"picture.png\"/></svg>";
    Open(svg);
    PrepareWorkCopy();
    ASInt16 type = 0;
    ASSERT_EQ(sAIArt->GetArtType(globals.workCopy, &type), 0);
    EXPECT_EQ(type, kRasterArt);
    ExpectCapturedLikeThePicture(29, 17);
    // The selected picture itself stays placed art.
    AIArtSet set = nullptr;
    ASSERT_EQ(sAIArtSet->NewArtSet(&set), 0);
    const AIArtSpec placed{kPlacedArt, 0, 0};
    ASSERT_EQ(sAIArtSet->MatchingArtSet(&placed, 1, set), 0);
    size_t count = 0;
    sAIArtSet->CountArtSet(set, &count);
    sAIArtSet->DisposeArtSet(&set);
    EXPECT_EQ(count, 1u);
}

TEST_F(TraceUnits, ASelectionWithoutAPictureIsRefused) {
    const std::string svg = (folder / "shapes.svg").string();
    std::ofstream(svg) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100pt\" "
                          "height=\"100pt\" viewBox=\"0 0 100 100\"><path d=\"M0 0 L10 0 L10 10 "
                          "Z\" fill=\"#000\"/></svg>";
    Open(svg);
    AIArtHandle copy = nullptr;
    EXPECT_EQ(CopySelectionForTrace(&copy), kTraceNoPictureError);
    EXPECT_EQ(copy, nullptr);
    LoadTexts("QMTrace-English.tfd");
    EXPECT_STREQ(TraceErrorText(kTraceNoPictureError),
                 "Select one raster image or placed image to trace.");
}

// Rasters whose grid does not start at (0, 0), or whose pixels do not fit 31 bits, are refused
// before any buffer is sized from them.
TEST_F(TraceUnits, RastersOutsideTheGridTheCaptureReadsAreRefused) {
    const struct {
        AIRect bounds;
        int32_t code;
    } cases[] = {
        {{0, 0, 40, 30}, 0},
        {{1, 0, 41, 30}, kTraceOutOfMemoryError},
        {{0, -2, 40, 28}, kTraceOutOfMemoryError},
        {{0, 0, 32768, 16384}, kTraceOutOfMemoryError}, // 2^31 bytes
        {{0, 0, 32767, 16384}, 0},
        {{0, 0, 0, 30}, kTraceNoPictureError},
    };
    for (const auto& c : cases) {
        AIRasterRecord record{};
        record.bounds = c.bounds;
        int32_t w = -1, h = -1;
        EXPECT_EQ(RasterSize(record, &w, &h), c.code) << c.bounds.left << " " << c.bounds.right;
    }
}

// A host whose raster suite reports a grid from (1, 0): the trace run stops with the
// out-of-memory text before it makes a buffer.
const AIRasterSuite* gHostRaster = nullptr;
AIErr ShiftedRasterInfo(AIArtHandle raster, AIRasterRecord* info) {
    const AIErr error = gHostRaster->GetRasterInfo(raster, info);
    info->bounds.left += 1;
    info->bounds.right += 1;
    return error;
}

TEST_F(TraceUnits, ATraceRunRefusesAShiftedRasterWithTheOutOfMemoryText) {
    LoadTexts("QMTrace-English.tfd");
    Open(WritePicture(8, 8));
    gHostRaster = sAIRaster;
    AIRasterSuite substitute = *sAIRaster;
    substitute.GetRasterInfo = ShiftedRasterInfo;
    sAIRaster = &substitute;
    AIMenuMessage message{};
    message.d.self = globals.pluginRef;
    RunTraceDialog(&message);
    sAIRaster = const_cast<AIRasterSuite*>(gHostRaster);
    std::vector<std::string> alerts;
    for (const HostAlert& alert : host_alerts(host)) alerts.push_back(alert.text);
    EXPECT_EQ(alerts, std::vector<std::string>{"There is not enough memory to trace this picture."});
    EXPECT_EQ(gTraceBuffers.grey, nullptr);
    EXPECT_EQ(globals.workCopy, nullptr);
}

TEST_F(TraceUnits, TraceSettingsStartFromTheirDefaultsAndForcedValues) {
    const struct {
        const char* pref;
        float tolerance, corner;
        const char* mode;
    } cases[] = {
        {nullptr, 1.21f, 49, "<kFineLineMode>"},
        {"OrvaneTrace.RecommendMode=\"<kFastLineMode>\"", 4.7f, 50, "<kFastLineMode>"},
    };
    for (const auto& c : cases) {
        std::string error;
        if (c.pref) {
            ASSERT_TRUE(host_set_pref(host, c.pref, &error)) << error;
        }
        ASSERT_TRUE(host_set_pref(host, "OrvaneTrace.ToleranceLengthPara=9", &error));
        ASSERT_TRUE(host_set_pref(host, "OrvaneTrace.ErasaeNoiseLevel=20", &error));
        ASSERT_TRUE(host_set_pref(host, "OrvaneTrace.ViewPicture=false", &error));
        SetTraceRunDefaults();
        LoadTraceSettings();
        EXPECT_FLOAT_EQ(globals.toleranceLength, c.tolerance);
        EXPECT_FLOAT_EQ(globals.cornerRadius, c.corner);
        EXPECT_STREQ(globals.recommendMode, c.mode);
        EXPECT_EQ(globals.eraseNoiseLevel, 5);
        EXPECT_EQ(globals.manageMode, 1);
        EXPECT_EQ(globals.viewPicture, 0);
        EXPECT_EQ(globals.viewTraceLine, 1);
        EXPECT_FLOAT_EQ(globals.fitError, 1.0f);
    }
    // What OK stores reads back under the keys' own spellings.
    globals.threshold = 143;
    globals.traceLineColor = {65535, 0, 4096};
    ASSERT_EQ(StoreTraceSettings(), 0);
    const std::string stored = host_prefs_json(host);
    for (const char* key : {"\"Threshold\":143", "\"ErasaeNoiseLevel\":5", "ConerRadiusPara",
                            "KindProcess", "ManageMode", "OutlineMode"})
        EXPECT_NE(stored.find(key), std::string::npos) << key << " in " << stored;
    globals.traceLineColor = {};
    LoadTraceSettings();
    EXPECT_EQ(globals.traceLineColor.red, 65535);
    EXPECT_EQ(globals.traceLineColor.blue, 4096);
}

namespace {

// White paper with two black squares: the left one 12 × 12 at (3, 4), the right one 10 × 10 at
// (24, 3); a 40 × 24 picture.
std::string WriteSquares(const fs::path& folder) {
    const int w = 40, h = 24;
    std::vector<uint8_t> rgb(size_t(w) * h * 3, 255);
    auto square = [&](int x0, int y0, int size) {
        for (int y = y0; y < y0 + size; ++y)
            for (int x = x0; x < x0 + size; ++x)
                for (int k = 0; k < 3; ++k) rgb[size_t(y * w + x) * 3 + k] = 0;
    };
    square(3, 4, 12);
    square(24, 3, 10);
    const std::string path = (folder / "squares.png").string();
    std::ofstream(path, std::ios::binary) << qmio::EncodePng({w, h, 1, 24, w * 3}, rgb.data());
    return path;
}

} // namespace

class TracePipelines : public TraceUnits {
  protected:
    // A trace run up to its dialog: work copy, threshold preview raster, library, buffers and
    // the first capture.
    void PrepareRun() {
        fs::copy_file(QM_TRACE_LIBRARY_FILE, folder / kTraceLibraryFile);
        Open(WriteSquares(folder));
        PrepareWorkCopy();
        AILayerHandle layer = nullptr;
        ASSERT_EQ(GetFrameLayer(&layer), 0);
        AIArtHandle group = nullptr;
        ASSERT_EQ(sAIArt->GetFirstArtOfLayer(layer, &group), 0);
        ASSERT_EQ(sAIArt->NewArt(kRasterArt, kPlaceInsideOnTop, group, &globals.thresholdPreview),
                  0);
        ASSERT_EQ(PrepareTraceCapture(), 0);
        globals.applyFlag = 1;
        globals.fitError = 1.0f;
        globals.eraseNoiseLevel = 5;
        globals.toleranceLength = 1.21f;
        globals.cornerRadius = 49;
    }
};

TEST_F(TracePipelines, TheThresholdTraceGivesOneOutlinePerShapeAndFitsThem) {
    PrepareRun();
    // The suggested threshold of mostly white paper lies above black: both squares are ink.
    EXPECT_GT(globals.threshold, 1);
    ASSERT_EQ(TraceOutlines(), 0);
    ASSERT_EQ(gWorkingList.size(), 2u);
    ASSERT_EQ(MakeTraceLines(), 0);
    EXPECT_EQ(gResultList.size(), 2u);
    for (const TracePath& path : gResultList) EXPECT_GE(path.size(), 4u);
    EXPECT_FLOAT_EQ(globals.progress, 0.0f); // the bar is back at its start

    // While the easy slider is dragged nothing is traced again: the outlines stay as they are
    // (one square dropped here, so a trace would bring it back) and only the preview follows.
    gWorkingList.pop_back();
    const TracePathList before = gWorkingList;
    const size_t bytes = size_t(globals.rasterWidth) * size_t(globals.rasterHeight) * 4;
    const std::vector<unsigned char> saved(gTraceBuffers.saved, gTraceBuffers.saved + bytes);
    globals.applyFlag = 0;
    globals.threshold = 255;
    ASSERT_EQ(TraceOutlines(), 0);
    ASSERT_EQ(gWorkingList.size(), before.size());
    EXPECT_EQ(gWorkingList.front().size(), before.front().size());
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), gTraceBuffers.saved));
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), gTraceBuffers.current));
    gResultList.clear();
    ASSERT_EQ(MakeTraceLines(), 0);
    EXPECT_TRUE(gResultList.empty());

    // With nothing outlined there is nothing to fit.
    globals.applyFlag = 1;
    gWorkingList.clear();
    EXPECT_EQ(MakeTraceLines(), kTraceNothingToTraceError);
}

TEST_F(TracePipelines, ColourPicksReplaceJoinOrLeaveTheSelection) {
    PrepareRun();
    globals.selectionKind = kSelectColorRegion;
    globals.threshold = 10; // the colour tolerance
    globals.pickedRed = globals.pickedGreen = globals.pickedBlue = 0;
    auto pick = [&](double x, double y, int32_t add, int32_t subtract) {
        ASSERT_EQ(CaptureRaster(globals.workCopy, gTraceBuffers.current, &globals.artSlice,
                                &globals.workSlice, &globals.tile, &globals.rasterRecord),
                  0);
        globals.pickedX = x;
        globals.pickedY = y;
        ASSERT_EQ(PickColorTrace(add, subtract), 1);
    };
    // Which squares the outlines go round, by the left edge of each outline.
    auto squares = [&] {
        std::vector<int> lefts;
        for (const TracePath& path : gWorkingList) {
            double left = 1e9;
            for (const TracePoint& point : path)
                left = std::min(left, point.x);
            lefts.push_back(left < 20 ? 1 : 2);
        }
        std::sort(lefts.begin(), lefts.end());
        return lefts;
    };
    pick(5, 6, 0, 0); // the left square alone
    EXPECT_EQ(squares(), std::vector<int>{1});
    pick(28, 6, 0, 0); // the right one instead
    EXPECT_EQ(squares(), std::vector<int>{2});
    pick(5, 6, 1, 0); // and the left one again
    EXPECT_EQ(squares(), (std::vector<int>{1, 2}));
    pick(28, 6, 0, 1); // the right one taken out
    EXPECT_EQ(squares(), std::vector<int>{1});
    // Paper picked as a region of black: nothing there to label, nothing changes.
    const size_t bytes = size_t(globals.rasterWidth) * size_t(globals.rasterHeight) * 4;
    const std::vector<unsigned char> saved(gTraceBuffers.saved, gTraceBuffers.saved + bytes);
    ASSERT_EQ(CaptureRaster(globals.workCopy, gTraceBuffers.current, &globals.artSlice,
                            &globals.workSlice, &globals.tile, &globals.rasterRecord),
              0);
    globals.pickedX = 0;
    globals.pickedY = 0;
    EXPECT_EQ(PickColorTrace(0, 0), 0);
    EXPECT_EQ(squares(), std::vector<int>{1});
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), gTraceBuffers.saved));
}

// This plug-in's copy of the dialog layer differs from the main plug-in's as the plug-in has
// always had it.
TEST_F(TraceUnits, ItsDialogLayerServesNoFileDialogsAndSeventeenItemTypes) {
    ASSERT_NE(sADMBasic, nullptr);
    EXPECT_EQ(sADMBasic->GetFileDialog, nullptr);
    EXPECT_EQ(sADMBasic->GetDirectoryDialog, nullptr);
    EXPECT_EQ(sADMBasic->PutFileDialog, nullptr);
    EXPECT_NE(sADMBasic->ErrorAlert, nullptr);
    EXPECT_NE(sADMBasic->ChooseColor, nullptr);
    AdmItemKind kind{};
    EXPECT_FALSE(AdmItemKindOf(kADMTextStaticMultiLineType, &kind));
    EXPECT_TRUE(AdmItemKindOf(kADMTextStaticType, &kind));
    EXPECT_TRUE(AdmGetLayerOptions().createUnderSavedLocale);
    EXPECT_TRUE(AdmGetLayerOptions().deleteModalAtOnce);
}

// ---- Traced paths as document art -------------------------------------------------------------

namespace {

// Anchor and handles of a traced point, pixels.
TracePoint Point(double x, double y, double inX, double inY, double outX, double outY) {
    return {x, y, inX, inY, outX, outY};
}
TracePoint Corner(double x, double y) {
    return {x, y, x, y, x, y};
}

std::vector<AIArtHandle> Children(AIArtHandle art) {
    std::vector<AIArtHandle> children;
    AIArtHandle child = nullptr;
    sAIArt->GetArtFirstChild(art, &child);
    for (; child != nullptr; sAIArt->GetArtSibling(child, &child)) children.push_back(child);
    return children;
}

std::vector<AIPathSegment> Segments(AIArtHandle path) {
    ASInt16 count = 0;
    EXPECT_EQ(sAIPath->GetPathSegmentCount(path, &count), 0);
    std::vector<AIPathSegment> segments(static_cast<size_t>(count));
    if (count > 0) {
        EXPECT_EQ(sAIPath->GetPathSegments(path, 0, count, segments.data()), 0);
    }
    return segments;
}

std::string LayerTitle(AILayerHandle layer) {
    AIUnicodeStringRef title = nullptr;
    EXPECT_EQ(sAILayer->GetLayerTitle(layer, &title), 0);
    char text[256] = "";
    sAIUnicodeString->GetPlatformString(title, text, sizeof text);
    sAIUnicodeString->Dispose(title);
    return text;
}

std::vector<std::string> LayerTitles() {
    ASInt32 count = 0;
    sAILayer->CountLayers(&count);
    std::vector<std::string> titles;
    for (ASInt32 i = 0; i < count; ++i) {
        AILayerHandle layer = nullptr;
        sAILayer->GetNthLayer(i, &layer);
        titles.push_back(LayerTitle(layer));
    }
    return titles;
}

} // namespace

class TraceOutput : public TraceUnits {
  protected:
    void SetUp() override {
        TraceUnits::SetUp();
        LoadTexts("QMTrace-English.tfd");
        Open(WritePicture(8, 8));
    }

    AIArtHandle FrameLayerGroup() {
        AILayerHandle layer = nullptr;
        EXPECT_EQ(GetFrameLayer(&layer), 0);
        AIArtHandle group = nullptr;
        EXPECT_EQ(sAIArt->GetFirstArtOfLayer(layer, &group), 0);
        return group;
    }
};

TEST_F(TraceOutput, EachTracedPathBecomesAClosedStrokedPathThroughTheRasterMatrix) {
    const TracePathList list = {
        {Corner(3, 2), Point(10, 2, 9, 1, 11, 3), Point(10, 8, 10, 8, 11, 9)},
        {Corner(0, 0), Corner(4, 0), Corner(0, 4)},
    };
    struct Case {
        const char* name;
        AIRealMatrix matrix;
        double zoom;
        AIRealPoint firstAnchor; // where pixel (3, 2) lands
    };
    const Case cases[] = {
        {"identity", {1, 0, 0, 1, 0, 0}, 1, {3.5, -2.5}},
        {"two points a pixel, moved", {2, 0, 0, 2, 100, 50}, 4, {107, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        globals.zoom = c.zoom;
        AIArtHandle group = nullptr;
        ASSERT_EQ(BuildPathArt(&group, c.matrix, list, {65535, 0, 32768}), 0);
        // The new group stands on top of the frame layer.
        EXPECT_EQ(Children(FrameLayerGroup()).front(), group);
        const std::vector<AIArtHandle> paths = Children(group);
        ASSERT_EQ(paths.size(), 2u);
        // Later paths lie above earlier ones: the first traced path is the backmost.
        const std::vector<AIPathSegment> first = Segments(paths[1]);
        const std::vector<AIPathSegment> second = Segments(paths[0]);
        ASSERT_EQ(first.size(), 3u);
        EXPECT_EQ(second.size(), 3u);
        EXPECT_DOUBLE_EQ(first[0].p.h, c.firstAnchor.h);
        EXPECT_DOUBLE_EQ(first[0].p.v, c.firstAnchor.v);
        // A corner has a handle on its anchor; a smooth point has neither.
        EXPECT_TRUE(first[0].corner);
        EXPECT_FALSE(first[1].corner);
        EXPECT_TRUE(first[2].corner);
        EXPECT_DOUBLE_EQ(first[1].in.h - first[1].p.h, -c.matrix.a);
        for (AIArtHandle path : paths) {
            AIBoolean closed = false;
            EXPECT_EQ(sAIPath->GetPathClosed(path, &closed), 0);
            EXPECT_TRUE(closed);
            AIPathStyle style{};
            AIBoolean advanced = false;
            ASSERT_EQ(sAIPathStyle->GetPathStyle(path, &style, &advanced), 0);
            EXPECT_FALSE(style.fillPaint);
            EXPECT_TRUE(style.strokePaint);
            EXPECT_DOUBLE_EQ(style.stroke.width, 0.5 / c.zoom);
            EXPECT_EQ(style.stroke.color.kind, kThreeColor);
            EXPECT_DOUBLE_EQ(style.stroke.color.c.rgb.red, 1.0);
            EXPECT_DOUBLE_EQ(style.stroke.color.c.rgb.blue, double(32768.0f / 65535.0f));
        }
    }
}

TEST_F(TraceOutput, AnEmptyListGivesAnEmptyGroupAndAnOverlongPathIsRefused) {
    AIArtHandle group = nullptr;
    ASSERT_EQ(BuildPathArt(&group, {1, 0, 0, 1, 0, 0}, {}, {0, 0, 0}), 0);
    EXPECT_TRUE(Children(group).empty());

    // More points than a host path counts: refused whole, not wrapped into a short path.
    const size_t before = Children(FrameLayerGroup()).size();
    TracePath longPath;
    for (int i = 0; i < 32768; ++i) longPath.push_back(Corner(i % 200, i / 200));
    const TracePathList list = {{Corner(0, 0), Corner(1, 0), Corner(1, 1)}, longPath};
    AIArtHandle refused = nullptr;
    EXPECT_EQ(BuildPathArt(&refused, {1, 0, 0, 1, 0, 0}, list, {0, 0, 0}), kTraceOverflowError);
    EXPECT_EQ(Children(FrameLayerGroup()).size(), before);
    EXPECT_STREQ(TraceErrorText(kTraceOverflowError), "A number is out of range.");
}

TEST_F(TraceOutput, EachRenameTakesTheNextFreeNumber) {
    // A user's layer already holds the first number.
    AILayerHandle users = nullptr;
    ASSERT_EQ(sAILayer->InsertLayer(nullptr, kPlaceAboveAll, &users), 0);
    AIUnicodeStringRef title = nullptr;
    ASSERT_EQ(sAIUnicodeString->NewFromPlatform("Trace1", &title), 0);
    ASSERT_EQ(sAILayer->SetLayerTitle(users, title), 0);
    sAIUnicodeString->Dispose(title);
    for (const char* expected : {"Trace2", "Trace3"}) {
        AILayerHandle frame = nullptr;
        ASSERT_EQ(GetFrameLayer(&frame), 0); // a new frame layer after each rename
        EXPECT_EQ(LayerTitle(frame), "<kFrameLayerName>");
        ASSERT_EQ(RenameFrameLayer(), 0);
        EXPECT_EQ(LayerTitle(frame), expected);
        AIBoolean printed = true;
        EXPECT_EQ(sAILayer->GetLayerPrinted(frame, &printed), 0);
        EXPECT_FALSE(printed);
    }
    const std::vector<std::string> titles = LayerTitles();
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "<kFrameLayerName>"), 0);
    // The frame layers go below all others, the latest lowest.
    EXPECT_EQ(titles.back(), "Trace3");
}

TEST_F(TraceOutput, OutlineModeUnitesOverlappingPathsAndKeepsThePreviewArtsOut) {
    globals.zoom = 1;
    // Two overlapping squares, and one apart.
    auto square = [](double x, double y, double size) {
        return TracePath{Corner(x, y), Corner(x + size, y), Corner(x + size, y + size),
                         Corner(x, y + size)};
    };
    AIArtHandle selectionLines = nullptr;
    ASSERT_EQ(BuildPathArt(&selectionLines, {1, 0, 0, 1, 0, 0}, {square(0, 0, 4)}, {0, 0, 0}), 0);
    globals.selectionLineArt = selectionLines;
    AIArtHandle art = nullptr;
    const TracePathList list = {square(0, 0, 10), square(5, 5, 10), square(40, 0, 5)};
    ASSERT_EQ(BuildPathArt(&art, {1, 0, 0, 1, 0, 0}, list, {0, 0, 0}), 0);
    const AIArtHandle group = art;
    OutlineModePass(&art);
    ASSERT_TRUE(sAIArt->ValidArt(art, true));
    // Three paths became two: the union of the overlapping pair, and the one apart.
    size_t paths = 0;
    AIRealRect widest{};
    AIArtSet set = nullptr;
    ASSERT_EQ(sAIArtSet->NewArtSet(&set), 0);
    ASSERT_EQ(sAIArtSet->SelectedArtSet(set), 0);
    size_t count = 0;
    sAIArtSet->CountArtSet(set, &count);
    for (size_t i = 0; i < count; ++i) {
        AIArtHandle selected = nullptr;
        sAIArtSet->IndexArtSet(set, i, &selected);
        ASInt16 type = 0;
        sAIArt->GetArtType(selected, &type);
        if (type != kPathArt) continue;
        ++paths;
        AIRealRect bounds{};
        sAIArt->GetArtBounds(selected, &bounds);
        if (bounds.right - bounds.left > widest.right - widest.left) widest = bounds;
        // Nothing of the selection lines was taken into the union.
        AIArtHandle parent = nullptr;
        sAIArt->GetArtParent(selected, &parent);
        EXPECT_NE(parent, selectionLines);
    }
    sAIArtSet->DisposeArtSet(&set);
    EXPECT_EQ(paths, 2u);
    // The union runs through the pixel centres, 0.5 to 15.5; the host's bounds take in the
    // 0.5-point stroke.
    EXPECT_DOUBLE_EQ(widest.left, 0.25);
    EXPECT_DOUBLE_EQ(widest.right, 15.75);
    EXPECT_EQ(Children(selectionLines).size(), 1u);
    EXPECT_NE(art, selectionLines);
    (void)group;
    globals.selectionLineArt = nullptr;
}

// ---- The preview's view arithmetic ------------------------------------------------------------

class TraceView : public TraceUnits {
  protected:
    // A picture of 200 x 100 points whose top-left corner is at (50, 300), in the dialog's items.
    void SetUpView() {
        SetUpTraceView(globals, {50, 300, 250, 200}, {10, 30, 430, 530}, {442, 30, 784, 180});
        globals.rasterWidth = 200;
        globals.rasterHeight = 100;
        globals.rasterMatrix = {1, 0, 0, 1, 50, 300};
    }
};

TEST_F(TraceView, AtTheFitZoomTheWholePictureShowsWithFivePixelsToSpare) {
    SetUpView();
    // (420 - 10) / 200 across is tighter than (500 - 10) / 100 down.
    EXPECT_DOUBLE_EQ(globals.zoom, 410.0 / 200);
    EXPECT_DOUBLE_EQ(globals.minZoom, globals.zoom);
    EXPECT_DOUBLE_EQ(globals.overviewScale, std::min(332.0 / 200, 140.0 / 100));
    AIRealMatrix view = PreviewViewMatrix(globals);
    const AIRealPoint corners[] = {{0, 0}, {200, 100}};
    AIRealPoint shown[2];
    for (int i = 0; i < 2; ++i) sAIRealMath->AIRealMatrixXformPoint(&view, &corners[i], &shown[i]);
    EXPECT_NEAR(shown[0].h, 5, 1e-9);
    EXPECT_NEAR(shown[1].h, 415, 1e-9);
    EXPECT_NEAR(shown[0].v + shown[1].v, 500, 1e-9); // centred down
    // Item points map back to the same art points.
    const AIRealPoint back = PreviewToArt(globals, shown[1].h, shown[1].v);
    EXPECT_NEAR(back.h, 200, 1e-9);
    EXPECT_NEAR(back.v, 100, 1e-9);
    // The overview: centred, and its mapping back undoes its matrix.
    view = OverviewViewMatrix(globals);
    const AIRealPoint middle{100, 50};
    AIRealPoint onOverview{};
    sAIRealMath->AIRealMatrixXformPoint(&view, &middle, &onOverview);
    EXPECT_DOUBLE_EQ(onOverview.h, 171);
    EXPECT_DOUBLE_EQ(onOverview.v, 75);
    const AIRealPoint art = OverviewToArt(globals, onOverview.h, onOverview.v);
    EXPECT_NEAR(art.h, 100, 1e-9);
    EXPECT_NEAR(art.v, 50, 1e-9);
    // What the overview frames: the preview's visible part, in document points.
    const AIRealRect part = VisiblePart(globals);
    EXPECT_NEAR(part.left, 50 - 5 / globals.zoom, 1e-9);
    EXPECT_NEAR(part.right, 250 + 5 / globals.zoom, 1e-9);
    EXPECT_NEAR((part.top + part.bottom) / 2, 250, 1e-9);
}

TEST_F(TraceView, ZoomStepsStayWithinTheFitZoomAnd64) {
    SetUpView();
    const double fit = globals.zoom;
    struct Case {
        const char* name;
        double zoom;
        bool zoomIn;
        AdmPoint press, release;
        bool changes;
        double expected;
    };
    const Case cases[] = {
        {"click in at 40 gives 64, not 80", 40, true, {100, 100}, {100, 100}, true, 64},
        {"click in at 64 changes nothing", 64, true, {100, 100}, {100, 100}, false, 64},
        {"click out below twice the fit zoom stops at it", fit * 1.5, false, {5, 5}, {5, 5}, true,
         fit},
        {"click out at 8 halves", 8, false, {5, 5}, {5, 5}, true, 4},
        {"a dragged rectangle out is a click", 8, false, {5, 5}, {90, 70}, true, 4},
        {"rectangle 10 wide and 40 high", 3, true, {100, 100}, {110, 140}, true,
         3 * std::min(420.0 / 10, 500.0 / 40)},
        {"rectangle drawn backwards", 3, true, {110, 140}, {100, 100}, true,
         3 * std::min(420.0 / 10, 500.0 / 40)},
        {"rectangle capped at 64", 20, true, {100, 100}, {110, 140}, true, 64},
        {"rectangle flat across", 1, true, {100, 100}, {300, 100}, true, 420.0 / 200},
        {"out at the lowest zoom changes nothing", double(0.002f), false, {5, 5}, {5, 5}, false,
         double(0.002f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        globals.zoom = c.zoom;
        EXPECT_EQ(ZoomRelease(globals, c.zoomIn, c.press, c.release), c.changes);
        EXPECT_DOUBLE_EQ(globals.zoom, c.expected);
    }
    // The buttons and the slider hold the fit zoom and 64 too.
    globals.zoom = 40;
    ZoomInStep(globals);
    EXPECT_EQ(globals.zoom, 64);
    globals.zoom = fit * 1.2;
    ZoomOutStep(globals);
    EXPECT_EQ(globals.zoom, fit);
    ZoomToSlider(globals, fit / 3);
    EXPECT_EQ(globals.zoom, fit);
    // A press rounds halves up.
    const AdmPoint rounded = RoundedPoint(10.5, 3.49);
    EXPECT_EQ(rounded.x, 11);
    EXPECT_EQ(rounded.y, 3);
}

TEST_F(TraceView, ZoomingCentresOnTheClickAndPanningFollowsTheHand) {
    SetUpView();
    globals.zoom = 2;
    // A click 40 pixels right of the preview's middle moves the centre 20 points right.
    const double cx = globals.previewCenterX, cy = globals.previewCenterY;
    ASSERT_TRUE(ZoomRelease(globals, true, {250, 250}, {250, 250}));
    EXPECT_DOUBLE_EQ(globals.previewCenterX, cx + 20);
    EXPECT_DOUBLE_EQ(globals.previewCenterY, cy);
    EXPECT_EQ(globals.zoom, 4);
    // Dragging the hand 40 pixels left and 8 down shows what lay right and above.
    PanView(globals, 100, 50, {200, 200}, {160, 208});
    EXPECT_DOUBLE_EQ(globals.previewCenterX, 110);
    EXPECT_DOUBLE_EQ(globals.previewCenterY, 48);
}

TEST_F(TraceView, APickFindsThePixelUnderThePointerOrNone) {
    SetUpView();
    globals.zoom = 2; // the centre (100, 50) shows at the preview's middle (210, 250)
    struct Case {
        const char* name;
        AIRealMatrix matrix;
        double x, y;
        bool found;
        int32_t column, row;
    };
    const Case cases[] = {
        {"the middle pixel", {1, 0, 0, 1, 50, 300}, 210.5, 250.5, true, 100, 50},
        {"just left of the middle", {1, 0, 0, 1, 50, 300}, 209.5, 249.5, true, 99, 49},
        {"the top-left pixel", {1, 0, 0, 1, 50, 300}, 10.5, 150.5, true, 0, 0},
        {"the bottom-right pixel", {1, 0, 0, 1, 50, 300}, 409.5, 349.5, true, 199, 99},
        {"left of the picture", {1, 0, 0, 1, 50, 300}, 9.5, 250, false, 0, 0},
        {"below the picture", {1, 0, 0, 1, 50, 300}, 210, 350.5, false, 0, 0},
        {"a picture without width", {0, 0, 0, 1, 50, 300}, 210.5, 250.5, false, 0, 0},
        {"a picture without height", {1, 0, 0, 0, 50, 300}, 210.5, 250.5, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        globals.rasterMatrix = c.matrix;
        int32_t column = -7, row = -7;
        EXPECT_EQ(PixelAtPreviewPoint(globals, c.x, c.y, &column, &row), c.found);
        if (c.found) {
            EXPECT_EQ(column, c.column);
            EXPECT_EQ(row, c.row);
        }
    }
}

TEST_F(TraceView, DashesTabsAndRectanglesAreLaidOutAsDrawn) {
    const AdmRect r = NormalizeRect({30, 40, 10, 20});
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(r.bottom, 40);
    // 20 across with dashes of 2: five dashes on top and bottom, the same down each side.
    const std::vector<DashLine> lines = DashedRectLines(r, 2);
    EXPECT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0].x1, 10);
    EXPECT_EQ(lines[0].x2, 12);
    EXPECT_EQ(lines[2].x1, 14);
    // A short last dash ends at the corner.
    const std::vector<DashLine> odd = DashedRectLines({0, 0, 5, 0}, 2);
    ASSERT_EQ(odd.size(), 4u);
    EXPECT_EQ(odd[2].x1, 4);
    EXPECT_EQ(odd[2].x2, 5);
    EXPECT_TRUE(DashedRectLines({7, 7, 7, 7}, 2).empty());
    EXPECT_TRUE(DashedRectLines({0, 0, 9, 9}, 0).empty());

    // Tabs from x = 5: the current one its width + 20, the others + 15.
    const std::vector<int32_t> edges = TabEdges({40, 60}, 1);
    EXPECT_EQ(edges, (std::vector<int32_t>{5, 60, 140}));
    EXPECT_EQ(TabEdges({}, 0), std::vector<int32_t>{5});
    EXPECT_EQ(TabAt(edges, 5), 0);
    EXPECT_EQ(TabAt(edges, 59), 0);
    EXPECT_EQ(TabAt(edges, 60), 1);
    EXPECT_EQ(TabAt(edges, 140), -1);
    EXPECT_EQ(TabAt(edges, 4), -1);
}
