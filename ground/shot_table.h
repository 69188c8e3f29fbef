#pragma once

// The batsman's strokes as pure rules over plain values: the table of contact lengths and frames, the swipe
// sectors and their direction flags, the choice of a concrete stroke from the direction, line and length,
// and the base direction of the hit per stroke. No scene, no clock: the ground controller feeds them.
//
// Angles of the hit are degrees in the ground plane for a right-handed batsman: 0 square on the leg side,
// 90 fine behind the batsman, 180 square on the off side, 270 straight back past the bowler.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Random;
}

namespace cricket {

// The stroke clips run at 25 frames per second.
inline constexpr float kStrokeFrameSeconds = 0.04f;
inline constexpr std::string_view kLeaveStroke = "bt6Leave";

// `ShotVariables.optimalShotTable`: stroke + "OptimalShotLength" (distance from the release point at which
// the bat meets the ball) and stroke + "OptimalShotFrame" (the clip frame of that contact).
struct ShotVariables {
    std::map<std::string, float, std::less<>> optimalShotTable;
    void InitShotVariables();
    // False (and nothing written) for a stroke the table does not hold, such as the leave.
    bool Lookup(std::string_view stroke, float& length, float& frame) const;
};
// Every stroke of the table, in the table's order.
const std::vector<std::string_view>& StrokeNames();

// The clip a stroke plays: four strokes play a "_new" clip of their own; the rest play their own name.
std::string StrokeClipName(std::string_view stroke);
// The three defensive strokes (the ball dies at the batsman's feet).
bool IsDefensiveStroke(std::string_view stroke);

// ---- Direction input --------------------------------------------------------------------------------------

struct ShotDirection {
    bool up = false, down = false, left = false, right = false;
    bool operator==(const ShotDirection&) const = default;
};

// The swipe's direction: (atan2(dy, dx) in degrees + 360) mod 360.
float SwipeAngle(float dx, float dy);
// Sector of a swipe angle: exactly 0 is 5; 337.5..22.5 is 7, then counter-clockwise 6, (upward 0), 4, 3,
// 2, 1 and 8 by 45-degree sectors.
int SwipeSector(float angle);
// Flags of a sector (1 down; 2 down-left; 3 left; 4 up-left; 6 up-right; 7 right; 8 down-right; 5, 0 none),
// with left and right exchanged for a left-handed batsman.
ShotDirection SectorFlags(int sector, bool leftHanded);

// ---- Stroke choice ----------------------------------------------------------------------------------------

struct StrokeChoiceInput {
    ShotDirection flags;         // after the handedness swap
    float lineOffset = 0.0f;     // o: positive when the ball passes on the off side
    float spotLength = 16.0f;    // s: larger is fuller
    float creaseLineX = 0.0f;    // x of the ball at the crease line
    bool loft = false;           // P
    std::string_view bowlerType; // "fast", "medium", "spin"
};

struct StrokeChoice {
    std::string stroke;
    bool squareLegGlance = false; // from the right-only direction
    bool squareCutDrive = false;  // from the left-only direction
};

StrokeChoice ChooseStroke(const StrokeChoiceInput& input);

// o from the batsman's stance: right-handed (x - initX) - creaseX, left-handed (initX - x) + creaseX, 0 when
// the hand is unknown.
float LineOffset(std::string_view hand, float batsmanX, float batsmanInitX, float creaseLineX);

// ---- The hit's direction ----------------------------------------------------------------------------------

// The stroke groups that set how the hit flies and whether it can find the slips.
enum class StrokeGroup { Defensive, SlipProne, LateCut, Other };
StrokeGroup GroupOf(std::string_view stroke);

// Base direction of the hit by stroke, spread by c (1 for the computer, smaller with the player's control
// upgrade). Strokes not in the table fall back to straight, 270 + U(-15c, 15c).
float BaseBallAngle(std::string_view stroke, bool squareLegGlance, bool squareCutDrive, float c,
                    platform::Random& random);
// Whether BaseBallAngle has a row for the stroke (every table stroke must).
bool HasAngleRow(std::string_view stroke);

// The mirror of a right-handed angle for a left-handed striker: (180 - angle + 360) mod 360.
float MirrorForLeftHander(float angle);

} // namespace cricket
