// Whole T20 matches between two computer sides on the simulated ground, headless: every match must end,
// every delivery must be reported exactly once, and no ball may stay live long enough for the ground's
// watchdog to end it. Twenty matches take minutes under the sanitizers, so this suite carries the "long"
// label and scripts/test runs it in the optimised build.
#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "ground/ground_match_runner.h"
#include "modes/xml/xml_reader.h"
#include "progression/profile_store.h"
#include "tests/common/log_capture.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace cricket {
namespace {

constexpr int kMatches = 20;
constexpr int kOvers = 20;
constexpr double kLongestLiveBall = 30.0;

struct InningsSums {
    int runs = 0, legalBalls = 0, wickets = 0;
};

TEST(GroundMatchTest, TwentySeededT20MatchesEndWithOneReportPerDelivery) {
    int chasesWon = 0, defended = 0;
    for (uint64_t seed = 1; seed <= kMatches; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CONTROLLER::ResetToDefaults();
        testing_common::LogCapture log;
        GroundRunOptions options;
        options.overs = kOvers;
        options.seed = seed;
        options.bothInnings = true;
        options.computerBatsBoth = true;
        GroundMatchRunner runner(options);
        bool matchOver = false;
        runner.onMatchEnd = [&](const GameModel& model, const GroundRunResult&) {
            matchOver = model.MatchOver();
        };
        const GroundRunResult result = runner.Run();

        ASSERT_TRUE(result.finished);
        EXPECT_TRUE(matchOver);
        EXPECT_EQ(result.reportsSent, result.deliveriesAsked);
        ASSERT_EQ(result.deliveries.size(), static_cast<size_t>(result.reportsSent));
        ASSERT_EQ(result.deliveryInnings.size(), result.deliveries.size());
        EXPECT_FALSE(log.Contains("still live")) << "the watchdog ended a ball";

        // One record per ball: the records add up to each innings' card exactly.
        InningsSums sums[2];
        for (size_t i = 0; i < result.deliveries.size(); ++i) {
            const DeliveryRecord& d = result.deliveries[i];
            EXPECT_LE(d.flightSeconds, kLongestLiveBall) << "delivery " << i << " " << d.outcome;
            InningsSums& s = sums[result.deliveryInnings[i]];
            s.runs += d.report.runsScored + d.report.extraRun;
            s.legalBalls += d.report.validBall;
            s.wickets += d.report.isWicket;
        }
        for (int innings = 0; innings < 2; ++innings) {
            const GroundInningsResult& card = result.innings[static_cast<size_t>(innings)];
            SCOPED_TRACE("innings " + std::to_string(innings + 1));
            ASSERT_GE(card.battingTeam, 0);
            EXPECT_EQ(sums[innings].runs, card.runs);
            EXPECT_EQ(sums[innings].legalBalls, card.legalBalls);
            EXPECT_EQ(sums[innings].wickets, card.wickets);
            EXPECT_EQ(static_cast<int>(card.fallOfWickets.size()), card.wickets);
            EXPECT_LE(card.legalBalls, kOvers * 6);
        }
        const GroundInningsResult& first = result.innings[0];
        const GroundInningsResult& second = result.innings[1];
        EXPECT_NE(first.battingTeam, second.battingTeam);
        // The first innings runs its full length unless the side is bowled out; the chase stops once won.
        EXPECT_TRUE(first.legalBalls == kOvers * 6 || first.wickets == 10);
        if (second.runs > first.runs) {
            ++chasesWon;
            EXPECT_LE(second.runs - first.runs, 6) << "the chase went on after the target was passed";
        } else {
            ++defended;
            EXPECT_TRUE(second.legalBalls == kOvers * 6 || second.wickets == 10);
        }
    }
    EXPECT_EQ(chasesWon + defended, kMatches);
    CONTROLLER::ResetToDefaults();
}

// The same twenty matches read as a fan reads a T20 season: the first innings' means, and the dismissals by
// kind, held in bands wide enough that the noise of twenty matches does not move them out (cricket-cli
// realism measures them closely).
TEST(GroundMatchTest, TwentySeededT20MatchesPlayLikeT20Cricket) {
    // The shipped national sides, the first eight in pairs in turn, as the realism report plays them.
    const auto stores = ProfileStores::InMemory();
    constexpr int kRotated = 8;
    double runs = 0, wickets = 0, sixes = 0, extras = 0;
    int dismissals = 0, bowledOrLbw = 0, caught = 0, runOuts = 0;
    for (uint64_t seed = 1; seed <= kMatches; ++seed) {
        CONTROLLER::ResetToDefaults();
        testing_common::LogCapture log;
        ASSERT_TRUE(XMLReader::GetWorldCupTeams(XMLReader::WorldCupSeries, PlayMode::kQuickMatch));
        ASSERT_GE(CONTROLLER::TeamList.size(), static_cast<size_t>(kRotated));
        const int m = static_cast<int>(seed) - 1;
        const int first = m % kRotated;
        CONTROLLER::myTeamIndex = first;
        CONTROLLER::opponentTeamIndex = (first + 1 + (m / kRotated) % (kRotated - 1)) % kRotated;
        GroundRunOptions options;
        options.overs = kOvers;
        options.seed = seed;
        options.bothInnings = true;
        options.computerBatsBoth = true;
        GroundMatchRunner runner(options);
        const GroundRunResult result = runner.Run();
        ASSERT_TRUE(result.finished) << "seed " << seed;
        for (size_t i = 0; i < result.deliveries.size(); ++i) {
            const DeliveryReport& r = result.deliveries[i].report;
            if (result.deliveryInnings[i] == 0) {
                runs += r.runsScored + r.extraRun;
                extras += r.extraRun;
                wickets += r.isWicket;
                sixes += r.isBoundary && r.runsScored == 6;
            }
            if (!r.isWicket) continue;
            ++dismissals;
            bowledOrLbw += r.wicketType == 1 || r.wicketType == 2;
            caught += r.wicketType == 3 || r.wicketType == 5;
            runOuts += r.wicketType == 4;
        }
    }
    runs /= kMatches;
    wickets /= kMatches;
    sixes /= kMatches;
    extras /= kMatches;
    EXPECT_GE(runs, 125);
    EXPECT_LE(runs, 195);
    EXPECT_GE(wickets, 4.0);
    EXPECT_LE(wickets, 8.5);
    EXPECT_GE(sixes, 2.5);
    EXPECT_LE(sixes, 11.0);
    EXPECT_GE(extras, 3.0);
    EXPECT_LE(extras, 13.0);
    ASSERT_GT(dismissals, 0);
    EXPECT_GE(bowledOrLbw * 100, dismissals * 10) << bowledOrLbw << " of " << dismissals;
    EXPECT_LE(caught * 100, dismissals * 80) << caught << " of " << dismissals;
    EXPECT_GE(runOuts * 100, dismissals * 2) << runOuts << " of " << dismissals;
    std::printf("first innings: %.1f runs, %.1f wickets, %.1f sixes, %.1f extras; of %d dismissals %d bowled "
                "or lbw, %d caught, %d run out\n",
                runs, wickets, sixes, extras, dismissals, bowledOrLbw, caught, runOuts);
    CONTROLLER::ResetToDefaults();
}

// The seeded ground pinned: three 20-over matches between two computer sides give exactly these reports (a
// hash of every report's eleven values, in order). A change that is meant to play differently (a calibration)
// records the new hashes in a commit of its own that says why; a change meant only to be faster (drawing,
// caches, the step) must leave them alone.
TEST(GroundMatchTest, ThreeSeededMatchesGiveTheirPinnedReports) {
    struct Case {
        uint64_t seed;
        uint64_t hash;
    };
    const Case cases[] = {
        {1, 9922387644089049001ull}, {2, 6971035460462225722ull}, {3, 9205953942831567138ull}};
    for (const Case& c : cases) {
        CONTROLLER::ResetToDefaults();
        testing_common::LogCapture log;
        GroundRunOptions options;
        options.overs = kOvers;
        options.seed = c.seed;
        options.bothInnings = true;
        options.computerBatsBoth = true;
        GroundMatchRunner runner(options);
        const GroundRunResult result = runner.Run();
        ASSERT_TRUE(result.finished);
        uint64_t hash = 1469598103934665603ull; // FNV-1a
        for (const DeliveryRecord& d : result.deliveries) {
            const DeliveryReport& r = d.report;
            for (const int v : {r.validBall, r.canCountBall, r.runsScored, r.extraRun, r.batsmanID, r.isWicket,
                                r.wicketType, r.bowlerID, r.catcherID, r.batsmanOut, r.isBoundary ? 1 : 0}) {
                hash ^= static_cast<uint64_t>(static_cast<uint32_t>(v));
                hash *= 1099511628211ull;
            }
        }
        std::printf("seed %llu: %zu reports, hash %llu\n", static_cast<unsigned long long>(c.seed),
                    result.deliveries.size(), static_cast<unsigned long long>(hash));
        EXPECT_EQ(hash, c.hash) << "seed " << c.seed;
    }
    CONTROLLER::ResetToDefaults();
}

} // namespace
} // namespace cricket
