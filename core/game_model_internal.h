#pragma once

#include "core/controller/controller.h"
#include "core/game_model.h"

#include <array>

// Shared by the match's source files only: profile keys, text numbers and small helpers.
//
// Profile keys and text numbers of the match. Per-mode keys are the mode number followed by the name
// ("0CounterSix", "4contsix"); the profile keeps them so that a resumed match goes on counting.
namespace cricket {

inline constexpr const char* kPartnershipXpKey = "partnershipXpGained";
// Followed by the mode number.
inline constexpr const char* kEdgeCountKey = "perMatchEdgeCount";

// Streaks of wickets, sixes and fours, in that order.
inline constexpr std::array<const char*, 3> kStreakKeys = {"contwik", "contsix", "contfour"};

// The rebowl offer kinds; accepting one writes the mode number + kind, so each is taken once a match.
inline constexpr std::array<const char*, 6> kOfferKinds = {"3wides",      "aifirstsix", "lastball",
                                                           "firstwicket", "duckout",    "lastwicket"};

struct CounterField {
    int GameModel::*member;
    const char* name;
};
inline constexpr std::array<CounterField, 12> kCounterFields = {{
    {&GameModel::CounterFour, "CounterFour"},
    {&GameModel::CounterSix, "CounterSix"},
    {&GameModel::CounterMaiden, "CounterMaiden"},
    {&GameModel::CounterDot, "CounterDot"},
    {&GameModel::CounterWicketBowled, "CounterWicketBowled"},
    {&GameModel::CounterWicketCatch, "CounterWicketCatch"},
    {&GameModel::CounterWicketOthers, "CounterWicketOthers"},
    {&GameModel::CounterFifty, "CounterFifty"},
    {&GameModel::CounterCentury, "CounterCentury"},
    {&GameModel::CounterPerOversPlayed, "CounterPerOversPlayed"},
    {&GameModel::CounterOppSix, "CounterOppSix"},
    {&GameModel::CounterPlayerDuckOut, "CounterPlayerDuckOut"},
}};

// Localised texts: the word for extras, and the rebowl offer when the user bats / bowls.
inline constexpr int kExtrasText = 235;
inline constexpr int kRebowlBattingText = 262;
inline constexpr int kRebowlBowlingText = 638;

inline bool ValidTeamIndex(int index) {
    return index >= 0 && index < static_cast<int>(CONTROLLER::TeamList.size());
}

} // namespace cricket
