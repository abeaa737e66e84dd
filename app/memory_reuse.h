#pragma once

namespace dollwick {

// Keeps the memory of freed pictures in the process for the next ones. A 4x
// zoom makes pictures of several megabytes; handed back to the system and
// fetched anew every time, their pages cost more to fault in than the
// scaling itself. Call once at the start of the program.
void keep_freed_memory_for_reuse();

}  // namespace dollwick
