// Paint in the EPS: the document's colours as PostScript colour spaces, the inks they put on
// the plates (which the header lists), and gradients as shadings.
//
// A spot colour is a /Separation colour space named by the colour's name with its CMYK
// definition as the alternate; its PostScript tint is 1 - the document's tint (there 0 is full
// ink). A global process colour paints as its definition at its tint. A pattern paints as its
// first colour. Gradient opacity is left out: PostScript has none.
#pragma once

#include <string>
#include <vector>

#include "DocumentModel.h"
#include "EpsOutput.h"

namespace qmio::eps {

// The inks the art puts on the plates, in the order first met.
struct Inks {
    struct Spot {
        std::string name;
        double cmyk[4]; // the alternate, from the first colour of that name
    };
    std::vector<Spot> spots;
    bool process[4] = {}; // cyan, magenta, yellow, black

    // The spot's index (its colour space is named qs<index> in the file); added when new.
    int SpotIndex(const std::string& name, const double cmyk[4]);
    void AddProcess(const double cmyk[4]);
    void AddAllProcess() { process[0] = process[1] = process[2] = process[3] = true; }
};

// A solid colour as PostScript sets it.
struct Solid {
    enum Space { Gray, Cmyk, Rgb, Spot } space = Gray;
    double v[4] = {}; // Gray: ink (0 white); Cmyk; Rgb; Spot: PostScript tint (1 full ink)
    int spot = -1;    // Spot: index in Inks::spots
};

// Whether a fill or stroke of this colour paints at all (None does not).
bool Paints(const qmdoc::Document& doc, const qmdoc::Color& color);

// The colour a solid paint, or a pattern, paints with; records its inks. Throws EpsError for a
// colour that cannot be painted (a vanished custom colour, a value out of range).
Solid ResolveSolid(const qmdoc::Document& doc, const qmdoc::Color& color, Inks& inks);
// Sets it as the current colour. Overprinted, a grey or CMYK colour paints only the plates it
// has ink on (PostScript would otherwise paint its zero inks as well).
void SetSolid(Out& out, const Solid& solid, bool overprint);

// The colour space definitions of the spot colours, one per line, for the setup.
void WriteSpotColorSpaces(Out& out, const Inks& inks);

// For a gradient paint: paints the current clip with the gradient (a shading under the paint's
// matrix); records its inks. The caller has set the clip and saved the graphics state.
void FillClipWithGradient(Out& out, const qmdoc::Document& doc, const qmdoc::Color& color,
                          Inks& inks);

// Plain conversions used where a colour must become CMYK.
void RgbToCmyk(double r, double g, double b, double cmyk[4]);

} // namespace qmio::eps
