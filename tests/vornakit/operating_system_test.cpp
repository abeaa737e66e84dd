/*
 * Checks the library's operating_system constant against the expected platform name and, outside
 * Windows, against what uname reports, passed through platform_name. The last test pins down that
 * mapping by itself, on names of other systems too.
 */
#include "Vornakit/vornaconsts.h"
#include "tests/support/this_system.h"

#ifndef _WIN32
#include <sys/utsname.h>
#endif

#include <gtest/gtest.h>

namespace {

TEST(OperatingSystem, IsThisSystemsName)
{
    EXPECT_EQ(vornaconsts::operating_system, test_support::this_platform);
}

#ifndef _WIN32
TEST(OperatingSystem, IsTheKernelsOwnName)
{
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    EXPECT_EQ(vornaconsts::operating_system, vornaconsts::platform_name(names.sysname));
}
#endif

TEST(OperatingSystem, OnlyDarwinIsRenamed)
{
    EXPECT_EQ(vornaconsts::platform_name("Darwin"), "MacOS");
    EXPECT_EQ(vornaconsts::platform_name("darwin"), "darwin");
    // The trailing space shows that the whole name must match, not just its beginning.
    EXPECT_EQ(vornaconsts::platform_name("Darwin "), "Darwin ");
    EXPECT_EQ(vornaconsts::platform_name("Windows"), "Windows");
    EXPECT_EQ(vornaconsts::platform_name("FreeBSD"), "FreeBSD");
}

}  // namespace
