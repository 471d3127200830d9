/*
 * Counts one shape done, shows done and total on the host's progress display (capped at
 * INT32_MAX), then raises the cancel error if the user cancelled.
 */
#include "LoopProgress.h"

#include <algorithm>
#include <cstdint>

#include "ErrorCodes.h"
#include "ErrorTrap.h"
#include "SuitePointers.h"

namespace {

ASInt32 Clamped(size_t count) {
    return static_cast<ASInt32>(std::min<size_t>(count, INT32_MAX));
}

} // namespace

void StepLoop(LoopProgress* loop) {
    ++loop->done;
    sAIUser->UpdateProgress(Clamped(loop->done), Clamped(loop->total));
    if (sAIUser->Cancel()) RaiseError(kUserCanceledError);
}
