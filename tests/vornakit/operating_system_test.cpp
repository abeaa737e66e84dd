#include "Vornakit/vornaconsts.h"

#include <sys/utsname.h>

#include <gtest/gtest.h>

namespace {

TEST(OperatingSystem, IsTheKernelsOwnName)
{
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    EXPECT_EQ(vornaconsts::operating_system, vornaconsts::platform_name(names.sysname));
    EXPECT_EQ(vornaconsts::operating_system, "Linux");
}

TEST(OperatingSystem, OnlyDarwinIsRenamed)
{
    EXPECT_EQ(vornaconsts::platform_name("Darwin"), "MacOS");
    EXPECT_EQ(vornaconsts::platform_name("darwin"), "darwin");
    EXPECT_EQ(vornaconsts::platform_name("Darwin "), "Darwin ");
    EXPECT_EQ(vornaconsts::platform_name("Windows"), "Windows");
    EXPECT_EQ(vornaconsts::platform_name("FreeBSD"), "FreeBSD");
}

}  // namespace
