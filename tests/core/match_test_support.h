/*
 * Sets up a two-team match in the static state of CONTROLLER and plays it ball by ball against
 * headless services, so tests can drive GameModel with no real ground or screen. StartMatch comes
 * first: it fills the controller, creates services and model, and begins the match; the delivery
 * helpers dereference both pointers. Each helper builds a report from the controller's current
 * striker and bowler, and Deliver hands it to the model and pumps what follows. Tests then read
 * the outcome from the controller's team list or the scorecards' ball log.
 */
#pragma once

#include "core/controller/controller.h"
#include "core/game_model.h"
#include "core/headless_match_services.h"
#include "core/records/play_mode.h"
#include "platform/random.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace cricket::testing {

// A match between two squads of `players` on the headless stand-ins: the user's team is team 0. Each helper
// bowls one delivery by the current striker and bowler and runs every step that follows.
class MatchTest : public ::testing::Test {
protected:
    // The controller's state is static and outlives the fixture, so it is reset here to keep one
    // test's match out of the next.
    void TearDown() override { CONTROLLER::ResetToDefaults(); }

    struct Setup {
        int overs = 20;
        bool userBatsFirst = true;
        int mode = PlayMode::kQuickMatch;
        int players = 11;
        int opponentPlayers = 11;
    };

    void StartMatch(const Setup& setup) {
        CONTROLLER::ResetToDefaults();
        CONTROLLER::TeamList.clear();
        CONTROLLER::TeamList.push_back(MakeTeam("Home", setup.players));
        CONTROLLER::TeamList.push_back(MakeTeam("Away", setup.opponentPlayers));
        CONTROLLER::myTeamIndex = 0;
        CONTROLLER::opponentTeamIndex = 1;
        CONTROLLER::meFirstBatting = setup.userBatsFirst ? 1 : 0;
        CONTROLLER::PlayModeSelected = setup.mode;
        // The list must be in place before IndexOfOvers searches it. A length not listed takes
        // over the last slot: for 1 over the search gives -1, so Overs[9] changes from 90 to 1 and
        // index 9 is selected.
        CONTROLLER::Overs = {3, 5, 10, 20, 30, 50, 15, 30, 60, 90};
        CONTROLLER::oversSelectedIndex = IndexOfOvers(setup.overs);
        if (CONTROLLER::oversSelectedIndex < 0) {
            CONTROLLER::Overs[9] = setup.overs;
            CONTROLLER::oversSelectedIndex = 9;
        }
        services = std::make_unique<HeadlessMatch>();
        services->offerAnswer = HeadlessMatch::OfferAnswer::Decline;
        services->scorecards.logAllBalls = true;
        model = std::make_unique<GameModel>(services->services(), random);
        model->BeginMatch();
        services->Pump(*model);
    }
    void StartMatch() { StartMatch(Setup{}); }

    static TeamInfo MakeTeam(const std::string& name, int players) {
        TeamInfo team;
        team.teamName = name;
        team.abbrevation = name.substr(0, 3);
        for (int i = 0; i < players; ++i) {
            PlayerInfo player;
            player.PlayerName.append(name).append("side Player").append(std::to_string(i));
            // Players 0, 3, 6 and 9 bat left-handed, and bowling ranks cycle 0, 1, 2, so a squad
            // always mixes both.
            player.BatsmanList.BattingHand = i % 3 == 0 ? "L" : "R";
            player.BowlerList.BowlingHand = "R";
            player.BowlerList.bowlingRank = std::to_string(i % 3);
            player.ConfidenceLevel = 5;
            player.ConfidenceInc = 0.5f;
            player.ConfidenceDec = 0.5f;
            team.PlayerList.push_back(player);
        }
        team.KeeperIndex = 1;
        return team;
    }

    // The first match wins: 30 stands at indexes 5 and 7, and 5 is returned.
    static int IndexOfOvers(int overs) {
        for (int i = 0; i < 10; ++i)
            if (CONTROLLER::Overs[static_cast<size_t>(i)] == overs) return i;
        return -1;
    }

