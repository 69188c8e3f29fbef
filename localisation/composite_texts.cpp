/*
 * Joins numbered texts into longer labels by way of a fixed table of patterns. A label number is
 * looked up in the table, its pattern is walked piece by piece, and each number met is fetched
 * through the caller's lookup function. Some rows then work a figure of the innings in progress
 * into the joined text. The caller passes those figures in, so building a text reads no match
 * state itself; only the function that gathers the figures looks at the controller.
 */
#include "localisation/composite_texts.h"

#include "core/controller/controller.h"
#include "localisation/text_lines.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace cricket {
namespace {

// What a composite adds to its texts beyond joining them.
enum class Figure { None, CompletedOvers, RunRate, Fifty, BowlingOvers };

struct Composite {
    // Rows are kept in increasing order of this number, since CompositeLabels returns them in
    // table order. The search itself works in any order.
    int index;
    // The texts to join: "{N}" is text N, everything else is copied as it stands.
    std::string_view pattern;
    // Rows that name no figure get None, which leaves the joined text as it is.
    Figure figure = Figure::None;
};

// clang-format off
constexpr std::array<Composite, 30> kComposites{{
    {18, "{18} {19}"},
    {20, "{20} {21}"},
    {22, "{22} \n\n{23} \n\n{24} \n\t\t{25} \n\t\t{26} \n\t\t{27} \n{28} \n\t\t{29} \n\t\t{30} \n\t\t{31} \n{32}"
         " \n\t\t{33} \n\t\t{34} \n\t\t{35}"},
    {36, "{36} \n{37} \n\t- {38} \n\t- {39} \n\t- {40} \n\t- {41} \n\t- {42} \n\t- {43} \n\t- {44} \n\t- {45}"
         " \n\t- {46} \n\t- {47}"},
    {48, "{48} \n1 {49}: {50} {51} \n2 {52}: {53}"},
    {54, "{54} \n\n1 {11}: \n{55} {56} {57} \n\n2 {12}: \n{58} {59} {60}"},
    {61, "{61} \n{62} \n{63} \n{64}"},
    {65, "- {65} \n- {66} \n- {67}"},
    {69, "{68} \n{69} \n\t\t* {70}:4 {74} \n\t\t* {71}:6 {74} \n\t\t* {72}:2 {74} \n\t\t* {73}:2 {74}"
         " \n\t\t* {75}:2 {74} \n\t\t{76}\n\n{77}\n{78} \n\t\t* {79}:2 {74} \n\t\t* {80}:6 {74}"
         " \n\t\t* {81}:4 {74} \n\t\t* {82}:2 {74}"},
    {83, "{83} \n\n{84} \n\n\t\t* {85} \n\t\t* {86} \n\t\t* {87} \n\t\t* {88} \n\t\t* {89} \n\t\t* {90}"
         " \n\t\t* {91} \n\t\t* {92} \n\t\t* {93} \n\t\t* {94}"},
    {96, "{96} {97} {98} {99} {100}"},
    {101, "{101} {102} {103} \n{104} \n{105} \n{106} \n{107} \n{108} \n{109} \n{110}"},
    {124, "{124}!"},
    {223, "{223}"},
    {267, "{267}", Figure::CompletedOvers},
    {268, "{268} ", Figure::RunRate},
    {288, "{288}.\n{178}!"},
    {355, "{355} {356} {357}"},
    {375, "{375} {376}"},
    {377, "{377} {378}"},
    {380, "{380} {381}"},
    {383, "{383}\n{384}"},
    {392, "{392}", Figure::Fifty},
    {492, "{492}\n\n{493}"},
    {594, "{594}\n{595}\n{596}"},
    {597, "{597}\n{598}\n{599}"},
    {600, "{600}\n{601}\n{602}"},
    {626, "{626}\n\n{627}\n{628}\n{629}\n\n{630}\n{631}\n\n{632}\n{633}\n{634}\n{635}\n{636}"},
    {637, "{637}", Figure::BowlingOvers},
    {642, "{642}.\n{567}!"},
}};
// clang-format on

const Composite* FindComposite(int index) {
    for (const Composite& c : kComposites)
        if (c.index == index) return &c;
    return nullptr;
}

// Calls `part` for every "{N}" of the pattern and `literal` for the text between them.
template <typename Part, typename Literal>
void WalkPattern(std::string_view pattern, Part&& part, Literal&& literal) {
    // "{20} {21}" gives literal "", part 20, literal " ", part 21: the literal before a brace may
    // be empty. A pattern must close every brace and hold only decimal digits between the two.
    size_t i = 0;
    while (i < pattern.size()) {
        const size_t open = pattern.find('{', i);
        if (open == std::string_view::npos) {
            literal(pattern.substr(i));
            return;
        }
        literal(pattern.substr(i, open - i));
        const size_t close = pattern.find('}', open);
        int number = 0;
        for (size_t k = open + 1; k < close; ++k)
            number = number * 10 + (pattern[k] - '0');
        part(number);
        i = close + 1;
    }
}

} // namespace

