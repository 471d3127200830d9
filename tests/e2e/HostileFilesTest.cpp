// Small hostile or damaged files run through qmhost as a user would run them: each must end
// quickly, within a memory limit, with a one-line reason or a correct result.
#include "Base64.h"
#include "Png.h"
#include "QmhostRun.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using qmrun::Has;
using qmrun::Read;
using qmrun::Write;

struct Folder : qmrun::Folder {
    Folder() : qmrun::Folder("qmhost-hostile") {}
};

std::string Svg(const std::string& body) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
           R"(width="100pt" height="100pt" viewBox="0 0 100 100">)" +
           body + "</svg>";
}

// The limits a hostile input must end within. The run is a debug build under the sanitizers,
// on a machine shared with other work, so "seconds" is generous; the memory is what qmhost
// holds at rest plus room for the document.
const QmhostLimits kLimits{30, 1'500'000};

// The reason qmhost gave, one line of its own on standard error.
std::string Reason(const QmhostResult& r) {
    size_t at = r.err.find("qmhost: ");
    return at == std::string::npos ? "" : r.err.substr(at, r.err.find('\n', at) - at);
}

// qmhost without plug-ins.
struct Hostile : ::testing::Test {
    Folder folder;
    Hostile() { fs::create_directory(folder / "plugins"); }
    QmhostResult Run(std::vector<std::string> args, const QmhostLimits& limits = kLimits) {
        QmhostResult r = qmrun::RunWithoutPlugins(folder, args, limits);
        EXPECT_FALSE(r.over_limit) << "peak " << r.peak_rss_kb << " kB\n" << r.err;
        return r;
    }
    // Runs and expects a refusal whose one line holds reason.
    void ExpectRefused(const std::vector<std::string>& args, const std::string& reason,
                       const QmhostLimits& limits = kLimits) {
        QmhostResult r = Run(args, limits);
        EXPECT_NE(r.status, 0) << r.err;
        EXPECT_NE(r.status, -1) << r.err;
        EXPECT_TRUE(Has(Reason(r), reason)) << r.err;
    }
};

// ---- Symbols --------------------------------------------------------------------------------

// Symbols s0 .. s(n-1), each showing the next, s0 shown on the page; the last shows s(loop)
// when loop >= 0.
std::string SymbolChain(int n, int loop = -1) {
    std::string body = "<defs>";
    for (int i = 0; i < n; ++i) {
        body += "<symbol id=\"s" + std::to_string(i) + "\">";
        if (i + 1 < n)
            body += "<use xlink:href=\"#s" + std::to_string(i + 1) + "\"/>";
        else if (loop >= 0)
            body += "<use xlink:href=\"#s" + std::to_string(loop) + "\"/>";
        else
            body += "<rect width=\"10\" height=\"10\"/>";
        body += "</symbol>\n";
    }
    return Svg(body + "</defs><use xlink:href=\"#s0\"/>");
}

