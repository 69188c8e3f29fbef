/*
 * Turns where a ball pitched, struck the pad and would pass the stumps into three rows, then folds
 * them into a verdict and its cost in reviews. The three Judge functions fill a Tracking record,
 * ReviewVerdict reads it in the order pitching, impact, wickets, and ReviewsLeftAfter takes the
 * cost off the side's count. The offer functions work apart from that chain and settle which side
 * may challenge. Nothing is kept between calls, so the caller stores the counts.
 */
#include "ground/ball_tracking.h"

#include "core/records/play_mode.h"

#include <algorithm>
#include <cmath>

namespace cricket::tracking {
namespace {

// Positive on the striker's leg side.
float LegSideX(float x, bool leftHanded) {
    // Mirroring x lets one set of limits serve both hands: x = -0.3 is off side for a right-hander
    // and becomes 0.3, leg side, for a left-hander.
    return leftHanded ? -x : x;
}

} // namespace

PitchingResult JudgePitching(float x, bool fullToss, bool leftHanded) {
    PitchingResult r;
    // A ball that never pitched cannot pitch outside leg: the pitching condition is met.
    if (fullToss) {
        r.row = {"FULL TOSS", RowColour::Green};
        r.pitching = true;
        return r;
    }
    const float leg = LegSideX(x, leftHanded);
    // The in-line band is the same for both hands, so it uses the raw x. It is tested first, which
    // leaves the last branch with leg-side balls at 0.14 or more.
    if (std::fabs(x) < 0.14f) {
        r.row = {"IN-LINE", RowColour::Green};
        r.pitching = true;
    } else if (leg <= -0.14f) {
        r.row = {"OUTSIDE OFF", RowColour::Green};
        r.pitching = true;
    } else {
        r.row = {"OUTSIDE LEG", RowColour::Red};
        r.outsideLeg = true;
    }
    return r;
}

ImpactResult JudgeImpact(float x, bool leftHanded, std::string_view stroke) {
    ImpactResult r;
    const float leg = LegSideX(x, leftHanded);
    const float off = std::fabs(x);
    // In-line takes everything within 0.12 on either side, so an off-side ball gets past it from
    // 0.12 outwards and the umpire's call band lies on the leg side alone: 0.14 is marginal, 0.16
    // is outside leg.
    if (off < 0.12f) {
        r.row = {"IN-LINE", RowColour::Green};
        r.impacting = true;
    } else if (leg <= -0.1f) {
        // Outside off counts only when no stroke was offered.
        r.row = {"OUTSIDE OFF", RowColour::Red};
        r.impacting = stroke == "bt6Leave";
        r.impactOffSideWithAttemptedShot = !r.impacting;
    } else if (leg < 0.16f) {
        r.row = {"UMPIRE'S CALL", RowColour::Amber};
        r.impacting = true;
        r.umpiresCall = true;
    } else {
        r.row = {"OUTSIDE LEG", RowColour::Red};
    }
    return r;
}

WicketsResult JudgeWickets(float x, float y) {
    WicketsResult r;
    const float ax = std::fabs(x);
    // The inner box must be tested before the wider one that contains it. A ball at x 0.15, y 0.5
    // or at x 0.1, y 0.8 misses the inner box and is the umpire's call; y 0.82 misses both.
    if (y <= 0.775f && ax < 0.13f) {
        r.row = {"HITTING", RowColour::Green};
        r.hitting = true;
    } else if (y <= 0.817f && ax <= 0.171f) {
        r.row = {"UMPIRE'S CALL", RowColour::Amber};
        r.umpiresCall = true;
    } else {
        r.row = {"MISSING", RowColour::Red};
    }
    return r;
}

Verdict ReviewVerdict(const Tracking& t, bool onFieldOut) {
    Verdict v;
    // A later row is read only while the earlier ones allow the dismissal. A marginal impact
    // followed by missing wickets is therefore a plain not out, without the umpire's call that
    // would save the review.
    bool allows = !t.pitching.outsideLeg && t.pitching.pitching;
    bool marginal = false;
    if (allows) {
        allows = t.impacted && t.impact.impacting;
        marginal = t.impacted && t.impact.umpiresCall;
    }
    if (allows) {
        allows = t.wicketsJudged && (t.wickets.hitting || t.wickets.umpiresCall);
        marginal = marginal || (t.wicketsJudged && t.wickets.umpiresCall);
    }
    if (!allows) {
        v.out = false;
    } else if (marginal) {
        v.out = onFieldOut;
        v.umpiresCall = true;
    } else {
        v.out = true;
    }
    v.overturned = v.out != onFieldOut;
    // A marginal verdict copies the on-field decision, so it can't count as overturned; the
    // umpire's call flag is what keeps its cost at 0.
    v.reviewCost = v.overturned || v.umpiresCall ? 0 : 1;
    return v;
}

int ReviewsLeftAfter(int reviewsLeft, const Verdict& verdict) {
    return std::max(0, reviewsLeft - verdict.reviewCost);
}

int ReviewsLeftAfterEdgeReview(int reviewsLeft) {
    return std::max(0, reviewsLeft - 1);
}

bool CanOfferReview(int playMode, bool noBall, bool freeHit, bool reviewsEnabled, bool replayRunning) {
    if (!reviewsEnabled || replayRunning) return false;
    if (playMode == PlayMode::kSuperOver || playMode == PlayMode::kSuperChase ||
        playMode == PlayMode::kTwoPlayer)
        return false;
    return !noBall && !freeHit;
}

ReviewOffer WhoMayReview(const ReviewOfferInput& in) {
    ReviewOffer offer;
    // A user with no reviews left falls through to the computer's part. The decision favours the
    // computer there, so the challengeable test below ends with no reviewer.
    if (in.userBats && in.decisionOut && in.userReviewsLeft > 0) {
        offer.reviewer = Reviewer::User;
        offer.drsCalledByBattingTeam = 1;
        offer.drsCalledByUser = 1;
        return offer;
    }
    if (!in.userBats && !in.decisionOut && in.userReviewsLeft > 0) {
        offer.reviewer = Reviewer::User;
        offer.drsCalledByBattingTeam = 0;
        offer.drsCalledByUser = 1;
        return offer;
    }
    // The computer's side considers it.
    const bool computerBats = !in.userBats;
    int r50 = in.r50;
    const float ax = std::fabs(in.ballX);
    // When the ball's line supports a challenge, nine of the ten r10 draws lift r50 to 45, which
    // clears both the 26 and the 31 threshold below.
    if (computerBats && !in.ballInline && ax > 0.16f && in.r10 <= 8) r50 = 45;
    if (!computerBats && in.ballInline && ax < 0.172f && in.r10 <= 8) r50 = 45;
    offer.drsCalledByBattingTeam = in.userBats ? 0 : 1;
    offer.drsCalledByUser = 0;
    if (r50 < 26) return offer;
    const bool challengeable = computerBats ? in.decisionOut : !in.decisionOut;
    if (in.computerReviewsLeft <= 0 || !challengeable) return offer;
    offer.reviewer = Reviewer::Computer;
    offer.showPanel = true;
    // Draws of 31 and up review regardless. Draws 26 to 30 show the panel but need support from
    // the ball: off line or high for a batting computer, in line or low for a fielding one.
    offer.canAiGoForDRS = computerBats ? (r50 >= 31 || !in.ballInline || in.ballHeightAtStump > 0.75f)
                                       : (r50 >= 31 || in.ballInline || in.ballHeightAtStump < 0.74f);
    return offer;
}

EdgeDraw DrawEdge(int umpireChance, int edgeChance, int umpireRoll, int edgeRoll) {
    EdgeDraw d;
    // The comparison includes the chance itself, so with rolls from 1 a chance of 30 passes 30
    // rolls of 100 and a chance of 0 passes none.
    d.umpireSaysOut = umpireRoll <= umpireChance;
    d.isEdged = edgeRoll <= edgeChance;
    return d;
}

EdgeReviewOffer WhoMayReviewEdge(bool umpireSaysOut, bool userBats, int userReviewsLeft,
                                 int computerReviewsLeft) {
    EdgeReviewOffer offer;
    offer.battingSideReviews = umpireSaysOut;
    // Equality covers both cases in which the user is the wronged side: out while batting, and not
    // out while fielding.
    const bool userReviews = umpireSaysOut == userBats;
    if (userReviews)
        offer.userCanAskReview = userReviewsLeft > 0;
    else
        offer.aiCanAskReview = computerReviewsLeft > 0;
    return offer;
}

} // namespace cricket::tracking
