// The AppStream file as software centres read it, checked by AppStream's own
// validator. The one warning allowed is the missing homepage, which the
// package's lintian override explains.
#include <set>
#include <sstream>
#include <string>

#include <QProcess>
#include <gtest/gtest.h>

namespace {

TEST(Metainfo, AppStreamFindsNothingButTheMissingHomepage)
{
    QProcess validator;
    validator.start("appstreamcli", {"validate", "--no-net", "--no-color",
                                     DOLLWICK_BINARY_DIR "/packaging/example.dollwick.Dollwick.metainfo.xml"});
    ASSERT_TRUE(validator.waitForFinished(60000)) << "appstreamcli (the appstream package) is needed";
    const std::string report = validator.readAllStandardOutput().toStdString();
    const std::set<std::string> allowed = {"url-homepage-missing"};
    std::istringstream lines(report);
    int complaints = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("E: ", 0) != 0 && line.rfind("W: ", 0) != 0)
            continue;
        const std::string tag = line.substr(line.rfind(' ') + 1);
        EXPECT_TRUE(allowed.count(tag)) << line;
        ++complaints;
    }
    EXPECT_TRUE(validator.exitCode() == 0 || complaints > 0) << report;
}

}  // namespace
