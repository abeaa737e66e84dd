// The AppStream file as software centres read it, checked by AppStream's own
// validator. The one warning allowed is the missing homepage, which the
// package's lintian override explains.
#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/this_system.h"

namespace {

using namespace std::chrono_literals;

TEST(Metainfo, AppStreamFindsNothingButTheMissingHomepage)
{
    if (test_support::on_windows)
        GTEST_SKIP() << "AppStream is the Linux desktops' catalogue of programs, and its validator runs there";
    test_support::ChildProcess validator;
    try {
        // start throws when the program cannot be run; the handler turns that into a failure that
        // names the package to install.
        validator.start("appstreamcli", {"validate", "--no-net", "--no-color",
                                         DOLLWICK_BINARY_DIR "/packaging/example.dollwick.Dollwick.metainfo.xml"});
    } catch (const std::system_error& error) {
        FAIL() << error.what() << " (appstreamcli is in the appstream package)";
    }
    ASSERT_TRUE(validator.wait(60s)) << "appstreamcli did not finish within a minute";
    const std::string& report = validator.output();
    const std::set<std::string> allowed = {"url-homepage-missing"};
    std::istringstream lines(report);
    int complaints = 0;
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 matches only at the start of the line, so just error and warning
        // lines are judged.
        if (line.rfind("E: ", 0) != 0 && line.rfind("W: ", 0) != 0)
            continue;
        // The tag is the last word: "W: somewhere: url-homepage-missing" gives
        // "url-homepage-missing". The prefix ensures that there is a space to find.
        const std::string tag = line.substr(line.rfind(' ') + 1);
        EXPECT_TRUE(allowed.count(tag)) << line;
        ++complaints;
    }
    // A failing exit code is accepted only if the loop saw a complaint, which it has judged
    // already. A validator that fails without one, having checked nothing, does not pass.
    EXPECT_TRUE(validator.exit_code() == 0 || complaints > 0) << report;
}

}  // namespace
