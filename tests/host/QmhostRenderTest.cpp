// qmhost --render, --cancel-at and the progress line, run as a user runs them.
#include "Base64.h"
#include "Png.h"
#include "QmhostRun.h"

#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using qmrun::Has;
using qmrun::Read;
using qmrun::Write;

// Each run gets its own folder under the name qmhost-render.
struct Folder : qmrun::Folder {
    Folder() : qmrun::Folder("qmhost-render") {}
};

// An RGB picture read back from a PNG file.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // Red, green and blue at page point (x, y) of a page `height` points high.
    std::vector<int> At(double x, double y) const {
        // Page y runs up and rows run down, so the row is height − y: on a 100-point page, y = 75
        // gives row 25. x and y are truncated to whole pixels.
        size_t i = (size_t(height - y) * size_t(width) + size_t(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

Picture ReadPng(const std::string& path) {
    qmio::PngImage image;
    std::string error;
    Picture picture;
    EXPECT_TRUE(qmio::DecodePng(Read(path), &image, &error)) << path << ": " << error;
    EXPECT_EQ(image.info.color_space, 1) << path; // RGB: the paper is opaque
    picture.width = image.info.width, picture.height = image.info.height;
    // Copies only width × 3 bytes of each row, dropping any bytes beyond that in byte_width, so
    // rgb is packed for At.
    for (int32_t y = 0; y < image.info.height; ++y) {
        const uint8_t* row = image.pixels.data() + size_t(y) * size_t(image.info.byte_width);
        picture.rgb.insert(picture.rgb.end(), row, row + image.info.width * 3);
    }
    return picture;
}

// qmhost without plug-ins.
struct QmhostRender : ::testing::Test {
    Folder folder;
    // An empty plugins folder, so no plug-in is loaded.
    QmhostRender() { fs::create_directory(folder / "plugins"); }
    QmhostResult Run(std::vector<std::string> args) {
        return qmrun::RunWithoutPlugins(folder, args);
    }
};

// A 2 x 2 picture, red and green over blue and white, as a data URL.
std::string PictureUrl() {
    qmdoc::RasterInfo info{2, 2, 1, 24, 6};
    // Two rows of two RGB pixels, 6 bytes a row: red, green, then blue, white.
    const uint8_t pixels[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    return "data:image/png;base64," + qmio::EncodeBase64(qmio::EncodePng(info, pixels));
}

// Documents of 100 x 100 pt; svg y runs down, so page y = 100 - svg y.
const struct {
    // Each probe is in page points; a tolerance of 3 levels is applied in the test.
    const char* name;
    std::string body;
    struct Probe {
        double x, y; // page point
        int r, g, b; // expected, within a few levels
    };
    std::vector<Probe> probes;
} kDocuments[] = {
    {"shapes",
     R"svg(<rect x="10" y="10" width="40" height="30" fill="#ff0000"/>
        <circle cx="70" cy="70" r="20" fill="none" stroke="#0000ff" stroke-width="6"/>
        <path d="M5 95 L95 95" fill="none" stroke="#808080" stroke-width="4" stroke-dasharray="10 10"/>)svg",
     {{30, 75, 255, 0, 0},
      {70, 30, 255, 255, 255},
      {50, 30, 0, 0, 255},
      {10, 5, 128, 128, 128},
      {20, 5, 255, 255, 255}}},
    {"process colours",
     R"svg(<rect x="0" y="0" width="50" height="100" fill="#33b300" qm:fill-cmyk="0.6 0.1 0.9 0.2"/>
        <rect x="50" y="0" width="50" height="100" fill="#404040" qm:fill-gray="0.75"/>)svg",
     {{25, 50, 51, 179, 0}, {75, 50, 64, 64, 64}}},
    {"holes and clips",
     R"svg(<path d="M10 10 H90 V50 H10 Z M30 20 H70 V40 H30 Z" fill-rule="evenodd" fill="#000000"/>
        <clipPath id="c"><rect x="10" y="60" width="20" height="30"/></clipPath>
        <g clip-path="url(#c)"><rect x="0" y="55" width="100" height="40" fill="#00ff00"/></g>)svg",
     {{20, 85, 0, 0, 0}, {50, 70, 255, 255, 255}, {20, 25, 0, 255, 0}, {60, 25, 255, 255, 255}}},
    {"text",
     R"svg(<text x="10" y="85" font-family="DejaVu Sans" font-size="90">O</text>)svg",
     {{43, 48, 255, 255, 255}, {19, 48, 0, 0, 0}, {60, 99, 255, 255, 255}}},
    {"gradient",
     R"svg(<linearGradient id="g" x1="0" y1="0" x2="100" y2="0" gradientUnits="userSpaceOnUse">
          <stop offset="0" stop-color="#000000"/><stop offset="1" stop-color="#ffffff"/>
        </linearGradient>
        <rect x="0" y="0" width="100" height="100" fill="url(#g)"/>)svg",
     {{2, 50, 5, 5, 5}, {50, 50, 128, 128, 128}, {98, 50, 250, 250, 250}}},
    {"picture",
     R"svg(<image x="20" y="20" width="40" height="40" xlink:href=")svg" + PictureUrl() +
         R"svg("/>)svg",
     {{30, 70, 255, 0, 0}, {50, 70, 0, 255, 0}, {30, 50, 0, 0, 255}, {70, 50, 255, 255, 255}}},
};

