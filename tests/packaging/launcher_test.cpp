// The installed `dollwick` command: installed into a fresh prefix, started
// from "/" for users whose home folders have spaces in their names.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

QString q(const fs::path& path) { return QString::fromStdString(path.string()); }

class Launcher : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        prefix_ = new test_support::ScratchDirectory;
        QProcess install;
        install.start("cmake", {"--install", DOLLWICK_BINARY_DIR, "--prefix", q(prefix_->path()),
                                "--component", "program"});
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    }
    static void TearDownTestSuite() { delete prefix_; }

    fs::path home(const std::string& user) const { return homes.path() / (user + " home"); }
    static fs::path installed(const std::string& relative) { return prefix_->path() / relative; }

    // Starts the command for `user`.
    void launch(QProcess& process, const std::string& user, const QString& state_home = {}) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", q(home(user)));
        environment.remove("XDG_STATE_HOME");
        if (!state_home.isEmpty())
            environment.insert("XDG_STATE_HOME", state_home);
        fs::create_directories(home(user));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory("/");
        process.start(q(installed("bin/dollwick")), {});
    }

    // Starts the command for `user` and waits until its window is built.
    void start(QProcess& process, const std::string& user, const QString& state_home = {}) const
    {
        launch(process, user, state_home);
        ASSERT_TRUE(process.waitForStarted(30000));
        // The scroll strips print the platform name while the window is built.
        QByteArray started;
        while (started.count('\n') < 4 && process.waitForReadyRead(30000))
            started += process.readAllStandardOutput();
        ASSERT_EQ(started.count('\n'), 4) << user << ": " << process.readAllStandardError().toStdString();
    }

    static void close(QProcess& process)
    {
        ASSERT_EQ(kill(static_cast<pid_t>(process.processId()), SIGTERM), 0);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

    test_support::ScratchDirectory homes;
    static test_support::ScratchDirectory* prefix_;
};

test_support::ScratchDirectory* Launcher::prefix_ = nullptr;

TEST_F(Launcher, PreparesTheUsersStateFolderAndStartsThere)
{
    QProcess dollwick;
    start(dollwick, "ann");
    const fs::path folder = home("ann") / ".local/state/dollwick";
    EXPECT_TRUE(fs::is_regular_file(folder / "Temp/icon.ico"));
    EXPECT_EQ(fs::read_symlink(folder / "Lib"), installed("share/dollwick/Lib"));
    EXPECT_EQ(fs::read_symlink(folder / "icon.png"), installed("share/dollwick/icon.png"));
    close(dollwick);
    EXPECT_TRUE(fs::is_empty(folder / "Temp"));
}

TEST_F(Launcher, FollowsXdgStateHome)
{
    const fs::path state = homes.path() / "my state";
    QProcess dollwick;
    start(dollwick, "ann", q(state));
    EXPECT_TRUE(fs::is_regular_file(state / "dollwick/Temp/icon.ico"));
    close(dollwick);
}

TEST_F(Launcher, RefusesASecondStartAndLeavesTheFirstOnesFilesAlone)
{
    QProcess first;
    start(first, "ann");
    const fs::path icon = home("ann") / ".local/state/dollwick/Temp/icon.ico";

    QProcess second;
    second.setProcessEnvironment(first.processEnvironment());
    second.start(q(installed("bin/dollwick")), {});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardError().contains("already running"));
    EXPECT_TRUE(fs::exists(icon));
    close(first);
}

TEST_F(Launcher, ARealFileOrFolderWhereALinkBelongsStopsTheStartAndStays)
{
    for (const char* name : {"Lib", "icon.png"}) {
        const fs::path folder = home(name) / ".local/state/dollwick";
        const fs::path kept = std::string(name) == "Lib" ? folder / "Lib/mine.png" : folder / "icon.png";
        fs::create_directories(kept.parent_path());
        { std::ofstream(kept) << "the user's own"; }
        QProcess dollwick;
        launch(dollwick, name);
        ASSERT_TRUE(dollwick.waitForFinished(30000)) << name;
        EXPECT_EQ(dollwick.exitCode(), 1) << name;
        const std::string errors = dollwick.readAllStandardError().toStdString();
        EXPECT_NE(errors.find((folder / name).string() + " is in the way"), std::string::npos) << errors;
        EXPECT_TRUE(fs::is_regular_file(kept)) << name;
        EXPECT_FALSE(fs::is_symlink(folder / name)) << name;
        EXPECT_FALSE(fs::exists(folder / "Lib/Lib")) << name;
    }
}

TEST_F(Launcher, TwoUsersRunSideBySide)
{
    QProcess ann;
    QProcess bob;
    start(ann, "ann");
    start(bob, "bob");
    close(ann);
    close(bob);
}

}  // namespace
