// The plug-in's own loops over many shapes (the nesting pass, tiny paths, disposal of the work
// art) count their shapes on the progress display and poll the cancel key once a shape, as the
// host's long operations do, so a long run shows how far it is and stops when the user cancels.
#pragma once

#include <cstddef>

struct LoopProgress {
    size_t total = 0;
    size_t done = 0;
};

// One shape done: shown, then the cancel key polled; raises 0x7001 when it was pressed.
void StepLoop(LoopProgress* loop);
