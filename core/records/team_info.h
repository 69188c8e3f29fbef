#pragma once

#include "core/records/match_info.h"
#include "core/records/player_info.h"

#include <array>
#include <string>
#include <vector>

namespace cricket {

// One team of the team table: its squad in batting order and the figures of its current innings.
struct TeamInfo {
    std::string teamName;
    std::string teamGroup;
    std::string abbrevation;
    std::string rank;
    int KeeperIndex = 0;
    int CaptainIndex = 0;
    std::vector<MatchInfo> MatchList;
    std::vector<PlayerInfo> PlayerList;
    int teamId = 0;
    int currentMatchScores = 0; // every run of the innings, extras included
    int TMcurrentMatchScores1 = 0;
    int TMcurrentMatchScores2 = 0;
    int currentMatchBalls = 0; // legal balls
    int TMcurrentMatchBalls1 = 0;
    int TMcurrentMatchBalls2 = 0;
    int currentMatchWickets = 0;
    int TMcurrentMatchWickets1 = 0;
    int TMcurrentMatchWickets2 = 0;
    int currentMatchExtras = 0;
    int currentMatchLbs = 0;
    int currentMatchbyes = 0;
    int currentMatchNoball = 0;
    int currentMatchWideBall = 0;
    // Runs plus extras of each legal ball of the current over as text ("W" for a wicket), by legal ball
    // number.
    std::array<std::string, 6> ballUpdate{};
    std::string inningsPlayed;
    bool isDeclared1 = false;
    bool isDeclared2 = false;
    int noofDRSLeft = 0;
};

} // namespace cricket
