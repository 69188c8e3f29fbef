#pragma once

// The umpire's rules as pure functions over plain records: the ball-tracking rows of a leg-before review
// (pitching, impact, wickets), the verdict and what it costs the reviewing side, who may review, the
// computer's choices, and the draws of the caught-behind edge review. No scene, clock or generator state:
// the ground controller draws the random numbers and passes them in.
//
// Ground frame: x across the pitch. For a right-handed striker the off side is negative x, the leg side
// positive x; a left-hander mirrors it.
#include <string_view>

namespace cricket::tracking {

// Colours of a tracking row as the review panel paints them.
enum class RowColour { Red = 0, Green = 1, Amber = 2 };

struct TrackingRow {
    std::string_view text; // "IN-LINE", "OUTSIDE OFF", "FULL TOSS", "OUTSIDE LEG", "UMPIRE'S CALL", ...
    RowColour colour = RowColour::Green;
};

// ---- The rows ---------------------------------------------------------------------------------------------

// Where the ball would be judged as passing the stumps (z of the wickets row) and where a full toss is
// judged as pitching.
inline constexpr float kWicketsZ = 9.92f;
inline constexpr float kFullTossPitchingZ = 9.3f;

struct PitchingResult {
    TrackingRow row;
    bool pitching = false;   // the pitching condition allows a leg-before
    bool outsideLeg = false; // the tracking stops here: not out whatever follows
};
// `x` at the first bounce, or at z 9.3 for a full toss.
PitchingResult JudgePitching(float x, bool fullToss, bool leftHanded);

struct ImpactResult {
    TrackingRow row;
    bool impacting = false;
    bool umpiresCall = false;                    // the impact was marginal: the on-field decision stands
    bool impactOffSideWithAttemptedShot = false; // outside off with a stroke offered: not out, no wickets row
};
// `x` where the ball met the pad; `stroke` the batsman's stroke ("bt6Leave" when he let it go).
ImpactResult JudgeImpact(float x, bool leftHanded, std::string_view stroke);

struct WicketsResult {
    TrackingRow row;
    bool hitting = false;
    bool umpiresCall = false;
};
// The ball's projected x and height where it reaches the stumps (z 9.92).
WicketsResult JudgeWickets(float x, float y);

// ---- The verdict ------------------------------------------------------------------------------------------

struct Tracking {
    PitchingResult pitching;
    bool impacted = false; // the replayed ball met the pad
    ImpactResult impact;
    bool wicketsJudged = false;
    WicketsResult wickets;
};

struct Verdict {
    bool out = false;
    // A marginal row decided the review: the on-field decision stands and the review is kept.
    bool umpiresCall = false;
    bool overturned = false; // the decision differs from the on-field one
    int reviewCost = 0;      // reviews the reviewing side loses (0 or 1)
};
// Out exactly when pitching, impact and wickets all allow it; a marginal impact or wickets row keeps the
// on-field decision (and the review). A review that fails to overturn the decision costs one review, unless
// it ended on a marginal call.
Verdict ReviewVerdict(const Tracking& tracking, bool onFieldOut);

// Reviews left after a leg-before review; never below 0.
int ReviewsLeftAfter(int reviewsLeft, const Verdict& verdict);
// An edge review costs one whatever it decides; never below 0.
int ReviewsLeftAfterEdgeReview(int reviewsLeft);

// ---- Who may review a leg-before decision -----------------------------------------------------------------

// A review may be offered for this ball at all: the feature is on, no review replay runs, the mode is not
// Super Over (4), Super Chase (5) or two-player (6), and the ball is no no-ball and no free hit (the
// decision is not out and could not be otherwise).
bool CanOfferReview(int playMode, bool noBall, bool freeHit, bool reviewsEnabled, bool replayRunning);

enum class Reviewer { None, User, Computer };

struct ReviewOffer {
    Reviewer reviewer = Reviewer::None;
    int drsCalledByBattingTeam = 0; // 1 when the batting side reviews an out, 0 the fielding side a not out
    int drsCalledByUser = 0;
    bool showPanel = false;     // the computer's panel is shown (it considers a review)
    bool canAiGoForDRS = false; // ... and takes it when the countdown is nearly over
};

struct ReviewOfferInput {
    bool userBats = true;
    bool decisionOut = false;
    int userReviewsLeft = 0;
    int computerReviewsLeft = 0;
    bool ballInline = false;
    float ballX = 0;             // the ball's x at the pad
    float ballHeightAtStump = 0; // the predicted height at the stumps line
    int r50 = 0;                 // integer draw 0..49
    int r10 = 0;                 // integer draw 0..9
};
// The user's side reviews when the decision goes against it and it has a review left; otherwise the
// computer's side considers one by its draws.
ReviewOffer WhoMayReview(const ReviewOfferInput& input);

// ---- The edge review (caught behind) ----------------------------------------------------------------------

// The force operations of testing: 105 always, -1 never (draws are 1..100).
inline constexpr int kForceAlways = 105;
inline constexpr int kForceNever = -1;

struct EdgeDraw {
    bool umpireSaysOut = false;
    bool isEdged = false;
};
// `umpireRoll` and `edgeRoll` are integer draws 1..100.
EdgeDraw DrawEdge(int umpireChance, int edgeChance, int umpireRoll, int edgeRoll);

struct EdgeReviewOffer {
    bool userCanAskReview = false;
    bool aiCanAskReview = false;
    bool battingSideReviews = false;
};
// The side the decision went against may review: the batting side of an "out", the fielding side of a
// "not out"; only with a review left.
EdgeReviewOffer WhoMayReviewEdge(bool umpireSaysOut, bool userBats, int userReviewsLeft,
                                 int computerReviewsLeft);

// The edge review's decision: out exactly when the ball was edged.
inline bool EdgeReviewOut(bool isEdged) {
    return isEdged;
}

} // namespace cricket::tracking
