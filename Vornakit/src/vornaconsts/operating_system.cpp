/*
 * Takes the system's name from uname, or a fixed text on Windows.
 */
#include "Vornakit/vornaconsts/operating_system.h"

#ifndef _WIN32
#include <sys/utsname.h>
#endif

namespace vornaconsts {
namespace {

std::string kernel_name()
{
#ifdef _WIN32
    return "Windows";
#else
    utsname names{};
    // A failed call yields an empty name, which platform_name passes on unchanged.
    if (uname(&names) != 0)
        return {};
    return names.sysname;
#endif
}

}  // namespace

std::string platform_name(std::string_view kernel_name)
{
    if (kernel_name == "Darwin")
        return "MacOS";
    return std::string(kernel_name);
}

const std::string operating_system = platform_name(kernel_name());

}  // namespace vornaconsts
