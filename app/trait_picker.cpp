#include "app/trait_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "Vornakit/vornawidgets.h"
#include "toolkit/handler_guard.h"
#include "toolkit/mouse_press_binding.h"
#include "toolkit/picture_button.h"
#include "toolkit/picture_menu.h"

namespace dollwick {

// One button of a section: its text, its thumbnail and the value it sets.
struct TraitPicker::Choice {
    const char* text;
    const char* thumbnail;
    const char* key;
    const char* value;
};

namespace {

constexpr int side_margin = 5;

struct ColourEntry {
    const char* label;
    const char* value;
};

constexpr ColourEntry colour_entries[] = {
    {"Pink", "pink"}, {"Red", "red"}, {"Orange", "orange"}, {"Green", "green"},
    {"Blue", "blue"}, {"Purple", "purple"}, {"Gray", "gray"},
};

QBoxLayout& layout_of(QWidget* widget)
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
    solidclr_shirt_menu_ = build_colour_menu("shirt", "shirt");
    solidclr_short_menu_ = build_colour_menu("shorts", "short");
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
    hare_hair_ = build_section("Hair: ");
    add_choices(hare_hair_, {
        {"None", "baldimg", "hair", "bald"},
        {"Brown (Long Curled)", "browncurledimg", "hair", "brown-lcurled"},
        {"Blonde (Spiky)", "blondspikyimg", "hair", "blondspiky"},
        {"Blonde (Long Curled)", "blondcurled1img", "hair", "blonde-lcurled"},
        {"Blonde (Short Curled)", "blondcurled2img", "hair", "blonde-scurled"},
        {"Quiffton", "quifftonhairimg", "hair", "ewww"},
    });
}

// The realistic face has no thumbnail of its own and shows the happy one.
void TraitPicker::build_face_section()
{
    poker_face_ = build_section("Face: ");
    add_choices(poker_face_, {
        {"Happy", "happiimg", "face", "happy"},
        {"Sad", "sadimg", "face", "sad"},
        {"Nervous", "nervimg", "face", "nerv"},
        {"Worried", "worriedimg", "face", "worry"},
        {"Realistic", "happiimg", "face", "reel"},
    });
}

void TraitPicker::build_clothes_section()
{
    shirts_ = build_section("Clothes: ");
    QToolButton* none = add_button(shirts_, "None", "noneimg");
    QObject::connect(none, &QToolButton::clicked, none, platform::guarded([this] { actions_.clear_shortsandshirts(); }));
    solid_ = add_button(shirts_, "Shirt Color", "shirtimg");
    add_choices(shirts_, {{"Rainbow Shirt", "rainbowshirtimg", "shirt", "rainbow"}});
    shorts_ = add_button(shirts_, "Shorts Color", "shortimg");
}

void TraitPicker::build_shirt_logo_section()
{
    shirt_logos_ = build_section("Shirt Logo: ");
    add_choices(shirt_logos_, {
        {"None", "noneimg", "shirtlogo", "none"},
        {"Brasslark", "brasslarklogoimg", "shirtlogo", "brasslark"},
        {"Smile", "smilelogoimg", "shirtlogo", "smile"},
    });
}

// A caption and a strip, stacked under the sections before them; the space
// below the last strip stays empty.
vornawidgets::Scrollbarframe* TraitPicker::build_section(const char* title)
{
    QBoxLayout& sections = layout_of(right_->child);
    auto* caption = new QLabel(title, right_->child);
    sections.insertWidget(sections.count() - 1, caption);
    auto* strip = new vornawidgets::Scrollbarframe(right_->child);
    sections.insertWidget(sections.count() - 1, strip);
    auto* row = new QHBoxLayout(strip->child);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSizeConstraint(QLayout::SetFixedSize);
    return strip;
}

QToolButton* TraitPicker::add_button(vornawidgets::Scrollbarframe* strip, const char* text, const char* thumbnail)
{
    QToolButton* button = platform::picture_button(text, thumbnails_[thumbnail], strip->child);
    layout_of(strip->child).addWidget(button);
    return button;
}

void TraitPicker::add_choices(vornawidgets::Scrollbarframe* strip, std::initializer_list<Choice> choices)
{
    for (const Choice& choice : choices) {
        QToolButton* button = add_button(strip, choice.text, choice.thumbnail);
        const std::string key = choice.key;
        const std::string value = choice.value;
        QObject::connect(button, &QToolButton::clicked, button,
                         platform::guarded([this, key, value] { actions_.change_chartraits(key, value); }));
    }
}

// The menu pictures are held as "<colour><garment>img": "grayshirtimg".
platform::PictureMenu* TraitPicker::build_colour_menu(const char* key, const char* garment)
{
    auto* menu = new platform::PictureMenu(root_);
    for (const ColourEntry& entry : colour_entries) {
        const std::string thumbnail = std::string(entry.value) + garment + "img";
        const std::string trait = key;
        const std::string value = entry.value;
        menu->add_entry(entry.label, thumbnails_[thumbnail], [this, trait, value] { actions_.change_chartraits(trait, value); });
    }
    return menu;
}

}  // namespace dollwick
