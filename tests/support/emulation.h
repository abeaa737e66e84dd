// Whether the tests run under qemu-user, as a cross build's test presets
// run them (CMakePresets.json sets DOLLWICK_EMULATOR). The emulator keeps
// some of the program's requests from the system, an address-space limit
// among them, so the few tests whose subject they are say so and skip; and
// it changes how fast threads run against each other, which the count of
// fresh pages allows for.
#pragma once

#include <cstdlib>

namespace test_support {

inline bool under_emulation()
{
    return std::getenv("DOLLWICK_EMULATOR") != nullptr;
}

}  // namespace test_support
