// The catalogue holds together: a thumbnail number stands for one picture
// wherever it is given, and every value the picker offers has a text and a
// thumbnail to show.
#include "app/trait_catalogue.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using dollwick::PickerPlace;
using dollwick::Thumbnail;

// Collects the fixed buttons' thumbnails first, then those of the rows. A row with number 0 has no
// thumbnail and is left out; repeats stay in, because the uniqueness test compares them with each
// other.
std::vector<Thumbnail> every_thumbnail_given()
{
    std::vector<Thumbnail> given;
    for (const dollwick::PickerButton& button :
         {dollwick::clothes_none_button, dollwick::shirt_menu_button, dollwick::shorts_menu_button})
        given.push_back(button.thumbnail);
    for (const dollwick::TraitRow& row : dollwick::trait_rows())
        if (row.thumbnail.number != 0)
            given.push_back(row.thumbnail);
    return given;
}

TEST(TraitCatalogue, EachThumbnailNumberIsOnePictureAndTheNumbersRunWithoutGaps)
{
    std::map<int, Thumbnail> by_number;
    std::map<std::string, int> number_of_name;
    for (const Thumbnail& thumbnail : every_thumbnail_given()) {
        // try_emplace leaves an existing entry alone, so `first` is the earliest thumbnail given
        // with this number and each later one is held against it. The earliest is compared with
        // itself and passes.
        const auto [first, added] = by_number.try_emplace(thumbnail.number, thumbnail);
        EXPECT_EQ(std::string(first->second.name), thumbnail.name) << "#" << thumbnail.number;
        EXPECT_EQ(std::string(first->second.file), thumbnail.file) << "#" << thumbnail.number;
        EXPECT_EQ(first->second.size, thumbnail.size) << "#" << thumbnail.number;
        // The reverse check: a picture name met again with another number leaves its first number
        // in the map and fails here.
        const auto [named, new_name] = number_of_name.try_emplace(thumbnail.name, thumbnail.number);
        EXPECT_EQ(named->second, thumbnail.number) << thumbnail.name << " held under two numbers";
    }
    // std::map runs in ascending order of number, so counting along finds a gap: numbers 1, 2, 4
    // fail at 4, where 3 is expected.
    int expected = 1;
    for (const auto& [number, thumbnail] : by_number)
        EXPECT_EQ(number, expected++) << thumbnail.name;

    // Load order has to match the numbers, so index 0 holds number 1.
    const std::vector<Thumbnail> loaded = dollwick::thumbnails_in_load_order();
    ASSERT_EQ(loaded.size(), by_number.size());
    for (std::size_t i = 0; i < loaded.size(); ++i)
        EXPECT_EQ(loaded[i].number, int(i) + 1);
}

TEST(TraitCatalogue, EveryOfferedValueHasATextAndAThumbnailAndALayer)
{
    for (const dollwick::TraitRow& row : dollwick::trait_rows()) {
        EXPECT_TRUE(row.layer_file) << row.key << " " << row.value;
        if (row.place == PickerPlace::not_offered)
            continue;
        EXPECT_TRUE(row.text) << row.key << " " << row.value;
        EXPECT_NE(row.thumbnail.number, 0) << row.key << " " << row.value;
        // Checked both ways: a menu row needs the menu size, and a row outside the menus must not
        // have it.
        const bool in_a_menu = row.place == PickerPlace::shirt_menu || row.place == PickerPlace::shorts_menu;
        EXPECT_EQ(row.thumbnail.size == dollwick::ThumbnailSize::menu_entry, in_a_menu) << row.key << " " << row.value;
    }
}

}  // namespace
