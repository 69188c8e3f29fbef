#include "modes/data/player_name.h"

#include <cstdint>
#include <optional>

namespace cricket {
namespace {

struct Range {
    char32_t first, last;
};

template <size_t N>
bool InRanges(char32_t c, const Range (&ranges)[N]) {
    for (const Range& r : ranges) {
        if (c >= r.first && c <= r.last) return true;
    }
    return false;
}

// Marks that belong to the letter before them: general combining marks, the joiners and variation
// selectors, and the vowel signs, nuktas, viramas and other signs of the Indic scripts the game ships.
constexpr Range kMarks[] = {
    {0x0300, 0x036F},
    {0x1AB0, 0x1AFF},
    {0x1DC0, 0x1DFF},
    {0x200C, 0x200D},
    {0x20D0, 0x20FF},
    {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F},
    // Devanagari
    {0x0900, 0x0903},
    {0x093A, 0x093C},
    {0x093E, 0x094F},
    {0x0951, 0x0957},
    {0x0962, 0x0963},
    {0xA8E0, 0xA8F1},
    {0xA8FF, 0xA8FF},
    // Bengali
    {0x0981, 0x0983},
    {0x09BC, 0x09BC},
    {0x09BE, 0x09C4},
    {0x09C7, 0x09C8},
    {0x09CB, 0x09CD},
    {0x09D7, 0x09D7},
    {0x09E2, 0x09E3},
    {0x09FE, 0x09FE},
    // Gujarati
    {0x0A81, 0x0A83},
    {0x0ABC, 0x0ABC},
    {0x0ABE, 0x0AC5},
    {0x0AC7, 0x0AC9},
    {0x0ACB, 0x0ACD},
    {0x0AE2, 0x0AE3},
    {0x0AFA, 0x0AFF},
    // Tamil
    {0x0B82, 0x0B82},
    {0x0BBE, 0x0BC2},
    {0x0BC6, 0x0BC8},
    {0x0BCA, 0x0BCD},
    {0x0BD7, 0x0BD7},
    // Telugu
    {0x0C00, 0x0C04},
    {0x0C3C, 0x0C3C},
    {0x0C3E, 0x0C44},
    {0x0C46, 0x0C48},
    {0x0C4A, 0x0C4D},
    {0x0C55, 0x0C56},
    {0x0C62, 0x0C63},
    // Kannada
    {0x0C81, 0x0C83},
    {0x0CBC, 0x0CBC},
    {0x0CBE, 0x0CC4},
    {0x0CC6, 0x0CC8},
    {0x0CCA, 0x0CCD},
    {0x0CD5, 0x0CD6},
    {0x0CE2, 0x0CE3},
    {0x0CF3, 0x0CF3},
    // Malayalam
    {0x0D00, 0x0D03},
    {0x0D3B, 0x0D3C},
    {0x0D3E, 0x0D44},
    {0x0D46, 0x0D48},
    {0x0D4A, 0x0D4D},
    {0x0D57, 0x0D57},
    {0x0D62, 0x0D63},
};

// Letters (vowels, consonants, avagraha, om and the extra letters) of the shipped scripts.
constexpr Range kLetters[] = {
    {'A', 'Z'},
    {'a', 'z'},
    {0x00C0, 0x00D6},
    {0x00D8, 0x00F6},
    {0x00F8, 0x024F},
    {0x1E00, 0x1EFF},
    // Devanagari
    {0x0904, 0x0939},
    {0x093D, 0x093D},
    {0x0950, 0x0950},
    {0x0958, 0x0961},
    {0x0971, 0x097F},
    {0xA8F2, 0xA8F7},
    {0xA8FB, 0xA8FB},
    {0xA8FD, 0xA8FE},
    // Bengali
    {0x0980, 0x0980},
    {0x0985, 0x09B9},
    {0x09BD, 0x09BD},
    {0x09CE, 0x09CE},
    {0x09DC, 0x09E1},
    {0x09F0, 0x09F1},
    {0x09FC, 0x09FC},
    // Gujarati
    {0x0A85, 0x0AB9},
    {0x0ABD, 0x0ABD},
    {0x0AD0, 0x0AD0},
    {0x0AE0, 0x0AE1},
    {0x0AF9, 0x0AF9},
    // Tamil
    {0x0B83, 0x0BB9},
    {0x0BD0, 0x0BD0},
    // Telugu
    {0x0C05, 0x0C39},
    {0x0C3D, 0x0C3D},
    {0x0C58, 0x0C5D},
    {0x0C60, 0x0C61},
    // Kannada
    {0x0C80, 0x0C80},
    {0x0C85, 0x0CB9},
    {0x0CBD, 0x0CBD},
    {0x0CDD, 0x0CE1},
    {0x0CF1, 0x0CF2},
    // Malayalam
    {0x0D04, 0x0D3A},
    {0x0D3D, 0x0D3D},
    {0x0D4E, 0x0D4E},
    {0x0D54, 0x0D56},
    {0x0D5F, 0x0D61},
    {0x0D7A, 0x0D7F},
};

// Digits: ASCII and the native digits of the shipped Indic scripts.
constexpr Range kDigits[] = {{'0', '9'},       {0x0966, 0x096F}, {0x09E6, 0x09EF}, {0x0AE6, 0x0AEF},
                             {0x0BE6, 0x0BEF}, {0x0C66, 0x0C6F}, {0x0CE6, 0x0CEF}, {0x0D66, 0x0D6F}};

// Viramas that join the next consonant into one written cluster. Tamil's pulli is left out: it is written
// visibly and the consonant after it starts a new character.
constexpr char32_t kViramas[] = {0x094D, 0x09CD, 0x0ACD, 0x0C4D, 0x0CCD, 0x0D4D};

bool IsMark(char32_t c) {
    return InRanges(c, kMarks);
}
bool IsLetter(char32_t c) {
    return InRanges(c, kLetters);
}
bool IsVirama(char32_t c) {
    for (const char32_t v : kViramas) {
        if (c == v) return true;
    }
    return false;
}
// The Indic block of a code point (0x0900 Devanagari ... 0x0D00 Malayalam), 0 outside them.
char32_t IndicBlock(char32_t c) {
    return c >= 0x0900 && c <= 0x0D7F ? (c & ~char32_t{0x7F}) : 0;
}

struct Decoded {
    char32_t code = 0;
    size_t length = 1;
    bool valid = false;
};

// One UTF-8 sequence at `at`, rejecting overlong forms, surrogates and values past U+10FFFF.
Decoded Decode(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    if (lead < 0x80) return {lead, 1, true};
    size_t length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return {};
    }
    if (at + length > text.size()) return {};
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {};
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    return {code, length, true};
}

// Calls `visit(start, end)` for each character (grapheme cluster) of `text`; stops when it returns false.
template <typename Visit>
void ForEachCharacter(std::string_view text, Visit visit) {
    size_t start = 0;
    size_t at = 0;
    std::optional<char32_t> previous;
    while (at < text.size()) {
        const Decoded d = Decode(text, at);
        bool joins = false;
        if (d.valid && previous && at > start) {
            // A mark stays with its letter; after a virama a consonant of the same script continues the
            // cluster (a conjunct); after a joiner the next letter does too.
            joins =
                IsMark(d.code) ||
                (IsVirama(*previous) && IsLetter(d.code) && IndicBlock(d.code) == IndicBlock(*previous)) ||
                (*previous == 0x200D && IsLetter(d.code));
        }
        if (!joins && at > start) {
            if (!visit(start, at)) return;
            start = at;
        }
        previous = d.valid ? std::optional(d.code) : std::nullopt;
        at += d.valid ? d.length : 1;
    }
    if (at > start) visit(start, at);
}

} // namespace

