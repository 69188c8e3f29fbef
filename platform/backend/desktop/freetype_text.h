#pragma once

#include "platform/backend/gl/text_raster.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

// Text drawn natively: HarfBuzz shapes each run of one script with the Noto font for that script (so
// Devanagari, Bengali, Tamil... join into their proper conjuncts) and FreeType renders the glyphs. Whole
// clusters the script's font lacks (·, &, ©, ° and the like) are set in the Latin font in their place.
namespace platform {

// Font families by script, as TextStyle::fontHint names them.
enum class FontFamily { Latin, Devanagari, Bengali, Gujarati, Tamil, Telugu, Kannada, Malayalam, Count };
std::string_view FontFamilyName(FontFamily family);
// "Devanagari", "hindi"... (case-insensitive family names and the languages written in them); Latin when
// the hint is empty or unknown.
FontFamily FontFamilyForHint(std::string_view hint);
// The family whose script the code point belongs to, or Count for characters of no particular script
// (spaces, digits, punctuation, joiners).
FontFamily FontFamilyForCodePoint(char32_t codePoint);

// A run of the text set in one family: [begin, end) in bytes.
struct ScriptRun {
    size_t begin = 0;
    size_t end = 0;
    FontFamily family = FontFamily::Latin;
};
// Splits one line into runs by script. Characters of no script join the run before them (or, at the start,
// the one after); a text with no script at all is one run in `fallback`.
std::vector<ScriptRun> SplitScriptRuns(std::string_view utf8, FontFamily fallback);

// Where the fonts are looked for, in order: $CRICKET_FONTS, <resources>/Fonts, the fonts copied into the
// build, the system's Noto folder.
std::vector<std::filesystem::path> DefaultFontFolders();

class FreeTypeTextRasteriser : public TextRasteriser {
public:
    explicit FreeTypeTextRasteriser(std::vector<std::filesystem::path> fontFolders = DefaultFontFolders());
    ~FreeTypeTextRasteriser() override;
    FreeTypeTextRasteriser(const FreeTypeTextRasteriser&) = delete;
    FreeTypeTextRasteriser& operator=(const FreeTypeTextRasteriser&) = delete;

    bool Rasterise(std::string_view utf8, const TextStyle& style, float maxWidth, TextBitmap& out) override;
    // The lines as Rasterise breaks and shapes them, without drawing.
    TextExtent Measure(std::string_view utf8, const TextStyle& style, float maxWidth) override;

    // The Latin regular font was found (without it nothing is drawn).
    bool HasFonts();
    // One line as shaped, without wrapping: its width in pixels, the glyphs HarfBuzz produced (a conjunct
    // is fewer glyphs than its code points) and how many of them the font lacks (drawn as empty boxes).
    struct LineShape {
        float width = 0.0f;
        int glyphs = 0;
        int missing = 0;
    };
    LineShape ShapeLine(std::string_view utf8, const TextStyle& style);

private:
    // The lines of a text as drawn, and the measures of the block they make.
    struct Block;
    bool LayOut(std::string_view utf8, const TextStyle& style, float maxWidth, Block& block);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
