// The tracing library, bound at run time: libOrvaneTraceLibrary.so beside the plug-in, loaded
// when the trace dialog opens and freed when it ends (ReleaseTraceSession). Either every one of
// the seventeen entry points is bound or none is.
#pragma once

#include <cstdint>

#include "trace_library.h"

// The loaded library and its entry points; a null module means nothing is bound. GetNowPathList
// is bound (a library without it is refused) but the plug-in reads results path by path.
struct TraceLibraryApi {
    void* module;
    decltype(&AddMonoRasterData) addMonoRasterData;
    decltype(&DelMonoRasterData) delMonoRasterData;
    decltype(&TurnMonoRasterData) turnMonoRasterData;
    decltype(&Monochrome32) monochrome32;
    decltype(&SelectColorsMono) selectColorsMono;
    decltype(&DilationContractionEffect) dilationContractionEffect;
    decltype(&OutlineSampling) outlineSampling;
    decltype(&::labeling) labelRegion;
    decltype(&EraseNoise) eraseNoise;
    decltype(&ChangeStraightLine) changeStraightLine;
    decltype(&ChangeCurveLine2) changeCurveLine2;
    decltype(&GetListCount) getListCount;
    decltype(&GetListChildCount) getListChildCount;
    decltype(&GetListChildData) getListChildData;
    decltype(&SetListPathData) setListPathData;
    decltype(&GetNowPathList) getNowPathList;
    decltype(&DeleteAllPath) deleteAllPath;
};

extern TraceLibraryApi gTraceLibrary;

// The library's file name, looked for in the plug-in's own folder.
constexpr const char* kTraceLibraryFile = "libOrvaneTraceLibrary.so";

// Binds the library unless it is bound already. Returns 0; 0x7002 when the file cannot be
// loaded or lacks an entry point (nothing stays loaded, the next call tries again); or the
// host's error when it cannot tell where the plug-in lies.
int32_t BindTraceLibrary();
// Empties the library's path list and frees the library, when it is bound.
void UnbindTraceLibrary();
