/*
 * Checks compose_character() pixel by pixel against fixture layers written to a scratch folder.
 * Each kind of fixture layer fills its own rows with a colour derived from its file name, so
 * reading one pixel tells which file ended up on top there. Tests that need other content
 * overwrite or remove files under Lib/ and compose again. The paths are relative, so the fixture
 * has to write the files and enter the folder before a test composes anything.
 */
#include "app/character_composer.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/trait_catalogue.h"
#include "imaging/picture.h"
#include "support/fixture_assets.h"
#include "tests/support/scratch_directory.h"

namespace {

using dollwick::CharacterTraits;
using dollwick::compose_character;
using dollwick::default_character_traits;
using support::band_layer;
using support::fixture_colour;
using support::save_fixture;

class Compositor : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::write_fixture_assets(scratch.path());
        scratch.enter();
    }

    // Values are stored unchecked, so a test can pass one without a layer, such as "nope", and let
    // the composer reject it.
    static CharacterTraits traits_with(std::initializer_list<std::pair<const std::string, std::string>> changes)
    {
        CharacterTraits traits = default_character_traits();
        for (const auto& [key, value] : changes)
            traits[key] = value;
        return traits;
    }

    test_support::ScratchDirectory scratch;
};

QColor pixel(const QImage& picture, int x, int y)
{
    return picture.pixelColor(x, y);
}

TEST_F(Compositor, DefaultCharacterIsBaldHappyWithoutClothes)
{
    const QImage composite = compose_character(default_character_traits());
    ASSERT_EQ(composite.size(), QSize(support::fixture_width, support::fixture_height));
    EXPECT_EQ(composite.format(), QImage::Format_RGBA8888);
    EXPECT_EQ(pixel(composite, 3, 1), fixture_colour("Lib/hair-1.png"));
    EXPECT_EQ(pixel(composite, 3, 5), fixture_colour("Lib/face-1.png"));
    // Rows 10, 12 and 15 lie in the bands of shirt, logo and shorts; body colour there shows that
    // the default's clothes are blank.
    for (int y : {10, 12, 15})
        EXPECT_EQ(pixel(composite, 3, y), fixture_colour("Lib/basebody.png")) << "row " << y;
}

// Hair is copied (alpha included) and the other layers blend with their own
// alpha m: every channel becomes round((base * (255 - m) + layer * m) / 255).
struct PixelCase {
    const char* label;
    QColor hair;      // beneath, at the pixel
    QColor face;      // blended over the hair
    bool under_body;  // the opaque body lies over the pixel
    QColor expected;
};

TEST_F(Compositor, BlendsEveryChannelWithTheLayersOwnAlpha)
{
    const QColor body = fixture_colour("Lib/basebody.png");
    // The m=128 case over opaque hair, worked out: red (10 * 127 + 200 * 128) / 255 = 105.4, so
    // 105, and alpha (255 * 127 + 128 * 128) / 255 = 191.3, so 191. Over empty hair, alpha is 128
    // * 128 / 255 = 64.3, so 64.
    const PixelCase cases[] = {
        {"face m=0 keeps the base", QColor(10, 20, 30, 255), QColor(200, 100, 50, 0), false, QColor(10, 20, 30, 255)},
        {"face m=255 replaces the base", QColor(10, 20, 30, 255), QColor(200, 100, 50, 255), false, QColor(200, 100, 50, 255)},
        {"face m=128 over opaque gives alpha 191", QColor(10, 20, 30, 255), QColor(200, 100, 50, 128), false, QColor(105, 60, 40, 191)},
        {"face m=128 over empty gives alpha 64", QColor(0, 0, 0, 0), QColor(200, 100, 50, 128), false, QColor(100, 50, 25, 64)},
        {"transparent hair stays transparent", QColor(40, 50, 60, 0), QColor(0, 0, 0, 0), false, QColor(40, 50, 60, 0)},
        {"opaque body hides hair and face", QColor(10, 20, 30, 255), QColor(200, 100, 50, 255), true, body},
    };
    QImage hair = band_layer(0, -1, Qt::transparent);
    QImage face = band_layer(0, -1, Qt::transparent);
    int x = 0;
    for (const PixelCase& c : cases) {
        // The fixture body starts at row 8, so row 9 lies under it and row 0 stays clear. Each
        // case has a column of its own, x, which the checking loop below counts through in the
        // same order.
        const int y = c.under_body ? 9 : 0;
        hair.setPixelColor(x, y, c.hair);
        face.setPixelColor(x, y, c.face);
        ++x;
    }
    save_fixture(hair, "Lib/hair-1.png");
    save_fixture(face, "Lib/face-1.png");

    const QImage composite = compose_character(default_character_traits());
    x = 0;
    for (const PixelCase& c : cases) {
        EXPECT_EQ(pixel(composite, x, c.under_body ? 9 : 0).rgba(), c.expected.rgba()) << c.label;
        ++x;
    }
    EXPECT_EQ(pixel(composite, 15, 2).rgba(), QColor(0, 0, 0, 0).rgba()) << "transparent hair leaves no black base";
}

