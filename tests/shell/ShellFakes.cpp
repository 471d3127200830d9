/*
 * Installs fake host suites that all read and write one global FakeHost. Block calls are tracked
 * in a map of live blocks and sizes, and one chosen allocate or reallocate call can be made to
 * fail. Alerts are recorded as strings, and the plug-in's file path is served from a field.
 * InstallFakeHost must run before any fake is called, because every fake dereferences gFake.
 * UninstallFakeHost frees what is left and clears the suite pointers again. LoadLanguageText
 * writes text to a temporary file and reads it back as the language table.
 */
#include "ShellFakes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "LanguageFile.h"
#include "MemoryBlocks.h"
#include "SuitePointers.h"

namespace {

FakeHost* gFake = nullptr;

// Allocate and reallocate both count here. Only the call whose 1-based count equals failBlockCall
// fails: with 3, the third call fails and the fourth succeeds again. A value of 0 never fails.
bool BlockCallFails() {
    ++gFake->blockCalls;
    return gFake->failBlockCall != 0 && gFake->blockCalls == gFake->failBlockCall;
}

AIErr FakeAllocate(size_t size, void** block) {
    // A zero-size request still gets a one-byte block, so each block has its own address, but the
    // map records the requested size of 0.
    if (BlockCallFails()) return kSPOutOfMemoryError;
    *block = std::calloc(1, size ? size : 1);
    gFake->blocks[*block] = size;
    return 0;
}

AIErr FakeDispose(void* block) {
    // Only blocks this fake handed out and has not yet disposed are freed; an unknown pointer or a
    // second dispose returns a bad-parameter error and frees nothing.
    if (gFake->blocks.erase(block) == 0) return kSPBadParameterError;
    std::free(block);
    return 0;
}

AIErr FakeReallocate(void* block, size_t size, void** out) {
    if (BlockCallFails()) return kSPOutOfMemoryError;
    auto it = gFake->blocks.find(block);
    if (it == gFake->blocks.end()) return kSPBadParameterError;
    void* grown = std::calloc(1, size);
    // Copies the smaller of the old and new sizes, so growing 8 to 16 copies 8 bytes and leaves
    // the other 8 zeroed by calloc.
    std::memcpy(grown, block, it->second < size ? it->second : size);
    gFake->blocks.erase(it);
    std::free(block);
    gFake->blocks[grown] = size;
    *out = grown;
    return 0;
}

AIErr FakeSize(void* block, size_t* size) {
    auto it = gFake->blocks.find(block);
    if (it == gFake->blocks.end()) return kSPBadParameterError;
    *size = it->second;
    return 0;
}

AIBlockSuite gBlockSuite = {FakeAllocate, FakeDispose, FakeReallocate, FakeSize};

void FakeErrorAlert(const char* text) {
    gFake->errorAlerts.push_back(text);
}
void FakeMessageAlert(const char* text) {
    gFake->messageAlerts.push_back(text);
}

ADMBasicSuite gBasicSuite{};

SPErr FakePluginFile(SPPluginRef, SPPlatformFileSpecification* file) {
    const std::string& path = gFake->pluginFile;
    // The path and its terminator must fit, so a path whose length equals kSPMaxPathLength is
    // rejected.
    if (path.size() >= kSPMaxPathLength) return kSPBadParameterError;
    std::copy(path.begin(), path.end(), file->path);
    file->path[path.size()] = L'\0';
    return 0;
}

SPPluginsSuite gPluginsSuite{};

} // namespace

FakeHost& InstallFakeHost() {
    gFake = new FakeHost;
    gBasicSuite.ErrorAlert = FakeErrorAlert;
    gBasicSuite.MessageAlert = FakeMessageAlert;
    sAIBlock = &gBlockSuite;
    sADMBasic = &gBasicSuite;
    gPluginsSuite.GetPluginFileSpecification = FakePluginFile;
    sSPPlugins = &gPluginsSuite;
    gPluginGlobals = &gFake->globals;
    return *gFake;
}

void UninstallFakeHost() {
    // This runs while sAIBlock still points at the fake suite, before the pointers are cleared
    // below.
    FreeBlockMemory(gFake->globals.languageTable);
    // Blocks the code under test left live are freed directly, so they do not outlast the fake.
    for (auto& [block, size] : gFake->blocks)
        std::free(block);
    delete gFake;
    gFake = nullptr;
    gPluginGlobals = nullptr;
    sAIBlock = nullptr;
    sADMBasic = nullptr;
    sSPPlugins = nullptr;
}

void LoadLanguageText(const std::string& text) {
    char path[] = "/tmp/qmshell-language-XXXXXX";
    int fd = mkstemp(path);
    FILE* file = fdopen(fd, "w");
    std::fputs(text.c_str(), file);
    std::fclose(file);
    // The previous table is freed and the pointer cleared before reading, so each call replaces
    // the table; this needs InstallFakeHost to have set gPluginGlobals.
    FreeBlockMemory(gPluginGlobals->languageTable);
    gPluginGlobals->languageTable = nullptr;
    ReadLanguageFileAt(path, &gPluginGlobals->languageTable, &gPluginGlobals->languageCount);
    unlink(path);
}
