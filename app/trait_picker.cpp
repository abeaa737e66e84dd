#include "app/trait_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "Vornakit/vornawidgets.h"
#include "toolkit/accessible_role.h"
#include "toolkit/handler_guard.h"
#include "toolkit/mouse_press_binding.h"
#include "toolkit/picture_button.h"
#include "toolkit/picture_menu.h"

namespace dollwick {
namespace {

constexpr int side_margin = 5;

// The box layout that a section pane or a strip's row was given when built.
QBoxLayout& box_layout_of(QWidget* widget)
{
    return *static_cast<QBoxLayout*>(widget->layout());
}

}  // namespace

TraitPicker::TraitPicker(Actions actions) : actions_(std::move(actions)) {}

vornawidgets::VerticalScrollbarframe* TraitPicker::create_pane(QWidget* root)
{
    root_ = root;
    right_ = new vornawidgets::VerticalScrollbarframe(root);
    auto* sections = new QVBoxLayout(right_->child);
    sections->setContentsMargins(side_margin, 0, side_margin, 0);
    sections->setSpacing(0);
    sections->addStretch(1);
    return right_;
}

void TraitPicker::begin_loading_thumbnails(std::size_t helpers)
{
    thumbnails_.begin_loading(helpers);
}

void TraitPicker::load_thumbnails()
{
    thumbnails_.load();
}

// Hair and face first, then both colour menus, then clothes and logo, the
// order the sections' buttons and the menus' entries were built in.
void TraitPicker::build_sections()
{
    build_hair_section();
    build_face_section();
    solidclr_shirt_menu_ = build_colour_menu(PickerPlace::shirt_menu, shirt_menu_button.text);
    solidclr_short_menu_ = build_colour_menu(PickerPlace::shorts_menu, shorts_menu_button.text);
    build_clothes_section();
    build_shirt_logo_section();
}

// A press of the left or the right mouse button opens the menu at the
// pointer; the colour buttons do nothing else, from the keyboard neither.
void TraitPicker::bind_colour_buttons()
{
    platform::bind_mouse_press(solid_, {Qt::LeftButton, Qt::RightButton},
                               [this](const QMouseEvent& event) { menu_solid(event); });
    platform::bind_mouse_press(shorts_, {Qt::LeftButton, Qt::RightButton},
                               [this](const QMouseEvent& event) { menu_solidshort(event); });
}

void TraitPicker::menu_solid(const QMouseEvent& event) const
{
    solidclr_shirt_menu_->popup(event.globalPosition().toPoint());
}

void TraitPicker::menu_solidshort(const QMouseEvent& event) const
{
    solidclr_short_menu_->popup(event.globalPosition().toPoint());
}

void TraitPicker::build_hair_section()
{
    hare_hair_ = build_section(hair_title);
    add_choices(hare_hair_, PickerPlace::hair_section);
    describe_none_by_section(hare_hair_, hair_title);
}

void TraitPicker::build_face_section()
{
    poker_face_ = build_section(face_title);
    add_choices(poker_face_, PickerPlace::face_section);
}

// The whole-shirt choices stand between the two colour buttons.
void TraitPicker::build_clothes_section()
{
    shirts_ = build_section(clothes_title);
    QToolButton* none = add_button(shirts_, clothes_none_button.text, clothes_none_button.thumbnail);
    QObject::connect(none, &QToolButton::clicked, none, platform::guarded([this] { actions_.clear_shortsandshirts(); }));
    describe_none_by_section(shirts_, clothes_title);
    solid_ = add_colour_button(shirt_menu_button, "Opens a menu of shirt colors when pressed with the mouse",
                               *solidclr_shirt_menu_);
    add_choices(shirts_, PickerPlace::clothes_section);
    shorts_ = add_colour_button(shorts_menu_button, "Opens a menu of shorts colors when pressed with the mouse",
                                *solidclr_short_menu_);
}

void TraitPicker::build_shirt_logo_section()
{
    shirt_logos_ = build_section(shirt_logo_title);
    add_choices(shirt_logos_, PickerPlace::shirt_logo_section);
    describe_none_by_section(shirt_logos_, shirt_logo_title);
}

// A caption and a strip, stacked under the sections before them; the space
// below the last strip stays empty.
vornawidgets::Scrollbarframe* TraitPicker::build_section(const char* title)
{
    QBoxLayout& sections = box_layout_of(right_->child);
    auto* caption = new QLabel(QString(title) + ": ", right_->child);
    sections.insertWidget(sections.count() - 1, caption);
    auto* strip = new vornawidgets::Scrollbarframe(right_->child);
    sections.insertWidget(sections.count() - 1, strip);
    auto* row = new QHBoxLayout(strip->child);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSizeConstraint(QLayout::SetFixedSize);
    return strip;
}

QToolButton* TraitPicker::add_button(vornawidgets::Scrollbarframe* strip, const char* text, const Thumbnail& thumbnail)
{
    QToolButton* button = platform::picture_button(text, thumbnails_[thumbnail.name], strip->child);
    box_layout_of(strip->child).addWidget(button);
    return button;
}

// The colour buttons open their menus on a mouse press only, so nothing about
// them shows it; to screen readers they are buttons that open a popup, and
// their descriptions say in words how (a screen reader can send the press).
// Qt 6.8's AT-SPI bridge serves such a button in AT-SPI's own role for a
// button that opens a menu; Qt 6.4's has no such role and says push button,
// and there the description alone tells of the menu. The menu is the
// button's child to them.
QToolButton* TraitPicker::add_colour_button(const PickerButton& button, const char* description,
                                            platform::PictureMenu& menu)
{
    QToolButton* colour_button = add_button(shirts_, button.text, button.thumbnail);
    platform::set_accessible_role(*colour_button, QAccessible::ButtonMenu);
    platform::set_accessible_popup(*colour_button, menu);
    colour_button->setAccessibleDescription(description);
    return colour_button;
}

// Hair, clothes and logo each have a "None": its visible text stays, and
// screen readers tell the three apart by their sections.
void TraitPicker::describe_none_by_section(vornawidgets::Scrollbarframe* strip, const char* title)
{
    for (QToolButton* button : strip->child->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (button->text() == none_text)
            button->setAccessibleDescription(title);
}

void TraitPicker::add_choices(vornawidgets::Scrollbarframe* strip, PickerPlace place)
{
    for (const TraitRow& row : rows_offered_in(place)) {
        QToolButton* button = add_button(strip, row.text, row.thumbnail);
        const std::string key = row.key;
        const std::string value = row.value;
        QObject::connect(button, &QToolButton::clicked, button,
                         platform::guarded([this, key, value] { actions_.change_chartraits(key, value); }));
    }
}

platform::PictureMenu* TraitPicker::build_colour_menu(PickerPlace place, const char* name)
{
    auto* menu = new platform::PictureMenu(root_);
    menu->setAccessibleName(name);
    for (const TraitRow& row : rows_offered_in(place)) {
        const std::string key = row.key;
        const std::string value = row.value;
        menu->add_entry(row.text, thumbnails_[row.thumbnail.name],
                        [this, key, value] { actions_.change_chartraits(key, value); });
    }
    return menu;
}

}  // namespace dollwick
