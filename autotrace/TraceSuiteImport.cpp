// The import tables, with the versions the builds for hosts 22 and 23 ask for. Each build
// compiles this file with its own QM_HOST_VERSION and so holds one column.
#include "AdmLayerOptions.h"
#include "AdmSuiteProvider.h"
#include "TraceSuites.h"

#ifndef QM_HOST_VERSION
#error "compile this file once per build, with QM_HOST_VERSION set to its host version"
#endif

SPBasicSuite* sSPBasic = nullptr;
AIContextSuite* sAIContext = nullptr;
AIPreferenceSuite* sAIPreference = nullptr;
AIToolSuite* sAITool = nullptr;
AINotifierSuite* sAINotifier = nullptr;
AIArtSuite* sAIArt = nullptr;
AIColorConversionSuite* sAIColorConversion = nullptr;
AIDrawArtSuite* sAIDrawArt = nullptr;
AILayerSuite* sAILayer = nullptr;
AIMenuSuite* sAIMenu = nullptr;
AIRuntimeSuite* sAIRuntime = nullptr;
AIUserSuite* sAIUser = nullptr;
AIUnicodeStringSuite* sAIUnicodeString = nullptr;
AIArtSetSuite* sAIArtSet = nullptr;
AIRasterSuite* sAIRaster = nullptr;
AIRealMathSuite* sAIRealMath = nullptr;
AIPathSuite* sAIPath = nullptr;
AIPathStyleSuite* sAIPathStyle = nullptr;
AIPathConstructionSuite* sAIPathConstruction = nullptr;
AIBlockSuite* sAIBlock = nullptr;
AIMdMemorySuite* sAIMdMemory = nullptr;
AIDocumentSuite* sAIDocument = nullptr;
AIRasterizeSuite* sAIRasterize = nullptr;
AIHitTestSuite* sAIHitTest = nullptr;
AIPathfinderSuite* sAIPathfinder = nullptr;
AIUndoSuite* sAIUndo = nullptr;
AIURLSuite* sAIURL = nullptr;
AIPlacedSuite* sAIPlaced = nullptr;
SPBlocksSuite* sSPBlocks = nullptr;
SPAccessSuite* sSPAccess = nullptr;
SPInterfaceSuite* sSPInterface = nullptr;
SPPluginsSuite* sSPPlugins = nullptr;
AIStringFormatUtilsSuite* sAIStringFormatUtils = nullptr;
AIPanelSuite* sAIPanel = nullptr;
AIFilePathSuite* sAIFilePath = nullptr;

namespace {
constexpr int32_t Column(int32_t v22, int32_t v23) {
    return QM_HOST_VERSION <= 22 ? v22 : v23;
}
} // namespace

#define ROW(name, v22, v23, pointer) SUITE_IMPORT_ROW(name, Column(v22, v23), pointer)

const SuiteImportEntry gTraceHostSuites[kTraceHostSuiteCount] = {
    ROW("AI Context Suite", 9, 9, sAIContext),
    ROW("AI Preference Suite", 7, 7, sAIPreference),
    ROW("AI Tool Suite", 17, 18, sAITool),
    ROW("AI Notifier Suite", 4, 4, sAINotifier),
    ROW("AI Art Suite", 20, 20, sAIArt),
    ROW("AI Color Conversion Suite", 10, 10, sAIColorConversion),
    ROW("AI Draw Art Suite", 11, 11, sAIDrawArt),
    ROW("AI Layer Suite", 13, 13, sAILayer),
    ROW("AI Menu Suite", 11, 11, sAIMenu),
    ROW("AI Runtime Suite", 12, 12, sAIRuntime),
    ROW("AI User Suite", 15, 16, sAIUser),
    ROW("AI Unicode String Suite", 8, 8, sAIUnicodeString),
    ROW("AI Art Set Suite", 9, 9, sAIArtSet),
    ROW("AI Raster Suite", 10, 10, sAIRaster),
    ROW("AI Real Math Suite", 4, 4, sAIRealMath),
    ROW("AI Path Suite", 12, 12, sAIPath),
    ROW("AI Path Style Suite", 13, 14, sAIPathStyle),
    ROW("AI PathConstruction Suite", 5, 5, sAIPathConstruction),
    ROW("AI Block Suite", 4, 4, sAIBlock),
    ROW("AI MdMemory Suite", 3, 3, sAIMdMemory),
    ROW("AI Document Suite", 16, 16, sAIDocument),
    ROW("AI Rasterize Suite", 11, 11, sAIRasterize),
    ROW("AI Hit Test Suite", 7, 7, sAIHitTest),
    ROW("AI Pathfinder Suite", 6, 6, sAIPathfinder),
    ROW("AI Undo Suite", 8, 9, sAIUndo),
    ROW("AI URL Suite", 3, 3, sAIURL),
    ROW("AI Placed Suite", 9, 9, sAIPlaced),
    ROW("SP Blocks Suite", 2, 2, sSPBlocks),
    ROW("SP Access Suite", 3, 3, sSPAccess),
    ROW("SP Interface Suite", 2, 2, sSPInterface),
    ROW("SP Plug-ins Suite", 6, 6, sSPPlugins),
    ROW("AI String Format Utils Suite", 3, 3, sAIStringFormatUtils),
    ROW("AI Panel Suite", 3, 4, sAIPanel),
    ROW("AI File Path Suite", 6, 6, sAIFilePath),
};

namespace {

int16_t gNesting = 0;

// This plug-in's copy of the dialog layer: dialogs are also made under the user's locale, modal
// ones go at once, the Basic suite offers no file dialogs and seventeen item types are known.
constexpr AdmLayerOptions kLayerOptions{.createUnderSavedLocale = true,
                                        .deleteModalAtOnce = true,
                                        .basicFileDialogs = false,
                                        .multiLineStaticType = false};

} // namespace

int32_t AcquireSuites(SPBasicSuite* basic) {
    if (gNesting++ != 0) {
        return 0;
    }
    for (const SuiteImportEntry& row : gTraceHostSuites) {
        const SPErr error = basic->AcquireSuite(row.name, row.version, row.suite);
        if (error != 0 || *row.suite == nullptr) {
            return error != 0 ? error : kSPSuiteNotFoundError;
        }
    }
    AdmSetLayerOptions(kLayerOptions);
    for (const SuiteImportEntry& row : gAdmImportTable) {
        const int32_t error = ProvideAdmSuite(row.name, row.version, row.suite);
        if (error != 0) {
            return error;
        }
    }
    return 0;
}

int32_t ReleaseSuites(SPBasicSuite* basic) {
    if (gNesting > 1) {
        --gNesting;
        return 0;
    }
    for (const SuiteImportEntry& row : gTraceHostSuites) {
        if (*row.suite == nullptr) {
            continue;
        }
        if (basic->ReleaseSuite(row.name, row.version) != 0) {
            break;
        }
        *row.suite = nullptr;
    }
    gNesting = 0;
    return 0;
}

void ResetSuiteNesting() {
    gNesting = 0;
}