TEST_F(Compositor, LayersOfOtherSizesAreClippedToTheBody)
{
    // The shorts reach past the 16 x 20 body on the right and below, the shirt is smaller than it.
    // Neither may change the composite's size, and the shorts' colour has to reach the last corner
    // pixel, (15, 19).
    save_fixture(band_layer(0, 39, QColor(1, 2, 3), 40, 40), "Lib/shorts-2.png");
    save_fixture(band_layer(0, 1, QColor(9, 8, 7), 4, 2), "Lib/shirt-2.png");
    const QImage composite = compose_character(traits_with({{"shirt", "red"}, {"shorts", "red"}}));
    EXPECT_EQ(composite.size(), QSize(support::fixture_width, support::fixture_height));
    EXPECT_EQ(pixel(composite, 15, 19), QColor(1, 2, 3));
}

TEST_F(Compositor, NoShirtMeansNoLogo)
{
    const QImage without_logo = compose_character(default_character_traits());
    EXPECT_EQ(compose_character(traits_with({{"shirtlogo", "smile"}})), without_logo);
    // Without a shirt even a logo value that has no layer goes unnoticed; with a shirt on, such a
    // value is an error, as the failure table below shows.
    EXPECT_EQ(compose_character(traits_with({{"shirtlogo", "no such logo"}})), without_logo);

    const QImage red_with_smile = compose_character(traits_with({{"shirt", "red"}, {"shirtlogo", "smile"}}));
    EXPECT_EQ(pixel(red_with_smile, 3, 10), fixture_colour("Lib/shirt-2.png"));
    EXPECT_EQ(pixel(red_with_smile, 3, 11), fixture_colour("Lib/logo-2.png"));
    EXPECT_EQ(pixel(red_with_smile, 3, 13), fixture_colour("Lib/shirt-2.png"));
}

TEST_F(Compositor, FileNumbersFollowTheCatalogNotTheValueOrder)
{
    // The expected numbers, hair 5, shirt 8 and shorts 7, are written out here rather than looked
    // up, so a changed mapping in the catalogue fails the test.
    const QImage composite = compose_character(traits_with({{"hair", "brown-lcurled"}, {"shirt", "gray"}, {"shorts", "gray"}}));
    EXPECT_EQ(pixel(composite, 0, 0), fixture_colour("Lib/hair-5.png"));
    EXPECT_EQ(pixel(composite, 0, 10), fixture_colour("Lib/shirt-8.png"));
    EXPECT_EQ(pixel(composite, 0, 15), fixture_colour("Lib/shorts-7.png"));
}

// What composing `traits` fails with: the kind of error and its message.
struct Failure {
    std::string kind, message;
};

