// Art made plain: text turned into glyph outlines, legacy text into text frames, symbol
// instances into copies of their symbol's art, plug-in art into the art it draws. Each either
// succeeds or leaves the document as it was; what it makes is selected, with everything in it.
#pragma once

#include "document/DocumentModel.h"

namespace qmgeo {

// The outlines of a text frame or legacy text: a group placed directly above it, holding one
// compound path per glyph (counters are its holes) with the text's paint, its stroke width
// scaled from text space to the page. The text stays. BadParameter for other art, NotFound
// when no font can outline it.
qmdoc::Status OutlineTextArt(qmdoc::Document& doc, qmdoc::ArtRef text, qmdoc::ArtRef* outlines);

// A new group placed by order and prep, whose first child is a text frame with the legacy
// text's text, paint, appearance and user attributes. The legacy text stays.
qmdoc::Status ConvertLegacyText(qmdoc::Document& doc, qmdoc::ArtRef legacy, qmdoc::PaintOrder order,
                                qmdoc::ArtRef prep, qmdoc::ArtRef* group);

// A copy of the instance's symbol art, placed by order and prep, carried to the page by the
// instance's matrix (stroke widths and dashes scaled by its mean scale), with the instance's
// appearance and user attributes. The instance stays.
qmdoc::Status BreakSymbolLink(qmdoc::Document& doc, qmdoc::ArtRef instance, qmdoc::PaintOrder order,
                              qmdoc::ArtRef prep, qmdoc::ArtRef* art);

// What ExpandArt expands.
struct Expansion {
    bool plugin_art = false;
    bool symbols = false;
};

// Plug-in art (with plugin_art) becomes a copy of its result group, a symbol instance (with
// symbols) the art BreakSymbolLink makes; either takes the place of the object,
// which goes. *result: what stands in the object's place (the object itself when nothing was
// expanded, which is not an error).
qmdoc::Status ExpandArt(qmdoc::Document& doc, qmdoc::ArtRef art, Expansion what,
                        qmdoc::ArtRef* result);

} // namespace qmgeo
