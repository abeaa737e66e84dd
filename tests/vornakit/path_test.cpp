/*
 * Tests how vornaconsts::Path empties a folder and keeps its raw text. The parameterised test
 * builds a folder from a Case, predicts from the folder's own listing what will be printed and
 * what will be left, then runs remove_all_children and compares. The prediction must come before
 * the call, because the listing order is known only from the untouched folder. The remaining tests
 * cover a missing folder and the stored path.
 */
#include "Vornakit/vornaconsts.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/scratch_directory.h"
#include "tests/support/this_system.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// What a folder holds before the clean-up: files, sub-folders (with a file
// inside) and symbolic links to a file outside the folder.
struct Case {
    // Also becomes the test's name, once the characters that gtest does not allow are replaced.
    std::string label;
    std::string raw;  // the Path as given, relative to the scratch directory
    Names files;
    Names folders;
    Names links;
    // Passed on as it is, so that no list and an empty list are both tried; neither spares
    // anything.
    std::optional<Names> spared;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.label; }

// Names come in the order the file system gives them, which is unspecified, so nothing here may
// assume they are sorted.
Names listing(const fs::path& folder)
{
    Names names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// The newline that ends the text adds no empty last line, and an empty text gives no lines at all.
Names split_lines(const std::string& text)
{
    Names lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class RemoveAllChildren : public ::testing::TestWithParam<Case> {
protected:
    test_support::ScratchDirectory scratch;
};

// Works out by hand what must happen: names in listing order are written and
// deleted one by one until the first sub-folder, whose name is written and
// whose deletion fails.
TEST_P(RemoveAllChildren, DeletesFilesInListingOrderAndStopsAtAFolder)
{
    const Case& c = GetParam();
    if (test_support::on_windows && !c.links.empty())
        GTEST_SKIP() << "making a symbolic link on Windows takes a privilege that a user's programs lack, and Wine makes none";
    scratch.enter();
    fs::create_directory("Temp");
    scratch.write_file("outside.txt", "kept");
    for (const auto& name : c.files)
        scratch.write_file("Temp/" + name, name);
    // The inner file makes the sub-folder non-empty, so a plain remove cannot delete it.
    for (const auto& name : c.folders)
        scratch.write_file("Temp/" + name + "/inner.txt", "inner");
    for (const auto& name : c.links)
        fs::create_symlink(scratch.path() / "outside.txt", "Temp/" + name);

    const Names spared = c.spared.value_or(Names{});
    Names expected_output;
    std::set<std::string> expected_left;
    bool failed = false;
    // With the listing a, sub, b and nothing spared, the expected output is a and sub, and what is
    // left is sub and b.
    for (const auto& name : listing("Temp")) {
        const bool is_spared = std::count(spared.begin(), spared.end(), name) > 0;
        // A spared name is neither printed nor deleted, and after the failure the same holds for
        // whatever follows it.
        if (failed || is_spared) {
            expected_left.insert(name);
            continue;
        }
        // The name is added before the folder check because it is printed even when its deletion
        // then fails.
        expected_output.push_back(name);
        if (std::count(c.folders.begin(), c.folders.end(), name)) {
            failed = true;
            expected_left.insert(name);
        }
    }

    vornaconsts::Path path(c.raw);
    // Capturing starts just before the call and ends after the catch, so names printed before a
    // failure are still compared.
    testing::internal::CaptureStdout();
    bool threw = false;
    try {
        path.remove_all_children(c.spared);
    } catch (const fs::filesystem_error& error) {
        threw = true;
        EXPECT_NE(std::string(error.what()).find("Temp"), std::string::npos) << error.what();
    }
    const std::string output = testing::internal::GetCapturedStdout();

    // An exception is expected exactly when an unspared sub-folder was met.
    EXPECT_EQ(threw, failed);
    EXPECT_EQ(split_lines(output), expected_output);
    const Names left = listing("Temp");
    // What is left is compared as a set, since its order does not matter; the order of deletion is
    // already checked through the output.
    EXPECT_EQ(std::set<std::string>(left.begin(), left.end()), expected_left);
    for (const auto& name : c.folders)
        EXPECT_TRUE(fs::exists("Temp/" + name + "/inner.txt")) << "inside " << name << " was touched";
    EXPECT_TRUE(fs::exists("outside.txt")) << "a link's target was deleted";
}

// The case-difference row expects icon.ico to go although Icon.ico is spared, as names are
// compared exactly. The row without a trailing separator must behave like those with one.
INSTANTIATE_TEST_SUITE_P(Folders, RemoveAllChildren, ::testing::Values(
    Case{"empty folder", "Temp/", {}, {}, {}, std::nullopt},
    Case{"three files, b spared", "Temp/", {"a", "b", "c"}, {}, {}, Names{"b"}},
    Case{"empty list spares nothing", "Temp/", {"a", "b"}, {}, {}, Names{}},
    Case{"spare name differs in case", "Temp/", {"character.png", "icon.ico"}, {}, {}, Names{"Icon.ico"}},
    Case{"sub-folder among files", "Temp/", {"a", "b", "c", "d", "e"}, {"sub"}, {}, std::nullopt},
    Case{"no trailing separator", "Temp", {"character.png", "icon.ico"}, {}, {}, std::nullopt},
    Case{"symbolic link goes, target stays", "Temp/", {"a"}, {}, {"link"}, std::nullopt}),
    [](const auto& info) {
        // gtest takes only letters, digits and underscores in these names and needs them to be
        // unique, so two labels must not differ in punctuation alone.
        std::string name = info.param.label;
        std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

// Temp is not created here, so the listing itself has to fail, before there is a name to print.
TEST(RemoveAllChildrenErrors, MissingFolderFailsBeforeAnyOutput)
{
    test_support::ScratchDirectory scratch;
    scratch.enter();
    testing::internal::CaptureStdout();
    EXPECT_THROW(vornaconsts::Path("Temp/").remove_all_children(), fs::filesystem_error);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(PathValue, KeepsTheRawPathUnchanged)
{
    const vornaconsts::Path path("Temp/");
    EXPECT_EQ(path.rawpath(), "Temp/");
    EXPECT_EQ(path.raw, "Temp/");
    // Normalising this path would turn it into a/b, so it shows that the text is stored as given.
    EXPECT_EQ(vornaconsts::Path("./a//b").rawpath(), "./a//b");
}

}  // namespace
