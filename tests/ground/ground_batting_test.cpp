// The striker on the ground: strokes meet the ball near their contact frame, scripted swipes go where they
// were aimed, every stroke the choice can make has its clip, and the per-innings keeper edges stay within
// their allowance.
#include "core/records/play_mode.h"
#include "ground/batting_timing.h"
#include "ground/field_sets.h"
#include "ground/shot_table.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "tests/ground/ground_test_support.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace cricket::testing {
namespace {

// Contact must come while the stroke clip holds the bat in the ball's path: from 12 frames before the
// contact frame (by frame 12 at the latest, for the long clips that a late start plays at the fastest
// speed) to 12 frames after it.
void ExpectContactNearTheFrame(const DeliveryRecord& d) {
    ShotVariables table;
    table.InitShotVariables();
    float length = 0, frame = 0;
    ASSERT_TRUE(table.Lookup(d.stroke, length, frame)) << d.stroke;
    const int f = static_cast<int>(frame);
    EXPECT_GE(d.contactFrame, std::min(f - 12, 12)) << d.stroke;
    EXPECT_LE(d.contactFrame, f + 12) << d.stroke;
}

struct ContactCount {
    int strokes = 0, contacts = 0;
};
ContactCount CountContacts(const std::vector<DeliveryRecord>& records) {
    ContactCount c;
    for (const DeliveryRecord& d : records) {
        if (d.stroke.empty() || d.stroke == kLeaveStroke || d.wide) continue;
        ++c.strokes;
        if (!d.batContact) continue;
        ++c.contacts;
        ExpectContactNearTheFrame(d);
    }
    return c;
}

TEST_F(GroundTest, ComputerStrokesMeetTheBallNearTheirContactFrame) {
    BuildGround();
    ground->computerBatsForUser = true;
    ground->computerMissRule = false;
    ASSERT_TRUE(RunUntil([&] { return records.size() >= 4; }, 8000));
    const ContactCount c = CountContacts(records);
    EXPECT_GE(c.strokes, 3);
    EXPECT_EQ(c.contacts, c.strokes);
}

// Each stroke the choice table can make has its table keys, its angle row and a loaded clip.
TEST_F(GroundTest, EveryStrokeTheChoiceCanMakeHasItsClip) {
    BuildGround();
    platform::ClipLibrary& clips = platform::Animations().clips();
    std::set<std::string> made;
    for (int bits = 0; bits < 16; ++bits)
        for (const bool loft : {false, true})
            for (const char* type : {"fast", "medium", "spin"})
                for (const float o : {-1.0f, -0.3f, -0.05f, 0.0f, 0.07f, 0.12f, 0.17f, 0.25f, 0.32f, 0.37f,
                                      0.45f, 0.52f, 0.57f, 0.62f, 0.7f, 0.9f})
                    for (const float s :
                         {12.0f, 12.5f, 13.0f, 13.2f, 13.7f, 14.2f, 14.7f, 14.9f, 15.0f, 15.5f, 16.0f})
                        for (const float x : {0.0f, 0.7f}) {
                            StrokeChoiceInput in;
                            in.flags = {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
                            in.loft = loft;
                            in.bowlerType = type;
                            in.lineOffset = o;
                            in.spotLength = s;
                            in.creaseLineX = x;
                            made.insert(ChooseStroke(in).stroke);
                        }
    EXPECT_GE(made.size(), 35u);
    // Every stroke of the table has its clip, also those the choice never makes.
    EXPECT_EQ(GroundController::LoadStrokeClips(), static_cast<int>(StrokeNames().size()));
    for (const std::string& stroke : made) {
        SCOPED_TRACE(stroke);
        float length = 0, frame = 0;
        EXPECT_TRUE(ground->shotVariables.Lookup(stroke, length, frame));
        EXPECT_TRUE(HasAngleRow(stroke));
        EXPECT_TRUE(clips.Contains(StrokeClipName(stroke)));
        const auto clip = clips.Get(StrokeClipName(stroke));
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->Length(), frame * kStrokeFrameSeconds);
    }
}

// The player's swipes: the hit goes where the swipe pointed (mirrored for a left-hander), sector by sector.
TEST_F(GroundTest, ScriptedSwipesLandInTheirSector) {
    BuildGround();
    // The innings' keeper edges are used up, so every met ball goes where it was sent; the bat finds every
    // line (these swipes are early, and an early swipe may miss), so that each of them is met.
    model->services().profile->SetInt("perMatchEdgeCount0", 4);
    ground->readsTheLine = false;
    const int sectors[] = {1, 3, 2, 8, 7, 3};
    size_t next = 0;
    int64_t swipedFor = -1;
    std::vector<int> aimed(64, -1);
    for (int i = 0; i < 30000 && records.size() < 6; ++i) {
        engine->Frame();
        match->Pump(*model);
        if (ground->action == 3 && ground->path.position.z > 2.5f && swipedFor != ground->deliveriesAsked) {
            swipedFor = ground->deliveriesAsked;
            const int sector = sectors[next++ % 6];
            // The middle of the sector (sector 7 just above 0, which itself means "no direction").
            const float angle = sector == 7   ? 10.0f
                                : sector == 1 ? 270.0f
                                : sector == 2 ? 225.0f
                                : sector == 3 ? 180.0f
                                              : 315.0f;
            const float a = angle * platform::kDegToRad;
            ground->GetTheShot(platform::Vec2(0, 0), platform::Vec2(100 * std::cos(a), 100 * std::sin(a)),
                               false);
            aimed[records.size()] = sector;
        }
    }
    int landed = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const DeliveryRecord& d = records[i];
        if (!d.batContact || d.edgeCatch || d.slipShot || aimed[i] < 0) continue;
        ++landed;
        const float rightHanded = d.leftHanded ? MirrorForLeftHander(d.ballAngle) : d.ballAngle;
        const float swipe = std::fmod(rightHanded + 360.0f, 360.0f);
        EXPECT_EQ(SwipeSector(swipe == 0.0f ? 0.01f : swipe), aimed[i]) << d.stroke << " " << d.ballAngle;
    }
    EXPECT_GE(landed, 4);
}

