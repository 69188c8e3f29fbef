/*
 * Checks a ball-tracking review from its single rows up to who may ask for one. Boundary tables
 * pin the judges of pitching, impact and wickets; Track then calls the same judges in display
 * order to build the records that ReviewVerdict turns into a decision and a cost for
 * ReviewsLeftAfter. The later tests cover which modes offer a review, whether the user or the
 * computer may take it, and the separate review for an edge. Draws are passed in as plain numbers,
 * so each expected result is exact.
 */
#include "core/records/play_mode.h"
#include "ground/ball_tracking.h"

#include <string>

#include <gtest/gtest.h>

namespace cricket::tracking {
namespace {

TEST(BallTrackingRows, PitchingImpactAndWicketsFollowTheirLines) {
    struct Pitch {
        float x;
        bool fullToss, left;
        const char* text;
        RowColour colour;
        bool pitching, outsideLeg;
    };
    // For a right-hander positive x is the leg side, and a left-hander swaps the sides: 0.14 is
    // outside leg for one and outside off for the other. The limit belongs to the outside, since
    // 0.139 is still in line and 0.14 is not. A full toss overrides the line, so x = 0.4 stays
    // green.
    const Pitch pitches[] = {
        {0.0f, false, false, "IN-LINE", RowColour::Green, true, false},
        {0.139f, false, false, "IN-LINE", RowColour::Green, true, false},
        {-0.14f, false, false, "OUTSIDE OFF", RowColour::Green, true, false},
        {0.14f, false, false, "OUTSIDE LEG", RowColour::Red, false, true},
        {0.14f, false, true, "OUTSIDE OFF", RowColour::Green, true, false},
        {-0.3f, false, true, "OUTSIDE LEG", RowColour::Red, false, true},
        {0.4f, true, false, "FULL TOSS", RowColour::Green, true, false},
    };
    for (const Pitch& c : pitches) {
        SCOPED_TRACE(std::to_string(c.x) + (c.left ? " left" : " right"));
        const PitchingResult r = JudgePitching(c.x, c.fullToss, c.left);
        EXPECT_EQ(r.row.text, c.text);
        EXPECT_EQ(r.row.colour, c.colour);
        EXPECT_EQ(r.pitching, c.pitching);
        EXPECT_EQ(r.outsideLeg, c.outsideLeg);
    }

    struct Impact {
        float x;
        bool left;
        const char* stroke;
        const char* text;
        RowColour colour;
        bool impacting, umpiresCall, offSideShot;
    };
    // The two right-hander rows at -0.2 differ only in the stroke. Both read a red OUTSIDE OFF,
    // but the leave keeps impacting true while the defence sets the off-side-shot flag, so the
    // colour alone does not settle whether the batsman can be out.
    const Impact impacts[] = {
        {0.11f, false, "bt6Defence", "IN-LINE", RowColour::Green, true, false, false},
        {-0.2f, false, "bt6Leave", "OUTSIDE OFF", RowColour::Red, true, false, false},
        {-0.2f, false, "bt6Defence", "OUTSIDE OFF", RowColour::Red, false, false, true},
        {0.14f, false, "bt6Defence", "UMPIRE'S CALL", RowColour::Amber, true, true, false},
        {0.17f, false, "bt6Defence", "OUTSIDE LEG", RowColour::Red, false, false, false},
        {-0.14f, true, "bt6Defence", "UMPIRE'S CALL", RowColour::Amber, true, true, false},
        {0.2f, true, "bt6Defence", "OUTSIDE OFF", RowColour::Red, false, false, true},
    };
    for (const Impact& c : impacts) {
        SCOPED_TRACE(std::to_string(c.x) + (c.left ? " left " : " right ") + c.stroke);
        const ImpactResult r = JudgeImpact(c.x, c.left, c.stroke);
        EXPECT_EQ(r.row.text, c.text);
        EXPECT_EQ(r.row.colour, c.colour);
        EXPECT_EQ(r.impacting, c.impacting);
        EXPECT_EQ(r.umpiresCall, c.umpiresCall);
        EXPECT_EQ(r.impactOffSideWithAttemptedShot, c.offSideShot);
    }

    struct Wickets {
        float x, y;
        const char* text;
        bool hitting, umpiresCall;
    };
    // Each axis is pinned at its own limits: x turns from hitting to umpire's call at 0.13 and is
    // missing by 0.172, while y is an umpire's call at 0.8 and missing by 0.82. Hitting needs both
    // to be inside.
    const Wickets wickets[] = {
        {0.0f, 0.775f, "HITTING", true, false},          {0.129f, 0.3f, "HITTING", true, false},
        {0.13f, 0.3f, "UMPIRE'S CALL", false, true},     {0.0f, 0.8f, "UMPIRE'S CALL", false, true},
        {-0.171f, 0.817f, "UMPIRE'S CALL", false, true}, {0.172f, 0.3f, "MISSING", false, false},
        {0.0f, 0.82f, "MISSING", false, false},
    };
    for (const Wickets& c : wickets) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        const WicketsResult r = JudgeWickets(c.x, c.y);
        EXPECT_EQ(r.row.text, c.text);
        EXPECT_EQ(r.hitting, c.hitting);
        EXPECT_EQ(r.umpiresCall, c.umpiresCall);
    }
}

// A tracking record from the three measured points of a right-hander's review.
Tracking Track(float pitchX, float impactX, float wicketsX, float wicketsY, bool impacted = true,
               const char* stroke = "bt6Defence") {
    // Parts that are not judged keep their default values, and the last checks of the verdict test
    // rely on impacted and wicketsJudged starting as false.
    Tracking t;
    t.pitching = JudgePitching(pitchX, false, false);
    if (t.pitching.outsideLeg) return t; // the display stops after the pitching row
    t.impacted = impacted;
    if (impacted) t.impact = JudgeImpact(impactX, false, stroke);
    // The wickets row is skipped when there was no impact or when the impact was outside off with
    // a shot played. An impact outside leg does not skip it: with impactX = 0.17 the wickets are
    // still judged, and the impact row alone must give not out.
    t.wicketsJudged = impacted && !t.impact.impactOffSideWithAttemptedShot;
    if (t.wicketsJudged) t.wickets = JudgeWickets(wicketsX, wicketsY);
    return t;
}

TEST(BallTrackingVerdict, OutExactlyWhenEveryRowAllowsItAndMarginalCallsKeepTheDecision) {
    struct Case {
        const char* name;
        Tracking tracking;
        bool onFieldOut;
        // In each row overturned equals out differing from onFieldOut, and the cost is 1 only when
        // the decision stands without an umpire's call.
        bool out, umpiresCall, overturned;
        int cost;
    };
    // Worked row: wicketsX = 0.15 lies between 0.13 and 0.172, so the wickets are an umpire's
    // call; out then repeats onFieldOut, nothing is overturned and the cost is 0.
    const Case cases[] = {
        // All green: out whoever reviewed; a correct out is never overturned.
        {"green, batting side reviews an out", Track(0.0f, 0.0f, 0.0f, 0.4f), true, true, false, false, 1},
        {"green, fielding side reviews a not out", Track(0.0f, 0.0f, 0.0f, 0.4f), false, true, false, true,
         0},
        {"green off a leave outside off", Track(-0.2f, -0.2f, 0.0f, 0.4f, true, "bt6Leave"), false, true,
         false, true, 0},
        // Marginal rows: the decision stands and the review is kept.
        {"umpire's call on wickets, out stands", Track(0.0f, 0.0f, 0.15f, 0.4f), true, true, true, false, 0},
        {"umpire's call on wickets, not out stands", Track(0.0f, 0.0f, 0.15f, 0.4f), false, false, true,
         false, 0},
        {"umpire's call on impact", Track(0.0f, 0.14f, 0.0f, 0.4f), true, true, true, false, 0},
        // A red row: not out.
        {"impact outside leg", Track(0.0f, 0.17f, 0.0f, 0.4f), true, false, false, true, 0},
        {"impact outside leg, not out stands", Track(0.0f, 0.17f, 0.0f, 0.4f), false, false, false, false, 1},
        {"outside off playing a shot", Track(0.0f, -0.2f, 0.0f, 0.4f), true, false, false, true, 0},
        {"missing", Track(0.0f, 0.0f, 0.3f, 0.4f), true, false, false, true, 0},
        {"pitched outside leg stops the tracking", Track(0.3f, 0.0f, 0.0f, 0.4f), true, false, false, true,
         0},
        {"pitched outside leg, fielding side", Track(0.3f, 0.0f, 0.0f, 0.4f), false, false, false, false, 1},
        {"no impact in the replay", Track(0.0f, 0.0f, 0.0f, 0.4f, false), true, false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Verdict v = ReviewVerdict(c.tracking, c.onFieldOut);
        EXPECT_EQ(v.out, c.out);
        EXPECT_EQ(v.umpiresCall, c.umpiresCall);
        EXPECT_EQ(v.overturned, c.overturned);
        EXPECT_EQ(v.reviewCost, c.cost);
        EXPECT_EQ(ReviewsLeftAfter(2, v), 2 - c.cost);
    }
    const Tracking stopped = Track(0.3f, 0.0f, 0.0f, 0.4f);
    EXPECT_FALSE(stopped.impacted);
    EXPECT_FALSE(stopped.wicketsJudged);
    // This verdict costs 1, so the count is held at 0 rather than going to -1.
    EXPECT_EQ(ReviewsLeftAfter(0, ReviewVerdict(Track(0.0f, 0.0f, 0.0f, 0.4f), true)), 0);
    EXPECT_EQ(ReviewsLeftAfterEdgeReview(2), 1);
    EXPECT_EQ(ReviewsLeftAfterEdgeReview(0), 0);
}

TEST(ReviewOffers, OnlyInModesAndBallsThatAllowOne) {
    // The loop counts through the mode numbers from kQuickMatch to kTestMatch, so a mode numbered
    // outside that span is not tested here.
    for (int mode = PlayMode::kQuickMatch; mode <= PlayMode::kTestMatch; ++mode) {
        SCOPED_TRACE(mode);
        const bool allowed =
            mode != PlayMode::kSuperOver && mode != PlayMode::kSuperChase && mode != PlayMode::kTwoPlayer;
        // The first call holds the one set of arguments that may be allowed; the next four each
        // change a single argument, so each condition must refuse on its own.
        EXPECT_EQ(CanOfferReview(mode, false, false, true, false), allowed);
        EXPECT_FALSE(CanOfferReview(mode, true, false, true, false));
        EXPECT_FALSE(CanOfferReview(mode, false, true, true, false));
        EXPECT_FALSE(CanOfferReview(mode, false, false, false, false));
        EXPECT_FALSE(CanOfferReview(mode, false, false, true, true));
    }
}

TEST(ReviewOffers, TheUserReviewsADecisionAgainstHimAndTheComputerByItsDraws) {
    ReviewOfferInput in;
    // The user's side, with and without reviews left.
    in.userBats = true;
    in.decisionOut = true;
    in.userReviewsLeft = 1;
    ReviewOffer o = WhoMayReview(in);
    EXPECT_EQ(o.reviewer, Reviewer::User);
    EXPECT_EQ(o.drsCalledByBattingTeam, 1);
    EXPECT_EQ(o.drsCalledByUser, 1);
    // The object is reused, so userReviewsLeft is still 1. Both flags flip together, which keeps
    // the decision against the user, now as the bowling side.
    in.userBats = false;
    in.decisionOut = false;
    o = WhoMayReview(in);
    EXPECT_EQ(o.reviewer, Reviewer::User);
    EXPECT_EQ(o.drsCalledByBattingTeam, 0);

    // The computer: every draw below 26 declines, and none is taken without a review left.
    struct Case {
        bool userBats, decisionOut, inLine;
        float x, height;
        int computerLeft, r50, r10;
        Reviewer reviewer;
        bool goes;
    };
    // Being named as reviewer and going for the review are separate results: a draw of 26 with the
    // ball at 0.5 names the computer but does not send it, while 31 does, and so does 26 at a
    // height of 0.8.
    const Case cases[] = {
        {false, true, true, 0.0f, 0.5f, 2, 25, 9, Reviewer::None, false},
        {false, true, true, 0.0f, 0.5f, 2, 26, 9, Reviewer::Computer, false},
        {false, true, true, 0.0f, 0.5f, 2, 31, 9, Reviewer::Computer, true},
        {false, true, true, 0.0f, 0.8f, 2, 26, 9, Reviewer::Computer, true},
        {false, true, false, 0.2f, 0.5f, 2, 0, 8, Reviewer::Computer, true}, // the draw is raised to 45
        {false, true, false, 0.2f, 0.5f, 0, 49, 0, Reviewer::None, false},
        {true, false, true, 0.1f, 0.5f, 1, 0, 3, Reviewer::Computer, true}, // in line: raised to 45
        {true, false, false, 0.3f, 0.74f, 1, 27, 9, Reviewer::Computer, false},
        {true, false, false, 0.3f, 0.7f, 1, 27, 9, Reviewer::Computer, true},
        {true, false, true, 0.1f, 0.5f, 0, 49, 0, Reviewer::None, false},
        {true, true, true, 0.0f, 0.5f, 2, 49, 0, Reviewer::None, false}, // an out for the computer bowling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.r50) + " " + std::to_string(c.r10));
        ReviewOfferInput ci;
        ci.userBats = c.userBats;
        ci.decisionOut = c.decisionOut;
        ci.userReviewsLeft = 0;
        ci.computerReviewsLeft = c.computerLeft;
        ci.ballInline = c.inLine;
        ci.ballX = c.x;
        ci.ballHeightAtStump = c.height;
        ci.r50 = c.r50;
        ci.r10 = c.r10;
        const ReviewOffer co = WhoMayReview(ci);
        EXPECT_EQ(co.reviewer, c.reviewer);
        EXPECT_EQ(co.canAiGoForDRS, c.goes);
        EXPECT_EQ(co.showPanel, c.reviewer == Reviewer::Computer);
        EXPECT_EQ(co.drsCalledByUser, 0);
        // The flag follows which side bats, even in rows where the reviewer is None, so it does
        // not show that a review was asked for.
        EXPECT_EQ(co.drsCalledByBattingTeam, c.userBats ? 0 : 1);
    }
    // Over every draw the computer never reviews below 26 nor with none left.
    for (int r50 = 0; r50 < 50; ++r50)
        for (int r10 = 0; r10 < 10; ++r10)
            for (int left : {0, 1}) {
                ReviewOfferInput ci;
                ci.userBats = false;
                ci.decisionOut = true;
                ci.computerReviewsLeft = left;
                ci.ballInline = true;
                ci.r50 = r50;
                ci.r10 = r10;
                const ReviewOffer co = WhoMayReview(ci);
                if (r50 < 26 || left == 0) {
                    EXPECT_EQ(co.reviewer, Reviewer::None) << r50 << " " << left;
                }
            }
}

TEST(EdgeReview, DrawsForcesAndWhoMayReview) {
    for (int roll = 1; roll <= 100; ++roll) {
        EXPECT_TRUE(DrawEdge(kForceAlways, kForceAlways, roll, roll).umpireSaysOut);
        EXPECT_TRUE(DrawEdge(kForceAlways, kForceAlways, roll, roll).isEdged);
        EXPECT_FALSE(DrawEdge(kForceNever, kForceNever, roll, roll).umpireSaysOut);
        EXPECT_FALSE(DrawEdge(kForceNever, kForceNever, roll, roll).isEdged);
        // The second roll runs opposite to the first, so a mix-up of the two shows. With roll = 30
        // the first is 30, within 50, and gives out; the second is 71 and gives no edge.
        EXPECT_EQ(DrawEdge(50, 50, roll, 101 - roll).umpireSaysOut, roll <= 50);
        EXPECT_EQ(DrawEdge(50, 50, roll, 101 - roll).isEdged, roll > 50);
    }
    struct Case {
        bool out, userBats;
        int userLeft, computerLeft;
        // In this table batting equals out in each row, including the rows where neither side can
        // ask.
        bool user, ai, batting;
    };
    // A side may ask only if the decision goes against it and it has a review left. In the third
    // row, not out with the user batting, the computer is the bowling side, so its one review
    // counts and the user's does not.
    const Case cases[] = {
        {true, true, 1, 0, true, false, true},     {true, true, 0, 2, false, false, true},
        {false, true, 1, 1, false, true, false},   {false, true, 1, 0, false, false, false},
        {true, false, 1, 1, false, true, true},    {false, false, 1, 0, true, false, false},
        {false, false, 0, 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.out) + std::to_string(c.userBats));
        const EdgeReviewOffer o = WhoMayReviewEdge(c.out, c.userBats, c.userLeft, c.computerLeft);
        EXPECT_EQ(o.userCanAskReview, c.user);
        EXPECT_EQ(o.aiCanAskReview, c.ai);
        EXPECT_EQ(o.battingSideReviews, c.batting);
    }
    EXPECT_TRUE(EdgeReviewOut(true));
    EXPECT_FALSE(EdgeReviewOut(false));
}

} // namespace
} // namespace cricket::tracking
