// Work on many shapes shared among threads. The document is only read while threads run; an
// operation's steps (its progress and the cancel key) are taken afterwards, in order, on the
// caller's thread, one a shape, so the caller sees the same steps, the same answers and the
// same results as from a loop doing one shape a step.
#pragma once

#include "GeometryInternal.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <vector>

namespace qmgeo {

// Runs run(first, end) over consecutive parts of [0, count) on as many threads as the machine
// offers, when there are worth_a_thread items for each; else, or when called on such a thread
// already, over all of it on this thread. A failure on a thread (out of memory) is raised
// here, after all have ended.
void RunInParts(std::size_t count, std::size_t worth_a_thread,
                const std::function<void(std::size_t first, std::size_t end)>& run);

// Shapes a batch holds: a batch is worked on before its steps are taken, so the display moves
// and the cancel key is heard a batch at a time.
constexpr std::size_t kShapesABatch = 1024;
constexpr std::size_t kShapesWorthAThread = 16;
// Contours of one large shape flattened or moved on threads, when there are this many a thread.
constexpr std::size_t kContoursWorthAThread = 64;

// Takes count steps, item i's answer being work(i, state): Cancelled at the first step asked to
// stop, else at the first answer that is not Ok (or that raised) that answer, else Ok. Items
// are worked on a batch at a time ahead of their steps, on threads; each thread's part has a
// State of its own (a cache), so work shares nothing it changes.
template <class State, class Work>
qmdoc::Status StepThrough(Steps* steps, std::size_t count, Work work) {
    std::vector<qmdoc::Status> answers;
    std::vector<std::exception_ptr> raised;
    for (std::size_t batch = 0; batch < count; batch += kShapesABatch) {
        const std::size_t size = std::min(kShapesABatch, count - batch);
        answers.assign(size, qmdoc::Status::Ok);
        raised.assign(size, nullptr);
        RunInParts(size, kShapesWorthAThread, [&](std::size_t first, std::size_t end) {
            State state{};
            for (std::size_t k = first; k < end; ++k) {
                try {
                    answers[k] = work(batch + k, state);
                } catch (...) {
                    raised[k] = std::current_exception();
                }
            }
        });
        for (std::size_t k = 0; k < size; ++k) {
            if (!steps->Next()) return qmdoc::Status::Cancelled;
            if (raised[k]) std::rethrow_exception(raised[k]);
            if (answers[k] != qmdoc::Status::Ok) return answers[k];
        }
    }
    return qmdoc::Status::Ok;
}

// For work that keeps nothing between items.
struct NoState {};

} // namespace qmgeo
