// Timing grades, the stroke's clock, the computer's miss rule, the edge allowance and the hit's flight.
#include "ground/batting_timing.h"

#include "core/match_services.h"
#include "ground/ground_random.h"
#include "ground/shot_table.h"
#include "platform/log.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace cricket {
namespace {

constexpr float kRadToDeg = 57.29577951f;
// A hit never lands closer than this or arcs lower than the ball's radius: a ball met at the ground would
// otherwise give a zero first bounce and a phase rate divided by zero.
constexpr float kShortestFirstBounce = 0.5f;
constexpr float kLowestArc = 0.05f;

// The phase at contact and its rate for an arc of height `arc` through a ball met at `meetingHeight`.
void ArcFromContact(HitFlight& f, float meetingHeight) {
    // The caller must have set the height, first bounce and speed already. A ball met above the
    // arc's top is clamped to ratio 1, which starts it at phase 270, already at the top and about
    // to fall.
    const float ratio = std::clamp(meetingHeight / f.ballProjectileHeight, -1.0f, 1.0f);
    const float a = std::asin(ratio) * kRadToDeg;
    // The height profile is -H x sin(theta), so 180 + a is the rising point where the arc stands
    // at the meeting height. Met at 1 under an arc of 2, a is 30 and the phase starts at 210.
    f.ballProjectileAngle = a + 180.0f;
    // The phase left until 360 is spread over the time to the first bounce: 150 degrees over 30
    // units at 20 per second is 1.5 seconds, or 100 degrees per second.
    f.ballProjectileAnglePerSecond = (180.0f - a) / f.firstBounce * f.horizontalSpeed;
}

} // namespace

// The base falls with the batting position and the team's rank is taken off it: index 5 with rank
// " 4" gives 60 - 4 = 56. An empty or unreadable rank counts as 0.
float BattingAbility(int strikerIndex, std::string_view teamRank) {
    const float base = strikerIndex <= 3 ? 70.0f : strikerIndex <= 6 ? 60.0f : 55.0f;
    int rank = 0;
    const char* first = teamRank.data();
    const char* last = first + teamRank.size();
    // std::from_chars doesn't skip leading spaces, so a padded rank would fail to parse without
    // this loop.
    while (first < last && *first == ' ')
        ++first;
    if (first < last && std::from_chars(first, last, rank).ec != std::errc()) rank = 0;
    return base - static_cast<float>(rank);
}

PerfectZone PerfectZoneFor(float ability, std::string_view difficulty) {
    const float a = std::max(ability, 30.0f);
    // Any difficulty other than "hard" and "medium" gets the widest zone. Ability 75 gives a
    // whole-number value of 3 on hard, 5 on medium (4.5 rounded up) and 24 otherwise; the 2.5
    // floor rounds up to 3.
    const float f = difficulty == "hard" ? 0.002f : difficulty == "medium" ? 0.003f : 0.016f;
    PerfectZone z;
    z.width = a * f;
    // The small epsilon keeps a product that is a whole number in decimals (20 x 75 x 0.002) from rounding up
    // past it on a float's last bit.
    z.btmPerfectValue = static_cast<int>(std::ceil(std::max(2.5f, 20.0f * a * f) - 1e-4f));
    return z;
}

float MeterValue(float ballZ) {
    // One unit of z is 20 points on the meter, so z = -2 reads -40, and anything beyond 5 units
    // either way sits at the end of the scale.
    return std::clamp(ballZ / 5.0f * 100.0f, -100.0f, 100.0f);
}

TimingGrade GradeTiming(float m, float p) {
    TimingGrade g;
    // The perfect test comes first, so a zone wider than 30 overrides the bands it covers. The
    // rest run from the outer limit inwards, and the order matters. With p = 10, -20 gets "541 -
    // 542", while 20 reaches the last branch and is mistimed.
    if (std::fabs(m) <= p) {
        g.perfectShot = true;
        g.horizontalSpeedMultiplier = 1.2f;
        g.text = "539";
    } else if (m < -65.0f) {
        g = {false, true, 0.7f, 0.9f, "540"};
    } else if (m < -30.0f) {
        g = {false, true, 0.9f, 0.95f, "541"};
    } else if (m < -p) {
        g = {false, false, 1.0f, 1.0f, "541 - 542"};
    } else if (m > 65.0f) {
        g = {false, true, 0.7f, 0.9f, "543"};
    } else if (m > 30.0f) {
        g = {false, true, 0.9f, 0.95f, "544"};
    } else {
        g.mistimedShot = true;
        g.firstBounceMultiplier = 1.0f;
        g.text = "545";
    }
    return g;
}

