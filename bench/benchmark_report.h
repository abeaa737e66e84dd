// Runs the registered benchmarks with the report alone on standard output.
// The program under test writes lines of its own to std::cout (every scroll
// strip prints the platform name when it is built); while the benchmarks run
// they go to standard error, so that the report, the JSON one of
// --benchmark_format=json included, stays valid.
#pragma once

#include <iostream>
#include <ostream>

#include <benchmark/benchmark.h>

inline void run_benchmarks_reporting_on_stdout()
{
    std::ostream report(std::cout.rdbuf());
    benchmark::BenchmarkReporter* reporter = benchmark::CreateDefaultDisplayReporter();
    reporter->SetOutputStream(&report);
    std::streambuf* program_output = std::cout.rdbuf(std::cerr.rdbuf());
    benchmark::RunSpecifiedBenchmarks(reporter);
    std::cout.rdbuf(program_output);
}
