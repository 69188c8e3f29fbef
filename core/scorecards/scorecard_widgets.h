#pragma once

#include "core/scorecards/scorecards.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Widget;
}

// The cards as widget trees on the 1280 x 720 canvas, built from the card data, for the drawing backends
// and for headless tests (every value is a Text found by path: "BattingCard/Row3/Runs").
namespace cricket {

struct PlayerInfo;

struct ScoreboardStripData {
    std::string battingTeam, bowlingTeam;
    std::string score, overs;
    std::string batsmen; // striker* runs(balls) \t\t non-striker runs(balls)
    std::vector<std::string> balls;
    std::string message;
    bool freeHit = false;
};

struct AfterOverSummaryData {
    std::string firstInnings;  // "Home 154/7 (20.0) RR 7.70"
    std::string secondInnings; // empty in the first innings
    std::string requiredRate, currentRate;
    std::string modeName, stageName;
};

// The cards' column headings and notes, in the player's language where the caller has it.
struct CardHeaders {
    std::string batsman = "Batsman", runs = "R", balls = "B", fours = "4s", sixes = "6s", strikeRate = "SR";
    std::string bowler = "Bowler", overs = "O", maidens = "M", wickets = "W", economy = "Econ";
    std::string oversSuffix = "ov", quotaBowled = "quota bowled";
};

// The batsmen line of the strip: names cut to 10 characters.
std::string BatsmenLine(const PlayerInfo& striker, const PlayerInfo& nonStriker);

platform::Widget* BuildScoreboardStrip(platform::Widget& parent, const ScoreboardStripData& data);
platform::Widget* BuildBattingCard(platform::Widget& parent, std::string_view teamName,
                                   const BattingCardData& data, const CardHeaders& headers = {});
// Rows are buttons; tapping an enabled one calls `onSelect(position)`; `onContinue` closes the card, from a
// button captioned `continueCaption` (the player's language where the caller has it).
platform::Widget* BuildBowlingCard(platform::Widget& parent, std::string_view teamName,
                                   const std::vector<BowlingCardRow>& rows, std::function<void(int)> onSelect,
                                   std::function<void()> onContinue,
                                   std::string_view continueCaption = "Continue",
                                   const CardHeaders& headers = {});
platform::Widget* BuildAfterOverSummary(platform::Widget& parent, const AfterOverSummaryData& data);

} // namespace cricket
