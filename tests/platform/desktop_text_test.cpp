/*
 * Exercises script splitting, shaping, measuring and drawing of text in the desktop FreeType
 * rasteriser. Splitting and hint lookup are plain functions, tested without any fonts. The
 * fixture's tests need the Noto fonts and skip themselves where these are absent, while the last
 * test makes its own rasteriser on a missing folder and so runs everywhere. Most font tests
 * compare two views of the same text, such as the measured block against the drawn bitmap, or
 * glyph counts against code points, so few of them depend on exact pixel values.
 */
#include "platform/backend/desktop/freetype_text.h"
#include "tests/common/log_capture.h"

#include <algorithm>
#include <numeric>

#include <gtest/gtest.h>

namespace {

using platform::FontFamily;
using platform::FreeTypeTextRasteriser;
using platform::TextBitmap;
using platform::TextStyle;

// Fields not set here, such as lineSpacing, keep the defaults of TextStyle; a test that needs
// another value sets it on the returned style.
TextStyle Style(float size, bool bold = false, std::string hint = {}) {
    TextStyle style;
    style.pixelSize = size;
    style.bold = bold;
    style.fontHint = std::move(hint);
    return style;
}

// Counts the pixels covered by more than about half (over 128 of 255), so faint smoothed edges do
// not pass for ink. An empty bitmap gives 0.
int Inked(const TextBitmap& b) {
    return static_cast<int>(
        std::count_if(b.coverage.begin(), b.coverage.end(), [](uint8_t c) { return c > 128; }));
}

TEST(DesktopTextTest, RunsFollowTheScriptAndCharactersOfNoScriptJoinTheirNeighbours) {
    using Run = platform::ScriptRun;
    struct Case {
        std::string text;
        std::vector<Run> runs;
    };
    // Five code points of three bytes each. Run limits are byte offsets, so the numbers below
    // count bytes and not letters.
    const std::string hindi = "खेलें"; // 15 bytes
    // Neutral characters join the run before them, or the one after them at the start of the text.
    // In "Play " plus the Hindi word plus "!", the space ends the Latin run at 5 and the mark ends
    // the second at 5 + 15 + 1 = 21; "42 " has nothing before it, so its 3 bytes join the Hindi
    // run, 0 to 18.
    const std::vector<Case> cases = {
        {"Play", {{0, 4, FontFamily::Latin}}},
        {"12 - 3", {{0, 6, FontFamily::Tamil}}}, // no script at all: the fallback
        {hindi, {{0, 15, FontFamily::Devanagari}}},
        {"Play " + hindi + "!", {{0, 5, FontFamily::Latin}, {5, 21, FontFamily::Devanagari}}},
        {"42 " + hindi, {{0, 18, FontFamily::Devanagari}}},
        {"தமிழ் ಕನ್ನಡ", {{0, 16, FontFamily::Tamil}, {16, 31, FontFamily::Kannada}}},
        // A broken byte is one character of no script, never a cut inside a sequence.
        {"a\xE0\xA4", {{0, 3, FontFamily::Latin}}},
    };
    for (const Case& c : cases) {
        // Tamil is the fallback so that the text of digits alone can't pass through some built-in
        // Latin default.
        const auto runs = platform::SplitScriptRuns(c.text, FontFamily::Tamil);
        // Must stop the test on a mismatch, because the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].begin, c.runs[i].begin) << c.text;
            EXPECT_EQ(runs[i].end, c.runs[i].end) << c.text;
            EXPECT_EQ(runs[i].family, c.runs[i].family) << c.text;
        }
    }
    // The lookup ignores case and takes a language name as well as a script's; an unknown name
    // gives Latin.
    EXPECT_EQ(platform::FontFamilyForHint("hindi"), FontFamily::Devanagari);
    EXPECT_EQ(platform::FontFamilyForHint("TELUGU"), FontFamily::Telugu);
    EXPECT_EQ(platform::FontFamilyForHint("Klingon"), FontFamily::Latin);
}

