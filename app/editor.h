// The editor: the main window with the preview of the composed character on
// the left and the trait picker on the right, and the state behind them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QImage>

#include "app/character_traits.h"
#include "app/trait_picker.h"

class QFrame;
class QPushButton;
class QSplitter;
class QWidget;

namespace imaging {
class PicturesInMaking;
}
namespace platform {
class Canvas;
}

namespace dollwick {

// The canvas size used to place the picture.
struct CanvasSize {
    int width;
    int height;
    bool operator==(const CanvasSize&) const = default;
};

// The size assumed while the canvas has not been laid out yet.
struct FakeEvent : CanvasSize {
    FakeEvent() : CanvasSize{1, 1} {}
};

class Editor {
public:
    // Runs the whole start-up up to the main loop; throws what stops it.
    Editor();
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Draws `view` centred on half of `event`, or of a FakeEvent.
    void character_reposition(std::optional<CanvasSize> event = std::nullopt);
    // Scales the unscaled composite by `factor` and shows it; a scaled size
    // below one pixel keeps the picture shown. A scaling that fails (memory
    // ran out) shows pil_image as it was and then throws its error.
    void zoom(double factor);
    // One zoom step in the direction of `delta`'s sign.
    void canvas_eventzoom(int delta);
    // The zoom of a pinch at `level`: as many steps from where it began.
    void pinch_zoom(int level);
    void save_char() const;
    void change_chartraits(const std::string& key, const std::string& value);
    void clear_shortsandshirts();
    void render_character();

    const CharacterTraits& character_traits() const { return character_traits_; }
    double zoom_factor() const { return zoom_factor_; }
    std::optional<CanvasSize> last_event() const { return last_event_; }
    const QImage& orig_image() const { return orig_image_; }
    const QImage& pil_image() const { return pil_image_; }
    const QImage& view() const { return view_; }

    QWidget& window() const { return *root_; }
    platform::Canvas& canvas() const { return *c_; }
    QPushButton& save_button() const { return *save_button_; }
    QSplitter& panes() const { return *panes_; }
    const TraitPicker& picker() const { return picker_; }

    // Called with every new composite, before it is shown.
    void on_composed(std::function<void(const QImage&)> observer) { composed_ = std::move(observer); }

private:
    void begin_decoding_pictures();
    QImage next_composite();
    void write_window_icon();
    void create_main_window();
    void create_panes();
    void create_left_pane();
    void put_panes_in_screen_order();
    void create_preview_canvas();
    void create_save_button();
    void bind_preview_resize();
    void split_panes_for_the_figure();
    void hand_back_what_start_up_left();
    void zoom_to(double factor);

    CharacterTraits character_traits_;
    double zoom_factor_ = 1;
    double pinch_start_factor_ = 1;
    std::optional<CanvasSize> last_event_;
    QImage orig_image_;
    QImage pil_image_;
    QImage view_;
    std::function<void(const QImage&)> composed_;
    // The first figure, begun before the window on the helper threads.
    std::unique_ptr<imaging::PicturesInMaking> first_composite_;

    std::unique_ptr<QWidget> root_;
    QSplitter* panes_ = nullptr;
    QFrame* left_ = nullptr;
    platform::Canvas* c_ = nullptr;  // the preview canvas
    QPushButton* save_button_ = nullptr;
    TraitPicker picker_;
};

}  // namespace dollwick