// A finger's swipe on the screen, made during the run-up, keeps its direction until the ball reaches the
// stroke window (its grade is the needle's start, SwipeMomentTest): down the screen is sector 1 (straight
// back), right to left sector 3.
TEST_F(GroundTest, FingerSwipesOnTheScreenPickTheSector) {
    BuildGround();
    model->services().profile->SetInt("perMatchEdgeCount0", 4);
    struct Swipe {
        platform::Vec2 from, to;
        int sector;
    };
    const Swipe swipes[] = {{{640, 300}, {640, 500}, 1}, {{700, 400}, {450, 400}, 3}};
    for (const Swipe& swipe : swipes) {
        const size_t reported = records.size();
        ASSERT_TRUE(RunUntil([&] { return ground->action == 2; }));
        engine->input().Swipe(swipe.from, swipe.to, 3);
        ASSERT_TRUE(RunUntil([&] { return records.size() > reported; }));
        const DeliveryRecord& d = records.back();
        EXPECT_EQ(d.swipeSector, swipe.sector);
        if (d.batContact && !d.slipShot && !d.edgeCatch) {
            const float a =
                std::fmod((d.leftHanded ? MirrorForLeftHander(d.ballAngle) : d.ballAngle) + 360.0f, 360.0f);
            EXPECT_EQ(SwipeSector(a), swipe.sector) << d.stroke << " " << d.ballAngle;
        }
    }
}

// The S key plays the stroke in the chosen direction (arrow keys) and stops the timing needle there.
TEST_F(GroundTest, TheStrikeKeyPlaysTheStrokeAndStopsTheNeedle) {
    BuildGround();
    ASSERT_TRUE(RunUntil([&] { return ground->action == 3 && ground->canMakeShot; }));
    engine->input().InjectKey(platform::Key::Down, true);
    engine->input().InjectKey(platform::Key::S, true);
    ASSERT_TRUE(RunUntil([&] { return ground->batsmanTriggeredShot; }, 50));
    EXPECT_FALSE(ground->updateBattingTimingMeterNeedle);
    EXPECT_TRUE(ground->downArrowKeyDown);
    EXPECT_NE(ground->shotPlayed, kLeaveStroke);
    const float graded = ground->battingTimingMeter;
    engine->Frame();
    EXPECT_FLOAT_EQ(ground->battingTimingMeter, graded);
    engine->input().InjectKey(platform::Key::Down, false);
    engine->input().InjectKey(platform::Key::S, false);
}