class DesktopTextFontsTest : public ::testing::Test {
protected:
    // A skip raised in SetUp keeps the test body from running, so the bodies may assume that the
    // fonts are loaded.
    void SetUp() override {
        if (!text.HasFonts()) GTEST_SKIP() << "the Noto fonts are not installed (fonts-noto-core)";
    }
    FreeTypeTextRasteriser text;
};

TEST_F(DesktopTextFontsTest, EveryLanguageOfTheGameIsShapedWithNoMissingGlyphs) {
    const std::vector<std::pair<std::string, std::string>> samples = {
        {"English", "Play the match"}, {"Hindi", "क्रिकेट खेलें"},           {"Bengali", "ক্রিকেট খেলুন"},
        {"Gujarati", "ક્રિકેટ રમો"},     {"Tamil", "கிரிக்கெட் விளையாடு"},  {"Telugu", "క్రికెట్ ఆడండి"},
        {"Kannada", "ಕ್ರಿಕೆಟ್ ಆಡಿ"},        {"Malayalam", "ക്രിക്കറ്റ് കളിക്കുക"}, {"Marathi", "क्रिकेट खेळा"},
    };
    for (const auto& [language, sample] : samples) {
        const auto shape = text.ShapeLine(sample, Style(32));
        // Without this lower bound, a shaper that returned no glyphs at all would also report none
        // missing.
        EXPECT_GT(shape.glyphs, 3) << language;
        EXPECT_EQ(shape.missing, 0) << language;
        TextBitmap bitmap;
        ASSERT_TRUE(text.Rasterise(sample, Style(32), 0, bitmap)) << language;
        EXPECT_GT(Inked(bitmap), 50) << language;
    }
}

// What a label shrinks by is what is drawn: the measured block holds the drawn bitmap's ink, wraps into
// the same lines, and grows with the size.
TEST_F(DesktopTextFontsTest, MeasuresMatchTheDrawnTextInEveryScript) {
    const std::vector<std::string> samples = {"Play the match now", "क्रिकेट खेलें अभी",
                                              "கிரிக்கெட் விளையாடு இப்போது", "ക്രിക്കറ്റ് കളിക്കുക ഇപ്പോൾ",
                                              "క్రికెట్ ఆడండి ఇప్పుడు"};
    for (const std::string& sample : samples) {
        // A width of 0 means no limit, so the text stays on one line.
        const platform::TextExtent line = text.Measure(sample, Style(30), 0);
        EXPECT_EQ(line.lines, 1) << sample;
        EXPECT_GE(line.width, text.ShapeLine(sample, Style(30)).width) << sample;
        TextBitmap bitmap;
        // At size 30 the width may differ by 2 * (2 + 1.8) + 1 = 8.6 pixels, the height by only 1.
        ASSERT_TRUE(text.Rasterise(sample, Style(30), 0, bitmap));
        // The bitmap is the block plus a margin of a few pixels on each side.
        EXPECT_NEAR(static_cast<float>(bitmap.width), line.width, 2.0f * (2.0f + 30.0f * 0.06f) + 1.0f)
            << sample;
        EXPECT_NEAR(static_cast<float>(bitmap.height), line.height, 1.0f) << sample;

        // At 60% of its own width the text has to break. A word too long for the limit stays
        // whole, so each word of a new sample must fit within that 60% or the width check fails.
        const platform::TextExtent wrapped = text.Measure(sample, Style(30), line.width * 0.6f);
        EXPECT_GE(wrapped.lines, 2) << sample;
        EXPECT_LE(wrapped.width, line.width * 0.6f + 1.0f) << sample;
        TextBitmap wrappedBitmap;
        ASSERT_TRUE(text.Rasterise(sample, Style(30), line.width * 0.6f, wrappedBitmap));
        EXPECT_NEAR(static_cast<float>(wrappedBitmap.height), wrapped.height, 1.0f) << sample;

        EXPECT_LT(text.Measure(sample, Style(20), 0).width, line.width) << sample;
    }
    EXPECT_EQ(text.Measure("", Style(30), 0).width, 0.0f);
}

