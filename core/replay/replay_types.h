#pragma once

#include "core/game_model.h"
#include "core/headless_match_services.h"
#include "core/records/play_mode.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A match given as its set-up and the list of what happened, ball by ball, and the scorecard it gives.
namespace cricket {

struct ReplayPlayer {
    std::string name; // as the input gave it
    std::string battingHand = "R";
    std::string bowlingHand = "R";
    std::string bowlingRank = "0";
    float confidence = 5;
    float confidenceInc = 0.5f;
    float confidenceDec = 0.5f;
};

struct ReplayTeam {
    std::string name;
    std::vector<ReplayPlayer> players; // batting order
    int keeper = 0;
};

struct ReplaySetup {
    int overs = 20;
    std::array<ReplayTeam, 2> teams;
    int battingFirst = 0; // team 0 or 1
    int userTeam = 0;
    std::string difficulty = "medium";
    uint64_t seed = 1;
    int mode = PlayMode::kQuickMatch; // a limited-overs mode (0 to 3)
};

// How the user answers a rebowl offer opened by a delivery.
enum class RebowlAnswer { None, Accept, Decline };

struct ReplayEvent {
    enum class Kind {
        Bowler,    // `player` of the bowling side bowls from now on
        Batsmen,   // `player` on strike, `other` at the other end (real matches)
        Ball,      // one delivery report
        Dismissal, // a second dismissal on the ball just reported: `player` out, `wicketType`, by `other`
        Retire,    // `player` leaves the crease without being out, with `status`
        Innings,   // the rows of innings `player` (0 or 1) start here (real matches)
    };
    Kind kind = Kind::Ball;
    int innings = -1; // the innings a Ball belongs to; -1 when not known
    int player = 0;
    int other = 0;
    int wicketType = 0;
    DeliveryReport report;
    HeadlessGround::Facts facts;
    RebowlAnswer rebowl = RebowlAnswer::None;
    // The dismissed batsman's status when the game has no code for the dismissal ("timed out").
    std::string status;
    bool statusNamesBowler = false; // the bowler's short name follows the status
};

struct BatsmanLine {
    std::string name, shortName, status;
    int runs = 0, balls = 0, fours = 0, sixes = 0;
};

struct BowlerLine {
    std::string name, shortName;
    int balls = 0, maidens = 0, runs = 0, wickets = 0;
};

struct FallOfWicket {
    int wicket = 0;
    int runs = 0;
    std::string batsman;
    std::string overs;
};

struct InningsCard {
    std::string batting;
    int runs = 0, wickets = 0, balls = 0, extras = 0;
    std::string overs;
    std::vector<BatsmanLine> batsmen;
    std::vector<BowlerLine> bowlers;
    std::vector<FallOfWicket> fallOfWickets;
};

struct MatchCard {
    std::vector<InningsCard> innings;
    std::optional<std::string> result; // set when the match is over
};

} // namespace cricket