std::string_view TimingBandName(TimingBand band) {
    switch (band) {
    case TimingBand::TooEarly:
        return "too-early";
    case TimingBand::Early:
        return "early";
    case TimingBand::Good:
        return "good";
    case TimingBand::Perfect:
        return "perfect";
    case TimingBand::SlightlyLate:
        return "slightly-late";
    case TimingBand::Late:
        return "late";
    case TimingBand::TooLate:
        return "too-late";
    }
    return "perfect";
}

// Searches through TimingBandName, so the names are spelled in one place. On an unknown name the
// band is left untouched.
bool TimingBandByName(std::string_view name, TimingBand& band) {
    for (const TimingBand b : kTimingBands) {
        if (TimingBandName(b) != name) continue;
        band = b;
        return true;
    }
    return false;
}

// Each string has to stay equal to the one GradeTiming gives for the same band.
std::string_view TimingBandText(TimingBand band) {
    switch (band) {
    case TimingBand::TooEarly:
        return "540";
    case TimingBand::Early:
        return "541";
    case TimingBand::Good:
        return "541 - 542";
    case TimingBand::Perfect:
        return "539";
    case TimingBand::SlightlyLate:
        return "545";
    case TimingBand::Late:
        return "544";
    case TimingBand::TooLate:
        return "543";
    }
    return "539";
}

// With p = 10 the good band's middle is -20 and the slightly late one's is 20. Passing a middle to
// GradeTiming gives back the same band as long as p is below 30.
float TimingBandMiddle(TimingBand band, float p) {
    switch (band) {
    case TimingBand::TooEarly:
        return (-100.0f - 65.0f) / 2.0f;
    case TimingBand::Early:
        return (-65.0f - 30.0f) / 2.0f;
    case TimingBand::Good:
        return (-30.0f - p) / 2.0f;
    case TimingBand::Perfect:
        return 0.0f;
    case TimingBand::SlightlyLate:
        return (p + 30.0f) / 2.0f;
    case TimingBand::Late:
        return (30.0f + 65.0f) / 2.0f;
    case TimingBand::TooLate:
        return (65.0f + 100.0f) / 2.0f;
    }
    return 0.0f;
}

StrokeTiming TimeStroke(float length, float frame, float horizontalSpeed) {
    StrokeTiming t;
    const float speed = horizontalSpeed > 0.0f ? horizontalSpeed : 1.0f;
    t.optimalShotTime = length / speed;
    t.batReachingTimeForOptimalShotLength = frame * kStrokeFrameSeconds;
    // The ball's travel time less the bat's time to contact, less a tenth of a second. A length of
    // 18 at speed 20 takes 0.9 s; a bat needing 0.3 s starts at 0.5 s.
    t.optimalShotActivationTime = length / speed - frame * kStrokeFrameSeconds - 0.1f;
    return t;
}

float WantedAnimationSpeed(float frame, float length, float distance, float horizontalSpeed) {
    const float remaining = length - distance;
    if (remaining <= 0.0f || horizontalSpeed <= 0.0f) return kMaxStrokeSpeed;
    // The bat's time to contact over the ball's time left. A 0.3 s stroke with 6 units to go at
    // speed 20 plays at 1, and with 3 units to go at 2.
    const float speed = frame * kStrokeFrameSeconds / (remaining / horizontalSpeed);
    // Written as a negation so that a NaN takes this exit along with zero and negative speeds.
    if (!(speed > 0.0f)) return kMaxStrokeSpeed;
    return std::min(speed, kMaxStrokeSpeed);
}

