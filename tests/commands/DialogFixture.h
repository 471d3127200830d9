// The plug-in's dialogs in a stand-in host with its main window, under a display: the host's
// suites acquired into the plug-in's pointers, a language file loaded as the language table and
// the toolkit started as the plug-in starts it. One host and one toolkit per test program.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/image.h>
#include <wx/window.h>

#include "AdmSuites.h"
#include "Host.h"

struct DialogFixture : ::testing::Test {
    static Host* host;
    static void SetUpTestSuite();

    // Loads resources/Language/<file> as the plug-in's language table.
    static void UseLanguage(const std::string& file);
    // Loads the given language file text as the plug-in's language table.
    static void UseLanguageText(const std::string& text);
    // Lets the toolkit and GTK handle what is pending.
    static void Pump();
    // What the display shows of the dialog's client area.
    static wxImage Screen(AdmDialogHandle dialog);
    // The item's window as the toolkit has it.
    static wxWindow* Window(AdmItemHandle item);

    // What both plug-ins' set-ups share: the host with its main window, the plug-in's part
    // (acquiring its suites from the host's basic suite, its globals), then the toolkit started
    // as the plug-in named program starts it. A fatal failure in any part ends it there.
    static void StartPlugin(const wxChar* program,
                            const std::function<void(SPBasicSuite* basic)>& pluginPart);
};