TEST_F(Hostile, ALongChainOfSymbolsOpensAndSavesAndALoopAtItsEndIsRefused) {
    // Deep enough to overflow the stack of a recursive walk.
    Write(folder / "chain.svg", SymbolChain(25'000));
    QmhostResult r = Run({"--open", folder / "chain.svg", "--save", folder / "saved.svg",
                          "--export-eps", folder / "out.eps"});
    EXPECT_TRUE(Has(Read(folder / "saved.svg"), "id=\"s24999\"")) << r.err;
    // What cannot be written says why.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Has(Reason(r), "nest more than 64 deep")) << r.err;
    EXPECT_FALSE(fs::exists(folder / "out.eps"));

    Write(folder / "loop.svg", SymbolChain(25'000, 12'000));
    ExpectRefused({"--open", folder / "loop.svg"}, "a symbol that contains itself");
}

// ---- What the host writes and outlines -----------------------------------------------------

// Ghostscript's complaint about an EPS file, empty when it renders without an error.
std::string GhostscriptError(const std::string& eps) {
    std::string log = eps + ".log";
    std::string command = "gs -q -dNOPAUSE -dBATCH -dSAFER -dEPSCrop -sDEVICE=nullpage -r10 '" +
                          eps + "' >'" + log + "' 2>&1";
    int status = std::system(command.c_str());
    return status == 0 ? "" : "status " + std::to_string(status) + ": " + Read(log);
}

TEST_F(Hostile, DashesTooSmallToBeWrittenPrintSolidAndGhostscriptTakesTheFile) {
    const struct {
        const char* dashes;
        const char* written;
    } cases[] = {{"0.00001 0.00001", "[] 0 d"},
                 {"0.00004", "[] 0 d"},
                 {"0.00001 0.00006", "[0 0.0001 ] 0 d"},
                 {"0.00005 0", "[0.0001 0 ] 0 d"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dashes);
        Write(folder / "dash.svg", Svg(std::string("<path d=\"M10 10H90\" stroke=\"#000\" "
                                                   "stroke-dasharray=\"") +
                                       c.dashes + "\"/>"));
        QmhostResult r =
            Run({"--open", folder / "dash.svg", "--export-eps", folder / "dash.eps"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(Has(Read(folder / "dash.eps"), c.written)) << Read(folder / "dash.eps");
        EXPECT_EQ(GhostscriptError(folder / "dash.eps"), "");
    }
}

// A dotted line 100,000 points long: round dots every 10 points.
std::string DottedLine(int width) {
    return Svg("<path d=\"M0 50H100000\" stroke=\"#000\" stroke-width=\"" +
               std::to_string(width) +
               "\" stroke-dasharray=\"0 10\" stroke-linecap=\"round\"/>");
}

TEST_F(Hostile, DashesAnOutlineCannotHoldAreRefusedBeforeTheWorkAndOthersOutlineQuickly) {
    // Dots wider than their spacing run into one contour of far more points than a path holds.
    Write(folder / "joined.svg", DottedLine(20));
    QmhostResult r = Run({"--open", folder / "joined.svg", "--select-all", "--menu",
                          "OffsetPath v22", "--save", folder / "joined-out.svg"},
                         {10, 400'000});
    EXPECT_NE(r.status, 0) << r.err;
    EXPECT_TRUE(Has(Reason(r), "'SEG!'")) << r.err;
    EXPECT_FALSE(fs::exists(folder / "joined-out.svg"));
    // Dots apart each make a contour of the outline.
    Write(folder / "apart.svg", DottedLine(1));
    r = Run({"--open", folder / "apart.svg", "--select-all", "--menu", "OffsetPath v22", "--save",
             folder / "apart-out.svg"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string saved = Read(folder / "apart-out.svg");
    size_t contours = 0;
    for (size_t at = saved.find(" Z"); at != std::string::npos; at = saved.find(" Z", at + 1))
        ++contours;
    EXPECT_EQ(contours, 10'000u); // the dot at the very end is not drawn
}

// Blended squares of side on a page of 2200 points, the first at the origin, each further one
// step further along both axes.
std::string BlendedSquares(int count, int side, int step) {
    std::string body;
    for (int i = 0; i < count; ++i)
        body += "<rect x=\"" + std::to_string(i * step) + "\" y=\"" + std::to_string(i * step) +
                "\" width=\"" + std::to_string(side) + "\" height=\"" + std::to_string(side) +
                "\" fill=\"#" + (i % 2 ? "f0f" : "0f0") + "\" style=\"mix-blend-mode:multiply\"/>";
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="2200pt" height="2200pt" )"
           R"(viewBox="0 0 2200 2200">)" +
           body + "</svg>";
}

TEST_F(Hostile, TransparencyIsFlattenedOnceWhereALaterPictureCoversItAndWithinThePictureBudget) {
    // Four page-size pictures, each showing all the others below it: only the last is drawn.
    Write(folder / "covered.svg", BlendedSquares(4, 2200, 0));
    QmhostResult r = Run({"--picture-resolution", "100", "--open", folder / "covered.svg",
                          "--export-eps", folder / "covered.eps"},
                         {30, 800'000});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string eps = Read(folder / "covered.eps");
    size_t pictures = 0;
    for (size_t at = eps.find("dup qmimage"); at != std::string::npos;
         at = eps.find("dup qmimage", at + 1))
        ++pictures;
    EXPECT_EQ(pictures, 1u);
    EXPECT_EQ(GhostscriptError(folder / "covered.eps"), "");
    // Three page-size pictures that no other covers would take 690 MB: refused before any is
    // drawn.
    Write(folder / "apart.svg", BlendedSquares(3, 2000, 100));
    r = Run({"--open", folder / "apart.svg", "--export-eps", folder / "apart.eps"},
            {10, 400'000});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Has(Reason(r), "the transparency would be drawn as more than 512 MB of pictures"))
        << r.err;
    EXPECT_FALSE(fs::exists(folder / "apart.eps"));
}

// ---- Files in the place of pictures and preferences ----------------------------------------

// A pipe nobody writes to, a device, and a sparse file larger than any picture.
struct NotPictures : Hostile {
    NotPictures() {
        EXPECT_EQ(mkfifo((folder / "pipe.png").c_str(), 0600), 0);
        fs::resize_file((Write(folder / "huge.png", ""), folder / "huge.png"), 300ull << 20);
    }
};

TEST_F(NotPictures, ALinkedImageThatIsNoRegularFileIsRefusedWithoutWaiting) {
    const struct {
        const char* link;
        const char* reason;
    } cases[] = {{"pipe.png", "not a regular file"}, {"/dev/zero", "not a regular file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        Write(folder / "doc.svg", Svg(std::string("<image xlink:href=\"") + c.link +
                                      "\" width=\"10\" height=\"10\"/>"));
        ExpectRefused({"--open", folder / "doc.svg"}, c.reason);
    }
}

TEST_F(NotPictures, PlacedArtLinkedToNoRegularFileIsRefusedWhenWritten) {
    for (const char* link : {"pipe.png", "/dev/zero", "huge.png"}) {
        SCOPED_TRACE(link);
        Write(folder / "doc.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
              R"(xmlns:qm="urn:x-quillmarch:document:1" width="100pt" height="100pt">)"
              R"(<image qm:type="placed" width="10" height="10" xlink:href=")" +
                  std::string(link) + R"("/></svg>)");
        ExpectRefused({"--open", folder / "doc.svg", "--export-eps", folder / "out.eps"},
                      "the linked picture");
        EXPECT_FALSE(fs::exists(folder / "out.eps"));
    }
}

TEST_F(Hostile, APreferenceFileThatIsNoRegularFileOrNestsDeepIsRefusedAndLeftAlone) {
    ASSERT_EQ(mkfifo((folder / "pipe.json").c_str(), 0600), 0);
    std::string deep = "{\"a\": {\"b\": " + std::string(1000, '[') + std::string(1000, ']') + "}}";
    Write(folder / "deep.json", deep);
    fs::resize_file((Write(folder / "big.json", ""), folder / "big.json"), 64 << 20);
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {{"pipe.json", "not a regular file"},
                 {"deep.json", "nests deeper than 32 levels"},
                 {"big.json", "larger than"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QmhostResult r =
            RunQmhost({"--plugins", folder / "plugins", "--prefs", folder / c.file,
                       "--pref", "X.y=1"},
                      kLimits);
        EXPECT_FALSE(r.over_limit) << r.err;
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_TRUE(Has(Reason(r), c.reason)) << r.err;
    }
    EXPECT_TRUE(fs::is_fifo(folder / "pipe.json"));
    EXPECT_TRUE(Read(folder / "deep.json") == deep); // unchanged, and too long to print
    EXPECT_EQ(fs::file_size(folder / "big.json"), 64u << 20);
}

TEST_F(Hostile, ANestedPreferenceValueIsStoredWithoutGrowing) {
    // As deep as a store may be: written back, it stays about the size it was.
    std::string value = std::string(30, '[') + "1" + std::string(30, ']');
    Write(folder / "p.json", "{\"a\": {\"b\": " + value + "}}");
    QmhostResult r = Run({"--pref", "X.y=1"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string stored = Read(folder / "p.json");
    EXPECT_TRUE(Has(stored, value)) << stored;
    EXPECT_LT(stored.size(), 200u) << stored;
}

// ---- Saving ---------------------------------------------------------------------------------

// Whether an outside reader takes the file as SVG (it refuses XML that is not well-formed).
bool OutsideReaderTakes(const std::string& svg, const std::string& png) {
    std::string command = "rsvg-convert -o '" + png + "' '" + svg + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

TEST_F(Hostile, TextXmlCannotHoldIsSavedAsWellFormedXml) {
    // Control characters, a byte that is no UTF-8 and an unfinished sequence, in text and in
    // an attribute value.
    Write(folder / "doc.svg",
          Svg("<text x=\"10\" y=\"50\" font-size=\"12\" id=\"t&#1;\xff\">A&#1;B&#27;\xff\xfe"
              "C\xe2\x82</text>"));
    QmhostResult r = Run({"--open", folder / "doc.svg", "--save", folder / "saved.svg"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string saved = Read(folder / "saved.svg");
    const std::string kReplaced = "\xEF\xBF\xBD"; // U+FFFD
    EXPECT_TRUE(Has(saved, "A" + kReplaced + "B" + kReplaced + kReplaced + kReplaced + "C" +
                               kReplaced + kReplaced + "</text>"))
        << saved;
    EXPECT_TRUE(OutsideReaderTakes(folder / "saved.svg", folder / "saved.png")) << saved;
    // And it opens again, the same.
    r = Run({"--open", folder / "saved.svg", "--save", folder / "again.svg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Read(folder / "again.svg"), saved);
}

TEST_F(Hostile, CustomColoursASavedFileCouldNotTellApartAreRefused) {
    const struct {
        const char* first;
        const char* second;
        const char* reason; // empty: it opens, and saves to a file that opens the same
    } cases[] = {
        {"Ink&#1;", "Ink&#2;", "a custom colour name with characters a file cannot hold"},
        {"Ink", "Ink", "two custom colours named \"Ink\""},
        {"Ink 1", "Ink 2", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        Write(folder / "inks.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:qm="urn:x-quillmarch:document:1" )"
              R"(width="100pt" height="100pt"><qm:document><qm:custom-color name=")" +
                  std::string(c.first) + R"(" cmyk="1 0 0 0"/><qm:custom-color name=")" +
                  c.second + R"(" cmyk="0 1 0 0"/></qm:document></svg>)");
        if (*c.reason) {
            ExpectRefused({"--open", folder / "inks.svg"}, c.reason);
            continue;
        }
        QmhostResult r = Run({"--open", folder / "inks.svg", "--save", folder / "saved.svg"});
        ASSERT_EQ(r.status, 0) << r.err;
        r = Run({"--open", folder / "saved.svg", "--save", folder / "again.svg"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Read(folder / "again.svg"), Read(folder / "saved.svg"));
    }
}

// n groups, each inside the last, outside any layer, around a square.
std::string NestedGroups(int n) {
    std::string body;
    for (int i = 0; i < n; ++i)
        body += "<g>";
    body += "<rect width=\"10\" height=\"10\"/>";
    for (int i = 0; i < n; ++i)
        body += "</g>";
    return Svg(body);
}

TEST_F(Hostile, WhatOpensSavesToAFileThatOpensAgain) {
    for (int n : {200, 253, 254, 255, 300}) {
        SCOPED_TRACE(n);
        Write(folder / "deep.svg", NestedGroups(n));
        fs::remove(folder / "saved.svg");
        QmhostResult r = Run({"--open", folder / "deep.svg", "--save", folder / "saved.svg"});
        if (r.status != 0) {
            EXPECT_TRUE(Has(Reason(r), "nests deeper than 256 levels")) << r.err;
            EXPECT_GE(n, 254);
            continue;
        }
        r = Run({"--open", folder / "saved.svg"});
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

TEST_F(Hostile, ATargetWithALongLegalNameIsSaved) {
    std::string name = folder / (std::string(251, 'n'));
    Write(folder / "doc.svg", Svg("<rect width=\"10\" height=\"10\"/>"));
    QmhostResult r = Run({"--open", folder / "doc.svg", "--save", name + ".svg", "--export-eps",
                          name + ".eps"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(name + ".svg"));
    EXPECT_TRUE(fs::exists(name + ".eps"));
}

TEST_F(Hostile, TemporaryFilesLeftByProcessesNowGoneAreRemovedOnTheNextSave) {
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    std::string left = folder / (".qm-" + std::to_string(gone) + "-1234.tmp");
    std::string running = folder / (".qm-" + std::to_string(getpid()) + "-1234.tmp");
    std::string other = folder / ".qm-notes.tmp";
    for (const std::string& f : {left, running, other})
        Write(f, "half a file");
    Write(folder / "doc.svg", Svg("<rect width=\"10\" height=\"10\"/>"));
    QmhostResult r = Run({"--open", folder / "doc.svg", "--save", folder / "saved.svg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(running)); // this test's own process still runs
    EXPECT_TRUE(fs::exists(other));
}

// A picture of noise does not compress, so the file it is saved in takes a while to write.
TEST_F(Hostile, ASaveEndedByASignalLeavesNoTemporaryFile) {
    qmdoc::RasterInfo info{1500, 1500, 1, 24, 4500};
    std::vector<uint8_t> pixels(size_t(info.byte_width) * size_t(info.height));
    uint32_t state = 12345;
    for (uint8_t& p : pixels)
        p = uint8_t((state = state * 1103515245u + 12345u) >> 24);
    Write(folder / "noise.svg",
          Svg("<image width=\"10\" height=\"10\" xlink:href=\"data:image/png;base64," +
              qmio::EncodeBase64(qmio::EncodePng(info, pixels.data())) + "\"/>"));
    const fs::path out = folder / "out";
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE(attempt);
        fs::remove_all(out);
        fs::create_directory(out);
        bool signalled = false;
        QmhostLimits limits = kLimits;
        limits.watch = [&](pid_t pid) {
            for (const auto& entry : fs::directory_iterator(out))
                if (!signalled && entry.path().filename().string().starts_with(".qm-"))
                    signalled = kill(pid, SIGTERM) == 0;
        };
        QmhostResult r =
            Run({"--open", folder / "noise.svg", "--save", (out / "saved.svg").string()}, limits);
        if (!signalled) continue; // the save was over before its file was seen
        EXPECT_NE(r.status, 0) << r.err;
        for (const auto& entry : fs::directory_iterator(out))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".qm-")) << entry.path();
        return;
    }
    FAIL() << "no save was seen in progress";
}

// Symbols of levels 0 to `levels`, each level showing the one below `fan` times; the top one
// on the page: fan^levels squares from a file of a few kilobytes.
std::string NestedInstances(int levels, int fan) {
    std::string body = "<defs><symbol id=\"l0\"><rect width=\"1\" height=\"1\"/></symbol>";
    for (int level = 1; level <= levels; ++level) {
        body += "<symbol id=\"l" + std::to_string(level) + "\">";
        for (int i = 0; i < fan; ++i)
            body += "<use xlink:href=\"#l" + std::to_string(level - 1) + "\" x=\"" +
                    std::to_string(i) + "\"/>";
        body += "</symbol>";
    }
    return Svg(body + "</defs><use xlink:href=\"#l" + std::to_string(levels) + "\"/>");
}

// A PNG picture of a single grey, width x height, RGB: its file is small.
std::string Picture(int32_t width, int32_t height) {
    qmdoc::RasterInfo info{width, height, 1, 24, width * 3};
    std::vector<uint8_t> pixels(size_t(info.byte_width) * size_t(info.height), 200);
    return qmio::EncodePng(info, pixels.data());
}

std::string PictureUrl(int32_t width, int32_t height) {
    return "data:image/png;base64," + qmio::EncodeBase64(Picture(width, height));
}

// Path data of n points, drawn with lines.
std::string Lines(int n) {
    std::string d = "M0 0";
    for (int i = 1; i < n; ++i)
        d += (i % 2 ? "L1 " : "L0 ") + std::to_string(i % 100);
    return d;
}

std::string PathOf(int n) { return "<path d=\"" + Lines(n) + "\"/>"; }

// Symbol l0 holds what, each further level shows the one below as often as fans gives, the
// top one on the page.
std::string SymbolFan(const std::string& what, const std::vector<int>& fans) {
    std::string body = "<defs><symbol id=\"l0\">" + what + "</symbol>";
    for (size_t level = 1; level <= fans.size(); ++level) {
        body += "<symbol id=\"l" + std::to_string(level) + "\">";
        for (int i = 0; i < fans[level - 1]; ++i)
            body += "<use xlink:href=\"#l" + std::to_string(level - 1) + "\"/>";
        body += "</symbol>";
    }
    return Svg(body + "</defs><use xlink:href=\"#l" + std::to_string(fans.size()) + "\"/>");
}

TEST_F(Hostile, SymbolInstancesThatMultiplyPastTheBudgetAreRefusedBeforeRenderingOrWriting) {
    const struct {
        const char* name;
        std::string svg;
        const char* reason;
    } cases[] = {
        {"objects", NestedInstances(8, 10), "more than 4000000 objects"},
        // 3.3 billion points from 100,000 instances of one long path.
        {"points", SymbolFan(PathOf(32'767), {100, 100, 10}),
         "more than 10000000 points of paths and text"},
        // The same from a compound path's members.
        {"compound path",
         SymbolFan("<path d=\"" + Lines(32'767) + Lines(32'767) + "\"/>", {100, 100, 10}),
         "more than 10000000 points of paths and text"},
        // 3.3 million glyphs.
        {"text", SymbolFan("<text y=\"10\">" + std::string(30'000, 'x') + "</text>", {10, 11}),
         "more than 10000000 points of paths and text"},
        // 11 GB of pixels from 1,000 instances of a 12 MB picture.
        {"pictures",
         SymbolFan("<image width=\"10\" height=\"10\" xlink:href=\"" + PictureUrl(2000, 2000) +
                       "\"/>",
                   {10, 100}),
         "more than 512 MB of pictures"},
        // 20 GB of pixels from 100 instances of a linked picture of 200 MB.
        {"linked pictures",
         SymbolFan("<image width=\"10\" height=\"10\" xlink:href=\"linked.png\"/>", {10, 10}),
         "more than 512 MB of pictures"},
    };
    Write(folder / "linked.png", Picture(8192, 8192));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(folder / "many.svg", c.svg);
        const std::string expanded = std::string(c.reason) + " once its symbols are expanded";
        ExpectRefused({"--open", folder / "many.svg", "--render", folder / "many.png"},
                      "--render: the drawing shows " + expanded);
        EXPECT_FALSE(fs::exists(folder / "many.png"));
        ExpectRefused({"--open", folder / "many.svg", "--export-eps", folder / "many.eps"},
                      "the drawing holds " + expanded);
        EXPECT_FALSE(fs::exists(folder / "many.eps"));
    }
    // Within the budget, it is written.
    Write(folder / "some.svg", NestedInstances(3, 10));
    QmhostResult r = Run({"--open", folder / "some.svg", "--export-eps", folder / "some.eps",
                          "--render", folder / "some.png"});
    EXPECT_EQ(r.status, 0) << r.err;
}

// A JPEG picture of one grey, width x height, grey or RGB, progressive when asked.
std::string Jpeg(int width, int height, bool grey, bool progressive) {
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = grey ? 1 : 3;
    c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * size_t(c.input_components), 128);
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    jpeg_destroy_compress(&c);
    std::free(out);
    return bytes;
}

// The picture with its last scan written `times` times more: each one a pass over the picture.
std::string WithScansRepeated(const std::string& jpeg, int times) {
    size_t scan = jpeg.rfind("\xff\xda"), end = jpeg.rfind("\xff\xd9");
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += jpeg.substr(scan, end - scan);
    return jpeg.substr(0, end) + repeated + jpeg.substr(end);
}

TEST_F(Hostile, JpegPicturesPastTheLimitsOfEveryPictureAreRefused) {
    const std::string picture = Jpeg(2048, 2048, true, true);
    const struct {
        const char* name;
        std::string jpeg;
        const char* reason; // empty: it opens
    } cases[] = {{"scans of its own", picture, ""},
                 {"a scan 10,000 times over", WithScansRepeated(picture, 10'000),
                  "a progressive JPEG picture of more than 500 scans"},
                 // Fewer bytes than the largest picture in RGB, yet as a PNG, as it would be
                 // saved, too large to be read again.
                 {"grey", Jpeg(8200, 8200, true, false), "the image is too large"},
                 {"rgb", Jpeg(8200, 8200, false, false), "the image is too large"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(folder / "doc.svg", Svg("<image width=\"10\" height=\"10\" "
                                      "xlink:href=\"data:image/jpeg;base64," +
                                      qmio::EncodeBase64(c.jpeg) + "\"/>"));
        if (*c.reason) {
            ExpectRefused({"--open", folder / "doc.svg"}, c.reason);
        } else {
            QmhostResult r = Run({"--open", folder / "doc.svg"});
            EXPECT_EQ(r.status, 0) << r.err;
        }
    }
}

TEST_F(Hostile, PicturesPastTheBudgetAreRefusedAsTheyAreDecoded) {
    // 200 MB of pixels each from a file of a few hundred kilobytes: ten would take 2 GB.
    const std::string picture = PictureUrl(8192, 8192);
    std::string body;
    for (int i = 0; i < 10; ++i)
        body += "<image width=\"10\" height=\"10\" xlink:href=\"" + picture + "\"/>";
    Write(folder / "pictures.svg", Svg(body));
    const QmhostLimits limits{30, 1'000'000};
    QmhostResult r = Run({"--open", folder / "pictures.svg"}, limits);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Has(Reason(r), "more than 512 MB of pictures")) << r.err;
    // Two fit.
    Write(folder / "two.svg", Svg(body.substr(0, body.size() / 5)));
    r = Run({"--open", folder / "two.svg", "--select-all"}, limits);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(Hostile, MaskedArtPastThePictureBudgetIsRefusedAsItIsDrawn) {
    // Each masked square opens as a picture of 64 MB, the most one may take; 30 would take
    // 2 GB. The masks are drawn one after another until the budget is spent (about 10 s).
    std::string body = "<defs><mask id=\"m\"><rect width=\"1000\" height=\"1000\" "
                       "fill=\"white\"/></mask></defs>";
    for (int i = 0; i < 30; ++i)
        body += "<rect width=\"1000\" height=\"1000\" mask=\"url(#m)\"/>";
    Write(folder / "masks.svg", Svg(body));
    QmhostResult r = Run({"--open", folder / "masks.svg"}, {60, 1'500'000});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Has(Reason(r), "more than 512 MB of pictures")) << r.err;
}

TEST_F(Hostile, ALongPathUsedManyTimesIsRefusedPastTheBudget) {
    // 3.3 billion points, 180 GB of them, from a file of 2 MB.
    std::string body = "<defs>" + PathOf(32'767).insert(5, " id=\"p\"") + "</defs>";
    for (int i = 0; i < 100'000; ++i)
        body += "<use xlink:href=\"#p\"/>";
    Write(folder / "uses.svg", Svg(body));
    ExpectRefused({"--open", folder / "uses.svg"},
                  "uses show more than 10000000 points of paths and text");
}

// Points x,y of a zigzag of n vertices, for polylines.
std::string Zigzag(int n) {
    std::string points;
    for (int i = 0; i < n; ++i)
        points += std::to_string(i % 100) + "," + std::to_string(i % 2) + " ";
    return points;
}

TEST_F(Hostile, WhatMarkersAndTextReferencesMakeAnewCountsAgainstTheBudget) {
    // Twenty million points from a marker of 1,000 at each of 20,000 vertices.
    const std::string markers = "<defs><marker id=\"m\" overflow=\"visible\">" + PathOf(1'000) +
                                "</marker></defs><polyline fill=\"none\" stroke=\"black\" "
                                "marker-mid=\"url(#m)\" points=\"" +
                                Zigzag(20'000) + "\"/>";
    // 150 million characters from 5,000 copies of a text of 30,000.
    std::string trefs = "<defs><text id=\"t\">" + std::string(30'000, 'x') + "</text></defs>";
    for (int i = 0; i < 5'000; ++i)
        trefs += "<text y=\"10\"><tref xlink:href=\"#t\"/></text>";
    const struct {
        const char* name;
        std::string body;
        const char* reason;
    } cases[] = {
        {"markers", markers, "markers show more than 10000000 points of paths and text"},
        {"text references", trefs,
         "text references show more than 10000000 points of paths and text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(folder / "fan.svg", Svg(c.body));
        ExpectRefused({"--open", folder / "fan.svg"}, c.reason);
    }
}

TEST_F(Hostile, ARepeatingGradientIsLaidOutOnceForTheShapesItPaintsAlike) {
    // 1,000 stops over each square: 5,000 copies would take more than a gigabyte.
    std::string body = "<defs><linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" x2=\"0.02\" "
                       "spreadMethod=\"reflect\"><stop offset=\"0\" stop-color=\"#f00\"/>"
                       "<stop offset=\"1\" stop-color=\"#00f\"/></linearGradient>"
                       "<rect id=\"r\" width=\"10\" height=\"10\" fill=\"url(#g)\"/></defs>";
    for (int i = 0; i < 5'000; ++i)
        body += "<use xlink:href=\"#r\"/>";
    Write(folder / "stripes.svg", Svg(body));
    QmhostResult r =
        Run({"--open", folder / "stripes.svg", "--save", folder / "saved.svg"}, {30, 600'000});
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(fs::exists(folder / "saved.svg"));
    EXPECT_LT(fs::file_size(folder / "saved.svg"), 5u << 20);
}

TEST_F(Hostile, LongTextIsKeptAndRefusedWhereItsGlyphsWouldBeOutlined) {
    // 20 million glyphs would take a hundred gigabytes of outlines.
    const std::string text = "<text x=\"10\" y=\"50\">" + std::string(20 << 20, 'x') + "</text>";
    Write(folder / "text.svg", Svg(text));
    QmhostResult r = Run({"--open", folder / "text.svg", "--save", folder / "saved.svg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(Read(folder / "saved.svg"), std::string(20 << 20, 'x')));
    ExpectRefused({"--open", folder / "text.svg", "--render", folder / "text.png"},
                  "--render: the drawing shows text of more than 32768 bytes in one object");
    ExpectRefused({"--open", folder / "text.svg", "--export-eps", folder / "text.eps"},
                  "the drawing holds text of more than 32768 bytes in one object");
    EXPECT_FALSE(fs::exists(folder / "text.png"));
    EXPECT_FALSE(fs::exists(folder / "text.eps"));
}

// ---- Reading in time linear in the file -----------------------------------------------------

TEST_F(Hostile, ElementsThatDrawNothingShownByManyUsesAreRefused) {
    std::string body = "<defs><g id=\"quiet\">";
    for (int i = 0; i < 40'000; ++i)
        body += "<desc/>";
    body += "</g></defs>";
    for (int i = 0; i < 5'000; ++i)
        body += "<use xlink:href=\"#quiet\"/>";
    Write(folder / "fan.svg", Svg(body));
    ExpectRefused({"--open", folder / "fan.svg"}, "uses show more than 1000000 elements");
}

TEST_F(Hostile, StyleSheetsMatchInTimeLinearInTheirSelectorsAndTheDrawing) {
    // Descendant selectors of many parts against a deep drawing: tried ancestor by ancestor
    // for each part, they take longer than anyone waits.
    std::string deep = "<style>nomatch g g g g rect { fill: red } svg g g g g g rect "
                       "{ fill: #00ff00 } g > g g > nomatch > g rect { fill: blue }</style>";
    for (int i = 0; i < 200; ++i)
        deep += "<g>";
    for (int i = 0; i < 20; ++i)
        deep += "<rect width=\"1\" height=\"1\"/>";
    for (int i = 0; i < 200; ++i)
        deep += "</g>";
    // One element of many classes against as many rules, one a class.
    std::string sheet = "<style>", classes;
    for (int i = 0; i < 60'000; ++i) {
        sheet += ".c" + std::to_string(i) + (i % 2 ? "{fill:#00ff00}" : "{fill:red}");
        classes += " c" + std::to_string(i);
    }
    std::string many = sheet + "</style><rect width=\"1\" height=\"1\" class=\"" + classes + "\"/>";
    const struct {
        const char* name;
        std::string body;
        const char* saved; // what the sheet gave
    } cases[] = {{"deep", deep, "fill=\"#00ff00\""}, {"many classes", many, "fill=\"#00ff00\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(folder / "sheet.svg", Svg(c.body));
        fs::remove(folder / "saved.svg");
        QmhostResult r = Run({"--open", folder / "sheet.svg", "--save", folder / "saved.svg"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(Has(Read(folder / "saved.svg"), c.saved));
    }
}

TEST_F(Hostile, AGradientOfManyStopsOnManyPathsIsReadOnce) {
    std::string body = "<defs><linearGradient id=\"g\">";
    for (int i = 0; i < 4'000; ++i)
        body += "<stop offset=\"" + std::to_string(i / 4000.0) + "\" stop-color=\"#" +
                (i % 2 ? "ff0000" : "0000ff") + "\"/>";
    body += "</linearGradient></defs>";
    for (int i = 0; i < 5'000; ++i)
        body += "<rect x=\"" + std::to_string(i % 100) + "\" width=\"1\" height=\"1\" fill=\"url(#g)\"/>";
    Write(folder / "stops.svg", Svg(body));
    QmhostResult r = Run({"--open", folder / "stops.svg", "--select-all"});
    EXPECT_EQ(r.status, 0) << r.err;
}

// A square under the filter named id, and n uses of it, each placed by use(i).
template <class Place>
std::string FilteredUses(const std::string& filter, int n, Place use) {
    std::string body = "<defs>" + filter +
                       "<rect id=\"r\" width=\"20\" height=\"20\" filter=\"url(#f)\"/></defs>";
    for (int i = 0; i < n; ++i)
        body += "<use xlink:href=\"#r\" " + use(i) + "/>";
    return Svg(body);
}

TEST_F(Hostile, AFilterShownByManyUsesRunsOnceForUsesAlikeAndWithinTheBudget) {
    // Noise of eight octaves shown by 400 uses that differ only in where they stand: run for
    // each, they took minutes.
    const std::string noise = "<filter id=\"f\" x=\"0\" y=\"0\" width=\"1\" height=\"1\">"
                              "<feTurbulence baseFrequency=\"0.05\" numOctaves=\"8\"/></filter>";
    Write(folder / "alike.svg", FilteredUses(noise, 400, [](int i) {
              return "x=\"" + std::to_string(i % 20 * 5) + "\" y=\"" + std::to_string(i / 20 * 5) +
                     "\"";
          }));
    QmhostResult r = Run({"--open", folder / "alike.svg", "--render", folder / "alike.png"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(folder / "alike.png"));
    // Uses at as many scales each run the filter, counted before the run. The noises keep to
    // a unit square each, so a run is short while it counts as passes over its whole picture.
    std::string chain = "<filter id=\"f\">";
    for (int i = 0; i < 99; ++i)
        chain += "<feTurbulence width=\"1\" height=\"1\" baseFrequency=\"0.05\" "
                 "numOctaves=\"24\"/>";
    chain += "</filter>";
    auto scaled = [](int i) { return "transform=\"scale(1." + std::to_string(i) + ")\""; };
    Write(folder / "scaled.svg", FilteredUses(chain, 10, scaled));
    ExpectRefused({"--open", folder / "scaled.svg"},
                  "filters that pass over more than 268435456 pixels in all");
    Write(folder / "few.svg", FilteredUses(chain, 2, scaled));
    r = Run({"--open", folder / "few.svg"});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(Hostile, AnEmbeddedPictureUsedManyTimesIsDecodedOnce) {
    // 36 MB of pixels from a file of a few hundred kilobytes, used 30 times.
    qmdoc::RasterInfo info{3000, 3000, 1, 24, 9000};
    std::vector<uint8_t> pixels(size_t(info.byte_width) * size_t(info.height), 200);
    std::string body = "<defs><image id=\"p\" width=\"10\" height=\"10\" xlink:href=\"data:image/"
                       "png;base64," +
                       qmio::EncodeBase64(qmio::EncodePng(info, pixels.data())) + "\"/></defs>";
    for (int i = 0; i < 30; ++i)
        body += "<use xlink:href=\"#p\" x=\"" + std::to_string(i) + "\"/>";
    Write(folder / "uses.svg", Svg(body));
    // Thirty copies would take over a gigabyte.
    QmhostResult r = Run({"--open", folder / "uses.svg", "--select-all"}, {30, 700'000});
    EXPECT_EQ(r.status, 0) << r.err;
}

} // namespace
