#include "platform/text_metrics.h"
#include "platform/ui.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::FittedText;
using platform::Text;
using platform::TextExtent;
using platform::TextOverflow;
using platform::TextStyle;
using platform::Ui;
using platform::Vec2;

// Every byte half an em wide, every line 1.25 em tall: sizes in the cases below are easy to work out.
class FixedMetrics final : public platform::TextMetrics {
public:
    TextExtent Measure(std::string_view utf8, const TextStyle& style, float maxWidth) override {
        ++calls;
        TextExtent extent;
        const float advance = 0.5f * style.pixelSize;
        size_t start = 0;
        while (start <= utf8.size()) {
            size_t end = utf8.find('\n', start);
            if (end == std::string_view::npos) end = utf8.size();
            const std::string_view paragraph = utf8.substr(start, end - start);
            float line = 0.0f;
            size_t i = 0;
            while (i <= paragraph.size()) {
                size_t wordEnd = paragraph.find(' ', i);
                if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
                const float word = static_cast<float>(wordEnd - i) * advance;
                const float tried = i == 0 ? word : line + advance + word;
                if (maxWidth > 0.0f && i > 0 && tried > maxWidth) {
                    extent.width = std::max(extent.width, line);
                    ++extent.lines;
                    line = word;
                } else {
                    line = tried;
                }
                i = wordEnd + 1;
            }
            extent.width = std::max(extent.width, line);
            ++extent.lines;
            start = end + 1;
        }
        extent.height = 1.25f * style.pixelSize * static_cast<float>(extent.lines);
        return extent;
    }
    int calls = 0;
};

struct FitCase {
    const char* name;
    std::string text;
    Vec2 box;
    bool wrap = false;
    TextOverflow overflow = TextOverflow::Ellipsis;
    bool shrink = true;
    // What the fit must come to.
    float minSize = 0.0f;
    float maxSize = 0.0f;
    bool cut = false;
    bool wrapped = false;
};

class TextFit : public ::testing::TestWithParam<FitCase> {};

// On the reference canvas (scale 1) at size 20: 10 px a byte, 25 px a line.
TEST_P(TextFit, ShrinksThenCutsOrWrapsAndWhatIsDrawnFitsTheBox) {
    const FitCase& c = GetParam();
    Ui ui;
    FixedMetrics metrics;
    ui.SetTextMetrics(&metrics);
    auto* label = ui.Root().AddChild<Text>("Label", c.text);
    label->Place(Vec2(0, 0), Vec2(0, 0), c.box);
    label->SetFontSize(20);
    label->SetWrap(c.wrap);
    label->SetOverflow(c.overflow);
    label->SetShrinkToFit(c.shrink);

    const FittedText& fitted = label->Fitted();
    EXPECT_GE(fitted.fontSize, c.minSize - 1e-3f);
    EXPECT_LE(fitted.fontSize, c.maxSize + 1e-3f);
    EXPECT_EQ(fitted.wrap, c.wrapped);
    const std::string ellipsis = "\xE2\x80\xA6";
    if (c.cut) {
        ASSERT_GE(fitted.text.size(), ellipsis.size());
        EXPECT_EQ(fitted.text.substr(fitted.text.size() - ellipsis.size()), ellipsis);
        EXPECT_EQ(c.text.rfind(fitted.text.substr(0, fitted.text.size() - ellipsis.size()), 0), 0u);
    } else {
        EXPECT_EQ(fitted.text, c.text);
    }
    if (c.shrink) {
        const TextExtent drawn =
            metrics.Measure(fitted.text, label->FittedStyle(), fitted.wrap ? c.box.x : 0.0f);
        EXPECT_LE(drawn.width, c.box.x + 0.5f);
        if (drawn.lines > 1) {
            EXPECT_LE(drawn.height, c.box.y + 0.5f);
        }
    }
    // Asked again with nothing changed, it is not measured again.
    const int calls = metrics.calls;
    label->Fitted();
    EXPECT_EQ(metrics.calls, calls);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFit,
    ::testing::Values(
        FitCase{"FitsAsSet", "PLAY", {100, 30}, false, TextOverflow::Ellipsis, true, 20, 20},
        // 12 bytes: 120 px at 20, so 100 px fits at 16.66 and below: 80 % (16) is the largest step.
        FitCase{
            "ShrinksByWholeSteps", "QUICK MATCH!", {100, 30}, false, TextOverflow::Ellipsis, true, 16, 16},
        // 40 bytes need 400 px at 20: even 11 (55 %) is 220 px, so it is cut.
        FitCase{"CutWhenTheSmallestIsTooBig",
                std::string(40, 'x'),
                {100, 30},
                false,
                TextOverflow::Ellipsis,
                true,
                11,
                11,
                true},
        FitCase{"TurnedOffIsLeftAlone",
                std::string(40, 'x'),
                {100, 30},
                false,
                TextOverflow::Ellipsis,
                false,
                20,
                20},
        // Two lines of two words at 20 are 50 px tall, too tall for 40; at 16 (80 %) they are 40 px, and
        // three words are still too wide for one line.
        FitCase{"WrappedTextShrinksToItsHeight",
                "aaaa bbbb cccc dddd",
                {100, 40},
                true,
                TextOverflow::Ellipsis,
                true,
                16,
                16,
                false,
                true},
        FitCase{"WrappedTextTooTallIsCut",
                "aaaa bbbb cccc dddd eeee ffff gggg hhhh",
                {100, 30},
                true,
                TextOverflow::Ellipsis,
                true,
                11,
                11,
                true,
                true},
        // Too wide on one line even at the smallest size: the Wrap overflow breaks it, at the largest size
        // at which its lines fit the box.
        FitCase{"WrapOverflowBreaksOntoLines",
                "aaaaaaa bbbbbbb ccccccc",
                {90, 80},
                false,
                TextOverflow::Wrap,
                true,
                11,
                20,
                false,
                true}),
    [](const ::testing::TestParamInfo<FitCase>& param) { return param.param.name; });

