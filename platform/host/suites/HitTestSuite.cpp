// The AI Hit Test Suite: served whole so that plug-ins importing it start; the hit test itself
// is not offered yet, and every slot answers kSPUnimplementedError.
#include "ServedCall.h"
#include "suites/Suites.h"

namespace {
AIHitTestSuite suite;
} // namespace

void RegisterHitTestSuite(Host& host) {
    QM_SERVE_NOT_OFFERED(kAIHitTestSuite, suite, HitTest);
    QM_SERVE_NOT_OFFERED(kAIHitTestSuite, suite, HitTestEx);
    QM_SERVE_NOT_OFFERED(kAIHitTestSuite, suite, AddRef);
    QM_SERVE_NOT_OFFERED(kAIHitTestSuite, suite, Release);
    QM_SERVE_NOT_OFFERED(kAIHitTestSuite, suite, GetHitData);
    QM_SERVE_NOT_OFFERED(kAIHitTestSuite, suite, IsHit);
    QM_SERVE_NOT_OFFERED(kAIHitTestSuite, suite, GetType);
    QM_SERVE_NOT_OFFERED(kAIHitTestSuite, suite, GetObject);
    QM_SERVE_NOT_OFFERED(kAIHitTestSuite, suite, GetGroup);
    QM_SERVE_NOT_OFFERED(kAIHitTestSuite, suite, GetPoint);
    QM_SERVE_NOT_OFFERED(kAIHitTestSuite, suite, GetCurveT);
    ServeSuite(host, kAIHitTestSuite, {7, 7, 7, 7}, {Layout(suite)});
}
