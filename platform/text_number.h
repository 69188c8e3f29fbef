#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace platform {

// The whole text read as a decimal whole number of type T: no sign but '-', no blanks, nothing after the
// digits, within T's range. Empty when the text is anything else (command-line values, typed numbers).
template <typename T>
std::optional<T> ParseWholeNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// The same, kept only when it lies in [min, max]; `out` is left alone otherwise.
template <typename T>
bool ParseWholeNumberIn(std::string_view text, T& out, T min, T max) {
    const std::optional<T> value = ParseWholeNumber<T>(text);
    if (!value || *value < min || *value > max) return false;
    out = *value;
    return true;
}

} // namespace platform
