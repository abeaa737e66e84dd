#include "app/editor.h"

#include <cstdlib>
#include <exception>
#include <utility>

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "Vornakit/vornawidgets.h"
#include "app/character_composer.h"
#include "app/character_description.h"
#include "app/trait_catalogue.h"
#include "toolkit/accessible_role.h"
#include "toolkit/canvas.h"
#include "toolkit/first_frame_threads.h"
#include "toolkit/handler_guard.h"
#include "imaging/idle_memory.h"
#include "toolkit/offered_file.h"
#include "imaging/picture.h"
#include "imaging/side_by_side.h"
#include "toolkit/window_icon.h"

namespace dollwick {
namespace {

constexpr const char* icon_source = "icon.png";
constexpr const char* window_icon_file = "Temp/icon.ico";
constexpr const char* saved_character_file = "Temp/character.png";
constexpr const char* saved_character_download = "character.png";
constexpr int initial_width = 850;
constexpr int initial_height = 400;
// Room around the figure at zoom 1 in the initial split of the panes.
constexpr int preview_margin = 24;
// One thread decodes the thumbnails meanwhile, and the calling thread joins
// it when it needs them: each thread started costs its stack and a heap of
// the C library's, and the thumbnails are small. With a second one the
// first frame came later, not sooner.
constexpr std::size_t thumbnail_helpers = 1;
// What screen readers call the preview; its description says the figure.
constexpr const char* preview_name = "Character";

}  // namespace

// Start-up runs in this order, the picker's steps among the editor's.
Editor::Editor()
    : picker_({[this](const std::string& key, const std::string& value) { change_chartraits(key, value); },
               [this] { clear_shortsandshirts(); }})
{
    begin_decoding_pictures();
    write_window_icon();
    create_main_window();
    character_traits_ = default_character_traits();
    create_panes();
    create_left_pane();
    panes_->addWidget(picker_.create_pane(root_.get()));
    put_panes_in_screen_order();
    picker_.load_thumbnails();
    create_preview_canvas();
    create_save_button();
    picker_.build_sections();
    render_character();
    bind_preview_resize();
    picker_.bind_colour_buttons();
    split_panes_for_the_figure();
    hand_back_what_start_up_left();
}

Editor::~Editor() = default;

// The thumbnails and the first figure need no window, so threads of the
// pool decode them while it is built. Each is taken at its own step of
// start-up, where a file that does not load still stops it, after the icon
// is written. The first figure is the record's defaults, which nothing can
// change before it is taken.
void Editor::begin_decoding_pictures()
{
    first_composite_ = std::make_unique<imaging::PicturesInMaking>(
        1, 1, [](std::size_t) { return compose_character(default_character_traits()); });
    picker_.begin_loading_thumbnails(thumbnail_helpers);
}

// What the process's first start-up decoded, scaled and freed would
// otherwise stay resident, kept for pictures that come only with the user's
// first choice. An editor made after another in the same process (the tests
// and benchmarks make many) finds what the first one kept in use again, and
// handing it back would only have the next pictures fault it in afresh.
void Editor::hand_back_what_start_up_left()
{
    static bool handed_back = false;
    if (!std::exchange(handed_back, true))
        imaging::hand_back_idle_memory();
}

// The icon file is written before any window exists, at every start.
void Editor::write_window_icon()
{
    imaging::save_ico(imaging::load_rgba(icon_source), window_icon_file);
}

// Qt shows a plain QWidget to screen readers as an anonymous filler, even
// when it is a top-level window; as a Window it is what AT-SPI calls a frame,
// as other programs' windows are, so a screen reader that looks for the
// window holding the focus finds this one, named and active.
void Editor::create_main_window()
{
    root_ = std::make_unique<QWidget>();
    root_->resize(initial_width, initial_height);
    root_->setWindowTitle("Dollwick");
    platform::set_accessible_role(*root_, QAccessible::Window);
    platform::paint_first_frame_with_one_helper(*root_);
    root_->setWindowIcon(platform::load_window_icon(window_icon_file));
}

void Editor::create_panes()
{
    auto* layout = new QHBoxLayout(root_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    panes_ = new QSplitter(Qt::Horizontal);
    panes_->setChildrenCollapsible(false);
    layout->addWidget(panes_);
}

void Editor::create_left_pane()
{
    left_ = new QFrame;
    platform::set_pane_role(*left_);
    auto* layout = new QVBoxLayout(left_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    panes_->addWidget(left_);
}

// Screen readers meet a widget's children in the order Qt keeps them, which
// is not always the order they were added to the splitter in: the preview
// pane, shown first, goes first.
void Editor::put_panes_in_screen_order()
{
    left_->stackUnder(panes_->widget(1));
}

void Editor::create_preview_canvas()
{
    c_ = new platform::Canvas;
    platform::set_accessible_role(*c_, QAccessible::Graphic);
    c_->setAccessibleName(preview_name);
    c_->set_background(QColor(0, 0, 255));
    c_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    static_cast<QVBoxLayout*>(left_->layout())->addWidget(c_, 1);
    c_->report_wheel_notches();
    QObject::connect(c_, &platform::Canvas::wheel_turned, root_.get(),
                     platform::guarded([this](int delta) { canvas_eventzoom(delta); }));
    c_->report_pinch_steps();
    QObject::connect(c_, &platform::Canvas::pinch_began, root_.get(),
                     platform::guarded([this] { pinch_start_factor_ = zoom_factor_; }));
    QObject::connect(c_, &platform::Canvas::pinch_level_changed, root_.get(),
                     platform::guarded([this](int level) { pinch_zoom(level); }));
}

void Editor::create_save_button()
{
    save_button_ = new QPushButton("Save");
    left_->layout()->addWidget(save_button_);
    QObject::connect(save_button_, &QPushButton::clicked, root_.get(), platform::guarded([this] { save_char(); }));
}

// Made after the first composition, which is placed on a FakeEvent; the first
// layout of the window then places the picture at the canvas centre.
void Editor::bind_preview_resize()
{
    QObject::connect(c_, &platform::Canvas::resized, root_.get(), platform::guarded([this](int width, int height) {
                         character_reposition(CanvasSize{width, height});
                     }));
}

// Left to itself the splitter would squeeze the preview to its minimum; it
// gets room for the whole figure at zoom 1, the picker the rest.
void Editor::split_panes_for_the_figure()
{
    const int preview_width = orig_image_.width() + 2 * preview_margin;
    panes_->setSizes({preview_width, std::max(1, initial_width - preview_width)});
}

void Editor::character_reposition(std::optional<CanvasSize> event)
{
    const CanvasSize size = event.value_or(FakeEvent{});
    c_->remove_all_items();
    c_->create_image(QPointF(size.width / 2.0, size.height / 2.0), view_);
    last_event_ = size;
}

// Every zoom scales the unscaled composite afresh, so zooming never blurs.
// Whatever the scaling does, the canvas then shows pil_image: a scaling that
// fails (memory ran out) leaves it as it was, which after a wheel step is the
// picture already on screen and after a composition the new composite at its
// natural size; the failure itself goes on to the handler that asked.
void Editor::zoom(double factor)
{
    const int width = static_cast<int>(orig_image_.width() * factor);
    const int height = static_cast<int>(orig_image_.height() * factor);
    std::exception_ptr failure;
    try {
        if (width == orig_image_.width() && height == orig_image_.height())
            pil_image_ = orig_image_;
        else if (width >= 1 && height >= 1)
            pil_image_ = imaging::resize(orig_image_, width, height, imaging::Filter::bicubic);
    } catch (...) {
        failure = std::current_exception();
    }
    // The canvas draws the RGBA picture as it is, so the view shares it.
    view_ = pil_image_;
    character_reposition(last_event_);
    if (failure)
        std::rethrow_exception(failure);
}

// Steps are a quarter above 0.75 and an eighth at or below it; every factor
// reached is a multiple of 1/8, exact in floating point, so the comparisons
// are exact. There is an upper limit of 4 and no lower one: a step past 4
// leaves the factor where it was.
namespace {

double zoom_step(double factor, int delta)
{
    const double speed_factor = factor > 0.75 ? 0.25 : 0.125;
    const double stepped = factor + (delta > 0 ? speed_factor : -speed_factor);
    return stepped > 4 ? factor : stepped;
}

}  // namespace

void Editor::canvas_eventzoom(int delta)
{
    if (delta == 0)
        return;
    zoom_to(zoom_step(zoom_factor_, delta));
}

// The steps are counted from the factor the pinch began at, so that every
// level has one factor: a step up from 0.75 is an eighth, and the way back
// to 0.75 is that eighth again, where a wheel notch down from 0.875 would
// be a quarter.
void Editor::pinch_zoom(int level)
{
    double factor = pinch_start_factor_;
    for (int step = 0; step < std::abs(level); ++step)
        factor = zoom_step(factor, level);
    zoom_to(factor);
}

// A factor that stays as it was draws nothing.
void Editor::zoom_to(double factor)
{
    if (factor == zoom_factor_)
        return;
    zoom_factor_ = factor;
    zoom(zoom_factor_);
}

void Editor::save_char() const
{
    imaging::save_png(orig_image_, saved_character_file);
    platform::offer_file(saved_character_file, saved_character_download);
}

// The value stays stored when its composition fails.
void Editor::change_chartraits(const std::string& key, const std::string& value)
{
    character_traits_[key] = value;
    render_character();
}

void Editor::clear_shortsandshirts()
{
    change_chartraits("shirt", "none");
    change_chartraits("shorts", "none");
}

// The first composition takes the figure begun before the window; every
// later one composes the record afresh.
QImage Editor::next_composite()
{
    if (first_composite_)
        return std::exchange(first_composite_, nullptr)->take().front();
    return compose_character(character_traits_);
}

// The new composite is stored unscaled in pil_image too, so a zoom factor at
// which scaling fails shows it at its natural size. Either way the new
// figure is shown, so its description goes with it; Qt announces the change
// to screen readers.
void Editor::render_character()
{
    const QImage base = next_composite();
    const QString description = QString::fromStdString(describe_character(character_traits_));
    pil_image_ = base;
    orig_image_ = base;
    if (composed_)
        composed_(base);
    c_->setAccessibleDescription(description);
    zoom(zoom_factor_);
}

}  // namespace dollwick