Failure failure_of(const CharacterTraits& traits)
{
    try {
        // The composite is dropped; only the way out matters. The std::exception handler has to
        // stay last, for it would also catch the std::invalid_argument that the one above it
        // reports.
        compose_character(traits);
    } catch (const imaging::PictureError& error) {
        return {"picture error", error.what()};
    } catch (const std::invalid_argument& error) {
        return {"invalid argument", error.what()};
    } catch (const std::exception& error) {
        return {"other error", error.what()};
    }
    return {"no error", ""};
}

// A missing layer file is a picture error naming the file, a value without a
// layer an invalid argument naming the value. The files are decoded side by
// side, yet the error is the one that reading hair, face, logo, shirt, shorts
// and body in turn would have met first.
TEST_F(Compositor, FailsOnTheFirstMissingLayerOrValueWithoutOneInLayerOrder)
{
    // Cases with two things wrong settle the order: whichever comes first in the reading order
    // must be the one reported. One case is easy to miss: without a shirt the logo's file is still
    // read, so removing Lib/logo-2.png fails although the logo would not show.
    const struct {
        const char* label;
        std::vector<const char*> removed;
        CharacterTraits traits;
        const char* kind;
        const char* expected;  // in the message
    } cases[] = {
        {"a missing layer", {"Lib/face-2.png"}, traits_with({{"face", "sad"}}), "picture error", "Lib/face-2.png"},
        {"a value of another case", {}, traits_with({{"hair", "Bald"}}), "invalid argument", "hair \"Bald\""},
        {"a logo without a layer on a shirt", {}, traits_with({{"shirt", "red"}, {"shirtlogo", "nope"}}), "invalid argument", "shirtlogo \"nope\""},
        {"face before shirt", {"Lib/shirt-2.png", "Lib/face-2.png"}, traits_with({{"face", "sad"}, {"shirt", "red"}}), "picture error", "Lib/face-2.png"},
        {"a file before a value without one", {"Lib/hair-5.png"}, traits_with({{"hair", "brown-lcurled"}, {"face", "nope"}}), "picture error", "Lib/hair-5.png"},
        {"a value without one before a file", {"Lib/shirt-2.png"}, traits_with({{"face", "nope"}, {"shirt", "red"}}), "invalid argument", "face \"nope\""},
        {"logo before shirt", {"Lib/shirt-2.png", "Lib/logo-1.png"}, traits_with({{"shirt", "red"}, {"shirtlogo", "brasslark"}}), "picture error", "Lib/logo-1.png"},
        {"the logo's own file without a shirt", {"Lib/logo-2.png"}, traits_with({{"shirtlogo", "smile"}}), "picture error", "Lib/logo-2.png"},
        {"shorts before the body", {"Lib/basebody.png", "Lib/shorts-3.png"}, traits_with({{"shorts", "orange"}}), "picture error", "Lib/shorts-3.png"},
        {"the body last", {"Lib/basebody.png"}, default_character_traits(), "picture error", "Lib/basebody.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Brings back the files that the case before removed.
        support::write_fixture_assets(scratch.path());
        for (const char* file : c.removed)
            std::filesystem::remove(file);
        const Failure failure = failure_of(c.traits);
        EXPECT_EQ(failure.kind, c.kind) << failure.message;
        EXPECT_NE(failure.message.find(c.expected), std::string::npos) << failure.message;
    }
}

// Layers are read afresh for every composition.
TEST_F(Compositor, AReplacedLayerFileShowsInTheNextComposition)
{
    // This first composition gives any cached layer a chance to linger, which the check after the
    // replacement would then reveal.
    EXPECT_EQ(pixel(compose_character(default_character_traits()), 3, 1), fixture_colour("Lib/hair-1.png"));
    save_fixture(band_layer(0, 3, QColor(7, 77, 177)), "Lib/hair-1.png");
    EXPECT_EQ(pixel(compose_character(default_character_traits()), 3, 1), QColor(7, 77, 177));
}

}  // namespace
