// The stroke table, the swipe sectors, the stroke choice and the base direction of each hit.
#include "ground/shot_table.h"

#include "ground/ground_random.h"

#include <array>
#include <cmath>

namespace cricket {
namespace {

// Rows are keyed by name. The frame is a float because a contact can fall between two clip frames:
// at 0.04 s a frame, 17.5 is 0.7 s into the clip.
struct StrokeRow {
    std::string_view name;
    float length;
    float frame;
};

// Contact length from the release point and contact frame of every stroke.
constexpr std::array<StrokeRow, 45> kStrokes = {{
    {"squareDrive", 17.5f, 6},
    {"bt6PullShot", 18.4f, 7},
    {"bt6LateCut", 17.5f, 19},
    {"bt6SquareCut", 17.4f, 10},
    {"bt6StraightDrive", 15.7f, 10},
    {"bt6ReverseSweep", 15.5f, 14},
    {"bt6CoverDrive", 17.0f, 15},
    {"bt6Defense", 15.8f, 12},
    {"bt6HookShot", 16.4f, 10},
    {"bt6LegGlance", 15.8f, 14},
    {"bt6OffDrive", 17.4f, 16},
    {"bt6OnDrive", 15.5f, 16},
    {"loftOffSide", 16.2f, 15},
    {"loftLegSide", 16.2f, 16},
    {"loftStraight", 16.0f, 16},
    {"insideOutCoverDrive", 16.7f, 11},
    {"lateSquareDrive", 17.3f, 8},
    {"legGlanceYorkerLength", 17.5f, 10},
    {"backFootStraightDrive", 17.6f, 17},
    {"backFootDefenseHighBall", 17.6f, 17},
    {"frontFootOffSideDefense", 15.8f, 11},
    {"extraCoverDrive", 15.3f, 14},
    {"lateCutLowHeight", 17.75f, 16},
    {"backFootOffDrive", 17.5f, 14},
    {"backFootOnDrive", 18.5f, 14},
    {"paddleSweep", 15.8f, 12},
    {"lowPullShot", 17.4f, 18},
    {"lowPullShot1", 17.2f, 18},
    {"straightDrivePowerShot", 16.5f, 13},
    {"powerfulSweepShot", 17.5f, 16},
    {"frontFootOffDrive", 15.5f, 15},
    {"OrvikLite_Brannock_Shot", 15.75f, 17},
    {"OrvikLite_BackFootPunch", 17.4f, 14},
    {"OrvikLite_TesmondShot", 17.2f, 32},
    {"OrvikLite_HelicopterShot", 17.0f, 19},
    {"OrvikLite_LegGlanceNew", 18.5f, 17.5f},
    {"OrvikLite_LoftedSquareDrive", 17.2f, 14},
    {"OrvikLite_YorkerLegGlanceNew", 20.0f, 19},
    {"OrvikLite_Rampscoop", 16.25f, 21},
    {"OrvikLite_LoftedReverseSweep", 16.0f, 34},
    {"runDownOnDrive", 17.5f, 16},
    {"lowHookShot", 16.85f, 19},
    {"loftStraightShortBall", 16.75f, 10},
    {"reverseSweepSlowBall", 16.2f, 14},
    {"bt6Sweep", 16.2f, 13},
}};

// Compares whole names exactly, so a clip name with a "_new" suffix does not match its stroke.
bool In(std::string_view stroke, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (n == stroke) return true;
    return false;
}

// Rows of the base direction: centre, spread (half-width) in units of c, and whether the spread runs only
// upwards from the centre.
struct AngleRow {
    float centre;
    float spread;
    // The default lets two-sided rows be written with two values. At c = 1, {26.5, 15, true}
    // covers 26.5 to 41.5, whereas without the flag it would cover 11.5 to 41.5.
    bool oneSided = false;
};

// Writes `row` only on a match; BaseBallAngle relies on that to keep its fallback.
// `squareLegGlance` swings the glance rows round towards square, for example 30 to 15 for
// bt6LegGlance, and `squareCutDrive` moves bt6OffDrive from 240 to 180. The flags have no effect
// on other strokes. Centre plus spread may pass 360: 355 with 19 reaches 374.
bool AngleRowFor(std::string_view s, bool squareLegGlance, bool squareCutDrive, AngleRow& row) {
    if (s == "lowHookShot")
        row = {20, 20};
    else if (s == "bt6HookShot")
        row = {330, 20};
    else if (s == "bt6LegGlance")
        row = squareLegGlance ? AngleRow{15, 15} : AngleRow{30, 15};
    else if (s == "legGlanceYorkerLength")
        row = squareLegGlance ? AngleRow{15, 15} : AngleRow{55, 15};
    else if (In(s, {"sweep", "paddleSweep"}))
        row = {55, 15};
    else if (s == "OrvikLite_YorkerLegGlanceNew")
        row = squareLegGlance ? AngleRow{19, 15} : AngleRow{45, 10};
    else if (s == "OrvikLite_Rampscoop")
        row = {67.5f, 10};
    // The lofted reverse sweep has no row of its own; it goes where the other reverse sweeps go.
    else if (In(s, {"bt6LateCut", "bt6ReverseSweep", "lateCutLowHeight", "reverseSweepSlowBall",
                    "OrvikLite_LoftedReverseSweep"}))
        row = {120, 15};
    else if (s == "bt6SquareCut")
        row = {160, 15};
    else if (In(s, {"squareDrive", "lateSquareDrive", "frontFootOffDrive"}))
        row = {180, 15};
    else if (In(s, {"bt6CoverDrive", "extraCoverDrive"}))
        row = {210, 15};
    else if (s == "insideOutCoverDrive")
        row = {210, 30};
    else if (s == "OrvikLite_BackFootPunch")
        row = {225, 15};
    else if (s == "bt6OffDrive")
        row = squareCutDrive ? AngleRow{180, 15} : AngleRow{240, 15};
    else if (In(s,
                {"backFootOffDrive", "loftOffSide", "OrvikLite_TesmondShot", "OrvikLite_LoftedSquareDrive"}))
        row = {240, 15};
    else if (In(s, {"bt6StraightDrive", "backFootStraightDrive", "loftStraight", "bt6Defense",
                    "backFootDefenseHighBall", "frontFootOffSideDefense", "loftStraightShortBall",
                    "straightDrivePowerShot"}))
        row = {270, 15};
    else if (s == "OrvikLite_Brannock_Shot")
        row = {40, 10};
    else if (s == "OrvikLite_LegGlanceNew")
        row = squareLegGlance ? AngleRow{17, 15} : AngleRow{22.5f, 15, true};
    else if (s == "bt6Sweep")
        row = {26.5f, 15, true};
    else if (In(s, {"pullShot", "lowPullShot"}))
        row = {341, 19};
    else if (s == "lowPullShot1")
        row = {355, 19};
    else if (In(s, {"bt6OnDrive", "backFootOnDrive", "loftLegSide", "runDownOnDrive"}))
        row = {303, 19};
    else if (In(s, {"OrvikLite_HelicopterShot", "powerfulSweepShot"}))
        row = {320, 15};
    else if (s == "bt6PullShot")
        row = {335, 15};
    else
        return false;
    return true;
}

} // namespace

// Must run before the first Lookup, which otherwise finds nothing. Clearing first makes a repeated
// call restore exactly the built-in values; the 45 rows become 90 entries.
void ShotVariables::InitShotVariables() {
    optimalShotTable.clear();
    for (const StrokeRow& row : kStrokes) {
        // Lookup builds the same two suffixes, so a change to either spelling must be made in both
        // methods.
        optimalShotTable[std::string(row.name) + "OptimalShotLength"] = row.length;
        optimalShotTable[std::string(row.name) + "OptimalShotFrame"] = row.frame;
    }
}

bool ShotVariables::Lookup(std::string_view stroke, float& length, float& frame) const {
    const auto l = optimalShotTable.find(std::string(stroke) + "OptimalShotLength");
    const auto f = optimalShotTable.find(std::string(stroke) + "OptimalShotFrame");
    // Both entries are checked before either output is written, so a failed lookup leaves the
    // caller's values as they were.
    if (l == optimalShotTable.end() || f == optimalShotTable.end()) return false;
    length = l->second;
    frame = f->second;
    return true;
}

const std::vector<std::string_view>& StrokeNames() {
    // Built once, on the first call. The views point at string literals and the vector is static,
    // so callers may keep the returned reference.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> v;
        for (const StrokeRow& row : kStrokes)
            v.push_back(row.name);
        return v;
    }();
    return names;
}

