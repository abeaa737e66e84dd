// The standard streams that a program was started without. Started with one
// closed (`dollwick >&-`), a POSIX program gives its number to the first file
// or socket it opens, and what it writes to standard output then lands there:
// in the display's socket, in a picture being saved. One source per system:
// standard_streams_posix.cpp opens each closed one on /dev/null;
// standard_streams_none.cpp does nothing, as a Windows program without a
// console simply has no stream there, and a page none at all.
#pragma once

namespace platform {

// Called first thing in main(), before anything opens a file.
void open_closed_standard_streams();

}  // namespace platform
