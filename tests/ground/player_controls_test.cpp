#include "ground/bowling_controls.h"
#include "ground/player_controls.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "tests/ground/ground_test_support.h"

#include <gtest/gtest.h>

namespace cricket {
namespace {

// ---- The meters as the player stops them

// Runs the speed meter until it turns at its far end (or its near end when `far` is false).
void RunSpeedMeterTo(BowlingControls& meters, bool far) {
    for (int i = 0; i < 200; ++i) {
        if (meters.SpeedRising() != far) return;
        meters.UpdateMeters(0.04f);
    }
}

TEST(PlayerBowlingMetersTest, TheMetersEndsGiveSpeedsOneAndEight) {
    platform::Random random(3);
    struct Case {
        bool far;
        int speed;
    };
    for (const Case c : {Case{false, 1}, Case{true, 8}}) {
        SCOPED_TRACE(c.far);
        BowlingControls meters;
        EXPECT_FALSE(meters.ActivateBowlingControls(false, 0, false, false, random));
        if (c.far) RunSpeedMeterTo(meters, true);
        EXPECT_FLOAT_EQ(meters.speedFill, c.far ? meters.endValue : meters.startValue);
        EXPECT_FALSE(meters.PlayerTap(0, false));
        EXPECT_EQ(meters.BowlingSpeed, c.speed);
        // The meter is stopped once locked.
        const float locked = meters.speedFill;
        meters.UpdateMeters(0.3f);
        EXPECT_FLOAT_EQ(meters.speedFill, locked);
    }
}

TEST(PlayerBowlingMetersTest, TwoTapsSetTheDeliveryOnceAndLaterTapsDoNothing) {
    platform::Random random(3);
    for (const int kind : {0, 3, 1, 2}) {
        SCOPED_TRACE(kind);
        BowlingControls meters;
        meters.ActivateBowlingControls(false, kind, false, false, random);
        meters.UpdateMeters(0.5f);
        EXPECT_TRUE(meters.WaitingForPlayer());
        EXPECT_FALSE(meters.PlayerTap(kind, false));
        EXPECT_EQ(meters.action, 1);
        meters.UpdateMeters(0.3f);
        EXPECT_TRUE(meters.PlayerTap(kind, false));
        EXPECT_EQ(meters.action, 2);
        const int speed = meters.BowlingSpeed;
        const float swing = meters.BowlingSwing, angle = meters.BowlingAngle;
        for (int extra = 0; extra < 3; ++extra) {
            meters.UpdateMeters(0.2f);
            EXPECT_FALSE(meters.PlayerTap(kind, false));
        }
        EXPECT_EQ(meters.BowlingSpeed, speed);
        EXPECT_EQ(meters.BowlingSwing, swing);
        EXPECT_EQ(meters.BowlingAngle, angle);
        EXPECT_FALSE(meters.WaitingForPlayer());
    }
}

TEST(PlayerBowlingMetersTest, SwingSelectorStepsAndWrapsAndTheNeedleSwingsBothWays) {
    platform::Random random(3);
    BowlingControls pace;
    pace.ActivateBowlingControls(false, 0, false, false, random);
    pace.PlayerTap(0, false);
    EXPECT_EQ(pace.swingValue, 0);
    const int expected[] = {1, 2, 3, 4, 0, 1};
    for (const int value : expected) {
        pace.UpdateMeters(BowlingControls::kSwingStepSeconds);
        EXPECT_EQ(pace.swingValue, value);
    }
    pace.ChangeSwingParameter(0);
    EXPECT_EQ(pace.swingValue, 2);
    EXPECT_TRUE(pace.PlayerTap(0, false));
    EXPECT_FLOAT_EQ(pace.BowlingSwing, 2.0f);

    // A right-arm type 1 spinner's needle goes out to -52 in half a second and back: 13 at the far end.
    struct Case {
        int kind;
        bool leftArm;
        float farReading;
    };
    for (const Case c : {Case{1, false, 13.0f}, Case{2, false, 12.5f}, Case{2, true, 13.0f}}) {
        SCOPED_TRACE(c.kind);
        BowlingControls spin;
        spin.ActivateBowlingControls(false, c.kind, c.leftArm, false, random);
        spin.PlayerTap(c.kind, c.leftArm);
        spin.UpdateMeters(BowlingControls::kNeedleLegSeconds);
        EXPECT_FLOAT_EQ(spin.NeedleZ(), static_cast<float>(spin.endAngle));
        spin.UpdateMeters(BowlingControls::kNeedleLegSeconds / 2);
        EXPECT_NEAR(std::fabs(spin.NeedleZ()), std::fabs(spin.endAngle) / 2.0f, 0.01f);
        spin.UpdateMeters(BowlingControls::kNeedleLegSeconds / 2);
        EXPECT_FLOAT_EQ(spin.NeedleZ(), 0.0f);
        spin.UpdateMeters(BowlingControls::kNeedleLegSeconds);
        EXPECT_TRUE(spin.PlayerTap(c.kind, c.leftArm));
        EXPECT_FLOAT_EQ(spin.BowlingAngle, c.farReading);
    }
}

TEST(PlayerBowlingMetersTest, TheComputersMetersIgnoreThePlayer) {
    platform::Random random(3);
    BowlingControls meters;
    EXPECT_TRUE(meters.ActivateBowlingControls(true, 0, false, false, random));
    const int speed = meters.BowlingSpeed;
    EXPECT_FALSE(meters.WaitingForPlayer());
    EXPECT_FALSE(meters.PlayerTap(0, false));
    meters.UpdateMeters(1.0f);
    EXPECT_EQ(meters.BowlingSpeed, speed);
}

// ---- The pitching spot

TEST(PlayerSpotTest, MovesStayInsideThePlayersBox) {
    const UserSpotLimits box = UserSpotBox({-1.0f, 0.06f, 10.6f}, {1.0f, 0.06f, 3.0f});
    EXPECT_FLOAT_EQ(box.minZ, 3.0f);
    EXPECT_FLOAT_EQ(box.maxZ, 10.6f);
    struct Case {
        platform::Vec2 step;
        platform::Vec3 expected;
    };
    const platform::Vec3 start(0.2f, 0.06f, 6.0f);
    const Case cases[] = {
        {{0.5f, 1.0f}, {0.7f, 0.06f, 7.0f}},   // inside
        {{5.0f, 0.0f}, {1.0f, 0.06f, 6.0f}},   // far right
        {{-5.0f, 0.0f}, {-1.0f, 0.06f, 6.0f}}, // far left
        {{0.0f, 50.0f}, {0.2f, 0.06f, 10.6f}}, // past the crease
        {{-9.0f, -50.0f}, {-1.0f, 0.06f, 3.0f}},
    };
    for (const Case& c : cases) {
        const platform::Vec3 moved = MoveSpot(start, c.step, box);
        EXPECT_FLOAT_EQ(moved.x, c.expected.x);
        EXPECT_FLOAT_EQ(moved.y, c.expected.y);
        EXPECT_FLOAT_EQ(moved.z, c.expected.z);
    }
    // A finger moves the spot three times as far along the pitch as the mouse; screen up is towards the
    // striker.
    const platform::Vec2 touch = SpotDragStep({10.0f, -10.0f}, true);
    const platform::Vec2 mouse = SpotDragStep({10.0f, -10.0f}, false);
    EXPECT_FLOAT_EQ(touch.x, 0.2f);
    EXPECT_FLOAT_EQ(touch.y, 0.6f);
    EXPECT_FLOAT_EQ(mouse.x, 0.2f);
    EXPECT_FLOAT_EQ(mouse.y, 0.2f);
    const platform::Vec2 keys = SpotKeyStep(true, false, false, true, 0.5f);
    EXPECT_FLOAT_EQ(keys.x, -1.0f);
    EXPECT_FLOAT_EQ(keys.y, -2.5f);
}

TEST(PlayerSwipeFeedbackTest, SectorsNameTheFieldForEitherHand) {
    struct Case {
        int sector;
        const char* right;
        const char* left;
    };
    const Case cases[] = {
        {1, "STRAIGHT", "STRAIGHT"},  {2, "COVERS", "MID-WICKET"},  {3, "POINT", "SQUARE LEG"},
        {4, "THIRD MAN", "FINE LEG"}, {6, "FINE LEG", "THIRD MAN"}, {7, "SQUARE LEG", "POINT"},
        {8, "MID-WICKET", "COVERS"},  {0, "DEFEND", "DEFEND"},      {5, "DEFEND", "DEFEND"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sector);
        EXPECT_EQ(SectorLabel(c.sector, false), c.right);
        EXPECT_EQ(SectorLabel(c.sector, true), c.left);
    }
    // The keys' flags give the swipe's sector, with the stroke table's readings of mixed keys.
    EXPECT_EQ(SectorFromFlags(false, true, true, false), 2);
    EXPECT_EQ(SectorFromFlags(false, true, false, true), 8);
    EXPECT_EQ(SectorFromFlags(true, false, false, false), 0);
    EXPECT_EQ(SectorFromFlags(false, false, true, true), 7);
    EXPECT_EQ(SectorFromFlags(true, true, true, false), 4);
}

// ---- On the ground, through the engine's input

class PlayerControlsGroundTest : public testing::GroundTest {
protected:
    // The player's side bowls the first innings with his own meters.
    void BuildBowlingGround() {
        BuildGround([](platform::Scene&) { CONTROLLER::meFirstBatting = 0; });
        ground->autoBowlForUser = false;
    }
    void BuildBattingGround() {
        BuildGround([](platform::Scene&) { CONTROLLER::meFirstBatting = 1; });
        ground->autoBowlForUser = false;
    }
    bool WaitForMeters() {
        return RunUntil(
            [&] { return ground->PlayerBowlsWithMeters() && ground->bowlingControls.WaitingForPlayer(); });
    }
    platform::Input& input() { return engine->input(); }
    static constexpr platform::Vec2 kGroundPoint{640.0f, 300.0f};
};

TEST_F(PlayerControlsGroundTest, TwoTapsBowlTheDeliveryAndItIsReportedOnce) {
    BuildBowlingGround();
    ASSERT_TRUE(WaitForMeters());
    // Nothing is bowled while the player has not tapped.
    engine->RunFrames(100);
    EXPECT_EQ(ground->action, -1);
    EXPECT_TRUE(records.empty());
    const int64_t asked = ground->deliveriesAsked;

    // A tap on a button of the HUD is not a tap on the ground.
    auto* button = engine->ui().Root().AddChild<platform::Button>("Probe");
    button->Place({0, 0}, {0, 0}, {200, 200});
    input().Tap({100.0f, 100.0f});
    engine->RunFrames(3);
    EXPECT_EQ(ground->bowlingControls.action, 0);
    button->Destroy();

    input().Tap(kGroundPoint);
    engine->RunFrames(3);
    EXPECT_EQ(ground->bowlingControls.action, 1);
    EXPECT_EQ(ground->action, -1);
    input().Tap(kGroundPoint);
    engine->RunFrames(2);
    EXPECT_EQ(ground->bowlingControls.action, 2);
    EXPECT_GE(ground->action, 0);
    // A third tap and a quick double tap change nothing.
    const int speed = ground->bowlingControls.BowlingSpeed;
    input().Tap(kGroundPoint);
    input().Tap(kGroundPoint);
    // The bowling controls go once the ball has passed the marker that hides them.
    const float hideZ = ground->objects().HideBowlingInterface->Position().z;
    ASSERT_TRUE(
        RunUntil([&] { return ground->ballReleased && ground->path.position.z > hideZ + 0.5f; }, 3000));
    EXPECT_TRUE(ground->bowlingInterfaceHidden);
    ASSERT_TRUE(RunUntil([&] { return !records.empty(); }, 3000));
    EXPECT_EQ(records.size(), 1u);
    EXPECT_EQ(ground->bowlingControls.BowlingSpeed, speed);
    EXPECT_EQ(ground->reportsSent, 1);
    EXPECT_GE(ground->deliveriesAsked, asked);
}

TEST_F(PlayerControlsGroundTest, TheSKeyWorksTheMetersAndTheArrowsKeepTheSpotInItsBox) {
    BuildBowlingGround();
    ASSERT_TRUE(WaitForMeters());
    // Before the speed is set the arrows take the bowler to their side of the wicket; the release point
    // follows him.
    for (const auto& [key, side] :
         {std::pair{platform::Key::Left, "left"}, std::pair{platform::Key::Right, "right"},
          std::pair{platform::Key::Right, "right"}}) {
        input().InjectKey(key, true);
        engine->RunFrames(1);
        input().InjectKey(key, false);
        engine->RunFrames(1);
        EXPECT_EQ(ground->bowlerSide, side);
        EXPECT_EQ(ground->objects().BallOrigin->Position().x > 0.0f, std::string(side) == "right");
    }
    input().InjectKey(platform::Key::S, true);
    engine->RunFrames(1);
    input().InjectKey(platform::Key::S, false);
    engine->RunFrames(1);
    EXPECT_EQ(ground->bowlingControls.action, 1);
    // Once the speed is set the side stays.
    input().InjectKey(platform::Key::Left, true);
    engine->RunFrames(1);
    input().InjectKey(platform::Key::Left, false);
    EXPECT_EQ(ground->bowlerSide, "right");
    input().InjectKey(platform::Key::S, true);
    engine->RunFrames(1);
    input().InjectKey(platform::Key::S, false);
    EXPECT_EQ(ground->bowlingControls.action, 2);

    // Through the run-up the arrows push the spot to the corner of the box, and no further.
    ASSERT_TRUE(RunUntil([&] { return ground->action == 2; }));
    const bool movable = ground->userBowlerCanMoveBowlingSpot;
    EXPECT_TRUE(movable);
    input().InjectKey(platform::Key::Right, true);
    input().InjectKey(platform::Key::Up, true);
    const UserSpotLimits box = UserSpotBox(ground->objects().UserBowlingMinLimit->Position(),
                                           ground->objects().UserBowlingMaxLimit->Position());
    const platform::Vec3 before = ground->objects().BowlingSpot->Position();
    while (ground->action == 2) {
        engine->Frame();
        const platform::Vec3 spot = ground->objects().BowlingSpot->Position();
        ASSERT_LE(spot.x, box.maxX);
        ASSERT_LE(spot.z, box.maxZ);
    }
    input().InjectKey(platform::Key::Right, false);
    input().InjectKey(platform::Key::Up, false);
    const platform::Vec3 after = ground->objects().BowlingSpot->Position();
    EXPECT_GT(after.x, before.x);
    EXPECT_GT(after.z, before.z);
    EXPECT_TRUE(ground->userBowlingSpotSelected);
}

TEST_F(PlayerControlsGroundTest, ASwipeOnTheScreenPlaysItsSectorsStroke) {
    BuildBattingGround();
    struct Case {
        platform::Vec2 to; // from the middle of the screen; y grows down
        int sector;
    };
    // Screen down-left is a swipe at 225 degrees with y up: the covers for a right-hander.
    const Case cases[] = {{{-120.0f, 120.0f}, 2}, {{0.0f, 150.0f}, 1}, {{120.0f, 120.0f}, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sector);
        const size_t before = records.size();
        ASSERT_TRUE(RunUntil([&] { return ground->action == 2; }));
        const platform::Vec2 from(640.0f, 360.0f);
        input().Swipe(from, from + c.to, 4);
        ASSERT_TRUE(RunUntil([&] { return records.size() > before; }, 4000));
        EXPECT_EQ(records.back().swipeSector, c.sector);
        EXPECT_NE(records.back().stroke, "bt6Leave");
        // The trail runs from the finger's first point to its last.
        ASSERT_GT(ground->swipeTrailCount, 1);
        EXPECT_EQ(ground->swipeTrail[0], from);
        EXPECT_EQ(ground->swipeTrail[ground->swipeTrailCount - 1], from + c.to);
    }
}

TEST_F(PlayerControlsGroundTest, TheDAndCKeysCallTheRunAndItsCancelWhileThePlayerBats) {
    BuildBattingGround();
    ASSERT_TRUE(RunUntil([&] { return ground->action == 2; }));
    int runs = 0, cancels = 0;
    ground->onRunPressed = [&] { ++runs; };
    ground->onCancelRunPressed = [&] { ++cancels; };
    // D asks every frame it is held; C once a press.
    input().InjectKey(platform::Key::D, true);
    engine->RunFrames(3);
    input().InjectKey(platform::Key::D, false);
    input().InjectKey(platform::Key::C, true);
    engine->RunFrames(3);
    input().InjectKey(platform::Key::C, false);
    engine->RunFrames(1);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(cancels, 1);
}

TEST_F(PlayerControlsGroundTest, TheLoftRingTogglesAndTheResumeCountdownRunsOnRealTime) {
    BuildBowlingGround();
    EXPECT_FALSE(ground->GetPowerIconStatus());
    ground->loftButtonClivked();
    EXPECT_TRUE(ground->GetPowerIconStatus());
    EXPECT_TRUE(CONTROLLER::prevPowerShot);
    ground->loftButtonClivked();
    EXPECT_FALSE(ground->GetPowerIconStatus());

    ASSERT_TRUE(WaitForMeters());
    ground->PlayerMeterPress();
    ground->PlayerMeterPress();
    ASSERT_TRUE(RunUntil([&] { return ground->action == 2; }));
    ground->GameIsPaused(true);
    engine->RunFrames(10);
    ground->GameIsPaused(false);
    // Game time stands still through the countdown, which runs out on real time.
    const double gameTime = platform::Time().time();
    EXPECT_TRUE(ground->ResumeCountdownRunning());
    EXPECT_EQ(ground->ResumeCountdownLeft(), 3);
    EXPECT_TRUE(ground->gamePaused);
    const int frames = static_cast<int>(kResumeCountdownSeconds / 0.04) - 2;
    engine->RunFrames(frames);
    EXPECT_TRUE(ground->ResumeCountdownRunning());
    EXPECT_EQ(ground->ResumeCountdownLeft(), 1);
    EXPECT_DOUBLE_EQ(platform::Time().time(), gameTime);
    EXPECT_EQ(ground->action, 2);
    engine->RunFrames(4);
    EXPECT_FALSE(ground->ResumeCountdownRunning());
    EXPECT_FALSE(ground->gamePaused);
    EXPECT_FLOAT_EQ(platform::Time().timeScale, 1.0f);
    EXPECT_GT(platform::Time().time(), gameTime);
}

} // namespace
} // namespace cricket
