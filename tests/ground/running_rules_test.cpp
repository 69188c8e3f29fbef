/*
 * Checks the running, run-out, throw and stumping rules as plain functions: each test passes
 * numbers, strings or small structs straight in and compares the answer, with no ground, engine or
 * animation set up. Positions are z values along the pitch, with zero halfway, the keeper's end
 * positive and the lines a little past 8.7 on either side. The tests share no state and can run in
 * any order. Order matters only inside two of them: the throw test feeds each tracked distance
 * into the next call, and the recording test fills, rewinds and then clears one record.
 */
#include "core/game_model.h"
#include "core/records/play_mode.h"
#include "ground/running_rules.h"
#include "tests/common/log_capture.h"

#include <gtest/gtest.h>

namespace cricket::running {
namespace {

TEST(RunningRules, OutOfGroundOnlyWhenBatAndBothLegsAreBetweenTheCreases) {
    struct Case {
        float bat, left, right;
        bool out;
    };
    // The limit lies between 8.72 and 8.73 and is measured on the absolute value, so the rows use
    // both signs. One part past it is enough to save him: a bat at 8.73 with both legs at 0 is not
    // out.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, true},    {8.72f, 8.72f, -8.72f, true}, {8.73f, 0.0f, 0.0f, false},
        {0.0f, -8.73f, 0.0f, false}, {0.0f, 0.0f, 9.5f, false},    {-9.0f, -8.0f, -8.0f, false},
        {-8.7f, -8.7f, -8.7f, true},
    };
    for (const Case& c : cases) {
        // The trace prints the row's inputs on failure, since every row fails at the same source
        // line.
        SCOPED_TRACE(::testing::Message() << c.bat << " " << c.left << " " << c.right);
        EXPECT_EQ(isBatsmanRunOut(c.bat, c.left, c.right), c.out);
    }
}

TEST(RunningRules, TheBatsmanNearerTheBrokenWicketIsGivenOut) {
    constexpr int kStriker = 3, kNonStriker = 7;
    struct Case {
        RunOutEnd end;
        float z;
        int out;
    };
    // The z value is the striker's. At -2 he has crossed towards the bowler, so a wicket broken at
    // the keeper's end costs his partner. Exactly 0 counts as the keeper's side: the striker is
    // out there, and the non-striker at the bowler's end.
    const Case cases[] = {
        {RunOutEnd::Keeper, -2.0f, kNonStriker}, {RunOutEnd::Keeper, 0.0f, kStriker},
        {RunOutEnd::Keeper, 5.0f, kStriker},     {RunOutEnd::Bowler, 5.0f, kNonStriker},
        {RunOutEnd::Bowler, 0.0f, kNonStriker},  {RunOutEnd::Bowler, -0.1f, kStriker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        EXPECT_EQ(runOutScenario(c.end, c.z, kStriker, kNonStriker), c.out);
    }
}

TEST(RunningRules, TightAndVeryTightBands) {
    struct Case {
        float z;
        bool tight, veryTight;
    };
    // Both bands ignore the sign of z. The tight one takes in 7.6 and 8.9 but neither 7.5 nor 9.0;
    // the very tight one starts above 8.4, is met at 8.5 and lies inside the tight one, so 8.5
    // answers true to both.
    const Case cases[] = {{7.5f, false, false}, {7.6f, true, false},  {8.0f, true, false},
                          {-8.0f, true, false}, {8.5f, true, true},   {-8.9f, true, true},
                          {9.0f, false, false}, {4.0f, false, false}, {8.4f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        EXPECT_EQ(IsTightRunoutCall(c.z), c.tight);
        EXPECT_EQ(IsVeryTightRunoutCall(c.z), c.veryTight);
    }
}

TEST(RunningRules, ATightBowlersEndCallGoesUpstairsUnlessFreeHitOverStepOrTwoPlayers) {
    const float z = 8.0f;
    const bool tight = IsTightRunoutCall(z);
    ASSERT_TRUE(tight);
    // This is the one combination that is referred. Each check below changes a single argument
    // from it, so a failure points at the condition that was lost.
    EXPECT_TRUE(GoesToThirdUmpire(RunOutEnd::Bowler, tight, false, false, PlayMode::kQuickMatch));
    EXPECT_FALSE(GoesToThirdUmpire(RunOutEnd::Bowler, tight, false, true, PlayMode::kQuickMatch)); // free hit
    EXPECT_FALSE(
        GoesToThirdUmpire(RunOutEnd::Bowler, tight, true, false, PlayMode::kQuickMatch)); // over-step
    EXPECT_FALSE(
        GoesToThirdUmpire(RunOutEnd::Bowler, tight, false, false, PlayMode::kTwoPlayer)); // two players
    EXPECT_FALSE(GoesToThirdUmpire(RunOutEnd::Keeper, tight, false, false, PlayMode::kQuickMatch));
    EXPECT_FALSE(GoesToThirdUmpire(RunOutEnd::Bowler, false, false, false, PlayMode::kQuickMatch));
}

TEST(RunningRules, CancelWindowIsTheFirstHalfOfTheRun) {
    struct Case {
        int runs;
        float z;
        bool inside;
    };
    // The parity of the completed runs gives the direction. With 0 or 2 runs he starts from the
    // positive end and the window covers positive z down to and including 0; with 1 or 3 it is
    // mirrored. At 9.0 he is still behind the line, so there is no run to cancel.
    const Case cases[] = {{0, 8.8f, true},  {0, 4.0f, true},   {0, 0.0f, true},  {0, -0.1f, false},
                          {0, 9.0f, false}, {2, 3.0f, true},   {1, -8.8f, true}, {1, -4.0f, true},
                          {1, 0.1f, false}, {1, -9.0f, false}, {3, -1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.runs << " " << c.z);
        EXPECT_EQ(InsideCancelWindow(c.runs, c.z), c.inside);
    }
}

TEST(RunningRules, SpeedHaltingAndHeadings) {
    EXPECT_FLOAT_EQ(RunSpeed(false, 0.2f), 6.5f);
    EXPECT_FLOAT_EQ(RunSpeed(true, 0.2f), 7.8f);
    EXPECT_FLOAT_EQ(RunSpeed(true, 0.2f, kReplayRunSpeed), 6.7f * 1.2f);
    // The factor 0.972 equals 1 - 0.7 * 0.04. Over a 2 second step the same formula would give
    // -0.4, so the next check wants the speed held at zero instead of turning him backwards.
    EXPECT_FLOAT_EQ(HaltingSpeed(6.5f, 0.04f), 6.5f * 0.972f);
    EXPECT_FLOAT_EQ(HaltingSpeed(1.0f, 2.0f), 0.0f);
    // The arguments are from x, from z, to x, to z. Headings are measured from +x towards +z and
    // kept positive, so running towards -z gives 270 and not -90.
    EXPECT_NEAR(RunningAngle(0, 9, 0, -9), 270.0f, 1e-4f);
    EXPECT_NEAR(RunningAngle(0, -9, 0, 9), 90.0f, 1e-4f);
    EXPECT_NEAR(RunningAngle(0, 0, -1, 0), 180.0f, 1e-4f);
}

TEST(RunningRules, WhichInningsAreAChase) {
    struct Case {
        int innings, mode;
        bool chase;
    };
    // In modes 0, 3 and 4 innings 1 is the chase. Mode 5 chases in innings 0 as well, while mode 7
    // does so in innings 3 but not in 1 or 2.
    const Case cases[] = {{0, 0, false}, {1, 0, true}, {1, 3, true},  {0, 5, true},  {1, 5, true},
                          {1, 7, false}, {3, 7, true}, {2, 7, false}, {0, 4, false}, {1, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.innings << " " << c.mode);
        EXPECT_EQ(IsChase(c.innings, c.mode), c.chase);
    }
}

TEST(RunningRules, ReportRowsOfRunsAndRunOuts) {
    struct Case {
        const char* name;
        RunReportFacts facts;
        DeliveryReport want;
    };
    // validBall, canCountBall, runs, extras, batsman, isWicket, wicketType, bowler, catcher, out, boundary
    const auto row = [](int v, int c, int r, int e, int b, int w, int t, int bw, int ct, int o) {
        DeliveryReport d;
        d.validBall = v, d.canCountBall = c, d.runsScored = r, d.extraRun = e, d.batsmanID = b;
        d.isWicket = w, d.wicketType = t, d.bowlerID = bw, d.catcherID = ct, d.batsmanOut = o;
        return d;
    };
    // The three player numbers differ from each other so that swapped fields show up. batsmanOut
    // is 5 even in the rows without a wicket, where the report must still carry 0.
    const auto facts = [](int runs, bool noBall, bool wide, bool out, RunOutEnd end) {
        RunReportFacts f;
        f.runs = runs, f.noBall = noBall, f.wide = wide, f.runOut = out, f.end = end;
        f.striker = 2, f.bowler = 9, f.batsmanOut = 5;
        return f;
    };
    // The catcher column tells the ends apart: 1 for the bowler's, 0 for the keeper's. In the wide
    // row the single run joins the penalty, giving 0 runs scored and 2 extras.
    const Case cases[] = {
        {"not out", facts(2, false, false, false, RunOutEnd::Bowler), row(1, 1, 2, 0, 2, 0, 0, 9, 0, 0)},
        {"not out no-ball", facts(1, true, false, false, RunOutEnd::Keeper),
         row(0, 1, 1, 1, 2, 0, 0, 9, 0, 0)},
        {"out bowler's end", facts(1, false, false, true, RunOutEnd::Bowler),
         row(1, 1, 1, 0, 2, 1, 4, 9, 1, 5)},
        {"out bowler's end no-ball", facts(0, true, false, true, RunOutEnd::Bowler),
         row(0, 1, 0, 1, 2, 1, 4, 9, 1, 5)},
        {"out keeper's end", facts(3, false, false, true, RunOutEnd::Keeper),
         row(1, 1, 3, 0, 2, 1, 4, 9, 0, 5)},
        // Off a no-ball the keeper's-end run-out is a no-ball too: one penalty run, no legal ball.
        {"out keeper's end no-ball", facts(1, true, false, true, RunOutEnd::Keeper),
         row(0, 1, 1, 1, 2, 1, 4, 9, 0, 5)},
        // Runs off a wide are wides.
        {"out off a wide", facts(1, false, true, true, RunOutEnd::Keeper), row(0, 0, 0, 2, 2, 1, 4, 9, 0, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DeliveryReport got = RunReport(c.facts);
        EXPECT_EQ(got.validBall, c.want.validBall);
        EXPECT_EQ(got.canCountBall, c.want.canCountBall);
        EXPECT_EQ(got.runsScored, c.want.runsScored);
        EXPECT_EQ(got.extraRun, c.want.extraRun);
        EXPECT_EQ(got.batsmanID, c.want.batsmanID);
        EXPECT_EQ(got.isWicket, c.want.isWicket);
        EXPECT_EQ(got.wicketType, c.want.wicketType);
        EXPECT_EQ(got.bowlerID, c.want.bowlerID);
        EXPECT_EQ(got.catcherID, c.want.catcherID);
        EXPECT_EQ(got.batsmanOut, c.want.batsmanOut);
        // The row helper does not set the boundary flag, so it is checked here directly: a run or
        // run-out report is not a boundary.
        EXPECT_FALSE(got.isBoundary);
    }
}

TEST(RunningRules, TheReceiverIsTheKeeperUnlessTheWaitingBowlerIsNearer) {
    // The arguments are the keeper's distance, the bowler's distance and whether the bowler is
    // waiting. Equal distances go to the keeper.
    EXPECT_EQ(ChooseReceiver(20, 30, true), ThrowReceiver::WicketKeeper);
    EXPECT_EQ(ChooseReceiver(30, 30, true), ThrowReceiver::WicketKeeper);
    EXPECT_EQ(ChooseReceiver(30, 20, true), ThrowReceiver::Fielder10);
    EXPECT_EQ(ChooseReceiver(30, 20, false), ThrowReceiver::WicketKeeper);
    EXPECT_EQ(ReceiverName(ThrowReceiver::WicketKeeper), "WicketKeeper");
    EXPECT_EQ(ReceiverName(ThrowReceiver::Fielder10), "Fielder10");
    EXPECT_EQ(RunOutDecisionFrame(RunOutEnd::Bowler), 9);
    EXPECT_EQ(RunOutDecisionFrame(RunOutEnd::Keeper), 8);
}

TEST(RunningRules, TheThrowIsTakenCloseInOrOnceItStopsComingCloser) {
    // The starting value is larger than the first distance, so the first frame counts as an
    // approach.
    float tracked = 10000;
    const float approach[] = {3.0f, 2.0f, 1.2f, 0.9f};
    for (float d : approach) {
        tracked = TrackThrowDistance(d, tracked);
        EXPECT_FLOAT_EQ(tracked, d);
        EXPECT_FALSE(ThrowTaken(d, tracked));
    }
    // It passes him: the next distance is no smaller.
    tracked = TrackThrowDistance(0.95f, tracked);
    // A negative tracked value is the signal that the ball stopped coming closer, and ThrowTaken
    // accepts it at 0.95 although 0.9 was refused while approaching.
    EXPECT_LT(tracked, 0.0f);
    EXPECT_TRUE(ThrowTaken(0.95f, tracked));
    // At 0.5 the throw is taken on distance alone, with the tracked value still positive.
    EXPECT_TRUE(ThrowTaken(0.5f, 3.0f));
}

TEST(RunningRules, StumpingWindowsOutAndNotOut) {
    struct Case {
        const char* stroke;
        int frame;
        bool out;
    };
    // Both ends of a window count as out: the cover drive is out from frame 22 to 87. Strokes
    // without a window, such as the defence, are not out.
    const Case cases[] = {{"bt6CoverDrive", 21, false}, {"bt6CoverDrive", 22, true},
                          {"bt6CoverDrive", 87, true},  {"bt6CoverDrive", 88, false},
                          {"loftStraight", 1, true},    {"loftStraight", 188, true},
                          {"bt6OnDrive", 13, false},    {"frontFootOffDrive", 64, true},
                          {"bt6Defense", 10, false},    {"bt6Sweep", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stroke << " " << c.frame);
        EXPECT_EQ(IsStumpOut(c.stroke, static_cast<float>(c.frame) * 0.04f), c.out);
    }
    // The result is in seconds at 0.04 per frame, so frame 71 gives 2.84. A stroke with no way
    // back gives 0.
    EXPECT_FLOAT_EQ(GetBatsmanReturnFrameTimeToCrease("bt6CoverDrive"), 71 * 0.04f);
    EXPECT_FLOAT_EQ(GetBatsmanReturnFrameTimeToCrease("loftOffSide"), 111 * 0.04f);
    EXPECT_FLOAT_EQ(GetBatsmanReturnFrameTimeToCrease("bt6Defense"), 0.0f);
}

TEST(RunningRules, SecondWayBackIsOutOnlyShortOfTheLine) {
    // The first value is the bat, the other four are body points. The bat counts only from frame
    // 9, whereas a single body point at 8.8 saves him already at frame 5.
    StumpingBody home{9.0f, 8.9f, 9.3f, 8.9f, 9.3f};
    StumpingBody out{8.0f, 8.2f, 8.6f, 8.3f, 8.7f};
    StumpingBody batGrounded{8.75f, 8.2f, 8.6f, 8.3f, 8.7f};
    StumpingBody oneHeelBack{8.0f, 8.2f, 8.6f, 8.3f, 8.8f};
    EXPECT_FALSE(IsStumpOut2(10, home));
    EXPECT_TRUE(IsStumpOut2(10, out));
    EXPECT_FALSE(IsStumpOut2(9, batGrounded));
    EXPECT_TRUE(IsStumpOut2(8, batGrounded)); // the bat is not down yet
    EXPECT_FALSE(IsStumpOut2(5, oneHeelBack));
}

TEST(RunningRules, StumpingIsOnlyTriedOffSpinnersAfterAnAttackingMiss) {
    StumpingChance chance;
    chance.bowlerType = "spin";
    chance.keeperTakeClip = "keeperCollectBall";
    chance.batsmanStroke = "bt6CoverDrive";
    EXPECT_TRUE(CanAttemptStumping(chance));
    for (const char* kind : {"fast", "medium"}) {
        // Each variant starts from a fresh copy of the chance that passes, so only the changed
        // field can cause the refusal.
        StumpingChance pace = chance;
        pace.bowlerType = kind;
        EXPECT_FALSE(CanAttemptStumping(pace)) << kind;
    }
    StumpingChance c = chance;
    c.batsmanStroke = "bt6Defense";
    EXPECT_FALSE(CanAttemptStumping(c));
    c = chance;
    c.edgeCatch = true;
    EXPECT_FALSE(CanAttemptStumping(c));
    c = chance;
    c.freeHit = true;
    EXPECT_FALSE(CanAttemptStumping(c));
    c = chance;
    c.keeperTakeClip = "extremeLeftJump";
    EXPECT_FALSE(CanAttemptStumping(c));
    for (const char* stroke :
         {"bt6LegGlance", "bt6OnDrive", "loftLegSide", "loftOffSide", "loftStraight", "frontFootOffDrive"}) {
        c = chance;
        c.batsmanStroke = stroke;
        EXPECT_TRUE(CanAttemptStumping(c)) << stroke;
    }
}

TEST(RunningRules, WayBackTypeByStrokeAndStance) {
    EXPECT_EQ(StumpingReturnType("bt6CoverDrive", 0.3f, 9.2f, false), 1);
    EXPECT_EQ(StumpingReturnType("bt6LegGlance", 0.3f, 9.2f, false), 1);
    // Type 2 needs a lofted stroke, a small sideways offset on the side that matches the last
    // argument, and a z near the line. An offset of 0.7, the wrong side or a z of 7.0 falls back
    // to type 1.
    EXPECT_EQ(StumpingReturnType("loftStraight", 0.3f, 9.2f, false), 2);
    EXPECT_EQ(StumpingReturnType("loftStraight", -0.3f, 9.2f, true), 2);
    EXPECT_EQ(StumpingReturnType("loftStraight", -0.3f, 9.2f, false), 1);
    EXPECT_EQ(StumpingReturnType("loftStraight", 0.3f, 7.0f, false), 1);
    EXPECT_EQ(StumpingReturnType("loftStraight", 0.7f, 9.2f, false), 1);
}

TEST(RunningRules, RecordingsAreBoundedSoManyCallsCannotOverflow) {
    testing_common::LogCapture log;
    RunTimingRecord record;
    // Zero is a valid time, as the first value stored below shows, so an empty or out-of-range
    // slot reads as negative.
    EXPECT_LT(record.At(0, 0), 0.0f);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(record.Record(1, 0.5f * static_cast<float>(i)), i < RunTimingRecord::kSize);
    EXPECT_EQ(record.count(), RunTimingRecord::kSize);
    // The tenth value is 0.5 * 9 = 4.5. The later calls are refused and logged, leaving the stored
    // ones untouched.
    EXPECT_FLOAT_EQ(record.At(1, 9), 4.5f);
    EXPECT_TRUE(log.Contains("not kept"));
    EXPECT_FALSE(record.Record(10, 1.0f));
    EXPECT_FALSE(record.Record(-1, 1.0f));
    EXPECT_LT(record.At(10, 0), 0.0f);
    EXPECT_LT(record.At(0, -1), 0.0f);
    // ResetCount only rewinds the write position, which lets recording start again; Clear also
    // wipes the values back to negative.
    record.ResetCount();
    EXPECT_TRUE(record.Record(2, 1.5f));
    EXPECT_FLOAT_EQ(record.At(1, 0), 0.0f); // earlier values stay for the replay
    record.Clear();
    EXPECT_LT(record.At(2, 0), 0.0f);
    EXPECT_EQ(record.count(), 0);
}

} // namespace
} // namespace cricket::running