    // One delivery. `facts` says whether it was a no-ball or wide on the ground.
    bool Deliver(DeliveryReport report, HeadlessGround::Facts facts = {}) {
        // The facts have to stay in place through the pump as well as the update; they are cleared
        // afterwards so that a wide or no-ball does not carry over to the next delivery.
        services->ground.facts = facts;
        const bool taken = model->UpdateCurrentBall(report);
        services->Pump(*model);
        services->ground.facts = {};
        return taken;
    }
    // Striker and bowler are read at the time of the call, so build a fresh report for each ball.
    // A 4 or 6 is marked as a boundary; for an all-run four, clear isBoundary before delivering.
    DeliveryReport Report(int runs) const {
        DeliveryReport r;
        r.runsScored = runs;
        r.batsmanID = CONTROLLER::StrikerIndex;
        r.bowlerID = CONTROLLER::CurrentBowlerIndex;
        r.isBoundary = runs == 4 || runs == 6;
        return r;
    }
    bool Runs(int runs) { return Deliver(Report(runs)); }
    void Dots(int count) {
        for (int i = 0; i < count; ++i)
            Runs(0);
    }
    bool Byes(int byes, bool keeperMissed = false) {
        DeliveryReport r = Report(0);
        r.extraRun = byes;
        HeadlessGround::Facts facts;
        if (keeperMissed) facts.keeperStatus = "catchMissed";
        return Deliver(r, facts);
    }
    bool Wide(int extra = 1) {
        DeliveryReport r = Report(0);
        r.validBall = 0;
        r.canCountBall = 0;
        r.extraRun = extra;
        HeadlessGround::Facts facts;
        facts.wide = true;
        return Deliver(r, facts);
    }
    bool NoBall(int runs, int extra = 1) {
        DeliveryReport r = Report(runs);
        // Unlike Wide, this leaves canCountBall at its default.
        r.validBall = 0;
        r.extraRun = extra;
        HeadlessGround::Facts facts;
        facts.noBall = true;
        return Deliver(r, facts);
    }
    // A dismissal of `out` (the striker by default); for a run-out `catcher` is the end (0 or 1).
    bool Wicket(int wicketType, int out = -1, int catcher = 5, float strikerZ = 0, int runs = 0) {
        DeliveryReport r = Report(runs);
        // Report marks 4 or 6 runs as a boundary, which is undone here for a dismissal.
        r.isBoundary = false;
        r.isWicket = 1;
        r.wicketType = wicketType;
        r.batsmanOut = out < 0 ? CONTROLLER::StrikerIndex : out;
        r.catcherID = catcher;
        HeadlessGround::Facts facts;
        facts.strikerZ = strikerZ;
        return Deliver(r, facts);
    }

    // Looked up afresh on each call, so after a change of innings the same player id in Bat or
    // Bowl reads the other team.
    TeamInfo& Batting() { return CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BattingTeamIndex)]; }
    TeamInfo& Bowling() { return CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BowlingTeamIndex)]; }
    BatsmenInfo& Bat(int id) { return Batting().PlayerList[static_cast<size_t>(id)].BatsmanList; }
    BowlerInfo& Bowl(int id) { return Bowling().PlayerList[static_cast<size_t>(id)].BowlerList; }
    // Gives the last ball as score, bar, extra info. An empty log gives an empty string without
    // the bar, which sets it apart from a ball whose two parts are blank.
    std::string LastToken() const {
        const auto& log = services->scorecards.ballLog;
        if (log.empty()) return "";
        return std::string(log.back().Score()) + "|" + std::string(log.back().ExtraInfo());
    }

    // A fixed seed makes every run of a test draw the same numbers. Members are destroyed in
    // reverse order, so the model goes before the services and generator it was built from.
    platform::Random random{42};
    std::unique_ptr<HeadlessMatch> services;
    std::unique_ptr<GameModel> model;
};

} // namespace cricket::testing
