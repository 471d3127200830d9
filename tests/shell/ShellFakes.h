// Small stand-ins for the host suites the shell's own helpers call, for tests that run the
// helpers without a host.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "PluginGlobals.h"

struct FakeHost {
    std::map<void*, size_t> blocks; // live AI Block Suite blocks and their sizes
    int failBlockCall = 0;          // the nth allocate/reallocate fails (1-based); 0: none
    int blockCalls = 0;
    std::vector<std::string> errorAlerts;
    std::vector<std::string> messageAlerts;
    PluginGlobals globals{};
    std::string pluginFile = "/opt/qm/plugins/AI23/QuillmarchAI23.so"; // the plug-in's own file
};

// Points the shell's suite pointers at the fakes and gPluginGlobals at a fresh block; undone by
// UninstallFakeHost.
FakeHost& InstallFakeHost();
void UninstallFakeHost();

// Loads the given language entries ("[SECTION]" lines and "<kKey>=value" lines) as the table.
void LoadLanguageText(const std::string& text);
