// A line on standard output that may go nowhere. A program started from a
// menu or from Explorer has no standard output at all; one started with it
// closed (`program >&-`), into a full disk, or into a pipe whose reader has
// gone, has one that fails. Whatever the program does after the line must
// not depend on it. One source per system: standard_output_line_posix.cpp,
// where a write into a pipe without a reader raises SIGPIPE, and
// standard_output_line_plain.cpp, where no write raises a signal (Windows,
// a page in a browser).
#pragma once

#include <string>

namespace vornaconsts::detail {

// Writes `text` and a line break to std::cout and flushes it. A failed write
// is dropped: the stream is ready for the next line, and no signal ends the
// process.
void write_line_if_possible(const std::string& text);

}  // namespace vornaconsts::detail
