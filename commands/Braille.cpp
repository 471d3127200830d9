/*
 * The two Braille strokes differ only in spot name and colour definition, and both share the 0.5
 * width, so all stroking and tagging is done by ApplySpotStroke. BrailleCommand requires at least
 * one selected path and picks the standard from the stored setting.
 */
#include "Braille.h"

#include <cstring>

#include "ArtSets.h"
#include "Commands.h"
#include "ErrorCodes.h"
#include "ErrorReport.h"
#include "ErrorTrap.h"
#include "PluginGlobals.h"

const SpotStroke kBrailleJisStroke = {
    "OrvBraille_JIS",
    {kCustomFourColor, {.f = {0.0, 0.5, 1.0, 0.0}}, kCustomSpotColor},
    0.5f,
};

const SpotStroke kBrailleAdaStroke = {
    "OrvBraille_ADA",
    {kCustomFourColor, {.f = {0.0, 1.0, 0.5, 0.0}}, kCustomSpotColor},
    0.5f,
};

int32_t ApplyBrailleJIS() {
    return ApplySpotStroke(kBrailleJisStroke);
}

int32_t ApplyBrailleADA() {
    return ApplySpotStroke(kBrailleAdaStroke);
}

void BrailleCommand() {
    int32_t result = RunGuarded([]() -> int32_t {
        // With no selected path an info message is shown and the cancel code is raised, which the
        // test below leaves unreported.
        if (CountSelectedPaths() < 1) {
            ShowInfoMessage(0);
            RaiseError(kUserCanceledError);
        }
        // Only the JIS key itself chooses JIS; any other stored text means ADA.
        bool jis = std::strcmp(gPluginGlobals->brailleType, "<kSettingBrailleJISRadio>") == 0;
        RaiseError(jis ? ApplyBrailleJIS() : ApplyBrailleADA());
        return 0;
    });
    // Any other failure is reported once here, after the frame has unwound.
    if (result != 0 && result != kUserCanceledError) ReportError(result);
}
