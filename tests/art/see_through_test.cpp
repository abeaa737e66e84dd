// The shipped art keeps the composite opaque wherever its layers cover it:
// over every figure the traits can make, few pixels let the preview's blue
// through (see support/see_through.h), and the fast count agrees with the
// program's own compositor.
#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/character_composer.h"
#include "imaging/picture.h"
#include "support/see_through.h"

namespace {

namespace st = support::see_through;

// Runs each test from the run directory, because the art is named by paths relative to it, and
// goes back afterwards so that later tests in the process are not affected.
class SeeThrough : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = QDir::currentPath();
        // A fatal failure here skips the test body but still runs TearDown, so previous_ has to be
        // saved first.
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(DOLLWICK_RUN_DIR)));
    }
    void TearDown() override { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

TEST_F(SeeThrough, EveryFigureHasFewSeeThroughPixels)
{
    const std::vector<st::Figure> figures = st::count_every_figure();
    // Also guards the lines below: on an empty list max_element would return end(), which must not
    // be dereferenced.
    ASSERT_EQ(figures.size(), 6480u);
    const auto worst = std::max_element(figures.begin(), figures.end(),
                                        [](const st::Figure& a, const st::Figure& b) { return a.count < b.count; });
    // The worst figure may reach 20 pixels, but the median must stay within 5, so a few outliers
    // pass and a general rise does not.
    EXPECT_LE(worst->count, 20) << worst->name();
    EXPECT_LE(st::median_count(figures), 5);
}

TEST_F(SeeThrough, FastCountMatchesTheCompositor)
{
    const std::vector<st::Figure> figures = st::count_every_figure();
    // Only the trait names are given; the expected count comes from the matching entry in the full
    // list.
    const std::vector<st::Figure> cases = {
        {"brown-lcurled", "nerv", "rainbow", "gray", "brasslark"},
        {"blonde-lcurled", "happy", "none", "none", "smile"},
        {"blondspiky", "reel", "pink", "red", "smile"},
        {"bald", "worry", "gray", "blue", "none"},
        {"ewww", "sad", "green", "none", "brasslark"},
    };
    for (const st::Figure& c : cases) {
        // Matches on the five traits, so the test does not depend on the order of the list.
        const auto found = std::find_if(figures.begin(), figures.end(), [&](const st::Figure& f) {
            return f.hair == c.hair && f.face == c.face && f.shirt == c.shirt && f.shorts == c.shorts && f.logo == c.logo;
        });
        ASSERT_NE(found, figures.end()) << c.name();
        // The loop below runs over files, so layer_files must give at most six names.
        std::array<std::vector<std::uint8_t>, 6> layers;
        const auto files = st::layer_files(c);
        for (std::size_t i = 0; i < files.size(); ++i)
            layers[i] = st::alpha_of(imaging::to_rgba(imaging::load(files[i])));
        EXPECT_EQ(st::count_in_composite(dollwick::compose_character(c.traits()), layers), found->count) << c.name();
    }
}

}  // namespace
