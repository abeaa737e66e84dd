// Test programs run GoogleTest inside a QApplication, so widget tests can
// create windows and send real events on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

#include "tests/support/private_runtime_directory.h"
#include "tests/support/sanitizer_options.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    test_support::pass_sanitizer_options_to_child_processes();
    // Qt wants a runtime folder of the user's own; a test run under CTest or
    // in a bare container often has none, so each test program brings one.
    test_support::PrivateRuntimeDirectory runtime_directory;
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
