#include "EpsWriter.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "AtomicFile.h"
#include "EpsArt.h"
#include "EpsOutput.h"
#include "EpsPaint.h"
#include "Picture.h"

namespace qmio {

namespace {

using namespace qmdoc;
using eps::EpsError;

// Art spanning more is refused: no RIP takes a page of that size.
constexpr double kMaxSide = 1e6;
void CheckExpandedSize(const Document& doc) {
    std::vector<ArtRef> painted;
    for (int i = 0; i < CountLayers(doc); ++i)
        if (const Layer* layer = GetLayer(doc, NthLayer(doc, i)); layer && layer->visible && layer->printed)
            painted.push_back(layer->group);
    std::string refusal = ExpandedSizeRefusal(doc, painted, PictureFileBytes);
    if (!refusal.empty()) throw EpsError{"the drawing holds " + refusal};
}

struct BoundingBox {
    Rect exact;
    long long left, bottom, right, top;
};

BoundingBox Rounded(const eps::Extent& extent) {
    if (!extent.any) throw EpsError{"nothing to write: no art on a visible, printed layer"};
    const Rect& all = extent.box;
    for (double v : {all.left, all.top, all.right, all.bottom})
        if (!(std::fabs(v) <= eps::kMaxCoordinate))
            throw EpsError{"the bounds of the art are out of range"};
    if (all.right - all.left > kMaxSide || all.top - all.bottom > kMaxSide)
        throw EpsError{"the art spans more than 1000000 points"};
    BoundingBox box{all, (long long)std::floor(all.left), (long long)std::floor(all.bottom),
                    (long long)std::ceil(all.right), (long long)std::ceil(all.top)};
    // A box less than a point wide or high makes no page a RIP can take: it gets whole points.
    if (box.right == box.left) ++box.right;
    if (box.top == box.bottom) ++box.top;
    if (all.right - all.left < 1) box.exact.left = box.left, box.exact.right = box.right;
    if (all.top - all.bottom < 1) box.exact.bottom = box.bottom, box.exact.top = box.top;
    return box;
}

std::string Now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// DSC lines hold at most this many characters.
constexpr size_t kDscLineMost = 255;

// The length of the character or escape at text[at] of a DSC string.
size_t UnitLength(const std::string& text, size_t at) {
    if (text[at] != '\\' || at + 1 >= text.size()) return 1;
    return text[at + 1] >= '0' && text[at + 1] <= '7' ? 4 : 2;
}

// A DSC comment: head, then its words, each after a space. What does not fit a line goes on in
// "%%+" lines; a string longer than a line is broken after a whole character with a backslash
// at the end of the line, which PostScript string syntax reads as nothing.
void WriteDscComment(eps::Out& out, std::string line, const std::vector<std::string>& words) {
    size_t bare = line.size(); // the line without words
    for (const std::string& word : words) {
        if (line.size() > bare && line.size() + 1 + word.size() > kDscLineMost) {
            out << line << '\n';
            line = "%%+";
            bare = line.size();
        }
        line += ' ';
        for (size_t at = 0, unit = 0; at < word.size(); at += unit) {
            unit = UnitLength(word, at);
            if (line.size() + unit + 1 > kDscLineMost) {
                out << line << "\\\n";
                line = "%%+";
            }
            line.append(word, at, unit);
        }
    }
    out << line << '\n';
}

void WriteHeader(eps::Out& out, const std::string& title, const BoundingBox& box,
                 const eps::Inks& inks) {
    char line[200];
    out << "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Quillmarch host\n";
    WriteDscComment(out, "%%Title:", {eps::DscString(title)});
    out << "%%CreationDate: " << Now() << '\n';
    std::snprintf(line, sizeof line, "%%%%BoundingBox: %lld %lld %lld %lld\n", box.left, box.bottom,
                  box.right, box.top);
    out << line;
    std::snprintf(line, sizeof line, "%%%%HiResBoundingBox: %.4f %.4f %.4f %.4f\n", box.exact.left,
                  box.exact.bottom, box.exact.right, box.exact.top);
    out << line << "%%LanguageLevel: 3\n%%DocumentData: Clean7Bit\n";
    static const char* const kProcess[] = {"Cyan", "Magenta", "Yellow", "Black"};
    std::string process;
    for (int i = 0; i < 4; ++i)
        if (inks.process[i]) process += std::string(" ") + kProcess[i];
    if (!process.empty()) out << "%%DocumentProcessColors:" << process << '\n';
    for (size_t i = 0; i < inks.spots.size(); ++i)
        WriteDscComment(out, i ? "%%+" : "%%DocumentCustomColors:",
                        {eps::DscString(inks.spots[i].name)});
    for (size_t i = 0; i < inks.spots.size(); ++i) {
        const double* c = inks.spots[i].cmyk;
        std::snprintf(line, sizeof line, "%.4f %.4f %.4f %.4f", c[0], c[1], c[2], c[3]);
        WriteDscComment(out, i ? "%%+" : "%%CMYKCustomColor:",
                        {line, eps::DscString(inks.spots[i].name)});
    }
    out << "%%EndComments\n";
}

// Short names for the operators the art uses, and qmimage: imagedict datadict qmimage reads
// the ASCII85 data that follows it and the data's end.
constexpr const char* kProlog = R"(%%BeginProlog
/QMEpsDict 40 dict def
QMEpsDict begin
/m /moveto load def /l /lineto load def /c /curveto load def /h /closepath load def
/n /newpath load def /f /fill load def /f* /eofill load def /S /stroke load def
/W /clip load def /W* /eoclip load def /q /gsave load def /Q /grestore load def
/cm /concat load def /g /setgray load def /k /setcmykcolor load def
/rg /setrgbcolor load def /x {exch setcolorspace setcolor} bind def
/op /setoverprint load def /w /setlinewidth load def /J /setlinecap load def
/j /setlinejoin load def /M /setmiterlimit load def /d /setdash load def
/qmimage {currentfile /ASCII85Decode filter dup 3 1 roll /DataSource exch put exch image
 flushfile} bind def
end
%%EndProlog
)";

void WriteFile(eps::Out& out, const Document& doc, const std::string& title, const BoundingBox& box,
               eps::Inks& inks, const EpsOptions& options, eps::Pictures& pictures) {
    WriteHeader(out, title, box, inks);
    out << kProlog << "%%BeginSetup\nQMEpsDict begin\n";
    eps::WriteSpotColorSpaces(out, inks);
    out << "end\n%%EndSetup\nQMEpsDict begin\n";
    size_t spots = inks.spots.size();
    eps::PaintDocument(out, doc, inks, nullptr, options, &pictures);
    if (inks.spots.size() != spots) throw EpsError{"the art changed while it was written"};
    out << "end\nshowpage\n%%Trailer\n%%EOF\n";
}

} // namespace

