// The right-hand pane: four sections of thumbnail buttons (hair, face,
// clothes, shirt logo) and the shirt and shorts colour menus. Every choice
// makes one fixed change of the character; the picker keeps no state.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "app/thumbnails.h"
#include "app/trait_catalogue.h"

class QMouseEvent;
class QToolButton;
class QWidget;

namespace platform {
class PictureMenu;
}
namespace vornawidgets {
class Scrollbarframe;
class VerticalScrollbarframe;
}  // namespace vornawidgets

namespace dollwick {

class TraitPicker {
public:
    struct Actions {
        std::function<void(const std::string& key, const std::string& value)> change_chartraits;
        std::function<void()> clear_shortsandshirts;
    };

    explicit TraitPicker(Actions actions);

    // Sets at most `helpers` threads of the pool to decoding the thumbnails,
    // which load_thumbnails takes, while the editor builds its window.
    void begin_loading_thumbnails(std::size_t helpers);

    // The start-up steps, in the order the editor runs them.
    vornawidgets::VerticalScrollbarframe* create_pane(QWidget* root);
    void load_thumbnails();
    void build_sections();
    void bind_colour_buttons();

    // The colour buttons' handlers, bound to presses of the left and the
    // right mouse button: each posts its menu with the top-left corner on
    // the pointer's screen position that `event` carries.
    void menu_solid(const QMouseEvent& event) const;
    void menu_solidshort(const QMouseEvent& event) const;

    vornawidgets::VerticalScrollbarframe& pane() const { return *right_; }
    vornawidgets::Scrollbarframe& hair_strip() const { return *hare_hair_; }
    vornawidgets::Scrollbarframe& face_strip() const { return *poker_face_; }
    vornawidgets::Scrollbarframe& clothes_strip() const { return *shirts_; }
    vornawidgets::Scrollbarframe& shirt_logo_strip() const { return *shirt_logos_; }
    platform::PictureMenu& shirt_menu() const { return *solidclr_shirt_menu_; }
    platform::PictureMenu& shorts_menu() const { return *solidclr_short_menu_; }
    QToolButton& shirt_colour_button() const { return *solid_; }
    QToolButton& shorts_colour_button() const { return *shorts_; }

private:
    vornawidgets::Scrollbarframe* build_section(const char* title);
    QToolButton* add_button(vornawidgets::Scrollbarframe* strip, const char* text, const Thumbnail& thumbnail);
    QToolButton* add_colour_button(const PickerButton& button, const char* description, platform::PictureMenu& menu);
    void describe_none_by_section(vornawidgets::Scrollbarframe* strip, const char* title);
    // A button for every value that the catalogue offers in `place`.
    void add_choices(vornawidgets::Scrollbarframe* strip, PickerPlace place);
    // A menu of the colours that the catalogue offers in `place`, named for
    // screen readers after the button that opens it.
    platform::PictureMenu* build_colour_menu(PickerPlace place, const char* name);
    void build_hair_section();
    void build_face_section();
    void build_clothes_section();
    void build_shirt_logo_section();

    Actions actions_;
    Thumbnails thumbnails_;
    QWidget* root_ = nullptr;
    vornawidgets::VerticalScrollbarframe* right_ = nullptr;
    vornawidgets::Scrollbarframe* hare_hair_ = nullptr;
    vornawidgets::Scrollbarframe* poker_face_ = nullptr;
    vornawidgets::Scrollbarframe* shirts_ = nullptr;
    vornawidgets::Scrollbarframe* shirt_logos_ = nullptr;
    QToolButton* solid_ = nullptr;
    QToolButton* shorts_ = nullptr;
    platform::PictureMenu* solidclr_shirt_menu_ = nullptr;
    platform::PictureMenu* solidclr_short_menu_ = nullptr;
};

}  // namespace dollwick
