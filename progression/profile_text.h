#pragma once

#include <optional>
#include <string>
#include <string_view>

// Numbers in the profile's stored texts. They are written and read the same way whatever locale the process
// runs in (always '.' as the decimal point, no digit grouping), so a profile moves between devices intact.
namespace cricket {

// Decimal integers: an optional '-' and digits, nothing else (no blanks, no '+', no fraction). nullopt for
// anything else or a value outside int.
std::optional<int> ParseProfileInt(std::string_view text);
// Decimal numbers with an optional fraction and exponent ("1", "0.5", "-2.25e-3"); finite floats only.
std::optional<float> ParseProfileFloat(std::string_view text);

std::string FormatProfileInt(int value);
// The shortest text that reads back as exactly the same float: 1.0 is written "1", 0.5 "0.5".
std::string FormatProfileFloat(float value);

} // namespace cricket
