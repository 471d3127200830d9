/* A tracing library that lacks one entry point (GetNowPathList), for the binding's tests. */
#define EXPORT __attribute__((visibility("default")))
EXPORT void AddMonoRasterData(void) {}
EXPORT void DelMonoRasterData(void) {}
EXPORT void TurnMonoRasterData(void) {}
EXPORT void Monochrome32(void) {}
EXPORT void SelectColorsMono(void) {}
EXPORT void DilationContractionEffect(void) {}
EXPORT void OutlineSampling(void) {}
EXPORT void labeling(void) {}
EXPORT void EraseNoise(void) {}
EXPORT void ChangeStraightLine(void) {}
EXPORT void ChangeCurveLine2(void) {}
EXPORT void GetListCount(void) {}
EXPORT void GetListChildCount(void) {}
EXPORT void GetListChildData(void) {}
EXPORT void SetListPathData(void) {}
EXPORT void DeleteAllPath(void) {}
