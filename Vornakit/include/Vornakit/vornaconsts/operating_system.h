#pragma once

#include <string>
#include <string_view>

namespace vornaconsts {

// The name of the operating system the process runs on: "Windows", "MacOS",
// or the kernel's own name ("Linux"). Computed once when the library loads.
extern const std::string operating_system;

// How a kernel's self-reported name is shown: only "Darwin" is renamed.
std::string platform_name(std::string_view kernel_name);

}  // namespace vornaconsts
