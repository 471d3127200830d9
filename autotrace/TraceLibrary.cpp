#include "TraceLibrary.h"

#include <dlfcn.h>

#include <cstring>
#include <string>

#include "ErrorTrap.h"
#include "MemoryBlocks.h"
#include "TraceErrors.h"
#include "TraceGlobals.h"
#include "TraceSuites.h"

TraceLibraryApi gTraceLibrary = {};

namespace {

constexpr size_t kPathBufferSize = 1024;

// Looks one entry point up by its exact name.
template <class Function> bool Bind(void* module, const char* name, Function& slot) {
    void* address = dlsym(module, name);
    slot = reinterpret_cast<Function>(address);
    return address != nullptr;
}

// Every entry point, in the order they are looked up; false at the first that is missing.
bool BindAll(TraceLibraryApi& api) {
    void* m = api.module;
    return Bind(m, "EraseNoise", api.eraseNoise) &&
           Bind(m, "ChangeStraightLine", api.changeStraightLine) &&
           Bind(m, "ChangeCurveLine2", api.changeCurveLine2) &&
           Bind(m, "Monochrome32", api.monochrome32) &&
           Bind(m, "SelectColorsMono", api.selectColorsMono) &&
           Bind(m, "DilationContractionEffect", api.dilationContractionEffect) &&
           Bind(m, "OutlineSampling", api.outlineSampling) &&
           Bind(m, "AddMonoRasterData", api.addMonoRasterData) &&
           Bind(m, "DelMonoRasterData", api.delMonoRasterData) &&
           Bind(m, "TurnMonoRasterData", api.turnMonoRasterData) &&
           Bind(m, "labeling", api.labelRegion) &&
           Bind(m, "GetNowPathList", api.getNowPathList) &&
           Bind(m, "GetListCount", api.getListCount) &&
           Bind(m, "GetListChildCount", api.getListChildCount) &&
           Bind(m, "GetListChildData", api.getListChildData) &&
           Bind(m, "SetListPathData", api.setListPathData) &&
           Bind(m, "DeleteAllPath", api.deleteAllPath);
}

// The library's path beside the plug-in's file.
std::string LibraryPath() {
    SPPlatformFileSpecification file{};
    RaiseError(sSPPlugins->GetPluginFileSpecification(gTraceGlobals->pluginRef, &file));
    file.path[kSPMaxPathLength - 1] = L'\0';
    char narrow[kPathBufferSize] = "";
    RaiseError(WideToMultiByte(file.path, narrow, sizeof narrow));
    std::string path = narrow;
    const size_t slash = path.rfind('/');
    path.erase(slash == std::string::npos ? 0 : slash + 1);
    return path + kTraceLibraryFile;
}

} // namespace

int32_t BindTraceLibrary() {
    if (gTraceLibrary.module != nullptr) {
        return 0;
    }
    return RunGuarded([&]() -> int32_t {
        const std::string path = LibraryPath();
        // The library's own dependencies are found through its run path, as the system's
        // loader searches beside it; RTLD_LOCAL keeps its names to this binding.
        TraceLibraryApi api{};
        api.module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (api.module == nullptr) {
            RaiseError(kTraceLibraryMissingError);
        }
        if (!BindAll(api)) {
            dlclose(api.module);
            RaiseError(kTraceLibraryMissingError);
        }
        gTraceLibrary = api;
        return 0;
    });
}

void UnbindTraceLibrary() {
    if (gTraceLibrary.module == nullptr) {
        return;
    }
    gTraceLibrary.deleteAllPath();
    dlclose(gTraceLibrary.module);
    gTraceLibrary = {};
}
