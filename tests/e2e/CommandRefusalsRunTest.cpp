// What the Braille, Subtract, MultiLayer and 2.5D commands refuse, through qmhost: one row per
// case, the alert it shows (or none), and the document saved as it was, with no file written.
// Dialogs are answered OK unless the row cancels, so a dialog that opened where it should not
// would leave its mark.
#include <gtest/gtest.h>

#include <filesystem>

#include "EpsTestSupport.h"
#include "QmhostRun.h"

namespace {

// Each case's document is this header, then the case's layers in order, then a closing </svg>. The
// sodipodi namespace is declared for the locked layer's attribute.
const char kHead[] = R"(<svg xmlns='http://www.w3.org/2000/svg'
  xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'
  xmlns:sodipodi='http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd'
  width='200pt' height='200pt' viewBox='0 -200 200 200'>)";
// The Top and Bottom squares do not overlap: one spans 0 to 60, the other 80 to 140 on both axes.
const char kTop[] = R"(<g inkscape:groupmode='layer' inkscape:label='Top'>
    <path d='M0 0 h60 v-60 h-60 Z' fill='#e33'/></g>)";
const char kBottom[] = R"(<g inkscape:groupmode='layer' inkscape:label='Bottom'>
    <path d='M80 -80 h60 v-60 h-60 Z' fill='#39f'/></g>)";
// These draw the same square as kTop. display:none hides the layer and sodipodi:insensitive locks
// it, so the layer stops counting as visible or selectable.
const char kHiddenTop[] = R"(<g inkscape:groupmode='layer' inkscape:label='Hidden'
    style='display:none'><path d='M0 0 h60 v-60 h-60 Z' fill='#e33'/></g>)";
const char kLockedTop[] = R"(<g inkscape:groupmode='layer' inkscape:label='Locked'
    sodipodi:insensitive='true'><path d='M0 0 h60 v-60 h-60 Z' fill='#e33'/></g>)";
// A layer holding only text gives a selection with no path in it.
const char kTextOnly[] = R"(<g inkscape:groupmode='layer' inkscape:label='Text'>
    <text x='10' y='-20' font-size='12'>Braille</text></g>)";
const char kMoreText[] = R"(<g inkscape:groupmode='layer' inkscape:label='More text'>
    <text x='10' y='-120' font-size='12'>Mask</text></g>)";

// Each alert is matched as a substring of qmhost's error output, with its "alert:" prefix.
const std::string kNoPath = "alert: No path is selected. Select one or more paths and try again.";
const std::string kNoLayer =
    "alert: No layer is selected. The document needs at least two visible layers.";
const std::string kNoDocument = "alert: No document is open, or it has fewer than the two "
                                "visible layers this command needs.";

// Each row opens, saves, runs the command and saves again in one qmhost run. Any change the
// command makes, including one from a dialog answered OK where none should open, shows as a
// difference between the two saves.
TEST(CommandRefusals, EachShowsWhatItShouldAndChangesNothing) {
    const struct {
        const char* name;
        const char* command;
        std::string layers; // bottom layer first, as SVG lists them
        bool selectAll;
        const char* dialogs;
        std::string alert; // "" for none
    } cases[] = {
        {"Braille, nothing selected", "Quillmarch Braille", kBottom + std::string(kTop), false,
         "ok", kNoPath},
        {"Braille, only text selected", "Quillmarch Braille", kTextOnly, true, "ok", kNoPath},
        {"Subtract, nothing selected", "Quillmarch Subtract", kBottom + std::string(kTop), false,
         "ok", kNoPath},
        {"Subtract, only text selected", "Quillmarch Subtract", kTextOnly + std::string(kMoreText),
         true, "ok", kNoPath},
        {"Subtract, one visible layer", "Quillmarch Subtract", kHiddenTop + std::string(kBottom),
         true, "ok", kNoLayer},
        // The bottom layer is never a source layer: a selection there alone finds none (Select
        // All passes over the locked top layer).
        {"Subtract, a selection only on the bottom layer", "Quillmarch Subtract",
         kBottom + std::string(kLockedTop), true, "ok", kNoLayer},
        {"MultiLayer, one visible layer", "Quillmarch MultiLayer",
         kBottom + std::string(kHiddenTop), true, "ok", kNoDocument},
        {"MultiLayer, Cancel", "Quillmarch MultiLayer", kBottom + std::string(kTop), true, "cancel",
         ""},
        {"2.5D, nothing selected", "Quillmarch 2.5D QM Output", kBottom + std::string(kTop), false,
         "ok", kNoPath},
        {"2.5D, Cancel", "Quillmarch 2.5D QM Output", kBottom + std::string(kTop), true, "cancel",
         ""},
    };
    epstest::TempFolder temp;
    // This folder is shared by all rows and must stay empty after each one, so a file written by
    // any row fails that row and every later one.
    std::filesystem::create_directory(temp.path() / "out");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        epstest::WriteFile(temp / "in.svg", kHead + c.layers + "</svg>");
        // The online info check is switched off by preference, and --save-file points to
        // out/job.eps, inside the folder checked at the end.
        std::vector<std::string> args = {
            "--prefs",   temp / "prefs.json", "--pref",      "Quillmarch.OnlineInfoCheck=false",
            "--dialogs", c.dialogs,           "--save-file", temp / "out/job.eps",
            "--open",    temp / "in.svg",     "--save",      temp / "before.svg"};
        // Without --select-all nothing is selected, as the nothing-selected rows need.
        if (c.selectAll) args.push_back("--select-all");
        args.insert(args.end(), {"--menu", c.command, "--save", temp / "after.svg"});
        QmhostResult run = RunQmhost(args);
        // A crash or an early stop gives a status other than StatusOfCompleteRun's, and the
        // assertion ends the whole test there.
        ASSERT_EQ(run.status, StatusOfCompleteRun(run)) << run.err;
        // An empty alert means no alert may appear at all, as when a dialog is cancelled.
        if (c.alert.empty()) {
            EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
        } else {
            EXPECT_NE(run.err.find(c.alert), std::string::npos) << run.err;
        }
        // The saves before and after the command are compared byte for byte.
        EXPECT_EQ(epstest::ReadFile(temp / "before.svg"), epstest::ReadFile(temp / "after.svg"));
        EXPECT_TRUE(std::filesystem::is_empty(temp.path() / "out"));
    }
}

} // namespace