float LineReadError(const LineReadInput& in, platform::Random& random) {
    // The spread of the bat's line about the ball's, by kind of stroke.
    // (A ground stroke's bat comes down within about two centimetres of the line; a slog across it is three
    // times as wild.)
    float spread = in.defensive ? 0.014f : in.lofted ? 0.069f : 0.022f;
    // Lengths from 13.0 up to 13.5, and between 15.5 and 16.5, match no branch and keep the spread
    // as it is.
    if (in.spotLength >= 13.5f && in.spotLength <= 15.5f) spread *= 1.3f; // good length
    else if (in.spotLength >= 16.5f) spread *= 1.3f;                       // the yorker
    else if (in.spotLength < 13.0f) spread *= 0.8f;                        // short: seen early
    // Ability 60 is neutral. 75 or more tightens the spread to 0.8, and 30 or less would double it
    // but is held at 1.6.
    spread *= std::clamp(60.0f / std::max(in.ability, 30.0f), 0.8f, 1.6f);
    // Hard makes the computer's batsmen surer, easy less sure; for the player easy is kinder (on hard his
    // smaller bat is hardship enough).
    if (in.player) {
        if (in.difficulty == "easy") spread *= 0.85f;
    } else if (in.difficulty == "hard") {
        spread *= 0.75f;
    } else if (in.difficulty == "easy") {
        spread *= 1.2f;
    }
    spread *= in.timing;
    // The part of the turn that is not read: the bat follows the line the ball had before it pitched.
    // (A Perfect swipe reads it all.)
    const float leastRead = in.timing < 0.5f ? 1.0f : std::clamp(1.0f - 0.7f * in.timing, 0.3f, 1.0f);
    const float read = DrawReal(random, leastRead, 1.0f, "line read");
    // The unread share puts the bat on the side opposite the turn: a read of 0.6 on a deviation of
    // 0.1 gives -0.04 before the random spread is added.
    return -(1.0f - read) * in.deviation + DrawNormal(random, 0.0f, spread, "line spread");
}

// Uses the same limits of 30 and 65 as GradeTiming. Near the middle the two sides differ: slightly
// early gives 0.7, slightly late 1.0.
float PlayerTimingSpread(float meter, float perfectHalfWidth) {
    const float m = std::fabs(meter);
    if (m <= perfectHalfWidth) return 0.33f;
    if (m > 65.0f) return 2.5f;
    if (m > 30.0f) return 1.5f;
    return meter < 0.0f ? 0.7f : 1.0f;
}

bool ComputerMissesStroke(const MissRuleInput& in, platform::Random& random) {
    // A batsman more than 0.1 off the centre line isn't beaten by this rule, and no random number
    // is drawn for him.
    if (std::fabs(in.batsmanX) > 0.1f) return false;
    const float chance = in.testMatch ? 0.05f : 0.35f;
    if (DrawReal(random, 0.0f, 1.0f, "computer beaten") >= chance) return false;
    // An empty range of dot-ball bars (60 overs or more) means the rule cannot apply.
    if (in.totalOvers >= 60) return false;
    // The bar is at least the match's overs, so in a 20-over match fewer than 20 on the counter
    // can't trigger a miss.
    return in.counterDot >= DrawInt(random, in.totalOvers, 60, "computer beaten bar");
}

// A true answer also spends one edge from the stored counts, so ask once per possible edge and not
// as a mere query.
bool CanProduceEdge(const EdgeAllowanceInput& in, MatchProfile& profile, platform::Random& random) {
    const std::string matchKey = "perMatchEdgeCount" + std::to_string(in.playMode);
    const int matchCount = profile.GetInt(matchKey, 0);
    if (!profile.HasKey("newUserEdgeCount")) profile.SetInt("newUserEdgeCount", 0);
    const int newUser = profile.GetInt("newUserEdgeCount", 0);
    if (!in.testMatch) {
        // Outside test matches no chance is drawn: every request passes until the match has had
        // its 2 or 4 edges.
        if (matchCount >= (in.oneOverMatch ? 2 : 4)) return false;
        profile.SetInt(matchKey, matchCount + 1);
        // The count stops at 5, since a value of 4 is the last one raised.
        if (newUser <= 4) profile.SetInt("newUserEdgeCount", newUser + 1);
        return true;
    }
    // A test match allows two edges, at counts 0 and 1.
    if (matchCount > 1) return false;
    const int draw = DrawInt(random, 0, 100, "edge allowance");
    // The first five counted edges pass on draws below 30, later ones on draws below 15. A refused
    // request changes neither count.
    if (newUser <= 4) {
        if (draw >= 30) return false;
        profile.SetInt("newUserEdgeCount", newUser + 1);
    } else if (draw >= 15) {
        return false;
    }
    profile.SetInt(matchKey, matchCount + 1);
    return true;
}

