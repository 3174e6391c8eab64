/*
 * Defines the argument a message can carry and how it is converted to the type a handler takes. An
 * empty argument converts to nothing, so callers check for it first.
 */
#pragma once
// Messages sent to objects by method name, with at most one argument.
#include <string>
#include <variant>

namespace engine {

using MessageArg = std::variant<std::monostate, int, float, std::string, bool>;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

namespace detail {
// Returns false and leaves out untouched when no conversion applies, such as float to bool or
// anything but a string to a string.
template <class A>
bool ConvertMessageArg(const MessageArg& arg, A& out) {
    if constexpr (std::is_same_v<A, int>) {
        if (auto* i = std::get_if<int>(&arg)) return out = *i, true;
        // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
        if (auto* f = std::get_if<float>(&arg)) return out = static_cast<int>(*f), true;
        if (auto* b = std::get_if<bool>(&arg)) return out = *b ? 1 : 0, true;
    } else if constexpr (std::is_same_v<A, float>) {
        if (auto* f = std::get_if<float>(&arg)) return out = *f, true;
        if (auto* i = std::get_if<int>(&arg)) return out = static_cast<float>(*i), true;
    } else if constexpr (std::is_same_v<A, bool>) {
        if (auto* b = std::get_if<bool>(&arg)) return out = *b, true;
        if (auto* i = std::get_if<int>(&arg)) return out = *i != 0, true;
    } else if constexpr (std::is_same_v<A, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) return out = *s, true;
    }
    return false;
}
}  // namespace detail

}  // namespace engine
