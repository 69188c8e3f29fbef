#pragma once

#include "core/records/play_mode.h"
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

class MatchTexts;
struct PlayerInfo;
struct TeamInfo;

struct ScoreboardStripData {
    std::string battingTeam, bowlingTeam;
    std::string score, overs;
    std::string batsmen; // striker* runs(balls) \t\t non-striker runs(balls)
    std::vector<std::string> balls;
    std::string message;
    bool freeHit = false;
    std::string freeHitLabel = "FREE HIT"; // in the player's language where the caller has the table
};

// The after-over card: which over it was and what it held, where the innings stands, and who bowled and
// batted through it. Every text is ready to show (the player's language where the table has it).
struct AfterOverSummaryData {
    std::string modeName, stageName; // the stage only in a tournament
    std::string overTitle;           // "END OF OVER 5"
    std::string overRuns;            // "Runs in the over: 8"
    std::vector<std::string> balls;  // the over's balls as the strip showed them ("1", "W", "2nb")
    std::string score;               // "INDIA 45/2 (5.0)"
    std::string currentRate;         // "Run rate: 9.00"
    std::string bowlerLabel, bowler; // "R Singh 1-0-8-0" (overs-maidens-runs-wickets)
    std::string batsmenLabel, striker, nonStriker; // "V Kohli* 23 (15)", "R Sharma 4 (6)"
    // The chase (empty in the first innings): the first innings' total, the target, what is still needed.
    std::string firstInnings; // "ENGLAND 150/6 (20.0)"
    std::string target;       // "Target: 151"
    std::string need;         // "Need 105 from 90 balls"
    std::string requiredRate; // "Required rate: 7.00"
    std::string tapToContinue = "Tap to continue";
};

// What the card is made from, read as the over ends (before the next over's bowler is chosen).
struct AfterOverFacts {
    const TeamInfo* batting = nullptr;
    const TeamInfo* bowling = nullptr;
    int bowlerId = -1, strikerId = -1, nonStrikerId = -1;
    std::vector<std::string> overBalls;
    int overRuns = 0;
    int innings = 0;    // 0 the first innings, 1 the chase
    int target = 0;     // runs to reach in the chase
    int totalOvers = 0; // the innings' length
    int playMode = PlayMode::kQuickMatch; // the stage is named only in a tournament (modes 1 to 3)
    std::string modeName, stageName;
};

// The cards' column headings and notes, in the player's language where the caller has it.
struct CardHeaders {
    std::string batsman = "Batsman", runs = "R", balls = "B", fours = "4s", sixes = "6s", strikeRate = "SR";
    std::string bowler = "Bowler", overs = "O", maidens = "M", wickets = "W", economy = "Econ";
    std::string oversSuffix = "ov", quotaBowled = "quota bowled";
    // Shown for the records' "not out" status; dismissal lines stay in the scorer's notation.
    std::string notOut = "not out";
};

// The cards' headings and notes in the player's language, the English ones where the table has none.
CardHeaders CardHeadersIn(const MatchTexts& texts);

// The card's texts from the facts; `text(number, english)` reads the player's language.
AfterOverSummaryData MakeAfterOverSummary(const AfterOverFacts& facts,
                                          const std::function<std::string(int, std::string_view)>& text);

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
