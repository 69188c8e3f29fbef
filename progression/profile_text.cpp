#include "progression/profile_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace cricket {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

} // namespace

std::optional<int> ParseProfileInt(std::string_view text) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// A parser of our own: the standard library's text-to-float functions follow the process locale, and the
// locale-free one is missing from the web build's library. Digits go into an integer mantissa and a decimal
// exponent, which a double turns into the value; the few digits a profile holds keep that exact enough for
// every float.
std::optional<float> ParseProfileFloat(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    uint64_t mantissa = 0;
    int exponent = 0;
    int digits = 0;
    auto takeDigit = [&](char c, bool fraction) {
        if (mantissa < 100000000000000000ull) {
            mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
            if (fraction) --exponent;
        } else if (!fraction) {
            ++exponent; // digits past what the mantissa holds only scale it
        }
        ++digits;
    };
    while (i < text.size() && IsDigit(text[i]))
        takeDigit(text[i++], false);
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            takeDigit(text[i++], true);
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) expNegative = text[i++] == '-';
        if (i == text.size() || !IsDigit(text[i])) return std::nullopt;
        int e = 0;
        while (i < text.size() && IsDigit(text[i])) {
            if (e < 10000) e = e * 10 + (text[i] - '0');
            ++i;
        }
        exponent += expNegative ? -e : e;
    }
    if (i != text.size()) return std::nullopt;

    double value = static_cast<double>(mantissa);
    if (mantissa != 0) {
        int e = exponent;
        while (e > 22) {
            value *= 1e22;
            e -= 22;
        }
        while (e < -22) {
            value /= 1e22;
            e += 22;
        }
        value = e >= 0 ? value * kExactPowers[e] : value / kExactPowers[-e];
    }
    // Past this a float would round to infinity; just below it, to the largest float.
    constexpr double kFloatOverflow = 3.4028235677973366e+38;
    if (!std::isfinite(value) || value >= kFloatOverflow) return std::nullopt;
    const float magnitude = value > static_cast<double>(std::numeric_limits<float>::max())
                                ? std::numeric_limits<float>::max()
                                : static_cast<float>(value);
    return negative ? -magnitude : magnitude;
}

std::string FormatProfileInt(int value) {
    char buffer[16];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    (void)ec;
    return std::string(buffer, ptr);
}

// printf's "%g" gives the digits; only the decimal point can differ by locale, and it is put back to '.'.
// The precision grows until the text reads back as the same float (at most 9 significant digits).
std::string FormatProfileFloat(float value) {
    if (!std::isfinite(value)) return "0";
    if (value == 0.0f) return "0";
    std::string text;
    for (int precision = 1; precision <= 9; ++precision) {
        char buffer[48];
        const int n = std::snprintf(buffer, sizeof(buffer), "%.*g", precision, static_cast<double>(value));
        if (n <= 0 || n >= static_cast<int>(sizeof(buffer))) return "0";
        text.clear();
        bool inPoint = false;
        for (int k = 0; k < n; ++k) {
            const char c = buffer[k];
            const bool kept = IsDigit(c) || c == '-' || c == 'e' || c == '+';
            // Anything else is the locale's decimal point, which may take more than one byte.
            if (kept)
                text += c;
            else if (!inPoint)
                text += '.';
            inPoint = !kept;
        }
        if (ParseProfileFloat(text) == value) break;
    }
    return text;
}

} // namespace cricket