// The suffix belongs to the clip only. Lookup, GroupOf and BaseBallAngle expect the plain stroke
// name.
std::string StrokeClipName(std::string_view stroke) {
    if (In(stroke, {"legGlanceYorkerLength", "lateSquareDrive", "backFootStraightDrive", "backFootOnDrive"}))
        return std::string(stroke) + "_new";
    return std::string(stroke);
}

// The same three names that the final branch of ChooseStroke can pick; a new defensive stroke has
// to be added in both places.
bool IsDefensiveStroke(std::string_view stroke) {
    return In(stroke, {"bt6Defense", "backFootDefenseHighBall", "frontFootOffSideDefense"});
}

float SwipeAngle(float dx, float dy) {
    // The factor is 180 / pi. Positive dy means up, so a downward swipe (0, -1) gives -90 here and
    // 270 after the wrap.
    const float a = std::atan2(dy, dx) * 57.29577951f;
    // Adding 360 first keeps the argument of fmod positive, since fmod preserves the sign. The
    // result lies in 0 up to, but not including, 360. A swipe of no length gives 0.
    return std::fmod(a + 360.0f, 360.0f);
}

int SwipeSector(float a) {
    // Has to come before the next test, whose range also contains 0. Exactly 0 stands for both no
    // movement and a perfectly level swipe to the right, and sector 5 sets no direction.
    if (a == 0.0f) return 5;
    // Ranges include their lower bound and exclude the upper, so 22.5 belongs to sector 6.
    // SwipeAngle never returns negative values; the first half also accepts a signed angle just
    // below zero.
    if ((a >= -22.5f && a < 22.5f) || (a >= 337.5f && a < 360.0f)) return 7;
    if (a >= 22.5f && a < 67.5f) return 6;
    if (a >= 112.5f && a < 157.5f) return 4;
    if (a >= 157.5f && a < 202.5f) return 3;
    if (a >= 202.5f && a < 247.5f) return 2;
    if (a >= 247.5f && a < 292.5f) return 1;
    if (a >= 292.5f && a < 337.5f) return 8;
    // Covers 67.5 up to 112.5, and also whatever falls outside the ranges above, such as 360 or
    // more. Sector 0 sets no flag, so an upward swipe ends in a defensive stroke.
    return 0; // straight up
}