HitFlight HitFlightFor(const HitInput& in, platform::Random& random) {
    HitFlight f;
    const float u = in.userBats ? 1.0f : 0.0f;
    // Power stretches the user's hits alone; for the computer it is exactly 1.
    const float power = u * in.powerFactor + 1.0f;
    const float mh = std::max(in.meetingHeight, 0.0f);
    const StrokeGroup group = GroupOf(in.stroke);
    if (group == StrokeGroup::Defensive && !in.slipShot && !in.keeperEdge) {
        // Phase 270 is the top of the arc, so a defended ball drops straight from the bat. Met at
        // 0.6 it lands after 1.8 units, and at speed 5 the remaining 90 degrees pass at 250 per
        // second.
        f.ballProjectileAngle = 270.0f;
        f.firstBounce = std::max(3.0f * mh, kShortestFirstBounce);
        f.horizontalSpeed = 5.0f + static_cast<float>(DrawInt(random, -1, 1, "defence speed"));
        f.ballProjectileHeight = std::max(mh, kLowestArc);
        f.ballProjectileAnglePerSecond = 90.0f / f.firstBounce * f.horizontalSpeed;
        return f;
    }
    // Tested before loft, so a slip or keeper edge takes this flat flight even from a lofted
    // stroke.
    if (in.slipShot || in.keeperEdge) {
        f.firstBounce = 19.0f;
        f.horizontalSpeed = 20.0f + DrawReal(random, 0.0f, 4.0f, "edge speed");
        f.ballProjectileHeight = static_cast<float>(DrawInt(random, 2, 4, "edge arc"));
        ArcFromContact(f, mh);
        return f;
    }
    if (!in.loft) {
        // Heading 270 points back down the pitch, away from the striker, and the band takes 20
        // degrees to either side.
        const bool straightBand = in.ballAngle > 250.0f && in.ballAngle < 290.0f;
        if (!straightBand) {
            f.horizontalSpeed =
                mh >= 0.5f ? 25.0f : 15.0f + static_cast<float>(DrawInt(random, 0, 10, "drive"));
            float arcBase = 2.0f * mh;
            // An arc of twice the meeting height makes the ball rise from phase 210 first. With
            // the arc equal to the meeting height, this off drive starts at 270 and falls at once.
            if (in.stroke == "bt6OffDrive" && DrawInt(random, 0, 10, "off drive arc") < 8) arcBase = mh;
            f.ballProjectileHeight = std::max(arcBase, kLowestArc);
            f.horizontalSpeed *= in.horizontalSpeedMultiplier;
            f.firstBounce = std::max(f.ballProjectileHeight * 3.0f * power, kShortestFirstBounce);
            ArcFromContact(f, mh);
        } else {
            // Straight hits start at the top of their arc, so unlike the strokes above they go
            // down from the bat.
            f.horizontalSpeed =
                in.horizontalSpeedMultiplier * (15.0f + static_cast<float>(DrawInt(random, 0, 10, "drive")));
            f.ballProjectileHeight = std::max(mh, kLowestArc);
            f.ballProjectileAngle = 270.0f;
            f.firstBounce = std::max(mh * 3.0f * power, kShortestFirstBounce);
            f.ballProjectileAnglePerSecond = f.horizontalSpeed * 90.0f / f.firstBounce;
        }
        return f;
    }

    // Lofted.
    const float cv = in.confidence;
    float fb = 0.0f;
    if (!in.confidenceFeature) {
        // Every 0.1 the stroke's speed is away from 0.8 costs one unit of length: confidence 8 at
        // speed 1.0 gives 52 - 2 = 50 before power.
        fb = (6.5f * cv - 10.0f * std::fabs(0.8f - in.wantedAnimationSpeed)) * power;
        f.horizontalSpeed = 22.0f + static_cast<float>(DrawInt(random, 1, 6, "loft speed"));
    } else {
        fb = in.userBats ? (4.0f * cv + static_cast<float>(DrawInt(random, 25, 30, "loft length"))) *
                               (1.0f + in.powerFactor)
                         : 6.5f * cv;
        f.horizontalSpeed = cv + 15.0f + static_cast<float>(DrawInt(random, 1, 6, "loft speed"));
    }
    // The odds of a long hit. A user with confidence 8 outside a test match has k = 1.6, which
    // beats draws of 0 and 1. The computer on hard with confidence 10 has 2 + 3.5 - 15 = -9.5 and
    // beats none.
    float k = cv / 10.0f;
    if (!in.testMatch) k *= 2.0f;
    if (!in.userBats) {
        k += 3.5f;
        if (in.hard) k -= 15.0f;
    }
    const bool lateCut = in.stroke == "bt6LateCut" || in.stroke == "lateCutLowHeight";
    // The draw stands before the late cut test, so a late cut uses up a random number as well.
    // Swapping the two would shift the draws that follow.
    if (k > static_cast<float>(DrawInt(random, 0, 10, "six chance")) && !lateCut) {
        fb = static_cast<float>(DrawInt(random, 80, 105, "six length"));
    } else if (cv < static_cast<float>(DrawInt(random, 0, 10, "confidence")) || fb > 90.0f) {
        // In the last eleven balls a hit is shortened on draws below 2 alone; at other times it is
        // shortened without this draw.
        const bool shorten = !in.lastElevenBalls || DrawInt(random, 0, 10, "late shortening") < 2;
        if (shorten) fb -= static_cast<float>(DrawInt(random, 10, 20, "shortening"));
    }
    // A short hit is lifted to between 50 and 60. The multipliers below come later, so the final
    // length can still end under 40.
    if (fb < 40.0f) fb = 40.0f + static_cast<float>(DrawInt(random, 10, 20, "short loft"));
    if (in.userBats) {
        // A perfect shot replaces whatever length was worked out above with 85 to 95, before the
        // multipliers. A mistimed one is cut to 50 to 60 if it was longer than 60.
        if (in.perfectShot)
            fb = 80.0f + static_cast<float>(DrawInt(random, 5, 15, "perfect loft"));
        else if (in.mistimedShot && fb > 60.0f)
            fb = 40.0f + static_cast<float>(DrawInt(random, 10, 20, "mistimed loft"));
        fb *= in.firstBounceMultiplier;
        if (in.hard && !in.keeperEdge) fb *= 0.9f * (1.0f + in.powerFactor);
    }
    if (group == StrokeGroup::LateCut) {
        fb *= 0.25f * power;
        f.horizontalSpeed = 18.0f + static_cast<float>(DrawInt(random, 0, 5, "late cut speed"));
    }
    // Comes after the late cut so that its slow speed wins. The arc is a half to a quarter of the
    // length: 60 is halved to 30 at power 1 and rises 7.5 to 15.
    if (in.topEdge) {
        f.horizontalSpeed = 11.0f;
        fb *= 0.5f * power;
        f.firstBounce = std::max(fb, kShortestFirstBounce);
        f.ballProjectileHeight =
            f.firstBounce / (2.0f + static_cast<float>(DrawInt(random, 0, 2, "top edge")));
    } else {
        f.firstBounce = std::max(fb, kShortestFirstBounce);
        // A clean loft is flatter, with an arc of a fifth to an eighth of its length: 60 rises 7.5
        // to 12.
        f.ballProjectileHeight =
            f.firstBounce / (6.0f + static_cast<float>(DrawInt(random, -1, 2, "loft arc")));
    }
    f.ballProjectileHeight = std::max(f.ballProjectileHeight, kLowestArc);
    // Has to come last, because it reads the final length, speed and arc height.
    ArcFromContact(f, mh);
    return f;
}

} // namespace cricket