bool WriteEps(const Document& doc, const std::string& path, std::string* error,
              const EpsOptions& options) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = path + ": " + reason;
        return false;
    };
    // A first walk that writes nothing checks every object and learns the inks the header
    // lists; only then is a file made.
    eps::Inks inks;
    BoundingBox box;
    eps::Pictures pictures;
    try {
        CheckExpandedSize(doc);
        eps::Out nowhere;
        eps::Extent extent;
        eps::PaintDocument(nowhere, doc, inks, &extent, options, &pictures);
        box = Rounded(extent);
        eps::PlanPictures(&pictures);
    } catch (const EpsError& e) {
        return fail(e.message);
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
    std::filesystem::path target(path);
    std::string temp;
    int fd = OpenTemporaryBeside(path, &temp);
    if (fd < 0) return fail(std::strerror(errno));
    std::string reason;
    int saved = 0;
    {
        eps::Out out(fd);
        try {
            WriteFile(out, doc, target.filename().string(), box, inks, options, pictures);
        } catch (const EpsError& e) {
            reason = e.message;
        } catch (const std::bad_alloc&) {
            reason = "out of memory";
        }
        if (!out.Flush(&saved) && reason.empty()) reason = std::strerror(saved);
    }
    reason = FinishTemporary(fd, temp, path, reason);
    return reason.empty() || fail(reason);
}

} // namespace qmio
