// The import table: every suite the main plug-in uses, the twelve dialog-manager suites first,
// with the versions the builds for hosts 21, 22, 23 and 24 ask for. Each build compiles this
// file with its own QM_HOST_VERSION and so holds one column.
#include "SuiteImport.h"

#include "HostBuild.h"
#include "SuitePointers.h"

SPBasicSuite* sSPBasic = nullptr;
AIArtStyleSuite* sAIArtStyle = nullptr;
AIBlendStyleSuite* sAIBlendStyle = nullptr;
AIExpandSuite* sAIExpand = nullptr;
AIActionManagerSuite* sAIActionManager = nullptr;
AIContextSuite* sAIContext = nullptr;
AIArtSetSuite* sAIArtSet = nullptr;
AIRasterSuite* sAIRaster = nullptr;
AIUserSuite* sAIUser = nullptr;
AIArtSuite* sAIArt = nullptr;
AIColorConversionSuite* sAIColorConversion = nullptr;
AICustomColorSuite* sAICustomColor = nullptr;
AIDocumentSuite* sAIDocument = nullptr;
AIDrawArtSuite* sAIDrawArt = nullptr;
AIGradientSuite* sAIGradient = nullptr;
AILayerSuite* sAILayer = nullptr;
AIMenuSuite* sAIMenu = nullptr;
AIRuntimeSuite* sAIRuntime = nullptr;
AISwatchListSuite* sAISwatchList = nullptr;
AIBlockSuite* sAIBlock = nullptr;
AIDocumentViewSuite* sAIDocumentView = nullptr;
AIFileFormatSuite* sAIFileFormat = nullptr;
AIGroupSuite* sAIGroup = nullptr;
AIHitTestSuite* sAIHitTest = nullptr;
AIMatchingArtSuite* sAIMatchingArt = nullptr;
AIMdMemorySuite* sAIMdMemory = nullptr;
AINotifierSuite* sAINotifier = nullptr;
AIPathConstructionSuite* sAIPathConstruction = nullptr;
AIPathfinderSuite* sAIPathfinder = nullptr;
AIPathStyleSuite* sAIPathStyle = nullptr;
AIPathSuite* sAIPath = nullptr;
AIPluginSuite* sAIPlugin = nullptr;
AIPluginGroupSuite* sAIPluginGroup = nullptr;
AIPreferenceSuite* sAIPreference = nullptr;
AIRealBezierSuite* sAIRealBezier = nullptr;
AIRealMathSuite* sAIRealMath = nullptr;
AIShapeConstructionSuite* sAIShapeConstruction = nullptr;
AISymbolSuite* sAISymbol = nullptr;
AITagSuite* sAITag = nullptr;
AILegacyTextConversionSuite* sAILegacyTextConversion = nullptr;
AITextFrameSuite* sAITextFrame = nullptr;
AITransformArtSuite* sAITransformArt = nullptr;
AIUndoSuite* sAIUndo = nullptr;
AIURLSuite* sAIURL = nullptr;
AIPlacedSuite* sAIPlaced = nullptr;
AIRasterizeSuite* sAIRasterize = nullptr;
AIToolSuite* sAITool = nullptr;
AIAnnotatorSuite* sAIAnnotator = nullptr;
SPAccessSuite* sSPAccess = nullptr;
SPBlocksSuite* sSPBlocks = nullptr;
SPInterfaceSuite* sSPInterface = nullptr;
SPPluginsSuite* sSPPlugins = nullptr;
AIUnicodeStringSuite* sAIUnicodeString = nullptr;
AIFilePathSuite* sAIFilePath = nullptr;
AIPanelSuite* sAIPanel = nullptr;
AIAnnotatorDrawerSuite* sAIAnnotatorDrawer = nullptr;
AIFoldersSuite* sAIFolders = nullptr;

namespace {
constexpr int32_t Column(int32_t v21, int32_t v22, int32_t v23, int32_t v24) {
    return kBuildHostVersion <= 21   ? v21
           : kBuildHostVersion == 22 ? v22
           : kBuildHostVersion == 23 ? v23
                                     : v24;
}
} // namespace

#define ROW(name, v21, v22, v23, v24, pointer)                                                     \
    SUITE_IMPORT_ROW(name, Column(v21, v22, v23, v24), pointer)

