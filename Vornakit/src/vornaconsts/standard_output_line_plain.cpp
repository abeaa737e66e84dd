#include "Vornakit/src/vornaconsts/standard_output_line.h"

#include <iostream>

namespace vornaconsts::detail {

void write_line_if_possible(const std::string& text)
{
    std::cout << text << '\n' << std::flush;
    // A stream that has failed once stays failed until cleared, and would
    // drop every later line even where standard output has come back.
    std::cout.clear();
}

}  // namespace vornaconsts::detail