TEST_F(GroundTest, ResetAllStartsTheTimingMultipliersAfresh) {
    BuildGround({}, false);
    ground->firstBounceMultiplier = 0.7f;
    ground->horizontalSpeedMultiplier = 0.9f;
    ground->perfectShot = true;
    ground->shotPlayed = "bt6OnDrive";
    ground->ResetAll();
    EXPECT_FLOAT_EQ(ground->firstBounceMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(ground->horizontalSpeedMultiplier, 1.0f);
    EXPECT_FALSE(ground->perfectShot);
    EXPECT_TRUE(ground->shotPlayed.empty());
    // A grade that leaves a multiplier unchanged then leaves it at 1, not at an earlier ball's value.
    ground->updateBattingTimingMeterNeedle = true;
    ground->path.position.z = 0.0f;
    ground->UpdateBattingTimingMeter();
    EXPECT_TRUE(ground->perfectShot);
    EXPECT_FLOAT_EQ(ground->firstBounceMultiplier, 1.0f);
}

// The fielders stand where the set in force puts them, mirrored across the pitch for a left-handed striker.
TEST_F(GroundTest, FieldersStandInTheSetInForceForTheStrikersHand) {
    BuildGround();
    const FieldSetTable sets = ReadFieldSets(scene(), values.groundRadius);
    for (const char* hand : {"right", "left"}) {
        CONTROLLER::StrikerHand = hand;
        const int64_t asked = ground->deliveriesAsked;
        ASSERT_TRUE(RunUntil([&] { return ground->deliveriesAsked > asked && ground->action >= 0; }));
        ASSERT_TRUE(IsFieldSet(ground->fieldSetInForce));
        const auto places = sets.PositionsFor(ground->fieldSetInForce, ground->currentBatsmanHand);
        for (int i = 0; i < kNoOfFielders; ++i) {
            const platform::GameObject* fielder =
                FindGroundObject(scene(), "Fielder" + std::to_string(i + 1));
            ASSERT_NE(fielder, nullptr);
            EXPECT_NEAR(fielder->Position().x, places[static_cast<size_t>(i)].x, 1e-4f) << hand << " " << i;
            EXPECT_NEAR(fielder->Position().z, places[static_cast<size_t>(i)].z, 1e-4f) << hand << " " << i;
        }
        ASSERT_TRUE(RunUntil([&] { return records.size() > static_cast<size_t>(asked); }));
    }
}

// In a test match the computer aims at a fielder inside the ring; with nobody there it has nobody to aim
// at and plays its stroke's own direction, instead of a bearing drawn from an empty list.
TEST_F(GroundTest, NoFielderInsideTheRingMeansNoAimInATestMatch) {
    BuildGround();
    CONTROLLER::difficultyMode = "hard"; // the computer aims as often as it can
    CONTROLLER::PlayModeSelected = PlayMode::kTestMatch;
    for (int i = 1; i <= kNoOfFielders; ++i)
        FindGroundObject(scene(), "Fielder" + std::to_string(i))->SetPosition(platform::Vec3(0, 0, 60.0f));
    for (int ball = 0; ball < 40; ++ball) {
        ground->ComputerBattingAtRelease();
        EXPECT_FALSE(ground->AIHitInGap);
        EXPECT_EQ(ground->AIBallAngle, 0.0f);
    }
    // With the fielders back inside the ring it does aim at them.
    for (int i = 1; i <= kNoOfFielders; ++i)
        FindGroundObject(scene(), "Fielder" + std::to_string(i))
            ->SetPosition(platform::Vec3(-20.0f + 5.0f * static_cast<float>(i), 0, -10.0f));
    int aimed = 0;
    for (int ball = 0; ball < 40; ++ball) {
        ground->ComputerBattingAtRelease();
        aimed += ground->AIHitInGap && ground->AIBallAngle != 0.0f;
    }
    EXPECT_GT(aimed, 0);
    CONTROLLER::PlayModeSelected = PlayMode::kQuickMatch;
}

// Long seeded innings, in optimised builds only.
TEST(GroundBattingRunTest, SeededInningsStrokesMeetTheBallAndEdgesStayWithinTheAllowance) {
#ifndef NDEBUG
    GTEST_SKIP() << "run in optimised builds";
#else
    ContactCount total;
    int fours = 0, sixes = 0;
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        CONTROLLER::ResetToDefaults();
        GroundRunOptions options;
        options.overs = 5;
        options.seed = seed;
        options.computerBatsBoth = true;
        options.computerMissRule = false;
        // The stroke's geometry alone: every stroke played on the line it is bowled on.
        options.readsTheLine = false;
        GroundMatchRunner runner(options);
        const GroundRunResult result = runner.Run();
        EXPECT_TRUE(result.finished);
        EXPECT_EQ(result.reportsSent, result.deliveriesAsked);
        EXPECT_LE(result.keeperEdges, 4) << "seed " << seed;
        const ContactCount c = CountContacts(result.deliveries);
        total.strokes += c.strokes;
        total.contacts += c.contacts;
        for (const DeliveryRecord& d : result.deliveries) {
            fours += d.batContact && d.report.isBoundary && d.report.runsScored == 4;
            sixes += d.batContact && d.report.isBoundary && d.report.runsScored == 6;
        }
    }
    EXPECT_GE(total.contacts * 100, total.strokes * 95) << total.contacts << " of " << total.strokes;
    EXPECT_GT(fours, 0);
    EXPECT_GT(sixes, 0);
    CONTROLLER::ResetToDefaults();
#endif
}

} // namespace
} // namespace cricket::testing
