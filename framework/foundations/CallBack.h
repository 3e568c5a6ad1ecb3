#pragma once
// The callback shapes of the event bus: CallBack<> (no argument) to CallBack<T, X, Y, Z, W> (five arguments).
// The game uses (), (int), (int, int), (BigNum::Value) and (GamePanel::UpLvType).
#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

template <class... A>
using CallBack = std::function<void(A...)>;

namespace callback_detail {

template <class T>
std::string TypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
}
template <>
inline std::string TypeName<int>() {
    return "int";
}
template <>
inline std::string TypeName<float>() {
    return "float";
}
template <>
inline std::string TypeName<bool>() {
    return "bool";
}
template <>
inline std::string TypeName<std::string>() {
    return "string";
}
template <>
inline std::string TypeName<std::array<float, 2>>() {
    return "float[]";
}

}  // namespace callback_detail

// "CallBack", "CallBack<int>", "CallBack<int, int>", "CallBack<float[]>": the shape's name in error texts.
template <class... A>
std::string CallBackShapeName() {
    if constexpr (sizeof...(A) == 0) {
        return "CallBack";
    } else {
        std::string name = "CallBack<";
        bool first = true;
        ((name += (first ? "" : ", ") + callback_detail::TypeName<A>(), first = false), ...);
        return name + ">";
    }
}
