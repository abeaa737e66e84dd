// A long session with the real editor and the shipped art: thousands of
// random choices, each a real event (a picker click, a colour menu pick, a
// wheel notch over the preview, a resize of the window), after each of which
// the figure must be the one that the record describes, and the memory in use
// must stay flat once the first few hundred have warmed up the caches.
//
// Too long for every run of the suite: it is built only where asked for and
// runs only for the CTest label "long" (see CMakeLists.txt). DOLLWICK_SESSION_SEED and DOLLWICK_SESSION_CHOICES repeat
// or lengthen a session.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/support/sanitizers.h"

#if DOLLWICK_UNDER_SANITIZERS
// The sanitizers' runtime has it; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QApplication>
#include <QPixmapCache>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "Vornakit/vornawidgets.h"
#include "app/character_composer.h"
#include "app/editor.h"
#include "app/trait_catalogue.h"
#include "tests/support/scratch_directory.h"
#include "toolkit/canvas.h"
#include "toolkit/picture_menu.h"

namespace {

namespace fs = std::filesystem;
using dollwick::CharacterTraits;
using dollwick::Editor;
using dollwick::PickerPlace;

// The bytes the allocator has handed out and not had back.
std::size_t allocated_bytes()
{
#if DOLLWICK_UNDER_SANITIZERS
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

std::size_t resident_bytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

unsigned long setting(const char* name, unsigned long otherwise)
{
    const char* text = std::getenv(name);
    return text ? std::strtoul(text, nullptr, 10) : otherwise;
}

// Every place a choice is made in, and the buttons or entries there.
struct Offer {
    QToolButton* target;
    dollwick::TraitRow row;
};

QToolButton* labelled(const QWidget& holder, const char* text)
{
    for (QToolButton* button : holder.findChildren<QToolButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

class LongSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt keeps the pictures it draws (the buttons' and menu entries'
        // icons in each state, at each size) in a cache that fills up to its
        // limit over the first thousands of choices; a small limit fills it
        // during the warm-up, so that what grows after it is the editor's.
        QPixmapCache::setCacheLimit(256);
        // The shipped art, read where the build put it; the scratch folder
        // is this session's own.
        fs::create_symlink(fs::path(DOLLWICK_RUN_DIR) / "Lib", scratch.path() / "Lib");
        fs::copy_file(fs::path(DOLLWICK_RUN_DIR) / "icon.png", scratch.path() / "icon.png");
        fs::create_directory(scratch.path() / "Temp");
        scratch.enter();
        testing::internal::CaptureStdout();  // the scroll strips' platform lines
        editor = std::make_unique<Editor>();
        testing::internal::GetCapturedStdout();
        editor->window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor->window()));
        QApplication::processEvents();
        collect_offers();
    }

    void collect_offers()
    {
        const dollwick::TraitPicker& picker = editor->picker();
        const std::map<PickerPlace, const QWidget*> holders = {
            {PickerPlace::hair_section, picker.hair_strip().child},
            {PickerPlace::face_section, picker.face_strip().child},
            {PickerPlace::clothes_section, picker.clothes_strip().child},
            {PickerPlace::shirt_logo_section, picker.shirt_logo_strip().child},
            {PickerPlace::shirt_menu, &picker.shirt_menu()},
            {PickerPlace::shorts_menu, &picker.shorts_menu()},
        };
        for (const auto& [place, holder] : holders)
            for (const dollwick::TraitRow& row : dollwick::rows_offered_in(place)) {
                QToolButton* target = labelled(*holder, row.text);
                ASSERT_TRUE(target) << "no button or entry " << row.text;
                (place == PickerPlace::shirt_menu || place == PickerPlace::shorts_menu ? menu_entries : buttons)
                    .push_back({target, row});
            }
        clothes_none = labelled(*picker.clothes_strip().child, dollwick::clothes_none_button.text);
        ASSERT_TRUE(clothes_none);
    }

    void click_a_button()
    {
        const std::size_t pick = random_below(buttons.size() + 1);
        if (pick == buttons.size()) {
            QTest::mouseClick(clothes_none, Qt::LeftButton);
            expected["shirt"] = "none";
            expected["shorts"] = "none";
            return;
        }
        QTest::mouseClick(buttons[pick].target, Qt::LeftButton);
        expected[buttons[pick].row.key] = buttons[pick].row.value;
    }

    void pick_a_colour()
    {
        const Offer& offer = menu_entries[random_below(menu_entries.size())];
        const dollwick::TraitPicker& picker = editor->picker();
        QToolButton& opener =
            offer.row.place == PickerPlace::shirt_menu ? picker.shirt_colour_button() : picker.shorts_colour_button();
        const QPoint at(4 + static_cast<int>(random_below(20)), 4 + static_cast<int>(random_below(20)));
        const Qt::MouseButton mouse = random_below(2) ? Qt::LeftButton : Qt::RightButton;
        QTest::mousePress(&opener, mouse, Qt::NoModifier, at);
        ASSERT_TRUE(offer.target->isVisible()) << "the menu of " << offer.row.text << " did not open";
        QTest::mouseClick(offer.target, Qt::LeftButton);
        QTest::mouseRelease(&opener, mouse, Qt::NoModifier, at);
        expected[offer.row.key] = offer.row.value;
    }

    // Zooming in a little more often than out, so that the session spends
    // time at the large factors too.
    void turn_the_wheel()
    {
        platform::Canvas& canvas = editor->canvas();
        const QPointF at(static_cast<double>(random_below(static_cast<std::size_t>(canvas.width()))),
                         static_cast<double>(random_below(static_cast<std::size_t>(canvas.height()))));
        const int delta = random_below(5) < 3 ? 120 : -120;
        QWheelEvent event(at, canvas.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&canvas, &event);
    }

    void resize_the_window()
    {
        editor->window().resize(500 + static_cast<int>(random_below(900)), 300 + static_cast<int>(random_below(600)));
        QApplication::processEvents();
    }

    void make_a_random_choice()
    {
        switch (random_below(4)) {
        case 0: return click_a_button();
        case 1: return pick_a_colour();
        case 2: return turn_the_wheel();
        default: return resize_the_window();
        }
    }

    // The record is what the choices made it, the figure what composing that
    // record afresh gives, and the screen shows it at the canvas centre.
    void expect_the_figure_of_the_record(unsigned long choice)
    {
        ASSERT_EQ(editor->character_traits(), expected) << "after choice " << choice;
        ASSERT_TRUE(editor->orig_image() == dollwick::compose_character(expected)) << "after choice " << choice;
        const platform::Canvas& canvas = editor->canvas();
        ASSERT_EQ(canvas.items().size(), 1u) << "after choice " << choice;
        ASSERT_EQ(canvas.items().at(0).picture.cacheKey(), editor->view().cacheKey()) << "after choice " << choice;
        ASSERT_EQ(canvas.items().at(0).position, QPointF(canvas.width() / 2.0, canvas.height() / 2.0))
            << "after choice " << choice;
    }

    std::size_t random_below(std::size_t end) { return std::uniform_int_distribution<std::size_t>(0, end - 1)(random); }

    test_support::ScratchDirectory scratch;
    std::unique_ptr<Editor> editor;
    std::vector<Offer> buttons;
    std::vector<Offer> menu_entries;
    QToolButton* clothes_none = nullptr;
    CharacterTraits expected = dollwick::default_character_traits();
    std::mt19937_64 random;
};

// What the editor holds by design and what varies with the zoom: its
// pictures, each counted once however many names it has.
std::size_t picture_bytes(const Editor& editor)
{
    std::map<qint64, std::size_t> pictures;
    for (const QImage* picture : {&editor.orig_image(), &editor.pil_image(), &editor.view()})
        pictures[picture->cacheKey()] = static_cast<std::size_t>(picture->sizeInBytes());
    std::size_t bytes = 0;
    for (const auto& [key, size] : pictures)
        bytes += size;
    return bytes;
}

TEST_F(LongSession, FigureFollowsTheRecordAndMemoryStaysFlat)
{
    const unsigned long seed = setting("DOLLWICK_SESSION_SEED", 22);
    const unsigned long choices = setting("DOLLWICK_SESSION_CHOICES", 4000);
    constexpr unsigned long warm_up = 500;
    random.seed(seed);
    std::printf("seed %lu, %lu choices\n", seed, choices);

    // Memory in use beside the pictures, which grow and shrink with the
    // zoom: its highest, and its mean over the first and the last stretch of
    // a thousand choices after the warm-up.
    constexpr unsigned long stretch = 1000;
    std::size_t after_warm_up = 0, most = 0;
    double first_stretch = 0, last_stretch = 0;
    for (unsigned long choice = 1; choice <= choices; ++choice) {
        make_a_random_choice();
        expect_the_figure_of_the_record(choice);
        if (HasFatalFailure())
            return;
        const std::size_t in_use = allocated_bytes() - picture_bytes(*editor);
        if (choice == warm_up)
            after_warm_up = in_use;
        if (choice > warm_up)
            most = std::max(most, in_use);
        if (choice > warm_up && choice <= warm_up + stretch)
            first_stretch += static_cast<double>(in_use) / stretch;
        if (choice > choices - stretch)
            last_stretch += static_cast<double>(in_use) / stretch;
        if (choice % 500 == 0)
            std::printf("choice %5lu: zoom %5.3f, window %4d x %3d, %5.1f MB allocated (%5.1f MB beside the pictures), "
                        "%5.1f MB resident\n",
                        choice, editor->zoom_factor(), editor->window().width(), editor->window().height(),
                        allocated_bytes() / 1e6, in_use / 1e6, resident_bytes() / 1e6);
    }
    std::printf("beside the pictures: %.2f MB after warm-up, at most %.2f MB after it; a mean of %.2f MB over "
                "choices %lu to %lu, %.2f MB over the last %lu\n",
                after_warm_up / 1e6, most / 1e6, first_stretch / 1e6, warm_up + 1, warm_up + stretch,
                last_stretch / 1e6, stretch);
    ASSERT_GE(choices, warm_up + 2 * stretch) << "too short a session to tell";
    // The window's backing store follows its size: one at the largest size
    // the session makes is what may come and go. Over thousands of choices,
    // a leak of a few hundred bytes a choice moves the mean by a megabyte.
    const std::size_t backing_store = 4u * 1400 * 900;
    EXPECT_LE(most, after_warm_up + backing_store) << "the memory in use grows";
    EXPECT_LE(last_stretch, first_stretch + 1e6) << "the memory in use grows";
}

}  // namespace