SuiteImportEntry gSuiteImportTable[kSuiteImportCount] = {
    ROW("ADM Basic Suite", 5, 5, 5, 5, sADMBasic),
    ROW("ADM Dialog Group Suite", 1, 1, 1, 1, sADMDialogGroup),
    ROW("ADM Dialog Suite", 3, 3, 3, 3, sADMDialog),
    ROW("ADM Drawer Suite", 7, 7, 7, 7, sADMDrawer),
    ROW("ADM Entry Suite", 2, 2, 2, 2, sADMEntry),
    ROW("ADM Host Suite", 6, 6, 6, 6, sADMHost),
    ROW("ADM Icon Suite", 1, 1, 1, 1, sADMIcon),
    ROW("ADM Image Suite", 1, 1, 1, 1, sADMImage),
    ROW("ADM Item Suite", 4, 4, 4, 4, sADMItem),
    ROW("ADM List Suite", 1, 1, 1, 1, sADMList),
    ROW("ADM Notifier Suite", 1, 1, 1, 1, sADMNotifier),
    ROW("ADM Tracker Suite", 2, 2, 2, 2, sADMTracker),
    ROW("AI Art Style Suite", 8, 8, 8, 8, sAIArtStyle),
    ROW("AI Blend Style Suite", 5, 5, 5, 5, sAIBlendStyle),
    ROW("AI Expand Suite", 4, 4, 4, 4, sAIExpand),
    ROW("AI Action Manager Suite", 5, 5, 5, 5, sAIActionManager),
    ROW("AI Context Suite", 8, 9, 9, 10, sAIContext),
    ROW("AI Art Set Suite", 9, 9, 9, 9, sAIArtSet),
    ROW("AI Raster Suite", 10, 10, 10, 10, sAIRaster),
    ROW("AI User Suite", 14, 15, 16, 17, sAIUser),
    ROW("AI Art Suite", 19, 20, 20, 20, sAIArt),
    ROW("AI Color Conversion Suite", 10, 10, 10, 10, sAIColorConversion),
    ROW("AI Custom Color Suite", 8, 8, 8, 8, sAICustomColor),
    ROW("AI Document Suite", 16, 16, 16, 17, sAIDocument),
    ROW("AI Draw Art Suite", 11, 11, 11, 11, sAIDrawArt),
    ROW("AI Gradient Suite", 9, 9, 9, 9, sAIGradient),
    ROW("AI Layer Suite", 13, 13, 13, 13, sAILayer),
    ROW("AI Menu Suite", 11, 11, 11, 11, sAIMenu),
    ROW("AI Runtime Suite", 12, 12, 12, 13, sAIRuntime),
    ROW("AI Swatch List Suite", 7, 7, 7, 7, sAISwatchList),
    ROW("AI Block Suite", 4, 4, 4, 4, sAIBlock),
    ROW("AI Document View Suite", 13, 13, 14, 14, sAIDocumentView),
    ROW("AI File Format Suite", 14, 14, 14, 15, sAIFileFormat),
    ROW("AI Group Suite", 5, 5, 5, 5, sAIGroup),
    ROW("AI Hit Test Suite", 7, 7, 7, 7, sAIHitTest),
    ROW("AI Matching Art Suite", 7, 7, 7, 7, sAIMatchingArt),
    ROW("AI MdMemory Suite", 3, 3, 3, 3, sAIMdMemory),
    ROW("AI Notifier Suite", 4, 4, 4, 4, sAINotifier),
    ROW("AI PathConstruction Suite", 5, 5, 5, 5, sAIPathConstruction),
    ROW("AI Pathfinder Suite", 6, 6, 6, 6, sAIPathfinder),
    ROW("AI Path Style Suite", 13, 13, 14, 14, sAIPathStyle),
    ROW("AI Path Suite", 12, 12, 12, 12, sAIPath),
    ROW("AI Plugin Suite", 5, 5, 5, 5, sAIPlugin),
    ROW("AI Plugin Group Suite", 6, 6, 6, 6, sAIPluginGroup),
    ROW("AI Preference Suite", 6, 7, 7, 7, sAIPreference),
    ROW("AI Real Bezier Suite", 4, 4, 4, 4, sAIRealBezier),
    ROW("AI Real Math Suite", 4, 4, 4, 4, sAIRealMath),
    ROW("AI Shape Construction Suite", 8, 8, 8, 8, sAIShapeConstruction),
    ROW("AI Symbol Suite", 7, 7, 8, 8, sAISymbol),
    ROW("AI Tag Suite", 4, 4, 4, 4, sAITag),
    ROW("AI Legacy Text Conversion Suite", 3, 3, 3, 3, sAILegacyTextConversion),
    ROW("AI Text Frame Suite", 4, 4, 4, 4, sAITextFrame),
    ROW("AI Transform Art Suite", 3, 3, 3, 3, sAITransformArt),
    ROW("AI Undo Suite", 8, 8, 9, 9, sAIUndo),
    ROW("AI URL Suite", 3, 3, 3, 3, sAIURL),
    ROW("AI Placed Suite", 9, 9, 9, 9, sAIPlaced),
    ROW("AI Rasterize Suite", 11, 11, 11, 12, sAIRasterize),
    ROW("AI Tool Suite", 16, 17, 18, 19, sAITool),
    ROW("AI Annotator Suite", 6, 6, 6, 6, sAIAnnotator),
    ROW("SP Access Suite", 3, 3, 3, 3, sSPAccess),
    ROW("SP Blocks Suite", 2, 2, 2, 2, sSPBlocks),
    ROW("SP Interface Suite", 2, 2, 2, 2, sSPInterface),
    ROW("SP Plug-ins Suite", 6, 6, 6, 6, sSPPlugins),
    ROW("AI Unicode String Suite", 8, 8, 8, 8, sAIUnicodeString),
    ROW("AI File Path Suite", 5, 6, 6, 6, sAIFilePath),
    ROW("AI Panel Suite", 3, 3, 4, 4, sAIPanel),
    ROW("AI Annotator Drawer Suite", 5, 5, 6, 7, sAIAnnotatorDrawer),
    ROW("AI Folders Suite", 5, 5, 5, 5, sAIFolders),
};
