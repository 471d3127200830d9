// "ADM Host Suite": only the host's locale code is served.
#include "AdmBoundary.h"
#include "AdmHostSuites.h"
#include "AdmSuites.h"

ADMHostSuite AdmHostSuite = {};

namespace {

void GetLocale(char* locale) {
    AdmGuardVoid("ADM Host GetLocale", [&] {
        std::string code;
        if (!AdmHostGetLocale(&code)) code.clear();
        AdmCopyText(code, locale, kADMLocaleBufferSize);
    });
}

} // namespace

void InitAdmHostSuite() {
    AdmHostSuite.GetLocale = GetLocale;
}
