// The editor started on the fixture pictures in a scratch folder, its
// window shown, counting the compositions made after start-up.
#pragma once

#include <memory>
#include <string>

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "app/editor.h"
#include "support/fixture_assets.h"
#include "tests/support/scratch_directory.h"

namespace test_support {

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::write_fixture_assets(scratch.path());
        scratch.enter();
        start_editor();
    }

    // A new editor in place of the one before, as a new start would make it.
    void start_editor()
    {
        editor.reset();
        compositions = 0;
        testing::internal::CaptureStdout();
        editor = std::make_unique<dollwick::Editor>();
        startup_output = testing::internal::GetCapturedStdout();
        editor->window().move(0, 0);
        editor->window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor->window()));
        QApplication::processEvents();
        editor->on_composed([this](const QImage&) { ++compositions; });
    }

    const dollwick::TraitPicker& picker() const { return editor->picker(); }

    ScratchDirectory scratch;
    std::unique_ptr<dollwick::Editor> editor;
    std::string startup_output;
    int compositions = 0;
};

}  // namespace test_support
