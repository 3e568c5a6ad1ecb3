#pragma once
// The catch at every engine dispatch: an exception thrown by game code is logged as "<context>: <what>" and
// the caller goes on. The context may be a callable, so that its text is only built when something failed.
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng::detail {

void LogDispatchFailure(std::string_view context, std::string_view what);

template <class Context, class Fn>
bool Dispatch(const Context& context, Fn&& fn) {
    auto text = [&]() -> std::string {
        if constexpr (std::is_invocable_v<const Context&>)
            return std::string(context());
        else
            return std::string(context);
    };
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        LogDispatchFailure(text(), e.what());
    } catch (...) {
        LogDispatchFailure(text(), "unknown exception");
    }
    return false;
}

}  // namespace eng::detail
