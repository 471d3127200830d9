// Commands that this version of the plug-in does not carry yet. Each reports clearly, through
// the error trap, that it is not available, and changes nothing.
#include "Commands.h"
#include "ErrorCodes.h"
#include "ErrorReport.h"
#include "ErrorTrap.h"

namespace {

void ReportNotAvailable() {
    int32_t result = RunGuarded([]() -> int32_t {
        RaiseError(kCommandNotAvailableError);
        return 0;
    });
    ReportError(result);
}

} // namespace

void SubtractCommand() {
    ReportNotAvailable();
}
void BrailleCommand() {
    ReportNotAvailable();
}
void MultiLayerCommand() {
    ReportNotAvailable();
}
void Output25DCommand() {
    ReportNotAvailable();
}