LiveInningsFigures CurrentInningsFigures() {
    LiveInningsFigures figures;
    const auto& teams = CONTROLLER::TeamList;
    // A side's index may be negative or past the end of the list; its figures then stay at zero.
    const auto valid = [&](int index) { return index >= 0 && index < static_cast<int>(teams.size()); };
    if (valid(CONTROLLER::BattingTeamIndex)) {
        const TeamInfo& batting = teams[static_cast<size_t>(CONTROLLER::BattingTeamIndex)];
        figures.battingRuns = batting.currentMatchScores;
        figures.battingBalls = batting.currentMatchBalls;
    }
    if (valid(CONTROLLER::BowlingTeamIndex))
        figures.bowlingBalls = teams[static_cast<size_t>(CONTROLLER::BowlingTeamIndex)].currentMatchBalls;
    return figures;
}

bool IsCompositeLabel(int index) {
    return FindComposite(index) != nullptr;
}

std::optional<std::string> BuildCompositeText(int index, const TextLookup& text,
                                              const LiveInningsFigures& figures) {
    const Composite* composite = FindComposite(index);
    if (!composite) return std::nullopt;
    std::string out;
    // `text` must hold a callable, as calling an empty std::function throws. It is asked once per
    // occurrence, so a number used twice is looked up twice.
    WalkPattern(
        composite->pattern, [&](int number) { out += text(number); },
        [&](std::string_view literal) { out.append(literal); });
    // The figure goes in after joining, so a placeholder can come from a looked-up text and not
    // just from the pattern.
    switch (composite->figure) {
    case Figure::None:
        break;
    case Figure::CompletedOvers:
        // Whole overs only: 27 balls give "4".
        out = ReplacePlaceholder(out, std::to_string(std::max(0, figures.battingBalls) / 6));
        break;
    case Figure::RunRate:
        // The rate is appended rather than replacing a placeholder; the space that ends this row's
        // pattern keeps the two apart.
        out += RunRateForLabel(figures.battingRuns, figures.battingBalls);
        break;
    case Figure::Fifty:
        out = ReplacePlaceholder(out, "50");
        break;
    case Figure::BowlingOvers:
        out = ReplacePlaceholder(out, OversForLabel(figures.bowlingBalls));
        break;
    }
    return out;
}

std::vector<int> CompositeLabels() {
    std::vector<int> labels;
    for (const Composite& c : kComposites)
        labels.push_back(c.index);
    return labels;
}

// Numbers come in pattern order with repeats kept: label 69 lists 74 nine times.
std::vector<int> CompositeParts(int index) {
    std::vector<int> parts;
    if (const Composite* composite = FindComposite(index))
        WalkPattern(
            composite->pattern, [&](int number) { parts.push_back(number); }, [](std::string_view) {});
    return parts;
}

std::string OversForLabel(int balls) {
    // The digit after the point counts balls from 0 to 5 and is not a decimal fraction: 75 balls
    // give "12.3".
    balls = std::max(0, balls);
    return std::to_string(balls / 6) + "." + std::to_string(balls % 6);
}

std::string RunRateForLabel(int runs, int balls) {
    runs = std::max(0, runs);
    balls = std::max(0, balls);
    // Runs per completed over; before the first over is complete, the rate of the balls bowled so far, so a
    // fast start does not read as 0.00. Rounded half up, in whole arithmetic so no locale can change the
    // decimal point.
    long long numerator = 0;
    // Starting from 0/1 makes zero balls come out as "0.00" without a division by zero.
    long long denominator = 1;
    if (balls >= 6) {
        // Balls of an unfinished over are left out of the divisor while their runs count: 29 runs
        // off 27 balls is 29 / 4.
        numerator = runs;
        denominator = balls / 6;
    } else if (balls > 0) {
        numerator = 6LL * runs;
        denominator = balls;
    }
    // Adding half the divisor before dividing rounds to the nearest hundredth: 29 / 4 gives (5800
    // + 4) / 8 = 725, shown as "7.25".
    const long long hundredths = (numerator * 200 + denominator) / (2 * denominator);
    const long long cents = hundredths % 100;
    // Hundredths below ten need a leading zero, so 500 reads "5.00" and not "5.0".
    return std::to_string(hundredths / 100) + (cents < 10 ? ".0" : ".") + std::to_string(cents);
}

} // namespace cricket
