// The suites that serve the document: thin adapters from the C tables to the document
// library. Each suite file registers its own tables, with the versions it serves beside them.
#pragma once

#include "HostInternal.h"

void RegisterArtworkSuites(Host& host); // Suites.cpp: every suite below

// Art, layers, appearance, and the document as a file.
void RegisterArtSuite(Host& host);
void RegisterArtSetSuite(Host& host);
void RegisterGroupSuite(Host& host);
void RegisterLayerSuite(Host& host);
void RegisterTagSuite(Host& host);
void RegisterBlendStyleSuite(Host& host);
void RegisterArtStyleSuite(Host& host);
void RegisterDocumentSuite(Host& host);
void RegisterFileFormatSuite(Host& host);
void RegisterFilePathSuite(Host& host);
void RegisterUndoSuite(Host& host);

// Paths and paint, arithmetic, rasters and placed pictures.
void RegisterPathSuite(Host& host);
void RegisterPathStyleSuite(Host& host);
void RegisterCustomColorSuite(Host& host);
void RegisterSwatchListSuite(Host& host);
void RegisterGradientSuite(Host& host);
void RegisterRealMathSuite(Host& host);
void RegisterRasterSuite(Host& host);
void RegisterPlacedSuite(Host& host);
void RegisterColorConversionSuite(Host& host);
void RegisterMdMemorySuite(Host& host);
void RegisterHitTestSuite(Host& host);

// Text, symbols, plug-in art and their expansion; rendering (through the host's geometry).
void RegisterTextFrameSuite(Host& host);
void RegisterLegacyTextConversionSuite(Host& host);
void RegisterSymbolSuite(Host& host);
void RegisterExpandSuite(Host& host);
void RegisterPluginGroupSuite(Host& host);
void RegisterRasterizeSuite(Host& host);
void RegisterDrawArtSuite(Host& host);

// Flattening, pathfinder and offset (through the host's geometry), and the host's own
// outline-stroke menu item "OffsetPath v22" (registered with the suites, after the menus).
void RegisterPathConstructionSuite(Host& host);
void RegisterPathfinderSuite(Host& host);
void RegisterActionManagerSuite(Host& host);
void RegisterOutlineStrokeCommand(Host& host);
