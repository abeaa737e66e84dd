// What the child-process tests start: a few small behaviours of a child,
// written here so that the tests need no shell and run alike on every
// system. Its output is bytes as written: on Windows the C runtime would
// turn each "\n" into "\r\n".
//
//   child_helper write OUT ERR STATUS   OUT on standard output, ERR on
//                                       standard error, each with "\n";
//                                       exits with STATUS
//   child_helper copy-input ERR_BYTES   ERR_BYTES zero bytes on standard
//                                       error, then its input to its output
//   child_helper describe NAME...       its working directory, then each
//                                       variable's value or "removed", a line each
//   child_helper ready-then-wait        "ready\n", then waits to be ended
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

void write_bytes_as_they_are()
{
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

void line(std::FILE* stream, const std::string& text)
{
    std::fputs((text + "\n").c_str(), stream);
}

int write_lines(const char* out, const char* err, const char* status)
{
    line(stdout, out);
    line(stderr, err);
    return std::atoi(status);
}

int copy_input(const char* error_bytes)
{
    const std::string zeros(std::strtoul(error_bytes, nullptr, 10), '\0');
    std::fwrite(zeros.data(), 1, zeros.size(), stderr);
    char buffer[65536];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        std::fwrite(buffer, 1, count, stdout);
    return 0;
}

int describe(char** names, int count)
{
    line(stdout, std::filesystem::current_path().string());
    for (int i = 0; i < count; ++i) {
        const char* value = std::getenv(names[i]);
        line(stdout, value != nullptr ? value : "removed");
    }
    return 0;
}

[[noreturn]] void ready_then_wait()
{
    line(stdout, "ready");
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace

int main(int argc, char** argv)
{
    write_bytes_as_they_are();
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "write" && argc == 5)
        return write_lines(argv[2], argv[3], argv[4]);
    if (command == "copy-input" && argc == 3)
        return copy_input(argv[2]);
    if (command == "describe")
        return describe(argv + 2, argc - 2);
    if (command == "ready-then-wait" && argc == 2)
        ready_then_wait();
    std::fputs("usage: child_helper write OUT ERR STATUS | copy-input ERR_BYTES | describe NAME... | ready-then-wait\n",
               stderr);
    return 2;
}
