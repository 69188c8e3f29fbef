/*
 * Estimates the size of UTF-8 text without any font, from fixed average widths per code point.
 * Measuring and cutting both walk the bytes through one decoder, which moves forward even on
 * malformed input, so their loops end. Widths add up in em and are scaled by the pixel size once
 * per run; the line breaking then works on those pixel widths. No state is kept between calls.
 */
#include "platform/text_metrics.h"

#include <algorithm>

namespace platform {
namespace {

char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = b0 < 0x80             ? 0
                : (b0 & 0xE0) == 0xC0 ? 1
                : (b0 & 0xF0) == 0xE0 ? 2
                : (b0 & 0xF8) == 0xF0 ? 3
                                      : -1;
    // A stray continuation byte, or a sequence cut off by the end of the text, uses up one byte
    // and reads as U+FFFD. The negative case must be tested first, before the cast to size_t.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes.
    char32_t cp = extra == 0 ? b0 : static_cast<char32_t>(b0 & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

bool IsIndic(char32_t cp) {
    return cp >= 0x0900 && cp <= 0x0D7F;
}

// The dependent vowel signs, viramas and other marks of the Indic blocks: each block's letters end by
// 0x39 within its 128 code points, and most of what follows leans on a letter.
bool IsIndicMark(char32_t cp) {
    if (!IsIndic(cp)) return false;
    // The blocks start at multiples of 0x80, so one offset test serves them all: U+093F and U+0BBF
    // both give 0x3F, a mark.
    const unsigned offset = static_cast<unsigned>(cp) & 0x7F;
    return offset <= 0x03 || (offset >= 0x3A && offset <= 0x57) || offset == 0x62 || offset == 0x63;
}

// Average advances in em, from the Noto faces the game ships.
float Advance(char32_t cp, bool bold) {
    float em = 0.56f;
    if (cp == ' ')
        em = 0.26f;
    else if (cp >= '0' && cp <= '9')
        em = 0.57f;
    else if (cp >= 'A' && cp <= 'Z')
        em = 0.64f;
    else if (cp >= 'a' && cp <= 'z')
        em = 0.53f;
    else if (cp == 'i' || cp == 'l' || cp == '.' || cp == ',' || cp == ':' || cp == '\'' || cp == '|')
        em = 0.27f;
    else if (IsIndicMark(cp))
        em = 0.18f;
    else if (IsIndic(cp))
        em = 0.68f;
    else if (cp == 0x200C || cp == 0x200D)
        em = 0.0f;
    return bold ? em * 1.06f : em;
}

float LineHeight(std::string_view utf8, const TextStyle& style) {
    bool indic = false;
    for (size_t i = 0; i < utf8.size() && !indic;)
        indic = IsIndic(NextCodePoint(utf8, i));
    return style.pixelSize * (indic || !style.fontHint.empty() ? 1.6f : 1.4f);
}

} // namespace

float ApproximateTextMetrics::LineWidth(std::string_view utf8, const TextStyle& style) {
    float width = 0.0f;
    for (size_t i = 0; i < utf8.size();)
        width += Advance(NextCodePoint(utf8, i), style.bold);
    return width * style.pixelSize;
}

TextExtent ApproximateTextMetrics::Measure(std::string_view utf8, const TextStyle& style, float maxWidth) {
    TextExtent extent;
    const float lineHeight = LineHeight(utf8, style);
    size_t start = 0;
    // With <=, empty text still counts as one line, and a final '\n' adds an empty one.
    while (start <= utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        // Negative means no word on this line yet, which a width of 0 could not tell from an empty
        // word.
        const std::string_view paragraph = utf8.substr(start, end - start);
        // The same greedy breaking as the drawing: as many words per line as fit.
        float current = -1.0f;
        size_t i = 0;
        while (i <= paragraph.size()) {
            size_t wordEnd = paragraph.find(' ', i);
            if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
            const float word = LineWidth(paragraph.substr(i, wordEnd - i), style);
            const float tried = current < 0.0f ? word : current + LineWidth(" ", style) + word;
            // The first word never breaks, however wide. At 10 px, "aa bb" with maxWidth 20 tries
            // 10.6 + 2.6 + 10.6 = 23.8, so it becomes two lines of 10.6.
            if (maxWidth > 0.0f && current >= 0.0f && tried > maxWidth) {
                extent.width = std::max(extent.width, current);
                ++extent.lines;
                current = word;
            } else {
                current = tried;
            }
            if (maxWidth <= 0.0f) {
                current = LineWidth(paragraph, style);
                break;
            }
            i = wordEnd + 1;
        }
        // The paragraph's last line is counted here, since the loop counts a line only when it
        // breaks one off.
        extent.width = std::max(extent.width, std::max(0.0f, current));
        ++extent.lines;
        start = end + 1;
    }
    extent.height = lineHeight * (1.0f + style.lineSpacing * static_cast<float>(extent.lines - 1));
    return extent;
}

std::vector<size_t> TextCutPoints(std::string_view utf8) {
    std::vector<size_t> cuts;
    char32_t previous = 0;
    for (size_t i = 0; i < utf8.size();) {
        const size_t at = i;
        const char32_t cp = NextCodePoint(utf8, i);
        const bool leans = IsIndicMark(cp) || cp == 0x200C || cp == 0x200D;
        // A letter after a virama (offset 0x4D) may join the one before: U+0915 U+094D U+0937
        // gives only the cut at 9, its end.
        const bool afterVirama = IsIndic(previous) && (static_cast<unsigned>(previous) & 0x7F) == 0x4D;
        if (at > 0 && !leans && !afterVirama) cuts.push_back(at);
        previous = cp;
    }
    cuts.push_back(utf8.size());
    return cuts;
}

TextMetrics& DefaultTextMetrics() {
    static ApproximateTextMetrics metrics;
    return metrics;
}

} // namespace platform
