// Whole T20 matches between two computer sides on the simulated ground, headless: every match must end,
// every delivery must be reported exactly once, and no ball may stay live long enough for the ground's
// watchdog to end it. Twenty matches take minutes under the sanitizers, so this suite carries the "long"
// label and scripts/test runs it in the optimised build.
#include "core/controller/controller.h"
#include "ground/ground_match_runner.h"
#include "tests/common/log_capture.h"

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

} // namespace
} // namespace cricket