ShotDirection SectorFlags(int sector, bool leftHanded) {
    ShotDirection f;
    switch (sector) {
    case 1:
        f.down = true;
        break;
    case 2:
        f.down = f.left = true;
        break;
    case 3:
        f.left = true;
        break;
    case 4:
        f.up = f.left = true;
        break;
    case 6:
        f.up = f.right = true;
        break;
    case 7:
        f.right = true;
        break;
    case 8:
        f.down = f.right = true;
        break;
    // Sectors 0 and 5, and numbers outside 1 to 8, leave the four flags false.
    default:
        break;
    }
    // Swapping here lets ChooseStroke be written for a right-hander only: sector 2, down-left,
    // becomes down-right for a left-hander.
    if (leftHanded) std::swap(f.left, f.right);
    return f;
}

// The two formulas are mirror images, so one set of thresholds serves both hands. Right-handed, x
// 0.5, initial x 0.3 and crease x -0.4 give 0.6; left-handed, the mirrored -0.5, -0.3 and 0.4 also
// give 0.6.
float LineOffset(std::string_view hand, float batsmanX, float batsmanInitX, float creaseLineX) {
    if (hand == "right") return (batsmanX - batsmanInitX) - creaseLineX;
    if (hand == "left") return (batsmanInitX - batsmanX) + creaseLineX;
    return 0.0f;
}

