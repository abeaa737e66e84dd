// Test programs run GoogleTest inside a QApplication, so widget tests can
// create windows and send real events on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

#include "tests/support/sanitizer_options.h"
#include "tests/support/scratch_directory.h"
#include "support/headless_session.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    test_support::pass_sanitizer_options_to_child_processes();
    test_support::prepare_scratch_root();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    support::HeadlessSession headless_session;
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