TEST(TextFit, ABoxOrMetricsChangeFitsAgain) {
    Ui ui;
    FixedMetrics metrics;
    ui.SetTextMetrics(&metrics);
    auto* label = ui.Root().AddChild<Text>("Label", "QUICK MATCH!");
    label->Place(Vec2(0, 0), Vec2(0, 0), Vec2(100, 30));
    label->SetFontSize(20);
    EXPECT_FLOAT_EQ(label->Fitted().fontSize, 16.0f);
    label->SetSize(Vec2(200, 30));
    EXPECT_FLOAT_EQ(label->Fitted().fontSize, 20.0f);
    // A screen half the size halves the box and the text alike: the fit in reference units stays.
    ui.SetScreenSize(640, 360);
    EXPECT_FLOAT_EQ(label->Fitted().fontSize, 20.0f);
    ui.SetTextMetrics(nullptr);
    EXPECT_EQ(&ui.Metrics(), &platform::DefaultTextMetrics());
}

TEST(TextCutPoints, NeverPartALetterFromItsMarks) {
    // "क्षि" (ka, virama, ssa, vowel sign i) then a space and "A": the only cuts are before the space, before
    // "A" and at the end.
    const std::string text = "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xBF A";
    const std::vector<size_t> cuts = platform::TextCutPoints(text);
    EXPECT_EQ(cuts, (std::vector<size_t>{12, 13, 14}));
    EXPECT_EQ(platform::TextCutPoints("ab"), (std::vector<size_t>{1, 2}));
}

TEST(ApproximateTextMetrics, WrapsLikeTheDrawingAndCountsMarksAsNarrow) {
    platform::ApproximateTextMetrics metrics;
    TextStyle style;
    style.pixelSize = 20.0f;
    const TextExtent one = metrics.Measure("PLAY NOW", style, 0.0f);
    EXPECT_EQ(one.lines, 1);
    EXPECT_GT(one.width, 60.0f);
    EXPECT_LT(one.width, 120.0f);
    const TextExtent wrapped = metrics.Measure("PLAY NOW", style, one.width - 1.0f);
    EXPECT_EQ(wrapped.lines, 2);
    EXPECT_NEAR(wrapped.height, 2.0f * 1.4f * 20.0f, 0.01f);
    EXPECT_EQ(metrics.Measure("A\nB\nC", style, 0.0f).lines, 3);
    // "कि" is one letter and its sign: narrower than two letters "कक".
    EXPECT_LT(platform::ApproximateTextMetrics::LineWidth("\xE0\xA4\x95\xE0\xA4\xBF", style),
              platform::ApproximateTextMetrics::LineWidth("\xE0\xA4\x95\xE0\xA4\x95", style));
}

} // namespace