TEST_F(DesktopTextFontsTest, SignsAScriptFontLacksAreDrawnFromTheLatinFontInPlace) {
    // Each script's font lacks some of these signs (and some digits); they must never come out as empty
    // boxes, and a conjunct next to them must still join.
    const std::string signs = " · & @ $ © ° 0123456789 – “”";
    struct Case {
        std::string language;
        std::string word;     // a word of the script
        std::string conjunct; // a consonant, virama and consonant that join
        // Counted in code points, not bytes: 3 for a consonant, virama and consonant, 2 for the
        // Latin "fi".
        int conjunctCodePoints;
    };
    const std::vector<Case> cases = {
        {"Latin", "Score", "fi", 2},    {"Bengali", "খেলুন", "ক্র", 3}, {"Devanagari", "खेलें", "क्र", 3},
        {"Gujarati", "રમો", "ક્ર", 3},   {"Kannada", "ಆಡಿ", "ಕ್ರ", 3},   {"Malayalam", "കളിക്കുക", "ക്ക", 3},
        {"Tamil", "விளையாடு", "க்ஷ", 3}, {"Telugu", "ఆడండి", "క్ర", 3},
    };
    for (const Case& c : cases) {
        for (bool bold : {false, true}) {
            const TextStyle style = Style(32, bold, c.language);
            // Puts the signs after the word, before it, and between conjuncts, so that the switch
            // between fonts happens in both directions and in mid-word.
            for (const std::string& sample :
                 {c.word + signs, signs + c.word, c.conjunct + "·" + c.conjunct + "@" + c.word + "°"}) {
                const auto shape = text.ShapeLine(sample, style);
                EXPECT_EQ(shape.missing, 0) << c.language << (bold ? " bold: " : ": ") << sample;
                TextBitmap bitmap;
                ASSERT_TRUE(text.Rasterise(sample, style, 0, bitmap)) << c.language;
                EXPECT_GT(Inked(bitmap), 50) << c.language;
            }
            // The space and the sign add two glyphs. A Bengali conjunct left unjoined would give 3
            // + 2 = 5, so fewer than 5 proves that it joined beside a fallback glyph.
            const auto joined = text.ShapeLine(c.conjunct + " ©", style);
            EXPECT_EQ(joined.missing, 0) << c.language;
            EXPECT_LT(joined.glyphs, c.conjunctCodePoints + 2) << c.language << ": " << c.conjunct;
        }
        // A sign between words takes room: the fallback glyphs advance the pen.
        const TextStyle style = Style(32, false, c.language);
        // Three signs must add over 30 pixels, more than 10 each on average at size 32.
        EXPECT_GT(text.ShapeLine(c.word + "©©©" + c.word, style).width,
                  text.ShapeLine(c.word + c.word, style).width + 30.0f)
            << c.language;
    }
}

// A shaper that mapped each code point to its own glyph would return 3 and fail here.
TEST_F(DesktopTextFontsTest, AConjunctBecomesFewerGlyphsThanItsCodePoints) {
    // क्र is three code points (ka, virama, ra) that shape into one or two glyphs; the Bengali ক্র likewise.
    EXPECT_LT(text.ShapeLine("क्र", Style(40)).glyphs, 3);
    EXPECT_LT(text.ShapeLine("ক্র", Style(40)).glyphs, 3);
}