// The direction flags select one branch, then the first matching test inside it wins, so
// reordering tests changes the stroke. Every path picks a stroke, and each one has a row in
// kStrokes.
StrokeChoice ChooseStroke(const StrokeChoiceInput& in) {
    const float o = in.lineOffset;
    const float s = in.spotLength;
    const bool P = in.loft;
    const std::string_view t = in.bowlerType;
    // Copies, because left may be cleared below. When left and right are set together with up or
    // down, left wins, as its branches are tested first.
    bool L = in.flags.left, R = in.flags.right;
    const bool U = in.flags.up, D = in.flags.down;
    // Left with right but neither up nor down is the right-only direction.
    if (L && R && !U && !D) L = false;
    StrokeChoice c;
    auto pick = [&c](std::string_view name) { c.stroke.assign(name); };
    // Lofting makes no difference here. A full ball on the stumps from a spin or medium bowler
    // gets reverseSweepSlowBall; only other bowlers with o at most 0.05 reach bt6ReverseSweep.
    if (L && U) {
        if (s < 13.5f)
            pick("bt6LateCut");
        else if (o >= 0.5f)
            pick("lateCutLowHeight");
        else if (t == "spin" || t == "medium")
            pick("reverseSweepSlowBall");
        else if (o > 0.05f)
            pick("reverseSweepSlowBall");
        else
            pick("bt6ReverseSweep");
    } else if (L && D && !P) {
        // The back-foot stroke needs both width and a short ball: o 0.6 with s 12 qualifies, while
        // o 0.6 with s 15 falls to the inside-out drive.
        if (o >= 0.5f && s < 13.0f)
            pick("OrvikLite_BackFootPunch");
        else if (o > 0.3f)
            pick("insideOutCoverDrive");
        else
            pick("bt6CoverDrive");
    } else if (L && D) {
        // OrvikLite_TesmondShot takes the band from 0.4 up to, but not including, 0.65.
        if (o >= 0.65f)
            pick("OrvikLite_LoftedSquareDrive");
        else if (o < 0.4f)
            pick("loftOffSide");
        else
            pick("OrvikLite_TesmondShot");
    } else if (R && U) {
        // The order matters: a fast, lofted ball at s 14 and o 0.6 fits the first two tests and
        // gets the first. In the later sweep tests o is already at least 0.15, because straighter
        // balls of that length were taken above, so bt6Sweep covers only 0.15 to 0.19.
        if (t == "fast" && s <= 15.0f && P)
            pick("OrvikLite_Rampscoop");
        else if (o >= 0.5f && s <= 15.0f)
            pick("OrvikLite_Brannock_Shot");
        else if (o < 0.15f && s >= 14.5f)
            pick("OrvikLite_YorkerLegGlanceNew");
        else if (s <= 15.0f && o < 0.1f && !P)
            pick("OrvikLite_LegGlanceNew");
        else if (s < 15.0f)
            pick(t == "medium" ? "bt6LegGlance" : "OrvikLite_LegGlanceNew");
        else if (P)
            pick("legGlanceYorkerLength");
        else if (t == "spin")
            pick(o < 0.19f ? "bt6Sweep" : "paddleSweep");
        else if (t == "medium" && o < 0.19f)
            pick("bt6Sweep");
        else
            pick("OrvikLite_YorkerLegGlanceNew");
    } else if (R && D && !P) {
        // The runDownOnDrive band, -0.5 to -0.1, lies inside the o < 0.1 test after it and so has
        // to be tried first: o -0.3 with s 12 runs down, o 0 plays off the back foot.
        if (o > 0.55f && s <= 13.0f)
            pick("lowPullShot");
        else if (o > -0.5f && o < -0.1f && s <= 13.0f)
            pick("runDownOnDrive");
        else if (o < 0.1f && s <= 13.0f)
            pick("backFootOnDrive");
        else
            pick("bt6OnDrive");
    } else if (R && D) {
        // A lofted ball at o 0.7 is pulled at s 12 but swept at s 14. Between 0.15 and 0.55 it
        // goes straight whatever its length.
        if (o > 0.55f && s <= 13.0f)
            pick("lowPullShot");
        else if (o >= 0.6f && s > 12.0f)
            pick("powerfulSweepShot");
        else if (o <= 0.15f)
            pick("loftLegSide");
        else
            pick("loftStraight");
    } else if (R) {
        // Set for the whole branch, whichever stroke follows; only the glances have a second angle
        // row for it.
        c.squareLegGlance = true;
        if (P && s > 14.0f && o < 0.0f && t == "spin")
            pick("lowHookShot");
        else if (o < 0.1f && s < 15.0f && P)
            pick("bt6LegGlance");
        else if (o >= 0.35f && s < 15.0f)
            pick("paddleSweep");
        else if (o < 0.15f && s >= 15.0f)
            pick("OrvikLite_YorkerLegGlanceNew");
        else if (s < 13.0f)
            pick("lowPullShot");
        else if (s <= 15.0f && o < 0.1f && !P)
            pick("OrvikLite_LegGlanceNew");
        else
            pick("legGlanceYorkerLength");
    } else if (L && !U && !D) {
        // Of the strokes picked below, only bt6OffDrive reads this flag, turning its centre from
        // 240 to 180.
        c.squareCutDrive = true;
        // Unlofted balls shorter than 13 are all used up by the first two tests, so bt6SquareCut
        // is reached only with a loft.
        if (o <= 0.3f && !P)
            pick(s < 14.0f ? "lateSquareDrive" : "frontFootOffDrive");
        else if (o >= 0.3f && s < 13.0f && !P)
            pick("bt6OffDrive");
        else if (s < 13.0f)
            pick("bt6SquareCut");
        else if (s >= 15.0f || o > 0.8f)
            pick("frontFootOffDrive");
        else
            pick("lateSquareDrive");
    } else if (D && !P && !U) {
        // Up together with down is excluded here and in the next branch, and ends in the defensive
        // choice.
        if (o >= 0.3f && s <= 13.5f)
            pick("backFootStraightDrive");
        else
            pick("bt6StraightDrive");
    } else if (D && !U) {
        // With o 0.2, s 14.5 gets the power shot and s 13 the short-ball loft.
        if (o <= 0.1f)
            pick("loftStraight");
        else if (s > 14.0f)
            pick("straightDrivePowerShot");
        else
            pick("loftStraightShortBall");
    } else {
        // Up only, up with down and no side, or no direction at all: a defensive stroke.
        if (s < 15.0f)
            pick("backFootDefenseHighBall");
        else if (std::fabs(in.creaseLineX) > 0.6f)
            pick("frontFootOffSideDefense");
        else
            pick("bt6Defense");
    }
    return c;
}

