// Documents built for the EPS tests, and Ghostscript's reading of the files written from them.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DocumentModel.h"
#include "EpsWriter.h"

namespace epstest {

using namespace qmdoc;

// ---- Documents ------------------------------------------------------------------------------

Color Gray(double ink);
Color Cmyk(double c, double m, double y, double k);
Color Rgb(double r, double g, double b);
// A custom colour of that name, made on first use with that definition, at tint (0: full).
Color Custom(Document& doc, const std::string& name, const Color& definition, bool spot,
             double tint = 0);
// A spot colour defined in CMYK.
Color Spot(Document& doc, const std::string& name, double c, double m, double y, double k,
           double tint = 0);

// A gradient paint running from origin for length at angle (degrees), its stops as
// {ramp point, midpoint to the next, colour}.
struct StopSpec {
    double ramp, midpoint;
    Color color;
};
Color GradientColor(Document& doc, GradientType type, Point origin, double angle, double length,
                    const std::vector<StopSpec>& stops);

PathStyle Fill(const Color& color, bool overprint = false);
PathStyle Stroke(const Color& color, double width, bool overprint = false);
PathStyle Unpainted();

// The root group of layer index (0 on top).
ArtRef LayerGroup(const Document& doc, int index = 0);
// A path in front of the group's other children.
ArtRef AddPath(Document& doc, ArtRef group, const std::vector<Point>& corners, bool closed,
               const PathStyle& style);
ArtRef AddRect(Document& doc, ArtRef group, double left, double bottom, double right, double top,
               const PathStyle& style);
// A new object of type in front of the group's other children.
ArtRef AddArt(Document& doc, ArtRef group, ArtType type);

// The writer's options with the host's glyph outlines for text.
qmio::EpsOptions WithGlyphs();

// ---- Files ----------------------------------------------------------------------------------

// A folder of its own for one test, removed afterwards.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::vector<std::string> Names() const; // sorted
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// ---- Ghostscript ----------------------------------------------------------------------------

// Ink on one plate, or one channel of a picture, 0 (none) to 1 (full), in page points.
struct Plane {
    int width = 0, height = 0;
    std::vector<float> values; // rows from the top
    double left = 0, bottom = 0, scale = 1;
    double At(double x, double y) const; // -1 outside
    // Whether every pixel whose centre lies inside the box (in points) passes the test.
    template <class Test> bool All(double l, double b, double r, double t, Test test) const {
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i) {
                double x = left + (i + 0.5) / scale, y = bottom + (height - j - 0.5) / scale;
                if (x > l && x < r && y > b && y < t && !test(values[size_t(j * width + i)]))
                    return false;
            }
        return true;
    }
};

// Runs Ghostscript (-dSAFER -dBATCH -dNOPAUSE -dEPSCrop) on eps with the device and its other
// arguments; false with its messages in *log when it reports any error.
bool RunGhostscript(const std::string& eps, const std::vector<std::string>& arguments,
                    std::string* log);

// The separations Ghostscript's tiffsep device makes, by plate name (Cyan, Magenta, Yellow,
// Black and one per spot colour). Adds a test failure and returns none when it fails. A file
// with custom colours must have its page start at the origin (see Separate).
std::map<std::string, Plane> Separate(const std::string& eps, int dpi = 72);
// The composite picture as red, green and blue planes (0 dark .. 1 light), colours converted by
// the plain PostScript formulas, without colour management. Colours are
// converted by the plain PostScript formulas, without colour management.
std::vector<Plane> RenderRgb(const std::string& eps, int dpi = 72);

} // namespace epstest
