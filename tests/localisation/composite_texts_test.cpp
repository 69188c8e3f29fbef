#include "localisation/composite_texts.h"

#include <string>

#include <gtest/gtest.h>

namespace cricket {
namespace {

// Texts named after their number, so a composite shows which texts it joined and how.
std::string NamedText(int index) {
    return "t" + std::to_string(index);
}

std::string Build(int index, LiveInningsFigures figures = {}) {
    return BuildCompositeText(index, NamedText, figures).value_or("<plain>");
}

TEST(CompositeTexts, JoinTheirTextsWithTheExactSeparators) {
    struct Case {
        int index;
        const char* expected;
    };
    const Case cases[] = {
        {18, "t18 t19"},
        {22, "t22 \n\nt23 \n\nt24 \n\t\tt25 \n\t\tt26 \n\t\tt27 \nt28 \n\t\tt29 \n\t\tt30 \n\t\tt31 \nt32 "
             "\n\t\tt33"
             " \n\t\tt34 \n\t\tt35"},
        {48, "t48 \n1 t49: t50 t51 \n2 t52: t53"},
        {54, "t54 \n\n1 t11: \nt55 t56 t57 \n\n2 t12: \nt58 t59 t60"},
        {65, "- t65 \n- t66 \n- t67"},
        {69,
         "t68 \nt69 \n\t\t* t70:4 t74 \n\t\t* t71:6 t74 \n\t\t* t72:2 t74 \n\t\t* t73:2 t74 \n\t\t* t75:2 t74"
         " \n\t\tt76\n\nt77\nt78 \n\t\t* t79:2 t74 \n\t\t* t80:6 t74 \n\t\t* t81:4 t74 \n\t\t* t82:2 t74"},
        {96, "t96 t97 t98 t99 t100"},
        {101, "t101 t102 t103 \nt104 \nt105 \nt106 \nt107 \nt108 \nt109 \nt110"},
        {124, "t124!"},
        {288, "t288.\nt178!"},
        {380, "t380 t381"},
        {383, "t383\nt384"},
        {600, "t600\nt601\nt602"},
        {626, "t626\n\nt627\nt628\nt629\n\nt630\nt631\n\nt632\nt633\nt634\nt635\nt636"},
        {642, "t642.\nt567!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Build(c.index), c.expected) << "label " << c.index;
}

TEST(CompositeTexts, PlainLabelsAreNotComposites) {
    for (int index : {-1, 0, 19, 235, 646, 647}) {
        EXPECT_FALSE(IsCompositeLabel(index)) << index;
        EXPECT_EQ(Build(index), "<plain>") << index;
        EXPECT_TRUE(CompositeParts(index).empty()) << index;
    }
}

TEST(CompositeTexts, FiguresFillTheirPlaceholders) {
    const auto text = [](int index) -> std::string {
        switch (index) {
        case 267:
            return "Overs: #";
        case 268:
            return "Run rate:";
        case 392:
            return "#% OFF";
        case 637:
            return "Overs bowled: #";
        default:
            return {};
        }
    };
    const LiveInningsFigures figures{/*battingRuns=*/87, /*battingBalls=*/71, /*bowlingBalls=*/45};
    EXPECT_EQ(BuildCompositeText(267, text, figures), "Overs: 11");
    EXPECT_EQ(BuildCompositeText(268, text, figures), "Run rate: 7.91");
    EXPECT_EQ(BuildCompositeText(392, text, figures), "50% OFF");
    EXPECT_EQ(BuildCompositeText(637, text, figures), "Overs bowled: 7.3");
}

TEST(CompositeTexts, RunRateAndOvers) {
    struct Case {
        int runs;
        int balls;
        const char* rate;
    };
    const Case cases[] = {
        {0, 0, "0.00"},     // nothing bowled yet
        {12, 3, "24.00"},   // before the first complete over: the rate of the balls so far
        {7, 6, "7.00"},     // one over
        {10, 11, "10.00"},  // runs per completed over: 1 over
        {100, 60, "10.00"}, // ten overs
        {1, 18, "0.33"},    // rounded to two decimals
        {2, 18, "0.67"},    // rounded half up
        {5, 48, "0.63"},    // 0.625
        {-4, -6, "0.00"},   // damaged figures never read negative
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunRateForLabel(c.runs, c.balls), c.rate) << c.runs << " from " << c.balls;
    EXPECT_EQ(OversForLabel(0), "0.0");
    EXPECT_EQ(OversForLabel(5), "0.5");
    EXPECT_EQ(OversForLabel(6), "1.0");
    EXPECT_EQ(OversForLabel(119), "19.5");
    EXPECT_EQ(OversForLabel(-1), "0.0");
}

TEST(CompositeTexts, EveryLabelIsAmongItsParts) {
    // The label's own text is part of every composite but 69 (the points guide starts with its title, 68).
    for (int label : CompositeLabels()) {
        const auto parts = CompositeParts(label);
        ASSERT_FALSE(parts.empty()) << label;
        const int first = label == 69 ? 68 : label;
        EXPECT_EQ(parts.front(), first) << label;
    }
}

} // namespace
} // namespace cricket
