/*
 * Checks how the program picks, prepares and enters the folder it runs in. The choice is tested as
 * a table from made-up facts to an expected folder, while preparing and entering work on real
 * files in scratch directories. The last test holds a folder's lock and tries to take it again, in
 * the same folder and in another.
 */
#include "app/working_folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using dollwick::WorkingFolder;
using dollwick::WorkingFolderFacts;

struct FolderCase {
    const char* what;
    bool installed;
    bool pictures_beside;
    // An empty string stands for having no user data folder.
    const char* user_data_folder;
    // An empty path is the expected answer for a program that is neither installed nor has
    // pictures beside it.
    const char* expected_folder;
    bool copy_pictures;
};

class ChooseWorkingFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ChooseWorkingFolder, GivesTheFolderForTheFacts)
{
    const FolderCase& row = GetParam();
    // The facts go in by position with two bools side by side, so swapping those two fields would
    // still compile; the rows where they differ would show it.
    const WorkingFolder chosen = dollwick::choose_working_folder(
        {"/programs/Dollwick", row.installed, row.pictures_beside, row.user_data_folder});
    EXPECT_EQ(chosen.folder, fs::path(row.expected_folder)) << row.what;
    EXPECT_EQ(chosen.copy_pictures, row.copy_pictures) << row.what;
}

INSTANTIATE_TEST_SUITE_P(Table, ChooseWorkingFolder, ::testing::Values(
    //     what                              installed beside user data   folder                copy
    FolderCase{"installed: the user's own",      true,     true,  "/users/a", "/users/a/Dollwick", true},
    FolderCase{"installed, whatever is beside",  true,     false, "/users/a", "/users/a/Dollwick", true},
    FolderCase{"portable: its own folder",       false,    true,  "/users/a", "/programs/Dollwick", false},
    FolderCase{"portable without user data",     false,    true,  "",         "/programs/Dollwick", false},
    FolderCase{"build tree or launcher: stays",  false,    false, "/users/a", "",                  false}));

TEST(ChooseWorkingFolder, RefusesAnInstalledProgramWithoutUserData)
{
    // These are the facts of the table's first row without the user data folder: there is no
    // falling back to the program's own folder.
    EXPECT_THROW(dollwick::choose_working_folder({"/programs/Dollwick", true, true, ""}), std::runtime_error);
}

// A file that cannot be opened reads as an empty string, so a missing file fails the comparison
// with its expected text instead of throwing. Binary mode keeps line ends as they are on disk.
std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PrepareWorkingFolder, CopiesThePicturesOverAnOlderCopyAndMakesTemp)
{
    test_support::ScratchDirectory scratch;
    scratch.write_file("program/Lib/hair.png", "new hair");
    scratch.write_file("program/Vornakit/thumb.png", "thumb");
    scratch.write_file("program/icon.png", "icon");
    // This has the same relative path as the program's new picture, so a copy that skipped
    // existing files would leave "old hair" here and fail below.
    scratch.write_file("user/Dollwick/Lib/hair.png", "old hair");
    const fs::path user = scratch.path() / "user" / "Dollwick";

    dollwick::prepare_working_folder({user, true}, scratch.path() / "program");

    EXPECT_EQ(contents(user / "Lib" / "hair.png"), "new hair");
    EXPECT_EQ(contents(user / "Vornakit" / "thumb.png"), "thumb");
    EXPECT_EQ(contents(user / "icon.png"), "icon");
    // Nothing above wrote a Temp folder, so the call itself must have made it.
    EXPECT_TRUE(fs::is_directory(user / "Temp"));
}

TEST(PrepareWorkingFolder, LeavesThePortableFolderItsOwnPictures)
{
    test_support::ScratchDirectory scratch;
    scratch.write_file("Lib/hair.png", "hair");

    // Source and target are the same folder here, so the pictures need no copying; Temp is still
    // expected although the copy flag is false.
    dollwick::prepare_working_folder({scratch.path(), false}, scratch.path());

    EXPECT_EQ(contents(scratch.path() / "Lib" / "hair.png"), "hair");
    EXPECT_TRUE(fs::is_directory(scratch.path() / "Temp"));
}

TEST(EnterWorkingFolder, EntersTheUsersFolderOfAnInstalledProgram)
{
    test_support::ScratchDirectory scratch;
    scratch.enter();  // gives the previous working directory back at the end
    scratch.write_file("program/Lib/hair.png", "hair");
    // With this marker in the program's folder, the user's folder is expected instead of the
    // program's own.
    scratch.write_file(std::string("program/") + dollwick::installed_marker);

    dollwick::enter_working_folder(scratch.path() / "program", scratch.path() / "user");

    // Compares the directories themselves and not their spelling, so a symbolic link in the
    // scratch path does not matter.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), scratch.path() / "user" / "Dollwick"));
    // The relative path is read through the new current directory, which shows that the pictures
    // are found from where the program now stands.
    EXPECT_EQ(contents("Lib/hair.png"), "hair");
}

}  // namespace

namespace {

// One lock per folder: a second is refused while the first is held, and
// named with its folder; another folder has a lock of its own.
TEST(WorkingFolderLock, IsHeldOncePerFolder)
{
    test_support::ScratchDirectory first;
    test_support::ScratchDirectory second;
    {
        const dollwick::WorkingFolderLock held(first.path());
        try {
            dollwick::WorkingFolderLock again(first.path());
            ADD_FAILURE() << "a second lock in the same folder was taken";
        } catch (const dollwick::AlreadyRunning& error) {
            EXPECT_NE(std::string(error.what()).find(fs::path(first.path()).make_preferred().string()), std::string::npos)
                << error.what();
        }
        // This temporary lock is taken while the first is still held and is released at the end of
        // the statement.
        EXPECT_NO_THROW(dollwick::WorkingFolderLock{second.path()});
    }
    EXPECT_NO_THROW(dollwick::WorkingFolderLock{first.path()}) << "the lock outlived its holder";
}

}  // namespace