// The groups do not follow the angle rows: bt6ReverseSweep counts as a late cut, while
// reverseSweepSlowBall, with the same angle row, falls to Other. So does a name not listed here,
// such as the leave.
StrokeGroup GroupOf(std::string_view s) {
    if (IsDefensiveStroke(s)) return StrokeGroup::Defensive;
    if (In(s, {"bt6LateCut", "lateCutLowHeight", "bt6ReverseSweep"})) return StrokeGroup::LateCut;
    if (In(s, {"bt6CoverDrive", "extraCoverDrive", "insideOutCoverDrive", "bt6OffDrive", "backFootOffDrive",
               "loftOffSide", "OrvikLite_TesmondShot", "OrvikLite_LoftedSquareDrive", "bt6StraightDrive",
               "backFootStraightDrive", "loftStraight", "loftStraightShortBall", "straightDrivePowerShot"}))
        return StrokeGroup::SlipProne;
    return StrokeGroup::Other;
}

bool HasAngleRow(std::string_view stroke) {
    AngleRow row{};
    // Each flag alters different strokes, so trying both off and then both on reaches every
    // alternative row.
    return AngleRowFor(stroke, false, false, row) && AngleRowFor(stroke, true, true, row);
}

float BaseBallAngle(std::string_view stroke, bool squareLegGlance, bool squareCutDrive, float c,
                    platform::Random& random) {
    // These values survive when AngleRowFor finds nothing, which gives the straight fallback.
    AngleRow row{270, 15};
    AngleRowFor(stroke, squareLegGlance, squareCutDrive, row);
    // With c at 0.5, bt6CoverDrive is drawn from 202.5 to 217.5 instead of 195 to 225.
    const float spread = row.spread * c;
    const float lo = row.oneSided ? 0.0f : -spread;
    // The sum is not wrapped to 0..360, so callers must accept angles a little above 360.
    return row.centre + DrawReal(random, lo, spread, "stroke direction");
}

float MirrorForLeftHander(float angle) {
    // Adding 720 keeps the argument of fmod positive for unwrapped angles too: 374 becomes 526 and
    // then 166. Square leg, 0, changes places with 180, while 270 stays 270.
    return std::fmod(180.0f - angle + 720.0f, 360.0f);
}

} // namespace cricket
