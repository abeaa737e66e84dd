// What every fuzz target shares: libFuzzer's entry point, and the one way a
// target reports a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Runs one input; libFuzzer calls it, and so does the corpus replay of the
// test suite (corpus_replay.cpp).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// Ends the process with `finding` on stderr unless `holds`: an abort is what
// libFuzzer records as a crash, with the input that caused it.
void require(bool holds, const std::string& finding);

}  // namespace fuzz
