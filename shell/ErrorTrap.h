// The error trap: nested error frames that a raise resumes, and the process-wide last error.
//
// A guarded function opens a frame, hands every error code it meets to RaiseError and, when a
// raise resumes it, gets the code back as its result. Frames resume by C++ exception; every
// boundary that C or the toolkit calls catches, so no exception leaves the plug-in.
#pragma once

#include <cstdint>
#include <exception>
#include <new>

struct ErrorFrame {
    ErrorFrame* next;
};

void PushErrorFrame(ErrorFrame* frame);
void PopErrorFrame();
// Code 0 returns; a code with no frame open is lost; otherwise the innermost frame resumes.
void RaiseError(int32_t code);

ErrorFrame* CurrentErrorFrame();
int32_t LastError();

// Thrown by RaiseError; caught only by the frame it unlinked.
struct ErrorResume {
    ErrorFrame* frame;
    int32_t code;
};

// Closes every frame up to and including frame (after a foreign exception left them open).
void CloseErrorFramesThrough(ErrorFrame* frame);
// The out-of-memory code; stored as the last error when a guarded body runs out of memory.
int32_t OutOfMemoryError();

// Runs body (returning int32_t) inside its own frame. Returns the body's result, or the code
// of a raise that resumed this frame. Running out of memory resumes the frame with the
// out-of-memory code; any other foreign exception closes the frame and goes on outward.
template <typename Body> int32_t RunGuarded(Body&& body) {
    ErrorFrame frame{};
    PushErrorFrame(&frame);
    try {
        int32_t result = body();
        PopErrorFrame();
        return result;
    } catch (const ErrorResume& resume) {
        if (resume.frame != &frame) {
            CloseErrorFramesThrough(&frame);
            throw;
        }
        return resume.code;
    } catch (const std::bad_alloc&) {
        CloseErrorFramesThrough(&frame);
        return OutOfMemoryError();
    } catch (...) {
        CloseErrorFramesThrough(&frame);
        throw;
    }
}
