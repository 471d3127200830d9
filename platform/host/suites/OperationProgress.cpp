/*
 * Lends the host's progress display to one operation: the constructor saves the display as it was,
 * Report shows each step, Stop polls the cancel key, and the destructor puts the saved display
 * back.
 */
#include "suites/OperationProgress.h"

OperationProgress::OperationProgress(Host& host, const char* name)
    : host_(host), before_(host.progress), name_(name),
      progress_{&OperationProgress::Report, &OperationProgress::Stop, this} {}

OperationProgress::~OperationProgress() {
    // If Report never ran, the display was never changed and nothing needs restoring.
    if (!shown_) return;
    if (before_.open)
        ShowProgress(host_, before_);
    else
        CloseProgress(host_);
}

void OperationProgress::Report(void* context, long done, long total) {
    auto* self = static_cast<OperationProgress*>(context);
    HostProgress shown = self->before_;
    if (!shown.open) shown.text = self->name_;
    shown.current = done;
    shown.max = total;
    self->shown_ = true;
    ShowProgress(self->host_, shown);
}

bool OperationProgress::Stop(void* context) {
    return PollCancelKey(static_cast<OperationProgress*>(context)->host_);
}
