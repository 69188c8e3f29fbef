// Cutting a replayed match after every delivery and resuming it from the game's save ends every time with
// the card of the uncut match.
#include "app/cli.h"
#include "core/controller/controller.h"
#include "core/replay/match_replay.h"
#include "core/replay/replay_input.h"
#include "core/replay/synthetic_reports.h"
#include "tests/common/log_capture.h"
#include "tests/common/temp_folder.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace cricket {
namespace {

TEST(ReplaySaveEveryTest, EveryCutResumesToTheSameCard) {
    testing_common::TempFolder folder;
    // The 50-over match has more cuts than one run of the match gives saves for.
    const struct {
        int overs;
        uint64_t seed;
    } matches[] = {{2, 3}, {2, 21}, {2, 58}, {50, 5}};
    for (const auto [overs, seed] : matches) {
        SCOPED_TRACE("match " + std::to_string(seed));
        const ReplayInput match = SyntheticMatch(overs, seed);
        const auto path = folder.path() / ("match" + std::to_string(seed) + ".jsonl");
        std::ofstream(path) << WriteGameReports(match);
        std::ostringstream out, err;
        int code = 0;
        {
            testing_common::LogCapture quiet;
            code = RunCli({"replay", path.string(), "--save-every", "--json"}, out, err);
        }
        CONTROLLER::ResetToDefaults();
        EXPECT_EQ(code, 0) << err.str();
        EXPECT_NE(err.str().find("every resumed match ended with the same card"), std::string::npos)
            << err.str();
        // A cut after every delivery but the last, which ends the match.
        const auto balls = std::count_if(match.events.begin(), match.events.end(), [](const ReplayEvent& e) {
            return e.kind == ReplayEvent::Kind::Ball;
        });
        EXPECT_NE(err.str().find(": " + std::to_string(balls - 1) + " cuts,"), std::string::npos)
            << err.str();
        // The cuts spanned the innings break: the card has both innings.
        EXPECT_NE(out.str().find("\"result\""), std::string::npos);
    }
}

// A cut resumes at the ball it was made: the resumed match's card right after resuming is the cut one.
TEST(ReplaySaveEveryTest, ResumedMatchStandsWhereItWasCut) {
    testing_common::LogCapture quiet;
    const ReplayInput match = SyntheticMatch(2, 7);
    MatchReplay before(ReplaySaves::EveryDelivery);
    ASSERT_TRUE(before.Start(match.setup));
    const size_t cut = match.events.size() / 2;
    for (size_t i = 0; i < cut; ++i)
        before.Apply(match.events[i]);
    const MatchCard atCut = before.Card();
    MatchReplay::Checkpoint checkpoint;
    ASSERT_TRUE(before.TakeCheckpoint(checkpoint));
    MatchReplay after;
    ASSERT_TRUE(after.Resume(match.setup, checkpoint));
    const MatchCard resumed = after.Card();
    ASSERT_EQ(resumed.innings.size(), atCut.innings.size());
    for (size_t i = 0; i < resumed.innings.size(); ++i) {
        EXPECT_EQ(resumed.innings[i].runs, atCut.innings[i].runs);
        EXPECT_EQ(resumed.innings[i].wickets, atCut.innings[i].wickets);
        EXPECT_EQ(resumed.innings[i].balls, atCut.innings[i].balls);
        EXPECT_EQ(resumed.innings[i].batsmen.size(), atCut.innings[i].batsmen.size());
    }
    EXPECT_TRUE(after.model().AwaitingDelivery() || after.MatchOver());
    CONTROLLER::ResetToDefaults();
}

} // namespace
} // namespace cricket
