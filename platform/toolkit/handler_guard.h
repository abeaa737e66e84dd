// Qt must never see an exception: every handler that Qt calls (a button's
// command, a menu entry, an event override, a timer, an idle callback) runs
// through run_guarded, which reports a failure on standard error and returns,
// so the event loop goes on with the state as the handler left it.
#pragma once

#include <exception>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform {

void report_handler_error(std::string_view what) noexcept;

template <class Handler>
void run_guarded(Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        report_handler_error(error.what());
    } catch (...) {
        report_handler_error("unknown error");
    }
}

// A handler for Qt's connect(), run through run_guarded. It receives what
// the signal carries when it takes those arguments, and nothing otherwise.
template <class Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto&&... arguments) mutable {
        run_guarded([&] {
            if constexpr (std::is_invocable_v<Handler&, decltype(arguments)...>)
                handler(std::forward<decltype(arguments)>(arguments)...);
            else
                handler();
        });
    };
}

}  // namespace platform
