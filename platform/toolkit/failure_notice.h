// Why the program cannot go on, told where its user looks. Standard error is
// where a terminal's user reads it; a Windows program started from the Start
// menu or Explorer has none, and its user sees nothing unless a message box
// says it. One source per system: failure_notice_windows.cpp,
// failure_notice_stderr.cpp.
#pragma once

#include <string>

namespace platform {

// "PROGRAM: MESSAGE" on standard error. On Windows, where the process has no
// standard error, MESSAGE in a message box titled PROGRAM as well, which
// waits for the user; a QApplication must exist.
void tell_failure(const std::string& program, const std::string& message);

}  // namespace platform