TEST_F(DesktopTextFontsTest, BitmapsGrowWithSizeWeightAndLines) {
    TextBitmap small;
    TextBitmap large;
    TextBitmap bold;
    TextBitmap twoLines;
    ASSERT_TRUE(text.Rasterise("Willow Cricket", Style(20), 0, small));
    ASSERT_TRUE(text.Rasterise("Willow Cricket", Style(40), 0, large));
    ASSERT_TRUE(text.Rasterise("Willow Cricket", Style(40, true), 0, bold));
    ASSERT_TRUE(text.Rasterise("Willow\nCricket", Style(40), 0, twoLines));
    // The slack, 15% of the small width, covers margins and rounding that don't double exactly: a
    // small width of 120 allows 222 to 258.
    EXPECT_NEAR(large.width, 2 * small.width, small.width * 0.15);
    EXPECT_GT(bold.width, large.width);
    EXPECT_GT(Inked(bold), Inked(large));
    EXPECT_GT(twoLines.height, large.height * 1.8);
    EXPECT_LT(twoLines.width, large.width);
    // Bengali labels are drawn with half a line more between baselines; one line is unchanged.
    TextBitmap spaced;
    TextBitmap spacedOneLine;
    platform::TextStyle wide = Style(40);
    wide.lineSpacing = 1.5f;
    ASSERT_TRUE(text.Rasterise("Willow\nCricket", wide, 0, spaced));
    ASSERT_TRUE(text.Rasterise("Willow Cricket", wide, 0, spacedOneLine));
    // The difference between two lines and one is a single baseline step, and a spacing of 1.5
    // adds half of it. With a step of 50, the spaced block must be 25 pixels taller, give or take
    // 3.
    EXPECT_NEAR(spaced.height - twoLines.height, (twoLines.height - large.height) * 0.5, 3.0);
    EXPECT_EQ(spacedOneLine.height, large.height);
    // Coverage holds one byte per pixel with no padding between rows, and the baseline lies
    // strictly inside the bitmap.
    for (const TextBitmap* b : {&small, &large, &bold, &twoLines, &spaced}) {
        EXPECT_EQ(b->coverage.size(), static_cast<size_t>(b->width) * static_cast<size_t>(b->height));
        EXPECT_GT(b->baseline, 0.0f);
        EXPECT_LT(b->baseline, static_cast<float>(b->height));
    }
}

TEST_F(DesktopTextFontsTest, WrappingKeepsLinesWithinTheWidthAndLongWordsWhole) {
    const std::string sentence = "Bat, bowl and field every ball of the match";
    TextBitmap one;
    TextBitmap wrapped;
    ASSERT_TRUE(text.Rasterise(sentence, Style(24), 0, one));
    ASSERT_TRUE(text.Rasterise(sentence, Style(24), 160, wrapped));
    EXPECT_GE(wrapped.height, one.height * 3);
    // The bitmap keeps a small margin either side of the line.
    EXPECT_LE(wrapped.width, 160 + 2 * (1 + 2));
    // The limit of 20 is far narrower than the word, which must overflow it on a single line and
    // not be split.
    TextBitmap word;
    ASSERT_TRUE(text.Rasterise("Supercalifragilistic", Style(24), 20, word));
    EXPECT_GT(word.width, 100);
    EXPECT_LT(word.height, one.height * 1.5);
}

// Empty text, a zero size and an absurdly large one are ordinary refusals: the result is false,
// the bitmap stays empty and nothing is logged as a warning.
TEST_F(DesktopTextFontsTest, NothingToDrawIsRefusedQuietly) {
    testing_common::LogCapture log;
    TextBitmap out;
    EXPECT_FALSE(text.Rasterise("", Style(24), 0, out));
    EXPECT_FALSE(text.Rasterise("x", Style(0), 0, out));
    EXPECT_FALSE(text.Rasterise("x", Style(1e9f), 0, out));
    EXPECT_TRUE(out.coverage.empty());
    EXPECT_FALSE(log.HasWarningOrError());
}

TEST(DesktopTextMissingFontsTest, WithNoFontsNothingIsDrawnAndItIsReported) {
    testing_common::LogCapture log;
    // Made after the log capture, so that a report written by the constructor is caught too.
    FreeTypeTextRasteriser text({"/nonexistent-font-folder"});
    EXPECT_FALSE(text.HasFonts());
    TextBitmap out;
    EXPECT_FALSE(text.Rasterise("Play", Style(24), 0, out));
    EXPECT_TRUE(log.Contains("NotoSans-Regular.ttf"));
}

} // namespace
