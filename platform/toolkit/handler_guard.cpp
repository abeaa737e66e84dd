/*
 * Prints a handler's failure after the application's name, letting no exception of its own escape.
 */
#include "toolkit/handler_guard.h"

#include <cstdio>
#include <string>

#include <QCoreApplication>

namespace platform {

void report_handler_error(std::string_view what) noexcept
{
    try {
        std::string program = QCoreApplication::applicationName().toStdString();
        if (program.empty())
            program = "error";
        // The precision bounds the print, as a string_view need not end in a null.
        std::fprintf(stderr, "%s: error in event handler: %.*s\n", program.c_str(),
                     static_cast<int>(what.size()), what.data());
        std::fflush(stderr);
    } catch (...) {
        std::fputs("error in event handler\n", stderr);
    }
}

}  // namespace platform