size_t PlayerNameLength(std::string_view name) {
    size_t count = 0;
    ForEachCharacter(name, [&](size_t, size_t) {
        ++count;
        return true;
    });
    return count;
}

std::string CutPlayerName(std::string_view name, size_t count) {
    size_t end = 0;
    size_t taken = 0;
    ForEachCharacter(name, [&](size_t, size_t stop) {
        if (taken == count) return false;
        ++taken;
        end = stop;
        return true;
    });
    return std::string(name.substr(0, end));
}

std::string SquadPageName(std::string_view name) {
    if (PlayerNameLength(name) > 12) return CutPlayerName(name, 10);
    return std::string(name);
}

int PlayerNameError(std::string_view name) {
    if (name.find_first_not_of(' ') == std::string_view::npos) return 560;
    bool afterLetter = false;
    for (size_t at = 0; at < name.size();) {
        const Decoded d = Decode(name, at);
        if (!d.valid) return 559;
        const char32_t c = d.code;
        if (IsLetter(c)) {
            afterLetter = true;
        } else if (IsMark(c)) {
            // A mark must sit on a letter (or on the marks that follow one).
            if (!afterLetter) return 559;
        } else if (InRanges(c, kDigits) || c == '-' || c == ' ') {
            afterLetter = false;
        } else {
            return 559;
        }
        at += d.length;
    }
    return 0;
}

std::string EditedPlayerName(std::string_view name) {
    const size_t first = name.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(name.substr(first));
}

} // namespace cricket
