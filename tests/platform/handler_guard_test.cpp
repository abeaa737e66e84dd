// The handler guard on real Qt signals: a handler hears what the signal
// carries when it takes it, runs without it when it does not, and whatever
// it throws is reported instead of reaching Qt.
#include <stdexcept>
#include <string>
#include <utility>

#include <QScrollBar>
#include <gtest/gtest.h>

#include "toolkit/handler_guard.h"

namespace {

TEST(HandlerGuard, AHandlerThatTakesTheSignalsArgumentsReceivesThem)
{
    QScrollBar scrollbar;
    std::pair<int, int> heard;
    QObject::connect(&scrollbar, &QScrollBar::rangeChanged, &scrollbar,
                     platform::guarded([&heard](int minimum, int maximum) { heard = {minimum, maximum}; }));
    scrollbar.setRange(3, 40);
    EXPECT_EQ(heard, std::make_pair(3, 40));
}

TEST(HandlerGuard, AHandlerThatTakesNothingRunsOnASignalWithArguments)
{
    QScrollBar scrollbar;
    scrollbar.setRange(0, 10);
    int runs = 0;
    QObject::connect(&scrollbar, &QScrollBar::valueChanged, &scrollbar, platform::guarded([&runs] { ++runs; }));
    scrollbar.setValue(4);
    scrollbar.setValue(7);
    EXPECT_EQ(runs, 2);
}

// The guarded handler keeps its own state from one signal to the next, so
// a handler that failed once runs again as it was left.
TEST(HandlerGuard, WhatAHandlerThrowsIsReportedAndTheNextSignalStillRunsIt)
{
    QScrollBar scrollbar;
    scrollbar.setRange(0, 10);
    std::string values;
    QObject::connect(&scrollbar, &QScrollBar::valueChanged, &scrollbar,
                     platform::guarded([&values, calls = 0](int value) mutable {
                         if (++calls == 1)
                             throw std::runtime_error("the first value failed");
                         values += std::to_string(value);
                     }));
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(scrollbar.setValue(4));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("error in event handler: the first value failed"), std::string::npos) << errors;
    scrollbar.setValue(7);
    EXPECT_EQ(values, "7");
}

}  // namespace
