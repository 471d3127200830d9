// The few host suites the dialog layer calls, and the layer's thin calls over them. The plug-in
// the layer is linked into defines the pointers (its import table fills them); the layer only
// reads them, and a null pointer or slot makes the call report failure.
#pragma once

#include <cstdint>
#include <string>

#include "AIContext.h"
#include "AIDocument.h"
#include "AIUnicodeString.h"
#include "AIUser.h"

extern AIUserSuite* sAIUser;
extern AIDocumentSuite* sAIDocument;
extern AIContextSuite* sAIContext;
extern AIUnicodeStringSuite* sAIUnicodeString;

// Each returns true when the host call succeeded (and, for dialogs, a path was chosen).
bool AdmHostErrorAlert(const char* text);
bool AdmHostMessageAlert(const char* text);
bool AdmHostGetFile(const char* title, const char* filter, const char* startPath,
                    std::string* path);
bool AdmHostGetDirectory(const char* title, const char* startPath, std::string* path);
bool AdmHostPutFile(const char* title, const char* filter, const char* startPath,
                    const char* defaultName, std::string* path);
bool AdmHostGetRulerUnits(int32_t* units);
bool AdmHostSetRulerUnits(int32_t units);
bool AdmHostGetLocale(std::string* code);
