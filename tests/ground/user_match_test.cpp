// A whole short match played by the player's hands alone: he bowls the first innings by taps on the meters
// and drags of the pitching spot, and bats the chase by swipes on the screen, all through the engine's
// injected input, as a finger would.
#include "ground/player_controls.h"
#include "platform/input.h"
#include "tests/ground/ground_test_support.h"

#include <functional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace cricket {
namespace {

// What the player does on one delivery. A script is a list of these, used in turn, ball after ball.
struct BallAction {
    // Batting: the swipe's direction on the screen (pixels, y down); zero is a tap (the defensive stroke).
    platform::Vec2 swipe{0.0f, 150.0f};
    bool loft = false;
    // Bowling: frames the meters run before each of the two taps, and the spot's drag during the run-up.
    int framesBeforeSpeedTap = 10;
    int framesBeforeAngleTap = 6;
    platform::Vec2 spotDrag{0.0f, 0.0f};
    // Anything more the ball needs (a review's answer...), called every frame of this delivery.
    std::function<void(testing::GroundTest&)> extra;
};

class UserMatchTest : public testing::GroundTest {
protected:
    void BuildMatch(int overs) {
        BuildGround([overs](platform::Scene&) {
            // The player bowls first, so that he bowls a whole innings and then bats in the chase.
            CONTROLLER::meFirstBatting = 0;
            CONTROLLER::Overs[9] = overs;
        });
        ground->autoBowlForUser = false;
    }

    // Plays the match through to its end by the script; false when it did not end in `maxFrames`.
    bool Play(const std::vector<BallAction>& script, int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            framesPlayed = frame;
            if (model->MatchOver()) return true;
            if (ground->deliveriesAsked != ball_) {
                ball_ = ground->deliveriesAsked;
                action_ = script[static_cast<size_t>(ball_) % script.size()];
                swiped_ = dragged_ = false;
                meterFrames_ = 0;
            }
            Drive();
            if (action_.extra) action_.extra(*this);
            engine->Frame();
            match->Pump(*model);
        }
        return model->MatchOver();
    }

    void Drive() {
        platform::Input& input = engine->input();
        const platform::Vec2 centre(640.0f, 360.0f);
        if (ground->battingBy == "user" && ground->action == 2 && !swiped_) {
            // The swipe is made during the run-up and held until the ball is on its way.
            swiped_ = true;
            if (ground->GetPowerIconStatus() != action_.loft) ground->loftButtonClivked();
            input.Swipe(centre, centre + action_.swipe, 4);
            ++swipes;
        }
        if (ground->PlayerBowlsWithMeters() && ground->bowlingControls.WaitingForPlayer() &&
            ground->action == -1) {
            const int wait = ground->bowlingControls.action == 0 ? action_.framesBeforeSpeedTap
                                                                 : action_.framesBeforeAngleTap;
            if (++meterFrames_ >= wait && !input.HasPendingEvents()) {
                meterFrames_ = 0;
                input.Tap(centre);
                ++taps;
            }
        }
        if (ground->PlayerBowlsWithMeters() && ground->action == 2 && ground->userBowlerCanMoveBowlingSpot &&
            !dragged_ && (action_.spotDrag.x != 0.0f || action_.spotDrag.y != 0.0f)) {
            dragged_ = true;
            input.Swipe(centre, centre + action_.spotDrag, 5, 1);
        }
    }

    int swipes = 0, taps = 0;
    int framesPlayed = 0;

private:
    int64_t ball_ = -1;
    BallAction action_;
    bool swiped_ = false, dragged_ = false;
    int meterFrames_ = 0;
};

TEST_F(UserMatchTest, ThePlayerBatsAndBowlsAWholeMatchByTouch) {
    BuildMatch(1);
    std::vector<BallAction> script(6);
    script[0].swipe = {-120.0f, 120.0f}; // the covers
    script[1].swipe = {0.0f, 150.0f};    // straight, lofted
    script[1].loft = true;
    script[2].swipe = {120.0f, 120.0f}; // mid-wicket
    script[3].swipe = {0.0f, 0.0f};     // a tap: defend
    script[4].swipe = {-150.0f, 0.0f};  // square on the off side
    script[5].swipe = {150.0f, 0.0f};
    // Bowling: quick and slow taps, and drags of the spot up and across.
    script[0].framesBeforeSpeedTap = 2;
    script[1].framesBeforeSpeedTap = 20;
    script[1].spotDrag = {40.0f, -30.0f};
    script[2].framesBeforeAngleTap = 12;
    script[3].spotDrag = {-60.0f, 20.0f};
    script[4].framesBeforeSpeedTap = 24; // the meter's far end: a front-foot no-ball
    ASSERT_TRUE(Play(script, 60000)) << records.size() << " deliveries reported";

    // Every delivery asked for was reported exactly once, and the match ended.
    EXPECT_EQ(ground->reportsSent, ground->deliveriesAsked);
    EXPECT_EQ(static_cast<int64_t>(records.size()), ground->reportsSent);
    int userBowled = 0, userBatted = 0, swiped = 0;
    int overSteps = 0, freeHits = 0;
    for (const DeliveryRecord& r : records) {
        if (r.swipeSector >= 0) ++swiped;
        if (r.overStep) ++overSteps;
        if (r.freeHit) ++freeHits;
    }
    // The late speed tap oversteps, and the next ball is the free hit.
    EXPECT_GE(overSteps, 1);
    EXPECT_GE(freeHits, 1);
    const int first = CONTROLLER::myTeamIndex;
    const auto& mine = CONTROLLER::TeamList[static_cast<size_t>(first)];
    const auto& theirs = CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::opponentTeamIndex)];
    userBatted = mine.currentMatchBalls;
    userBowled = theirs.currentMatchBalls;
    EXPECT_GE(userBatted, 1);
    EXPECT_EQ(userBowled, 6) << "frames " << framesPlayed << " taps " << taps << " swipes " << swipes
                             << " records " << records.size() << " balls " << mine.currentMatchBalls << "/"
                             << theirs.currentMatchBalls << " runs " << mine.currentMatchScores << "/"
                             << theirs.currentMatchScores;
    // Every ball the player faced was swiped at, and every one he bowled took his two taps.
    EXPECT_EQ(swiped, swipes);
    EXPECT_GE(taps, 2 * userBowled);
}

} // namespace
} // namespace cricket
