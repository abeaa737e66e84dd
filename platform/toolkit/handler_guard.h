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

// Calls `handler` with `arguments` when it takes them, and with nothing
// otherwise. A function template of its own, so that both calls depend on
// its parameters. Written inline in guarded's lambda, `handler()` depends on
// none of that lambda's parameters, so clang checks it as soon as guarded is
// instantiated and refuses it for a handler that needs arguments, although
// `if constexpr` would discard it.
template <class Handler, class... Arguments>
void call_with_what_it_takes(Handler& handler, Arguments&&... arguments)
{
    if constexpr (std::is_invocable_v<Handler&, Arguments...>)
        handler(std::forward<Arguments>(arguments)...);
    else
        handler();
}

// A handler for Qt's connect(), run through run_guarded. It receives what
// the signal carries when it takes those arguments, and nothing otherwise.
template <class Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto&&... arguments) mutable {
        run_guarded([&] { call_with_what_it_takes(handler, std::forward<decltype(arguments)>(arguments)...); });
    };
}

}  // namespace platform
