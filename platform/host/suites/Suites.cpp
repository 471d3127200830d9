#include "Suites.h"

void RegisterArtworkSuites(Host& host) {
    RegisterArtSuite(host);
    RegisterArtSetSuite(host);
    RegisterGroupSuite(host);
    RegisterLayerSuite(host);
    RegisterTagSuite(host);
    RegisterBlendStyleSuite(host);
    RegisterArtStyleSuite(host);
    RegisterDocumentSuite(host);
    RegisterFileFormatSuite(host);
    RegisterFilePathSuite(host);
    RegisterUndoSuite(host);
    RegisterPathSuite(host);
    RegisterPathStyleSuite(host);
    RegisterCustomColorSuite(host);
    RegisterSwatchListSuite(host);
    RegisterGradientSuite(host);
    RegisterRealMathSuite(host);
    RegisterRasterSuite(host);
    RegisterPlacedSuite(host);
    RegisterColorConversionSuite(host);
    RegisterMdMemorySuite(host);
    RegisterHitTestSuite(host);
    RegisterTextFrameSuite(host);
    RegisterLegacyTextConversionSuite(host);
    RegisterSymbolSuite(host);
    RegisterExpandSuite(host);
    RegisterPluginGroupSuite(host);
    RegisterRasterizeSuite(host);
    RegisterDrawArtSuite(host);
    RegisterPathConstructionSuite(host);
    RegisterPathfinderSuite(host);
    RegisterActionManagerSuite(host);
    RegisterOutlineStrokeCommand(host);
}
