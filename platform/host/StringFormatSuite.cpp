// The AI String Format Utils Suite: the host's locale ("en_US" unless set), whole or in parts.
#include "ServedCall.h"

namespace {

AIErr GetLocaleInfo(ASInt32 what, AIUnicodeStringRef* text) {
    if (!text) return kSPBadParameterError;
    const std::string& locale = g_host->config.locale;
    size_t underscore = locale.find('_');
    std::string part;
    switch (what) {
    case kAILocaleLanguage:
        part = locale.substr(0, underscore);
        break;
    case kAILocaleCountry:
        part = underscore == std::string::npos ? "" : locale.substr(underscore + 1);
        break;
    case kAILocaleIdentifier:
        part = locale;
        break;
    default:
        return kSPBadParameterError;
    }
    std::u32string decoded;
    if (!FromUtf8(part, &decoded)) return kSPBadParameterError;
    *text = NewUnicodeString(decoded);
    return kSPNoError;
}

AIStringFormatUtilsSuite suite;

} // namespace

void RegisterStringFormatSuite(Host& host) {
    QM_SERVE(kAIStringFormatUtilsSuite, suite, GetLocaleInfo, GetLocaleInfo);
    QM_SERVE_NOT_OFFERED(kAIStringFormatUtilsSuite, suite, GetDecimalSeparator);
    QM_SERVE_NOT_OFFERED(kAIStringFormatUtilsSuite, suite, GetThousandsSeparator);
    QM_SERVE_NOT_OFFERED(kAIStringFormatUtilsSuite, suite, FormatNumber);
    QM_SERVE_NOT_OFFERED(kAIStringFormatUtilsSuite, suite, ParseNumber);
    ServeSuite(host, kAIStringFormatUtilsSuite, {3, 3, 3, 3}, {Layout(suite)});
}
