// The tests of a browser build run under node.js, where there is no page for
// Qt's platform to draw into: the programs that run there make no window and
// need no more than a QCoreApplication around them.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "tests/support/scratch_directory.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    test_support::prepare_scratch_root();
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
