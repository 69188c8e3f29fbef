#pragma once

#include "ground/ground_scene.h"
#include "platform/math.h"

#include <array>
#include <string_view>

namespace platform {
class Scene;
} // namespace platform

// The 25 field sets of the ground: nine fielders each, read once from the scene's markers
// "FieldRestriction<k>_Fielder<i>" and kept for a right-handed batsman. A left-hander gets the set mirrored
// across the pitch (x negated), so his off side is covered as a right-hander's is.
//
// Headings are the ground's: a heading of a degrees moves by (cos a, sin a) in (x, z), so 90 is straight
// behind the striker (towards the keeper), 270 straight back past the bowler, 0 square on a right-hander's
// leg side and 180 square on his off side. A field set's code has one character per 30-degree sector of
// that heading (sector = floor(heading / 30)), "1" where a boundary fielder covers it.
namespace cricket {

inline constexpr int kFieldSectorCount = 12;
inline constexpr float kFieldSectorDegrees = 30.0f;
// Sets 1 to 10 keep two fielders on the rope (the power-play fields), sets 11 to 25 up to five (their codes
// give 16 and 17 four and 24 three).
inline constexpr int kFirstPowerPlaySet = 1;
inline constexpr int kLastPowerPlaySet = 10;
inline constexpr int kFirstOpenSet = 11;
inline constexpr int kLastOpenSet = kFieldSetCount;
// A fielder standing farther than this from the striker's hitting point is out on the rope; the close ring
// stands well inside it.
inline constexpr float kBoundaryFielderMinDistance = 35.0f;

// The striker's hitting point, from which headings and fielders' bearings are measured ("BallTimingOrigin").
inline const platform::Vec3 kFieldBattingOrigin{0.0f, 0.0f, 9.0f};

struct FieldSet {
    int number = 0;        // 1..25; 0 for no set
    std::string_view code; // FieldSetCode(number): 12 characters
    // Fielder i + 1's place for a right-handed batsman (ground frame).
    std::array<platform::Vec3, kNoOfFielders> positions{};
};

// True for 1..25.
bool IsFieldSet(int set);
// True for the power-play sets 1..10.
bool IsPowerPlaySet(int set);
// Boundary fielders a set's code asks for ("1" characters); 0 for a number out of range.
int BoundaryFielderCount(int set);

// Heading of a hit in the right-hander's frame: any angle wrapped to [0, 360), then mirrored for a
// left-hander (180 - a), so one code table serves both hands.
float RightHandedHeading(float ballAngle, bool leftHanded);
// The 30-degree sector (0..11) of a hit's heading in the right-hander's frame.
int HitSector(float ballAngle, bool leftHanded);
// Bearing (degrees, [0, 360)) of a ground position seen from the striker's hitting point.
float BearingFromBat(const platform::Vec3& position);
// Yaw (degrees about y, local +z forward) that turns a fielder standing at `position` to face the striker.
float FielderYawTowardsBat(const platform::Vec3& position);
// A hit fine on the leg side: behind square, between backward square leg and the keeper (right-hander's
// headings 30 up to 90, mirrored for a left-hander). The computer's field reacts to a boundary there.
bool IsFineLegHeading(float ballAngle, bool leftHanded);

// The field sets as the scene placed them.
class FieldSetTable {
public:
    // The built-in places (FieldSetPosition) of every set, for a ground without markers.
    explicit FieldSetTable(float groundRadius = 66.0f);

    // Set `set` for a right-handed batsman. A number out of range is logged and gives set 1.
    const FieldSet& Set(int set) const;
    // The nine places of set `set` for the striker's hand: a left-hander's are the right-hander's with x
    // negated. A number out of range is logged and gives set 1.
    std::array<platform::Vec3, kNoOfFielders> PositionsFor(int set, bool leftHanded) const;
    // "left" is a left-hander; anything else (including an unknown text) a right-hander.
    std::array<platform::Vec3, kNoOfFielders> PositionsFor(int set, std::string_view battingHand) const;

    // Markers that were not found when the table was read (their built-in place was used instead).
    int missingMarkers = 0;

private:
    friend FieldSetTable ReadFieldSets(const platform::Scene& scene, float groundRadius);
    std::array<FieldSet, kFieldSetCount> sets_{};
};

// Reads every set from the scene's markers (world positions, height dropped to the ground). A missing marker
// is logged once in a summary line and takes the set's built-in place, so a damaged scene still fields nine.
FieldSetTable ReadFieldSets(const platform::Scene& scene, float groundRadius = 66.0f);

} // namespace cricket
