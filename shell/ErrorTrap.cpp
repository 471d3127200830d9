#include "ErrorTrap.h"

#include "SPTypes.h"

namespace {
ErrorFrame* gFrameHead = nullptr;
int32_t gLastError = 0;
} // namespace

void PushErrorFrame(ErrorFrame* frame) {
    frame->next = gFrameHead;
    gFrameHead = frame;
}

void PopErrorFrame() {
    if (gFrameHead != nullptr) {
        gFrameHead = gFrameHead->next;
    }
}

void RaiseError(int32_t code) {
    if (code == 0 || gFrameHead == nullptr) {
        return;
    }
    gLastError = code;
    ErrorFrame* frame = gFrameHead;
    gFrameHead = frame->next;
    throw ErrorResume{frame, code};
}

ErrorFrame* CurrentErrorFrame() {
    return gFrameHead;
}

int32_t LastError() {
    return gLastError;
}

void CloseErrorFramesThrough(ErrorFrame* frame) {
    for (ErrorFrame* f = gFrameHead; f != nullptr; f = f->next) {
        if (f == frame) {
            gFrameHead = frame->next;
            return;
        }
    }
}

int32_t OutOfMemoryError() {
    gLastError = kSPOutOfMemoryError;
    return gLastError;
}
