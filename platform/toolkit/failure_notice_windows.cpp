#include "toolkit/failure_notice.h"

#include <cstdio>

#include <windows.h>

#include <QMessageBox>
#include <QString>

namespace platform {
namespace {

// Started from a terminal, or with its output taken into a file or a pipe, a
// windowed program has a standard error; started from the Start menu or
// Explorer it has none.
bool has_standard_error()
{
    const HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    return errors != nullptr && errors != INVALID_HANDLE_VALUE && GetFileType(errors) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void tell_failure(const std::string& program, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
    std::fflush(stderr);
    if (!has_standard_error())
        QMessageBox::critical(nullptr, QString::fromStdString(program), QString::fromStdString(message));
}

}  // namespace platform
