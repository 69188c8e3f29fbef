#pragma once

#include <string>
#include <string_view>
#include <vector>

// How big a text is when drawn, asked by the widgets before they draw it so that a label can shrink into its
// box. Each backend answers with the same shaping it draws with (FreeType + HarfBuzz on desktop, the
// browser's canvas on the web); with no backend an estimate from average glyph widths stands in, close enough
// for the headless tests to see which texts are too long.
namespace platform {

struct TextStyle {
    // Font size in framebuffer pixels (the em size).
    float pixelSize = 24.0f;
    bool bold = false;
    // A family to prefer ("Devanagari", "Tamil", ...); empty picks the font by each run's script.
    std::string fontHint;
    // Multiple of the font's line height between the baselines of wrapped or '\n'-separated lines.
    float lineSpacing = 1.0f;
};

struct TextExtent {
    // The widest line, in pixels: its advance, or its ink where glyphs reach past the advance.
    float width = 0.0f;
    // From the first line's top to the last line's bottom: one line's height plus the pitch of each further
    // line, in pixels.
    float height = 0.0f;
    int lines = 0;
};

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Lines break at '\n' and, when maxWidth > 0, between words as the drawing breaks them (a word wider than
    // maxWidth keeps its own line).
    virtual TextExtent Measure(std::string_view utf8, const TextStyle& style, float maxWidth) = 0;
};

// The estimate used without a backend: each code point advances by an average width for its kind (Latin
// capitals, small letters, digits, spaces, Indic letters; the Indic vowel signs and viramas that sit on a
// letter add little), and a line is 1.4 em tall (1.6 em for the Indic scripts' taller marks).
class ApproximateTextMetrics final : public TextMetrics {
public:
    TextExtent Measure(std::string_view utf8, const TextStyle& style, float maxWidth) override;
    // One line's advance, unwrapped.
    static float LineWidth(std::string_view utf8, const TextStyle& style);
};

// Byte offsets (after 0, in order, ending with the text's size) where the text may be cut without parting a
// letter from the vowel signs, viramas and joiners that lean on it.
std::vector<size_t> TextCutPoints(std::string_view utf8);

// The estimate, shared by every widget tree that has no backend's metrics.
TextMetrics& DefaultTextMetrics();

} // namespace platform
