// Handing back what the picture library keeps for its next pictures, once a
// burst of work is over and none follows soon.
#pragma once

namespace imaging {

// Gives the pixel pool's idle blocks and the calling thread's scaling
// buffers back to the C library, and has it return its free pages to the
// system where it can (glibc). The next pictures then take fresh memory:
// a composition after this one costs its page faults once more.
void hand_back_idle_memory();

}  // namespace imaging
