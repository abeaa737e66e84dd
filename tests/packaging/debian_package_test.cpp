// The Debian packages as CPack writes them from this build: their control
// fields as Debian's tools and policy want them.
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/emulation.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/this_system.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::ChildProcess;

std::string output_of(const std::string& program, const std::vector<std::string>& arguments)
{
    ChildProcess child;
    child.start(program, arguments);
    EXPECT_TRUE(child.wait(60s)) << program;
    EXPECT_EQ(child.exit_code(), 0) << program << ": " << child.errors();
    return child.output();
}

// The fields of a control file, each value with its continuation lines as
// they stand, each after a newline.
std::map<std::string, std::string> control_fields(const std::string& control)
{
    std::map<std::string, std::string> fields;
    std::string field;
    std::istringstream lines(control);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.front() == ' ') {
            fields[field] += "\n" + line;
        } else if (const auto colon = line.find(": "); colon != std::string::npos) {
            field = line.substr(0, colon);
            fields[field] = line.substr(colon + 2);
        }
    }
    return fields;
}

// Each line of the extended description begins with one space and then
// text, or is " ." for an empty line; a second space would make the line
// preformatted, shown as it stands. No line is wider than a terminal.
void expect_policy_description(const std::string& description, const std::string& package)
{
    std::istringstream lines(description);
    std::string synopsis;
    std::getline(lines, synopsis);
    EXPECT_FALSE(synopsis.empty()) << package;
    EXPECT_LE(synopsis.size(), 80u) << package << ": " << synopsis;
    int extended = 0;
    for (std::string line; std::getline(lines, line); ++extended) {
        EXPECT_TRUE(line == " ." || (line.size() > 1 && line[0] == ' ' && line[1] != ' '))
            << package << ": the line \"" << line << "\"";
        EXPECT_LE(line.size(), 80u) << package << ": " << line;
    }
    EXPECT_GT(extended, 0) << package << " has no extended description";
}

TEST(DebianPackages, ControlFieldsAreAsDebianWantsThem)
{
    if (test_support::on_windows)
        GTEST_SKIP() << "Windows gets an installer, not Debian packages";
    if (test_support::under_emulation())
        GTEST_SKIP() << "a cross build's packages are made and checked with lintian by ./setup package ARCH, with the "
                        "other architecture's flags";
    test_support::ScratchDirectory folder;
    ChildProcess cpack;
    cpack.start("cpack", {"--config", DOLLWICK_BINARY_DIR "/CPackConfig.cmake", "-B", folder.path().string()});
    ASSERT_TRUE(cpack.wait(600s));
    ASSERT_EQ(cpack.exit_code(), 0) << cpack.output() << cpack.errors();
    const std::string printed = output_of("dpkg", {"--print-architecture"});
    const std::string architecture = printed.substr(0, printed.find('\n'));

    // Each package's own fields; the program's dependencies include what
    // dpkg-shlibdeps finds it linked against (the C library among them).
    struct Package {
        std::string name, section;
        std::vector<std::string> depends_on;
    };
    for (const Package& package : {Package{"dollwick", "graphics", {"libqt6gui6 ", "libc6 "}},
                                   Package{"libvornakit-dev", "libdevel", {"qt6-base-dev "}}}) {
        const fs::path deb = folder.path() / (package.name + "_" DOLLWICK_VERSION "_" + architecture + ".deb");
        ASSERT_TRUE(fs::exists(deb)) << deb;
        auto fields = control_fields(output_of("dpkg-deb", {"--field", deb.string()}));
        EXPECT_EQ(fields["Package"], package.name);
        EXPECT_EQ(fields["Version"], DOLLWICK_VERSION);
        EXPECT_EQ(fields["Architecture"], architecture);
        EXPECT_EQ(fields["Section"], package.section);
        EXPECT_EQ(fields["Priority"], "optional");
        EXPECT_TRUE(fields["Maintainer"].find(" <") != std::string::npos && fields["Maintainer"].back() == '>')
            << fields["Maintainer"];
        for (const std::string& dependency : package.depends_on)
            EXPECT_NE(fields["Depends"].find(dependency), std::string::npos) << package.name << ": " << fields["Depends"];
        expect_policy_description(fields["Description"], package.name);
    }
}

}  // namespace
