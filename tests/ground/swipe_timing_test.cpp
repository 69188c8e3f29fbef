// The timing needle grades a swipe or an S press at its own moment: between two frames, before the stroke
// window (the stroke then waits for the ball), the same for the key as for the finger, and a finger still
// held when the ball passes the read mark is read there.
#include "ground/batting_timing.h"
#include "ground/ground_match_runner.h"
#include "platform/input.h"
#include "platform/time.h"
#include "tests/ground/ground_test_support.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace cricket::testing {
namespace {

// ---- Whole innings swiped in one band

struct BandCase {
    TimingBand band;
    uint64_t seed;
};

std::string BandCaseName(const ::testing::TestParamInfo<BandCase>& info) {
    std::string name(TimingBandName(info.param.band));
    for (char& c : name)
        if (c == '-') c = '_';
    return name + "_seed" + std::to_string(info.param.seed);
}

class SwipeTimingBandTest : public ::testing::TestWithParam<BandCase> {
protected:
    void TearDown() override { CONTROLLER::ResetToDefaults(); }
};

// Every ball the player's side swings at is graded in the band its swipe was let go in, early bands (made
// before the stroke window opens) and late ones alike. "Swung": the swipe gave the stroke its moment and
// the stroke was played (DeliveryRecord::swung).
TEST_P(SwipeTimingBandTest, EverySwungBallIsGradedInItsBand) {
    CONTROLLER::ResetToDefaults();
    GroundRunOptions options;
    options.overs = 1;
    options.seed = GetParam().seed;
    options.difficulty = "medium";
    options.swipeTiming = std::string(TimingBandName(GetParam().band));
    options.userSwipes = {1, 3, 7, 2};
    GroundMatchRunner runner(options);
    const GroundRunResult result = runner.Run();
    ASSERT_TRUE(result.finished);
    int swung = 0;
    for (const DeliveryRecord& d : result.deliveries) {
        if (!d.swung) continue;
        ++swung;
        EXPECT_EQ(d.timingText, TimingBandText(GetParam().band)) << d.timingMeter << " " << d.stroke;
        EXPECT_NE(d.stroke, kLeaveStroke);
    }
    // Six legal balls at least; a ball is only missed when the bowler's delivery never reaches the band.
    EXPECT_GE(swung, 6);
}

std::vector<BandCase> BandCases() {
    std::vector<BandCase> cases;
    for (const TimingBand band : kTimingBands)
        for (const uint64_t seed : {2u, 5u, 9u})
            cases.push_back({band, seed});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Medium, SwipeTimingBandTest, ::testing::ValuesIn(BandCases()), BandCaseName);

// The S key pressed at the same moments as the swipes gives every ball the same grade. The swipe goes
// straight up and the key is pressed without arrows, so both play the same defensive stroke and the two
// innings stay ball for ball the same.
TEST(SwipeTimingKeyTest, TheStrikeKeyAtTheSwipesMomentGivesTheSameGrade) {
    for (const TimingBand band : {TimingBand::Early, TimingBand::Perfect, TimingBand::Late}) {
        SCOPED_TRACE(std::string(TimingBandName(band)));
        std::vector<DeliveryRecord> byKind[2];
        for (const bool key : {false, true}) {
            CONTROLLER::ResetToDefaults();
            GroundRunOptions options;
            options.overs = 1;
            options.seed = 3;
            options.swipeTiming = std::string(TimingBandName(band));
            options.userSwipes = {0};
            options.timedStrikeKey = key;
            GroundMatchRunner runner(options);
            byKind[key ? 1 : 0] = runner.Run().deliveries;
        }
        CONTROLLER::ResetToDefaults();
        ASSERT_EQ(byKind[0].size(), byKind[1].size());
        ASSERT_FALSE(byKind[0].empty());
        for (size_t i = 0; i < byKind[0].size(); ++i) {
            const DeliveryRecord &swipe = byKind[0][i], &key = byKind[1][i];
            EXPECT_TRUE(swipe.swung && key.swung) << i;
            EXPECT_EQ(swipe.timingText, key.timingText) << i;
            EXPECT_FLOAT_EQ(swipe.timingMeter, key.timingMeter) << i;
            EXPECT_EQ(swipe.timingText, TimingBandText(band)) << i;
        }
    }
}

TEST(TimingBandTest, NamesMiddlesAndTextsAgreeWithTheGradeTable) {
    for (const float p : {3.0f, 5.0f, 23.0f}) {
        for (const TimingBand band : kTimingBands) {
            TimingBand read{};
            ASSERT_TRUE(TimingBandByName(TimingBandName(band), read));
            EXPECT_EQ(read, band);
            EXPECT_EQ(GradeTiming(TimingBandMiddle(band, p), p).text, TimingBandText(band))
                << TimingBandName(band) << " p " << p;
            EXPECT_FLOAT_EQ(MeterValue(BallZForMeter(TimingBandMiddle(band, p))), TimingBandMiddle(band, p));
        }
    }
    TimingBand unused{};
    EXPECT_FALSE(TimingBandByName("on-time", unused));
}

// ---- One ball, through the engine's input

class SwipeMomentTest : public GroundTest {
protected:
    void BuildBattingGround() {
        BuildGround([](platform::Scene&) { CONTROLLER::meFirstBatting = 1; });
        // The innings' keeper edges are used up, so the met balls go where they were sent.
        model->services().profile->SetInt("perMatchEdgeCount0", 4);
    }
    void Frame() {
        engine->Frame();
        match->Pump(*model);
    }
    platform::Input& input() { return engine->input(); }
    float P() const { return static_cast<float>(ground->btmPerfectValue); }
};

// A swipe let go while the ball is still well short of the stroke window is graded at the moment its
// finger lifted, a quarter of the way through a frame; the needle stays there, and the stroke it chose is
// played once the ball reaches the window.
TEST_F(SwipeMomentTest, AnEarlySwipeKeepsItsMomentAndItsStrokeIsPlayedWhenTheBallArrives) {
    BuildBattingGround();
    ASSERT_TRUE(RunUntil([&] { return ground->action == 3 && ground->path.position.z > -2.5f; }));
    input().InjectPointer(1, platform::PointerPhase::Began, {640.0f, 300.0f});
    Frame();
    const float before = ground->path.position.z;
    const double at = platform::Time().unscaledTime() + 0.25 * 0.04;
    // Down the screen: straight back past the bowler.
    input().InjectPointer(1, platform::PointerPhase::Ended, {640.0f, 460.0f}, at);
    Frame();
    const float after = ground->path.position.z;
    ASSERT_TRUE(ground->StrokeMomentTaken());
    const float meter = ground->battingTimingMeter;
    EXPECT_NEAR(meter, MeterValue(before + 0.25f * (after - before)), 1e-3f);
    EXPECT_EQ(ground->timingText, GradeTiming(meter, P()).text);
    EXPECT_LT(meter, -P());
    EXPECT_FALSE(ground->updateBattingTimingMeterNeedle);
    EXPECT_EQ(ground->swipeSector, 1);
    EXPECT_TRUE(ground->downArrowKeyDown);
    // Not yet: the ball is short of the window.
    EXPECT_LT(after, ground->shotActivationMinLimit);
    EXPECT_FALSE(ground->batsmanTriggeredShot);

    ASSERT_TRUE(RunUntil([&] { return ground->batsmanTriggeredShot; }, 200));
    EXPECT_GT(ground->path.position.z, ground->shotActivationMinLimit);
    EXPECT_NE(ground->shotPlayed, kLeaveStroke);
    ASSERT_TRUE(RunUntil([&] { return ground->batsmanMadeShot; }, 200));
    EXPECT_FLOAT_EQ(ground->battingTimingMeter, meter);
    EXPECT_EQ(ground->swipeSector, 1);

    ASSERT_TRUE(RunUntil([&] { return !records.empty(); }));
    EXPECT_TRUE(records.back().swung);
    EXPECT_EQ(records.back().timingText, GradeTiming(meter, P()).text);
    EXPECT_FLOAT_EQ(records.back().timingMeter, meter);
}

// The S key pressed early keeps its moment the same way, with the arrow held at the press.
TEST_F(SwipeMomentTest, AnEarlyStrikeKeyKeepsItsMomentAndPlaysItsDirection) {
    BuildBattingGround();
    ASSERT_TRUE(RunUntil([&] { return ground->action == 3 && ground->path.position.z > -1.0f; }));
    const float before = ground->path.position.z;
    const double at = platform::Time().unscaledTime() + 0.5 * 0.04;
    input().InjectKey(platform::Key::Left, true);
    input().InjectKey(platform::Key::S, true, at);
    Frame();
    const float after = ground->path.position.z;
    ASSERT_TRUE(ground->StrokeMomentTaken());
    const float meter = ground->battingTimingMeter;
    EXPECT_NEAR(meter, MeterValue(before + 0.5f * (after - before)), 1e-3f);
    input().InjectKey(platform::Key::Left, false);
    input().InjectKey(platform::Key::S, false);
    ASSERT_TRUE(RunUntil([&] { return ground->batsmanMadeShot; }, 200));
    // The arrow was let go before the ball arrived: the stroke is still the one chosen at the press.
    EXPECT_TRUE(ground->leftArrowKeyDown || ground->rightArrowKeyDown);
    EXPECT_FLOAT_EQ(ground->battingTimingMeter, meter);
    ASSERT_TRUE(RunUntil([&] { return !records.empty(); }));
    EXPECT_TRUE(records.back().swung);
}

// A finger put down early and still on the glass when the ball passes the read mark is read then: the
// grade of that point (meter 50, "Late") and the direction it has been dragged so far; lifting it later
// changes nothing.
TEST_F(SwipeMomentTest, ATouchStillHeldWhenTheBallPassesTheMarkIsReadThere) {
    BuildBattingGround();
    ASSERT_TRUE(RunUntil([&] { return ground->action == 3 && ground->path.position.z < 0.0f; }));
    input().InjectPointer(1, platform::PointerPhase::Began, {700.0f, 400.0f});
    Frame();
    // Right to left on the screen: the off side square of the wicket.
    input().InjectPointer(1, platform::PointerPhase::Moved, {450.0f, 400.0f});
    Frame();
    EXPECT_FALSE(ground->StrokeMomentTaken());
    ASSERT_TRUE(RunUntil([&] { return ground->StrokeMomentTaken(); }, 200));
    EXPECT_NEAR(ground->battingTimingMeter, 50.0f, 1e-3f);
    EXPECT_EQ(ground->timingText, "544");
    EXPECT_EQ(ground->swipeSector, 3);
    input().InjectPointer(1, platform::PointerPhase::Ended, {450.0f, 650.0f});
    Frame();
    EXPECT_EQ(ground->swipeSector, 3);
    EXPECT_NEAR(ground->battingTimingMeter, 50.0f, 1e-3f);
    ASSERT_TRUE(RunUntil([&] { return !records.empty(); }));
    EXPECT_EQ(records.back().timingText, "544");
}

// A swipe made during the run-up is graded as at the release, where the needle starts: too early.
TEST_F(SwipeMomentTest, ASwipeBeforeTheReleaseIsGradedAtTheNeedlesStart) {
    BuildBattingGround();
    ASSERT_TRUE(RunUntil([&] { return ground->action == 2; }));
    input().Swipe({640.0f, 300.0f}, {640.0f, 480.0f}, 2);
    ASSERT_TRUE(RunUntil([&] { return !records.empty(); }));
    EXPECT_EQ(records.back().timingText, "540");
    EXPECT_FLOAT_EQ(records.back().timingMeter, -100.0f);
    EXPECT_TRUE(records.back().swung);
}

} // namespace
} // namespace cricket::testing