// Width and height of 100pt with a 100-unit viewBox make one user unit one point, and so one pixel
// at 72 dpi.
std::string Svg(const std::string& body) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
           R"(xmlns:qm="urn:x-quillmarch:document:1" width="100pt" height="100pt" )"
           R"(viewBox="0 0 100 100">)" +
           body + "</svg>";
}

// Ghostscript's picture of the EPS, on a page the size of the document, colours converted by
// the plain formulas.
Picture Ghostscript(const std::string& eps, const std::string& png) {
    // -r72 with -g100x100 gives one pixel per point, the same grid as the host's rendering, in
    // 24-bit RGB from png16m.
    std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -g100x100 "
                          "-dUseFastColor -dGraphicsAlphaBits=4 -dTextAlphaBits=4 -sOutputFile=" +
                          png + " " + eps;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadPng(png);
}

// Where the host's pixel and its neighbours are alike (away from edges), Ghostscript's must be
// that colour too; over the whole page the two differ little.
void ExpectAlike(const Picture& host, const Picture& gs, const std::string& name) {
    ASSERT_EQ(host.rgb.size(), gs.rgb.size()) << name;
    double total = 0;
    int off = 0;
    // The outer rows and columns are skipped so every 3 × 3 neighbourhood stays inside the
    // picture.
    for (int y = 1; y + 1 < host.height; ++y)
        for (int x = 1; x + 1 < host.width; ++x)
            for (int c = 0; c < 3; ++c) {
                auto at = [&](const Picture& p, int px, int py) {
                    return int(p.rgb[(size_t(py) * size_t(p.width) + size_t(px)) * 3 + size_t(c)]);
                };
                int mine = at(host, x, y);
                total += std::abs(mine - at(gs, x, y));
                bool smooth = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        smooth = smooth && std::abs(at(host, x + dx, y + dy) - mine) <= 8;
                if (smooth && std::abs(mine - at(gs, x, y)) > 12) ++off;
            }
    EXPECT_EQ(off, 0) << name << ": pixels away from edges that Ghostscript paints otherwise";
    // The mean absolute difference over every channel value must stay under 4 levels.
    EXPECT_LT(total / double(host.rgb.size()), 4.0) << name << ": mean difference";
}

TEST_F(QmhostRender, RendersTheArtboardOnWhiteAsGhostscriptRendersTheEps) {
    for (const auto& doc : kDocuments) {
        std::string svg = folder / "doc.svg", png = folder / "doc.png", eps = folder / "doc.eps";
        Write(svg, Svg(doc.body));
        // A single run opens the document, renders it and exports the EPS, so both pictures come
        // from the same loaded document.
        QmhostResult run = Run({"--open", svg, "--render", png, "--export-eps", eps});
        ASSERT_EQ(run.status, 0) << doc.name << ": " << run.err;
        Picture host = ReadPng(png);
        ASSERT_EQ(host.width, 100) << doc.name;
        ASSERT_EQ(host.height, 100) << doc.name;
        for (const auto& p : doc.probes) {
            std::vector<int> at = host.At(p.x, p.y);
            EXPECT_NEAR(at[0], p.r, 3) << doc.name << " at " << p.x << ", " << p.y;
            EXPECT_NEAR(at[1], p.g, 3) << doc.name << " at " << p.x << ", " << p.y;
            EXPECT_NEAR(at[2], p.b, 3) << doc.name << " at " << p.x << ", " << p.y;
        }
        ExpectAlike(host, Ghostscript(eps, folder / "gs.png"), doc.name);
    }
}

