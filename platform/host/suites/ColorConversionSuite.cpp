// The AI Color Conversion Suite: served whole so that plug-ins importing it start, but no
// conversion is offered yet; every slot answers kSPUnimplementedError.
#include "ServedCall.h"
#include "suites/Suites.h"

namespace {
AIColorConversionSuite suite;
} // namespace

void RegisterColorConversionSuite(Host& host) {
    QM_SERVE_NOT_OFFERED(kAIColorConversionSuite, suite, ConvertSampleColor);
    QM_SERVE_NOT_OFFERED(kAIColorConversionSuite, suite, ConvertImageColor);
    QM_SERVE_NOT_OFFERED(kAIColorConversionSuite, suite, ConvertSampleBuffer);
    QM_SERVE_NOT_OFFERED(kAIColorConversionSuite, suite, ConvertImageBuffer);
    QM_SERVE_NOT_OFFERED(kAIColorConversionSuite, suite, IsColorInGamut);
    ServeSuite(host, kAIColorConversionSuite, {10, 10, 10, 10}, {Layout(suite)});
}
