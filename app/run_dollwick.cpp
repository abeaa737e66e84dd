#include "app/run_dollwick.h"

#include <exception>
#include <memory>
#include <string>

#include <QApplication>
#include <QWidget>

#include "Vornakit/vornaconsts.h"
#include "app/editor.h"
#include "toolkit/close_on_signals.h"
#include "toolkit/failure_notice.h"
#include "toolkit/window_placement.h"

namespace dollwick {
namespace {

constexpr const char* scratch_folder = "Temp/";

int fail(const char* what, const std::exception& error)
{
    platform::tell_failure("Dollwick", std::string(what) + ": " + error.what());
    return 1;
}

}  // namespace

int run_dollwick()
{
    {
        // Ctrl+C or SIGTERM from here on, start-up included, closes the window.
        std::unique_ptr<platform::CloseOnSignals> close_on_signals;
        std::unique_ptr<Editor> editor;
        try {
            close_on_signals = std::make_unique<platform::CloseOnSignals>();
            editor = std::make_unique<Editor>();
            close_on_signals->watch(editor->window());
        } catch (const std::exception& error) {
            return fail("cannot start", error);
        }
        platform::show_whole_on_screen(editor->window());
        QApplication::exec();
    }
    // Only after the main loop: a failed start-up keeps the scratch folder.
    try {
        vornaconsts::Path(scratch_folder).remove_all_children();
    } catch (const std::exception& error) {
        return fail("cannot empty the scratch folder", error);
    }
    return 0;
}

}  // namespace dollwick