TEST_F(QmhostRender, RenderingFailsInOneLineAndLeavesNoFileBehind) {
    std::string svg = folder / "doc.svg";
    Write(svg, Svg(R"(<rect width="10" height="10"/>)"));
    // Without --open there is nothing to render: one error line and exit status 1.
    QmhostResult run = Run({"--render", folder / "x.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "qmhost: --render: no document is open\n");
    run = Run({"--open", svg, "--render", folder / "missing/x.png"});
    EXPECT_EQ(run.status, 1);
    // A folder that does not exist: the message starts with the output path.
    EXPECT_TRUE(Has(run.err, "qmhost: " + folder / "missing/x.png" + ": ")) << run.err;

    // A rendering replaces the file whole, and nothing else is left in the folder.
    Write(folder / "old.png", "old");
    run = Run({"--open", svg, "--render", folder / "old.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(qmio::IsPng(Read(folder / "old.png")));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path))
        if (entry.path().filename() != "p.json") names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"doc.svg", "old.png", "plugins"}));
}

// ---- The cancel key and the progress line (with the progress plug-in) -----------------------

struct QmhostProgress : QmhostRender {
    QmhostResult Count(std::vector<std::string> args) {
        // The plug-in folder and prefs file go first and the menu item last, so the item is chosen
        // after any extra options are read.
        args.insert(args.begin(), {"--plugins", PROGRESS_PLUGIN_DIR, "--prefs", folder / "p.json"});
        args.insert(args.end(), {"--menu", "Test Count"});
        return RunQmhost(args);
    }
};

TEST_F(QmhostProgress, TheNthPollOfTheCancelKeyReportsCancel) {
    const struct {
        std::vector<std::string> args;
        const char* reported;
    } cases[] = {
        {{}, "alert: event: counted 3\n"},
        {{"--cancel-at", "1"}, "alert: event: cancelled at 1\n"},
        {{"--cancel-at", "2"}, "alert: event: cancelled at 2\n"},
        {{"--cancel-at", "4"}, "alert: event: counted 3\n"},
    };
    for (const auto& c : cases) {
        QmhostResult run = Count(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, c.reported); // no progress line: standard error is not a terminal
    }
    // Zero, text and negative numbers are refused as a usage error, status 2.
    for (const char* bad : {"0", "x", "-3"}) {
        QmhostResult run = Count({"--cancel-at", bad});
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(Has(run.err, "--cancel-at wants a poll number from 1")) << run.err;
    }
}

// qmhost with its standard error on a terminal: what the terminal received.
std::string OnTerminal(const std::vector<std::string>& args) {
    // Runs qmhost under forkpty, so its standard streams are a pseudo-terminal and it sees a
    // terminal on standard error.
    std::vector<std::string> all = {QM_QMHOST};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int terminal = -1;
    pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        execv(argv[0], argv.data());
        // Status 127 reports that execv itself failed.
        _exit(127);
    }
    std::string seen;
    char buffer[4096];
    ssize_t n;
    while ((n = read(terminal, buffer, sizeof buffer)) > 0) // ends with EIO once it exits
        seen.append(buffer, size_t(n));
    close(terminal);
    int status = 0;
    // Waited for only after the terminal is read to its end, so the child never blocks on a full
    // terminal buffer.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
    return seen;
}

TEST_F(QmhostProgress, OnATerminalProgressIsOneLineWrittenOverAndClearedAtTheEnd) {
    std::string seen = OnTerminal({"--plugins", PROGRESS_PLUGIN_DIR, "--prefs", folder / "p.json",
                                   "--menu", "Test Count", "--cancel-at", "3"});
    // Each update returns to column 0, writes the text and clears the rest of the line with ESC
    // [K; closing the display leaves a cleared line. With --cancel-at 3, 3/3 is still shown before
    // the third poll cancels.
    const char* expected = "\rCounting\x1b[K\rCounting 1/3\x1b[K\rCounting 2/3\x1b[K"
                           "\rCounting 3/3\x1b[K\r\x1b[K";
    EXPECT_TRUE(Has(seen, expected)) << seen;
    EXPECT_TRUE(Has(seen, "alert: event: cancelled at 3")) << seen;
}

} // namespace
