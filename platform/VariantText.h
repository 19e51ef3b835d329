#pragma once

#include <array>
#include <charconv>
#include <string>
#include <type_traits>
#include <variant>

namespace platform {

// A value of a variant of nothing, whole numbers, a double or a text, as text: nothing as "", numbers in
// decimal (a double in its shortest form that reads back the same), texts as they are.
template <typename Variant>
std::string variantText(const Variant& value)
{
    return std::visit(
        [](const auto& alternative) -> std::string {
            using T = std::decay_t<decltype(alternative)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<T, std::string>) {
                return alternative;
            } else if constexpr (std::is_same_v<T, double>) {
                std::array<char, 32> buffer{};
                const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), alternative);
                return std::string(buffer.data(), result.ptr);
            } else {
                return std::to_string(alternative);
            }
        },
        value);
}

} // namespace platform
